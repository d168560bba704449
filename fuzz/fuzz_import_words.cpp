// Arbitrary bytes as a word file, cut in each of the three modes and
// recalculated. The first byte says how many of the following bytes make the
// table; 0 takes a small fixed one. Checks: the entries are those of a
// character-by-character cut with one insertion at a time (short texts) and
// have the shape of their mode (all texts), progress runs forward, every
// recalculated line carries the value a plain scan of every key gives, and an
// overflow leaves the entries as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/lines.h"
#include "core/text.h"
#include "core/unicode_text.h"
#include "core/wordlist.h"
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
    return ::plainScan(text, zel.Keys, zel.MatchCase, valueOf, &overflow);
}

// The cutting as described, one character and one insertion at a time.
std::vector<std::string> cutAsDescribed(int mode, std::string_view text) {
    SortedTextList list;
    std::string pending;
    int last = -1;
    for (std::string line : splitLines(text)) {
        if (mode == ImportEvaluator::Paragraph) {
            list.add(line);
            continue;
        }
        line += ' ';
        for (const char c : line) {
            if (mode == ImportEvaluator::Word) {
                pending += c;
                if (c == ' ' && pending != " ") {
                    list.add(pending);
                    pending.clear();
                }
                continue;
            }
            if (c != ' ' || last != ' ') {
                pending += c;
                last = static_cast<unsigned char>(c);
            }
            if (c == '.' || c == '!' || c == '?') {
                list.add(pending);
                pending.clear();
            }
        }
    }
    if (mode != ImportEvaluator::Paragraph) list.add(pending);
    return list.lines();
}

std::string_view afterEquals(std::string_view entry) {
    const size_t at = entry.find('=');
    return at == std::string_view::npos ? entry : entry.substr(at + 1);
}

void checkSortedAndDistinct(const ImportEvaluator& zel) {
    for (size_t i = 1; i < zel.Entries.size(); ++i) check(compareNoCase(zel.Entries[i - 1], zel.Entries[i]) < 0);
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
        zel.procParseText(text);
        checkSortedAndDistinct(zel);
        for (const auto& entry : zel.Entries) checkShape(mode, entry);
        // Insertion one at a time is quadratic, so only short texts are compared.
        if (text.size() <= 8192) check(zel.Entries.lines() == cutAsDescribed(mode, text));

        const std::vector<std::string> cut = zel.Entries.lines();
        bool overflow = false;
        std::vector<std::string> expected;
        for (const auto& entry : cut) {
            const std::string_view rest = afterEquals(entry);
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
        checkSortedAndDistinct(zel);
        SortedTextList reference;
        reference.assign(expected);
        check(zel.Entries.lines() == reference.lines());
    }
    return 0;
}
