#include "platform/fonts.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QTextLayout>

namespace numerel {

QFont fontNamed(const QString& family, QFont::StyleHint hint, int pixels, bool bold) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

namespace {

qsizetype glyphCount(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    qsizetype glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) glyphs += run.glyphIndexes().size();
    return glyphs;
}

// The writing system of the text's first letter outside Latin.
QFontDatabase::WritingSystem scriptOf(const QString& text) {
    for (const uint c : text.toUcs4()) {
        switch (QChar::script(c)) {
            case QChar::Script_Hebrew: return QFontDatabase::Hebrew;
            case QChar::Script_Greek: return QFontDatabase::Greek;
            case QChar::Script_Cyrillic: return QFontDatabase::Cyrillic;
            case QChar::Script_Arabic: return QFontDatabase::Arabic;
            default: break;
        }
    }
    return QFontDatabase::Any;
}

}  // namespace

QFont fontWithAGlyphPerCharacter(const QFont& font, const QString& text) {
    const qsizetype characters = text.toUcs4().size();
    if (glyphCount(font, text) == characters) return font;
    const QFontDatabase::WritingSystem script = scriptOf(text);
    if (script == QFontDatabase::Any) return font;
    for (const QString& family : QFontDatabase::families(script)) {
        QFont candidate = font;
        candidate.setFamilies({family});
        if (glyphCount(candidate, text) == characters) return candidate;
    }
    return font;
}

}  // namespace numerel
