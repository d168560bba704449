// The Generate Reports tab's commands: the four selections, shown in a grid
// or as a printed list.
#include <QAction>
#include <QCheckBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>

#include <functional>

#include "calculator/workspace.h"
#include "core/lines.h"
#include "maintenance/utilities_window.h"
#include "platform/file_list_box.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "platform/window_frames.h"
#include "platform/work_progress.h"
#include "reports/printed_list.h"
#include "reports/result_grid_window.h"

namespace numerel {

namespace {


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

// While a dialog or the preview waits for the user, the hourglass gives way
// to the normal cursor; the busy state stays.
class NormalCursor {
public:
    NormalCursor() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~NormalCursor() { QGuiApplication::restoreOverrideCursor(); }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;
};

}  // namespace

void TZelU::createReportCommands() {
    connect(btnRAll, &QPushButton::clicked, this, &TZelU::sbRAllWordsClick);
    connect(btnRWord, &QPushButton::clicked, this, &TZelU::sbRSelectWordClick);
    connect(btnRValue, &QPushButton::clicked, this, &TZelU::sbRSelectValueClick);
    connect(btnRDesc, &QPushButton::clicked, this, &TZelU::btnRDescClick);

    const auto item = [this](const char* name, const QString& caption, void (TZelU::*handler)()) {
        QAction* action = PopupMenu3->addAction(caption, this, handler);
        action->setObjectName(QString::fromLatin1(name));
    };
    item("AllWords1", QStringLiteral("All Words"), &TZelU::sbRAllWordsClick);
    item("SelectValue1", QStringLiteral("Select Value"), &TZelU::sbRSelectValueClick);
    item("SelectWords1", QStringLiteral("Select Word"), &TZelU::sbRSelectWordClick);
    item("SelectDescription1", QStringLiteral("Select Description"), &TZelU::btnRDescClick);

    connect(flbRSelectedTables, &QListWidget::itemDoubleClicked, this, &TZelU::sbRAllWordsClick);
    // Keys move the current entry with the selection; a click settles the
    // selection only when the button is released.
    connect(flbRSelectedTables, &QListWidget::currentRowChanged, this, &TZelU::flbRSelectedTablesChange);
    connect(flbRSelectedTables, &QListWidget::itemClicked, this, &TZelU::flbRSelectedTablesChange);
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

void TZelU::sbRAllWordsClick() {
    if (state.Busy) return;
    runReport({}, {}, {});
}

void TZelU::sbRSelectWordClick() {
    if (state.Busy) return;
    const std::optional<QString> word =
        prompts.inputText(this, QStringLiteral("Enter Word or first letters"), {}, QStringLiteral("Word"));
    if (word) runReport({}, *word, {});
}

void TZelU::sbRSelectValueClick() {
    if (state.Busy) return;
    const std::optional<QString> value =
        prompts.inputText(this, QStringLiteral("Enter Value or Value Range as X-Y"), {}, QStringLiteral("Value"));
    if (value) runReport(*value, {}, {});
}

void TZelU::btnRDescClick() {
    if (state.Busy) return;
    const std::optional<QString> description =
        prompts.inputText(this, QStringLiteral("Enter Description letters"), {}, QStringLiteral("Description"));
    if (description) runReport({}, {}, *description);
}

void TZelU::runReport(const QString& value, const QString& word, const QString& description) {
    state.procDisable();
    // The report reads the word lists from disk: words added since the last
    // save are written first. A failed save was reported; a report without
    // those words would mislead, so the command ends there.
    const bool saved = !fileExists(state.WordListFile()) || state.procSaveWordList();
    if (saved) {
        try {
            procGenReport(value, word, description);
        } catch (...) {
            state.procEnable();
            throw;
        }
    }
    state.procEnable();
}

// ---------------------------------------------------------------- drag and drop

void TZelU::btnRAllDragOver(QDragMoveEvent* event) {
    if (qobject_cast<FileListBox*>(event->source()) != nullptr) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The drop ends the drag first; the command (and its dialog) runs after it,
// as a click would.
void TZelU::btnRAllDragDrop(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QMetaObject::invokeMethod(this, &TZelU::sbRAllWordsClick, Qt::QueuedConnection);
}

void TZelU::btnRWordDragDrop(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QMetaObject::invokeMethod(this, &TZelU::sbRSelectWordClick, Qt::QueuedConnection);
}

void TZelU::btnRValueDragDrop(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QMetaObject::invokeMethod(this, &TZelU::sbRSelectValueClick, Qt::QueuedConnection);
}

void TZelU::btnRDescDragDrop(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QMetaObject::invokeMethod(this, &TZelU::btnRDescClick, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- the font mapping option

void TZelU::flbRSelectedTablesChange() {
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

bool TZelU::fontMappingChecked() const { return FontMapping->checkState() == Qt::Checked; }

std::vector<std::string> TZelU::selectedReportTables() const {
    std::vector<std::string> tables;
    const std::vector<std::string>& names = flbRSelectedTables->fileNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (flbRSelectedTables->item(static_cast<int>(i))->isSelected()) tables.push_back(names[i]);
    return tables;
}

// ---------------------------------------------------------------- generation and display

void TZelU::procGenReport(const QString& value, const QString& word, const QString& description) {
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
        const NormalCursor normal;
        prompts.warning(this, shownText(skipped));
    };
    if (report.status != GeneratedReport::Status::Ready) nameSkipped();
    showGeneratedReport(report);
    if (report.status == GeneratedReport::Status::Ready) nameSkipped();
}

// The search and sort run on a worker thread; the window keeps painting and
// shows the step in the panel and a progress window with Cancel.
GeneratedReport TZelU::generateWithProgress(const ReportSelection& selection, RecordLayout layout) {
    GeneratedReport report;
    const std::string dataPath = state.DataPath;
    const std::vector<std::string> tables = selectedReportTables();
    const bool finished = runWithProgress(
        this, QStringLiteral("Generating the report..."), reportProgressDelayMs,
        [&](const std::atomic<bool>& cancel, const WorkStatus& status) {
            report = Reports.procGenReport(dataPath, tables, selection, layout, status, &cancel);
        },
        [this](const std::string& text) { state.PanelMsg(shownText(text)); });
    // A Cancel pressed while the last records were sorted or written still
    // counts: the report is not shown and leaves nothing behind.
    if (!finished) Reports.discard(report);
    return report;
}

void TZelU::showGeneratedReport(const GeneratedReport& report) {
    switch (report.status) {
        case GeneratedReport::Status::Cancelled:
            return;
        case GeneratedReport::Status::CapacityExceeded: {
            const NormalCursor normal;  // the error box beeps
            prompts.error(this, QString::fromUtf8(kCapacityExceededMessage));
            return;
        }
        case GeneratedReport::Status::WorkFileFailed: {
            const NormalCursor normal;
            prompts.error(this, shownText(report.error));
            return;
        }
        case GeneratedReport::Status::NothingSelected: {
            const NormalCursor normal;
            prompts.information(this, QString::fromUtf8(kNothingSelectedMessage));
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
        auto* grid = new TfrmGrid(prompts, [this] { return state.SortGridsByWord; }, state.DataPath, this);
        // Beside the utilities window, off the windows already open (earlier grids among them).
        keepBeside(*grid, *this);
        grid->fill(report.records, GridOptions{report.layout, mapping, includeTable}, Map, report.title);
        state.PanelMsg({});
        prompts.beep();
        return;
    }

    std::optional<QString> title;
    {
        const NormalCursor normal;
        title = prompts.inputText(this, QStringLiteral("Enter optional Report Title"), {}, shownText(report.title));
    }
    if (!title) return;
    QRListForm->ReportTitle = *title;
    QRListForm->setReport(report.workFile, PrintedListOptions{report.layout, mapping, includeTable}, Map);
    if (cbPreview->isChecked()) {
        const NormalCursor normal;
        QRListForm->Preview();
    } else {
        QRListForm->Print();
    }
    state.PanelMsg({});
}

}  // namespace numerel
