#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QPointer>

#include "import/sivrano_flow.h"
#include "import/sivrano_window.h"
#include "platform/cursor_override.h"

namespace numerel {

// While the evaluator works, the window takes no input but repaints, shows
// the hourglass and the progress, and optionally greys the results area.
// Everything is put back on every way out, errors included.
class SivranoWindow::BusyState {
public:
    BusyState(SivranoWindow& window, bool grey);
    ~BusyState();
    BusyState(const BusyState&) = delete;
    BusyState& operator=(const BusyState&) = delete;

private:
    SivranoWindow& window_;
    bool grey_;
    QPointer<QWidget> focus_;
    CursorOverride cursor_;
};

// What the import, merge and exit flows ask of the window: its questions,
// status, busy state, parse dialog and shown list.
class SivranoWindow::Steps : public SivranoSteps {
public:
    explicit Steps(SivranoWindow& window) : window_(window) {}

    bool ask(Question question, const std::string& wordList) override;
    void status(const char* text) override;
    void error(const char* text) override;
    void chooseParseMode() override;
    void whileBusy(bool grey, const std::function<void()>& work) override;
    void whileWaiting(const std::function<void()>& work) override;
    void show(std::vector<std::string> lines) override;
    bool writeShownList(const std::string& path) override;
    bool saveResults() override;

private:
    SivranoWindow& window_;
};

}  // namespace numerel
