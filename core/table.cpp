#include "core/table.h"

#include <algorithm>
#include <limits>

#include "core/errors.h"
#include "core/lines.h"
#include "core/text.h"

namespace numerel {

void EvalTable::clear() {
    KeyList.clear();
    ValueList.clear();
    CaseSensitive = false;
    index.build(KeyList, CaseSensitive);
}

void EvalTable::prepareIndex() {
    const size_t count = std::min(KeyList.size(), Values.size());
    index.build(KeyList, CaseSensitive, std::vector<int32_t>(Values.begin(), Values.begin() + static_cast<std::ptrdiff_t>(count)));
}

int32_t parseValueText(const std::string& text) {
    if (text.empty()) throw ConvertError(text);
    int64_t value = 0;
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    if (text[0] == '$') {
        if (text.size() == 1) throw ConvertError(text);
        for (size_t i = 1; i < text.size(); ++i) {
            const char c = text[i];
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else throw ConvertError(text);
            value = value * 16 + digit;
            if (value >= limit) throw ConvertError(text);
        }
        return static_cast<int32_t>(value);
    }
    size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) throw ConvertError(text);
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') throw ConvertError(text);
        value = value * 10 + (c - '0');
        if (value > limit) throw ConvertError(text);
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        throw ConvertError(text);
    return static_cast<int32_t>(value);
}

static size_t keyLengthOf(const std::string& line) {
    // A note line sorts by its whole cleaned text; funcLeftOf gives the whole
    // line when there is no "=".
    return funcStripBlanks(funcLeftOf(line, "=")).size();
}

std::vector<std::string> orderTableLines(const std::vector<std::string>& lines) {
    std::vector<std::pair<size_t, const std::string*>> keyed;
    keyed.reserve(lines.size());
    for (const auto& line : lines) keyed.emplace_back(keyLengthOf(line), &line);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> ordered;
    ordered.reserve(lines.size());
    for (const auto& entry : keyed) ordered.push_back(*entry.second);
    return ordered;
}

bool isCaseSensitiveKeySet(const std::vector<std::string>& keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [](const std::string& key) { return upperAscii(key) == key; });
}

EvalTable buildEvalTable(const std::vector<std::string>& lines) {
    EvalTable table;
    for (const auto& line : orderTableLines(lines)) {
        if (line.find('=') == std::string::npos) continue;
        std::string key = funcStripBlanks(funcLeftOf(line, "="));
        if (key.empty()) continue;
        table.KeyList.push_back(std::move(key));
        table.ValueList.push_back(funcStripBlanks(funcRightOf(line, "=")));
    }
    if (table.ValueList.size() > kMaxTableValues) throw RangeCheckError();
    for (size_t i = 0; i < table.ValueList.size(); ++i) table.Values[i] = parseValueText(table.ValueList[i]);
    table.CaseSensitive = isCaseSensitiveKeySet(table.KeyList);
    table.prepareIndex();
    return table;
}

TableFile readTableFile(const std::string& path) {
    TableFile file;
    ReadResult read = readFileBytes(path, kMaxTableFileBytes);
    switch (read.status) {
    case ReadStatus::Ok:
        file.lines = splitLines(read.bytes);
        return file;
    case ReadStatus::Missing:
        file.status = TableLoadStatus::Missing;
        break;
    default:
        file.status = TableLoadStatus::Unreadable;
        break;
    }
    file.error = read.error;
    return file;
}

}  // namespace numerel
