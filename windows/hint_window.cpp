#include "windows/hint_window.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QtMath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/fonts.h"
#include "platform/window_frames.h"
#include "windows/tool_tip_colours.h"

namespace numerel {

namespace {

// The note's left edge, from the left of the screen.
constexpr int kHintLeft = 222;

}  // namespace

HintWindow::HintWindow(QWidget& calculator, const QString& text)
    : QWidget(&calculator, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      calculator_(calculator) {
    setObjectName(QStringLiteral("TfrmHint"));
    // What a screen reader announces for the note.
    setWindowTitle(QStringLiteral("Hint"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(fontNamed(QStringLiteral("MS Sans Serif"), QFont::SansSerif, 11));
    resize(427, 273);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFont(fontNamed(QStringLiteral("Arial"), QFont::SansSerif, 11));
    useToolTipColours(*Memo1);
    Memo1->setPlainText(text);
    // The note is sized to its text, however small that is.
    Memo1->setMinimumSize(1, 1);
    Memo1->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    // Escape closes the note, in the note and in the calculator it explains
    // (the keyboard stays there when the note opens); every open note hears it.
    QCoreApplication::instance()->installEventFilter(this);
}

int HintWindow::wrappedLineCount(int clientWidth) const {
    // The memo fills the note and has no frame: its text runs between the
    // document's margins.
    const qreal textWidth = clientWidth - 2 * Memo1->document()->documentMargin();
    QTextOption option;
    option.setWrapMode(Memo1->wordWrapMode());
    int lines = 0;
    for (QTextBlock block = Memo1->document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), Memo1->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textWidth);
            ++lines;
        }
        layout.endLayout();
    }
    return lines;
}

// One line more than the text takes, in the height the text area gives a
// line: the font's line spacing, leading included and not rounded (fonts
// such as Liberation Sans have a leading, so their lines stand further apart
// than the font's height).
int HintWindow::hintHeight(int lines) const {
    return qCeil(QFontMetricsF(Memo1->font()).lineSpacing() * (lines + 1));
}

void HintWindow::showEvent(QShowEvent* event) {
    const int clientWidth = calculator_.width() / 2;
    const int screenLeft = calculator_.screen() ? calculator_.screen()->geometry().left() : 0;
    // Under the calculator, at a fixed distance from the screen's left;
    // above it where the screen has no room below.
    const WindowBox host = frameBoxOf(calculator_);
    WindowBox wanted = belowOf(host, clientWidth, hintHeight(wrappedLineCount(clientWidth)));
    wanted.left = screenLeft + kHintLeft;
    setFrameBox(*this, placeFrame(wanted, availableScreenOf(calculator_), {host}), FrameMargins{});
    QWidget::showEvent(event);
}

void HintWindow::textClicked() { close(); }

bool HintWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !closing_ && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QWidget* at = static_cast<QWidget*>(watched)->window();
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && (at == this || at == &calculator_)) {
            closing_ = true;
            close();
            return false;
        }
    }
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        textClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace numerel
