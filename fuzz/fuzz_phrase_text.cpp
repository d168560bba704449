// Arbitrary bytes as a text to search. The first byte chooses the options
// (run lengths, across units, whole units) and the second the value sought;
// the rest is the text. Checks: every word is a non-empty run without an
// ASCII blank and every unit's words lie in order within the text; each
// non-empty line gives a unit; the finds, the runs examined and the nearby
// totals in a small table (with a value worth less than 0 and one that
// overflows) are those of every run added up word by word.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/lines.h"
#include "core/phrase_search.h"
#include "core/plain_text_reader.h"
#include "core/table.h"
#include "tests/support/every_run.h"

using namespace numerel;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

const EvalTable& smallTable() {
    static const EvalTable table =
        buildEvalTable(splitLines("a=1\r\nb=2\r\nc=3\r\nd=-2\r\nz=2147483647\r\n\xD7\x90=5\r\n"));
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t choice = data[0];
    const int32_t sought = static_cast<int8_t>(data[1]);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    auto text = std::make_shared<PhraseText>(plainTextFromBytes(bytes, {}));
    // Words: non-empty, without ASCII blanks, and no more bytes than the text.
    size_t wordBytes = 0;
    for (size_t w = 0; w < text->wordCount(); ++w) {
        const std::string_view word = text->word(w);
        check(!word.empty());
        for (const char c : word) check(static_cast<unsigned char>(c) > 0x20 && c != 0x7F);
        wordBytes += word.size();
    }
    check(wordBytes <= bytes.size() * 3);  // Latin-1 and UTF-16 grow when read
    uint32_t next = 0;
    for (const TextUnit& unit : text->units()) {
        check(unit.firstWord == next);
        next += unit.wordCount;
        check(!unit.reference.empty() && unit.placeOffset <= unit.reference.size());
    }
    check(next == text->wordCount());
    if (text->encoding == "UTF-8") {
        size_t lines = 0;
        forEachLine(bytes, [&](std::string_view line) {
            bool blank = true;
            for (const char c : line) blank = blank && (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F);
            lines += blank ? 0 : 1;
        });
        check(text->units().size() <= lines);
    }

    PhraseOptions options;
    options.minLength = 1 + (choice & 3);
    options.maxLength = options.minLength + ((choice >> 2) & 7);
    options.acrossUnits = (choice & 0x20) != 0;
    options.wholeUnits = (choice & 0x40) != 0;
    const int spread = (choice & 0x80) ? 3 : 0;

    PhraseSearcher searcher(text);
    searcher.addTable("t", std::make_shared<EvalTable>(smallTable()));
    SoughtValue value;
    value.kind = SoughtValue::Kind::Range;
    value.low = sought - spread;
    value.high = sought + spread;
    std::vector<every_run::Found> finds;
    TableSummary summary;
    SearchCallbacks callbacks;
    callbacks.onFinds = [&](const std::vector<PhraseFind>& batch) {
        for (const PhraseFind& find : batch)
            finds.emplace_back("t", find.value, findReference(*text, find), find.position, find.length,
                               findWords(*text, find));
    };
    callbacks.onTableDone = [&](const TableSummary& done) { summary = done; };
    check(searcher.search(value, options, callbacks));

    std::vector<every_run::Unit> units;
    for (const TextUnit& unit : text->units()) {
        every_run::Unit reference{unit.reference, text->books()[unit.book], unit.reference.substr(unit.placeOffset), {}};
        for (uint32_t w = unit.firstWord; w < unit.firstWord + unit.wordCount; ++w)
            reference.words.emplace_back(text->word(w));
        units.push_back(reference);
    }
    const every_run::Result expected = every_run::search(units, "t", smallTable(), value.low, value.high, options);
    check(finds == expected.finds);
    check(summary.finds == expected.finds.size());
    check(summary.runs == expected.runs);
    check(std::abs(summary.nearAverage * 20.0 - static_cast<double>(expected.nearCount)) < 1e-6);
    return 0;
}
