#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/phrase_text.h"

// Plain text files as texts to search: each non-empty line is a unit, and a
// line may begin with its reference ("Ge1:1 In the beginning", "Genesis
// 1:1<TAB>In", "2:255 ..."). Standard C++ only.
namespace numerel {

// Larger text files are refused with a message instead of being read: a
// text's words take several bytes of memory per byte of the file (a whole
// Bible with notes is under 20 MB).
constexpr size_t kMaxTextFileBytes = size_t{64} << 20;

// The reference at the start of a line: an optional book (letters, possibly
// after one leading digit: "Ge", "1Jo", "Genesis", "Sura"; letters of any
// script), then chapter:verse (digits ":" digits), then a space or tab.
struct LineReference {
    bool found = false;
    std::string_view reference;  // "Ge1:1", "Genesis 1:1": as written, without the blank after it
    std::string_view book;       // the reference's text before the chapter number, blanks trimmed ("" when none)
    size_t placeOffset = 0;      // where chapter:verse begins in reference
    std::string_view rest;       // the line's text after the blank
};
LineReference parseLineReference(std::string_view line);

// What a read gives: a text, or a message that names the file and says why.
struct TextLoad {
    std::shared_ptr<const PhraseText> text;
    std::string error;
    explicit operator bool() const { return text != nullptr; }
};

// A text from bytes as a file holds them (UTF-16 with a byte-order mark
// read as UTF-8, valid UTF-8 as it is, other bytes as Latin-1 text kept as
// bytes). Lines without a reference get "line N" (N counts every line of
// the file, from 1) and belong to the book of the line before them (the
// first book is ""). identity is kept as given, its hash filled in.
PhraseText plainTextFromBytes(std::string_view fileBytes, TextIdentity identity);

// Reads a text file: missing, unreadable, a folder, larger than maxBytes.
TextLoad readPlainText(const std::string& path, size_t maxBytes = kMaxTextFileBytes);

}  // namespace numerel
