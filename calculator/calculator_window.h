#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>

#include "maintenance/calculator_view.h"
#include "platform/close_gesture.h"
#include "platform/cursor_override.h"
#include "reports/stored_words.h"
#include "state/calculator_settings.h"
#include "state/workspace.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace numerel {

class Desktop;
class Prompts;
class DecisionsWindow;
class UtilitiesWindow;
class NumberPropertiesWindow;
class CompareWindow;
class SearchTextsWindow;

// The input field: one line of text to evaluate, where Enter presses Calc
// instead of breaking the line.
class InputField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit InputField(QWidget* parent = nullptr);
signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Numerel's main window, the calculator: a view of the program's state
// (the workspace), with its controls, menus, tool bar, status panels,
// keypads and launchers.
class CalculatorWindow : public QMainWindow, public CalculatorView {
    Q_OBJECT
public:
    CalculatorWindow(Workspace& workspace, Prompts& prompts, Desktop& desktop, QWidget* parent = nullptr);
    ~CalculatorWindow() override;

    // The desktop session ends (a logout): settings and words are saved as
    // at the exit. mayAsk: the session manager lets the program show its
    // messages; false when the user chose to keep the session (the words
    // could not be saved).
    bool sessionEnds(bool mayAsk);

    // The decisions window is created after the calculator has been shown.
    void setDecisionsWindow(DecisionsWindow* window) { ZelD = window; }
    DecisionsWindow* decisionsWindow() const { return ZelD; }
    // The utilities window, created after the calculator has been shown.
    void setUtilitiesWindow(UtilitiesWindow* window) { ZelU = window; }
    UtilitiesWindow* utilitiesWindow() const { return ZelU; }
    // A window the calculator opens (the utilities, Compare, Number
    // Properties): beside the calculator and the windows around it, where
    // it covers none of them, now and once it is framed.
    void placeOpenedWindow(QWidget& window);

    Workspace& workspace() { return state; }

    // Commands, by their handlers' names (calculator_window.cpp).
    void calculate();      // Calc
    // With Calculate as you type: the input's total and decisions as Calc
    // shows them, at every change of the input; the running total and the
    // word list stay as they are.
    void calculateAsTyped();
    void saveWord();       // Save
    void clearEntry();     // CE (BitBtn1)
    void clearAll();       // CA (btbCClear)
    void cutSelection();   // Edit / Cut
    void copySelection();  // Edit / Copy, and the tool bar's Copy to clipboard
    void pasteText();      // Edit / Paste, and the tool bar's Paste from Clipboard
    void selectAllText();  // Edit / Select All

    // Systems and tables (calculator_systems.cpp).
    void runSystem(NumerelSystem system);           // System menu, F5 to F9, tool bar
    void selectTable(const std::string& fileName);  // Select table menu
    void setKeypadTable(NumerelSystem system);      // System / Set Keypad Table
    void changeFolder();                            // Change Folder (SpeedButton5)

    // Launchers and help (calculator_launchers.cpp).
    void startSivrano();            // Advanced Import
    void openSavedReports();        // Utilities / Saved Reports
    void startAnotherCalculator();  // Launch calculator
    void openCharacterMap();        // Character map
    void openCompare();             // The input against every table of the working folder
    // The Compare window while it is open.
    CompareWindow* compareWindow() const;
    void openNumberProperties();  // What the word total is (Number Properties window)
    // Search Texts (calculator_texts.cpp): the window, opened or brought up;
    // a total of a table searched in its current text (Compare's command);
    // a find's words calculated in its table, with the decisions.
    void openSearchTexts();
    void searchTotalInText(int32_t total, const std::string& tablePath);
    void calculateFound(const QString& words, const std::string& tablePath);
    SearchTextsWindow* searchTextsWindow() const;
    void exploreFolder();         // Explore (SpeedButton6): the working folder in the file manager
    void showHelpTopics();        // Help / Topics
    void showAbout();             // Help / About Numerel
    void showDecisions();         // Show evaluation: the decisions window

    // The keypad window of a system, once it was opened (none for English).
    QWidget* keypadWindow(NumerelSystem system) const;
    // Applies AddWordOnCalc, the tool bar and the input font to the window.
    void applyOptions(bool showTools);
    // The Number Properties window, once it was opened.
    QWidget* numberWindow() const;
    // The word total now shown and the running total.
    int32_t wordTotal() const { return state.wordTotal(); }
    int32_t runningTotal() const { return state.runningTotal(); }

    // Writes every setting; a failure is reported and does not stop the caller.
    bool writeSettings();

    // What the utilities window asks of the calculator.
    QWidget& calculatorWindow() override { return *this; }
    QFont inputFont() const override;
    void setInputFont(const QFont& font) override;
    bool toolBarVisible() const override;
    void setToolBarVisible(bool visible) override;
    void runAdvancedImport() override { startSivrano(); }

    // A command of the tool bar or a menu, run on the calculator, and a
    // menu item of the description tables (calculator_controls.cpp).
    using Command = void (*)(CalculatorWindow&);
    struct MenuItem {
        const char* name;  // none: a separator
        const char* caption;
        int shortcut;  // a key combination; 0: none
        Command run;
    };

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Controls, tool bar and menus (calculator_controls.cpp).
    void createControls();
    void createMenus();
    void createToolBar();
    QAction* makeAction(const char* name, const QString& caption, const QString& hint,
                        const QKeySequence& shortcut = {});
    void addMenuItems(QMenu& menu, std::span<const MenuItem> items);

    void FormCreate();
    void FormShow();
    void FormResize();
    bool FormClose();
    void readSettings();
    // The input field's height for one line of its font.
    int inputLineHeight() const;

    void rebuildSelectTableMenu();
    void busyBegins();
    void busyEnds();
    void PanelMsg(const QString& text);
    void openKeypad(NumerelSystem system);
    // Where a keypad system's window is kept (null until first opened); none for English.
    QWidget** keypadSlot(NumerelSystem system);
    // The keypad windows opened so far.
    std::vector<QWidget*> keypads() const;
    // The calculator with its decisions and keypads: the windows placed as one group.
    std::vector<const QWidget*> companionGroup() const;
    QWidget* createCustomPad();
    void hideKeypads();
    void placeKeypads();
    // Placement (calculator_placement.cpp). The decisions window and the
    // keypads placed again by the calculator's frame: after a resize, after a move or both, and once the window
    // manager has framed the calculator.
    void placeCompanions();
    // The opened windows moved off the calculator, its decisions and its
    // keypads where they now cover them.
    void makeWay();
    static constexpr int kMakeWayMilliseconds = 250;
    // Once the desktop has settled the calculator: its title bar and frame
    // brought onto the screen where they are not.
    void calculatorSettled();
    // An opened window placed again: where it covers none of the calculator,
    // its decisions and keypads, nor where it can the other opened windows.
    void placeAside(QWidget& window);
    void keypadKey(const QString& insertion, const QString& caption);
    // A table of the Compare window made the active table (as a double
    // click on its row asks); whether it is active now.
    bool activateComparedTable(CompareWindow& window, int index);
    // Makes the table of this path the active one, switching the working
    // folder when it lies in another; whether it is active now.
    bool makeTableActive(const std::string& path);
    // The Compare window, while open, shows the input's word in its first column.
    void followInputInCompare();
    // After a keypad key: the calculator active, the cursor at the end of the input.
    void returnToInput();
    void keypadClosed();
    void showTotals(int32_t wordTotal, int32_t runningTotal);
    void tellNewTotal();  // the word total just calculated, to a screen reader
    void setCaption(const std::string& table);
    void startWhatsThis();  // What's this on a button's pop-up menu
    void showContextHelp();
    void inputMenuAboutToShow();

    Workspace& state;
    Prompts& prompts;
    Desktop& desktop;
    std::optional<CursorOverride> busyCursor_;  // the hourglass while the state is busy
    bool Shown = false;
    // The close and the logout of one gesture run the close sequence once.
    CloseGesture CloseRequests;
    bool AddOnRunning = false;
    DecisionsWindow* ZelD = nullptr;
    NumberPropertiesWindow* NumberWindow = nullptr;  // created on first use
    UtilitiesWindow* ZelU = nullptr;               // owned by the program, like the decisions window; told before it goes
    QPointer<QWidget> WhatsThisTarget;
    // The Compare window's word lists by value, read once for all its openings.
    WordListIndexes CompareIndexes;
    // The Compare window while it is open.
    QPointer<CompareWindow> ShownCompare;
    // The Search Texts window while it is open.
    QPointer<SearchTextsWindow> ShownSearchTexts;
    // The user last typed into a word of the Compare window: the keypads type there.
    bool KeypadTypesInCompare = false;

    // Created on first use, hidden when closed, destroyed with the calculator.
    QWidget* HebrewPad = nullptr;
    QWidget* GreekPad = nullptr;
    QWidget* EnochianPad = nullptr;
    QWidget* CustomPad = nullptr;

    QToolBar* Toolbar = nullptr;
    InputField* AlphaSource = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* panCalc = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Descr = nullptr;
    QLineEdit* NumberSource = nullptr;
    QLineEdit* EdTot = nullptr;
    QPushButton* btnCCalculate = nullptr;
    QPushButton* btnCAddWord = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* btbCClear = nullptr;
    QStatusBar* panStat = nullptr;
    QLabel* CasePanel = nullptr;
    QLabel* MessagePanel = nullptr;
    QMenu* SelectTable1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* PopupCut = nullptr;
    QAction* PopupCopy = nullptr;
    QAction* PopupPaste = nullptr;
};

}  // namespace numerel
