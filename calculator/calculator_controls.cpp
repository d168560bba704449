// The calculator's controls, tool bar and menus, built from the description
// tables below.
#include "calculator/calculator_window.h"

#include <limits>

#include <QHelpEvent>
#include <QToolTip>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolBar>
#include <QVBoxLayout>


#include "calculator/calculator_help.h"
#include "maintenance/utilities_window.h"
#include "windows/decisions_window.h"

namespace numerel {

namespace {

using Command = CalculatorWindow::Command;

// The message panel: a text longer than the panel ends in "…" instead of
// being cut off, and its tip and accessible name give it whole. Its text
// stays the whole message.
class MessageLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawFrame(&painter);
        const QRect room = contentsRect().adjusted(margin() + 2, 0, -margin() - 2, 0);
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            const bool cut = fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 2 * margin() - 4;
            if (cut) QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
            else QToolTip::hideText();
            return true;
        }
        return QLabel::event(event);
    }
};

// A tool-bar button: its face is a picture of the style, or a letter in a
// font when letter is set. A null name is a separator.
struct ToolButton {
    // Becomes the object name of both the action and the button the tool bar makes for it.
    const char* name;
    const char* hint;  // also its caption
    QStyle::StandardPixmap picture;
    // Zero selects the picture; any other value is drawn by letterIcon, and the picture is then
    // ignored.
    char16_t letter;
    // Read only when letter is set, so the picture buttons leave it null.
    const char* family;
    Command run;
};

constexpr const char* kSans = "DejaVu Sans";
constexpr ToolButton kSeparator = {nullptr, nullptr, QStyle::SP_CustomBase, 0, nullptr, nullptr};
// Where the systems' buttons go, in their tool-bar order.
constexpr const char* kSystemButtonsHere = "systems";
constexpr ToolButton kSystemButtons = {kSystemButtonsHere, nullptr, QStyle::SP_CustomBase, 0, nullptr, nullptr};

// Brings up the utilities window on the given page, or does nothing when there is no such window.
// It is placed only while hidden, so one that is already on the screen keeps its position when
// another page is asked for.
void openUtilities(CalculatorWindow& window, UtilitiesWindow::Page page) {
    UtilitiesWindow* utilities = window.utilitiesWindow();
    if (!utilities) return;
    if (!utilities->isVisible()) window.placeOpenedWindow(*utilities);
    utilities->openOn(page);
}

// The tool bar, left to right.
const ToolButton kToolBar[] = {
    {"SpeedButton7", "Copy to clipboard", QStyle::SP_FileDialogDetailedView, 0, nullptr,
     [](CalculatorWindow& w) { w.copySelection(); }},
    {"SpeedButton8", "Paste from Clipboard", QStyle::SP_DialogOpenButton, 0, nullptr,
     [](CalculatorWindow& w) { w.pasteText(); }},
    kSeparator,
    kSystemButtons,
    kSeparator,
    {"btnShowEval", "Show evaluation", QStyle::SP_CustomBase, u'\u261B', kSans,
     [](CalculatorWindow& w) { w.showDecisions(); }},
    {"SpeedButtonCompare", "Compare tables", QStyle::SP_CustomBase, u'\u2261', kSans,
     [](CalculatorWindow& w) { w.openCompare(); }},
    {"SpeedButton2", "Create reports", QStyle::SP_FileDialogContentsView, 0, nullptr,
     [](CalculatorWindow& w) { openUtilities(w, UtilitiesWindow::GenerateReports); }},
    {"SpeedButton1", "Table Maintenance", QStyle::SP_FileDialogListView, 0, nullptr,
     [](CalculatorWindow& w) { openUtilities(w, UtilitiesWindow::TableMaintenance); }},
    {"ToolbarButton971", "Program options", QStyle::SP_ComputerIcon, 0, nullptr,
     [](CalculatorWindow& w) { openUtilities(w, UtilitiesWindow::ProgramOptions); }},
    {"SpeedButton4", "Advanced import", QStyle::SP_ArrowDown, 0, nullptr, [](CalculatorWindow& w) { w.startSivrano(); }},
    kSeparator,
    {"SpeedButton5", "Change working folder", QStyle::SP_DirIcon, 0, nullptr,
     [](CalculatorWindow& w) { w.changeFolder(); }},
    {"SpeedButton6", "Explore...", QStyle::SP_DirOpenIcon, 0, nullptr, [](CalculatorWindow& w) { w.exploreFolder(); }},
    {"SpeedButton3", "Launch calculator", QStyle::SP_CustomBase, u'=', kSans,
     [](CalculatorWindow& w) { w.startAnotherCalculator(); }},
};

// Marks a menu entry without a shortcut; addMenuItems turns the zero into an empty key sequence.
constexpr int kNoKey = 0;

// These entries call the same methods as the input field's pop-up menu in createControls, so both
// menus act alike.
const CalculatorWindow::MenuItem kEditMenu[] = {
    {"Cut1", "Cu&t", kNoKey, [](CalculatorWindow& w) { w.cutSelection(); }},
    {"Copy1", "&Copy", kNoKey, [](CalculatorWindow& w) { w.copySelection(); }},
    {"Paste1", "&Paste", kNoKey, [](CalculatorWindow& w) { w.pasteText(); }},
    {"SelectAll1", "Se&lect All", kNoKey, [](CalculatorWindow& w) { w.selectAllText(); }},
};

const CalculatorWindow::MenuItem kUtilitiesMenu[] = {
    {"ShowEvaluation1", "Show &Evaluation", kNoKey, [](CalculatorWindow& w) { w.showDecisions(); }},
    {"CreateReports1", "Create &Reports", kNoKey, [](CalculatorWindow& w) { openUtilities(w, UtilitiesWindow::GenerateReports); }},
    {"SavedReports1", "&Saved Reports...", kNoKey, [](CalculatorWindow& w) { w.openSavedReports(); }},
    {"Compare1", "Com&pare Tables...", (Qt::CTRL | Qt::Key_T).toCombined(), [](CalculatorWindow& w) { w.openCompare(); }},
    {"SearchTexts1", "Search Te&xts...", (Qt::CTRL | Qt::SHIFT | Qt::Key_F).toCombined(),
     [](CalculatorWindow& w) { w.openSearchTexts(); }},
    {"NumberProperties1", "&Number Properties", (Qt::CTRL | Qt::Key_N).toCombined(),
     [](CalculatorWindow& w) { w.openNumberProperties(); }},
    {"TableMaintenance1", "&Table Maintenance", kNoKey,
     [](CalculatorWindow& w) { openUtilities(w, UtilitiesWindow::TableMaintenance); }},
    {"ProgramOptions1", "Program &Options", kNoKey, [](CalculatorWindow& w) { openUtilities(w, UtilitiesWindow::ProgramOptions); }},
    {"Sivrano1", "Advanced &Import", (Qt::CTRL | Qt::Key_G).toCombined(), [](CalculatorWindow& w) { w.startSivrano(); }},
    {"ChangeFolder1", "Change &Folder", kNoKey, [](CalculatorWindow& w) { w.changeFolder(); }},
    {nullptr, nullptr, kNoKey, nullptr},
    {"Calculator1", "&Calculator", Qt::Key_F3, [](CalculatorWindow& w) { w.startAnotherCalculator(); }},
    {"CharMap1", "Char&Map", kNoKey, [](CalculatorWindow& w) { w.openCharacterMap(); }},
    {"LaunchExplorer1", "&Launch Explorer", kNoKey, [](CalculatorWindow& w) { w.exploreFolder(); }},
};

// A tool-bar face: a letter in a font, or a picture of the style.
// Drawn at the highest scale of the screens, so the letter stays sharp there.
QIcon letterIcon(const QString& letter, const QString& family, int pixels) {
    // At a scale of 2 the pixmap holds 32 by 32 device pixels but is still drawn in coordinates
    // from 0 to 16, because the ratio is set on it before painting starts. Without that the letter
    // would fill only a quarter of the face.
    const qreal scale = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(16, 16) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(true);
    painter.setFont(font);
    // The colour is fixed into the picture here, so a later change of palette does not reach an
    // icon already made.
    painter.setPen(QApplication::palette().color(QPalette::ButtonText));
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

// The total fields' font is made small enough that the widest total,
// "-2147483648", shows whole in the field.
void fitTotalsFont(QLineEdit& field) {
    // QLineEdit's own way of filling this option is protected, so the frame is described by hand
    // from the field's rectangle and the style's frame width. The field must therefore have its
    // final geometry before this is called.
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    option.features = QStyleOptionFrame::None;
    const QMargins margins = field.textMargins();
    // QLineEdit keeps two pixels free on either side of its text.
    constexpr int kLineEditMargin = 2;
    // Takes the style's content width, less the text margins and two pixels on each side. A
    // content width of 94 without text margins leaves 90.
    const int room = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field).width() -
                     margins.left() - margins.right() - 2 * kLineEditMargin;
    // The lowest 32-bit value is the longest to print: ten digits and a minus sign.
    const QString widest = QString::number(std::numeric_limits<int32_t>::min());
    QFont font = field.font();
    // Shrinks one pixel at a time until the text is narrower than the room, and stops at 8 pixels
    // even if it still does not fit. A font sized in points reports a pixel size of -1 and would
    // be left as it is.
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(widest) >= room)
        font.setPixelSize(font.pixelSize() - 1);
    field.setFont(font);
}

}  // namespace

// ---------------------------------------------------------------- controls

void CalculatorWindow::createControls() {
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
    AlphaSource->setAccessibleName(QStringLiteral("Word or phrase"));
    AlphaSource->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AlphaSource->setTabChangesFocus(true);
    AlphaSource->setContextMenuPolicy(Qt::CustomContextMenu);
    AlphaSource->setMinimumHeight(8);
    connect(AlphaSource, &InputField::enterPressed, this, &CalculatorWindow::calculate);
    connect(AlphaSource, &QPlainTextEdit::textChanged, this, &CalculatorWindow::followInputInCompare);

    panCalc = new QWidget(Splitter1);
    panCalc->setObjectName(QStringLiteral("panCalc"));
    panCalc->setProperty(kHelpProperty, kHelpCalculator);
    panCalc->setMinimumHeight(68);
    panCalc->installEventFilter(this);
    AlphaSource->installEventFilter(this);  // typing there makes it the keypads' target

    Label1 = new QLabel(QStringLiteral("Description"), panCalc);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 70, 21);

    Descr = new QLineEdit(panCalc);
    Descr->setObjectName(QStringLiteral("Descr"));
    Descr->setGeometry(80, 8, 273, 21);
    const QString descrHint = QStringLiteral("Optional description (will not be evaluated)");
    Descr->setToolTip(descrHint);
    Descr->setStatusTip(descrHint);
    // Screen readers name the field after its label.
    Label1->setBuddy(Descr);
    connect(Descr, &QLineEdit::returnPressed, this, &CalculatorWindow::calculate);

    QFont fixed(QStringLiteral("Fixedsys"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFamilies({QStringLiteral("Fixedsys"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
    fixed.setPixelSize(15);
    fixed.setBold(true);
    const auto makeTotal = [&](const char* name, int x, const QString& hint) {
        auto* field = new QLineEdit(QStringLiteral("0"), panCalc);
        field->setObjectName(QString::fromLatin1(name));
        field->setGeometry(x, 36, 98, 26);
        field->setReadOnly(true);
        field->setFont(fixed);
        // Reached with Tab (a click leaves the focus where it is), so a
        // screen reader can read the total out; its name says which it is.
        field->setFocusPolicy(Qt::TabFocus);
        field->setAccessibleName(hint);
        QPalette grey = field->palette();
        grey.setColor(QPalette::Base, grey.color(QPalette::Window).darker(110));
        field->setPalette(grey);
        field->setToolTip(hint);
        field->setStatusTip(hint);
        return field;
    };
    NumberSource = makeTotal("NumberSource", 10, QStringLiteral("Word total"));
    EdTot = makeTotal("EdTot", 112, QStringLiteral("Running total"));
    fitTotalsFont(*NumberSource);
    EdTot->setFont(NumberSource->font());
    // A double click on a total tells what it is.
    NumberSource->installEventFilter(this);
    EdTot->installEventFilter(this);

    const auto makeButton = [&](const char* name, const QString& caption, int x, int width, const QString& hint) {
        auto* button = new QPushButton(caption, panCalc);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(x, 36, width, 26);
        button->setToolTip(hint);
        button->setStatusTip(hint);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        return button;
    };
    btnCCalculate = makeButton("btnCCalculate", QStringLiteral("Calc"), 214, 54, QStringLiteral("Perform the evaluation"));
    btnCAddWord = makeButton("btnCAddWord", QStringLiteral("Save"), 269, 54,
                             QStringLiteral("Store word in this tables word list"));
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("CE"), 324, 26, QStringLiteral("Clear entry"));
    btbCClear = makeButton("btbCClear", QStringLiteral("CA"), 351, 26, QStringLiteral("Clear All"));
    btnCCalculate->setDefault(true);
    connect(btnCCalculate, &QPushButton::clicked, this, &CalculatorWindow::calculate);
    connect(btnCAddWord, &QPushButton::clicked, this, &CalculatorWindow::saveWord);
    connect(BitBtn1, &QPushButton::clicked, this, &CalculatorWindow::clearEntry);
    connect(btbCClear, &QPushButton::clicked, this, &CalculatorWindow::clearAll);
    setTabOrder(Descr, NumberSource);
    setTabOrder(NumberSource, EdTot);
    setTabOrder(EdTot, btnCCalculate);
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
    MessagePanel = new MessageLabel(panStat);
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
    PopupCut = PopupMenu1->addAction(QStringLiteral("Cut"), this, &CalculatorWindow::cutSelection);
    PopupCopy = PopupMenu1->addAction(QStringLiteral("Copy"), this, &CalculatorWindow::copySelection);
    PopupPaste = PopupMenu1->addAction(QStringLiteral("Paste"), this, &CalculatorWindow::pasteText);
    PopupMenu1->addAction(QStringLiteral("Select all"), this, &CalculatorWindow::selectAllText);
    PopupCut->setObjectName(QStringLiteral("PopupCut"));
    PopupCopy->setObjectName(QStringLiteral("PopupCopy"));
    PopupPaste->setObjectName(QStringLiteral("PopupPaste"));
    connect(PopupMenu1, &QMenu::aboutToShow, this, &CalculatorWindow::inputMenuAboutToShow);
    connect(AlphaSource, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(AlphaSource->mapToGlobal(at)); });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* whatsThis = PopupMenu2->addAction(QStringLiteral("&Whats this?"), this, &CalculatorWindow::startWhatsThis);
    whatsThis->setObjectName(QStringLiteral("Whatsthis1"));
    for (QPushButton* button : {btnCCalculate, btnCAddWord, BitBtn1, btbCClear}) {
        connect(button, &QWidget::customContextMenuRequested, this, [this, button](const QPoint& at) {
            WhatsThisTarget = button;
            PopupMenu2->popup(button->mapToGlobal(at));
        });
    }
}

// Makes an action owned by the window, whose object name lets findChild locate it later. It is not
// yet attached to anything: the caller must add it to a menu, a tool bar or the window, or its
// shortcut will not work.
QAction* CalculatorWindow::makeAction(const char* name, const QString& caption, const QString& hint,
                                 const QKeySequence& shortcut) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    // With an empty hint the action keeps Qt's default tool tip, taken from the caption, and has
    // no status text.
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // The shortcut then works while any window of the program is active, not only this one.
        // The same key must not be given to a second action, since Qt treats that as ambiguous and
        // triggers neither.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    return action;
}

// Creates the bar empty. Its buttons are added in createMenus, which uses this pointer, so this
// method has to run before that one.
void CalculatorWindow::createToolBar() {
    Toolbar = new QToolBar(QStringLiteral("Toolbar"), this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    // Small faces, so that every button fits the window's default width.
    Toolbar->setIconSize(QSize(16, 16));
    // Removes the style's spacing around the buttons, which together with the small icons saves
    // width.
    Toolbar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; } QToolButton { padding: 0px; margin: 0px; }"));
    addToolBar(Qt::TopToolBarArea, Toolbar);
}

// Turns a table of entries into actions at the end of the menu, in table order. An entry with a
// null name becomes a separator, and its other fields are not read.
void CalculatorWindow::addMenuItems(QMenu& menu, std::span<const MenuItem> items) {
    for (const MenuItem& item : items) {
        if (!item.name) {
            menu.addSeparator();
            continue;
        }
        // Ctrl+T, for example, is stored as a single int holding modifier and key, and
        // fromCombined splits it again.
        const QKeySequence shortcut = item.shortcut ? QKeySequence(QKeyCombination::fromCombined(item.shortcut))
                                                    : QKeySequence();
        QAction* action = makeAction(item.name, QString::fromUtf8(item.caption), {}, shortcut);
        const Command run = item.run;
        // Passing the window as the context object ends the connection when the window is
        // destroyed, so the captured pointer cannot be used after that.
        connect(action, &QAction::triggered, this, [this, run] { run(*this); });
        menu.addAction(action);
    }
}

void CalculatorWindow::createMenus() {
    QStyle* style = this->style();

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
    addMenuItems(*edit, kEditMenu);

    const auto addToolButton = [this](const char* name, const QString& hint, const QIcon& icon, auto run) {
        auto* action = makeAction(name, hint, hint);
        action->setIcon(icon);
        connect(action, &QAction::triggered, this, run);
        Toolbar->addAction(action);
        Toolbar->widgetForAction(action)->setObjectName(QString::fromLatin1(name));
    };
    for (const ToolButton& button : kToolBar) {
        if (!button.name) {
            Toolbar->addSeparator();
        } else if (button.name == kSystemButtonsHere) {
            for (const SystemRow* row : systemsBy(&SystemRow::toolBarPlace)) {
                const NumerelSystem system = row->system;
                addToolButton(row->toolButton, QString::fromLatin1(row->name) + QStringLiteral(" System"),
                              letterIcon(QString(QChar(row->toolFace)), QString::fromLatin1(row->toolFaceFamily), 14),
                              [this, system] { runSystem(system); });
            }
        } else {
            const QIcon icon = button.letter
                                   ? letterIcon(QString(QChar(button.letter)), QString::fromLatin1(button.family), 14)
                                   : style->standardIcon(button.picture);
            const Command run = button.run;
            addToolButton(button.name, QString::fromUtf8(button.hint), icon, [this, run] { run(*this); });
        }
    }

    // System.
    QMenu* systemMenu = menuBar()->addMenu(QStringLiteral("S&ystem"));
    systemMenu->setObjectName(QStringLiteral("System1"));
    for (const SystemRow& row : systemRows()) {
        QAction* action = makeAction(row.menuItem, QString::fromLatin1(row.menuCaption), {}, QKeySequence(row.shortcut));
        const NumerelSystem system = row.system;
        connect(action, &QAction::triggered, this, [this, system] { runSystem(system); });
        if (system == NumerelSystem::Custom) {
            action->setProperty(kHelpProperty, kHelpCustom);
        } else if (row.hasKeypad()) {
            action->setProperty(kHelpProperty, kHelpSystems);
        }
        systemMenu->addAction(action);
    }
    QMenu* keypadTable = systemMenu->addMenu(QStringLiteral("&Set Keypad Table"));
    keypadTable->setObjectName(QStringLiteral("SetKeypadTable1"));
    for (const SystemRow& row : systemRows()) {
        if (!row.hasKeypad()) continue;
        QAction* action = makeAction(row.keypadItem, QString::fromLatin1(row.name),
                                     QStringLiteral("Sets Default Table for Keypad to current table"));
        const NumerelSystem system = row.system;
        connect(action, &QAction::triggered, this, [this, system] { setKeypadTable(system); });
        keypadTable->addAction(action);
    }

    SelectTable1 = menuBar()->addMenu(QStringLiteral("&Select table"));
    SelectTable1->setObjectName(QStringLiteral("SelectTable1"));
    // The working folder is read again each time, so new tables are offered.
    connect(SelectTable1, &QMenu::aboutToShow, this, [this] { state.pointTableListsAt(state.listedFolder()); });

    QMenu* utilities = menuBar()->addMenu(QStringLiteral("&Utilities"));
    utilities->setObjectName(QStringLiteral("Utilities1"));
    addMenuItems(*utilities, kUtilitiesMenu);
    // Show Evaluation ticks while the decisions window is shown, however it was closed.
    QAction* showEvaluation = findChild<QAction*>(QStringLiteral("ShowEvaluation1"));
    showEvaluation->setCheckable(true);
    connect(utilities, &QMenu::aboutToShow, this,
            [this, showEvaluation] { showEvaluation->setChecked(ZelD && ZelD->isVisible()); });

    // Help.
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    QAction* topics = makeAction("Topics1", QStringLiteral("&Topics"), {}, QKeySequence(Qt::Key_F1));
    connect(topics, &QAction::triggered, this, &CalculatorWindow::showHelpTopics);
    help->addAction(topics);
    QAction* about = makeAction("About1", QStringLiteral("&About Numerel"), {});
    connect(about, &QAction::triggered, this, &CalculatorWindow::showAbout);
    help->addAction(about);
    // Help on the part that has the focus.
    QAction* contextHelp = makeAction("ContextHelp1", QStringLiteral("Help on this"), {},
                                      QKeySequence(Qt::SHIFT | Qt::Key_F1));
    connect(contextHelp, &QAction::triggered, this, &CalculatorWindow::showContextHelp);
    addAction(contextHelp);
}

}  // namespace numerel
