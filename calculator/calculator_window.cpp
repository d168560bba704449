#include "calculator/calculator_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <limits>

#include "core/checked_int.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/lines.h"
#include "core/paths.h"
#include "core/text.h"
#include "keypads/custom_keypad.h"
#include "keypads/fixed_keypad.h"
#include "maintenance/utilities_window.h"
#include "platform/desktop.h"
#include "platform/file_list_box.h"
#include "platform/prompts.h"
#include "platform/settings_file.h"
#include "platform/text_encoding.h"
#include "reports/saved_reports_window.h"
#include "windows/about_box.h"
#include "windows/decisions_window.h"
#include "windows/hint_window.h"

namespace numerel {

namespace {

// Help topics of the calculator's parts.
constexpr int kHelpCalculator = 1;
constexpr int kHelpSystems = 5;
constexpr int kHelpCustom = 6;
constexpr int kHelpFileMenu = 101;
constexpr int kHelpEditMenu = 102;
const char* const kHelpProperty = "helpTopic";

// The desktop programs that stand in for a calculator and a character map,
// the first installed one is started.
const QStringList kCalculatorPrograms = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                         QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
                                         QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
const QStringList kCharMapPrograms = {QStringLiteral("gucharmap"), QStringLiteral("kcharselect"),
                                      QStringLiteral("gnome-characters")};

struct SystemInfo {
    NumerelSystem system;
    const char* menuItem;
    const char* menuCaption;
    Qt::Key shortcut;
    const char* keypadItem;  // Set Keypad Table; none for English
};

constexpr SystemInfo kSystems[] = {
    {NumerelSystem::Enochian, "Enochian1", "&Enochian", Qt::Key_F5, "Enochian2"},
    {NumerelSystem::Greek, "Greek1", "&Greek", Qt::Key_F6, "Greek2"},
    {NumerelSystem::Hebrew, "Hebrew1", "&Hebrew", Qt::Key_F7, "Hebrew2"},
    {NumerelSystem::Custom, "Custom1", "&Custom", Qt::Key_F8, "Custom2"},
    {NumerelSystem::English, "English1", "E&nglish", Qt::Key_F9, nullptr},
};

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


// A tool-bar face: a letter in a font, or a picture of the style.
QIcon letterIcon(const QString& letter, const QString& family, int pixels) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QApplication::palette().color(QPalette::ButtonText));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

}  // namespace

InputField::InputField(QWidget* parent) : QPlainTextEdit(parent) {}

void InputField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enterPressed();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

TfrmNumerel::TfrmNumerel(Workspace& workspace, Prompts& prompts, Desktop& desktop, QWidget* parent)
    : QMainWindow(parent), state(workspace), prompts(prompts), desktop(desktop) {
    setObjectName(QStringLiteral("frmNumerel"));
    state.setDialogParent(this);
    connect(&state, &Workspace::busyBegins, this, &TfrmNumerel::busyBegins);
    connect(&state, &Workspace::busyEnds, this, &TfrmNumerel::busyEnds);
    connect(&state, &Workspace::message, this, &TfrmNumerel::PanelMsg);
    connect(&state, &Workspace::captionTable, this, &TfrmNumerel::setCaption);
    connect(&state, &Workspace::tableLoaded, this, [this] {
        CasePanel->setText(state.Table.CaseSensitive ? QStringLiteral("Case Sensitive") : QString());
    });
    connect(&state, &Workspace::tableListsMoved, this, &TfrmNumerel::rebuildSelectTableMenu);
    createControls();
    createToolBar();
    createMenus();
    FormCreate();
}

TfrmNumerel::~TfrmNumerel() {
    // The keypads belong to the calculator and go with it.
    delete HebrewPad;
    delete GreekPad;
    delete EnochianPad;
    delete CustomPad;
    if (CursorBusy) QGuiApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- controls

void TfrmNumerel::createControls() {
    setWindowTitle(QStringLiteral("Numerel"));
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPixelSize(13);
    setFont(windowFont);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Splitter1 = new QSplitter(Qt::Vertical, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);

    AlphaSource = new InputField(Splitter1);
    AlphaSource->setObjectName(QStringLiteral("AlphaSource"));
    const QString inputHint = QStringLiteral("Enter a word or phrase to evaluate");
    AlphaSource->setToolTip(inputHint);
    AlphaSource->setStatusTip(inputHint);
    AlphaSource->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AlphaSource->setTabChangesFocus(true);
    AlphaSource->setContextMenuPolicy(Qt::CustomContextMenu);
    AlphaSource->setMinimumHeight(8);
    connect(AlphaSource, &InputField::enterPressed, this, &TfrmNumerel::btnCCalculateClick);

    panCalc = new QWidget(Splitter1);
    panCalc->setObjectName(QStringLiteral("panCalc"));
    panCalc->setProperty(kHelpProperty, kHelpCalculator);
    panCalc->setMinimumHeight(68);
    panCalc->installEventFilter(this);

    Label1 = new QLabel(QStringLiteral("Description"), panCalc);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 70, 21);

    Descr = new QLineEdit(panCalc);
    Descr->setObjectName(QStringLiteral("Descr"));
    Descr->setGeometry(80, 8, 273, 21);
    const QString descrHint = QStringLiteral("Optional description (will not be evaluated)");
    Descr->setToolTip(descrHint);
    Descr->setStatusTip(descrHint);
    connect(Descr, &QLineEdit::returnPressed, this, &TfrmNumerel::btnCCalculateClick);

    QFont fixed(QStringLiteral("Fixedsys"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFamilies({QStringLiteral("Fixedsys"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
    fixed.setPixelSize(15);
    fixed.setBold(true);
    const auto makeTotal = [&](const char* name, int x, const QString& hint) {
        auto* field = new QLineEdit(QStringLiteral("0"), panCalc);
        field->setObjectName(QString::fromLatin1(name));
        field->setGeometry(x, 36, 85, 26);
        field->setReadOnly(true);
        field->setFont(fixed);
        field->setFocusPolicy(Qt::NoFocus);
        QPalette grey = field->palette();
        grey.setColor(QPalette::Base, grey.color(QPalette::Window).darker(110));
        field->setPalette(grey);
        field->setToolTip(hint);
        field->setStatusTip(hint);
        return field;
    };
    NumberSource = makeTotal("NumberSource", 10, QStringLiteral("Word total"));
    EdTot = makeTotal("EdTot", 100, QStringLiteral("Running total"));

    const auto makeButton = [&](const char* name, const QString& caption, int x, int width, const QString& hint) {
        auto* button = new QPushButton(caption, panCalc);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(x, 36, width, 26);
        button->setToolTip(hint);
        button->setStatusTip(hint);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        return button;
    };
    btnCCalculate = makeButton("btnCCalculate", QStringLiteral("Calc"), 188, 54, QStringLiteral("Perform the evaluation"));
    btnCAddWord = makeButton("btnCAddWord", QStringLiteral("Save"), 243, 54,
                             QStringLiteral("Store word in this tables word list"));
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("CE"), 298, 26, QStringLiteral("Clear entry"));
    btbCClear = makeButton("btbCClear", QStringLiteral("CA"), 325, 26, QStringLiteral("Clear All"));
    btnCCalculate->setDefault(true);
    connect(btnCCalculate, &QPushButton::clicked, this, &TfrmNumerel::btnCCalculateClick);
    connect(btnCAddWord, &QPushButton::clicked, this, &TfrmNumerel::btnCAddWordClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmNumerel::BitBtn1Click);
    connect(btbCClear, &QPushButton::clicked, this, &TfrmNumerel::btbCClearClick);
    setTabOrder(Descr, btnCCalculate);
    setTabOrder(btnCCalculate, btnCAddWord);
    setTabOrder(btnCAddWord, BitBtn1);
    setTabOrder(BitBtn1, btbCClear);

    Splitter1->addWidget(AlphaSource);
    Splitter1->addWidget(panCalc);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    column->addWidget(Splitter1);
    setCentralWidget(central);

    panStat = new QStatusBar(this);
    panStat->setObjectName(QStringLiteral("panStat"));
    panStat->setSizeGripEnabled(true);
    CasePanel = new QLabel(panStat);
    CasePanel->setObjectName(QStringLiteral("CasePanel"));
    CasePanel->setFixedWidth(97);
    CasePanel->setFrameShape(QFrame::Panel);
    CasePanel->setFrameShadow(QFrame::Sunken);
    MessagePanel = new QLabel(panStat);
    MessagePanel->setObjectName(QStringLiteral("MessagePanel"));
    MessagePanel->setFrameShape(QFrame::Panel);
    MessagePanel->setFrameShadow(QFrame::Sunken);
    MessagePanel->setMinimumWidth(10);
    panStat->addWidget(CasePanel);
    panStat->addWidget(MessagePanel, 1);
    setStatusBar(panStat);

    // Pop-up menus: the input field's clipboard menu, and What's this on the buttons.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupCut = PopupMenu1->addAction(QStringLiteral("Cut"), this, &TfrmNumerel::Cut1Click);
    PopupCopy = PopupMenu1->addAction(QStringLiteral("Copy"), this, &TfrmNumerel::Copy1Click);
    PopupPaste = PopupMenu1->addAction(QStringLiteral("Paste"), this, &TfrmNumerel::Paste1Click);
    PopupMenu1->addAction(QStringLiteral("Select all"), this, &TfrmNumerel::SelectAll1Click);
    PopupCut->setObjectName(QStringLiteral("PopupCut"));
    PopupCopy->setObjectName(QStringLiteral("PopupCopy"));
    PopupPaste->setObjectName(QStringLiteral("PopupPaste"));
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfrmNumerel::inputMenuAboutToShow);
    connect(AlphaSource, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(AlphaSource->mapToGlobal(at)); });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* whatsThis = PopupMenu2->addAction(QStringLiteral("&Whats this?"), this, &TfrmNumerel::Whatsthis1Click);
    whatsThis->setObjectName(QStringLiteral("Whatsthis1"));
    for (QPushButton* button : {btnCCalculate, btnCAddWord, BitBtn1, btbCClear}) {
        connect(button, &QWidget::customContextMenuRequested, this, [this, button](const QPoint& at) {
            WhatsThisTarget = button;
            PopupMenu2->popup(button->mapToGlobal(at));
        });
    }
}

QAction* TfrmNumerel::makeAction(const char* name, const QString& caption, const QString& hint,
                                 const QKeySequence& shortcut) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    return action;
}

void TfrmNumerel::createToolBar() {
    Toolbar = new QToolBar(QStringLiteral("Toolbar"), this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    // Small faces, so that every button fits the window's default width.
    Toolbar->setIconSize(QSize(16, 16));
    Toolbar->setStyleSheet(QStringLiteral("QToolButton { padding: 1px; margin: 0px; }"));
    addToolBar(Qt::TopToolBarArea, Toolbar);
}

void TfrmNumerel::createMenus() {
    QStyle* style = this->style();
    const auto button = [&](const char* name, const QIcon& icon, const QString& hint, auto handler) {
        auto* action = makeAction(name, hint, hint);
        action->setIcon(icon);
        connect(action, &QAction::triggered, this, handler);
        Toolbar->addAction(action);
        Toolbar->widgetForAction(action)->setObjectName(QString::fromLatin1(name));
        return action;
    };

    // File and Edit.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    file->setProperty(kHelpProperty, kHelpFileMenu);
    QAction* open = makeAction("Open1", QStringLiteral("&Open"), {});
    open->setVisible(false);
    file->addAction(open);
    QAction* exit = makeAction("Exit1", QStringLiteral("E&xit"), {});
    connect(exit, &QAction::triggered, this, &QWidget::close);
    file->addAction(exit);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->setProperty(kHelpProperty, kHelpEditMenu);
    const auto editItem = [&](const char* name, const QString& caption, void (TfrmNumerel::*handler)()) {
        QAction* action = makeAction(name, caption, {});
        connect(action, &QAction::triggered, this, handler);
        edit->addAction(action);
    };
    editItem("Cut1", QStringLiteral("Cu&t"), &TfrmNumerel::Cut1Click);
    editItem("Copy1", QStringLiteral("&Copy"), &TfrmNumerel::Copy1Click);
    editItem("Paste1", QStringLiteral("&Paste"), &TfrmNumerel::Paste1Click);
    editItem("SelectAll1", QStringLiteral("Se&lect All"), &TfrmNumerel::SelectAll1Click);

    // The tool bar, left to right.
    button("SpeedButton7", style->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Copy to clipboard"),
           &TfrmNumerel::Copy1Click);
    button("SpeedButton8", style->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Paste from Clipboard"),
           &TfrmNumerel::Paste1Click);
    Toolbar->addSeparator();
    const QString sans = QStringLiteral("DejaVu Sans");
    button("SpeedButton9", letterIcon(QStringLiteral("A"), QStringLiteral("Enochian"), 14),
           QStringLiteral("Enochian System"), [this] { runSystem(NumerelSystem::Enochian); });
    button("SpeedButton10", letterIcon(QString(QChar(0x0394)), sans, 14), QStringLiteral("Greek System"),
           [this] { runSystem(NumerelSystem::Greek); });
    button("SpeedButton11", letterIcon(QString(QChar(0x05D0)), sans, 14), QStringLiteral("Hebrew System"),
           [this] { runSystem(NumerelSystem::Hebrew); });
    button("English", letterIcon(QStringLiteral("A"), QStringLiteral("Arial"), 14), QStringLiteral("English System"),
           [this] { runSystem(NumerelSystem::English); });
    button("SpeedButton13", letterIcon(QStringLiteral("?"), QStringLiteral("Arial"), 14),
           QStringLiteral("Custom System"), [this] { runSystem(NumerelSystem::Custom); });
    Toolbar->addSeparator();
    button("btnShowEval", letterIcon(QString(QChar(0x261B)), sans, 14), QStringLiteral("Show evaluation"),
           &TfrmNumerel::btnShowEvalClick);
    const auto openOn = [this](TZelU::Page page) {
        return [this, page] {
            if (ZelU) ZelU->openOn(page);
        };
    };
    button("SpeedButton2", style->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Create reports"),
           openOn(TZelU::GenerateReports));
    button("SpeedButton1", style->standardIcon(QStyle::SP_FileDialogListView), QStringLiteral("Table Maintenance"),
           openOn(TZelU::TableMaintenance));
    button("ToolbarButton971", style->standardIcon(QStyle::SP_ComputerIcon), QStringLiteral("Program options"),
           openOn(TZelU::ProgramOptions));
    button("SpeedButton4", style->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Advanced import"),
           &TfrmNumerel::Sivrano1Click);
    Toolbar->addSeparator();
    button("SpeedButton5", style->standardIcon(QStyle::SP_DirIcon), QStringLiteral("Change working folder"),
           &TfrmNumerel::SpeedButton5Click);
    button("SpeedButton6", style->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("Explore..."),
           &TfrmNumerel::SpeedButton6Click);
    button("SpeedButton3", letterIcon(QStringLiteral("="), sans, 14), QStringLiteral("Launch calculator"),
           &TfrmNumerel::Calculator1Click);

    // System.
    QMenu* systemMenu = menuBar()->addMenu(QStringLiteral("S&ystem"));
    systemMenu->setObjectName(QStringLiteral("System1"));
    for (const SystemInfo& info : kSystems) {
        QAction* action = makeAction(info.menuItem, QString::fromLatin1(info.menuCaption), {}, QKeySequence(info.shortcut));
        const NumerelSystem system = info.system;
        connect(action, &QAction::triggered, this, [this, system] { runSystem(system); });
        if (system == NumerelSystem::Custom) {
            action->setProperty(kHelpProperty, kHelpCustom);
        } else if (system != NumerelSystem::English) {
            action->setProperty(kHelpProperty, kHelpSystems);
        }
        systemMenu->addAction(action);
    }
    QMenu* keypadTable = systemMenu->addMenu(QStringLiteral("&Set Keypad Table"));
    keypadTable->setObjectName(QStringLiteral("SetKeypadTable1"));
    for (const SystemInfo& info : kSystems) {
        if (!info.keypadItem) continue;
        QAction* action = makeAction(info.keypadItem, QString::fromLatin1(systemName(info.system)),
                                     QStringLiteral("Sets Default Table for Keypad to current table"));
        const NumerelSystem system = info.system;
        connect(action, &QAction::triggered, this, [this, system] { setKeypadTable(system); });
        keypadTable->addAction(action);
    }

    SelectTable1 = menuBar()->addMenu(QStringLiteral("&Select table"));
    SelectTable1->setObjectName(QStringLiteral("SelectTable1"));

    // Utilities.
    QMenu* utilities = menuBar()->addMenu(QStringLiteral("&Utilities"));
    utilities->setObjectName(QStringLiteral("Utilities1"));
    const auto utility = [&](const char* name, const QString& caption, auto handler,
                             const QKeySequence& shortcut = {}) {
        QAction* action = makeAction(name, caption, {}, shortcut);
        connect(action, &QAction::triggered, this, handler);
        utilities->addAction(action);
        return action;
    };
    utility("ShowEvaluation1", QStringLiteral("Show &Evaluation"), &TfrmNumerel::btnShowEvalClick);
    utility("CreateReports1", QStringLiteral("Create &Reports"), openOn(TZelU::GenerateReports));
    utility("SavedReports1", QStringLiteral("Saved &Reports..."), [this] {
        // Reports are exported beside the tables, or were saved in the program's folder.
        TfrmRpt window(prompts, {state.DataPath, state.programFolder()}, this);
        prompts.showModal(window);
    });
    utility("TableMaintenance1", QStringLiteral("&Table Maintenance"), openOn(TZelU::TableMaintenance));
    utility("ProgramOptions1", QStringLiteral("Program &Options"), openOn(TZelU::ProgramOptions));
    utility("Sivrano1", QStringLiteral("Advanced &Import"), &TfrmNumerel::Sivrano1Click,
            QKeySequence(Qt::CTRL | Qt::Key_G));
    utility("ChangeFolder1", QStringLiteral("&Change Folder"), &TfrmNumerel::SpeedButton5Click);
    utilities->addSeparator();
    utility("Calculator1", QStringLiteral("&Calculator"), &TfrmNumerel::Calculator1Click, QKeySequence(Qt::Key_F3));
    utility("CharMap1", QStringLiteral("Char&Map"), &TfrmNumerel::CharMap1Click);
    utility("LaunchExplorer1", QStringLiteral("Launch &Explorer"), &TfrmNumerel::SpeedButton6Click);

    // Help.
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    QAction* topics = makeAction("Topics1", QStringLiteral("&Topics"), {}, QKeySequence(Qt::Key_F1));
    connect(topics, &QAction::triggered, this, &TfrmNumerel::Topics1Click);
    help->addAction(topics);
    QAction* about = makeAction("About1", QStringLiteral("&About Numerel"), {});
    connect(about, &QAction::triggered, this, &TfrmNumerel::About1Click);
    help->addAction(about);
    // Help on the part that has the focus.
    QAction* contextHelp = makeAction("ContextHelp1", QStringLiteral("Help on this"), {},
                                      QKeySequence(Qt::SHIFT | Qt::Key_F1));
    connect(contextHelp, &QAction::triggered, this, &TfrmNumerel::showContextHelp);
    addAction(contextHelp);
}

// ---------------------------------------------------------------- start and end

void TfrmNumerel::FormCreate() {
    readSettings();
}

void TfrmNumerel::readSettings() {
    SettingsFile file(state.settingsReadPath());
    CalculatorSettings s = readCalculatorSettings(file.readSection(kSettingsSection), state.programFolder());

    // A window that would open off every screen, or larger than the screen,
    // comes back where the user can reach it.
    QRect bounds(s.Left, s.Top, s.Width, s.Height);
    const QScreen* screen = QGuiApplication::screenAt(bounds.center());
    if (!screen) {
        const CalculatorSettings fresh;
        bounds = QRect(fresh.Left, fresh.Top, fresh.Width, fresh.Height);
        screen = QGuiApplication::primaryScreen();
    }
    if (screen) {
        const QRect available = screen->availableGeometry();
        bounds.setWidth(std::min(bounds.width(), available.width()));
        bounds.setHeight(std::min(bounds.height(), available.height()));
    }
    move(bounds.topLeft());
    resize(bounds.size());

    state.AddWordOnCalc = s.AddWordOnCalc;
    state.ShowHintsOption = s.ShowHints;
    state.SortGridsByWord = s.SortGridsByWord;
    // Names that differ only in case from the files are found as they are.
    state.EnglishTable = findFileNoCase(s.EnglishTable);
    state.EnochianTable = findFileNoCase(s.EnochianTable);
    state.GreekTable = findFileNoCase(s.GreekTable);
    state.HebrewTable = findFileNoCase(s.HebrewTable);
    state.CustomTable = findFileNoCase(s.CustomTable);
    state.ActiveTable = findFileNoCase(s.LastTable);
    state.InputFontName = QString::fromStdString(s.InputFontName);
    state.InputFontSize = s.InputFontSize;
    AlphaSource->setFixedHeight(s.InputWindowSize);
    AlphaSource->setMinimumHeight(8);
    AlphaSource->setMaximumHeight(QWIDGETSIZE_MAX);
    Splitter1->setSizes({s.InputWindowSize, std::max(panCalc->minimumHeight(), s.Height)});

    if (s.NewVersion) prompts.information(this, QStringLiteral("Thank you for trying this new version!"));
    state.DataPath = folderOf(state.ActiveTable);
    applyOptions(s.ShowTools);
}

void TfrmNumerel::applyOptions(bool showTools) {
    btnCAddWord->setVisible(!state.AddWordOnCalc);
    Toolbar->setVisible(showTools);
    QFont font(state.InputFontName);
    font.setPointSize(state.InputFontSize);
    AlphaSource->setFont(font);
}

void TfrmNumerel::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (Shown) return;
    Shown = true;
    FormShow();
}

void TfrmNumerel::FormShow() {
    state.pointTableListsAt(state.DataPath);
    state.procLoadEvalTable();
    // The keypad of the active table's system opens with it.
    for (NumerelSystem system : {NumerelSystem::Greek, NumerelSystem::Enochian, NumerelSystem::Hebrew,
                                 NumerelSystem::Custom}) {
        if (state.ActiveTable == state.systemTable(system)) openKeypad(system);
    }
}

void TfrmNumerel::closeEvent(QCloseEvent* event) {
    if (AddOnRunning || !FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
}

bool TfrmNumerel::FormClose() {
    writeSettings();
    return state.saveBeforeClose();
}

bool TfrmNumerel::writeSettings() {
    CalculatorSettings s;
    const QRect frame = frameGeometry();
    s.Top = frame.top();
    s.Left = frame.left();
    s.Width = width();
    s.Height = height();
    s.AddWordOnCalc = state.AddWordOnCalc;
    s.ShowHints = state.ShowHintsOption;
    s.ShowTools = !Toolbar->isHidden();
    s.SortGridsByWord = state.SortGridsByWord;
    s.EnglishTable = state.EnglishTable;
    s.EnochianTable = state.EnochianTable;
    s.HebrewTable = state.HebrewTable;
    s.GreekTable = state.GreekTable;
    s.CustomTable = state.CustomTable;
    s.LastTable = state.ActiveTable;
    s.InputFontName = state.InputFontName.toStdString();
    s.InputFontSize = state.InputFontSize;
    s.InputWindowSize = AlphaSource->height();
    return state.writeSettingsValues(calculatorSettingsToWrite(s, state.DataPath));
}

QFont TfrmNumerel::inputFont() const { return AlphaSource->font(); }

void TfrmNumerel::setInputFont(const QFont& font) {
    AlphaSource->setFont(font);
    state.InputFontName = font.family();
    state.InputFontSize = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
}

bool TfrmNumerel::toolBarVisible() const { return !Toolbar->isHidden(); }

void TfrmNumerel::setToolBarVisible(bool visible) { Toolbar->setVisible(visible); }

void TfrmNumerel::setSaveButtonVisible(bool visible) { btnCAddWord->setVisible(visible); }

void TfrmNumerel::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfrmNumerel::FormResize() {
    // The description reaches the right edge, as the input field does.
    Descr->resize(std::max(40, panCalc->width() - Descr->x() - 8), Descr->height());
    if (ZelD && ZelD->isVisible()) ZelD->dock();
    placeKeypads();
}

bool TfrmNumerel::eventFilter(QObject* watched, QEvent* event) {
    // The panel gets its new width after the window's resize handling.
    if (watched == panCalc && event->type() == QEvent::Resize) FormResize();
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmNumerel::event(QEvent* event) {
    // The hint of the control under the mouse shows in the message panel.
    if (event->type() == QEvent::StatusTip) {
        MessagePanel->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// ---------------------------------------------------------------- busy state and status

void TfrmNumerel::busyBegins() {
    if (!CursorBusy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        CursorBusy = true;
    }
}

void TfrmNumerel::busyEnds() {
    if (CursorBusy) {
        QGuiApplication::restoreOverrideCursor();
        CursorBusy = false;
    }
    AlphaSource->setFocus();
    AlphaSource->selectAll();
    PanelMsg({});
    rebuildSelectTableMenu();
}

void TfrmNumerel::PanelMsg(const QString& text) {
    MessagePanel->setText(text);
    // Long commands hold the event loop; the text is painted at once.
    panStat->repaint();
}

void TfrmNumerel::setCaption(const std::string& table) {
    setWindowTitle(table.empty() ? QStringLiteral("Numerel")
                                 : QStringLiteral("Numerel [%1]").arg(shownText(fileNameOf(table))));
}

// ---------------------------------------------------------------- Calc, Save, CE, CA

void TfrmNumerel::showWordTotal(int32_t total) {
    WordTotal = total;
    NumberSource->setText(QString::number(total));
}

void TfrmNumerel::showRunningTotal(int32_t total) {
    RunningTotal = total;
    EdTot->setText(QString::number(total));
}

void TfrmNumerel::btnCCalculateClick() {
    if (state.Busy || AlphaSource->toPlainText().isEmpty()) return;
    state.procDisable();
    EnableOnExit enable(state);
    const std::string text = evaluatedText(typedToBytes(AlphaSource->toPlainText()), typedToBytes(Descr->text()));
    DecisionLog log;
    const int32_t total = funcEvaluateLogged(text, state.Table, log);
    showWordTotal(total);
    showRunningTotal(checkedAdd(RunningTotal, total));
    if (state.AddWordOnCalc) procStoreWord();
    if (ZelD) ZelD->appendDecisions(log);
}

void TfrmNumerel::btnCAddWordClick() {
    if (state.Busy) return;
    if (!state.AddWordOnCalc) btnCCalculateClick();
    state.procDisable();
    EnableOnExit enable(state);
    procStoreWord();
}

void TfrmNumerel::procStoreWord() {
    state.procStoreWord(typedToBytes(AlphaSource->toPlainText()), typedToBytes(Descr->text()), WordTotal);
}

void TfrmNumerel::BitBtn1Click() {
    showWordTotal(0);
    AlphaSource->clear();
    Descr->clear();
    AlphaSource->setFocus();
}

void TfrmNumerel::btbCClearClick() {
    showWordTotal(0);
    showRunningTotal(0);
    AlphaSource->clear();
    Descr->clear();
    if (ZelD) ZelD->clearDecisions();
    AlphaSource->setFocus();
}

// ---------------------------------------------------------------- systems and tables

void TfrmNumerel::runSystem(NumerelSystem system) {
    if (state.Busy) return;
    hideKeypads();
    state.switchToSystem(system);
    if (system != NumerelSystem::English) openKeypad(system);
}

void TfrmNumerel::rebuildSelectTableMenu() {
    SelectTable1->clear();
    const std::string activeName = fileNameOf(state.ActiveTable);
    for (const std::string& name : state.listedTables()) {
        QAction* item = SelectTable1->addAction(shownText(name));
        item->setCheckable(true);
        item->setChecked(name == activeName);
        connect(item, &QAction::triggered, this, [this, name] { SelectTableClick(name); });
    }
}

void TfrmNumerel::SelectTableClick(const std::string& fileName) {
    state.ActiveTable = joinPath(state.DataPath, fileName);
    if (const std::optional<NumerelSystem> system = state.systemMatching(fileName)) runSystem(*system);
    state.procLoadEvalTable();
}

void TfrmNumerel::setKeypadTable(NumerelSystem system) { state.setKeypadTable(system); }

void TfrmNumerel::SpeedButton5Click() { state.changeFolder(); }

// ---------------------------------------------------------------- keypads

QWidget* TfrmNumerel::keypadWindow(NumerelSystem system) const {
    switch (system) {
        case NumerelSystem::Enochian: return EnochianPad;
        case NumerelSystem::Greek: return GreekPad;
        case NumerelSystem::Hebrew: return HebrewPad;
        case NumerelSystem::Custom: return CustomPad;
        case NumerelSystem::English: break;
    }
    return nullptr;
}

void TfrmNumerel::openKeypad(NumerelSystem system) {
    QWidget** slot = nullptr;
    switch (system) {
        case NumerelSystem::Enochian: slot = &EnochianPad; break;
        case NumerelSystem::Greek: slot = &GreekPad; break;
        case NumerelSystem::Hebrew: slot = &HebrewPad; break;
        case NumerelSystem::Custom: slot = &CustomPad; break;
        case NumerelSystem::English: return;
    }
    if (!*slot && system == NumerelSystem::Custom) *slot = createCustomPad();
    if (!*slot) {
        FixedKeypad* pad = nullptr;
        if (system == NumerelSystem::Enochian) pad = new TfrmPadEnoch(this);
        if (system == NumerelSystem::Greek) pad = new TfrmPadGreek(this);
        if (system == NumerelSystem::Hebrew) pad = new TfrmPadHeb(this);
        connect(pad, &FixedKeypad::keyPressed, this, &TfrmNumerel::keypadKey);
        connect(pad, &FixedKeypad::closed, this, &TfrmNumerel::keypadClosed);
        *slot = pad;
    }
    placeKeypadBelow(**slot, *this);
    (*slot)->show();
    activateWindow();
    raise();
}

QWidget* TfrmNumerel::createCustomPad() {
    auto* pad = new TfrmPadCust(prompts, [this] { return state.DataPath; }, this);
    connect(pad, &TfrmPadCust::keyPressed, this, [this](const QString& insertion) {
        // At the end, whatever the caret; the description is left alone.
        AlphaSource->setPlainText(AlphaSource->toPlainText() + insertion);
        activateWindow();
        raise();
    });
    connect(pad, &TfrmPadCust::closed, this, &TfrmNumerel::keypadClosed);
    return pad;
}

void TfrmNumerel::hideKeypads() {
    for (QWidget* pad : {HebrewPad, GreekPad, EnochianPad, CustomPad})
        if (pad) pad->hide();
}

void TfrmNumerel::placeKeypads() {
    for (QWidget* pad : {HebrewPad, GreekPad, EnochianPad, CustomPad})
        if (pad && pad->isVisible()) placeKeypadBelow(*pad, *this);
}

void TfrmNumerel::keypadClosed() {
    show();
    raise();
    activateWindow();
}

void TfrmNumerel::keypadKey(const QString& insertion, const QString& caption) {
    // The letters go at the end, whatever the caret; the names follow the description.
    AlphaSource->setPlainText(AlphaSource->toPlainText() + insertion);
    Descr->setText(Descr->text() + QLatin1Char(' ') + caption);
    activateWindow();
    raise();
}

// ---------------------------------------------------------------- outside programs and help

void TfrmNumerel::Sivrano1Click() {
    if (fileExists(state.WordListFile()) && !state.procSaveWordList()) return;  // the add-on must read every word
    const QString program = shownText(joinPath(state.programFolder(), "sivrano"));
    AddOnRunning = true;
    setEnabled(false);
    const ProgramRun run = desktop.runAndWait(program, {shownText(state.ActiveTable)});
    setEnabled(true);
    AddOnRunning = false;
    if (!run.started) {
        prompts.error(this, QStringLiteral("Advanced Import could not start %1: %2").arg(program, run.error));
    } else if (!run.error.isEmpty() || run.exitCode != 0) {
        prompts.error(this, QStringLiteral("Advanced Import ended with an error (exit code %1). The word list is read "
                                           "again as it is now.")
                                .arg(run.exitCode));
    }
    state.LoadedTable.clear();
    state.procLoadEvalTable();
}

void TfrmNumerel::Calculator1Click() { desktop.startDetached(kCalculatorPrograms); }

void TfrmNumerel::CharMap1Click() { desktop.startDetached(kCharMapPrograms); }

void TfrmNumerel::SpeedButton6Click() {
    if (fileExists(state.WordListFile())) state.procSaveWordList();
    desktop.openFolder(shownText(state.listedFolder()));
}

void TfrmNumerel::Topics1Click() { desktop.showHelp(this, 0); }

void TfrmNumerel::showContextHelp() {
    QWidget* start = QApplication::focusWidget();
    // A keypad's controls take no focus; when its window has the keyboard,
    // its own topic applies.
    for (QWidget* pad : {HebrewPad, GreekPad, EnochianPad, CustomPad})
        if (pad && pad->windowHandle() && pad->windowHandle() == QGuiApplication::focusWindow()) start = pad;
    for (QObject* at = start; at; at = at->parent()) {
        const QVariant topic = at->property(kHelpProperty);
        if (topic.isValid()) {
            desktop.showHelp(this, topic.toInt());
            return;
        }
    }
    desktop.showHelp(this, kHelpCalculator);
}

void TfrmNumerel::About1Click() {
    TAboutBox box(this);
    box.label()->setText(QStringLiteral("Numerel ver %1").arg(QString::fromLatin1(kProgramVersion)));
    prompts.showModal(box);
}

void TfrmNumerel::btnShowEvalClick() {
    if (!ZelD) return;
    if (ZelD->isVisible()) {
        ZelD->hide();
    } else {
        ZelD->show();
    }
    activateWindow();
    raise();
}

void TfrmNumerel::Whatsthis1Click() {
    if (!WhatsThisTarget) return;
    const QString name = WhatsThisTarget->objectName();
    for (const WhatsThisText& entry : kWhatsThis) {
        if (name == QLatin1String(entry.control)) {
            auto* hint = new TfrmHint(*this, QString::fromLatin1(entry.text));
            hint->show();
            return;
        }
    }
}

// ---------------------------------------------------------------- clipboard

void TfrmNumerel::inputMenuAboutToShow() {
    const bool selected = AlphaSource->textCursor().hasSelection();
    PopupCut->setEnabled(selected);
    PopupCopy->setEnabled(selected);
    PopupPaste->setEnabled(!desktop.clipboardText().isEmpty());
}

void TfrmNumerel::Cut1Click() {
    QTextCursor cursor = AlphaSource->textCursor();
    if (!cursor.hasSelection()) return;
    desktop.setClipboardText(cursor.selectedText());
    cursor.removeSelectedText();
}

void TfrmNumerel::Copy1Click() {
    const QTextCursor cursor = AlphaSource->textCursor();
    if (cursor.hasSelection()) desktop.setClipboardText(cursor.selectedText());
}

void TfrmNumerel::Paste1Click() {
    const QString text = desktop.clipboardText();
    if (!text.isEmpty()) AlphaSource->insertPlainText(text);
}

void TfrmNumerel::SelectAll1Click() { AlphaSource->selectAll(); }

}  // namespace numerel
