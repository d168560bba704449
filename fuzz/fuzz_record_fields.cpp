// Arbitrary bytes as a word-list line and a table name (cut at the first
// byte FE), made into a report record in both layouts and read back; and
// the bytes themselves read as a record from a work file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text.h"
#include "reports/report_query.h"

using namespace numerel;

namespace {

bool holdsAny(std::string_view text, std::string_view bytes) { return text.find_first_of(bytes) != std::string_view::npos; }

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto layout : {RecordLayout::ValueFirst, RecordLayout::WordFirst}) {
        const RecordFields raw = splitRecord(bytes, layout);
        check(raw.value.size() + raw.table.size() <= size + 1);
        check(raw.word.size() <= size && raw.description.size() <= size);
    }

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
