#include "core/phrase_text.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/text.h"
#include "core/unicode_text.h"

namespace numerel {

namespace {

// Bytes that are blanks wherever they stand: ASCII blanks and controls.
constexpr std::array<bool, 256> kAsciiBlank = [] {
    std::array<bool, 256> blank{};
    for (int c = 0; c <= 0x20; ++c) blank[c] = true;
    blank[0x7F] = true;
    return blank;
}();

// The length of the blank at text[at] (0 when none): an ASCII blank or
// control character is one byte; in UTF-8 text, a character Unicode counts
// as white space or control is its whole sequence.
inline size_t blankAt(std::string_view text, size_t at, bool utf8) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (kAsciiBlank[c]) return 1;
    if (c < 0x80 || !utf8) return 0;
    char32_t codePoint = 0;
    const size_t length = utf8SequenceAt(text, at, &codePoint);
    if (length == 0) return 0;
    return isUnicodeBlank(codePoint) ? length : 0;
}

template <typename OnWord>
void splitWords(std::string_view text, bool utf8, OnWord&& onWord) {
    size_t at = 0;
    const size_t n = text.size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    while (at < n) {
        // Blanks, the ASCII ones a byte at a time.
        while (at < n) {
            if (kAsciiBlank[bytes[at]]) {
                ++at;
                continue;
            }
            if (bytes[at] < 0x80) break;
            const size_t blank = blankAt(text, at, utf8);
            if (blank == 0) break;
            at += blank;
        }
        if (at >= n) break;
        const size_t start = at;
        while (at < n) {
            const unsigned char c = bytes[at];
            if (c < 0x80) {
                if (kAsciiBlank[c]) break;
                ++at;
                continue;
            }
            if (blankAt(text, at, utf8) > 0) break;
            ++at;
        }
        onWord(text.substr(start, at - start));
    }
}

// FNV-1a, as hashOn gives it without folding.
inline uint64_t wordHash(std::string_view word) {
    uint64_t hash = kHashStart;
    for (unsigned char c : word) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

}  // namespace

// Open addressing over the distinct words' ids; the words themselves are the
// text's own block of bytes, so no word is stored twice.
struct PhraseText::WordIndex {
    struct Slot {
        uint32_t id = 0;  // id + 1, 0 for an empty slot
        uint32_t hash = 0;  // the word's hash, high half, to pass over most others unread
    };
    std::vector<Slot> slots;
    size_t used = 0;
    WordIndex() : slots(1024) {}
};

PhraseText::PhraseText() : distinctStart_{0}, index_(std::make_unique<WordIndex>()) {}
PhraseText::~PhraseText() = default;
PhraseText::PhraseText(PhraseText&&) noexcept = default;
PhraseText& PhraseText::operator=(PhraseText&&) noexcept = default;

uint32_t PhraseText::internWord(std::string_view word) {
    WordIndex& index = *index_;
    if ((index.used + 1) * 2 > index.slots.size()) {
        std::vector<WordIndex::Slot> grown(index.slots.size() * 2);
        const size_t mask = grown.size() - 1;
        for (const WordIndex::Slot& slot : index.slots) {
            if (slot.id == 0) continue;
            size_t at = wordHash(distinctWord(slot.id - 1)) & mask;
            while (grown[at].id != 0) at = (at + 1) & mask;
            grown[at] = slot;
        }
        index.slots.swap(grown);
    }
    const size_t mask = index.slots.size() - 1;
    const uint64_t hash = wordHash(word);
    const auto high = static_cast<uint32_t>(hash >> 32);
    size_t at = hash & mask;
    while (index.slots[at].id != 0) {
        const WordIndex::Slot& slot = index.slots[at];
        if (slot.hash == high && distinctWord(slot.id - 1) == word) return slot.id - 1;
        at = (at + 1) & mask;
    }
    const auto id = static_cast<uint32_t>(distinctCount());
    distinctBytes_.append(word);
    distinctStart_.push_back(static_cast<uint32_t>(distinctBytes_.size()));
    index.slots[at] = {id + 1, high};
    ++index.used;
    return id;
}

void PhraseText::addUnit(std::string_view reference, std::string_view book, std::string_view unitText,
                         size_t placeOffset) {
    if (books_.empty() || books_.back() != book) books_.emplace_back(book);
    TextUnit unit;
    unit.reference = std::string(reference);
    unit.book = static_cast<uint32_t>(books_.size() - 1);
    unit.firstWord = static_cast<uint32_t>(wordIds_.size());
    unit.placeOffset = static_cast<uint32_t>(std::min(placeOffset, reference.size()));
    const bool utf8 = encoding != "Latin-1";
    splitWords(unitText, utf8, [&](std::string_view word) {
        // Word offsets in the block of distinct words are 32-bit as well.
        if (wordIds_.size() >= kMaxWords || distinctBytes_.size() + word.size() >= kMaxWords)
            throw std::length_error("too many words");
        wordIds_.push_back(internWord(word));
    });
    unit.wordCount = static_cast<uint32_t>(wordIds_.size() - unit.firstWord);
    units_.push_back(std::move(unit));
}

size_t PhraseText::unitOfWord(size_t i) const {
    // The last unit whose first word is at or before i and that holds a word.
    auto it = std::upper_bound(units_.begin(), units_.end(), i,
                               [](size_t word, const TextUnit& unit) { return word < unit.firstWord; });
    size_t at = static_cast<size_t>(it - units_.begin());
    if (at == 0) return 0;
    --at;
    while (at > 0 && units_[at].wordCount == 0) --at;
    return at;
}

std::string PhraseText::wordsText(size_t first, size_t count) const {
    std::string out;
    for (size_t i = first; i < first + count && i < wordCount(); ++i) {
        if (i > first) out += ' ';
        out.append(word(i));
    }
    return out;
}

void forEachWord(std::string_view text, bool utf8, const std::function<void(std::string_view)>& onWord) {
    splitWords(text, utf8, onWord);
}

std::string TextIdentity::shortName() const {
    if (kind == Kind::Module) return fullName();
    return fileName + " (SHA-256 " + sha256.substr(0, 12) + ")";
}

std::string TextIdentity::fullName() const {
    if (kind == Kind::Module) {
        std::string out = moduleName;
        if (!moduleVersion.empty()) out += " " + moduleVersion;
        if (!moduleDescription.empty()) out += ": " + moduleDescription;
        return out;
    }
    return fileName + " (SHA-256 " + sha256 + ")";
}

}  // namespace numerel
