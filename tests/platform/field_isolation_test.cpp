// Lines of our formats with each field in a directional isolate of its own.
#include <gtest/gtest.h>

#include <QString>

#include "platform/field_isolation.h"

namespace numerel {
namespace {

// The marks written out, so a failure shows where they stand.
QString visible(QString text) {
    text.replace(QChar(0x200e), QStringLiteral("<LRM>"));
    text.replace(QChar(0x2068), QStringLiteral("<FSI>"));
    text.replace(QChar(0x2069), QStringLiteral("<PDI>"));
    return text;
}

TEST(FieldIsolation, EachFieldOfALineWithRightToLeftLettersIsIsolated) {
    struct Case {
        const char* name;
        QString line;
        QString expected;
    };
    const Case cases[] = {
        {"key=value of a font map", QStringLiteral("\u05d0=1"), QStringLiteral("<LRM><FSI>\u05d0<PDI>=<FSI>1<PDI>")},
        {"word list line with description", QStringLiteral("00126=\u0641\u0627 | 80:31"),
         QStringLiteral("<LRM><FSI>00126<PDI>=<FSI>\u0641\u0627<PDI> | <FSI>80:31<PDI>")},
        {"word list line without description", QStringLiteral("00001=\u05d0"),
         QStringLiteral("<LRM><FSI>00001<PDI>=<FSI>\u05d0<PDI>")},
        {"quoted report fields", QStringLiteral("\"\u05d0\u05d7\u05d3 \",\"\u05d0   one\""),
         QStringLiteral("<LRM>\"<FSI>\u05d0\u05d7\u05d3 <PDI>\",\"<FSI>\u05d0   one<PDI>\"")},
        {"a doubled quote stays inside its field", QStringLiteral("\"\u05d0\"\"b\",\"1\""),
         QStringLiteral("<LRM>\"<FSI>\u05d0\"\"b<PDI>\",\"<FSI>1<PDI>\"")},
        {"a word and description without a value", QStringLiteral("\u05d0 | note"),
         QStringLiteral("<LRM><FSI>\u05d0<PDI> | <FSI>note<PDI>")},
        {"an empty field gets no marks", QStringLiteral("=\u05d0"), QStringLiteral("<LRM>=<FSI>\u05d0<PDI>")},
        {"a Latin line is left alone", QStringLiteral("00003=abc | first"), QStringLiteral("00003=abc | first")},
        {"a Greek line is left alone", QStringLiteral("\u03b1=1"), QStringLiteral("\u03b1=1")},
    };
    for (const Case& c : cases) {
        const QString shown = isolateFields(c.line);
        EXPECT_EQ(visible(shown), c.expected) << c.name;
        EXPECT_EQ(withoutIsolationMarks(shown), c.line) << c.name;
    }
}

TEST(FieldIsolation, LinesOfATextAndPositionsBetweenShownAndPlain) {
    const QString text = QStringLiteral("a=1\n\u05d0=1\n");
    const QString shown = isolateFieldsOfLines(text);
    EXPECT_EQ(visible(shown), QStringLiteral("a=1\n<LRM><FSI>\u05d0<PDI>=<FSI>1<PDI>\n"));
    EXPECT_TRUE(holdsIsolationMarks(shown));
    EXPECT_FALSE(holdsIsolationMarks(text));
    EXPECT_EQ(withoutIsolationMarks(shown), text);
    // Every plain position maps to a shown one and back.
    for (qsizetype plain = 0; plain <= text.size(); ++plain) {
        const qsizetype at = shownPosition(shown, plain);
        EXPECT_EQ(plainPosition(shown, at), plain) << plain;
        if (plain < text.size()) {
            EXPECT_EQ(shown[at], text[plain]) << plain;
        }
    }
    EXPECT_EQ(visible(isolatedJoin({QStringLiteral("\u05d0"), QStringLiteral("one")}, QStringLiteral(" "))),
              QStringLiteral("<LRM><FSI>\u05d0<PDI> <FSI>one<PDI>"));
}

}  // namespace
}  // namespace numerel
