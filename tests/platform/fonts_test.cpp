// The print font that keeps every letter and mark a glyph of its own.
#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>

#include "platform/fonts.h"
#include "tests/support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// Glyphs of a text as Qt draws it in a font, with Qt's fallback to any
// installed font for what that font lacks; 0 is the empty box of a
// character no installed font has.
std::vector<quint32> drawnGlyphs(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    std::vector<quint32> indexes;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (const quint32 glyph : run.glyphIndexes()) indexes.push_back(glyph);
    return indexes;
}

// Every key of every shipped table is drawn with real glyphs by the fonts
// the setup installs, in the input field's font and with fallback: the
// Arabic alef wasla, the Allah ligature and the Quranic marks too.
TEST(ShippedKeys, EveryKeyOfEveryShippedTableHasAGlyphInAnInstalledFont) {
    const std::filesystem::path data = test_paths::sourceFolder() / "data" / "Data";
    QFont input(QStringLiteral("Arial"));
    input.setPointSize(12);
    int tables = 0;
    int keys = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (entry.path().extension() != ".tab") continue;
        ++tables;
        std::ifstream file(entry.path(), std::ios::binary);
        std::string line;
        while (std::getline(file, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t equals = line.find('=');
            if (equals == std::string::npos || equals == 0) continue;  // a note line
            const QString key = QString::fromUtf8(line.data(), static_cast<qsizetype>(equals)).trimmed();
            if (key.isEmpty()) continue;
            ++keys;
            const std::vector<quint32> glyphs = drawnGlyphs(input, key);
            EXPECT_FALSE(glyphs.empty()) << entry.path().filename().string() << ": " << key.toStdString();
            for (const quint32 glyph : glyphs)
                EXPECT_NE(glyph, 0u) << entry.path().filename().string() << ": key " << key.toStdString()
                                     << " (U+" << QString::number(key.toUcs4().value(0), 16).toStdString() << ")";
        }
    }
    EXPECT_GT(tables, 30);
    EXPECT_GT(keys, 500);
}

TEST(ShippedKeys, AlefWaslaTheAllahLigatureAndQuranicMarksAreDrawn) {
    QFont input(QStringLiteral("Arial"));
    for (const char* text : {"\xd9\xb1", "\xef\xb7\xb2", "\xd8\xa8\xdb\xa1", "\xd8\xa8\xdb\x96"}) {
        for (const quint32 glyph : drawnGlyphs(input, QString::fromUtf8(text))) EXPECT_NE(glyph, 0u) << text;
    }
}

}  // namespace
}  // namespace numerel
