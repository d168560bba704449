#include "windows/compare_window.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <iterator>

#include "core/errors.h"
#include "core/file_writer.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/desktop.h"
#include "platform/own_key.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "platform/tool_tip_text.h"
#include "reports/report_query.h"
#include "windows/number_panel.h"

namespace numerel {

namespace {

// Light backgrounds that keep black digits readable, one per set of equal
// totals, taken in turn.
constexpr const char* kEqualColours[] = {"#ffe08a", "#a8e6a1", "#a7d3f5", "#f5b7b1",
                                         "#d7bde2", "#f9cb9c", "#b2ebf2", "#e6ee9c"};

constexpr int kWordRow = 0;
// The widest "±" the box offers.
constexpr int kMaxSpread = 1000000;
// How long typing in the "±" box pauses before the stored words follow it.
constexpr int kSpreadPauseMs = 400;

QTableWidgetItem* fixedItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The words' cells report every keystroke, so the totals follow the typing.
class TypingDelegate : public QStyledItemDelegate {
public:
    TypingDelegate(QObject* parent, std::function<void()> opened, std::function<void(int, const QString&)> typed)
        : QStyledItemDelegate(parent), opened_(std::move(opened)), typed_(std::move(typed)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        opened_();
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setObjectName(QStringLiteral("edtWord"));
            const int column = index.column();
            connect(line, &QLineEdit::textChanged, line, [this, column](const QString& text) { typed_(column, text); });
        }
        return editor;
    }

    // From now on the delegate tells nobody of editors and typing.
    void detach() {
        opened_ = [] {};
        typed_ = [](int, const QString&) {};
    }

private:
    std::function<void()> opened_;
    std::function<void(int, const QString&)> typed_;
};

}  // namespace

// The stored words as value, word, description and table, read from the
// records only when shown, so a long list costs no widgets.
class StoredWordsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRecords(std::vector<std::string> records) {
        beginResetModel();
        records_ = std::move(records);
        endResetModel();
    }
    const std::vector<std::string>& records() const { return records_; }
    RecordFields fields(int row) const {
        return splitRecord(records_[static_cast<size_t>(row)], RecordLayout::ValueFirst);
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(records_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::TextAlignmentRole && index.column() == 0)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        const RecordFields f = fields(index.row());
        switch (index.column()) {
            case 0: return shownText(f.value);
            case 1: return shownText(f.word).trimmed();
            case 2: return shownText(f.description).trimmed();
            default: return shownText(f.table);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        static const char* const kTitles[] = {"Value", "Word", "Description", "Table"};
        return QString::fromLatin1(kTitles[section]);
    }

private:
    std::vector<std::string> records_;
};

TfrmCompare::TfrmCompare(Prompts& prompts, Desktop& desktop, WordListIndexes& indexes, CompareFolders folders,
                         bool allSystems, const QString& firstWord, const std::string& activeTable,
                         QWidget* parent)
    : QDialog(parent),
      prompts(prompts),
      desktop(desktop),
      indexes_(indexes),
      folders_(std::move(folders)),
      activeTable_(activeTable) {
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(QStringLiteral("Compare"));
    if (!firstWord.isEmpty()) words_.push_back(typedToBytes(firstWord));
    buildControls();
    {
        const QSignalBlocker quiet(chkAllSystems);
        chkAllSystems->setChecked(allSystems);
    }
    resize(720, 560);
    loadTables();
    // Begun once the window is up, so that the calculator hears of it.
    QTimer::singleShot(0, this, [this] {
        shown_ = true;
        startReadingLists();
    });
}

TfrmCompare::~TfrmCompare() {
    // An editor left open commits while the dialog part hides the window,
    // after this part is gone: nothing of the grid may reach it then.
    static_cast<TypingDelegate*>(grdCompare->itemDelegateForRow(kWordRow))->detach();
    QObject::disconnect(grdCompare->itemDelegateForRow(kWordRow), nullptr, this, nullptr);
    QObject::disconnect(grdCompare, nullptr, this, nullptr);
    stopReadingLists();
}

void TfrmCompare::buildControls() {
    auto* layout = new QVBoxLayout(this);
    chkAllSystems = new QCheckBox(QStringLiteral("&All systems"), this);
    chkAllSystems->setObjectName(QStringLiteral("chkAllSystems"));
    chkAllSystems->setStatusTip(QStringLiteral("Compare the tables of every system's folder too"));
    layout->addWidget(chkAllSystems);

    grdCompare = new QTableWidget(this);
    grdCompare->setObjectName(QStringLiteral("grdCompare"));
    grdCompare->setAccessibleName(QStringLiteral("Totals in every table"));
    // Tab and Shift+Tab leave the grid (Ctrl+Tab too, see eventFilter), so
    // the keyboard reaches the controls below it.
    grdCompare->setTabKeyNavigation(false);
    grdCompare->installEventFilter(this);
    grdCompare->setStatusTip(QStringLiteral(
        "Type words in the first row; select a total to see its stored words; double click a table to make it active"));
    grdCompare->horizontalHeader()->hide();
    grdCompare->verticalHeader()->hide();
    grdCompare->setItemDelegateForRow(
        kWordRow, new TypingDelegate(
                      grdCompare, [this] { editing_ = true; },
                      [this](int column, const QString& text) { wordTyped(column, text); }));
    layout->addWidget(grdCompare, 3);

    lblLeftOut = new QLabel(this);
    lblLeftOut->setObjectName(QStringLiteral("lblLeftOut"));
    lblLeftOut->setWordWrap(true);
    layout->addWidget(lblLeftOut);

    lblNumber = new NumberPanel(this);
    lblNumber->setObjectName(QStringLiteral("lblNumber"));
    layout->addWidget(lblNumber);

    auto* storedRow = new QHBoxLayout;
    lblStoredWords = new QLabel(this);
    lblStoredWords->setObjectName(QStringLiteral("lblStoredWords"));
    lblStoredWords->setWordWrap(true);
    storedRow->addWidget(lblStoredWords, 1);
    spnSpread = new QSpinBox(this);
    spnSpread->setObjectName(QStringLiteral("spnSpread"));
    spnSpread->setPrefix(QStringLiteral("\u00b1"));
    spnSpread->setRange(0, kMaxSpread);
    spnSpread->setStatusTip(QStringLiteral("List stored words whose value is this far from the selected total"));
    spnSpread->setAccessibleName(QStringLiteral("Spread of values"));
    storedRow->addWidget(spnSpread);
    layout->addLayout(storedRow);

    storedModel_ = new StoredWordsModel(this);
    grdStoredWords = new QTableView(this);
    grdStoredWords->setObjectName(QStringLiteral("grdStoredWords"));
    grdStoredWords->setAccessibleName(QStringLiteral("Stored words"));
    grdStoredWords->setTabKeyNavigation(false);
    grdStoredWords->installEventFilter(this);
    grdStoredWords->setModel(storedModel_);
    grdStoredWords->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdStoredWords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdStoredWords->verticalHeader()->hide();
    grdStoredWords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdStoredWords->horizontalHeader()->setStretchLastSection(true);
    grdStoredWords->setStatusTip(QStringLiteral("Double click a stored word to calculate it"));
    layout->addWidget(grdStoredWords, 2);

    prgLoading = new QProgressBar(this);
    prgLoading->setObjectName(QStringLiteral("prgLoading"));
    prgLoading->setFormat(QStringLiteral("Reading word lists %v of %m"));
    prgLoading->hide();
    layout->addWidget(prgLoading);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnCopy = new QPushButton(QStringLiteral("&Copy"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setStatusTip(QStringLiteral("Copy the selected cells"));
    btnExport = new QPushButton(QStringLiteral("&Export..."), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExport->setStatusTip(QStringLiteral("Save the totals as a CSV file"));
    for (QPushButton* button : {btnCopy, btnExport}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(btnCopy, &QPushButton::clicked, this, &TfrmCompare::btnCopyClick);
    connect(btnExport, &QPushButton::clicked, this, &TfrmCompare::btnExportClick);
    connect(chkAllSystems, &QCheckBox::toggled, this, [this](bool checked) {
        loadTables();
        startReadingLists();
        emit allSystemsChanged(checked);
    });
    connect(grdCompare, &QTableWidget::cellChanged, this, [this](int row, int) {
        if (filling_ || row != kWordRow) return;
        takeWordsFromGrid();
    });
    connect(grdCompare->itemDelegateForRow(kWordRow), &QAbstractItemDelegate::closeEditor, this,
            [this] {
                editing_ = false;
                takeWordsFromGrid();
            });
    // A double click or Enter: on a table's row makes it active, on a
    // stored word calculates it.
    connect(grdCompare, &QTableWidget::activated, this, [this](const QModelIndex& index) {
        const int row = index.row();
        if (row > kWordRow && row <= static_cast<int>(loaded_.tables.size())) emit tableChosen(row - 1);
    });
    connect(grdCompare, &QTableWidget::currentCellChanged, this, [this] { showStoredWords(); });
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
    connect(spnSpread, &QSpinBox::valueChanged, this, [this] { showStoredWords(); });
    connect(grdStoredWords, &QTableView::activated, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        const RecordFields fields = storedModel_->fields(index.row());
        const QString word = shownText(fields.word).trimmed();
        // The record names its table as the grid's rows do; the first row
        // of that name is the table whose list it came from.
        for (size_t t = 0; t < loaded_.tables.size(); ++t) {
            if (!word.isEmpty() && equalNoCase(loaded_.tables[t].name, fields.table)) {
                emit storedWordChosen(word, static_cast<int>(t));
                return;
            }
        }
    });
}

// Ctrl+Tab and Ctrl+Shift+Tab move on from the grids as Tab does elsewhere.
bool TfrmCompare::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == grdCompare || watched == grdStoredWords) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers().testFlag(Qt::ControlModifier) &&
            (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool back = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
            focusNextPrevChild(!back);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmCompare::event(QEvent* event) {
    // F1 is this window's help, though the calculator's F1 reaches every
    // window of the program.
    if (isOwnKey(event, Qt::Key_F1)) {
        if (event->type() == QEvent::KeyPress) desktop.showHelp(this, kHelpCompare);
        return true;
    }
    // Hints go to the calculator's message panel, as its own controls' do.
    if (event->type() == QEvent::StatusTip) {
        emit hint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

bool TfrmCompare::allSystems() const { return chkAllSystems->isChecked(); }

const std::vector<std::string>& TfrmCompare::storedWords() const { return storedModel_->records(); }

void TfrmCompare::loadTables() {
    stopReadingLists();
    loaded_ = loadComparedTables(allSystems() ? folders_.allSystems : folders_.working);
    QStringList leftOut;
    for (const BrokenTable& broken : loaded_.broken)
        leftOut << QStringLiteral("Table left out: %1: %2").arg(shownText(broken.path), shownText(broken.message));
    lblLeftOut->setText(leftOut.join(QLatin1Char('\n')));
    lblLeftOut->setVisible(!leftOut.isEmpty());
    wordLists_ = wordListsOfTables(loaded_.tables);
    fillGrid();
}

void TfrmCompare::wordTyped(int column, const QString& text) {
    if (filling_ || column < 1) return;
    lastWordColumn_ = column;
    emit wordTypedIn();
    const size_t index = static_cast<size_t>(column - 1);
    if (index < words_.size()) {
        words_[index] = typedToBytes(text);
    } else if (!text.isEmpty()) {
        words_.push_back(typedToBytes(text));
        // A new empty column at the end, for the next word.
        filling_ = true;
        const int last = grdCompare->columnCount();
        grdCompare->setColumnCount(last + 1);
        grdCompare->setItem(kWordRow, last, new QTableWidgetItem(QString()));
        for (int row = 1; row < grdCompare->rowCount(); ++row) grdCompare->setItem(row, last, fixedItem(QString()));
        filling_ = false;
    }
    fillTotals();
    listStoredWords();
}

void TfrmCompare::takeWordsFromGrid() {
    std::vector<std::string> words;
    for (int column = 1; column < grdCompare->columnCount(); ++column) {
        const QTableWidgetItem* item = grdCompare->item(kWordRow, column);
        if (item && !item->text().isEmpty()) words.push_back(typedToBytes(item->text()));
    }
    words_ = std::move(words);
    // Filled after the edit is done with: filling replaces the edited item.
    QTimer::singleShot(0, this, [this] {
        if (!editing_) fillGrid();
    });
}

void TfrmCompare::btnCopyClick() {
    QStringList lines;
    for (int row = 0; row < grdCompare->rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < grdCompare->columnCount(); ++column) {
            const QTableWidgetItem* item = grdCompare->item(row, column);
            if (item && item->isSelected()) fields << item->text();
        }
        if (!fields.isEmpty()) lines << fields.join(QLatin1Char('\t'));
    }
    if (!lines.isEmpty()) QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void TfrmCompare::btnExportClick() {
    std::vector<std::string> words;
    for (const std::string& word : words_)
        if (!word.empty()) words.push_back(word);
    FileDialogOptions options;
    options.title = QStringLiteral("Export");
    options.filter = QStringLiteral("CSV File|*.csv");
    options.defaultExtension = QStringLiteral("csv");
    if (!loaded_.tables.empty()) options.startFolder = shownText(folderOf(loaded_.tables.front().path));
    const QString chosen = saveFileConfirmed(prompts, this, options);
    if (chosen.isEmpty()) return;
    const std::string path = pathToBytes(chosen);
    try {
        writeBytesAtomic(path, compareGridText(loaded_.tables, words, compareTotals(loaded_.tables, words), true));
    } catch (const NumerelError& e) {
        prompts.error(this, shownText(e.what()));
    }
}

void TfrmCompare::setWords(std::vector<std::string> words) {
    words_ = std::move(words);
    fillGrid();
}

void TfrmCompare::typeIntoWord(const QString& text) {
    auto* editor = editing_ ? qobject_cast<QLineEdit*>(grdCompare->indexWidget(grdCompare->currentIndex())) : nullptr;
    if (!editor) {
        const int column = lastWordColumn_ >= 1 && lastWordColumn_ < grdCompare->columnCount()
                               ? lastWordColumn_
                               : grdCompare->columnCount() - 1;
        grdCompare->setCurrentCell(kWordRow, column);
        grdCompare->editItem(grdCompare->item(kWordRow, column));
        editor = qobject_cast<QLineEdit*>(grdCompare->indexWidget(grdCompare->currentIndex()));
        if (!editor) return;
        editor->deselect();
        editor->end(false);
    }
    editor->insert(text);
    activateWindow();
    raise();
    editor->setFocus();
}

void TfrmCompare::setActiveTable(const std::string& path) {
    activeTable_ = path;
    fillGrid();
}

void TfrmCompare::fillGrid() {
    filling_ = true;
    const int columns = static_cast<int>(words_.size()) + 2;  // names, words, the empty one to add a word
    grdCompare->clear();
    grdCompare->setRowCount(static_cast<int>(loaded_.tables.size()) + 1);
    grdCompare->setColumnCount(columns);
    grdCompare->setItem(kWordRow, 0, fixedItem(QStringLiteral("table")));
    for (size_t w = 0; w < words_.size(); ++w)
        grdCompare->setItem(kWordRow, static_cast<int>(w) + 1, new QTableWidgetItem(shownText(words_[w])));
    grdCompare->setItem(kWordRow, columns - 1, new QTableWidgetItem(QString()));
    for (size_t t = 0; t < loaded_.tables.size(); ++t) {
        const int row = static_cast<int>(t) + 1;
        QTableWidgetItem* name = fixedItem(shownText(loaded_.tables[t].name));
        name->setToolTip(shownText(loaded_.tables[t].path));
        if (!activeTable_.empty() && loaded_.tables[t].path == activeTable_) {
            QFont bold = name->font();
            bold.setBold(true);
            name->setFont(bold);
        }
        grdCompare->setItem(row, 0, name);
        for (int column = 1; column < columns; ++column) grdCompare->setItem(row, column, fixedItem(QString()));
    }
    filling_ = false;
    fillTotals();
    grdCompare->resizeColumnsToContents();
    listStoredWords();
}

void TfrmCompare::fillTotals() {
    // An empty word (while it is typed) has no totals, so it matches nothing.
    std::vector<size_t> shown;
    std::vector<std::string> texts;
    for (size_t w = 0; w < words_.size(); ++w)
        if (!words_[w].empty()) {
            shown.push_back(w);
            texts.push_back(words_[w]);
        }
    const auto totals = compareTotals(loaded_.tables, texts);
    const EqualTotals equal = findEqualTotals(totals);
    totals_.assign(loaded_.tables.size(), std::vector<CompareTotal>(words_.size()));

    auto cellName = [&](const std::pair<size_t, size_t>& cell) {
        return QStringLiteral("%1 \"%2\"").arg(shownText(loaded_.tables[cell.first].name),
                                              shownText(texts[cell.second]));
    };
    filling_ = true;
    for (size_t t = 0; t < loaded_.tables.size(); ++t) {
        const int row = static_cast<int>(t) + 1;
        for (size_t w = 0; w < words_.size(); ++w) {
            QTableWidgetItem* cell = grdCompare->item(row, static_cast<int>(w) + 1);
            cell->setText(QString());
            cell->setBackground(QBrush());
            cell->setData(Qt::ForegroundRole, QVariant());
            cell->setToolTip(QString());
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        for (size_t s = 0; s < shown.size(); ++s) {
            totals_[t][shown[s]] = totals[t][s];
            QTableWidgetItem* cell = grdCompare->item(row, static_cast<int>(shown[s]) + 1);
            cell->setText(shownText(compareCellText(totals[t][s])));
            if (const int group = equal.group[t][s]; group >= 0) {
                cell->setBackground(QColor(QLatin1String(kEqualColours[static_cast<size_t>(group) %
                                                                       std::size(kEqualColours)])));
                cell->setForeground(QColor(Qt::black));
                QStringList others;
                for (const auto& member : equal.members[static_cast<size_t>(group)])
                    if (member != std::make_pair(t, s)) others << cellName(member);
                cell->setToolTip(wrappingTip(QStringLiteral("same total as %1").arg(others.join(QStringLiteral(", ")))));
            }
        }
    }
    filling_ = false;
}

std::optional<int32_t> TfrmCompare::selectedTotal() const {
    const int row = grdCompare->currentRow();
    const int column = grdCompare->currentColumn();
    if (row <= kWordRow || row > static_cast<int>(totals_.size()) || column < 1 ||
        column > static_cast<int>(words_.size()) || words_[static_cast<size_t>(column - 1)].empty())
        return std::nullopt;
    return totals_[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
}

void TfrmCompare::showStoredWords() {
    // A list changed on disk, or by the calculator, since it was read is
    // read again before its words are listed.
    if (shown_) startReadingLists();
    listStoredWords();
}

void TfrmCompare::listStoredWords() {
    const std::optional<int32_t> total = selectedTotal();
    lblNumber->showNumber(total);
    if (!total) {
        storedModel_->setRecords({});
        lblStoredWords->setText(QStringLiteral("Select a total to list the stored words of that value"));
        return;
    }
    const TotalRange range = totalRange(*total, spnSpread->value());
    StoredWords found = storedWordsInRange(indexes_, wordLists_, range);
    const QString value = range.low == range.high ? QString::number(range.low)
                                                  : QStringLiteral("%1 to %2").arg(range.low).arg(range.high);
    QString text = found.records.empty() ? QStringLiteral("No stored word of value %1").arg(value)
                                         : QStringLiteral("Stored words of value %1: %2")
                                               .arg(value)
                                               .arg(found.records.size());
    if (!found.complete) text += QStringLiteral(" (reading word lists...)");
    if (!found.skipped.empty()) text += QLatin1Char('\n') + shownText(skippedWordListsMessage(found.skipped));
    lblStoredWords->setText(text);
    storedModel_->setRecords(std::move(found.records));
}

void TfrmCompare::startReadingLists() {
    if (loader_) return;
    std::vector<std::string> files;
    for (const WordListSource& list : wordLists_) files.push_back(list.file);
    std::vector<std::string> stale = indexes_.stale(files);
    if (stale.empty()) return;
    prgLoading->setRange(0, static_cast<int>(stale.size()));
    prgLoading->setValue(0);
    prgLoading->show();
    stopLoading_ = false;
    // What a stopped reading still delivers is not taken for a later one's.
    const int generation = ++readingGeneration_;
    loader_ = QThread::create([this, generation, stale = std::move(stale)] {
        for (const std::string& file : stale) {
            if (stopLoading_) return;
            auto list = std::make_shared<IndexedWordList>(readIndexedWordList(file));
            QMetaObject::invokeMethod(
                this, [this, generation, list] { listRead(generation, list); }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(this, [this, generation] { listsRead(generation); }, Qt::QueuedConnection);
    });
    loader_->setObjectName(QStringLiteral("compareListReader"));
    emit loadingBegins();
    loader_->start();
}

void TfrmCompare::listRead(int generation, const std::shared_ptr<IndexedWordList>& list) {
    if (!loader_ || generation != readingGeneration_) return;
    indexes_.store(std::move(*list));
    prgLoading->setValue(prgLoading->value() + 1);
}

void TfrmCompare::listsRead(int generation) {
    if (!loader_ || generation != readingGeneration_) return;
    loader_->wait();
    delete loader_;
    loader_ = nullptr;
    prgLoading->hide();
    emit loadingEnds();
    listStoredWords();
}

void TfrmCompare::stopReadingLists() {
    if (!loader_) return;
    stopLoading_ = true;
    loader_->wait();
    delete loader_;
    loader_ = nullptr;
    prgLoading->hide();
    emit loadingEnds();
}

}  // namespace numerel
