#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QPlainTextEdit>

namespace numerel {

// Sivrano's results: the shown word-list lines, read-only, unwrapped and
// laid out left to right, with Find Next over them and a grey ground while
// the evaluator works.
class ResultsArea : public QPlainTextEdit {
public:
    explicit ResultsArea(QWidget* parent = nullptr);

    // Lists longer than this go into the area in slices, with progress.
    static constexpr size_t kSliceLines = 20000;

    // Shows the lines; a long list goes into the area in slices, with
    // progress (lines done, lines in all) called between them, so that the
    // window can repaint and show how far it is.
    void setLines(const std::vector<std::string>& lines,
                  const std::function<void(size_t done, size_t total)>& progress = {});
    // Find Next begins at the top again.
    void restartSearch();
    // Selects the next place of text (the letters A to Z folded) after the
    // last one found, when a new text from the top; false when there is none.
    bool findNext(const QString& text);
    // Selects the first place of text, as findNext does from the top.
    bool selectFirst(const QString& text);
    // Busy: the ground is moved a quarter of the way towards the text colour.
    void setGrey(bool grey);

private:
    // Selects the characters and brings their line to the top when it lies
    // below the first visible line.
    void selectAndScroll(qsizetype position, qsizetype length);

    // Where text occurs first at or after from (a position in the
    // document), the letters A to Z folded; -1 when it does not.
    qsizetype findFrom(const QString& text, qsizetype from) const;

    QString lastSearch_;
    qsizetype searchFrom_ = 0;  // where Find Next goes on, a position in the document
};

}  // namespace numerel
