#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/phrase_search.h"

// What the Search Texts window makes of a search and its finds, without the
// window: the value field read, the text chosen, and the lines a find
// becomes when it is copied, exported, printed or stored. Standard C++ only.
namespace numerel {

// The value field: a number, a range or N±K ("666", "10-20", "666+-5") is
// read as parseSoughtValue reads it (a number outside the 32-bit range
// throws its IntegerOverflow); any other text is a word or phrase whose own
// total is sought in each table. Empty (blanks only): no value, no error.
SoughtValueParse soughtValueOfField(std::string_view field);

// The query as headings and the window name it: "666, 1-12 words",
// "10-20, 1-3 verses, whole verses", "like \"abc\", 2 words, across verses".
std::string searchQueryText(std::string_view field, const PhraseOptions& options);

// The heading of a printed list of finds: the text's name and edition, and
// the query: "kjv.txt (SHA-256 3f2a9c01b7e4): 666, 1-12 words".
std::string findsHeading(const TextIdentity& identity, std::string_view query);

// A text to search, as the settings and the recently used list keep it: a
// file by its path, a SWORD module by "sword:" and its name.
struct TextSource {
    enum class Kind { File, Module };
    Kind kind = Kind::File;
    std::string name;  // the path, or the module's name
    bool operator==(const TextSource&) const = default;
};
std::string textSourceKey(const TextSource& source);
// Nothing for an empty key.
std::optional<TextSource> textSourceFromKey(std::string_view key);

// The recently used texts with this one first, each once, at most `keep`.
std::vector<std::string> rememberText(std::vector<std::string> recent, const std::string& key, size_t keep = 8);

// The words of a find with a few words of the text on either side, the
// find in brackets: "and God [saw the light] that it".
std::string findInContext(const PhraseText& text, const PhraseFind& find, size_t around = 5);

// The description a stored find carries: its reference and the text's name
// and edition, "Ge1:31, kjv.txt (SHA-256 3f2a9c01b7e4)".
std::string findDescription(const std::string& reference, const TextIdentity& identity);

// The lines below are UTF-8 whatever the text's encoding: the words of a
// Latin-1 text are turned into UTF-8.

// Copy: a tab-separated line per find of what the grid shows (table,
// value, reference, words, the text around), ending in "\n".
std::string findCopyLine(const PhraseText& text, const std::string& tableName, const PhraseFind& find);

// Export: the RFC 4180 header and a record per find, "\r\n" after each:
// table, value, reference, position, length, words, then the text's name
// and its whole SHA-256 ("text", "sha256"), or the module's name and
// version ("module", "version").
std::string findsCsvHeader(const TextIdentity& identity);
std::string findCsvLine(const PhraseText& text, const std::string& tableName, const PhraseFind& find);

// Print: the report record of a find (value first, with its table) for the
// printed list: the words as the word, the reference and the text around
// as the description. A "|" in the words, which the record would take for
// its separator, is printed as "¦".
std::string findRecord(const PhraseText& text, const std::string& tableName, const PhraseFind& find);

// A table's figures after its search, as numerel-cli and the window say
// them: "TABLE: N finds among M runs; values near V: X on average", or why
// the table was not searched: "TABLE: not searched: the total of "abc":
// Integer overflow" (only the total of a sought word can fail).
std::string tableSummaryLine(const std::string& tableName, const TableSummary& summary, const SoughtValue& sought);

// The figures of a search's tables as the window lists them: a line per
// table where runs were examined, those with finds first (each group in the
// tables' order), then one line naming the tables in which no word of the
// text has a value. names[i] is table i's name.
std::string tableSummaryText(const std::vector<std::string>& names, const std::vector<TableSummary>& summaries,
                             const SoughtValue& sought);

// Save: whether the words of a find can be a word-list line whose word is
// exactly them (a "|" would cut the word short when it is read back).
bool storableAsWord(std::string_view words);

}  // namespace numerel
