#pragma once

#include <QString>

namespace numerel {

// A tip that wraps at a readable width: Qt breaks the lines of a rich-text
// tip, while a plain one runs on in a single line, however long.
inline QString wrappingTip(const QString& plain) {
    QString html = plain.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p>") + html + QStringLiteral("</p>");
}

}  // namespace numerel
