// Arbitrary bytes as a word file, cut in each of the three modes and
// recalculated. The first byte says how many of the following bytes make the
// table; 0 takes a small fixed one. Checks: the entries are those of a
// character-by-character cut with one insertion at a time (short texts) of
// the text in UTF-8 (its mark dropped, its Latin-1 lines converted) and, as
// read, of its bytes; equal entries are one, with case ignored unless the
// table's case counts; entries have the shape of their mode (all texts),
// progress runs forward, every recalculated line carries the value a plain
// scan of every key gives to the entry without its value field, and an
// overflow leaves the entries as they were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/lines.h"
#include "core/text.h"
#include "core/unicode_text.h"
#include "core/wordlist.h"
#include "fuzz/compat_reference.h"
#include "import/import_evaluator.h"
#include "tests/support/plain_scan.h"

using namespace numerel;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// A Unicode table's keys are compared with the compared form of the text.
int64_t plainScan(std::string_view text, const ImportEvaluator& zel, bool& overflow) {
    const auto valueOf = [&](size_t k) { return int64_t{zel.KeyValues[k]}; };
    if (zel.isUnicode())
        return ::plainScan(comparedForm(text, !zel.MatchCase, zel.keptMarks()), zel.comparedKeys(), true, valueOf, &overflow);
    // A plain table reads ligatures and wide letters as their ASCII letters.
    return ::plainScan(compat_reference::plainBytesOf(text), zel.Keys, zel.MatchCase, valueOf, &overflow);
}

unsigned char folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}

// Entries in order: with case ignored (the bytes of equal entries decide
// nothing, so the first one inserted stays) or, where case counts, then by
// their bytes.
struct ReferenceOrder {
    bool caseCounts;
    bool operator()(const std::string& a, const std::string& b) const {
        const bool foldedLess = std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return folded(x) < folded(y); });
        const bool foldedMore = std::lexicographical_compare(
            b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) { return folded(x) < folded(y); });
        if (foldedLess || foldedMore || !caseCounts) return foldedLess;
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
    }
};

// The text as the evaluation takes it: without a UTF-8 mark at its start,
// each line that is not UTF-8 read as Latin-1. Line ends all count alike.
std::string inUtf8(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string out;
    for (const std::string& line : splitLines(text)) {
        if (isValidUtf8(line)) {
            out += line;
        } else {
            for (const char c : line) {
                const auto u = static_cast<unsigned char>(c);
                if (u < 0x80) {
                    out += c;
                } else {
                    out += static_cast<char>(0xC0 | (u >> 6));
                    out += static_cast<char>(0x80 | (u & 0x3F));
                }
            }
        }
        out += '\n';
    }
    return out;
}

// The cutting as described, one character and one insertion at a time.
std::vector<std::string> cutAsDescribed(int mode, std::string_view text, bool caseCounts) {
    std::set<std::string, ReferenceOrder> list(ReferenceOrder{caseCounts});
    std::string pending;
    int last = -1;
    for (std::string line : splitLines(text)) {
        if (mode == ImportEvaluator::Paragraph) {
            list.insert(line);
            continue;
        }
        line += ' ';
        for (const char c : line) {
            if (mode == ImportEvaluator::Word) {
                pending += c;
                if (c == ' ' && pending != " ") {
                    list.insert(pending);
                    pending.clear();
                }
                continue;
            }
            if (c != ' ' || last != ' ') {
                pending += c;
                last = static_cast<unsigned char>(c);
            }
            if (c == '.' || c == '!' || c == '?') {
                list.insert(pending);
                pending.clear();
            }
        }
    }
    if (mode != ImportEvaluator::Paragraph) list.insert(pending);
    return {list.begin(), list.end()};
}

// The entry without the value field it may begin with: an optional minus,
// digits, "=".
std::string_view withoutValueField(std::string_view entry) {
    size_t at = 0;
    if (at < entry.size() && entry[at] == '-') ++at;
    const size_t digits = at;
    while (at < entry.size() && entry[at] >= '0' && entry[at] <= '9') ++at;
    if (at == digits || at >= entry.size() || entry[at] != '=') return entry;
    return entry.substr(at + 1);
}

void checkSortedAndDistinct(const ImportEvaluator& zel, bool caseCounts) {
    const ReferenceOrder less{caseCounts};
    for (size_t i = 1; i < zel.Entries.size(); ++i) check(less(zel.Entries[i - 1], zel.Entries[i]));
}

void checkShape(int mode, const std::string& entry) {
    check(entry.find_first_of("\r\n") == std::string::npos);
    if (mode == ImportEvaluator::Word) {
        // A word ends at its space; a space can only lead it.
        check(entry.empty() || entry.back() == ' ');
        if (entry.size() > 2) check(entry.find(' ', 1) == entry.size() - 1);
    } else if (mode == ImportEvaluator::Sentence) {
        check(entry.find("  ") == std::string::npos);
        const size_t stop = entry.find_first_of(".!?");
        check(stop == std::string::npos || stop == entry.size() - 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t tableLength = std::min<size_t>(data[0], bytes.size());
    const std::string_view text = bytes.substr(tableLength);

    for (const int mode : {ImportEvaluator::Paragraph, ImportEvaluator::Sentence, ImportEvaluator::Word}) {
        ImportEvaluator zel;
        zel.procBuildTable(tableLength == 0
                               ? std::vector<std::string>{"a=1", "b=2", "th=400", "the=-7", "'x y'=5", "%=3",
                                                          "|=100", "z=zz", "="}
                               : tableLines(bytes.substr(0, tableLength)));
        for (const std::string_view key : zel.Keys) check(!key.empty());

        size_t lastDone = 0;
        zel.progress = [&](size_t done, size_t total) {
            check(done <= total && done >= lastDone);
            lastDone = done;
        };
        zel.procSetParseMode(mode);
        zel.procParseText(text, ImportEvaluator::TextBytes::AsRead);
        checkSortedAndDistinct(zel, zel.MatchCase);
        std::string_view unmarked = text;
        if (unmarked.substr(0, 3) == "\xEF\xBB\xBF") unmarked.remove_prefix(3);
        // Insertion one at a time is quadratic, so only short texts are compared.
        if (text.size() <= 8192) check(zel.Entries.lines() == cutAsDescribed(mode, unmarked, zel.MatchCase));

        lastDone = 0;
        zel.procParseText(text);
        checkSortedAndDistinct(zel, zel.MatchCase);
        check(zel.Made.cut == zel.Made.equal + zel.Entries.size());
        for (const auto& entry : zel.Entries) {
            checkShape(mode, entry);
            check(isValidUtf8(entry));
        }
        if (text.size() <= 8192) check(zel.Entries.lines() == cutAsDescribed(mode, inUtf8(text), zel.MatchCase));

        const std::vector<std::string> cut = zel.Entries.lines();
        bool overflow = false;
        std::vector<std::string> expected;
        for (const auto& entry : cut) {
            const std::string_view rest = withoutValueField(entry);
            const int64_t value = plainScan(rest.substr(0, rest.find('|')), zel, overflow);
            if (value != 0 && !overflow) expected.push_back(formatValueField(static_cast<int32_t>(value)) + "=" + std::string(rest));
        }
        lastDone = 0;
        try {
            zel.procRecalc("|");
            check(!overflow);
        } catch (const IntegerOverflow&) {
            check(overflow);
            check(zel.Entries.lines() == cut);
            continue;
        }
        checkSortedAndDistinct(zel, false);
        // Value lines equal with case ignored are one, the first staying.
        std::set<std::string, ReferenceOrder> reference(ReferenceOrder{false});
        for (std::string& line : expected) reference.insert(std::move(line));
        check(zel.Entries.lines() == std::vector<std::string>(reference.begin(), reference.end()));
        check(zel.Made.cut == zel.Made.equal + zel.Made.worthZero + zel.Entries.size());
    }
    return 0;
}
