#include "maintenance/options_page.h"

#include <QFontInfo>
#include <QLabel>

#include "core/paths.h"
#include "maintenance/calculator_view.h"
#include "maintenance/utilities_layout.h"
#include "platform/desktop.h"
#include "platform/fonts.h"
#include "platform/prompts.h"
#include "state/calculator_settings.h"
#include "state/workspace.h"

namespace numerel {

namespace {

constexpr int kHelpOptions = 4;

}  // namespace

OptionsPage::OptionsPage(Workspace& workspace, CalculatorView& calculator, Prompts& prompts, Desktop& desktop,
                         QWidget* parent)
    : QWidget(parent), state(workspace), calc(calculator), prompts(prompts), desktop(desktop) {
    setObjectName(QStringLiteral("TabSheet3"));
    FontDialog1Font = fontNamed(QStringLiteral("MS Sans Serif"), QFont::SansSerif, 11);
    AutoAdd = checkBox(this, "AutoAdd", QStringLiteral("Auto Add"), QStringLiteral("Adds words to database as calculated"));
    AutoAdd->setGeometry(12, 16, 120, 17);
    ShowToolBar = checkBox(this, "ShowToolBar", QStringLiteral("Show Tool Bar"), QStringLiteral("Toggle tool bar display"));
    ShowToolBar->setGeometry(12, 32, 120, 17);
    CalcAsYouType = checkBox(this, "CalcAsYouType", QStringLiteral("Calculate as you type"),
                             QStringLiteral("Shows the total of the input at every change, storing nothing"));
    CalcAsYouType->setGeometry(12, 48, 130, 17);
    Button1 = columnButton(this, "Button1", QStringLiteral("Restore Defaults"), QStringLiteral("Resets default screen size"), 92);
    btnHelp = columnButton(this, "btnHelp", QStringLiteral("&Help"), {}, 116);
    Button2 = new QPushButton(QStringLiteral("Set Input Font.."), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(144, 12, kUtilitiesButtonWidth, kUtilitiesButtonHeight + 4);
    setHint(Button2, QStringLiteral("Change input area font"));
    fontlabel = new QLabel(this);
    fontlabel->setObjectName(QStringLiteral("fontlabel"));
    fontlabel->setGeometry(144, 52, 300, 60);
    fontlabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(AutoAdd, &QCheckBox::toggled, this, &OptionsPage::setAutoAdd);
    connect(ShowToolBar, &QCheckBox::toggled, this, &OptionsPage::setToolBarShown);
    connect(CalcAsYouType, &QCheckBox::toggled, this, [this] { state.CalculateAsYouType = CalcAsYouType->isChecked(); });
    connect(Button1, &QPushButton::clicked, this, &OptionsPage::restoreDefaults);
    connect(Button2, &QPushButton::clicked, this, &OptionsPage::chooseInputFont);
    connect(btnHelp, &QPushButton::clicked, this, [this] { this->desktop.showHelp(this, kHelpOptions); });
    showFontLabel(calc.inputFont());
}

void OptionsPage::showState() {
    AutoAdd->setChecked(state.AddWordOnCalc);
    CalcAsYouType->setChecked(state.CalculateAsYouType);
    ShowToolBar->setChecked(calc.toolBarVisible());
    calc.setSaveButtonVisible(!AutoAdd->isChecked());
}

void OptionsPage::setAutoAdd() {
    calc.setSaveButtonVisible(!AutoAdd->isChecked());
    state.AddWordOnCalc = AutoAdd->isChecked();
}

void OptionsPage::setToolBarShown() { calc.setToolBarVisible(ShowToolBar->isChecked()); }

void OptionsPage::restoreDefaults() {
    calc.calculatorWindow().move(10, 10);
    calc.calculatorWindow().resize(395, 190);
    state.AddWordOnCalc = false;
    state.CalculateAsYouType = false;
    state.ShowHintsOption = false;
    state.SortGridsByWord = false;
    const std::string data = defaultDataPath(state.folders().home);
    for (const SystemRow& row : systemRows())
        if (row.restoredTable) state.systemTable(row.system) = findFileNoCase(joinPath(data, row.restoredTable));
    state.ActiveTable = state.HebrewTable;
    state.DataPath = folderOf(state.ActiveTable) + "/";
    state.InputFontName = QStringLiteral("Arial");
    state.InputFontSize = 12;
    AutoAdd->setChecked(false);
    CalcAsYouType->setChecked(false);
    calc.setSaveButtonVisible(true);
    emit defaultsRestored();

    const QRect frame = calc.calculatorWindow().frameGeometry();
    std::vector<std::pair<std::string, std::string>> values = {
        {"Top", std::to_string(frame.top())},
        {"Left", std::to_string(frame.left())},
        {"Width", std::to_string(calc.calculatorWindow().width())},
        {"Height", std::to_string(calc.calculatorWindow().height())},
        {"Add Word on Calc", "0"},
        {"Calculate as You Type", "0"},
        {"Show Hints", "0"},
        {"Sort Grids by Word", "0"},
    };
    for (const SystemRow* row : systemsBy(&SystemRow::settingsPlace))
        if (row->restoredTable) values.emplace_back(row->tableKey, state.systemTable(row->system));
    const std::vector<std::pair<std::string, std::string>> rest = {
        {"Last Table", state.ActiveTable},
        {"Data Path", state.DataPath},
        {"Input Font Name", "Arial"},
        {"Input Font Size", "12"},
    };
    values.insert(values.end(), rest.begin(), rest.end());
    state.writeSettingsValues(values);
}

void OptionsPage::chooseInputFont() {
    const std::optional<QFont> chosen = prompts.chooseFont(window(), FontDialog1Font);
    if (!chosen) return;
    FontDialog1Font = *chosen;
    calc.setInputFont(*chosen);
    showFontLabel(*chosen);
}

void OptionsPage::showFontLabel(const QFont& font) {
    const int points = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    fontlabel->setText(QStringLiteral("%1 %2").arg(font.family()).arg(points));
    fontlabel->setFont(font);
}

}  // namespace numerel
