#include "maintenance/utilities_window.h"

#include <QAction>
#include <QCheckBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "calculator/calculator_settings.h"
#include "calculator/calculator_view.h"
#include "calculator/workspace.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/desktop.h"
#include "platform/file_list_box.h"
#include "platform/fonts.h"
#include "platform/prompts.h"
#include "platform/settings_file.h"
#include "platform/text_encoding.h"

namespace numerel {

namespace {

constexpr int kHelpReports = 3;
constexpr int kHelpMaintenance = 2;
constexpr int kHelpOptions = 4;

constexpr int kColumnWidth = 121;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 22;

void setHint(QWidget* widget, const QString& hint) {
    // Hints go to the calculator's message panel, never as pop-up tips.
    widget->setStatusTip(hint);
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    setHint(box, hint);
    return box;
}

}  // namespace

TZelU::TZelU(Workspace& workspace, CalculatorView& calculator, Prompts& prompts, Desktop& desktop,
             TQRListForm* printedList)
    : QWidget(&calculator.calculatorWindow(), Qt::Tool), state(workspace), calc(calculator), prompts(prompts), desktop(desktop), QRListForm(printedList) {
    setObjectName(QStringLiteral("ZelU"));
    // The lists follow the working folder without choosing a table.
    connect(&state, &Workspace::tableListsMoved, this, &TZelU::pointListsAt);
    setWindowTitle(QStringLiteral("Utilities"));
    setFont(fontNamed(QStringLiteral("Arial"), QFont::SansSerif, 11));
    // Placed by the calculator when it opens the window, where it covers
    // none of the calculator's windows.
    resize(464, 305);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    auto* reports = new QWidget(PageControl1);
    reports->setObjectName(QStringLiteral("TabSheet2"));
    auto* maintenance = new QWidget(PageControl1);
    maintenance->setObjectName(QStringLiteral("TabSheet1"));
    auto* options = new QWidget(PageControl1);
    options->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(reports, QStringLiteral("Generate Reports"));
    PageControl1->addTab(maintenance, QStringLiteral("Table Maintenance"));
    PageControl1->addTab(options, QStringLiteral("Program Options"));

    // The page control's menu serves every control on it without one of its own.
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    PageControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PageControl1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(PageControl1->mapToGlobal(at)); });

    createReportsTab(reports);
    createMaintenanceTab(maintenance);
    createOptionsTab(options);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TZelU::PageControl1Change);
    createReportCommands();
    createMaintenanceCommands();
    FormCreate();
}

TZelU::~TZelU() = default;

QPushButton* TZelU::columnButton(QWidget* column, const char* name, const QString& caption, const QString& hint,
                                 int top) {
    auto* button = new QPushButton(caption, column);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(4, top, kButtonWidth, kButtonHeight);
    if (!hint.isEmpty()) setHint(button, hint);
    return button;
}

void TZelU::createReportsTab(QWidget* page) {
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 4, 4);
    auto* column = new QWidget(page);
    column->setFixedWidth(kColumnWidth);
    column->setMinimumHeight(250);
    btnRAll = columnButton(column, "btnRAll", QStringLiteral("&All Words"),
                           QStringLiteral("View all the words in selected table(s)"), 8);
    btnRWord = columnButton(column, "btnRWord", QStringLiteral("Select by &Word"),
                            QStringLiteral("View words that begin with a string of letters"), 32);
    btnRValue = columnButton(column, "btnRValue", QStringLiteral("Select by &Values"),
                             QStringLiteral("View words with a certain value or range of values"), 56);
    btnRDesc = columnButton(column, "btnRDesc", QStringLiteral("Select by &Description"),
                            QStringLiteral("View words that have descriptions containing certain words"), 80);
    btnHelpR = columnButton(column, "btnHelpR", QStringLiteral("&Help"), {}, 104);
    connect(btnHelpR, &QPushButton::clicked, this, [this] { desktop.showHelp(this, kHelpReports); });

    auto* heading = new QLabel(QStringLiteral("-- Report Options --"), column);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont italic = heading->font();
    italic.setItalic(true);
    heading->setFont(italic);
    heading->setGeometry(4, 132, kButtonWidth + 6, 16);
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
        box->setGeometry(4, top, kColumnWidth - 4, 18);
        top += 19;
    }
    // A font wider than the one the column was drawn for must not cut the
    // captions: the column grows to the widest of them.
    int width = kButtonWidth;
    for (QPushButton* button : {btnRAll, btnRWord, btnRValue, btnRDesc, btnHelpR})
        width = std::max(width, button->sizeHint().width());
    for (QCheckBox* box : {WordSort, FontMapping, cbText, cbPreview, TableTitle})
        width = std::max(width, box->sizeHint().width());
    for (QPushButton* button : {btnRAll, btnRWord, btnRValue, btnRDesc, btnHelpR})
        button->resize(width, kButtonHeight);
    for (QCheckBox* box : {WordSort, FontMapping, cbText, cbPreview, TableTitle}) box->resize(width, 18);
    column->setFixedWidth(std::max(kColumnWidth, width + 8));
    cbText->setChecked(true);
    cbPreview->setChecked(true);
    connect(WordSort, &QCheckBox::toggled, this, &TZelU::WordSortClick);
    connect(TableTitle, &QCheckBox::toggled, this, &TZelU::WordSortClick);
    connect(cbText, &QCheckBox::toggled, this, &TZelU::cbTextClick);

    flbRSelectedTables = new FileListBox(".tab", page);
    flbRSelectedTables->setObjectName(QStringLiteral("flbRSelectedTables"));
    flbRSelectedTables->setAccessibleName(QStringLiteral("Tables to report on"));
    flbRSelectedTables->setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHint(flbRSelectedTables, QStringLiteral("Select one or more tables"));
    row->addWidget(column);
    row->addWidget(flbRSelectedTables, 1);
}

void TZelU::createMaintenanceTab(QWidget* page) {
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 4, 4);
    auto* column = new QWidget(page);
    column->setFixedWidth(kColumnWidth);
    column->setMinimumHeight(200);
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
    connect(BitBtn1, &QPushButton::clicked, this, [this] { desktop.showHelp(this, kHelpMaintenance); });
    connect(btnAdvancedImport, &QPushButton::clicked, this, &TZelU::btnAdvancedImportClick);

    flbTSelectActiveTable = new FileListBox(".tab", page);
    flbTSelectActiveTable->setObjectName(QStringLiteral("flbTSelectActiveTable"));
    flbTSelectActiveTable->setAccessibleName(QStringLiteral("Tables"));
    flbTSelectActiveTable->setSelectionMode(QAbstractItemView::SingleSelection);
    setHint(flbTSelectActiveTable, QStringLiteral("Select active table from this list"));
    flbTSelectActiveTable->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    connect(flbTSelectActiveTable, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(flbTSelectActiveTable->viewport()->mapToGlobal(at)); });
    connect(flbTSelectActiveTable, &QListWidget::currentRowChanged, this, &TZelU::flbTSelectActiveTableChange);
    row->addWidget(column);
    row->addWidget(flbTSelectActiveTable, 1);
}

void TZelU::createOptionsTab(QWidget* page) {
    AutoAdd = checkBox(page, "AutoAdd", QStringLiteral("Auto Add"), QStringLiteral("Adds words to database as calculated"));
    AutoAdd->setGeometry(12, 16, 120, 17);
    ShowToolBar = checkBox(page, "ShowToolBar", QStringLiteral("Show Tool Bar"), QStringLiteral("Toggle tool bar display"));
    ShowToolBar->setGeometry(12, 32, 120, 17);
    Button1 = columnButton(page, "Button1", QStringLiteral("Restore Defaults"), QStringLiteral("Resets default screen size"), 92);
    btnHelp = columnButton(page, "btnHelp", QStringLiteral("&Help"), {}, 116);
    Button2 = new QPushButton(QStringLiteral("Set Input Font.."), page);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(144, 12, kButtonWidth, kButtonHeight + 4);
    setHint(Button2, QStringLiteral("Change input area font"));
    fontlabel = new QLabel(page);
    fontlabel->setObjectName(QStringLiteral("fontlabel"));
    fontlabel->setGeometry(144, 52, 300, 60);
    fontlabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(AutoAdd, &QCheckBox::toggled, this, &TZelU::AutoAddClick);
    connect(ShowToolBar, &QCheckBox::toggled, this, &TZelU::ShowToolBarClick);
    connect(Button1, &QPushButton::clicked, this, &TZelU::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TZelU::Button2Click);
    connect(btnHelp, &QPushButton::clicked, this, [this] { desktop.showHelp(this, kHelpOptions); });
}

// ---------------------------------------------------------------- creation and showing

void TZelU::FormCreate() {
    showFontLabel(calc.inputFont());
    // Reading the lists never chooses a table: FileListBox reads without signals.
    pointListsAt(state.DataPath);
    FontDialog1Font = fontNamed(QStringLiteral("MS Sans Serif"), QFont::SansSerif, 11);
    Map.clear();
    Reports.ReportCount = 0;
}

void TZelU::openOn(Page page) {
    PageControl1->setCurrentIndex(page);
    hide();
    show();
    raise();
    activateWindow();
}

void TZelU::pointListsAt(const std::string& folder) {
    flbRSelectedTables->setDirectory(folder);
    flbRSelectedTablesChange();
    flbTSelectActiveTable->setDirectory(folder);
}

bool TZelU::event(QEvent* event) {
    // A hint travels up to its own window only; this window is not the
    // calculator's, so it is passed on to the message panel through the
    // workspace, as the calculator shows its own.
    if (event->type() == QEvent::StatusTip) {
        state.PanelMsg(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QWidget::event(event);
}

void TZelU::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TZelU::FormShow() {
    const std::string activeName = fileNameOf(state.ActiveTable);

    // Report list: the active table's entry alone is selected, or every entry when it is not listed.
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

    // Maintenance list: the active table's entry, without choosing it again.
    {
        const QSignalBlocker quiet(flbTSelectActiveTable);
        flbTSelectActiveTable->setDirectory(state.DataPath);
        flbTSelectActiveTable->setCurrentRow(flbTSelectActiveTable->rowOf(activeName));
    }

    AutoAdd->setChecked(state.AddWordOnCalc);
    ShowToolBar->setChecked(calc.toolBarVisible());
    WordSort->setChecked(state.SortGridsByWord);
    calc.setSaveButtonVisible(!AutoAdd->isChecked());
    PageControl1Change();
}

int TZelU::helpTopic() const {
    switch (PageControl1->currentIndex()) {
        case GenerateReports: return kHelpReports;
        case TableMaintenance: return kHelpMaintenance;
        default: return kHelpOptions;
    }
}

void TZelU::PageControl1Change() { PageControl1->setProperty("helpTopic", helpTopic()); }

// ---------------------------------------------------------------- the active table and the options

void TZelU::flbTSelectActiveTableChange() {
    if (state.Busy) return;
    const std::string chosen = flbTSelectActiveTable->fullPath(flbTSelectActiveTable->currentRow());
    if (chosen == state.ActiveTable) return;
    state.ActiveTable = chosen;
    state.procLoadEvalTable();
}

void TZelU::AutoAddClick() {
    calc.setSaveButtonVisible(!AutoAdd->isChecked());
    state.AddWordOnCalc = AutoAdd->isChecked();
}

void TZelU::ShowToolBarClick() { calc.setToolBarVisible(ShowToolBar->isChecked()); }

void TZelU::WordSortClick() { state.SortGridsByWord = WordSort->isChecked(); }

void TZelU::cbTextClick() { cbPreview->setVisible(cbText->isChecked()); }

void TZelU::Button1Click() {
    calc.calculatorWindow().move(10, 10);
    calc.calculatorWindow().resize(395, 190);
    state.AddWordOnCalc = false;
    state.ShowHintsOption = false;
    state.SortGridsByWord = false;
    const std::string data = defaultDataPath(state.folders().home);
    const SystemTablePaths shipped = defaultSystemTables(data);
    state.EnochianTable = findFileNoCase(shipped.Enochian);
    state.GreekTable = findFileNoCase(shipped.Greek);
    state.HebrewTable = findFileNoCase(joinPath(data, "Hebrew/Hebrew (KeyPad).tab"));
    state.CustomTable = findFileNoCase(shipped.Custom);
    state.ActiveTable = state.HebrewTable;
    state.DataPath = folderOf(state.ActiveTable) + "/";
    state.InputFontName = QStringLiteral("Arial");
    state.InputFontSize = 12;
    AutoAdd->setChecked(false);
    WordSort->setChecked(false);
    calc.setSaveButtonVisible(true);

    const QRect frame = calc.calculatorWindow().frameGeometry();
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Top", std::to_string(frame.top())},
        {"Left", std::to_string(frame.left())},
        {"Width", std::to_string(calc.calculatorWindow().width())},
        {"Height", std::to_string(calc.calculatorWindow().height())},
        {"Add Word on Calc", "0"},
        {"Show Hints", "0"},
        {"Sort Grids by Word", "0"},
        {"Enochian Table", state.EnochianTable},
        {"Hebrew Table", state.HebrewTable},
        {"Greek Table", state.GreekTable},
        {"Custom Table", state.CustomTable},
        {"Last Table", state.ActiveTable},
        {"Data Path", state.DataPath},
        {"Input Font Name", "Arial"},
        {"Input Font Size", "12"},
    };
    state.writeSettingsValues(values);
}

void TZelU::Button2Click() {
    const std::optional<QFont> chosen = prompts.chooseFont(this, FontDialog1Font);
    if (!chosen) return;
    FontDialog1Font = *chosen;
    calc.setInputFont(*chosen);
    showFontLabel(*chosen);
}

void TZelU::showFontLabel(const QFont& font) {
    const int points = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    fontlabel->setText(QStringLiteral("%1 %2").arg(font.family()).arg(points));
    fontlabel->setFont(font);
}

void TZelU::btnAdvancedImportClick() { calc.runAdvancedImport(); }

}  // namespace numerel
