#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QWidget>

class QPlainTextEdit;

namespace numerel {

// "Evaluation Decisions": a read-only panel docked to the right of the
// calculator window, where the decision lines of each calculation are
// written. It keeps its text while hidden.
class DecisionsWindow : public QWidget {
    Q_OBJECT
public:
    // The calculator window owns the panel and is the window it docks to.
    // The panel is not shown here; showing it docks it.
    explicit DecisionsWindow(QWidget& calculator);

    // Beside the calculator window: same top and height (outer), 4 pixels
    // right of its frame; the width stays. Where that is off the screen, the
    // nearest place on it that leaves the calculator uncovered. Then the
    // calculator window is made active again so the keyboard stays with it.
    // Called on every showing, once the window manager has framed the panel,
    // and by the calculator while the panel is visible and the calculator
    // is resized or is first framed.
    void dock();

    // The lines of one evaluation (bytes) and an empty line after them.
    void appendDecisions(const std::vector<std::string>& lines);
    void clearDecisions();
    // The lines of the input as it is being typed, written as a calculation's
    // are; each call replaces the lines of the one before, and the next
    // calculation's lines take their place. When writtenLaterFrom lines or
    // more are to be written, they are written on the next turn of the event
    // loop, so the total shows first; a calculation, a clear or a drop
    // before then writes none of them.
    void showTypedDecisions(std::vector<std::string> lines);
    void dropTypedDecisions();
    void setTypedLinesWrittenLater(size_t writtenLaterFrom) { writtenLaterFrom_ = writtenLaterFrom; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void appendBlock(const std::vector<std::string>& lines, size_t from = 0);
    void writeTypedDecisions(const std::vector<std::string>& lines);
    // How many of the typed lines shown begin these lines.
    size_t unchangedTypedLines(const std::vector<std::string>& lines) const;

    QWidget& calculator_;
    QPlainTextEdit* Memo1 = nullptr;
    // Where the typed input's lines begin in the text, while they are shown.
    std::optional<int> typedFrom_;
    std::vector<std::string> typedLines_;  // the lines shown there
    std::optional<std::vector<std::string>> pendingTyped_;  // to be written on the next turn
    size_t writtenLaterFrom_ = 2000;
};

}  // namespace numerel
