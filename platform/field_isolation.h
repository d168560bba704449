#pragma once

#include <QString>
#include <QStringList>

// Lines of our formats shown with their fields in order, whatever script a
// field is in: each field is a directional isolate of its own inside a
// left-to-right line, so that "א=1" reads א=1 and a verse stays before its
// reference. The marks are only for showing; the text given back, copied or
// searched is without them.
namespace numerel {

// The line with each field isolated: report lines ("field","field"),
// key=value and value=word | description. A line without right-to-left
// letters comes back unchanged.
QString isolateFields(const QString& line);
// Fields shown one after the other with the separator between them, each
// isolated, the whole left to right (a word and its description on a page).
QString isolatedJoin(const QStringList& fields, const QString& separator);
// Every line of a text (lines end with \n or the paragraph separator).
QString isolateFieldsOfLines(const QString& text);
// Whether the text holds any of the marks isolateFields adds, so that a
// text that has them of its own is shown as it is.
bool holdsIsolationMarks(const QString& text);
// The text without those marks.
QString withoutIsolationMarks(QString text);
// Positions between the shown text (with marks) and the plain one.
qsizetype plainPosition(const QString& shown, qsizetype shownPosition);
qsizetype shownPosition(const QString& shown, qsizetype plainPosition);

}  // namespace numerel
