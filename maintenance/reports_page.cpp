#include "maintenance/reports_page.h"

// The Generate Reports tab's commands: the four selections, shown in a grid
// or as a printed list.
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QCheckBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>

#include <functional>

#include "core/lines.h"
#include "maintenance/utilities_layout.h"
#include "platform/cursor_override.h"
#include "platform/desktop.h"
#include "platform/file_list_box.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "platform/window_frames.h"
#include "platform/work_progress.h"
#include "reports/printed_list.h"
#include "reports/result_grid_window.h"
#include "state/workspace.h"

namespace numerel {

namespace {

constexpr int kHelpReports = 3;


// Hands a button's drag and drop events to the report handlers.
class ReportDropTarget : public QObject {
public:
    ReportDropTarget(QPushButton* button, std::function<void(QDragMoveEvent*)> over,
                     std::function<void(QDropEvent*)> drop)
        : QObject(button), over_(std::move(over)), drop_(std::move(drop)) {
        button->setAcceptDrops(true);
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                over_(static_cast<QDragMoveEvent*>(event));
                return true;
            case QEvent::Drop:
                drop_(static_cast<QDropEvent*>(event));
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void(QDragMoveEvent*)> over_;
    std::function<void(QDropEvent*)> drop_;
};

}  // namespace

ReportsPage::ReportsPage(Workspace& workspace, Prompts& prompts, Desktop& desktop, PrintedList* printedList,
                         QWidget* parent)
    : QWidget(parent), state(workspace), prompts(prompts), desktop(desktop), QRListForm(printedList) {
    setObjectName(QStringLiteral("TabSheet2"));
    // Work files of a run that ended without removing them (each as large as its report).
    ReportGenerator::removeLeftoverWorkFiles(state.DataPath);
    const auto [row, column] = buttonColumnRow(this, 250);
    btnRAll = columnButton(column, "btnRAll", QStringLiteral("&All Words"),
                           QStringLiteral("View all the words in selected table(s)"), 8);
    btnRWord = columnButton(column, "btnRWord", QStringLiteral("Select by &Word"),
                            QStringLiteral("View words that begin with a string of letters"), 32);
    btnRValue = columnButton(column, "btnRValue", QStringLiteral("Select by &Values"),
                             QStringLiteral("View words with a certain value or range of values"), 56);
    btnRDesc = columnButton(column, "btnRDesc", QStringLiteral("Select by &Description"),
                            QStringLiteral("View words that have descriptions containing certain words"), 80);
    btnHelpR = columnButton(column, "btnHelpR", QStringLiteral("&Help"), {}, 104);
    connect(btnHelpR, &QPushButton::clicked, this, [this] { this->desktop.showHelp(window(), kHelpReports); });

    auto* heading = new QLabel(QStringLiteral("-- Report Options --"), column);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont italic = heading->font();
    italic.setItalic(true);
    heading->setFont(italic);
    heading->setGeometry(4, 132, kUtilitiesButtonWidth + 6, 16);
    WordSort = checkBox(column, "WordSort", QStringLiteral("Sort by Word"),
                        QStringLiteral("Reports will be sorted by Word rather than number"));
    FontMapping = checkBox(column, "FontMapping", QStringLiteral("Use Font Mapping"),
                           QStringLiteral("Use if Table has font information"));
    cbText = checkBox(column, "cbText", QStringLiteral("Create hard copy"), QStringLiteral("Report or grid style"));
    cbPreview = checkBox(column, "cbPreview", QStringLiteral("Preview"), QStringLiteral("On screen preview only"));
    TableTitle = checkBox(column, "TableTitle", QStringLiteral("Include Table Title"),
                          QStringLiteral("In case you have multiple tables represented"));
    int top = 150;
    for (QCheckBox* box : {WordSort, FontMapping, cbText, cbPreview, TableTitle}) {
        box->setGeometry(4, top, kUtilitiesColumnWidth - 4, 18);
        top += 19;
    }
    // A font wider than the one the column was drawn for must not cut the
    // captions: the column grows to the widest of them.
    int width = kUtilitiesButtonWidth;
    for (QPushButton* button : {btnRAll, btnRWord, btnRValue, btnRDesc, btnHelpR})
        width = std::max(width, button->sizeHint().width());
    for (QCheckBox* box : {WordSort, FontMapping, cbText, cbPreview, TableTitle})
        width = std::max(width, box->sizeHint().width());
    for (QPushButton* button : {btnRAll, btnRWord, btnRValue, btnRDesc, btnHelpR})
        button->resize(width, kUtilitiesButtonHeight);
    for (QCheckBox* box : {WordSort, FontMapping, cbText, cbPreview, TableTitle}) box->resize(width, 18);
    column->setFixedWidth(std::max(kUtilitiesColumnWidth, width + 8));
    cbText->setChecked(true);
    cbPreview->setChecked(true);
    connect(WordSort, &QCheckBox::toggled, this, &ReportsPage::setSortByWord);
    connect(TableTitle, &QCheckBox::toggled, this, &ReportsPage::setSortByWord);
    connect(cbText, &QCheckBox::toggled, this, &ReportsPage::showPreviewChoice);

    flbRSelectedTables = new FileListBox(".tab", this);
    flbRSelectedTables->setObjectName(QStringLiteral("flbRSelectedTables"));
    flbRSelectedTables->setAccessibleName(QStringLiteral("Tables to report on"));
    flbRSelectedTables->setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHint(flbRSelectedTables, QStringLiteral("Select one or more tables"));
    row->addWidget(flbRSelectedTables, 1);

    // The page control's menu serves every control on it without one of its own.
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    createReportCommands();
}

void ReportsPage::createReportCommands() {
    connect(btnRAll, &QPushButton::clicked, this, &ReportsPage::reportAllWords);
    connect(btnRWord, &QPushButton::clicked, this, &ReportsPage::reportByWord);
    connect(btnRValue, &QPushButton::clicked, this, &ReportsPage::reportByValue);
    connect(btnRDesc, &QPushButton::clicked, this, &ReportsPage::reportByDescription);

    const auto item = [this](const char* name, const QString& caption, void (ReportsPage::*handler)()) {
        QAction* action = PopupMenu3->addAction(caption, this, handler);
        action->setObjectName(QString::fromLatin1(name));
    };
    item("AllWords1", QStringLiteral("All Words"), &ReportsPage::reportAllWords);
    item("SelectValue1", QStringLiteral("Select Value"), &ReportsPage::reportByValue);
    item("SelectWords1", QStringLiteral("Select Word"), &ReportsPage::reportByWord);
    item("SelectDescription1", QStringLiteral("Select Description"), &ReportsPage::reportByDescription);

    connect(flbRSelectedTables, &QListWidget::itemDoubleClicked, this, &ReportsPage::reportAllWords);
    // Keys move the current entry with the selection; a click settles the
    // selection only when the button is released.
    connect(flbRSelectedTables, &QListWidget::currentRowChanged, this, &ReportsPage::flbRSelectedTablesChange);
    connect(flbRSelectedTables, &QListWidget::itemClicked, this, &ReportsPage::flbRSelectedTablesChange);
    // A click on the greyed box checks it; from then on the box has two states.
    connect(FontMapping, &QCheckBox::clicked, this, [this] {
        if (FontMapping->checkState() != Qt::PartiallyChecked) FontMapping->setTristate(false);
    });

    // The selected tables can be dragged onto the report buttons. A copy:
    // a move would take the entries out of the list.
    flbRSelectedTables->setDragEnabled(true);
    flbRSelectedTables->setDragDropMode(QAbstractItemView::DragOnly);
    flbRSelectedTables->setDefaultDropAction(Qt::CopyAction);
    const auto over = [this](QDragMoveEvent* event) { btnRAllDragOver(event); };
    new ReportDropTarget(btnRAll, over, [this](QDropEvent* event) { btnRAllDragDrop(event); });
    new ReportDropTarget(btnRWord, over, [this](QDropEvent* event) { btnRWordDragDrop(event); });
    new ReportDropTarget(btnRValue, over, [this](QDropEvent* event) { btnRValueDragDrop(event); });
    new ReportDropTarget(btnRDesc, over, [this](QDropEvent* event) { btnRDescDragDrop(event); });
}

// ---------------------------------------------------------------- starting a report

void ReportsPage::reportAllWords() {
    if (state.Busy) return;
    runReport({}, {}, {});
}

void ReportsPage::reportByWord() {
    if (state.Busy) return;
    const std::optional<QString> word =
        prompts.inputText(window(), QStringLiteral("Enter Word or first letters"), {}, QStringLiteral("Word"));
    if (word) runReport({}, *word, {});
}

void ReportsPage::reportByValue() {
    if (state.Busy) return;
    const std::optional<QString> value =
        prompts.inputText(window(), QStringLiteral("Enter Value or Value Range as X-Y"), {}, QStringLiteral("Value"));
    if (value) runReport(*value, {}, {});
}

void ReportsPage::reportByDescription() {
    if (state.Busy) return;
    const std::optional<QString> description =
        prompts.inputText(window(), QStringLiteral("Enter Description letters"), {}, QStringLiteral("Description"));
    if (description) runReport({}, {}, *description);
}

void ReportsPage::runReport(const QString& value, const QString& word, const QString& description) {
    const BusyScope busy(state);
    // The report reads the word lists from disk: words added since the last
    // save are written first. A failed save was reported; a report without
    // those words would mislead, so the command ends there.
    if (state.procSaveWordList()) procGenReport(value, word, description);
}

// ---------------------------------------------------------------- drag and drop

void ReportsPage::btnRAllDragOver(QDragMoveEvent* event) {
    if (qobject_cast<FileListBox*>(event->source()) != nullptr) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The drop ends the drag first; the command (and its dialog) runs after it,
// as a click would.
void ReportsPage::btnRAllDragDrop(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QMetaObject::invokeMethod(this, &ReportsPage::reportAllWords, Qt::QueuedConnection);
}

void ReportsPage::btnRWordDragDrop(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QMetaObject::invokeMethod(this, &ReportsPage::reportByWord, Qt::QueuedConnection);
}

void ReportsPage::btnRValueDragDrop(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QMetaObject::invokeMethod(this, &ReportsPage::reportByValue, Qt::QueuedConnection);
}

void ReportsPage::btnRDescDragDrop(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QMetaObject::invokeMethod(this, &ReportsPage::reportByDescription, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- the font mapping option

void ReportsPage::flbRSelectedTablesChange() {
    if (state.Busy) return;
    const std::vector<std::string> selected = selectedReportTables();
    const int current = flbRSelectedTables->currentRow();
    const bool currentAlone = selected.size() == 1 && current >= 0 &&
                              flbRSelectedTables->item(current)->isSelected();
    if (currentAlone && tableHasFontMap(flbRSelectedTables->directory(), selected.front())) {
        FontMapping->setTristate(false);
        FontMapping->setCheckState(Qt::Checked);
    } else {
        FontMapping->setCheckState(Qt::PartiallyChecked);
    }
}

bool ReportsPage::fontMappingChecked() const { return FontMapping->checkState() == Qt::Checked; }

std::vector<std::string> ReportsPage::selectedReportTables() const {
    std::vector<std::string> tables;
    const std::vector<std::string>& names = flbRSelectedTables->fileNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (flbRSelectedTables->item(static_cast<int>(i))->isSelected()) tables.push_back(names[i]);
    return tables;
}

// ---------------------------------------------------------------- generation and display

void ReportsPage::procGenReport(const QString& value, const QString& word, const QString& description) {
    const ReportSelection selection =
        ReportSelection::fromEntries(typedToBytes(value), typedToBytes(word), typedToBytes(description));
    const RecordLayout layout = WordSort->isChecked() ? RecordLayout::WordFirst : RecordLayout::ValueFirst;
    const GeneratedReport report = generateWithProgress(selection, layout);
    if (report.status == GeneratedReport::Status::Cancelled) {
        state.PanelMsg({});
        return;
    }

    // Tables left out are named once the report is shown, or before the
    // message that ends a report without one, which their lists may explain.
    const auto nameSkipped = [&] {
        const std::string skipped = skippedWordListsMessage(report.skipped);
        if (skipped.empty()) return;
        const CursorOverride normal(Qt::ArrowCursor);
        prompts.warning(window(), shownText(skipped));
    };
    if (report.status != GeneratedReport::Status::Ready) nameSkipped();
    showGeneratedReport(report);
    if (report.status == GeneratedReport::Status::Ready) nameSkipped();
}

// The search and sort run on a worker thread; the window keeps painting and
// shows the step in the panel and a progress window with Cancel.
GeneratedReport ReportsPage::generateWithProgress(const ReportSelection& selection, RecordLayout layout) {
    GeneratedReport report;
    const std::string dataPath = state.DataPath;
    const std::vector<std::string> tables = selectedReportTables();
    const bool finished = runWithProgress(
        window(), QStringLiteral("Generating the report..."), reportProgressDelayMs,
        [&](const std::atomic<bool>& cancel, const WorkStatus& status) {
            report = Reports.procGenReport(dataPath, tables, selection, layout, status, &cancel);
        },
        [this](const std::string& text) { state.PanelMsg(shownText(text)); });
    // A Cancel pressed while the last records were sorted or written still
    // counts: the report is not shown and leaves nothing behind.
    if (!finished) Reports.discard(report);
    return report;
}

void ReportsPage::showGeneratedReport(const GeneratedReport& report) {
    switch (report.status) {
        case GeneratedReport::Status::Cancelled:
            return;
        case GeneratedReport::Status::CapacityExceeded: {
            const CursorOverride normal(Qt::ArrowCursor);  // the error box beeps
            prompts.error(window(), QString::fromUtf8(kCapacityExceededMessage));
            return;
        }
        case GeneratedReport::Status::WorkFileFailed: {
            const CursorOverride normal(Qt::ArrowCursor);
            prompts.error(window(), shownText(report.error));
            return;
        }
        case GeneratedReport::Status::NothingSelected: {
            const CursorOverride normal(Qt::ArrowCursor);
            prompts.information(window(), QString::fromUtf8(kNothingSelectedMessage));
            return;
        }
        case GeneratedReport::Status::Ready:
            break;
    }

    const bool mapping = fontMappingChecked();
    if (mapping) Map.load(state.DataPath, report.firstTable(), [this](const std::string& text) { state.PanelMsg(shownText(text)); });
    const bool includeTable = TableTitle->isChecked();

    if (!cbText->isChecked()) {
        state.PanelMsg(QStringLiteral("Loading grid..."));
        // Each report has a window of its own, kept until the utilities window goes.
        auto* grid = new ResultGridWindow(prompts, [this] { return state.sortGridsByWord(); }, state.DataPath, window());
        // Beside the utilities window, off the windows already open (earlier grids among them).
        keepBeside(*grid, *window());
        grid->progressDelayMs = reportProgressDelayMs;
        const bool shown = grid->fill(report.records, GridOptions{report.layout, mapping, includeTable}, Map, report.title);
        state.PanelMsg({});
        if (!shown) {
            delete grid;  // cancelled: no window, no rows kept
            return;
        }
        prompts.beep();
        return;
    }

    std::optional<QString> title;
    {
        const CursorOverride normal(Qt::ArrowCursor);
        title = prompts.inputText(window(), QStringLiteral("Enter optional Report Title"), {}, shownText(report.title));
    }
    if (!title) return;
    QRListForm->ReportTitle = *title;
    QRListForm->setReport(report.workFile, PrintedListOptions{report.layout, mapping, includeTable}, Map);
    if (cbPreview->isChecked()) {
        const CursorOverride normal(Qt::ArrowCursor);
        QRListForm->Preview(window());
    } else {
        QRListForm->Print(window());
    }
    state.PanelMsg({});
}

void ReportsPage::pointListAt(const std::string& folder) {
    flbRSelectedTables->setDirectory(folder);
    flbRSelectedTablesChange();
}

void ReportsPage::showState() {
    const std::string activeName = fileNameOf(state.ActiveTable);
    // The active table's entry alone is selected, or every entry when it is not listed.
    flbRSelectedTables->setDirectory(state.DataPath);
    flbRSelectedTables->clearSelection();
    // Nothing is selected after a re-read: "Use Font Mapping" is cleared, and
    // choosing the active table's entry below does not check it again.
    flbRSelectedTablesChange();
    int activeRow = -1;
    for (size_t i = 0; i < flbRSelectedTables->fileNames().size(); ++i)
        if (equalNoCase(flbRSelectedTables->fileNames()[i], activeName)) activeRow = static_cast<int>(i);
    if (activeRow >= 0) {
        flbRSelectedTables->item(activeRow)->setSelected(true);
    } else {
        flbRSelectedTables->selectAll();
    }
    showSortByWord();
}

void ReportsPage::showSortByWord() { WordSort->setChecked(state.sortGridsByWord()); }

void ReportsPage::setSortByWord() { state.setSortGridsByWord(WordSort->isChecked()); }

void ReportsPage::showPreviewChoice() { cbPreview->setVisible(cbText->isChecked()); }

}  // namespace numerel
