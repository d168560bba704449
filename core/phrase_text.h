#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A text to search by value: units (verses, or lines of a file) with a
// reference each, grouped in books, and each unit cut into words. Standard
// C++ only; the readers of files (plain_text_reader.h) and of SWORD modules
// (sword_module_reader.h) make these.
namespace numerel {

// Where a text came from: named in every export, print, stored description
// and line of numerel-cli, so a find can be traced to its edition.
struct TextIdentity {
    enum class Kind { File, Module };
    Kind kind = Kind::File;
    // A file: its path as given, its name without folder, and the SHA-256 of
    // its bytes as they are on the disk (64 lower-case hex digits).
    std::string path;
    std::string fileName;
    std::string sha256;
    // A SWORD module: its name, version and description as the module says.
    std::string moduleName;
    std::string moduleVersion;
    std::string moduleDescription;

    // The name a window shows: "kjv.txt (SHA-256 3f2a9c01b7e4)" with the
    // hash's first 12 digits, or "KJV 2.10: King James Version (1769)".
    std::string shortName() const;
    // The same with the whole hash; for a module as shortName.
    std::string fullName() const;
    // The name of the text alone: the file's name or the module's name.
    std::string name() const { return kind == Kind::File ? fileName : moduleName; }
    // The edition: the whole hash, or the module's version.
    std::string edition() const { return kind == Kind::File ? sha256 : moduleVersion; }
};

// One unit of a text: a verse of a module or a non-empty line of a file.
struct TextUnit {
    std::string reference;   // as written in the file ("Ge1:1"), "line N", or "Genesis 1:1"
    uint32_t book = 0;       // index into PhraseText::books()
    uint32_t firstWord = 0;  // index of its first running word in the text
    uint32_t wordCount = 0;  // may be 0 (a verse left empty by a module)
    // Where the place (chapter:verse, or the line's number) begins in
    // reference: a run that crosses units repeats only this part.
    uint32_t placeOffset = 0;
};

// The running words of a text, each as written (points, accents and
// punctuation kept), and the distinct ones among them: a whole Bible has
// about 800,000 running words but under 35,000 distinct ones, so a table
// evaluates each distinct word once.
class PhraseText {
public:
    static constexpr uint32_t kMaxWords = 0xFFFFFFF0u;

    TextIdentity identity;
    // What the file's bytes were read as: "UTF-8", "Latin-1" (any bytes
    // that are not valid UTF-8, one byte a character) or "UTF-16" (read as
    // UTF-8). A module's text is "UTF-8".
    std::string encoding = "UTF-8";

    // Appends a unit of book (a new book when it differs from the last
    // unit's book) with its words: the runs of characters between white
    // space (ASCII blanks and control characters; in valid UTF-8 also
    // Unicode's white space). Throws std::length_error past kMaxWords.
    // placeOffset as TextUnit's.
    void addUnit(std::string_view reference, std::string_view book, std::string_view unitText,
                 size_t placeOffset = 0);

    const std::vector<TextUnit>& units() const { return units_; }
    const std::vector<std::string>& books() const { return books_; }

    size_t wordCount() const { return wordIds_.size(); }
    // The distinct word that running word i is.
    uint32_t wordId(size_t i) const { return wordIds_[i]; }
    const std::vector<uint32_t>& wordIds() const { return wordIds_; }
    std::string_view word(size_t i) const { return distinctWord(wordIds_[i]); }

    size_t distinctCount() const { return distinctStart_.size() - 1; }
    std::string_view distinctWord(uint32_t id) const {
        return std::string_view(distinctBytes_).substr(distinctStart_[id], distinctStart_[id + 1] - distinctStart_[id]);
    }

    // The unit that holds running word i (binary search).
    size_t unitOfWord(size_t i) const;

    // Words first .. first+count-1 joined by single spaces.
    std::string wordsText(size_t first, size_t count) const;

    PhraseText();
    PhraseText(const PhraseText&) = delete;
    PhraseText& operator=(const PhraseText&) = delete;
    PhraseText(PhraseText&&) noexcept;
    PhraseText& operator=(PhraseText&&) noexcept;
    ~PhraseText();

private:
    uint32_t internWord(std::string_view word);

    std::vector<TextUnit> units_;
    std::vector<std::string> books_;
    std::vector<uint32_t> wordIds_;
    std::string distinctBytes_;
    std::vector<uint32_t> distinctStart_;
    struct WordIndex;
    std::unique_ptr<WordIndex> index_;  // distinct word -> id, while the text is built
};

// Splits a text into words as PhraseText::addUnit does, handing each to onWord.
void forEachWord(std::string_view text, bool utf8, const std::function<void(std::string_view)>& onWord);

}  // namespace numerel
