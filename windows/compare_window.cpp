#include "windows/compare_window.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <iterator>

#include "core/errors.h"
#include "core/file_writer.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/background_reader.h"
#include "platform/desktop.h"
#include "platform/own_key.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "platform/tool_tip_text.h"
#include "reports/report_query.h"
#include "windows/number_panel.h"
#include "windows/stored_words_panel.h"
#include "windows/word_cell_delegate.h"

namespace numerel {

namespace {

// Light backgrounds that keep black digits readable, one per set of equal
// totals, taken in turn.
constexpr const char* kEqualColours[] = {"#ffe08a", "#a8e6a1", "#a7d3f5", "#f5b7b1",
                                         "#d7bde2", "#f9cb9c", "#b2ebf2", "#e6ee9c"};

// Row 0 and column 0 are headings, so table t stands in row t + 1 and word w in column w + 1; the
// conversions below all rest on this.
constexpr int kWordRow = 0;

QTableWidgetItem* fixedItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

CompareWindow::CompareWindow(Prompts& prompts, Desktop& desktop, WordListIndexes& indexes, CompareFolders folders,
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
        // Without the blocker, setting the box would run the toggled handler, which loads the
        // tables, starts reading and emits allSystemsChanged, all before the constructor has
        // reached its own loadTables.
        const QSignalBlocker quiet(chkAllSystems);
        chkAllSystems->setChecked(allSystems);
    }
    resize(720, 560);
    loadTables();
    // Begun once the window is up, so that the calculator hears of it.
    QTimer::singleShot(0, this, [this] {
        // Until this is set, showStoredWords lists without reading, so a change of current cell
        // while the grid is first filled does not start the reading early.
        shown_ = true;
        startReadingLists();
    });
}

CompareWindow::~CompareWindow() {
    // An editor left open commits while the dialog part hides the window,
    // after this part is gone: nothing of the grid may reach it then.
    static_cast<WordCellDelegate*>(grdCompare->itemDelegateForRow(kWordRow))->detach();
    QObject::disconnect(grdCompare->itemDelegateForRow(kWordRow), nullptr, this, nullptr);
    // The grid and the delegate are child objects deleted by the base class, so they outlive this
    // body and could still emit signals into a window whose own members are gone.
    QObject::disconnect(grdCompare, nullptr, this, nullptr);
    // The deliveries of a running read capture this window and write to indexes_, so the reading
    // has to end before the window does.
    stopReadingLists();
}

void CompareWindow::buildControls() {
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
        kWordRow, new WordCellDelegate(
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

    pnlStoredWords = new StoredWordsPanel(this);
    layout->addWidget(pnlStoredWords, 2);

    prgLoading = new QProgressBar(this);
    prgLoading->setObjectName(QStringLiteral("prgLoading"));
    prgLoading->setFormat(QStringLiteral("Reading word lists %v of %m"));
    prgLoading->hide();
    reader_ = new BackgroundReader(this);
    connect(reader_, &BackgroundReader::progress, prgLoading, [this](int done, int) { prgLoading->setValue(done); });
    connect(reader_, &BackgroundReader::finished, this, &CompareWindow::listsRead);
    layout->addWidget(prgLoading);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnCopy = new QPushButton(QStringLiteral("&Copy"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setStatusTip(QStringLiteral("Copy the selected cells"));
    btnExport = new QPushButton(QStringLiteral("&Export..."), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExport->setStatusTip(QStringLiteral("Save the totals as a CSV file"));
    btnSearchText = new QPushButton(QStringLiteral("Search in &Text"), this);
    btnSearchText->setObjectName(QStringLiteral("btnSearchText"));
    btnSearchText->setStatusTip(QStringLiteral("Search the selected total in the text of the Search Texts window"));
    btnSearchText->setEnabled(false);
    // The same from the total's context menu.
    auto* searchText = new QAction(QStringLiteral("Search in &Text"), grdCompare);
    searchText->setObjectName(QStringLiteral("actSearchText"));
    grdCompare->addAction(searchText);
    grdCompare->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto searchTotal = [this] {
        if (const std::optional<int32_t> total = selectedTotal())
            emit totalToSearch(*total, grdCompare->currentRow() - 1);
    };
    connect(btnSearchText, &QPushButton::clicked, this, searchTotal);
    connect(searchText, &QAction::triggered, this, searchTotal);
    actSearchText = searchText;
    buttons->insertWidget(1, btnSearchText);
    for (QPushButton* button : {btnSearchText, btnCopy, btnExport}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(btnCopy, &QPushButton::clicked, this, &CompareWindow::copyCells);
    connect(btnExport, &QPushButton::clicked, this, &CompareWindow::exportCsv);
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
    connect(grdCompare, &QTableWidget::currentCellChanged, this, [this] {
        typedTotal_.reset();
        showStoredWords();
    });
    connect(pnlStoredWords, &StoredWordsPanel::totalTyped, this, [this](std::optional<int32_t> total) {
        typedTotal_ = total;
        showStoredWords();
    });
    connect(pnlStoredWords, &StoredWordsPanel::spreadChanged, this, [this] { showStoredWords(); });
    connect(pnlStoredWords, &StoredWordsPanel::wordChosen, this, [this](const QString& word, const std::string& table) {
        // The record names its table as the grid's rows do; the first row
        // of that name is the table whose list it came from.
        for (size_t t = 0; t < loaded_.tables.size(); ++t) {
            if (equalNoCase(loaded_.tables[t].name, table)) {
                emit storedWordChosen(word, static_cast<int>(t));
                return;
            }
        }
    });
}

bool CompareWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdCompare) {
        // An empty result means the key is not one to act on, and the event goes on to the dialog;
        // otherwise the value tells which way the focus moves.
        if (const std::optional<bool> forward = ctrlTabMovesForward(event)) {
            focusNextPrevChild(*forward);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool CompareWindow::event(QEvent* event) {
    // F1 is this window's help, though the calculator's F1 reaches every
    // window of the program.
    if (isOwnKey(event, Qt::Key_F1)) {
        // The event is consumed whatever its type once isOwnKey matches, but help opens on the key
        // press alone, so one stroke does not open it twice.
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

bool CompareWindow::loading() const { return reader_->running(); }

bool CompareWindow::allSystems() const { return chkAllSystems->isChecked(); }

const std::vector<std::string>& CompareWindow::storedWords() const { return pnlStoredWords->records(); }

void CompareWindow::setFolders(CompareFolders folders) {
    const bool same = folders.working == folders_.working && folders.allSystems == folders_.allSystems;
    folders_ = std::move(folders);
    if (same || allSystems()) return;
    loadTables();
    startReadingLists();
}

// Stops any reading first, since wordLists_ is about to be replaced. It does not start a new one:
// the toggled handler does that straight after, while the constructor leaves it to its timer.
void CompareWindow::loadTables() {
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

void CompareWindow::wordTyped(int column, const QString& text) {
    if (filling_ || column < firstOwnColumn()) return;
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
    fitColumns();
    listStoredWords();
}

void CompareWindow::takeWordsFromGrid() {
    std::vector<std::string> words;
    if (followsCalculator_) words.push_back(words_.empty() ? std::string() : words_.front());
    for (int column = firstOwnColumn(); column < grdCompare->columnCount(); ++column) {
        const QTableWidgetItem* item = grdCompare->item(kWordRow, column);
        if (item && !item->text().isEmpty()) words.push_back(typedToBytes(item->text()));
    }
    words_ = std::move(words);
    // Filled after the edit is done with: filling replaces the edited item.
    QTimer::singleShot(0, this, [this] {
        if (!editing_) fillGrid();
    });
}

void CompareWindow::copyCells() {
    QStringList lines;
    for (int row = 0; row < grdCompare->rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < grdCompare->columnCount(); ++column) {
            const QTableWidgetItem* item = grdCompare->item(row, column);
            // Unselected cells leave no gap: selecting columns 1 and 3 of a row gives two fields
            // with one tab between them. Rows with nothing selected are skipped, and with no
            // selection at all the clipboard keeps its contents.
            if (item && item->isSelected()) fields << item->text();
        }
        if (!fields.isEmpty()) lines << fields.join(QLatin1Char('\t'));
    }
    if (!lines.isEmpty()) desktop.setClipboardText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Works from words_ and the loaded tables, not from the selection or the cell texts, and leaves
// out empty words as fillTotals does. An empty path means no file was chosen, and nothing is
// written.
void CompareWindow::exportCsv() {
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

std::vector<std::string> CompareWindow::ownWords() const {
    if (!followsCalculator_ || words_.empty()) return words_;
    return {words_.begin() + 1, words_.end()};
}

void CompareWindow::setWords(std::vector<std::string> words) {
    if (followsCalculator_) words.insert(words.begin(), words_.empty() ? std::string() : words_.front());
    words_ = std::move(words);
    fillGrid();
}

void CompareWindow::followCalculator(const std::string& word) {
    if (!followsCalculator_) {
        followsCalculator_ = true;
        words_.insert(words_.begin(), word);
        fillGrid();
        return;
    }
    if (words_.front() == word) return;
    words_.front() = word;
    // In place, so that a word being typed in the window keeps its editor.
    filling_ = true;
    grdCompare->item(kWordRow, 1)->setText(shownText(word));
    filling_ = false;
    fillTotals();
    fitColumns();
    listStoredWords();
}

void CompareWindow::typeIntoWord(const QString& text) {
    auto* editor = editing_ ? qobject_cast<QLineEdit*>(grdCompare->indexWidget(grdCompare->currentIndex())) : nullptr;
    if (!editor) {
        const int column = lastWordColumn_ >= firstOwnColumn() && lastWordColumn_ < grdCompare->columnCount()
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

void CompareWindow::setActiveTable(const std::string& path) {
    activeTable_ = path;
    // Only the names change: the selected total and its stored words stay.
    markActiveTable();
}

void CompareWindow::markActiveTable() {
    for (size_t t = 0; t < loaded_.tables.size(); ++t) {
        QTableWidgetItem* name = grdCompare->item(static_cast<int>(t) + 1, 0);
        if (!name) continue;
        QFont font = name->font();
        font.setBold(!activeTable_.empty() && loaded_.tables[t].path == activeTable_);
        name->setFont(font);
    }
}

void CompareWindow::fitColumns() {
    // Every total shows whole, also one grown by a key typed in.
    grdCompare->resizeColumnsToContents();
}

void CompareWindow::fillGrid() {
    filling_ = true;
    const int columns = static_cast<int>(words_.size()) + 2;  // names, words, the empty one to add a word
    const int currentRow = grdCompare->currentRow();
    const int currentColumn = grdCompare->currentColumn();
    grdCompare->clear();
    grdCompare->setRowCount(static_cast<int>(loaded_.tables.size()) + 1);
    grdCompare->setColumnCount(columns);
    grdCompare->setItem(kWordRow, 0, fixedItem(QStringLiteral("table")));
    for (size_t w = 0; w < words_.size(); ++w)
        grdCompare->setItem(kWordRow, static_cast<int>(w) + 1, new QTableWidgetItem(shownText(words_[w])));
    if (followsCalculator_) {
        // The calculator's word is typed in the calculator, not here.
        QTableWidgetItem* followed = fixedItem(shownText(words_.front()));
        followed->setToolTip(QStringLiteral("The calculator's word: it follows the input"));
        grdCompare->setItem(kWordRow, 1, followed);
    }
    grdCompare->setItem(kWordRow, columns - 1, new QTableWidgetItem(QString()));
    for (size_t t = 0; t < loaded_.tables.size(); ++t) {
        const int row = static_cast<int>(t) + 1;
        QTableWidgetItem* name = fixedItem(shownText(loaded_.tables[t].name));
        name->setToolTip(shownText(loaded_.tables[t].path));
        grdCompare->setItem(row, 0, name);
        for (int column = 1; column < columns; ++column) grdCompare->setItem(row, column, fixedItem(QString()));
    }
    markActiveTable();
    // The selection stays where it was while the grid still has that cell.
    if (currentRow >= 0 && currentRow < grdCompare->rowCount() && currentColumn >= 0 && currentColumn < columns) {
        const QSignalBlocker quiet(grdCompare);
        grdCompare->setCurrentCell(currentRow, currentColumn);
    }
    filling_ = false;
    fillTotals();
    fitColumns();
    listStoredWords();
}

void CompareWindow::fillTotals() {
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
    // A screen reader names each column by its word.
    QStringList headers{QStringLiteral("Table")};
    for (const std::string& word : words_) headers << shownText(word);
    headers << QStringLiteral("New word");
    grdCompare->setHorizontalHeaderLabels(headers);
    for (size_t t = 0; t < loaded_.tables.size(); ++t) {
        const int row = static_cast<int>(t) + 1;
        for (size_t w = 0; w < words_.size(); ++w) {
            QTableWidgetItem* cell = grdCompare->item(row, static_cast<int>(w) + 1);
            cell->setText(QString());
            cell->setBackground(QBrush());
            cell->setData(Qt::ForegroundRole, QVariant());
            cell->setToolTip(QString());
            cell->setData(Qt::AccessibleDescriptionRole, QVariant());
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
                QStringList alike;  // tables that are one cipher under two names
                for (const auto& member : equal.members[static_cast<size_t>(group)]) {
                    if (member == std::make_pair(t, s)) continue;
                    others << cellName(member);
                    const QString name = shownText(loaded_.tables[member.first].name);
                    if (member.first != t && !alike.contains(name) &&
                        countsAlike(loaded_.tables[t].table, loaded_.tables[member.first].table))
                        alike << name;
                }
                QString same = QStringLiteral("same total as %1").arg(others.join(QStringLiteral(", ")));
                for (const QString& name : alike)
                    same += QStringLiteral("; %1 and %2 give every word the same total, so they always match")
                                .arg(shownText(loaded_.tables[t].name), name);
                cell->setToolTip(wrappingTip(same));
                cell->setData(Qt::AccessibleDescriptionRole, same);
            }
        }
    }
    filling_ = false;
}

// Turns the current cell into a total: row 2, column 3 reads totals_[1][2]. The word row, the name
// column, the empty last column and a word that is still empty give nothing, as does a grid
// without a current cell, whose row is -1.
std::optional<int32_t> CompareWindow::selectedTotal() const {
    const int row = grdCompare->currentRow();
    const int column = grdCompare->currentColumn();
    if (row <= kWordRow || row > static_cast<int>(totals_.size()) || column < 1 ||
        column > static_cast<int>(words_.size()) || words_[static_cast<size_t>(column - 1)].empty())
        return std::nullopt;
    return totals_[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
}

void CompareWindow::showStoredWords() {
    // A list changed on disk, or by the calculator, since it was read is
    // read again before its words are listed.
    if (shown_) startReadingLists();
    // Lists at once from what the indexes already hold; if a read was started, listsRead lists
    // again when it is done.
    listStoredWords();
}

std::optional<int32_t> CompareWindow::listedTotal() const { return typedTotal_ ? typedTotal_ : selectedTotal(); }

void CompareWindow::listStoredWords() {
    const std::optional<int32_t> total = listedTotal();
    // Searching a text needs a total of the grid, whose table it names.
    const bool fromGrid = selectedTotal().has_value();
    btnSearchText->setEnabled(fromGrid);
    actSearchText->setEnabled(fromGrid);
    lblNumber->showNumber(total);
    pnlStoredWords->list(total, indexes_, wordLists_);
}

// Reads just the files that indexes_ reports as stale. A call during a running read does nothing,
// so selecting cells quickly does not pile up reads.
void CompareWindow::startReadingLists() {
    if (reader_->running()) return;
    std::vector<std::string> files;
    for (const WordListSource& list : wordLists_) files.push_back(list.file);
    std::vector<BackgroundReader::Item> reads;
    for (std::string& file : indexes_.stale(files)) {
        reads.push_back([this, file = std::move(file)]() -> BackgroundReader::Delivery {
            // The reading step uses nothing but its own file name; indexes_ is changed only in the
            // delivery it returns. The shared pointer lets copies of that delivery share one list.
            auto list = std::make_shared<IndexedWordList>(readIndexedWordList(file));
            return [this, list] { indexes_.store(std::move(*list)); };
        });
    }
    // Leaving before loadingBegins matters: the signal is answered by one loadingEnds, from
    // listsRead or stopReadingLists, and neither would follow if nothing were started.
    if (reads.empty()) return;
    prgLoading->setRange(0, static_cast<int>(reads.size()));
    prgLoading->setValue(0);
    prgLoading->show();
    emit loadingBegins();
    reader_->start(std::move(reads));
}

void CompareWindow::listsRead() {
    prgLoading->hide();
    emit loadingEnds();
    listStoredWords();
}

void CompareWindow::stopReadingLists() {
    // A false result means no read was under way, so loadingEnds is not sent without a
    // loadingBegins before it.
    if (!reader_->stop()) return;
    prgLoading->hide();
    emit loadingEnds();
}

}  // namespace numerel
