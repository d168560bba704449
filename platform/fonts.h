#pragma once

#include <QFont>
#include <QString>

namespace numerel {

// A font asked for by the family the windows were designed with ("Arial",
// "Courier New", "MS Sans Serif"); where that family is not installed, the
// style hint lets the system pick the nearest one of the same kind.
QFont fontNamed(const QString& family, QFont::StyleHint hint, int pixels, bool bold = false);

// The font to print a text in so that every letter and mark of it is a glyph
// of its own: the given font where it does so, otherwise the first installed
// family of the text's script that does (some fonts, Liberation Sans among
// them, draw a Hebrew letter with its point as one glyph, which a PDF's text
// layer then reads back without the letter). Without such a family, the given
// font.
QFont fontWithAGlyphPerCharacter(const QFont& font, const QString& text);

}  // namespace numerel
