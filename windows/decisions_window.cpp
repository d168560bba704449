#include "windows/decisions_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/fonts.h"
#include "platform/text_encoding.h"
#include "platform/window_frames.h"
#include "windows/tool_tip_colours.h"

namespace numerel {

TZelD::TZelD(QWidget& calculator) : QWidget(&calculator, Qt::Tool), calculator_(calculator) {
    setObjectName(QStringLiteral("TZelD"));
    setWindowTitle(QStringLiteral("Evaluation Decisions"));
    // Showing the panel never takes the keyboard from the calculator.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(fontNamed(QStringLiteral("MS Sans Serif"), QFont::SansSerif, 11));
    resize(204, 203);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(fontNamed(QStringLiteral("Courier New"), QFont::TypeWriter, 13));
    useToolTipColours(*Memo1);
    // The panel may be made narrower than the text area would like.
    Memo1->setMinimumSize(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    // Docked again once the window manager's frame is known.
    whenFrameKnown(*this, [this] { dock(); });
}

void TZelD::dock() {
    const WindowBox host = frameBoxOf(calculator_);
    // The outer height is the calculator's; until the panel is framed, the
    // calculator's frame stands in for its own. Where there is no room on
    // the right, the nearest free place on the screen.
    const FrameMargins margins = frameMarginsOf(*this, &calculator_);
    const WindowBox wanted = besideOf(host, frameBoxOf(*this, margins).width);
    setFrameBox(*this, placeFrame(wanted, availableScreenOf(calculator_), {host}), margins);
    calculator_.activateWindow();
}

void TZelD::appendDecisions(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Memo1->appendPlainText(bytesToShown(line).text);
    Memo1->appendPlainText(QString());
}

void TZelD::clearDecisions() { Memo1->clear(); }

void TZelD::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    dock();
    // Some desktops activate a window just after it is shown; the keyboard
    // goes back to the calculator once that has happened.
    QMetaObject::invokeMethod(this, [this] { calculator_.activateWindow(); }, Qt::QueuedConnection);
}

}  // namespace numerel
