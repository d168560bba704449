// The calculator's launchers of other programs and windows, and its help.
#include "calculator/calculator_window.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QWindow>

#include "calculator/calculator_help.h"
#include "core/lines.h"
#include "core/paths.h"
#include "core/text.h"
#include "numerel_build_info.h"
#include "platform/desktop.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "windows/about_box.h"
#include "windows/compare_window.h"
#include "windows/decisions_window.h"
#include "windows/hint_window.h"
#include "windows/number_window.h"
#include "windows/saved_reports_window.h"

namespace numerel {

namespace {

// The desktop programs that stand in for a calculator and a character map,
// the first installed one is started.
const QStringList kCalculatorPrograms = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                         QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
                                         QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
const QStringList kCharMapPrograms = {QStringLiteral("gucharmap"), QStringLiteral("kcharselect"),
                                      QStringLiteral("gnome-characters")};

// The What's this texts of the calculator's buttons.
struct WhatsThisText {
    const char* control;
    const char* text;
};
constexpr WhatsThisText kWhatsThis[] = {
    {"btnCCalculate",
     "This button evaluates the text in the input areas and displays the result.  If the evaluation decision "
     "window is showing it will use it to explain the logic."},
    {"btnCAddWord",
     "This button evaluates the text in the input areas and displays the result.  The result and the word are "
     "then stored in the internal word list for this table."},
    {"BitBtn1", "This button clears the current entry from the input area, but leaves the running total intact."},
    {"btbCClear",
     "This button clears the current entry from the input area, and clears the running total and Evaluation "
     "window."},
    {"btnShowEval", "This button toggles the Evaluation Window."},
};


}  // namespace

// ---------------------------------------------------------------- outside programs and help

void CalculatorWindow::startSivrano() {
    if (!state.procSaveWordList()) return;  // the add-on must read every word
    const QString program = shownText(joinPath(state.folders().programs, "sivrano"));
    // The desktop holds the user's input back meanwhile; the window is not
    // disabled control by control, which a screen reader hears as hundreds of changes.
    AddOnRunning = true;
    PanelMsg(QStringLiteral("Advanced Import is running; Numerel waits until it ends"));
    std::optional<CursorOverride> waiting(std::in_place);
    const ProgramRun run = desktop.runAndWait(program, {shownText(state.ActiveTable)});
    waiting.reset();
    PanelMsg({});
    AddOnRunning = false;
    if (!run.started) {
        prompts.error(this, QStringLiteral("Advanced Import could not start %1: %2").arg(program, run.error));
    } else if (!run.error.isEmpty() || run.exitCode != 0) {
        prompts.error(this, QStringLiteral("Advanced Import ended with an error (exit code %1). The word list is read "
                                           "again as it is now.")
                                .arg(run.exitCode));
    }
    state.procLoadEvalTable(Workspace::Reload::Always);
}

void CalculatorWindow::startAnotherCalculator() { desktop.startDetached(kCalculatorPrograms); }

void CalculatorWindow::openCharacterMap() { desktop.startDetached(kCharMapPrograms); }

void CalculatorWindow::exploreFolder() {
    state.procSaveWordList();
    desktop.openFolder(shownText(state.listedFolder()));
}

void CalculatorWindow::showHelpTopics() { desktop.showHelp(this, 0); }

void CalculatorWindow::showContextHelp() {
    QWidget* start = QApplication::focusWidget();
    // A keypad never takes the keyboard: its own topic applies when the
    // pointer is over it (or, where a desktop made it active all the same,
    // when it has the keyboard).
    const QWidget* pointed = QApplication::widgetAt(QCursor::pos());
    for (QWidget* pad : keypads()) {
        if (!pad->isVisible()) continue;
        const bool hasKeyboard = pad->windowHandle() && pad->windowHandle() == QGuiApplication::focusWindow();
        if ((pointed && pointed->window() == pad) || hasKeyboard) start = pad;
    }
    for (QObject* at = start; at; at = at->parent()) {
        const QVariant topic = at->property(kHelpProperty);
        if (topic.isValid()) {
            desktop.showHelp(this, topic.toInt());
            return;
        }
    }
    desktop.showHelp(this, kHelpCalculator);
}

void CalculatorWindow::showAbout() {
    AboutBox box(this);
    box.label()->setText(QStringLiteral("Numerel ver %1").arg(QString::fromLatin1(kNumerelVersion)));
    prompts.showModal(box);
}

void CalculatorWindow::showDecisions() {
    if (!ZelD) return;
    if (ZelD->isVisible()) {
        ZelD->hide();
    } else {
        ZelD->show();
    }
    activateWindow();
    raise();
}

void CalculatorWindow::startWhatsThis() {
    if (!WhatsThisTarget) return;
    const QString name = WhatsThisTarget->objectName();
    for (const WhatsThisText& entry : kWhatsThis) {
        if (name == QLatin1String(entry.control)) {
            auto* hint = new HintWindow(*this, QString::fromLatin1(entry.text));
            hint->show();
            return;
        }
    }
}

void CalculatorWindow::openSavedReports() {
    // Reports are exported beside the tables, or were saved in the program's folder
    // (the user's Numerel folder when installed).
    SavedReportsWindow window(prompts, desktop, {state.DataPath, state.folders().home}, this);
    prompts.showModal(window);
}

void CalculatorWindow::openCompare() {
    if (state.Busy) return;
    // The words stored since the last save are saved first, as for a
    // report, so that the window lists them among the stored words.
    state.procSaveWordList();
    // Open already: it follows the calculator's word; asking again adds nothing.
    if (ShownCompare) {
        followInputInCompare();
        ShownCompare->show();
        ShownCompare->raise();
        ShownCompare->activateWindow();
        return;
    }
    CompareFolders folders;
    folders.working = {state.DataPath};
    folders.allSystems = state.workingAndSystemFolders();
    // Not modal: the calculator, its keypads and the utilities stay usable.
    auto* window = new CompareWindow(prompts, desktop, CompareIndexes, std::move(folders), state.compareAllSystems(), QString(),
                                   state.ActiveTable, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The first word column is what Calc evaluates of the input, and follows
    // it; the words typed in the window last time come after it.
    window->followCalculator(evaluatedText(typedToBytes(AlphaSource->toPlainText()), {}));
    window->setWords(state.compareWords());
    ShownCompare = window;
    connect(window, &CompareWindow::allSystemsChanged, this, [this](bool checked) { state.setCompareAllSystems(checked); });
    // Another system or folder: its tables are the ones compared.
    connect(&state, &Workspace::tableListsMoved, window, [this, window](const std::string& folder) {
        CompareFolders moved;
        moved.working = {folder};
        moved.allSystems = state.workingAndSystemFolders();
        window->setFolders(std::move(moved));
    });
    connect(&state, &Workspace::tableLoaded, window, [this, window] { window->setActiveTable(state.ActiveTable); });
    connect(window, &CompareWindow::loadingBegins, &state, &Workspace::procDisable);
    connect(window, &CompareWindow::loadingEnds, &state, &Workspace::procEnable);
    connect(window, &CompareWindow::hint, &state, &Workspace::PanelMsg);
    connect(window, &CompareWindow::wordTypedIn, this, [this] { KeypadTypesInCompare = true; });
    connect(window, &QDialog::finished, this, [this, window] {
        state.keepCompareWords(window->ownWords());
        KeypadTypesInCompare = false;
    });
    connect(window, &CompareWindow::tableChosen, this, [this, window](int index) {
        activateComparedTable(*window, index);
    });
    connect(window, &CompareWindow::totalToSearch, this, [this, window](int32_t total, int index) {
        searchTotalInText(total, window->tables().tables[static_cast<size_t>(index)].path);
    });
    connect(window, &CompareWindow::storedWordChosen, this, [this, window](const QString& stored, int index) {
        // Calculated on its own table, so that its total is the one listed.
        if (!activateComparedTable(*window, index)) return;
        AlphaSource->setPlainText(stored);
        calculate();
    });
    placeOpenedWindow(*window);
    window->show();
}

CompareWindow* CalculatorWindow::compareWindow() const { return ShownCompare; }

void CalculatorWindow::followInputInCompare() {
    if (ShownCompare) ShownCompare->followCalculator(evaluatedText(typedToBytes(AlphaSource->toPlainText()), {}));
}

bool CalculatorWindow::activateComparedTable(CompareWindow& window, int index) {
    if (state.Busy) return false;
    const bool active = makeTableActive(window.tables().tables[static_cast<size_t>(index)].path);
    window.setActiveTable(state.ActiveTable);
    return active;
}

bool CalculatorWindow::makeTableActive(const std::string& path) {
    if (state.Busy) return false;
    if (path != state.ActiveTable) {
        if (folderOf(path) == state.DataPath || state.systemMatching(fileNameOf(path)))
            selectTable(fileNameOf(path));
        else  // another system's folder becomes the working folder
            state.switchToTable(path);
    }
    return state.ActiveTable == path;
}

QWidget* CalculatorWindow::numberWindow() const { return NumberWindow; }

void CalculatorWindow::openNumberProperties() {
    const bool opened = !NumberWindow;
    if (opened) NumberWindow = new NumberPropertiesWindow(desktop, this);
    // Whatever it showed last time, it shows the word total now and follows Calc.
    NumberWindow->setTotals(state.wordTotal(), state.runningTotal());
    NumberWindow->showWordTotal();
    if (opened || !NumberWindow->isVisible()) placeOpenedWindow(*NumberWindow);
    NumberWindow->show();
    NumberWindow->raise();
    NumberWindow->activateWindow();
}

}  // namespace numerel
