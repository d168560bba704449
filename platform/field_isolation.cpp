#include "platform/field_isolation.h"

namespace numerel {

namespace {

constexpr char16_t kLeftToRightMark = 0x200E;
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

bool isMark(QChar c) {
    const char16_t u = c.unicode();
    return u == kLeftToRightMark || (u >= 0x2066 && u <= 0x2069);
}

bool holdsRightToLeft(const QString& text) {
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL) return true;
    }
    return false;
}

QString isolated(const QString& field) {
    if (field.isEmpty()) return field;
    return QChar(kFirstStrongIsolate) + field + QChar(kPopDirectionalIsolate);
}

// "a","b": each quoted field's content isolated, the quotes and commas kept outside.
QString isolateQuoted(const QString& line) {
    QString out;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i] != QLatin1Char('"')) {
            out += line[i++];
            continue;
        }
        // A quoted field: up to the quote that is not doubled.
        qsizetype end = i + 1;
        while (end < line.size()) {
            if (line[end] == QLatin1Char('"')) {
                if (end + 1 < line.size() && line[end + 1] == QLatin1Char('"')) {
                    end += 2;
                    continue;
                }
                break;
            }
            ++end;
        }
        out += QLatin1Char('"') + isolated(line.mid(i + 1, end - i - 1));
        if (end < line.size()) out += QLatin1Char('"');
        i = end + 1;
    }
    return out;
}

// word | description
QString isolateDescribed(const QString& text) {
    const qsizetype bar = text.indexOf(QLatin1String(" | "));
    if (bar < 0) return isolated(text);
    return isolated(text.left(bar)) + QLatin1String(" | ") + isolated(text.mid(bar + 3));
}

// key=value, value=word | description, or word | description alone.
QString isolateKeyed(const QString& line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) return isolateDescribed(line);
    return isolated(line.left(equals)) + QLatin1Char('=') + isolateDescribed(line.mid(equals + 1));
}

}  // namespace

QString isolateFields(const QString& line) {
    if (!holdsRightToLeft(line)) return line;
    const QString fields = line.startsWith(QLatin1Char('"')) ? isolateQuoted(line) : isolateKeyed(line);
    return QChar(kLeftToRightMark) + fields;
}

QString isolateFieldsOfLines(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char('\n') && text[i] != QChar::ParagraphSeparator) continue;
        out += isolateFields(text.mid(start, i - start));
        if (i < text.size()) out += text[i];
        start = i + 1;
    }
    return out;
}

QString isolatedJoin(const QStringList& fields, const QString& separator) {
    QString out{QChar(kLeftToRightMark)};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i) out += separator;
        out += isolated(fields[i]);
    }
    return out;
}

bool holdsIsolationMarks(const QString& text) {
    for (const QChar c : text)
        if (isMark(c)) return true;
    return false;
}

QString withoutIsolationMarks(QString text) {
    text.removeIf(isMark);
    return text;
}

qsizetype plainPosition(const QString& shown, qsizetype shownPosition) {
    qsizetype plain = 0;
    for (qsizetype i = 0; i < shownPosition && i < shown.size(); ++i)
        if (!isMark(shown[i])) ++plain;
    return plain;
}

qsizetype shownPosition(const QString& shown, qsizetype plainPosition) {
    qsizetype plain = 0;
    qsizetype i = 0;
    for (; i < shown.size(); ++i) {
        if (isMark(shown[i])) continue;
        if (plain == plainPosition) break;
        ++plain;
    }
    return i;
}

}  // namespace numerel
