/*
 * Hands the opening of a cell editor, and later each change of its text, to two replaceable
 * callbacks.
 */
#include "windows/word_cell_delegate.h"

#include <QLineEdit>

namespace numerel {

WordCellDelegate::WordCellDelegate(QObject* parent, std::function<void()> opened,
                                   std::function<void(int, const QString&)> typed)
    : QStyledItemDelegate(parent), opened_(std::move(opened)), typed_(std::move(typed)) {}

QWidget* WordCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    opened_();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setObjectName(QStringLiteral("edtWord"));
        const int column = index.column();
        // Also fires when the view loads non-empty cell text into the editor; the column is copied
        // because the index may not outlive this call.
        connect(line, &QLineEdit::textChanged, line, [this, column](const QString& text) { typed_(column, text); });
    }
    return editor;
}

void WordCellDelegate::detach() {
    // Do-nothing lambdas, because calling an empty std::function throws; editors already open
    // reach them through this.
    opened_ = [] {};
    typed_ = [](int, const QString&) {};
}

}  // namespace numerel
