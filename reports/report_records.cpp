#include "reports/report_records.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace numerel {

namespace {

// Blocks start small, so a report of a few records takes little, and grow
// to a size that keeps the number of allocations low for millions.
constexpr size_t kFirstBlock = size_t{1} << 16;
constexpr size_t kLargestBlock = size_t{1} << 24;
constexpr size_t kHugePage = size_t{1} << 21;

}  // namespace

void* ReportMemory::allocate(size_t bytes) {
    if (bytes < kHugePage) {
        if (void* memory = std::malloc(bytes == 0 ? 1 : bytes)) return memory;
        throw std::bad_alloc();
    }
    if (bytes > SIZE_MAX / 2) throw std::bad_alloc();
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
#if defined(MADV_HUGEPAGE)
    // Mapped apart from the heap, so a report's memory goes back to the
    // system when it ends rather than staying with the allocator; one huge
    // page more is mapped to find a boundary to align to.
    void* mapped = ::mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t{kHugePage - 1};
    if (aligned > start) ::munmap(mapped, aligned - start);
    ::munmap(reinterpret_cast<void*>(aligned + rounded), kHugePage - (aligned - start));
    ::madvise(reinterpret_cast<void*>(aligned), rounded, MADV_HUGEPAGE);  // only a hint
    return reinterpret_cast<void*>(aligned);
#else
    if (void* memory = std::aligned_alloc(kHugePage, rounded)) return memory;
    throw std::bad_alloc();
#endif
}

void ReportMemory::release(void* memory, size_t bytes) noexcept {
    if (!memory) return;
#if defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage) {
        ::munmap(memory, (bytes + kHugePage - 1) / kHugePage * kHugePage);
        return;
    }
#endif
    std::free(memory);
}

char* ReportRecords::reserve(size_t size) {
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < size) {
        const size_t grown = blocks_.empty() ? kFirstBlock : std::min(blocks_.back().capacity * 2, kLargestBlock);
        const size_t capacity = std::max(grown, size);
        std::unique_ptr<char[], FreeBytes> bytes(static_cast<char*>(ReportMemory::allocate(capacity)),
                                                 FreeBytes{capacity});
        blocks_.push_back({std::move(bytes), capacity, 0});
    }
    Block& last = blocks_.back();
    return last.bytes.get() + last.used;
}

void ReportRecords::add(std::string_view line, std::string_view tableName, RecordLayout layout) {
    const size_t size = recordSize(line, tableName, layout);
    char* at = reserve(size);
    writeRecord(at, line, tableName, layout);
    // The bytes count as taken only once the index holds them.
    index_.push_back(KeyedLine::of({at, size}));
    blocks_.back().used += size;
}

void ReportRecords::expectLineBytes(size_t bytes) {
    // Few word lists have lines shorter than this on average.
    constexpr size_t kShortLine = 32;
    try {
        index_.reserve(index_.size() + bytes / kShortLine);
    } catch (const std::bad_alloc&) {
        // Too much to ask at once: the index grows as records come.
    }
}

void ReportRecords::truncate(size_t count) {
    if (count >= index_.size()) return;
    // Records lie in the order they were added: the first one dropped marks
    // where the bytes to give back begin.
    const char* from = index_[count].data;
    while (!blocks_.empty()) {
        Block& last = blocks_.back();
        const char* start = last.bytes.get();
        // std::less orders pointers into different blocks too.
        if (!std::less<const char*>{}(from, start) && !std::less<const char*>{}(start + last.used, from)) {
            last.used = static_cast<size_t>(from - start);
            break;
        }
        blocks_.pop_back();
    }
    index_.resize(count);
}

void ReportRecords::sort() { sortKeyedLines(index_); }

std::vector<std::string> ReportRecords::strings() const {
    std::vector<std::string> copy;
    copy.reserve(index_.size());
    for (const KeyedLine& record : index_) copy.emplace_back(record.view());
    return copy;
}

}  // namespace numerel
