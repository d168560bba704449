#pragma once

#include <QFont>

class QWidget;

namespace numerel {

// The few things the utilities window asks of the calculator window. The
// state itself, the busy state and the status messages are the workspace's;
// this is only what lives in the window: its place, the input font, the tool
// bar, the Save button and the Advanced Import command.
class CalculatorView {
public:
    virtual ~CalculatorView() = default;

    // The calculator's window: the utilities window's owner, and what
    // Restore Defaults moves and measures.
    virtual QWidget& calculatorWindow() = 0;
    virtual QFont inputFont() const = 0;
    virtual void setInputFont(const QFont& font) = 0;
    virtual bool toolBarVisible() const = 0;
    virtual void setToolBarVisible(bool visible) = 0;
    // Advanced Import: the word list is saved, Sivrano runs on the active
    // table, and the list is read back.
    virtual void runAdvancedImport() = 0;
};

}  // namespace numerel
