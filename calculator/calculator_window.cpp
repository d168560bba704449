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
#include "numerel_build_info.h"
#include "platform/desktop.h"
#include "platform/file_list_box.h"
#include "platform/kept_copies_offer.h"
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
constexpr int kHelpTableList = 2;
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
    const char* name;  // as the messages say it
    const char* menuItem;
    const char* menuCaption;
    Qt::Key shortcut;
    const char* keypadItem;  // Set Keypad Table; none for English
};

constexpr SystemInfo kSystems[] = {
    {NumerelSystem::Enochian, "Enochian", "Enochian1", "&Enochian", Qt::Key_F5, "Enochian2"},
    {NumerelSystem::Greek, "Greek", "Greek1", "&Greek", Qt::Key_F6, "Greek2"},
    {NumerelSystem::Hebrew, "Hebrew", "Hebrew1", "&Hebrew", Qt::Key_F7, "Hebrew2"},
    {NumerelSystem::Custom, "Custom", "Custom1", "&Custom", Qt::Key_F8, "Custom2"},
    {NumerelSystem::English, "English", "English1", "E&nglish", Qt::Key_F9, nullptr},
};

const SystemInfo& infoOf(NumerelSystem system) {
    for (const SystemInfo& info : kSystems)
        if (info.system == system) return info;
    return kSystems[0];
}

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

// Calls procEnable on every way out of a busy command.
class EnableOnExit {
public:
    explicit EnableOnExit(TfrmNumerel& window) : window_(window) {}
    ~EnableOnExit() { window_.procEnable(); }
    EnableOnExit(const EnableOnExit&) = delete;
    EnableOnExit& operator=(const EnableOnExit&) = delete;

private:
    TfrmNumerel& window_;
};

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

TfrmNumerel::TfrmNumerel(Prompts& prompts, Desktop& desktop, ProgramFolders folders, QWidget* parent)
    : QMainWindow(parent), prompts(prompts), desktop(desktop), Folders(std::move(folders)) {
    SettingsRead = SettingsWrite = Folders.settingsFile(kSettingsFileName);
    setObjectName(QStringLiteral("frmNumerel"));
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

    flbTSelectActiveTable = new FileListBox(".tab", panCalc);
    flbTSelectActiveTable->setObjectName(QStringLiteral("flbTSelectActiveTable"));
    const QString listHint = QStringLiteral("Select the active table from this list to be used for evaluations");
    flbTSelectActiveTable->setToolTip(listHint);
    flbTSelectActiveTable->setStatusTip(listHint);
    flbTSelectActiveTable->setProperty(kHelpProperty, kHelpTableList);
    flbTSelectActiveTable->hide();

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
        QAction* action = makeAction(info.keypadItem, QString::fromLatin1(info.name),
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
        // Reports are exported beside the tables, or were saved in the program's folder
        // (the user's Numerel folder when installed).
        TfrmRpt window(prompts, {DataPath, Folders.home}, this);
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
    SettingsFile file(SettingsRead);
    CalculatorSettings s = readCalculatorSettings(file.readSection(kSettingsSection), Folders.home);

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

    AddWordOnCalc = s.AddWordOnCalc;
    ShowHintsOption = s.ShowHints;
    SortGridsByWord = s.SortGridsByWord;
    // Names that differ only in case from the files are found as they are.
    EnglishTable = findFileNoCase(s.EnglishTable);
    EnochianTable = findFileNoCase(s.EnochianTable);
    GreekTable = findFileNoCase(s.GreekTable);
    HebrewTable = findFileNoCase(s.HebrewTable);
    CustomTable = findFileNoCase(s.CustomTable);
    ActiveTable = findFileNoCase(s.LastTable);
    InputFontName = QString::fromStdString(s.InputFontName);
    InputFontSize = s.InputFontSize;
    AlphaSource->setFixedHeight(s.InputWindowSize);
    AlphaSource->setMinimumHeight(8);
    AlphaSource->setMaximumHeight(QWIDGETSIZE_MAX);
    Splitter1->setSizes({s.InputWindowSize, std::max(panCalc->minimumHeight(), s.Height)});

    if (s.NewVersion) prompts.information(this, QStringLiteral("Thank you for trying this new version!"));
    DataPath = folderOf(ActiveTable);
    applyOptions(s.ShowTools);
}

void TfrmNumerel::applyOptions(bool showTools) {
    btnCAddWord->setVisible(!AddWordOnCalc);
    Toolbar->setVisible(showTools);
    QFont font(InputFontName);
    font.setPointSize(InputFontSize);
    AlphaSource->setFont(font);
}

void TfrmNumerel::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (Shown) return;
    Shown = true;
    FormShow();
}

void TfrmNumerel::FormShow() {
    offerKeptCopies(prompts, this);
    pointTableListsAt(DataPath);
    procLoadEvalTable();
    // The keypad of the active table's system opens with it.
    for (NumerelSystem system : {NumerelSystem::Greek, NumerelSystem::Enochian, NumerelSystem::Hebrew,
                                 NumerelSystem::Custom}) {
        if (ActiveTable == systemTable(system)) openKeypad(system);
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
    if (fileExists(WordListFile()) && !procSaveWordList()) {
        const QString question = QStringLiteral("The new words of %1 could not be saved. Close Numerel anyway?")
                                     .arg(shownText(WordListFile()));
        if (prompts.question(this, question) != Answer::Yes) return false;
    }
    return true;
}

bool TfrmNumerel::writeSettings() {
    CalculatorSettings s;
    const QRect frame = frameGeometry();
    s.Top = frame.top();
    s.Left = frame.left();
    s.Width = width();
    s.Height = height();
    s.AddWordOnCalc = AddWordOnCalc;
    s.ShowHints = ShowHintsOption;
    s.ShowTools = !Toolbar->isHidden();
    s.SortGridsByWord = SortGridsByWord;
    s.EnglishTable = EnglishTable;
    s.EnochianTable = EnochianTable;
    s.HebrewTable = HebrewTable;
    s.GreekTable = GreekTable;
    s.CustomTable = CustomTable;
    s.LastTable = ActiveTable;
    s.InputFontName = InputFontName.toStdString();
    s.InputFontSize = InputFontSize;
    s.InputWindowSize = AlphaSource->height();
    return writeSettingsValues(calculatorSettingsToWrite(s, DataPath));
}

bool TfrmNumerel::writeSettingsValues(const std::vector<std::pair<std::string, std::string>>& values) {
    try {
        SettingsFile(SettingsWrite).writeAll(kSettingsSection, values);
        SettingsRead = SettingsWrite;
        return true;
    } catch (const NumerelError& e) {
        prompts.error(this, QStringLiteral("Unable to write to %1\n%2").arg(shownText(SettingsWrite), shownText(e.what())));
        return false;
    }
}

QFont TfrmNumerel::inputFont() const { return AlphaSource->font(); }

void TfrmNumerel::setInputFont(const QFont& font) {
    AlphaSource->setFont(font);
    InputFontName = font.family();
    InputFontSize = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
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

void TfrmNumerel::procDisable() {
    if (!CursorBusy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        CursorBusy = true;
    }
    Busy = true;
}

void TfrmNumerel::procEnable() {
    if (CursorBusy) {
        QGuiApplication::restoreOverrideCursor();
        CursorBusy = false;
    }
    AlphaSource->setFocus();
    AlphaSource->selectAll();
    PanelMsg({});
    rebuildSelectTableMenu();
    Busy = false;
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

// ---------------------------------------------------------------- table and word list

void TfrmNumerel::procLoadEvalTable() {
    procDisable();
    EnableOnExit enable(*this);

    // The list is written before the calculator leaves its table; if it
    // cannot be, the calculator stays with the table the words belong to.
    if (fileExists(WordListFile()) && !procSaveWordList()) {
        ActiveTable = LoadedTable;
        return;
    }
    ActiveTable = findFileNoCase(ActiveTable);
    if (ActiveTable == LoadedTable) return;
    const std::string previousTable = LoadedTable;
    LoadedTable = ActiveTable;

    if (!fileExists(ActiveTable)) {
        flbTSelectActiveTable->refresh();
        const std::string first = flbTSelectActiveTable->fullPath(0);
        if (first.empty() || !fileExists(first)) {
            prompts.warning(this, QStringLiteral("No Tables in folder.  Select Tables/New"));
            setCaption({});
            return;
        }
        flbTSelectActiveTable->setCurrentRow(0);
        ActiveTable = first;
        LoadedTable = ActiveTable;
    }

    PanelMsg(QStringLiteral("Loading table"));
    setCaption(ActiveTable);
    // On any failure from here on, the table that was loaded stays in charge,
    // with its own word list, so no list is ever saved under another table.
    const auto keepPrevious = [&] {
        ActiveTable = previousTable;
        LoadedTable = previousTable;
        setCaption(previousTable);
    };
    const TableFile file = readTableFile(ActiveTable);
    if (file.status != TableLoadStatus::Ok) {
        keepPrevious();
        prompts.error(this, QStringLiteral("Table Overflow, Reduce the size of your Table!"));
        return;
    }
    EvalTable table;
    try {
        if (!file.lines.empty()) {
            PanelMsg(QStringLiteral("Sorting table"));
            PanelMsg(QStringLiteral("Preparing internal table"));
            table = buildEvalTable(file.lines);
        }
    } catch (const NumerelError&) {
        keepPrevious();
        throw;  // "Range check error" and bad values reach the error box
    }
    Table = std::move(table);
    CasePanel->setText(Table.CaseSensitive ? QStringLiteral("Case Sensitive") : QString());

    PanelMsg(QStringLiteral("Loading word list"));
    if (Words.load(replaceExtension(ActiveTable, ".gdb")) == WordListLoad::Unreadable)
        prompts.error(this, QStringLiteral("Table Overflow, Reduce the size of your Word GDB File!"));
}

bool TfrmNumerel::procSaveWordList() {
    if (!Words.changed()) return true;
    if (!mayRewriteAsUtf8(prompts, this, Words)) return true;  // the user keeps the UTF-16 file as it is
    PanelMsg(QStringLiteral("Saving words"));
    try {
        Words.save();
        return true;
    } catch (const NumerelError& e) {
        prompts.error(this, shownText(e.what()));
        return false;
    }
}

void TfrmNumerel::procStoreWord() {
    Words.storeWord(typedToBytes(AlphaSource->toPlainText()), typedToBytes(Descr->text()), WordTotal);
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
    if (Busy || AlphaSource->toPlainText().isEmpty()) return;
    procDisable();
    EnableOnExit enable(*this);
    const std::string text = evaluatedText(typedToBytes(AlphaSource->toPlainText()), typedToBytes(Descr->text()));
    DecisionLog log;
    const int32_t total = funcEvaluateLogged(text, Table, log);
    showWordTotal(total);
    showRunningTotal(checkedAdd(RunningTotal, total));
    if (AddWordOnCalc) procStoreWord();
    if (ZelD) ZelD->appendDecisions(log);
}

void TfrmNumerel::btnCAddWordClick() {
    if (Busy) return;
    if (!AddWordOnCalc) btnCCalculateClick();
    procDisable();
    EnableOnExit enable(*this);
    procStoreWord();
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

std::string& TfrmNumerel::systemTable(NumerelSystem system) {
    switch (system) {
        case NumerelSystem::Enochian: return EnochianTable;
        case NumerelSystem::Greek: return GreekTable;
        case NumerelSystem::Hebrew: return HebrewTable;
        case NumerelSystem::Custom: return CustomTable;
        case NumerelSystem::English: break;
    }
    return EnglishTable;
}

void TfrmNumerel::pointTableListsAt(const std::string& folder) {
    flbTSelectActiveTable->setDirectory(folder);
    if (ZelU) ZelU->pointListsAt(folder);
    // The menu never offers tables of a folder that is no longer the working one.
    rebuildSelectTableMenu();
}

void TfrmNumerel::runSystem(NumerelSystem system) {
    if (Busy) return;
    hideKeypads();
    procDisable();
    DataPath = folderOf(systemTable(system));
    pointTableListsAt(DataPath);
    ActiveTable = systemTable(system);
    procLoadEvalTable();
    if (system != NumerelSystem::English) openKeypad(system);
}

void TfrmNumerel::rebuildSelectTableMenu() {
    SelectTable1->clear();
    const std::string activeName = fileNameOf(ActiveTable);
    for (const std::string& name : flbTSelectActiveTable->fileNames()) {
        QAction* item = SelectTable1->addAction(shownText(name));
        item->setCheckable(true);
        item->setChecked(name == activeName);
        connect(item, &QAction::triggered, this, [this, name] { SelectTableClick(name); });
    }
}

void TfrmNumerel::SelectTableClick(const std::string& fileName) {
    ActiveTable = joinPath(DataPath, fileName);
    for (NumerelSystem system : {NumerelSystem::Greek, NumerelSystem::Enochian, NumerelSystem::Hebrew,
                                 NumerelSystem::Custom}) {
        if (fileName == fileNameOf(systemTable(system))) {
            runSystem(system);
            break;
        }
    }
    procLoadEvalTable();
}

void TfrmNumerel::setKeypadTable(NumerelSystem system) {
    const QString name = QString::fromLatin1(infoOf(system).name);
    std::string& table = systemTable(system);
    const QString question = QStringLiteral(" Change the default Table for %1 Keypad from %2 to %3?")
                                 .arg(name, shownText(table), shownText(ActiveTable));
    if (prompts.question(this, question) == Answer::Yes) {
        table = ActiveTable;
        prompts.information(this, QStringLiteral("Default Table for %1 Keypad is now set to %2").arg(name, shownText(table)));
    } else {
        PanelMsg(QStringLiteral("Default table change canceled"));
    }
}

void TfrmNumerel::SpeedButton5Click() {
    const QString start = shownText(defaultDataPath(Folders.home));
    for (;;) {
        const QString chosen = prompts.chooseFolder(this, QStringLiteral("Change working folder"), start);
        if (chosen.isEmpty()) return;
        DataPath = pathToBytes(chosen);
        while (DataPath.size() > 1 && DataPath.back() == '/') DataPath.pop_back();
        if (fileExists(WordListFile())) procSaveWordList();
        pointTableListsAt(DataPath);
        if (!flbTSelectActiveTable->fileNames().empty()) {
            ActiveTable = flbTSelectActiveTable->fullPath(0);
            procLoadEvalTable();
            return;
        }
        prompts.information(this, QStringLiteral("This Folder does not contain Gematria Data.  Please select another!"));
    }
}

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
    auto* pad = new TfrmPadCust(prompts, [this] { return DataPath; }, this);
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
    if (fileExists(WordListFile()) && !procSaveWordList()) return;  // the add-on must read every word
    const QString program = shownText(joinPath(Folders.programs, "sivrano"));
    AddOnRunning = true;
    setEnabled(false);
    const ProgramRun run = desktop.runAndWait(program, {shownText(ActiveTable)});
    setEnabled(true);
    AddOnRunning = false;
    if (!run.started) {
        prompts.error(this, QStringLiteral("Advanced Import could not start %1: %2").arg(program, run.error));
    } else if (!run.error.isEmpty() || run.exitCode != 0) {
        prompts.error(this, QStringLiteral("Advanced Import ended with an error (exit code %1). The word list is read "
                                           "again as it is now.")
                                .arg(run.exitCode));
    }
    LoadedTable.clear();
    procLoadEvalTable();
}

void TfrmNumerel::Calculator1Click() { desktop.startDetached(kCalculatorPrograms); }

void TfrmNumerel::CharMap1Click() { desktop.startDetached(kCharMapPrograms); }

void TfrmNumerel::SpeedButton6Click() {
    if (fileExists(WordListFile())) procSaveWordList();
    desktop.openFolder(shownText(flbTSelectActiveTable->directory()));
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
    box.label()->setText(QStringLiteral("Numerel ver %1").arg(QString::fromLatin1(kNumerelVersion)));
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
