#include "core/table.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

#include "core/errors.h"
#include "core/lines.h"
#include "core/text.h"
#include "core/unicode_text.h"

namespace numerel {

void EvalTable::clear() {
    KeyList.clear();
    ValueList.clear();
    CaseSensitive = false;
    Unicode = false;
    Marks = MarkRule();
    MatchKeys.clear();
    DroppedKeys.clear();
    LostLines.clear();
    ShadowedKeys.clear();
    Options = TableOptions();
    OptionWarnings.clear();
    index.build(KeyList, CaseSensitive);
}

void EvalTable::prepareIndex() {
    const size_t count = std::min(KeyList.size(), Values.size());
    const std::vector<int32_t> values(Values.begin(), Values.begin() + static_cast<std::ptrdiff_t>(count));
    // The compared forms are folded already where the case rule allows it.
    if (Unicode) index.build(MatchKeys, true, values);
    else index.build(KeyList, CaseSensitive, values);
}

bool isFoldAccentsNote(std::string_view line) {
    return isNote(line, kFoldAccentsNote);
}

std::string comparedForm(std::string_view text, const EvalTable& table) {
    return comparedForm(text, !table.CaseSensitive, table.Marks);
}

bool hasUnicodeKeyFor(const EvalTable& table, std::string_view text) {
    if (!table.Unicode) return false;
    const std::string compared = comparedForm(text, table);
    return std::find(table.MatchKeys.begin(), table.MatchKeys.end(), compared) != table.MatchKeys.end();
}

int32_t parseValueText(std::string_view text) {
    if (text.empty()) throw ConvertError(std::string(text));
    int64_t value = 0;
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    if (text[0] == '$') {
        if (text.size() == 1) throw ConvertError(std::string(text));
        for (size_t i = 1; i < text.size(); ++i) {
            const char c = text[i];
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else throw ConvertError(std::string(text));
            value = value * 16 + digit;
            if (value >= limit) throw ConvertError(std::string(text));
        }
        return static_cast<int32_t>(value);
    }
    size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) throw ConvertError(std::string(text));
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') throw ConvertError(std::string(text));
        value = value * 10 + (c - '0');
        if (value > limit) throw ConvertError(std::string(text));
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        throw ConvertError(std::string(text));
    return static_cast<int32_t>(value);
}

namespace {

template <typename Lines>
bool isUnicodeTableText(const Lines& lines) {
    bool letter = false;
    for (const std::string_view line : lines) {
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        // Only a byte above 127 can start such a letter.
        if (std::any_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) > 127; }) &&
            isValidUtf8(line) && holdsUnicodeLetter(key)) {
            letter = true;
            break;
        }
    }
    if (!letter) return false;
    // Notes may hold any bytes (a Latin-1 editor's); the keys decide. A
    // value line that is not UTF-8 is left out of a Unicode table, and
    // said, when most value lines are UTF-8; otherwise the table is plain.
    size_t valueLines = 0, notUtf8 = 0;
    for (const std::string_view line : lines) {
        if (line.find('=') == std::string_view::npos) continue;
        ++valueLines;
        if (!isValidUtf8(line)) ++notUtf8;
    }
    return notUtf8 * 2 < valueLines;
}

// Value lines only: notes may hold any bytes.
template <typename Lines>
bool allValidUtf8(const Lines& lines) {
    return std::all_of(lines.begin(), lines.end(), [](std::string_view line) {
        return line.find('=') == std::string_view::npos || isValidUtf8(line);
    });
}

// The note line by which a table of Latin letters says that a letter with
// accents counts as its letter: it is then compared as a Unicode table,
// whose compared form drops the marks no key carries.
template <typename Lines>
bool saysFoldAccents(const Lines& lines) {
    return std::any_of(lines.begin(), lines.end(), [](std::string_view line) {
        return line.find('=') == std::string_view::npos && isFoldAccentsNote(line);
    });
}

template <typename Lines>
TableEntries entriesOf(const Lines& lines) {
    TableEntries table;
    table.foldsAccents = saysFoldAccents(lines);
    for (const std::string_view line : lines) takeOptionNote(line, table.options, table.optionWarnings);
    table.unicode = isUnicodeTableText(lines) || (table.foldsAccents && allValidUtf8(lines));
    // The lists in file order first: their blocks take at most the lines' bytes.
    size_t lineBytes = 0;
    for (const std::string_view line : lines) lineBytes += line.size();
    KeyList keys, valueTexts, matchKeys;
    keys.reserve(lines.size(), lineBytes);
    valueTexts.reserve(lines.size(), lineBytes);
    if (table.unicode) matchKeys.reserve(lines.size(), lineBytes);
    size_t lineNumber = 0;
    for (const std::string_view line : lines) {
        ++lineNumber;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view keyText = line.substr(0, equals);
        if (table.unicode && !isValidUtf8(line)) {
            table.lost.push_back("line " + std::to_string(lineNumber) + " (not UTF-8 text)");
            continue;
        }
        if (table.unicode) {
            std::string key = stripUnicodeBlanks(keyText);
            if (key.empty()) continue;
            // Marks alone, with no letter to stand on, compare as nothing.
            if (comparedForm(key, false).empty()) {
                table.dropped.push_back(std::move(key));
                continue;
            }
            keys.push_back(key);
        } else if (keys.append([&](std::string& block) { appendStrippedBlanks(block, keyText); }).empty()) {
            keys.pop_back();
            // A key of letters this plain table cannot compare (above 126)
            // would vanish without a word.
            if (std::any_of(keyText.begin(), keyText.end(), [](char c) { return static_cast<unsigned char>(c) > 126; }))
                table.lost.push_back("line " + std::to_string(lineNumber) + " (no character the table can compare)");
            continue;
        }
        valueTexts.append([&](std::string& block) { appendStrippedBlanks(block, line.substr(equals + 1)); });
    }
    if (table.unicode) {
        table.caseSensitive = std::any_of(keys.begin(), keys.end(), makesCaseSensitive);
        // The marks the keys carry count, letter by letter; then each key's
        // compared form keeps its own marks.
        for (const std::string_view key : keys) table.marks.learn(key, !table.caseSensitive);
        for (const std::string_view key : keys) matchKeys.push_back(comparedForm(key, !table.caseSensitive, table.marks));
        std::vector<std::string_view> seen(matchKeys.begin(), matchKeys.end());
        std::vector<uint32_t> byForm(seen.size());
        std::iota(byForm.begin(), byForm.end(), 0u);
        std::stable_sort(byForm.begin(), byForm.end(), [&](uint32_t a, uint32_t b) { return seen[a] < seen[b]; });
        std::vector<bool> shadowed(seen.size(), false);
        // Only a key whose value differs from the one that shadows it is
        // worth a word: ς beside σ in a table that folds case changes no total.
        for (size_t i = 1, first = 0; i < byForm.size(); ++i) {
            if (seen[byForm[i]] != seen[byForm[first]]) {
                first = i;
                continue;
            }
            if (valueTexts[byForm[i]] != valueTexts[byForm[first]]) shadowed[byForm[i]] = true;
        }
        for (size_t i = 0; i < shadowed.size(); ++i)
            if (shadowed[i]) table.shadowed.emplace_back(keys[i]);
    } else {
        table.caseSensitive = std::any_of(keys.begin(), keys.end(), [](std::string_view key) {
            return std::none_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        });
    }
    const KeyList& measured = table.unicode ? matchKeys : keys;
    size_t longest = 0;
    for (const std::string_view key : measured) longest = std::max(longest, key.size());
    // Longest first, equal lengths in file order: a stable sort of the
    // entries' positions, then each list laid out once in that order. The
    // note lines that the table's own sort also moves cannot change the
    // order of the value lines among themselves.
    std::vector<uint32_t> order(measured.size());
    if (longest <= measured.size()) {
        // A counting sort: one pass, buckets no more than the entries.
        std::vector<uint32_t> start(longest + 2, 0);
        for (const std::string_view key : measured) ++start[longest - key.size() + 1];
        for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        for (uint32_t i = 0; i < measured.size(); ++i) order[start[longest - measured[i].size()]++] = i;
    } else {
        // A few very long keys: buckets by length would cost more than the keys.
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return measured[a].size() > measured[b].size(); });
    }
    table.keys = keys.reordered(order);
    keys.release();
    table.valueTexts = valueTexts.reordered(order);
    valueTexts.release();
    if (table.unicode) table.matchKeys = matchKeys.reordered(order);
    return table;
}

}  // namespace

TableEntries tableEntries(const std::vector<std::string>& lines) { return entriesOf(lines); }
TableEntries tableEntries(const std::vector<std::string_view>& lines) { return entriesOf(lines); }

std::string droppedKeysMessage(const std::vector<std::string>& dropped, const std::vector<std::string>& lost) {
    std::string message;
    if (!dropped.empty()) {
        message = "Keys without a letter (only marks) were dropped:";
        for (const auto& key : dropped) message += " " + key;
    }
    if (!lost.empty()) {
        if (!message.empty()) message += "\n";
        message += "Value lines were left out of the table:";
        for (size_t i = 0; i < lost.size(); ++i) message += (i == 0 ? " " : ", ") + lost[i];
    }
    return message;
}

std::string keyProblemsMessage(const std::vector<std::string>& dropped, const std::vector<std::string>& shadowed,
                               const std::vector<std::string>& lost, const std::vector<std::string>& options) {
    std::string message = droppedKeysMessage(dropped, lost);
    if (!shadowed.empty()) {
        if (!message.empty()) message += "\n";
        message += "Keys that compare equal to a key before them never count:";
        for (const auto& key : shadowed) message += " " + key;
    }
    if (!options.empty()) {
        if (!message.empty()) message += "\n";
        message += "Table options:";
        for (size_t i = 0; i < options.size(); ++i) message += (i == 0 ? " " : "; ") + options[i];
    }
    return message;
}

std::vector<std::string> orderTableLines(const std::vector<std::string>& lines) {
    std::vector<std::pair<size_t, const std::string*>> keyed;
    keyed.reserve(lines.size());
    for (const auto& line : lines) keyed.emplace_back(funcStripBlanks(funcLeftOf(line, "=")).size(), &line);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> ordered;
    ordered.reserve(lines.size());
    for (const auto& [length, line] : keyed) ordered.push_back(*line);
    return ordered;
}

EvalTable buildEvalTable(const std::vector<std::string>& lines) {
    EvalTable table;
    TableEntries read = tableEntries(lines);
    if (read.size() > kMaxTableValues) throw RangeCheckError();
    for (size_t i = 0; i < read.size(); ++i) {
        table.KeyList.emplace_back(read.keys[i]);
        table.ValueList.emplace_back(read.valueTexts[i]);
        if (read.unicode) table.MatchKeys.emplace_back(read.matchKeys[i]);
    }
    for (size_t i = 0; i < table.ValueList.size(); ++i) table.Values[i] = parseValueText(table.ValueList[i]);
    table.CaseSensitive = read.caseSensitive;
    table.Unicode = read.unicode;
    table.Marks = std::move(read.marks);
    table.DroppedKeys = std::move(read.dropped);
    table.LostLines = std::move(read.lost);
    table.ShadowedKeys = std::move(read.shadowed);
    table.Options = read.options;
    table.OptionWarnings = std::move(read.optionWarnings);
    table.prepareIndex();
    return table;
}

std::string tableText(std::string bytes, bool* fromUtf16) {
    // Without its mark UTF-16 would end at its first NUL, as one letter.
    std::optional<std::string> utf8 = utf8FromAnyUtf16Text(bytes);
    if (fromUtf16) *fromUtf16 = utf8.has_value();
    if (utf8) bytes = std::move(*utf8);
    if (const size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
    return bytes;
}

std::vector<std::string> tableLines(std::string_view bytes) { return splitLines(tableText(std::string(bytes))); }

TableBytes readTableBytes(const std::string& path) {
    TableBytes file;
    ReadResult read = readFileBytes(path, kMaxTableFileBytes);
    switch (read.status) {
    case ReadStatus::Ok:
        file.bytes = tableText(std::move(read.bytes), &file.fromUtf16);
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

TableFile readTableFile(const std::string& path) {
    TableBytes read = readTableBytes(path);
    TableFile file;
    file.status = read.status;
    file.error = std::move(read.error);
    file.fromUtf16 = read.fromUtf16;
    if (file.status == TableLoadStatus::Ok) file.lines = splitLines(read.bytes);
    return file;
}

std::string tableFileProblem(const std::string& path, const TableFile& file) {
    if (file.status == TableLoadStatus::Missing) return "Table not found: " + path;
    return "Table Overflow, Reduce the size of your Table! (" + path + ": " + file.error + ")";
}

}  // namespace numerel
