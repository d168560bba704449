#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/sorted_list.h"
#include "core/view_iterator.h"
#include "reports/report_query.h"

namespace numerel {

// Memory for the records of a report and their index: large amounts are
// aligned to the system's huge pages and marked for them, since clearing
// hundreds of megabytes of fresh memory one small page at a time costs more
// than all the rest of a big report.
struct ReportMemory {
    static void* allocate(size_t bytes);  // throws std::bad_alloc
    // Gives back what allocate(bytes) gave, with the same bytes.
    static void release(void* memory, size_t bytes) noexcept;
};

template <typename T>
struct ReportAllocator {
    using value_type = T;
    ReportAllocator() = default;
    template <typename U>
    ReportAllocator(const ReportAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(ReportMemory::allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { ReportMemory::release(p, n * sizeof(T)); }
    friend bool operator==(const ReportAllocator&, const ReportAllocator&) { return true; }
};

// The records of one report, made in place: their bytes lie end to end in a
// few large blocks and the order is an index of views into them, each
// carrying its first bytes case folded as a number. A report over a million
// lines thus costs no heap string per record, and its sort mostly compares
// integers.
class ReportRecords {
public:
    ReportRecords() = default;
    ReportRecords(ReportRecords&&) noexcept = default;
    ReportRecords& operator=(ReportRecords&&) noexcept = default;
    ReportRecords(const ReportRecords&) = delete;
    ReportRecords& operator=(const ReportRecords&) = delete;

    // Appends the record makeRecord makes of line. Throws std::bad_alloc
    // when memory runs out.
    void add(std::string_view line, std::string_view tableName, RecordLayout layout);
    // Makes room in the index for the records of about that many more bytes
    // of word-list lines, so a big list does not regrow it record by record;
    // room that is never used is never touched.
    void expectLineBytes(size_t bytes);
    // Drops the records after the first count, with their bytes.
    void truncate(size_t count);
    // Sorts as sortRecords does: the one case-insensitive order, whole
    // records compared, equal ones in the order they were added.
    void sort();

    size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }
    std::string_view operator[](size_t i) const { return index_[i].view(); }
    // A copy of the records, in order, for code that keeps strings.
    std::vector<std::string> strings() const;

    using const_iterator = ViewIterator<ReportRecords>;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, index_.size()}; }

private:
    struct FreeBytes {
        size_t size = 0;
        void operator()(char* bytes) const { ReportMemory::release(bytes, size); }
    };
    struct Block {
        std::unique_ptr<char[], FreeBytes> bytes;
        size_t capacity = 0;
        size_t used = 0;
    };
    // Room for size more bytes at the end of the last block, starting a new
    // block when it has none; blocks never move, so views stay valid.
    char* reserve(size_t size);

    std::vector<Block> blocks_;
    std::vector<KeyedLine, ReportAllocator<KeyedLine>> index_;
};

}  // namespace numerel
