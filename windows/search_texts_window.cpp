#include "windows/search_texts_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <map>

#include "core/engine.h"
#include "core/errors.h"
#include "core/file_writer.h"
#include "core/paths.h"
#include "core/wordlist.h"
#include "platform/desktop.h"
#include "platform/own_key.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "reports/font_map.h"
#include "reports/printed_list.h"
#include "state/stored_finds.h"
#include "state/workspace.h"
#include "windows/text_finds_model.h"

namespace numerel {

SearchTextsWindow::SearchTextsWindow(Workspace& state, Prompts& prompts, Desktop& desktop, QWidget* parent)
    : QDialog(parent), state(state), prompts(prompts), desktop(desktop) {
    setObjectName(QStringLiteral("frmSearchTexts"));
    setWindowTitle(QStringLiteral("Search Texts"));
    runner_ = new TextSearchRunner(this);
    modules_ = listSwordModules();
    buildControls();
    applyChoice(state.searchTexts());
    connectControls();
    resize(780, 660);
    // The calculator's total is offered, selected, so that typing replaces it.
    if (state.wordTotal() != 0) edtValue->setText(QString::number(state.wordTotal()));
    edtValue->selectAll();
    edtValue->setFocus();
    typing_->stop();
    QTimer::singleShot(0, this, [this] { reload(); });
}

SearchTextsWindow::~SearchTextsWindow() {
    QObject::disconnect(runner_, nullptr, this, nullptr);
    state.keepSearchTexts(choice());
}

void SearchTextsWindow::connectControls() {
    connect(cmbText, &QComboBox::currentIndexChanged, this, [this] {
        const std::string key = typedToBytes(cmbText->currentData().toString());
        if (!key.empty()) recentTexts_ = rememberText(recentTexts_, key);
        reload();
    });
    connect(btnOpenText, &QPushButton::clicked, this, &SearchTextsWindow::openTextFile);
    connect(cmbTables, &QComboBox::currentIndexChanged, this, [this] { tablesChosen(); });
    connect(btnTablesFolder, &QPushButton::clicked, this, &SearchTextsWindow::chooseTablesFolder);
    connect(lstTables, &QListWidget::itemChanged, this, [this] { tablesChosen(); });
    connect(edtValue, &QLineEdit::textEdited, typing_, qOverload<>(&QTimer::start));
    connect(edtValue, &QLineEdit::returnPressed, this, &SearchTextsWindow::startSearch);
    connect(typing_, &QTimer::timeout, this, &SearchTextsWindow::startSearch);
    connect(spnMinWords, &QSpinBox::valueChanged, this, [this](int least) {
        if (spnMaxWords->value() < least) spnMaxWords->setValue(least);
        typing_->start();
    });
    connect(spnMaxWords, &QSpinBox::valueChanged, this, [this](int most) {
        if (spnMinWords->value() > most) spnMinWords->setValue(most);
        typing_->start();
    });
    connect(chkAcrossVerses, &QCheckBox::toggled, this, &SearchTextsWindow::startSearch);
    connect(chkWholeVerses, &QCheckBox::toggled, this, [this](bool whole) {
        lblWords->setText(whole ? QStringLiteral("verses") : QStringLiteral("words"));
        // Lengths at the default switch to whole verses' 1-1 and back, as
        // numerel-cli's --verses; a length chosen stays.
        const auto [least, most] = lengthsOnWholeUnits(whole, spnMinWords->value(), spnMaxWords->value());
        {
            const QSignalBlocker quietLeast(spnMinWords), quietMost(spnMaxWords);
            spnMinWords->setValue(least);
            spnMaxWords->setValue(most);
        }
        chkAcrossVerses->setEnabled(!whole);
        startSearch();
    });
    connect(grdFinds, &QTableView::activated, this, [this](const QModelIndex& index) {
        const PhraseFind& find = model_->find(index.row());
        emit findChosen(shownText(findWords(model_->searcher()->text(), find)), loaded_.tablePaths[find.table]);
    });
    connect(btnStop, &QPushButton::clicked, this, &SearchTextsWindow::stopSearch);
    connect(btnSave, &QPushButton::clicked, this, &SearchTextsWindow::saveFinds);
    connect(btnCopy, &QPushButton::clicked, this, &SearchTextsWindow::copyFinds);
    connect(btnExport, &QPushButton::clicked, this, &SearchTextsWindow::exportFinds);
    connect(btnPrint, &QPushButton::clicked, this, &SearchTextsWindow::printFinds);
    connect(runner_, &TextSearchRunner::progress, this, [this](qint64 done, qint64 total) {
        // Scaled, as the bar counts in int.
        prgSearch->setRange(0, 1000);
        prgSearch->setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
    });
    connect(runner_, &TextSearchRunner::textLoaded, this, &SearchTextsWindow::textLoaded);
    connect(runner_, &TextSearchRunner::findsFound, model_, &TextFindsModel::append);
    connect(runner_, &TextSearchRunner::tableSearched, this, &SearchTextsWindow::tableSearched);
    connect(runner_, &TextSearchRunner::searchEnded, this, &SearchTextsWindow::searchEnded);
}

bool SearchTextsWindow::event(QEvent* event) {
    if (isOwnKey(event, Qt::Key_F1)) {
        if (event->type() == QEvent::KeyPress) desktop.showHelp(this, kHelpSearchTexts);
        return true;
    }
    if (event->type() == QEvent::StatusTip) {
        emit hint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

const PhraseText* SearchTextsWindow::text() const { return loaded_.searcher ? &loaded_.searcher->text() : nullptr; }

bool SearchTextsWindow::busy() const { return runner_->running(); }

void SearchTextsWindow::setMostFinds(uint64_t most) { runner_->mostFinds = most; }

void SearchTextsWindow::setValue(const QString& value) {
    edtValue->setText(value);
    startSearch();
}

void SearchTextsWindow::searchTotalInTable(int32_t total, const std::string& tablePath) {
    chosenTables_ = {tablePath};
    lstTables->clear();
    edtValue->setText(QString::number(total));
    cmbTables->setCurrentIndex(cmbTables->findData(QStringLiteral("chosen")));
    tablesChosen();
}

void SearchTextsWindow::activeTableChanged() {
    if (tablesKey() == "active" && searchedActive_ != state.ActiveTable) reload();
}

void SearchTextsWindow::showBusy(bool busy) {
    prgSearch->setVisible(busy);
    btnStop->setEnabled(busy);
    if (busy) prgSearch->setRange(0, 0);
}

void SearchTextsWindow::reload() {
    typing_->stop();
    model_->reset(nullptr);
    txtCounts->clear();
    loaded_ = {};
    const std::optional<TextSource> source =
        textSourceFromKey(typedToBytes(cmbText->currentData().toString()));
    if (!source) {
        runner_->stop();
        loading_ = false;
        showBusy(false);
        lblText->setText(QStringLiteral("Choose a text file with Open, or an installed SWORD module."));
        return;
    }
    std::vector<std::string> folders;
    std::vector<std::string> only;
    const std::string tables = tablesKey();
    if (tables == "all") {
        folders = state.workingAndSystemFolders();
    } else if (tables.rfind("folder:", 0) == 0) {
        if (folder_.empty()) {
            runner_->stop();
            loading_ = false;
            showBusy(false);
            lblStatus->setText(QStringLiteral("Choose the folder whose tables are searched."));
            return;
        }
        folders = {folder_};
    } else if (tables == "chosen") {
        only = chosenTables_;
        for (const std::string& path : only)
            if (std::find(folders.begin(), folders.end(), folderOf(path)) == folders.end()) folders.push_back(folderOf(path));
    } else if (!state.ActiveTable.empty()) {
        folders = {folderOf(state.ActiveTable)};
        only = {state.ActiveTable};
    }
    searchedActive_ = tables == "active" ? state.ActiveTable : std::string();
    loading_ = true;
    lblText->setText(QStringLiteral("Reading %1...").arg(shownText(source->name)));
    lblStatus->clear();
    showBusy(true);
    runner_->load(*source, std::move(folders), std::move(only));
}

void SearchTextsWindow::textLoaded(const TextSearchRunner::Loaded& loaded) {
    loading_ = false;
    showBusy(false);
    loaded_ = loaded;
    if (!loaded_.searcher) {
        lblText->setText(shownText(loaded_.error));
        return;
    }
    const PhraseText& text = loaded_.searcher->text();
    QString about = QStringLiteral("%1: %2 verses, %3 words")
                        .arg(shownText(text.identity.shortName()))
                        .arg(text.units().size())
                        .arg(text.wordCount());
    for (const BrokenTable& broken : loaded_.broken)
        about += QStringLiteral("\nTable left out: %1: %2").arg(shownText(broken.path), shownText(broken.message));
    if (loaded_.searcher->tableCount() == 0) about += QStringLiteral("\nNo table to search in.");
    // The table column as wide as the longest name, within reason.
    int widest = grdFinds->horizontalHeader()->sectionSizeHint(TextFindsModel::TableColumn);
    for (uint32_t t = 0; t < loaded_.searcher->tableCount(); ++t)
        widest = std::max(widest, grdFinds->fontMetrics().horizontalAdvance(shownText(loaded_.searcher->tableName(t))) + 12);
    grdFinds->horizontalHeader()->resizeSection(TextFindsModel::TableColumn, std::min(widest, width() / 3));
    lblText->setText(about);
    startSearch();
}

PhraseOptions SearchTextsWindow::options() const {
    PhraseOptions options;
    options.minLength = spnMinWords->value();
    options.maxLength = spnMaxWords->value();
    options.wholeUnits = chkWholeVerses->isChecked();
    options.acrossUnits = chkAcrossVerses->isChecked() && !options.wholeUnits;
    return options;
}

void SearchTextsWindow::startSearch() {
    typing_->stop();
    if (loading_) return;  // searched once the text is read
    model_->reset(loaded_.searcher);
    txtCounts->clear();
    summaries_.clear();
    lblStatus->clear();
    if (!loaded_.searcher) return;
    query_ = edtValue->text();
    SoughtValueParse parse;
    try {
        parse = soughtValueOfField(typedToBytes(query_));
    } catch (const NumerelError& e) {
        parse.error = e.what();
    }
    if (!parse.value) {
        runner_->stop();
        showBusy(false);
        lblStatus->setText(shownText(parse.error));
        return;
    }
    sought_ = *parse.value;
    showBusy(true);
    runner_->search(loaded_.searcher, sought_, options());
}

void SearchTextsWindow::stopSearch() {
    if (!runner_->stop()) return;
    showBusy(false);
    if (loading_) {
        loading_ = false;
        lblText->setText(QStringLiteral("Reading the text was stopped."));
    } else {
        lblStatus->setText(QStringLiteral("Stopped: %1 finds so far.").arg(model_->findCount()));
    }
}

void SearchTextsWindow::tableSearched(const TableSummary& summary) {
    summaries_.push_back(summary);
    std::vector<std::string> names;
    for (uint32_t t = 0; t < loaded_.searcher->tableCount(); ++t) names.push_back(loaded_.searcher->tableName(t));
    txtCounts->setPlainText(shownText(tableSummaryText(names, summaries_, sought_)).trimmed());
}

void SearchTextsWindow::searchEnded(const QString& message) {
    showBusy(false);
    if (!message.isEmpty()) {
        lblStatus->setText(message);
        return;
    }
    // A word of a right-to-left script is isolated, so that the quotes and
    // the lengths after it stay where the sentence puts them.
    QString query = shownText(searchQueryText(typedToBytes(query_), options()));
    const QString word = query_.trimmed();
    if (!word.isEmpty())
        query.replace(QLatin1Char('"') + word + QLatin1Char('"'),
                      QLatin1Char('"') + QChar(0x2068) + word + QChar(0x2069) + QLatin1Char('"'));
    lblStatus->setText(QStringLiteral("%1 finds for %2.").arg(model_->findCount()).arg(query));
}

std::vector<int> SearchTextsWindow::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : grdFinds->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<int> SearchTextsWindow::rowsToUse() const {
    std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        rows.resize(static_cast<size_t>(model_->rowCount()));
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
    }
    return rows;
}

void SearchTextsWindow::copyFinds() {
    if (!text()) return;
    std::string lines;
    for (const int row : rowsToUse()) {
        const PhraseFind& find = model_->find(row);
        lines += findCopyLine(*text(), model_->tableName(find), find);
    }
    if (!lines.empty()) desktop.setClipboardText(shownText(lines));
}

void SearchTextsWindow::exportFinds() {
    if (!text() || model_->findCount() == 0) return;
    FileDialogOptions options;
    options.title = QStringLiteral("Export");
    options.filter = QStringLiteral("CSV File|*.csv");
    options.defaultExtension = QStringLiteral("csv");
    options.startFolder = shownText(state.DataPath);
    const QString chosen = saveFileConfirmed(prompts, this, options);
    if (chosen.isEmpty()) return;
    std::string csv = findsCsvHeader(text()->identity);
    for (const int row : rowsToUse()) {
        const PhraseFind& find = model_->find(row);
        csv += findCsvLine(*text(), model_->tableName(find), find);
    }
    try {
        writeBytesAtomic(pathToBytes(chosen), csv);
    } catch (const NumerelError& e) {
        prompts.error(this, shownText(e.what()));
    }
}

void SearchTextsWindow::printFinds() {
    if (!text() || model_->findCount() == 0) return;
    std::vector<std::string> records;
    for (const int row : rowsToUse()) {
        const PhraseFind& find = model_->find(row);
        records.push_back(findRecord(*text(), model_->tableName(find), find));
    }
    QTemporaryDir work;
    const std::string file = pathToBytes(work.filePath(QStringLiteral("finds.txt")));
    try {
        writeLinesToNewFile(file, records);
    } catch (const NumerelError& e) {
        prompts.error(this, shownText(e.what()));
        return;
    }
    if (!printed_) printed_ = std::make_unique<PrintedList>(prompts);
    static const FontMap noMap;
    printed_->ReportTitle = shownText(findsHeading(text()->identity, searchQueryText(typedToBytes(query_), options())));
    printed_->setReport(file, PrintedListOptions{RecordLayout::ValueFirst, false, true}, noMap);
    printed_->Preview();
}

void SearchTextsWindow::saveFinds() {
    const std::vector<int> rows = selectedRows();
    if (!text() || rows.empty()) {
        prompts.information(this, QStringLiteral("Select the finds to store in their tables' word lists."));
        return;
    }
    std::map<uint32_t, WordsForTable> byTable;
    size_t cut = 0;
    for (const int row : rows) {
        const PhraseFind& find = model_->find(row);
        const std::string words = findWords(*text(), find);
        if (!storableAsWord(words)) {
            ++cut;
            continue;
        }
        WordsForTable& table = byTable[find.table];
        table.table = loaded_.tablePaths[find.table];
        const std::string description = findDescription(findReference(*text(), find), text()->identity);
        // Stored with the total the calculator gives the words, so that the
        // line is what a recalculation of the list keeps.
        try {
            table.words.push_back({words, description,
                                   funcEvaluate(evaluatedText(words, description), loaded_.searcher->table(find.table))});
        } catch (const NumerelError&) {
            ++cut;
        }
    }
    std::vector<WordsForTable> tables;
    for (auto& [index, table] : byTable) tables.push_back(std::move(table));
    const size_t added = storeWordsInTables(state, prompts, this, tables);
    QString said = QStringLiteral("%1 of %2 finds stored.").arg(added).arg(rows.size());
    if (cut > 0) said += QStringLiteral(" %1 could not be stored: their words hold \"|\" or overflow.").arg(cut);
    lblStatus->setText(said);
}

}  // namespace numerel
