#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/phrase_text.h"
#include "core/table.h"

// Every run of consecutive words of a text whose total is a value, in any
// number of tables. Each distinct word is evaluated once per table through
// the engine (the part of its total that adds up, funcEvaluateAdditive); a
// run's total is the sum of its words', found from prefix sums, so a search
// costs one pass over the text per table whatever the run lengths. In a
// table whose options act on the whole total ([squared], [digital root])
// they act on that sum, so a find is always worth what the calculator
// gives for its words joined by spaces. A run holding a word with "%" is
// worth the percent form of its words joined by spaces, which no sum gives:
// such runs are evaluated one by one through the engine, and a word with
// "%" counts as worth something at a run's end (it changes the whole run).
// Standard C++ only: numerel-cli and the Search Texts window share it.
namespace numerel {

constexpr int kMaxPhraseLength = 100;

// What is sought: a number, a range ("10-20", or "666+-5": 661 to 671), or
// the total that a word or phrase has in each table.
struct SoughtValue {
    enum class Kind { Number, Range, Like };
    Kind kind = Kind::Number;
    int32_t low = 0, high = 0;  // Number: low == high; Range: low <= high
    std::string like;           // Like: the text whose total is sought
};

// Reads "666", "-5", "10-20", "-20--10", "666+-5" or "666±5". A number or
// bound outside the signed 32-bit range throws IntegerOverflow (the engine's
// own "Integer overflow"); other text that is none of these gives an error
// naming it. A range given high to low is taken low to high.
struct SoughtValueParse {
    std::optional<SoughtValue> value;
    std::string error;
};
SoughtValueParse parseSoughtValue(std::string_view text);

struct PhraseOptions {
    int minLength = 1;          // words (units with wholeUnits), at least 1
    int maxLength = 12;         // at most kMaxPhraseLength
    bool acrossUnits = false;   // a run may go on into the next units of its book
    bool wholeUnits = false;    // only whole units and runs of consecutive whole units of a book
};

// The lengths MIN-MAX when whole units are switched on (wholeUnits) or off:
// the other kind's default (1-12 words, 1-1 units) becomes this kind's, and
// any other length, which someone chose, stays.
std::pair<int, int> lengthsOnWholeUnits(bool wholeUnits, int minLength, int maxLength);

// Reads "MIN-MAX" or a single "N" (MIN = MAX = N), 1 <= MIN <= MAX <= 100;
// nothing for anything else.
std::optional<std::pair<int, int>> parseLengthRange(std::string_view text);

// One run whose total is sought. With wholeUnits the run is units
// firstUnit..lastUnit entire: position is 1 and length the number of units.
struct PhraseFind {
    uint32_t table = 0;      // index of the table in the searcher
    int32_t value = 0;       // the run's total in that table
    uint32_t firstWord = 0;  // running index of the first word in the text
    uint32_t wordCount = 0;  // words in the run
    uint32_t firstUnit = 0, lastUnit = 0;
    uint32_t position = 1;   // the first word's position in its unit, from 1
    uint32_t length = 0;     // words, or units with wholeUnits
};

// What a search saw in one table. A run examined is one the options allow
// (its length, its units) that neither begins nor ends with a word (or, with
// wholeUnits, a unit) worth 0 and holds no word whose own total overflows.
// nearAverage is how many of those runs have each total near the sought
// one: the mean count over the 20 totals low-10 .. low-1 and high+1 ..
// high+10 (those that the 32-bit range holds), so a reader sees whether the
// value is rare or common among the runs of this text in this table.
struct TableSummary {
    uint32_t table = 0;
    bool searched = false;    // false when the sought text's total overflows here
    std::string problem;      // why not searched ("Integer overflow")
    int32_t low = 0, high = 0;  // the totals sought in this table
    uint64_t finds = 0;
    uint64_t runs = 0;
    double nearAverage = 0;
    uint64_t overflowWords = 0;  // distinct words whose own total overflows in this table
};

struct SearchCallbacks {
    // A batch of finds of one table, in the text's order (by first word, then
    // length); a table's batches come in order, before its onTableDone.
    std::function<void(const std::vector<PhraseFind>& finds)> onFinds;
    std::function<void(const TableSummary& summary)> onTableDone;
    // Words of the text passed so far over all tables searched, of total.
    std::function<void(uint64_t done, uint64_t total)> onProgress;
    // Set by another thread to stop the search soon; the search then returns false.
    const std::atomic<bool>* cancel = nullptr;
    // Threads that search tables side by side (1: the calling thread alone).
    // The callbacks are still called on the calling thread, in table order.
    unsigned workers = 1;
};

// A text with the tables it is searched in. The words' values are prepared
// once per table (on the first search or by prepare) and kept, so a new
// value is searched at the speed of one pass over the text. After its tables
// are added, searches may run on any thread, several at once.
class PhraseSearcher {
public:
    explicit PhraseSearcher(std::shared_ptr<const PhraseText> text);
    ~PhraseSearcher();
    PhraseSearcher(const PhraseSearcher&) = delete;
    PhraseSearcher& operator=(const PhraseSearcher&) = delete;

    const PhraseText& text() const { return *text_; }
    std::shared_ptr<const PhraseText> sharedText() const { return text_; }

    // Adds a table under its name (the file name without ".tab"); returns
    // its index. Not while a search runs.
    uint32_t addTable(std::string name, std::shared_ptr<const EvalTable> table);
    size_t tableCount() const;
    const std::string& tableName(uint32_t table) const;
    const EvalTable& table(uint32_t table) const;

    // Evaluates every distinct word of the text in the table, once;
    // thread-safe, and a no-op when done already.
    void prepare(uint32_t table) const;
    // The value of distinct word id in the table (prepared); nothing when
    // its own total overflows.
    std::optional<int32_t> distinctValue(uint32_t table, uint32_t id) const;

    // Searches the tables (all, in their order, when tables is empty).
    // Returns false when cancelled (the finds handed over stay valid).
    bool search(const SoughtValue& sought, const PhraseOptions& options, const SearchCallbacks& callbacks,
                const std::vector<uint32_t>& tables = {}) const;

private:
    struct Prepared;
    // One table's search; finds go to onFinds in batches, in the text's order.
    void searchTable(uint32_t table, const SoughtValue& sought, const PhraseOptions& options,
                     const std::function<bool()>& cancelled, std::atomic<uint64_t>& wordsDone,
                     const std::function<void(std::vector<PhraseFind>&)>& onFinds, TableSummary& summary) const;
    std::shared_ptr<const PhraseText> text_;
    std::vector<std::unique_ptr<Prepared>> tables_;
};

// The reference of a find: its first unit's, or with a run that crosses
// units the first's and the last's place after a dash ("Ge1:31-2:1",
// "line 4-5"); the book is never repeated.
std::string findReference(const PhraseText& text, const PhraseFind& find);
// The words of a find as they stand in the text, joined by single spaces.
std::string findWords(const PhraseText& text, const PhraseFind& find);
// Up to count words just before and just after a find, within its book.
std::string wordsBefore(const PhraseText& text, const PhraseFind& find, size_t count);
std::string wordsAfter(const PhraseText& text, const PhraseFind& find, size_t count);

}  // namespace numerel
