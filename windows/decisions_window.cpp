#include "windows/decisions_window.h"

#include <QIcon>

#include "windows/about_box.h"

#include <algorithm>

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/fonts.h"
#include "platform/text_encoding.h"
#include "platform/window_frames.h"
#include "windows/tool_tip_colours.h"

namespace numerel {

DecisionsWindow::DecisionsWindow(QWidget& calculator) : QWidget(&calculator, Qt::Tool), calculator_(calculator) {
    setObjectName(QStringLiteral("TZelD"));
    setWindowTitle(QStringLiteral("Evaluation Decisions"));
    // Showing the panel never takes the keyboard from the calculator.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(fontNamed(QStringLiteral("MS Sans Serif"), QFont::SansSerif, 11));
    setWindowIcon(QIcon(numerelIcon(32)));
    resize(204, 203);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Typed lines are rewritten at every key: no undo history piles up.
    Memo1->setUndoRedoEnabled(false);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(fontNamed(QStringLiteral("Courier New"), QFont::TypeWriter, 13));
    useToolTipColours(*Memo1);
    // A decision line is a sum read left to right, also where its matched
    // text is Hebrew: the line keeps that direction, the letters their own.
    QTextOption direction = Memo1->document()->defaultTextOption();
    direction.setTextDirection(Qt::LeftToRight);
    Memo1->document()->setDefaultTextOption(direction);
    // The panel may be made narrower than the text area would like.
    Memo1->setMinimumSize(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    // Docked again once the window manager's frame is known.
    whenFrameKnown(*this, [this] { dock(); });
    keepClearOfDialogs(*this);
}

void DecisionsWindow::dock() {
    const WindowBox host = frameBoxOf(calculator_);
    // The outer height is the calculator's; until the panel is framed, the
    // calculator's frame stands in for its own. Where there is no room on
    // the right, the nearest free place on the screen.
    const FrameMargins margins = frameMarginsOf(*this, &calculator_);
    const WindowBox wanted = besideOf(host, frameBoxOf(*this, margins).width);
    setFrameBox(*this, placeFrame(wanted, availableScreenOf(calculator_), {host}), margins);
    calculator_.activateWindow();
}

namespace {

bool holdsRightToLeft(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
}

// A match line whose matched text is Hebrew: without a left-to-right mark
// after its closing bracket the numbers that follow would join the Hebrew
// run and be shown reversed ("[ב] 2 = 2 + 0").
QString shownDecision(const std::string& line) {
    QString shown = bytesToShown(line).text;
    if (!shown.startsWith(QLatin1Char('[')) || !holdsRightToLeft(shown)) return shown;
    const qsizetype closer = shown.lastIndexOf(QStringLiteral("] "));
    if (closer > 0) shown.insert(closer + 1, QChar(0x200E));
    return shown;
}

}  // namespace

void DecisionsWindow::appendBlock(const std::vector<std::string>& lines, size_t from) {
    // One insertion for all the lines: a long input's lines are shown at once.
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(lines.size() - from) + 1);
    for (size_t i = from; i < lines.size(); ++i) shown << shownDecision(lines[i]);
    shown << QString();
    Memo1->appendPlainText(shown.join(QLatin1Char('\n')));
}

void DecisionsWindow::appendDecisions(const std::vector<std::string>& lines) {
    dropTypedDecisions();
    appendBlock(lines);
}

void DecisionsWindow::clearDecisions() {
    pendingTyped_.reset();
    Memo1->clear();
    typedFrom_.reset();
    typedLines_.clear();
}

size_t DecisionsWindow::unchangedTypedLines(const std::vector<std::string>& lines) const {
    if (!typedFrom_) return 0;
    size_t same = 0;
    while (same < lines.size() && same < typedLines_.size() && lines[same] == typedLines_[same]) ++same;
    return same;
}

void DecisionsWindow::showTypedDecisions(std::vector<std::string> lines) {
    // Many lines to write (a key early in a long input) are written once
    // the total has been drawn, and only the last of quick keys is.
    if (lines.size() - unchangedTypedLines(lines) >= writtenLaterFrom_) {
        const bool scheduled = pendingTyped_.has_value();
        pendingTyped_ = std::move(lines);
        if (!scheduled) {
            QTimer::singleShot(0, this, [this] {
                if (!pendingTyped_) return;
                const std::vector<std::string> pending = std::move(*pendingTyped_);
                pendingTyped_.reset();
                writeTypedDecisions(pending);
            });
        }
        return;
    }
    pendingTyped_.reset();
    writeTypedDecisions(lines);
}

void DecisionsWindow::writeTypedDecisions(const std::vector<std::string>& lines) {
    if (!typedFrom_) {
        typedFrom_ = Memo1->document()->characterCount() - 1;
        appendBlock(lines);
        typedLines_ = lines;
        return;
    }
    // A key changes the lines from the letter it touched on: those before it
    // stay, so a key at the end of a long input rewrites a line or two.
    const size_t same = unchangedTypedLines(lines);
    if (same == 0) {
        dropTypedDecisions();
        writeTypedDecisions(lines);
        return;
    }
    const QTextBlock kept = Memo1->document()->findBlock(*typedFrom_ + (*typedFrom_ > 0 ? 1 : 0));
    const QTextBlock last = Memo1->document()->findBlockByNumber(kept.blockNumber() + static_cast<int>(same) - 1);
    QTextCursor cursor(Memo1->document());
    cursor.setPosition(last.position() + last.length() - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (Memo1->document()->isEmpty()) {  // only an empty line was kept: written anew
        typedFrom_.reset();
        writeTypedDecisions(lines);
        return;
    }
    appendBlock(lines, same);
    typedLines_ = lines;
}

void DecisionsWindow::dropTypedDecisions() {
    pendingTyped_.reset();
    if (!typedFrom_) return;
    QTextCursor cursor(Memo1->document());
    cursor.setPosition(*typedFrom_);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    typedFrom_.reset();
    typedLines_.clear();
}

void DecisionsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    dock();
    // Some desktops activate a window just after it is shown; the keyboard
    // goes back to the calculator once that has happened.
    QMetaObject::invokeMethod(this, [this] { calculator_.activateWindow(); }, Qt::QueuedConnection);
}

}  // namespace numerel
