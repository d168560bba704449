// Arbitrary bytes as a word-list line and a table name (cut at the first
// byte FE), made into a report record in both layouts and read back; the
// bytes themselves read as a record from a work file; and the bytes cut at
// each LF into the lines of a report, whose records made in place and
// sorted must be those made one by one and stably sorted.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "reports/report_query.h"
#include "reports/report_records.h"

using namespace numerel;

namespace {

bool holdsAny(std::string_view text, std::string_view bytes) { return text.find_first_of(bytes) != std::string_view::npos; }

void check(bool ok) {
    if (!ok) std::abort();
}

void checkRecordsInPlace(std::string_view bytes) {
    static const std::string_view kTables[] = {"Latin", "greek", ""};
    std::vector<std::string_view> lines;
    for (size_t start = 0; start <= bytes.size();) {
        const size_t end = std::min(bytes.find('\n', start), bytes.size());
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    for (const auto layout : {RecordLayout::ValueFirst, RecordLayout::WordFirst}) {
        ReportRecords records;
        std::vector<std::string> oneByOne;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string_view table = kTables[i % 3];
            records.add(lines[i], table, layout);
            // The record spelled out: the line or its two sides of the first
            // "=" swapped, then the tag.
            const size_t equals = lines[i].find('=');
            std::string made = layout == RecordLayout::ValueFirst || equals == std::string_view::npos
                                   ? std::string(layout == RecordLayout::ValueFirst ? "" : "=") + std::string(lines[i])
                                   : std::string(lines[i].substr(equals + 1)) + "=" +
                                         std::string(lines[i].substr(0, equals));
            made += '\x01';
            made += table;
            made += '\x02';
            check(makeRecord(lines[i], table, layout) == made);
            oneByOne.push_back(std::move(made));
        }
        records.truncate(lines.size() / 2 + 1);
        oneByOne.resize(records.size());
        records.sort();
        std::stable_sort(oneByOne.begin(), oneByOne.end(), LessNoCase{});
        check(records.strings() == oneByOne);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto layout : {RecordLayout::ValueFirst, RecordLayout::WordFirst}) {
        const RecordFields raw = splitRecord(bytes, layout);
        check(raw.value.size() + raw.table.size() <= size + 1);
        check(raw.word.size() <= size && raw.description.size() <= size);
    }

    checkRecordsInPlace(bytes);

    const size_t cut = bytes.find('\xfe');
    const std::string_view line = bytes.substr(0, cut);
    const std::string_view table = cut == std::string_view::npos ? std::string_view{} : bytes.substr(cut + 1);
    const std::string_view tagBytes("\x01\x02", 2);
    if (holdsAny(line, tagBytes) || holdsAny(table, tagBytes) || holdsAny(table, "|=")) return 0;

    const std::string rest = funcRightOf(line, "=");
    const bool hasSeparator = line.find('|') != std::string_view::npos;

    const RecordFields byValue = splitRecord(makeRecord(line, table, RecordLayout::ValueFirst), RecordLayout::ValueFirst);
    check(byValue.table == table);
    check(byValue.hasDescription == hasSeparator);
    check(byValue.value == funcLeftOf(line, "="));
    if (!hasSeparator) check(byValue.word == rest && byValue.description.empty());
    if (hasSeparator && line.find('=') < line.find('|'))
        check(byValue.word + "|" + byValue.description == rest);

    const RecordFields byWord = splitRecord(makeRecord(line, table, RecordLayout::WordFirst), RecordLayout::WordFirst);
    check(byWord.table == table);
    check(byWord.hasDescription == hasSeparator);
    if (!hasSeparator && rest.find('=') == std::string::npos) {
        check(byWord.value == funcLeftOf(line, "="));
        check(byWord.word == rest);
    }
    return 0;
}
