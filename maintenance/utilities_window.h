#pragma once

#include <string>

#include <QWidget>

class QTabWidget;

namespace numerel {

class CalculatorView;
class Desktop;
class MaintenancePage;
class OptionsPage;
class Prompts;
class ReportsPage;
class PrintedList;
class Workspace;

// The utilities window: report generation, table maintenance and the
// program options, a page each on three tabs. It keeps no state of its own;
// everything is the workspace's, which the pages read and set, and the
// lists follow the working folder when it moves. Of the calculator window
// it knows only its view.
class UtilitiesWindow : public QWidget {
    Q_OBJECT
public:
    enum Page { GenerateReports = 0, TableMaintenance = 1, ProgramOptions = 2 };

    UtilitiesWindow(Workspace& workspace, CalculatorView& calculator, Prompts& prompts, Desktop& desktop, PrintedList* printedList);
    ~UtilitiesWindow() override;

    // The calculator's three commands: the page comes to the top and the
    // window is shown anew, so that its lists are read again.
    void openOn(Page page);

    // The calculator moved to another working folder: both lists follow,
    // without choosing a table.
    void pointListsAt(const std::string& folder);

    ReportsPage& reportsPage() { return *reports_; }
    MaintenancePage& maintenancePage() { return *maintenance_; }

    // Help topic of the tab on top.
    int helpTopic() const;

protected:
    void showEvent(QShowEvent* event) override;
    // Hints of the controls under the mouse go to the calculator's message panel.
    bool event(QEvent* event) override;

private:
    void showHelpTopicOfPage();

    Workspace& state;
    QTabWidget* PageControl1 = nullptr;
    ReportsPage* reports_ = nullptr;
    MaintenancePage* maintenance_ = nullptr;
    OptionsPage* options_ = nullptr;
};

}  // namespace numerel
