// The print font that keeps every letter and mark a glyph of its own.
#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>

#include "platform/fonts.h"

namespace numerel {
namespace {

qsizetype glyphs(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    qsizetype count = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) count += run.glyphIndexes().size();
    return count;
}

struct TextCase {
    const char* name;
    const char* utf8;
};

class GlyphPerCharacter : public ::testing::TestWithParam<TextCase> {};

// Whatever font stands in for Arial (DejaVu Sans alone, or Liberation Sans,
// which draws lamed with holam as one glyph), the chosen font draws each
// letter and each point apart.
TEST_P(GlyphPerCharacter, EveryLetterAndMarkIsAGlyphOfItsOwn) {
    const QString text = QString::fromUtf8(GetParam().utf8);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    const QFont chosen = fontWithAGlyphPerCharacter(arial, text);
    EXPECT_EQ(glyphs(chosen, text), text.toUcs4().size()) << chosen.family().toStdString();
    EXPECT_EQ(chosen.pointSize(), 8);
}

INSTANTIATE_TEST_SUITE_P(Texts, GlyphPerCharacter,
                         ::testing::Values(TextCase{"Elohim", "אֱלֹהִים"}, TextCase{"Chayim", "חַיִּים"},
                                           TextCase{"Bereshit", "בְּרֵאשִׁית"}, TextCase{"Agape", "ἀγάπη"},
                                           TextCase{"Latin", "Shalom"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphPerCharacterFont, AFontThatKeepsTheLettersApartIsKept) {
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(10);
    EXPECT_EQ(fontWithAGlyphPerCharacter(arial, QStringLiteral("Numerel 2.1")), arial);
}

}  // namespace
}  // namespace numerel
