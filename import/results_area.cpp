#include "import/results_area.h"

#include "platform/field_isolation.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <string_view>

#include "import/results.h"
#include "platform/text_encoding.h"

namespace numerel {

namespace {

std::u16string_view view(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

std::string joinLines(const std::vector<std::string>& lines) {
    size_t total = 0;
    for (const auto& line : lines) total += line.size() + 1;
    std::string text;
    text.reserve(total);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    return text;
}

}  // namespace

ResultsArea::ResultsArea(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("RichEdit1"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    layLinesLeftToRight(*this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    QPalette colours = palette();
    // The selection stays visible when the area loses the focus.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
    setGrey(false);
    setAccessibleName(QStringLiteral("Words and their totals"));
}

void ResultsArea::setLines(const std::vector<std::string>& lines, const std::function<void(size_t, size_t)>& progress) {
    // The document holds the text; no second copy of a long list is kept.
    // A verse and its reference in order, whatever the script: each field
    // isolated (a text with such marks of its own is shown as it is).
    QString shown = bytesToShown(joinLines(lines)).text;
    if (!holdsIsolationMarks(shown)) shown = isolateFieldsOfLines(shown);
    if (lines.size() <= kSliceLines || !progress) {
        setPlainText(shown);
        return;
    }
    clear();
    QTextCursor end(document());
    qsizetype from = 0;
    for (size_t done = 0; done < lines.size();) {
        progress(done, lines.size());
        // The slice ends after kSliceLines line ends, or with the text.
        qsizetype to = from;
        size_t taken = 0;
        while (taken < kSliceLines && to < shown.size()) {
            const qsizetype next = shown.indexOf(QLatin1Char('\n'), to);
            to = next < 0 ? shown.size() : next + 1;
            ++taken;
        }
        end.movePosition(QTextCursor::End);
        end.insertText(shown.sliced(from, to - from));
        from = to;
        done += taken;
    }
    progress(lines.size(), lines.size());
    moveCursor(QTextCursor::Start);
}

void ResultsArea::restartSearch() {
    searchFrom_ = 0;
    lastSearch_.clear();
}

// A search text is one line (the find dialog's and the calculator line's
// fields hold no line end), so it is looked for line by line.
qsizetype ResultsArea::findFrom(const QString& text, qsizetype from) const {
    if (text.isEmpty() || text.contains(QLatin1Char('\n'))) return -1;
    for (QTextBlock block = document()->findBlock(static_cast<int>(from)); block.isValid(); block = block.next()) {
        // Searched as read, without the marks that keep the fields in order.
        const QString line = block.text();
        const QString plain = withoutIsolationMarks(line);
        const qsizetype start = plainPosition(line, std::max<qsizetype>(0, from - block.position()));
        const size_t found = funcFindFolded(view(plain), view(text), static_cast<size_t>(start));
        if (found != std::u16string_view::npos)
            return block.position() + shownPosition(line, static_cast<qsizetype>(found));
    }
    return -1;
}

bool ResultsArea::findNext(const QString& text) {
    if (text != lastSearch_) searchFrom_ = 0;
    lastSearch_ = text;
    const qsizetype found = findFrom(text, searchFrom_);
    if (found < 0) return false;
    selectAndScroll(found, text.size());
    searchFrom_ = found + text.size();
    return true;
}

bool ResultsArea::selectFirst(const QString& text) {
    const qsizetype found = findFrom(text, 0);
    if (found < 0) return false;
    selectAndScroll(found, text.size());
    return true;
}

void ResultsArea::selectAndScroll(qsizetype position, qsizetype length) {
    QTextCursor cursor(document());
    cursor.setPosition(static_cast<int>(position));
    const int line = cursor.block().blockNumber();
    cursor.setPosition(static_cast<int>(position + length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    // Without wrapping, the vertical scroll bar counts lines.
    QScrollBar* bar = verticalScrollBar();
    if (line > bar->value()) bar->setValue(line);
}

// The ground is moved a quarter of the way towards the text colour, which
// keeps the text readable on light and dark themes alike (white turns light
// grey under black text). The text keeps its full colour while the window is
// disabled, since the list is read then too.
void ResultsArea::setGrey(bool grey) {
    const QPalette theme = parentWidget() ? parentWidget()->palette() : QApplication::palette();
    const QColor base = theme.color(QPalette::Active, QPalette::Base);
    const QColor text = theme.color(QPalette::Active, QPalette::Text);
    const QColor busy = QColor::fromRgbF(base.redF() * 0.75f + text.redF() * 0.25f,
                                         base.greenF() * 0.75f + text.greenF() * 0.25f,
                                         base.blueF() * 0.75f + text.blueF() * 0.25f);
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, grey ? busy : base);
        colours.setColor(group, QPalette::Text, text);
    }
    setPalette(colours);
}

}  // namespace numerel
