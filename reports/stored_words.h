#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_generator.h"
#include "reports/table_compare.h"

// The stored words of a total: each word list's lines indexed by value, so
// that the words of a total are found without reading the lists again. The
// lines are chosen by the value test of the reports and sorted as a value
// report, so the Compare window and a report never disagree. Standard C++
// only.
namespace numerel {

// One word list's lines by the value a report reads in them.
class ValueIndex {
public:
    ValueIndex() = default;
    // Indexes the lines of a word list's bytes, cut as a report cuts them.
    explicit ValueIndex(std::string text);

    size_t lineCount() const { return entries_.size(); }
    // The lines whose value lies in low..high (low <= high) and that the
    // value test of that range passes, in file order.
    std::vector<std::string_view> linesInRange(int32_t low, int32_t high) const;

private:
    struct Entry {
        int32_t value;
        size_t offset;
        size_t length;
    };
    std::string text_;
    std::vector<Entry> entries_;  // by value, then file order
};

// What tells that a file changed on disk.
struct FileStamp {
    bool exists = false;
    uint64_t size = 0;
    int64_t modified = 0;  // nanoseconds of the file clock
    bool operator==(const FileStamp&) const = default;
};
FileStamp fileStampOf(const std::string& path);

// A word list as read for the index.
struct IndexedWordList {
    std::string file;
    FileStamp stamp;
    ValueIndex index;
    std::string problem;  // why it could not be read; empty when read or missing
};

// Reads a word list into an index. Touches nothing shared, so it may run
// on a worker thread. A missing list is an empty index without a problem.
IndexedWordList readIndexedWordList(const std::string& file);

// The indexes of the word lists read so far, kept between openings of the
// Compare window: a list is read once and again only when it changed on
// disk or was marked changed.
class WordListIndexes {
public:
    // Of these files, those to read: never read, changed on disk since, or
    // marked changed.
    std::vector<std::string> stale(const std::vector<std::string>& files) const;
    // The calculator stored or saved words in this list.
    void markChanged(const std::string& file) { changed_.insert(file); }
    void store(IndexedWordList list);
    // The list as last read; nullptr when it never was.
    const IndexedWordList* find(const std::string& file) const;

private:
    std::map<std::string, IndexedWordList> lists_;
    std::set<std::string> changed_;
};

// The word list of a table: its ".gdb" beside it, found without regard to
// the case of its name.
std::string wordListOfTable(const std::string& tablePath);

// A word list to search and the table name its records are tagged with.
struct WordListSource {
    std::string file;
    std::string table;
};

// The word lists of the tables, in their order, each once: tables whose
// names differ only by case share one list, tagged with the first one's name.
std::vector<WordListSource> wordListsOfTables(const std::vector<ComparedTable>& tables);

// The range of a total widened by spread on both sides, within the 32-bit
// range.
struct TotalRange {
    int32_t low = 0;
    int32_t high = 0;
};
TotalRange totalRange(int32_t total, int32_t spread);

struct StoredWords {
    std::vector<std::string> records;     // value-first report records, sorted as a value report
    std::vector<SkippedWordList> skipped;  // lists that could not be read, with the reason
    bool complete = true;                  // false: some list was not read yet and is left out
};

// The stored lines of the range from the lists, in the order given, as a
// value report over those lists would list them.
StoredWords storedWordsInRange(const WordListIndexes& indexes, const std::vector<WordListSource>& lists,
                               TotalRange range);

}  // namespace numerel
