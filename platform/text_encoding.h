#pragma once

#include <string>
#include <string_view>

#include <QString>

class QPlainTextEdit;

#include "core/text.h"  // isValidUtf8

// Texts are bytes in files and in the core; windows show them through here.
namespace numerel {

enum class TextEncoding { Utf8, Latin1 };

struct ShownText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Bytes as UTF-8 where they are valid UTF-8, otherwise as Latin-1; the
// encoding used comes along so that writing back gives the same bytes.
ShownText bytesToShown(std::string_view bytes);

// Just the text of bytesToShown, where the encoding is not needed again.
inline QString shownText(std::string_view bytes) { return bytesToShown(bytes).text; }

// Whether every character of the text has a byte in the encoding.
bool fitsEncoding(const QString& text, TextEncoding encoding);

// Back to bytes with the encoding the text was shown with. A text that
// Latin-1 cannot hold comes back whole in UTF-8, never with "?" for what
// did not fit; callers ask the user before that (fitsEncoding).
std::string shownToBytes(const QString& text, TextEncoding encoding);

// What the user typed, as bytes: UTF-8.
std::string typedToBytes(const QString& text);

// A file name from a dialog as the bytes the system uses. Names are shown
// like any other bytes, through bytesToShown.
std::string pathToBytes(const QString& path);

// A word list's value field as a screen reader reads it: the number without
// the zeros that pad it to five digits ("00026" is 26); other text as it is.
QString spokenValue(std::string_view valueField);

// Lays every line of the area out left to right, whatever script it begins
// with: our lines (key=value, value=word | description) keep their fields in
// order, so א=1 reads א=1; the Hebrew inside a line is still shaped right to
// left by the text engine.
void layLinesLeftToRight(QPlainTextEdit& area);

}  // namespace numerel
