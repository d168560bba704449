#include "maintenance/utilities_window.h"

#include <QMenu>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "maintenance/calculator_view.h"
#include "maintenance/maintenance_page.h"
#include "maintenance/options_page.h"
#include "maintenance/reports_page.h"
#include "platform/fonts.h"
#include "state/workspace.h"

namespace numerel {

namespace {

constexpr int kHelpReports = 3;
constexpr int kHelpMaintenance = 2;
constexpr int kHelpOptions = 4;

}  // namespace

UtilitiesWindow::UtilitiesWindow(Workspace& workspace, CalculatorView& calculator, Prompts& prompts, Desktop& desktop,
             PrintedList* printedList)
    : QWidget(&calculator.calculatorWindow(), Qt::Tool), state(workspace) {
    setObjectName(QStringLiteral("ZelU"));
    // The lists follow the working folder without choosing a table.
    connect(&state, &Workspace::tableListsMoved, this, &UtilitiesWindow::pointListsAt);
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

    reports_ = new ReportsPage(workspace, prompts, desktop, printedList, PageControl1);
    maintenance_ = new MaintenancePage(workspace, calculator, prompts, desktop, PageControl1);
    options_ = new OptionsPage(workspace, calculator, prompts, desktop, PageControl1);
    PageControl1->addTab(reports_, QStringLiteral("Generate Reports"));
    PageControl1->addTab(maintenance_, QStringLiteral("Table Maintenance"));
    PageControl1->addTab(options_, QStringLiteral("Program Options"));
    connect(options_, &OptionsPage::defaultsRestored, reports_, &ReportsPage::showSortByWord);

    // The page control's menu serves every control on it without one of its own.
    PageControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PageControl1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { reports_->contextMenu()->popup(PageControl1->mapToGlobal(at)); });
    connect(PageControl1, &QTabWidget::currentChanged, this, &UtilitiesWindow::showHelpTopicOfPage);
    // Reading the lists never chooses a table: FileListBox reads without signals.
    pointListsAt(state.DataPath);
}

UtilitiesWindow::~UtilitiesWindow() = default;

void UtilitiesWindow::openOn(Page page) {
    PageControl1->setCurrentIndex(page);
    hide();
    show();
    raise();
    activateWindow();
}

void UtilitiesWindow::pointListsAt(const std::string& folder) {
    reports_->pointListAt(folder);
    maintenance_->pointListAt(folder);
}

bool UtilitiesWindow::event(QEvent* event) {
    // A hint travels up to its own window only; this window is not the
    // calculator's, so it is passed on to the message panel through the
    // workspace, as the calculator shows its own.
    if (event->type() == QEvent::StatusTip) {
        state.PanelMsg(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QWidget::event(event);
}

void UtilitiesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reports_->showState();
    maintenance_->showState();
    options_->showState();
    showHelpTopicOfPage();
}

int UtilitiesWindow::helpTopic() const {
    switch (PageControl1->currentIndex()) {
        case GenerateReports: return kHelpReports;
        case TableMaintenance: return kHelpMaintenance;
        default: return kHelpOptions;
    }
}

void UtilitiesWindow::showHelpTopicOfPage() { PageControl1->setProperty("helpTopic", helpTopic()); }

}  // namespace numerel
