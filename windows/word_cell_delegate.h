#pragma once

#include <functional>

#include <QStyledItemDelegate>

namespace numerel {

// The editor of a word's cell in the Compare grid: it tells when it opens
// and reports every keystroke, so the totals follow the typing. The editor's
// line is named "edtWord".
class WordCellDelegate : public QStyledItemDelegate {
public:
    WordCellDelegate(QObject* parent, std::function<void()> opened, std::function<void(int, const QString&)> typed);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

    // From now on the delegate tells nobody of editors and typing: an editor
    // left open commits while its window is being destroyed.
    void detach();

private:
    std::function<void()> opened_;
    std::function<void(int, const QString&)> typed_;
};

}  // namespace numerel
