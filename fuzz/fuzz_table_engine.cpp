// Arbitrary bytes as a table file and a text: loading either succeeds or fails
// with one of the program's errors, and both evaluation entries give what a
// plain scan (every key tried at every position, no key index) gives. A
// Unicode table (UTF-8 with letters above 127 in its keys) is scanned
// plainly on the compared form of the text, and its percent form counts
// characters; the seeds hold Hebrew and Greek tables with pointed text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"
#include "core/errors.h"
#include "core/lines.h"
#include "core/table.h"
#include "core/unicode_text.h"
#include "tests/support/plain_scan.h"

using namespace numerel;

namespace {

struct Reference {
    int64_t total = 0;
    bool overflow = false;  // some step left the signed 32-bit range
};

bool outOfRange(int64_t value) { return value > INT32_MAX || value < INT32_MIN; }

// Characters of a side as the percent form counts them in a Unicode table:
// a well-formed UTF-8 sequence is one, any other byte is one. Decoded here by
// the byte ranges of well-formed UTF-8, apart from the program's own reader.
size_t utf8Characters(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        const auto byte = [&](size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0; };
        const unsigned char lead = byte(i);
        size_t length = 1;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
        bool whole = length > 1 && byte(i + 1) >= low && byte(i + 1) <= high;
        for (size_t k = 2; whole && k < length; ++k) whole = byte(i + k) >= 0x80 && byte(i + k) <= 0xBF;
        i += whole ? length : 1;
    }
    return count;
}

int64_t scanSide(std::string_view side, const EvalTable& table, bool* overflow) {
    const auto valueOf = [&](size_t k) { return table.Values[k]; };
    if (table.Unicode)
        return plainScan(comparedForm(side, table), table.MatchKeys, true, valueOf, overflow);
    return plainScan(side, table.KeyList, table.CaseSensitive, valueOf, overflow);
}

size_t sideLength(std::string_view side, const EvalTable& table) {
    return table.Unicode ? utf8Characters(side) : side.size();
}

// The percent form as the rules state it, over the plain scan: the text is
// split at its first "%", the left part's value times the right part's
// length plus the right part's value (through the rule again) times the
// left part's length. Worked from the right end, so many "%" do not nest.
Reference referenceTotal(std::string_view text, const EvalTable& table) {
    Reference r;
    std::vector<size_t> percents;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '%') percents.push_back(i);
    const size_t lastStart = percents.empty() ? 0 : percents.back() + 1;
    r.total = scanSide(text.substr(lastStart), table, &r.overflow);
    for (size_t level = percents.size(); level-- > 0 && !r.overflow;) {
        const size_t start = level == 0 ? 0 : percents[level - 1] + 1;
        const std::string_view left = text.substr(start, percents[level] - start);
        const auto rightLength = static_cast<int64_t>(sideLength(text.substr(percents[level] + 1), table));
        const int64_t leftTotal = scanSide(left, table, &r.overflow);
        const int64_t a = leftTotal * rightLength;
        const int64_t b = r.total * static_cast<int64_t>(sideLength(left, table));
        r.total = a + b;
        r.overflow = r.overflow || outOfRange(a) || outOfRange(b) || outOfRange(r.total);
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t tableLength = std::min<size_t>(size - 2, (size_t{data[0]} << 8) | data[1]);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string_view tableBytes = bytes.substr(0, tableLength);
    const std::string_view text = bytes.substr(tableLength);

    EvalTable table;
    try {
        table = buildEvalTable(tableLines(tableBytes));
    } catch (const RangeCheckError&) {
        return 0;
    } catch (const ConvertError&) {
        return 0;
    }
    if (table.KeyList.size() > kMaxTableValues || table.KeyList.size() != table.ValueList.size()) std::abort();
    for (const auto& key : table.KeyList)
        if (key.empty()) std::abort();
    if (table.Unicode && table.MatchKeys.size() != table.KeyList.size()) std::abort();
    for (const auto& key : table.MatchKeys)
        if (key.empty()) std::abort();

    const Reference reference = referenceTotal(text, table);
    int32_t plain = 0;
    bool plainOverflow = false;
    try {
        plain = funcEvaluate(text, table);
    } catch (const IntegerOverflow&) {
        plainOverflow = true;
    }
    if (plainOverflow != reference.overflow || (!plainOverflow && plain != reference.total)) std::abort();
    DecisionLog log;
    try {
        const int32_t logged = funcEvaluateLogged(text, table, log);
        if (plainOverflow || logged != plain) std::abort();
    } catch (const IntegerOverflow&) {
        if (!plainOverflow || !log.empty()) std::abort();
    }
    // Each match line quotes a stretch of the input as typed.
    for (const std::string& line : log) {
        if (line.empty() || line[0] != '[') continue;
        const size_t close = line.rfind("] ");
        if (close == std::string::npos || text.find(std::string_view(line).substr(1, close - 1)) == std::string_view::npos)
            std::abort();
    }
    // The streamed entry hands over the same lines as the logged one.
    if (!plainOverflow) {
        size_t at = 0;
        bool same = true;
        const int32_t streamed = funcEvaluateStreamed(text, table, [&](std::string_view line) {
            same = same && at < log.size() && log[at] == line;
            ++at;
        });
        if (!same || at != log.size() || streamed != plain) std::abort();
    }
    return 0;
}
