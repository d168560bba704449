#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "core/unicode_text.h"  // isValidUtf8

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

// Back to bytes with the encoding the text was shown with. In Latin-1, a
// character beyond it becomes "?".
std::string shownToBytes(const QString& text, TextEncoding encoding);

// What the user typed, as bytes: UTF-8.
std::string typedToBytes(const QString& text);

// A file name from a dialog as the bytes the system uses. Names are shown
// like any other bytes, through bytesToShown.
std::string pathToBytes(const QString& path);

}  // namespace numerel
