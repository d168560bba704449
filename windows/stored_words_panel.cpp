#include "windows/stored_words_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/table.h"
#include "platform/text_encoding.h"
#include "reports/grid_layout.h"
#include "windows/stored_words_model.h"

namespace numerel {

namespace {

// The widest "±" the box offers.
constexpr int kMaxSpread = 1000000;
// How long typing in the "±" box pauses before the stored words follow it.
constexpr int kSpreadPauseMs = 400;

}  // namespace

std::optional<bool> ctrlTabMovesForward(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return std::nullopt;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!key->modifiers().testFlag(Qt::ControlModifier) || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
        return std::nullopt;
    return key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier);
}

StoredWordsPanel::StoredWordsPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* storedRow = new QHBoxLayout;
    lblStoredWords = new QLabel(this);
    lblStoredWords->setObjectName(QStringLiteral("lblStoredWords"));
    lblStoredWords->setWordWrap(true);
    storedRow->addWidget(lblStoredWords, 1);
    auto* valueCaption = new QLabel(QStringLiteral("&Value"), this);
    edtStoredValue = new QLineEdit(this);
    edtStoredValue->setObjectName(QStringLiteral("edtStoredValue"));
    edtStoredValue->setStatusTip(QStringLiteral("Type a number to list the stored words of that value"));
    edtStoredValue->setAccessibleName(QStringLiteral("Value of the stored words"));
    edtStoredValue->setMaximumWidth(edtStoredValue->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + 16);
    valueCaption->setBuddy(edtStoredValue);
    storedRow->addWidget(valueCaption);
    storedRow->addWidget(edtStoredValue);
    spnSpread = new QSpinBox(this);
    spnSpread->setObjectName(QStringLiteral("spnSpread"));
    spnSpread->setPrefix(QStringLiteral("\u00b1"));
    spnSpread->setRange(0, kMaxSpread);
    spnSpread->setStatusTip(QStringLiteral("List stored words whose value is this far from the selected total"));
    spnSpread->setAccessibleName(QStringLiteral("Spread of values"));
    storedRow->addWidget(spnSpread);
    layout->addLayout(storedRow);

    model_ = new StoredWordsModel(this);
    grdStoredWords = new QTableView(this);
    grdStoredWords->setObjectName(QStringLiteral("grdStoredWords"));
    grdStoredWords->setAccessibleName(QStringLiteral("Stored words"));
    grdStoredWords->setTabKeyNavigation(false);
    grdStoredWords->installEventFilter(this);
    grdStoredWords->setModel(model_);
    grdStoredWords->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdStoredWords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdStoredWords->verticalHeader()->hide();
    grdStoredWords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdStoredWords->viewport()->installEventFilter(this);
    grdStoredWords->setStatusTip(QStringLiteral("Double click a stored word to calculate it"));
    layout->addWidget(grdStoredWords, 1);

    // Typed digits are taken when typing pauses (or at Enter, or when the box
    // loses the focus), not at every key: "9999" is one listing, not four.
    spnSpread->setKeyboardTracking(false);
    auto* spreadPause = new QTimer(this);
    spreadPause->setObjectName(QStringLiteral("spreadPause"));
    spreadPause->setSingleShot(true);
    spreadPause->setInterval(kSpreadPauseMs);
    // Without keyboard tracking the box tells nothing while typing; its editor does.
    connect(spnSpread->findChild<QLineEdit*>(), &QLineEdit::textEdited, spreadPause, qOverload<>(&QTimer::start));
    connect(spreadPause, &QTimer::timeout, spnSpread, &QSpinBox::interpretText);
    connect(spnSpread, &QSpinBox::valueChanged, this, &StoredWordsPanel::spreadChanged);
    connect(edtStoredValue, &QLineEdit::textEdited, this, &StoredWordsPanel::valueTyped);
    connect(grdStoredWords, &QTableView::activated, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        const RecordFields fields = model_->fields(index.row());
        const QString word = shownText(fields.word).trimmed();
        if (!word.isEmpty()) emit wordChosen(word, fields.table);
    });
}

bool StoredWordsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdStoredWords->viewport() && event->type() == QEvent::Resize) fitColumns();
    if (watched == grdStoredWords) {
        if (const std::optional<bool> forward = ctrlTabMovesForward(event)) {
            focusNextPrevChild(*forward);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

const std::vector<std::string>& StoredWordsPanel::records() const { return model_->records(); }

void StoredWordsPanel::valueTyped() {
    const QString text = edtStoredValue->text().trimmed();
    try {
        emit totalTyped(parseValueText(text.toStdString()));
    } catch (const ConvertError&) {
        emit totalTyped(std::nullopt);
    }
}

void StoredWordsPanel::fitColumns() {
    QHeaderView* header = grdStoredWords->horizontalHeader();
    std::vector<int> wanted;
    for (int column = 0; column < model_->columnCount(); ++column)
        wanted.push_back(
            std::max(static_cast<QAbstractItemView*>(grdStoredWords)->sizeHintForColumn(column), header->sectionSizeHint(column)));
    // Room left over goes to the words, which are often verses.
    const std::vector<int> widths = sharedColumnWidths(wanted, grdStoredWords->viewport()->width(), 1);
    for (size_t column = 0; column < widths.size(); ++column)
        header->resizeSection(static_cast<int>(column), widths[column]);
}

void StoredWordsPanel::list(std::optional<int32_t> total, const WordListIndexes& indexes,
                            const std::vector<WordListSource>& lists) {
    // The box shows the value listed, unless the user is typing one.
    if (!edtStoredValue->hasFocus()) edtStoredValue->setText(total ? QString::number(*total) : QString());
    if (!total) {
        model_->setRecords({});
        fitColumns();
        lblStoredWords->setText(QStringLiteral("Select a total to list the stored words of that value"));
        return;
    }
    const TotalRange range = totalRange(*total, spnSpread->value());
    StoredWords found = storedWordsInRange(indexes, lists, range);
    const QString value = range.low == range.high ? QString::number(range.low)
                                                  : QStringLiteral("%1 to %2").arg(range.low).arg(range.high);
    QString text = found.records.empty() ? QStringLiteral("No stored word of value %1").arg(value)
                                         : QStringLiteral("Stored words of value %1: %2")
                                               .arg(value)
                                               .arg(found.records.size());
    if (!found.complete) text += QStringLiteral(" (reading word lists...)");
    if (!found.skipped.empty()) text += QLatin1Char('\n') + shownText(skippedWordListsMessage(found.skipped));
    lblStoredWords->setText(text);
    model_->setRecords(std::move(found.records));
    fitColumns();
}

}  // namespace numerel
