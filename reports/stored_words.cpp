#include "reports/stored_words.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "core/lines.h"
#include "core/paths.h"
#include "core/text.h"
#include "reports/report_query.h"

namespace numerel {

ValueIndex::ValueIndex(std::string text) : text_(std::move(text)) {
    const std::string_view all(text_);
    forEachLine(all, [&](std::string_view line) {
        entries_.push_back({wholeNumberOr0(lineValueText(line)), static_cast<size_t>(line.data() - all.data()),
                            line.size()});
    });
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.value < b.value; });
}

std::vector<std::string_view> ValueIndex::linesInRange(int32_t low, int32_t high) const {
    std::vector<std::string_view> lines;
    if (low > high) return lines;
    const auto first = std::lower_bound(entries_.begin(), entries_.end(), low,
                                        [](const Entry& e, int32_t v) { return e.value < v; });
    const auto last = std::upper_bound(first, entries_.end(), high,
                                       [](int32_t v, const Entry& e) { return v < e.value; });
    // The index only narrows the search: the report's own test decides.
    ReportSelection selection;
    selection.range = {low, high};
    for (auto it = first; it != last; ++it) {
        const std::string_view line(text_.data() + it->offset, it->length);
        if (selection.passes(line)) lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end(),
              [](std::string_view a, std::string_view b) { return a.data() < b.data(); });
    return lines;
}

FileStamp fileStampOf(const std::string& path) {
    FileStamp stamp;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return stamp;
    stamp.exists = true;
    stamp.size = std::filesystem::file_size(path, error);
    const auto time = std::filesystem::last_write_time(path, error);
    if (!error)
        stamp.modified = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    return stamp;
}

IndexedWordList readIndexedWordList(const std::string& file) {
    IndexedWordList list;
    list.file = file;
    // Taken before the read: a change during it shows as a change next time.
    list.stamp = fileStampOf(file);
    // Runs on a worker thread, where an exception would end the program: a
    // list too large for memory is a list that cannot be read.
    try {
        ReadResult read = readTextFile(file);
        if (read.status == ReadStatus::Ok) {
            list.index = ValueIndex(std::move(read.bytes));
        } else if (read.status != ReadStatus::Missing) {
            list.problem = read.status == ReadStatus::TooLarge ? std::string("File too large") : read.error;
        }
    } catch (const std::exception& e) {
        list.index = ValueIndex();
        list.problem = dynamic_cast<const std::bad_alloc*>(&e) ? std::strerror(ENOMEM) : e.what();
    }
    return list;
}

std::vector<std::string> WordListIndexes::stale(const std::vector<std::string>& files) const {
    std::vector<std::string> result;
    for (const std::string& file : files) {
        const IndexedWordList* known = find(file);
        if (!known || changed_.count(file) || !(known->stamp == fileStampOf(file))) result.push_back(file);
    }
    return result;
}

void WordListIndexes::store(IndexedWordList list) {
    changed_.erase(list.file);
    std::string file = list.file;
    lists_.insert_or_assign(std::move(file), std::move(list));
}

const IndexedWordList* WordListIndexes::find(const std::string& file) const {
    const auto it = lists_.find(file);
    return it == lists_.end() ? nullptr : &it->second;
}

std::string wordListOfTable(const std::string& tablePath) {
    return findFileNoCase(replaceExtension(tablePath, ".gdb"));
}

std::vector<WordListSource> wordListsOfTables(const std::vector<ComparedTable>& tables) {
    std::vector<WordListSource> lists;
    std::set<std::string> seen;
    for (const ComparedTable& table : tables) {
        std::string list = wordListOfTable(table.path);
        if (seen.insert(list).second) lists.push_back({std::move(list), table.name});
    }
    return lists;
}

TotalRange totalRange(int32_t total, int32_t spread) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    const int64_t width = std::max<int64_t>(spread, 0);
    return {static_cast<int32_t>(std::max(kMin, int64_t{total} - width)),
            static_cast<int32_t>(std::min(kMax, int64_t{total} + width))};
}

StoredWords storedWordsInRange(const WordListIndexes& indexes, const std::vector<WordListSource>& lists,
                               TotalRange range) {
    StoredWords found;
    for (const WordListSource& source : lists) {
        const IndexedWordList* list = indexes.find(source.file);
        if (!list) {
            found.complete = false;
            continue;
        }
        if (!list->problem.empty()) {
            found.skipped.push_back({source.file, list->problem});
            continue;
        }
        for (std::string_view line : list->index.linesInRange(range.low, range.high))
            found.records.push_back(makeRecord(line, source.table, RecordLayout::ValueFirst));
    }
    sortRecords(found.records);
    return found;
}

}  // namespace numerel
