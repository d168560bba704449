// The Table Maintenance tab's commands: Edit Values, Edit Words, Recalculate,
// Delete, New Table and Edit Font Mapping.
#include <QAction>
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
#include "maintenance/new_table_dialog.h"
#include "maintenance/new_table_files.h"
#include "maintenance/utilities_window.h"
#include "platform/cursor_override.h"
#include "platform/file_list_box.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "state/workspace.h"
#include "windows/text_editor.h"

namespace numerel {

namespace {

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

void TZelU::createMaintenanceCommands() {
    connect(btnValues, &QPushButton::clicked, this, &TZelU::editTableValues);
    connect(btnWords, &QPushButton::clicked, this, &TZelU::editWordList);
    connect(btnEditMapping, &QPushButton::clicked, this, &TZelU::editFontMapping);
    connect(btnRecalc, &QPushButton::clicked, this, &TZelU::recalculateWords);
    connect(btnDelete, &QPushButton::clicked, this, &TZelU::deleteTableFiles);
    connect(btnNew, &QPushButton::clicked, this, &TZelU::createNewTable);
    connect(flbTSelectActiveTable, &QListWidget::itemDoubleClicked, this, &TZelU::editTableValues);

    const auto item = [this](const char* name, const QString& caption, void (TZelU::*handler)()) {
        QAction* action = PopupMenu2->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
    };
    item("Values1", QStringLiteral("Values..."), &TZelU::editTableValues);
    item("Words1", QStringLiteral("Words..."), &TZelU::editWordList);
    item("Delete1", QStringLiteral("Delete..."), &TZelU::deleteTableFiles);
    item("Recalc1", QStringLiteral("Recalc"), &TZelU::recalculateWords);
    PopupMenu2->addSeparator();
    item("New1", QStringLiteral("New..."), &TZelU::createNewTable);
}

// ---------------------------------------------------------------- Edit Values, Edit Words

void TZelU::editTableValues() {
    if (state.Busy || state.ActiveTable.empty()) return;
    const std::string table = state.ActiveTable;
    TfrmEdit editor(prompts, this);
    if (!editor.loadFile(table)) {
        prompts.error(this, QString::fromLatin1(kEditorCapacityMessage));
        return;
    }
    const BusyScope busy(state);
    editor.setCaption(table);
    showWithNormalPointer(prompts, editor);
    if (!editor.modified()) return;
    if (!writeOrReport(prompts, this, table, editor.lines())) return;
    // The words go to their own file before the table is loaded again; if
    // they cannot, nothing is reloaded and they stay with their table.
    if (!state.procSaveWordList()) return;
    state.procLoadEvalTable(Workspace::Reload::Always);
    recalculateActiveWordList();
}

void TZelU::editWordList() {
    if (state.Busy) return;
    state.awaitWordList();
    if (!fileExists(state.WordListFile())) return;
    // The editor must show every word, or the edit would drop the unsaved ones.
    if (!state.procSaveWordList()) return;
    const std::string file = state.WordListFile();
    TfrmEdit editor(prompts, this);
    if (!editor.loadFile(file)) {
        prompts.error(this, QString::fromLatin1(kEditorCapacityMessage));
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

void TZelU::recalculateWords() {
    if (state.Busy) return;
    recalculateActiveWordList();
}

// Also the last step of the commands that change a table's values or words,
// inside their own busy state.
void TZelU::recalculateActiveWordList() {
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
        return prompts.question(this, question) == Answer::Yes;
    });
    if (counts.refused) state.PanelMsg(QStringLiteral("Recalculation canceled: the word list is as it was"));
}

// ---------------------------------------------------------------- Delete Table/Words

void TZelU::deleteTableFiles() {
    if (state.Busy || state.ActiveTable.empty()) return;
    state.awaitWordList();
    const std::string table = state.ActiveTable;
    if (prompts.question(this, QStringLiteral("Are you sure you want to delete %1?").arg(shownText(table))) !=
        Answer::Yes)
        return;
    const BusyScope busy(state);
    const int position = std::max(flbTSelectActiveTable->currentRow(), 0);

    // The deleted table's own word list goes with it; the words in memory
    // are dropped only when they are that list (after Restore Defaults the
    // loaded table can be another one, whose words must stay).
    const std::string words = replaceExtension(table, ".gdb");
    std::error_code ignored;
    if (!table.empty()) {
        std::filesystem::remove(table, ignored);
        std::filesystem::remove(words, ignored);
    }
    if (state.WordListFile() == words) state.Words = WordList();

    state.rereadTableLists();
    {
        const QSignalBlocker quiet(flbTSelectActiveTable);
        flbTSelectActiveTable->setCurrentRow(position < flbTSelectActiveTable->count() ? position : -1);
    }
    state.ActiveTable = flbTSelectActiveTable->fullPath(flbTSelectActiveTable->currentRow());
    state.procLoadEvalTable();
}

// ---------------------------------------------------------------- New Table

void TZelU::createNewTable() {
    if (state.Busy) return;
    const std::optional<QString> typed = prompts.inputText(this, QStringLiteral("Table Name [no extension]"),
                                                           QStringLiteral("Prompt"), QStringLiteral("Table Name"));
    if (!typed) return;
    const std::string name = typedToBytes(*typed);
    if (const std::string problem = newFileNameProblem(name, ".tab"); !problem.empty()) {
        prompts.warning(this, shownText(problem));
        return;
    }
    // Without an active table (an empty folder) the table goes to the working folder.
    const std::string folder = state.ActiveTable.empty() ? state.DataPath : folderOf(state.ActiveTable);
    const std::string table = newTablePath(folder, name);
    if (fileExists(table) || fileExists(replaceExtension(table, ".gdb"))) {
        const QString question =
            QStringLiteral("A table named %1 is already in this folder.  Replace it and its word list?")
                .arg(shownText(fileNameOf(table)));
        if (prompts.question(this, question) != Answer::Yes) return;
    }

    const BusyScope busy(state);
    TfrmNew dialog(state.folders().home, [this] { return state.DataPath; }, this);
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
        prompts.error(this, shownText(e.what()));
        return;
    }
    state.rereadTableLists();

    TfrmEdit editor(prompts, this);
    if (editor.loadFile(table)) {
        editor.setCaption(table);
        showWithNormalPointer(prompts, editor);
        if (!writeOrReport(prompts, this, table, editor.lines())) return;
    } else {
        // Too large to edit here: the table stays as copied, never emptied.
        prompts.error(this, QString::fromLatin1(kEditorCapacityMessage));
    }

    state.ActiveTable = table;
    state.procLoadEvalTable(Workspace::Reload::Always);
    if (state.LoadedTable == table) recalculateActiveWordList();
}

// ---------------------------------------------------------------- Edit Font Mapping

std::string TZelU::sampleMapPath() const { return joinPath(state.folders().shipped, "sample.map"); }

void TZelU::editFontMapping() {
    if (state.Busy || state.ActiveTable.empty()) return;
    const std::string map = replaceExtension(state.ActiveTable, ".map");
    TfrmEdit editor(prompts, this);
    if (!fileExists(map)) {
        try {
            writeFontMapFrom(map, sampleMapPath(), state.ActiveTable);
        } catch (const NumerelError& e) {
            prompts.error(this, shownText(e.what()));
            return;
        }
    }
    if (!editor.loadFile(map)) {
        prompts.error(this, QString::fromLatin1(kEditorCapacityMessage));
        return;
    }
    const BusyScope busy(state);
    editor.setCaption(map);
    showWithNormalPointer(prompts, editor);
    // Reports read the map each time, so nothing is reloaded.
    if (editor.modified()) writeOrReport(prompts, this, map, editor.lines());
}

}  // namespace numerel
