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
    connect(CalcAsYouType, &QCheckBox::toggled, this, [this] { state.setCalculateAsYouType(CalcAsYouType->isChecked()); });
    connect(Button1, &QPushButton::clicked, this, &OptionsPage::restoreDefaults);
    connect(Button2, &QPushButton::clicked, this, &OptionsPage::chooseInputFont);
    connect(btnHelp, &QPushButton::clicked, this, [this] { this->desktop.showHelp(this, kHelpOptions); });
    showFontLabel(calc.inputFont());
}

void OptionsPage::showState() {
    AutoAdd->setChecked(state.addWordOnCalc());
    CalcAsYouType->setChecked(state.calculateAsYouType());
    ShowToolBar->setChecked(calc.toolBarVisible());
}

void OptionsPage::setAutoAdd() { state.setAutoAdd(AutoAdd->isChecked()); }

void OptionsPage::setToolBarShown() { calc.setToolBarVisible(ShowToolBar->isChecked()); }

void OptionsPage::restoreDefaults() {
    const CalculatorSettings fresh;
    calc.calculatorWindow().move(fresh.Left, fresh.Top);
    calc.calculatorWindow().resize(fresh.Width, fresh.Height);
    const QRect frame = calc.calculatorWindow().frameGeometry();
    const WindowBox bounds{frame.left(), frame.top(), calc.calculatorWindow().width(), calc.calculatorWindow().height()};
    state.restoreDefaults(bounds);
    AutoAdd->setChecked(false);
    CalcAsYouType->setChecked(false);
    emit defaultsRestored();
}

void OptionsPage::chooseInputFont() {
    const std::optional<QFont> chosen = prompts.chooseFont(window(), FontDialog1Font);
    // A dismissed dialog leaves the remembered font, the calculator and the label as they were.
    if (!chosen) return;
    FontDialog1Font = *chosen;
    calc.setInputFont(*chosen);
    showFontLabel(*chosen);
}

void OptionsPage::showFontLabel(const QFont& font) {
    // pointSize() is -1 for a font sized in pixels; QFontInfo then supplies the point size of the
    // font actually used, so the label never reads "Arial -1".
    const int points = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    fontlabel->setText(QStringLiteral("%1 %2").arg(font.family()).arg(points));
    fontlabel->setFont(font);
}

}  // namespace numerel
