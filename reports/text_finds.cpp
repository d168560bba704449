#include "reports/text_finds.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "core/list_encoding.h"
#include "core/wordlist.h"
#include "reports/report_query.h"
#include "reports/table_compare.h"

namespace numerel {

namespace {

constexpr std::string_view kModulePrefix = "sword:";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string lengthText(const PhraseOptions& options) {
    std::string range = std::to_string(options.minLength);
    if (options.maxLength != options.minLength) range += "-" + std::to_string(options.maxLength);
    const bool one = options.maxLength == 1;
    if (options.wholeUnits) return range + (one ? " verse" : " verses");
    return range + (one ? " word" : " words");
}

// Words of the text as UTF-8, whatever the file was: a Latin-1 text's bytes
// are its characters one by one.
std::string asUtf8(const PhraseText& text, std::string words) {
    return text.encoding == "Latin-1" ? latin1ToUtf8(words) : words;
}

std::string valueText(int32_t low, int32_t high) {
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
}

}  // namespace

SoughtValueParse soughtValueOfField(std::string_view field) {
    const std::string_view text = trimmed(field);
    if (text.empty()) return {};
    // A number form begins with a digit, or a sign before one; anything
    // else is a word, in whatever script.
    const bool number = isDigit(text[0]) || ((text[0] == '-' || text[0] == '+') && text.size() > 1 && isDigit(text[1]));
    if (number) return parseSoughtValue(text);
    SoughtValueParse parse;
    SoughtValue like;
    like.kind = SoughtValue::Kind::Like;
    like.like = std::string(text);
    parse.value = std::move(like);
    return parse;
}

std::string searchQueryText(std::string_view field, const PhraseOptions& options) {
    const std::string_view text = trimmed(field);
    const SoughtValueParse parse = [&] {
        try {
            return soughtValueOfField(text);
        } catch (const std::exception&) {
            return SoughtValueParse{};
        }
    }();
    std::string query = parse.value && parse.value->kind == SoughtValue::Kind::Like
                            ? "like \"" + std::string(text) + "\""
                            : std::string(text);
    query += ", " + lengthText(options);
    if (options.wholeUnits) query += ", whole verses";
    else if (options.acrossUnits) query += ", across verses";
    return query;
}

std::string findsHeading(const TextIdentity& identity, std::string_view query) {
    return identity.shortName() + ": " + std::string(query);
}

std::string textSourceKey(const TextSource& source) {
    return source.kind == TextSource::Kind::Module ? std::string(kModulePrefix) + source.name : source.name;
}

std::optional<TextSource> textSourceFromKey(std::string_view key) {
    if (key.empty()) return std::nullopt;
    if (key.substr(0, kModulePrefix.size()) == kModulePrefix) {
        if (key.size() == kModulePrefix.size()) return std::nullopt;
        return TextSource{TextSource::Kind::Module, std::string(key.substr(kModulePrefix.size()))};
    }
    return TextSource{TextSource::Kind::File, std::string(key)};
}

std::vector<std::string> rememberText(std::vector<std::string> recent, const std::string& key, size_t keep) {
    recent.erase(std::remove(recent.begin(), recent.end(), key), recent.end());
    recent.insert(recent.begin(), key);
    if (recent.size() > keep) recent.resize(keep);
    return recent;
}

std::string findInContext(const PhraseText& text, const PhraseFind& find, size_t around) {
    const std::string before = wordsBefore(text, find, around);
    const std::string after = wordsAfter(text, find, around);
    std::string line;
    if (!before.empty()) line += before + " ";
    line += "[" + findWords(text, find) + "]";
    if (!after.empty()) line += " " + after;
    return asUtf8(text, line);
}

std::string findDescription(const std::string& reference, const TextIdentity& identity) {
    return reference + ", " + identity.shortName();
}

std::string findCopyLine(const PhraseText& text, const std::string& tableName, const PhraseFind& find) {
    return delimitedLine({tableName, std::to_string(find.value), asUtf8(text, findReference(text, find)),
                          asUtf8(text, findWords(text, find)), findInContext(text, find)},
                         false);
}

std::string findsCsvHeader(const TextIdentity& identity) {
    const bool module = identity.kind == TextIdentity::Kind::Module;
    return delimitedLine({"table", "value", "reference", "position", "length", "words", module ? "module" : "text",
                          module ? "version" : "sha256"},
                         true);
}

std::string findCsvLine(const PhraseText& text, const std::string& tableName, const PhraseFind& find) {
    const TextIdentity& identity = text.identity;
    return delimitedLine({tableName, std::to_string(find.value), asUtf8(text, findReference(text, find)),
                          std::to_string(find.position), std::to_string(find.length), asUtf8(text, findWords(text, find)),
                          identity.name(), identity.edition()},
                         true);
}

std::string findRecord(const PhraseText& text, const std::string& tableName, const PhraseFind& find) {
    std::string words = asUtf8(text, findWords(text, find));
    for (size_t at = words.find('|'); at != std::string::npos; at = words.find('|', at + 2))
        words.replace(at, 1, "\xC2\xA6");
    const std::string line = formatValueField(find.value) + "=" + words + " | " + asUtf8(text, findReference(text, find)) +
                             ": " + findInContext(text, find);
    return makeRecord(line, tableName, RecordLayout::ValueFirst);
}

std::string tableSummaryLine(const std::string& tableName, const TableSummary& summary, const SoughtValue& sought) {
    if (!summary.searched) return tableName + ": not searched: the total of \"" + sought.like + "\": " + summary.problem;
    char average[32];
    std::snprintf(average, sizeof average, "%.1f", summary.nearAverage);
    return tableName + ": " + std::to_string(summary.finds) + " finds among " +
           std::to_string(summary.runs) + " runs; values near " + valueText(summary.low, summary.high) + ": " +
           average + " on average";
}

std::string tableSummaryText(const std::vector<std::string>& names, const std::vector<TableSummary>& summaries,
                             const SoughtValue& sought) {
    std::string text;
    const auto nameOf = [&](const TableSummary& summary) {
        return summary.table < names.size() ? names[summary.table] : std::to_string(summary.table);
    };
    for (const bool withFinds : {true, false})
        for (const TableSummary& summary : summaries)
            if ((summary.finds > 0) == withFinds && (summary.runs > 0 || !summary.searched))
                text += tableSummaryLine(nameOf(summary), summary, sought) + "\n";
    std::string silent;
    size_t count = 0;
    for (const TableSummary& summary : summaries) {
        if (summary.runs > 0 || !summary.searched) continue;
        silent += (count++ == 0 ? "" : ", ") + nameOf(summary);
    }
    if (count > 0)
        text += "No word of the text has a value in " + std::string(count == 1 ? "this table: " : "these tables: ") + silent + "\n";
    return text;
}

bool storableAsWord(std::string_view words) { return words.find(kDescSeparator) == std::string_view::npos; }

}  // namespace numerel
