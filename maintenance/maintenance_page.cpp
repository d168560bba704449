#include "maintenance/maintenance_page.h"

// The Table Maintenance tab's commands: Edit Values, Edit Words, Recalculate,
// Delete, New Table and Edit Font Mapping.
#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

#include <filesystem>
#include <system_error>

#include "core/errors.h"
#include "core/lines.h"
#include "core/paths.h"
#include "core/recalc.h"
#include "core/text.h"
#include "maintenance/calculator_view.h"
#include "maintenance/new_table_dialog.h"
#include "maintenance/new_table_files.h"
#include "maintenance/utilities_layout.h"
#include "platform/cursor_override.h"
#include "platform/desktop.h"
#include "platform/file_list_box.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "state/workspace.h"
#include "windows/text_editor.h"

namespace numerel {

namespace {

constexpr int kHelpMaintenance = 2;

// A modal window shown with the normal pointer over the waiting one.
int showWithNormalPointer(Prompts& prompts, QDialog& dialog) {
    const CursorOverride normal(Qt::ArrowCursor);
    return prompts.showModal(dialog);
}

// Writes lines over path; false after reporting the path and the reason.
bool writeOrReport(Prompts& prompts, QWidget* parent, const std::string& path, const std::vector<std::string>& lines) {
    try {
        writeLinesAtomic(path, lines);
        return true;
    } catch (const NumerelError& e) {
        prompts.error(parent, shownText(e.what()));
        return false;
    }
}

}  // namespace

MaintenancePage::MaintenancePage(Workspace& workspace, CalculatorView& calculator, Prompts& prompts, Desktop& desktop,
                                 QWidget* parent)
    : QWidget(parent), state(workspace), calc(calculator), prompts(prompts), desktop(desktop) {
    setObjectName(QStringLiteral("TabSheet1"));
    const auto [row, column] = buttonColumnRow(this, 200);
    btnValues = columnButton(column, "btnValues", QStringLiteral("Edit Values"),
                             QStringLiteral("Edit the selected table's substitution values"), 8);
    btnWords = columnButton(column, "btnWords", QStringLiteral("Edit Words"),
                            QStringLiteral("Edit the selected table's word list"), 32);
    btnEditMapping = columnButton(column, "btnEditMapping", QStringLiteral("Edit Font Mapping"),
                                  QStringLiteral("Edit Report Font Mapping for this Table"), 56);
    btnRecalc = columnButton(column, "btnRecalc", QStringLiteral("Recalculate"),
                             QStringLiteral("Recalculate all the words in the selected table"), 80);
    btnDelete = columnButton(column, "btnDelete", QStringLiteral("Delete Table/Words"),
                             QStringLiteral("Delete the selected table"), 104);
    btnAdvancedImport = columnButton(column, "btnAdvancedImport", QStringLiteral("Advanced Import"),
                                     QStringLiteral("Lauch Advance Import"), 128);
    btnNew = columnButton(column, "btnNew", QStringLiteral("New Table"), QStringLiteral("Create a new table"), 152);
    BitBtn1 = columnButton(column, "BitBtn1", QStringLiteral("&Help"), {}, 176);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { this->desktop.showHelp(window(), kHelpMaintenance); });
    connect(btnAdvancedImport, &QPushButton::clicked, this, &MaintenancePage::advancedImport);

    flbTSelectActiveTable = new FileListBox(".tab", this);
    flbTSelectActiveTable->setObjectName(QStringLiteral("flbTSelectActiveTable"));
    flbTSelectActiveTable->setAccessibleName(QStringLiteral("Tables"));
    flbTSelectActiveTable->setSelectionMode(QAbstractItemView::SingleSelection);
    setHint(flbTSelectActiveTable, QStringLiteral("Select active table from this list"));
    flbTSelectActiveTable->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    connect(flbTSelectActiveTable, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(flbTSelectActiveTable->viewport()->mapToGlobal(at)); });
    connect(flbTSelectActiveTable, &QListWidget::currentRowChanged, this, &MaintenancePage::flbTSelectActiveTableChange);
    row->addWidget(flbTSelectActiveTable, 1);
    createMaintenanceCommands();
}

void MaintenancePage::createMaintenanceCommands() {
    connect(btnValues, &QPushButton::clicked, this, &MaintenancePage::editTableValues);
    connect(btnWords, &QPushButton::clicked, this, &MaintenancePage::editWordList);
    connect(btnEditMapping, &QPushButton::clicked, this, &MaintenancePage::editFontMapping);
    connect(btnRecalc, &QPushButton::clicked, this, &MaintenancePage::recalculateWords);
    connect(btnDelete, &QPushButton::clicked, this, &MaintenancePage::deleteTableFiles);
    connect(btnNew, &QPushButton::clicked, this, &MaintenancePage::createNewTable);
    connect(flbTSelectActiveTable, &QListWidget::itemDoubleClicked, this, &MaintenancePage::editTableValues);

    const auto item = [this](const char* name, const QString& caption, void (MaintenancePage::*handler)()) {
        QAction* action = PopupMenu2->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
    };
    item("Values1", QStringLiteral("Values..."), &MaintenancePage::editTableValues);
    item("Words1", QStringLiteral("Words..."), &MaintenancePage::editWordList);
    item("Delete1", QStringLiteral("Delete..."), &MaintenancePage::deleteTableFiles);
    item("Recalc1", QStringLiteral("Recalc"), &MaintenancePage::recalculateWords);
    PopupMenu2->addSeparator();
    item("New1", QStringLiteral("New..."), &MaintenancePage::createNewTable);
}

// ---------------------------------------------------------------- Edit Values, Edit Words

void MaintenancePage::editTableValues() {
    if (state.Busy || state.ActiveTable.empty()) return;
    const std::string table = state.ActiveTable;
    TextEditor editor(prompts, window());
    if (!editor.loadFile(table)) {
        prompts.error(window(), QString::fromLatin1(kEditorCapacityMessage));
        return;
    }
    const BusyScope busy(state);
    editor.setCaption(table);
    showWithNormalPointer(prompts, editor);
    if (!editor.modified()) return;
    if (!writeOrReport(prompts, window(), table, editor.lines())) return;
    // The words go to their own file before the table is loaded again; if
    // they cannot, nothing is reloaded and they stay with their table.
    if (!state.procSaveWordList()) return;
    state.procLoadEvalTable(Workspace::Reload::Always);
    recalculateActiveWordList();
}

void MaintenancePage::editWordList() {
    if (state.Busy) return;
    state.awaitWordList();
    // The editor must show every word, or the edit would drop the unsaved
    // ones; a list another program deleted is written anew first.
    if (!state.procSaveWordList()) return;
    if (!fileExists(state.WordListFile())) return;
    const std::string file = state.WordListFile();
    TextEditor editor(prompts, window());
    if (!editor.loadFile(file)) {
        prompts.error(window(), QString::fromLatin1(kEditorCapacityMessage));
        return;
    }
    const BusyScope busy(state);
    editor.setCaption(file);
    showWithNormalPointer(prompts, editor);
    if (!editor.modified()) return;
    state.Words.replaceAll(editor.lines());
    // A failed write keeps the edited words in memory for the next save.
    if (!state.procSaveWordList()) return;
    state.procLoadEvalTable(Workspace::Reload::Always);
    recalculateActiveWordList();
}

// ---------------------------------------------------------------- Recalculate

void MaintenancePage::recalculateWords() {
    if (state.Busy) return;
    recalculateActiveWordList();
}

// Also the last step of the commands that change a table's values or words,
// inside their own busy state.
void MaintenancePage::recalculateActiveWordList() {
    state.awaitWordList();
    if (state.Words.lines().empty()) return;
    state.PanelMsg(QStringLiteral("Recalculating words"));
    const BusyScope busy(state);
    // An overflow leaves the list as it was and reaches the error box. A
    // table that would empty most of the list is asked about first.
    const RecalcCounts counts = recalculateWordList(state.Words, state.Table, [&](size_t worthZero, size_t lines) {
        const QString question =
            QStringLiteral("With the table %1, %2 of the %3 words of %4 total 0 and would be dropped from the word "
                           "list. Recalculate and drop them?")
                .arg(shownText(fileNameOf(state.LoadedTable)), QString::number(worthZero), QString::number(lines),
                     shownText(state.WordListFile()));
        // Dropping most of a list is never what a stray Enter should do.
        return prompts.questionDefaultNo(window(), question) == Answer::Yes;
    });
    if (counts.refused) state.PanelMsg(QStringLiteral("Recalculation canceled: the word list is as it was"));
}

// ---------------------------------------------------------------- Delete Table/Words

void MaintenancePage::deleteTableFiles() {
    if (state.Busy || state.ActiveTable.empty()) return;
    state.awaitWordList();
    const std::string table = state.ActiveTable;
    // No is the default: Enter alone never deletes.
    if (prompts.questionDefaultNo(window(), QStringLiteral("Are you sure you want to delete %1?").arg(shownText(table))) !=
        Answer::Yes)
        return;
    const BusyScope busy(state);
    const int position = std::max(flbTSelectActiveTable->currentRow(), 0);

    state.deleteTable(table);
    {
        const QSignalBlocker quiet(flbTSelectActiveTable);
        flbTSelectActiveTable->setCurrentRow(position < flbTSelectActiveTable->count() ? position : -1);
    }
    state.chooseTable(flbTSelectActiveTable->fullPath(flbTSelectActiveTable->currentRow()));
}

// ---------------------------------------------------------------- New Table

void MaintenancePage::createNewTable() {
    if (state.Busy) return;
    const std::optional<QString> typed = prompts.inputText(window(), QStringLiteral("Table Name [no extension]"),
                                                           QStringLiteral("Prompt"), QStringLiteral("Table Name"));
    if (!typed) return;
    const std::string name = typedToBytes(*typed);
    if (const std::string problem = newFileNameProblem(name, ".tab"); !problem.empty()) {
        prompts.warning(window(), shownText(problem));
        return;
    }
    // Without an active table (an empty folder) the table goes to the working folder.
    const std::string folder = state.ActiveTable.empty() ? state.DataPath : folderOf(state.ActiveTable);
    const std::string table = newTablePath(folder, name);
    if (fileExists(table) || fileExists(replaceExtension(table, ".gdb"))) {
        const QString question =
            QStringLiteral("A table named %1 is already in this folder.  Replace it and its word list?")
                .arg(shownText(fileNameOf(table)));
        if (prompts.question(window(), question) != Answer::Yes) return;
    }

    const BusyScope busy(state);
    NewTableDialog dialog(state.folders().home, [this] { return state.DataPath; }, window());
    showWithNormalPointer(prompts, dialog);
    const std::string base = dialog.baseTable();

    // The previous table's words reach its own file before any file of the
    // new table is made, so they can never land in the new word list, not
    // even when the new table replaces the active one.
    if (!state.procSaveWordList()) return;

    try {
        createNewTableFiles({table, base, sampleMapPath(), dialog.copyWords()},
                            [this](std::string_view text) { state.PanelMsg(shownText(text)); });
    } catch (const NumerelError& e) {
        state.rereadTableLists();
        prompts.error(window(), shownText(e.what()));
        return;
    }
    state.rereadTableLists();

    TextEditor editor(prompts, window());
    if (editor.loadFile(table)) {
        editor.setCaption(table);
        showWithNormalPointer(prompts, editor);
        if (!writeOrReport(prompts, window(), table, editor.lines())) return;
    } else {
        // Too large to edit here: the table stays as copied, never emptied.
        prompts.error(window(), QString::fromLatin1(kEditorCapacityMessage));
    }

    state.chooseTable(table, Workspace::Reload::Always);
    if (state.LoadedTable == table) recalculateActiveWordList();
}

// ---------------------------------------------------------------- Edit Font Mapping

std::string MaintenancePage::sampleMapPath() const { return joinPath(state.folders().shipped, "sample.map"); }

void MaintenancePage::editFontMapping() {
    if (state.Busy || state.ActiveTable.empty()) return;
    const std::string map = replaceExtension(state.ActiveTable, ".map");
    TextEditor editor(prompts, window());
    if (!fileExists(map)) {
        try {
            writeFontMapFrom(map, sampleMapPath(), state.ActiveTable);
        } catch (const NumerelError& e) {
            prompts.error(window(), shownText(e.what()));
            return;
        }
    }
    if (!editor.loadFile(map)) {
        prompts.error(window(), QString::fromLatin1(kEditorCapacityMessage));
        return;
    }
    const BusyScope busy(state);
    editor.setCaption(map);
    showWithNormalPointer(prompts, editor);
    // Reports read the map each time, so nothing is reloaded.
    if (editor.modified()) writeOrReport(prompts, window(), map, editor.lines());
}

void MaintenancePage::flbTSelectActiveTableChange() {
    if (state.Busy) return;
    const std::string chosen = flbTSelectActiveTable->fullPath(flbTSelectActiveTable->currentRow());
    if (chosen == state.ActiveTable) return;
    state.chooseTable(chosen);
}

void MaintenancePage::advancedImport() { calc.runAdvancedImport(); }

void MaintenancePage::pointListAt(const std::string& folder) { flbTSelectActiveTable->setDirectory(folder); }

void MaintenancePage::showState() {
    // The active table's entry, without choosing it again.
    const QSignalBlocker quiet(flbTSelectActiveTable);
    flbTSelectActiveTable->setDirectory(state.DataPath);
    flbTSelectActiveTable->setCurrentRow(flbTSelectActiveTable->rowOf(fileNameOf(state.ActiveTable)));
}

}  // namespace numerel
