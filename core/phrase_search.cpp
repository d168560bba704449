#include "core/phrase_search.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "core/engine.h"
#include "core/errors.h"

namespace numerel {

namespace {

constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
constexpr int kNearSpan = 10;  // the totals within this distance of the sought ones are "near"

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A signed decimal number at the start of text; consumed tells how many
// bytes it took (0: none there). Throws IntegerOverflow past 32 bits.
int64_t leadingNumber(std::string_view text, size_t& consumed, bool allowSign) {
    size_t at = 0;
    bool negative = false;
    if (allowSign && at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    const size_t digitsStart = at;
    int64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        if (value > kHighest + 1) throw IntegerOverflow();
        ++at;
    }
    if (at == digitsStart) {
        consumed = 0;
        return 0;
    }
    consumed = at;
    value = negative ? -value : value;
    if (value < kLowest || value > kHighest) throw IntegerOverflow();
    return value;
}

}  // namespace

SoughtValueParse parseSoughtValue(std::string_view raw) {
    const std::string_view text = trimBlanks(raw);
    SoughtValueParse out;
    const auto invalid = [&] {
        out.error = ConvertError(std::string(raw)).what();
        return out;
    };
    size_t used = 0;
    const int64_t first = leadingNumber(text, used, true);
    if (used == 0) return invalid();
    std::string_view rest = trimBlanks(text.substr(used));
    SoughtValue value;
    if (rest.empty()) {
        value.kind = SoughtValue::Kind::Number;
        value.low = value.high = static_cast<int32_t>(first);
        out.value = value;
        return out;
    }
    value.kind = SoughtValue::Kind::Range;
    if (rest.starts_with("+-") || rest.starts_with("\xC2\xB1")) {  // "+-" or "±"
        rest = trimBlanks(rest.substr(rest[0] == '+' ? 2 : 2));
        const int64_t spread = leadingNumber(rest, used, false);
        if (used == 0 || used != rest.size()) return invalid();
        if (first - spread < kLowest || first + spread > kHighest) throw IntegerOverflow();
        value.low = static_cast<int32_t>(first - spread);
        value.high = static_cast<int32_t>(first + spread);
    } else if (rest[0] == '-') {
        rest = trimBlanks(rest.substr(1));
        const int64_t second = leadingNumber(rest, used, true);
        if (used == 0 || used != rest.size()) return invalid();
        value.low = static_cast<int32_t>(std::min(first, second));
        value.high = static_cast<int32_t>(std::max(first, second));
    } else {
        return invalid();
    }
    out.value = value;
    return out;
}

std::optional<std::pair<int, int>> parseLengthRange(std::string_view raw) {
    const std::string_view text = trimBlanks(raw);
    const auto number = [](std::string_view part) -> std::optional<int> {
        part = trimBlanks(part);
        if (part.empty() || part.size() > 3) return std::nullopt;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const size_t dash = text.find('-');
    const auto low = number(text.substr(0, dash));
    const auto high = dash == std::string_view::npos ? low : number(text.substr(dash + 1));
    if (!low || !high || *low < 1 || *low > *high || *high > kMaxPhraseLength) return std::nullopt;
    return std::pair<int, int>(*low, *high);
}

// One table and its words' values for the text, evaluated once.
struct PhraseSearcher::Prepared {
    std::string name;
    std::shared_ptr<const EvalTable> table;
    mutable std::once_flag once;
    mutable std::vector<int32_t> values;     // per distinct word
    mutable std::vector<uint8_t> overflows;  // per distinct word: its own total overflows
    mutable bool negative = false;           // some word is worth less than 0
    mutable uint64_t overflowCount = 0;
};

PhraseSearcher::PhraseSearcher(std::shared_ptr<const PhraseText> text) : text_(std::move(text)) {}
PhraseSearcher::~PhraseSearcher() = default;

uint32_t PhraseSearcher::addTable(std::string name, std::shared_ptr<const EvalTable> table) {
    auto prepared = std::make_unique<Prepared>();
    prepared->name = std::move(name);
    prepared->table = std::move(table);
    tables_.push_back(std::move(prepared));
    return static_cast<uint32_t>(tables_.size() - 1);
}

size_t PhraseSearcher::tableCount() const { return tables_.size(); }
const std::string& PhraseSearcher::tableName(uint32_t table) const { return tables_.at(table)->name; }
const EvalTable& PhraseSearcher::table(uint32_t table) const { return *tables_.at(table)->table; }

void PhraseSearcher::prepare(uint32_t index) const {
    const Prepared& prepared = *tables_.at(index);
    std::call_once(prepared.once, [&] {
        const size_t count = text_->distinctCount();
        prepared.values.assign(count, 0);
        prepared.overflows.assign(count, 0);
        for (uint32_t id = 0; id < count; ++id) {
            try {
                const int32_t value = funcEvaluate(text_->distinctWord(id), *prepared.table);
                prepared.values[id] = value;
                if (value < 0) prepared.negative = true;
            } catch (const IntegerOverflow&) {
                prepared.overflows[id] = 1;
                ++prepared.overflowCount;
            }
        }
    });
}

std::optional<int32_t> PhraseSearcher::distinctValue(uint32_t table, uint32_t id) const {
    prepare(table);
    const Prepared& prepared = *tables_.at(table);
    if (prepared.overflows.at(id)) return std::nullopt;
    return prepared.values[id];
}

namespace {

// The elements of a stretch searched as one: words, or whole units.
struct Element {
    int64_t value;   // its total
    uint32_t index;  // the running word, or the unit
};

// What one table's search gathers.
struct TableScan {
    int64_t low, high;          // sought
    int64_t wideLow, wideHigh;  // sought and near, within 32 bits
    int minLength, maxLength;
    bool negative;
    std::vector<std::pair<uint32_t, uint32_t>> runs;  // finds of the current stretch: (first element, length)
    std::vector<int64_t> sums;
    std::vector<uint32_t> nonzeroBefore;
    uint64_t examined = 0;
    uint64_t near = 0;
    uint64_t finds = 0;

    void classify(int64_t total, size_t first, size_t length) {
        if (total >= low && total <= high) {
            runs.emplace_back(static_cast<uint32_t>(first), static_cast<uint32_t>(length));
        } else if (total >= wideLow && total <= wideHigh) {
            ++near;
        }
    }

    // The runs of elements e (no element overflows) that the options allow;
    // finds go to runs in order of first element, then length.
    void scan(const std::vector<Element>& e) {
        runs.clear();
        const size_t n = e.size();
        if (n == 0) return;
        nonzeroBefore.assign(n + 1, 0);
        for (size_t i = 0; i < n; ++i) nonzeroBefore[i + 1] = nonzeroBefore[i] + (e[i].value != 0 ? 1 : 0);
        const auto minL = static_cast<size_t>(minLength);
        const auto maxL = static_cast<size_t>(maxLength);
        // Runs examined: for each last element worth something, the starts
        // worth something within the lengths allowed.
        for (size_t j = minL; j <= n; ++j) {
            if (e[j - 1].value == 0) continue;
            const size_t from = j >= maxL ? j - maxL : 0;
            const size_t to = j - minL;  // inclusive
            examined += nonzeroBefore[to + 1] - nonzeroBefore[from];
        }
        if (!negative) {
            scanGrowing(e);
        } else {
            scanAnyValues(e);
        }
    }

    // Every element worth 0 or more: the prefix sums never fall, so the
    // starts of the runs whose total is within [wideLow, wideHigh] for a last
    // element j form one stretch that only moves forward with j.
    void scanGrowing(const std::vector<Element>& e) {
        const size_t n = e.size();
        sums.resize(n + 1);
        sums[0] = 0;
        for (size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + e[i].value;
        const auto minL = static_cast<size_t>(minLength);
        const auto maxL = static_cast<size_t>(maxLength);
        size_t a = 0;  // first start with sums[j] - sums[a] <= wideHigh
        size_t b = 0;  // one past the last start with sums[j] - sums[start] >= wideLow
        const size_t before = runs.size();
        for (size_t j = minL; j <= n; ++j) {
            if (e[j - 1].value == 0) continue;
            while (a < j && sums[j] - sums[a] > wideHigh) ++a;
            while (b < j && sums[j] - sums[b] >= wideLow) ++b;
            const size_t from = std::max(a, j >= maxL ? j - maxL : size_t{0});
            const size_t to = std::min(b, j - minL + 1);  // exclusive
            for (size_t i = from; i < to; ++i) {
                if (e[i].value == 0) continue;
                classify(sums[j] - sums[i], i, j - i);
            }
        }
        std::sort(runs.begin() + static_cast<std::ptrdiff_t>(before), runs.end());
    }

    // Some element is worth less than 0: each start is extended word by word
    // as the engine adds, and a partial total that leaves 32 bits ends the
    // runs from that start (the engine would fail there, never wrap).
    void scanAnyValues(const std::vector<Element>& e) {
        const size_t n = e.size();
        for (size_t i = 0; i < n; ++i) {
            if (e[i].value == 0) continue;
            int64_t total = 0;
            for (size_t j = i; j < n && j - i < static_cast<size_t>(maxLength); ++j) {
                total += e[j].value;
                if (total < kLowest || total > kHighest) break;
                const size_t length = j - i + 1;
                if (length >= static_cast<size_t>(minLength) && e[j].value != 0) classify(total, i, length);
            }
        }
    }
};

}  // namespace

bool PhraseSearcher::search(const SoughtValue& sought, const PhraseOptions& options, const SearchCallbacks& callbacks,
                            const std::vector<uint32_t>& wanted) const {
    std::vector<uint32_t> order = wanted;
    if (order.empty())
        for (uint32_t t = 0; t < tables_.size(); ++t) order.push_back(t);
    const PhraseText& text = *text_;
    const std::vector<TextUnit>& units = text.units();
    const uint64_t totalWork = static_cast<uint64_t>(text.wordCount()) * order.size();
    uint64_t workDone = 0;
    const auto cancelled = [&] { return callbacks.cancel && callbacks.cancel->load(std::memory_order_relaxed); };
    const int minLength = std::clamp(options.minLength, 1, kMaxPhraseLength);
    const int maxLength = std::clamp(options.maxLength, minLength, kMaxPhraseLength);

    for (uint32_t tableIndex : order) {
        if (cancelled()) return false;
        const Prepared& prepared = *tables_.at(tableIndex);
        prepare(tableIndex);
        TableSummary summary;
        summary.table = tableIndex;
        summary.overflowWords = prepared.overflowCount;
        if (sought.kind == SoughtValue::Kind::Like) {
            try {
                summary.low = summary.high = funcEvaluate(sought.like, *prepared.table);
            } catch (const IntegerOverflow& overflow) {
                summary.problem = overflow.what();
                workDone += text.wordCount();
                if (callbacks.onTableDone) callbacks.onTableDone(summary);
                continue;
            }
        } else {
            summary.low = std::min(sought.low, sought.high);
            summary.high = std::max(sought.low, sought.high);
        }
        summary.searched = true;

        TableScan scan;
        scan.low = summary.low;
        scan.high = summary.high;
        scan.wideLow = std::max<int64_t>(kLowest, scan.low - kNearSpan);
        scan.wideHigh = std::min<int64_t>(kHighest, scan.high + kNearSpan);
        scan.minLength = minLength;
        scan.maxLength = maxLength;
        scan.negative = prepared.negative;

        std::vector<PhraseFind> batch;
        const auto flush = [&] {
            if (!batch.empty() && callbacks.onFinds) callbacks.onFinds(batch);
            batch.clear();
        };
        std::vector<Element> stretch;
        // Searches the stretch gathered so far and hands over its finds.
        const auto endStretch = [&] {
            scan.scan(stretch);
            for (const auto& [first, length] : scan.runs) {
                PhraseFind find;
                find.table = tableIndex;
                find.length = length;
                const Element& head = stretch[first];
                const Element& tail = stretch[first + length - 1];
                int64_t total = 0;
                for (uint32_t k = first; k < first + length; ++k) total += stretch[k].value;
                find.value = static_cast<int32_t>(total);
                if (options.wholeUnits) {
                    find.firstUnit = head.index;
                    find.lastUnit = tail.index;
                    find.firstWord = units[head.index].firstWord;
                    find.wordCount = units[tail.index].firstWord + units[tail.index].wordCount - find.firstWord;
                    find.position = 1;
                } else {
                    find.firstWord = head.index;
                    find.wordCount = length;
                    find.firstUnit = static_cast<uint32_t>(text.unitOfWord(head.index));
                    find.lastUnit = static_cast<uint32_t>(text.unitOfWord(tail.index));
                    find.position = head.index - units[find.firstUnit].firstWord + 1;
                }
                batch.push_back(find);
                ++scan.finds;
            }
            stretch.clear();
            if (batch.size() >= 512) flush();
        };
        const std::vector<int32_t>& values = prepared.values;
        const std::vector<uint8_t>& overflows = prepared.overflows;
        const std::vector<uint32_t>& ids = text.wordIds();
        uint64_t sinceCheck = 0;

        for (size_t u = 0; u < units.size(); ++u) {
            const TextUnit& unit = units[u];
            const bool newBook = u > 0 && units[u - 1].book != unit.book;
            const bool joined = options.acrossUnits || options.wholeUnits;
            if (!joined || newBook) endStretch();
            if (options.wholeUnits) {
                int64_t total = 0;
                bool overflow = false;
                for (uint32_t w = unit.firstWord; w < unit.firstWord + unit.wordCount; ++w) {
                    const uint32_t id = ids[w];
                    if (overflows[id]) {
                        overflow = true;
                        break;
                    }
                    total += values[id];
                    if (total < kLowest || total > kHighest) {
                        overflow = true;
                        break;
                    }
                }
                if (overflow) endStretch();
                else stretch.push_back({total, static_cast<uint32_t>(u)});
            } else {
                for (uint32_t w = unit.firstWord; w < unit.firstWord + unit.wordCount; ++w) {
                    const uint32_t id = ids[w];
                    // A word whose own total overflows is in no run.
                    if (overflows[id]) endStretch();
                    else stretch.push_back({values[id], w});
                }
            }
            sinceCheck += unit.wordCount;
            if (sinceCheck >= 65536) {
                workDone += sinceCheck;
                sinceCheck = 0;
                if (cancelled()) return false;
                if (callbacks.onProgress) callbacks.onProgress(workDone, totalWork);
            }
        }
        endStretch();
        flush();
        workDone += sinceCheck;
        if (cancelled()) return false;
        summary.finds = scan.finds;
        summary.runs = scan.examined;
        int64_t nearTotals = 0;
        nearTotals += std::min<int64_t>(kNearSpan, scan.low - kLowest);
        nearTotals += std::min<int64_t>(kNearSpan, kHighest - scan.high);
        summary.nearAverage = nearTotals > 0 ? static_cast<double>(scan.near) / static_cast<double>(nearTotals) : 0.0;
        if (callbacks.onTableDone) callbacks.onTableDone(summary);
        if (callbacks.onProgress) callbacks.onProgress(workDone, totalWork);
    }
    return true;
}

std::string findReference(const PhraseText& text, const PhraseFind& find) {
    const std::vector<TextUnit>& units = text.units();
    const TextUnit& first = units.at(find.firstUnit);
    if (find.lastUnit == find.firstUnit) return first.reference;
    const TextUnit& last = units.at(find.lastUnit);
    return first.reference + "-" + last.reference.substr(std::min<size_t>(last.placeOffset, last.reference.size()));
}

std::string findWords(const PhraseText& text, const PhraseFind& find) {
    return text.wordsText(find.firstWord, find.wordCount);
}

namespace {

// The running words of the book that holds unit u: [first, end).
std::pair<size_t, size_t> bookWords(const PhraseText& text, size_t u) {
    const std::vector<TextUnit>& units = text.units();
    const uint32_t book = units[u].book;
    const auto lower = std::lower_bound(units.begin(), units.end(), book,
                                        [](const TextUnit& unit, uint32_t b) { return unit.book < b; });
    const auto upper = std::upper_bound(units.begin(), units.end(), book,
                                        [](uint32_t b, const TextUnit& unit) { return b < unit.book; });
    const size_t end = upper == units.end() ? text.wordCount() : upper->firstWord;
    return {lower->firstWord, end};
}

}  // namespace

std::string wordsBefore(const PhraseText& text, const PhraseFind& find, size_t count) {
    const size_t bookStart = bookWords(text, find.firstUnit).first;
    const size_t from = find.firstWord >= bookStart + count ? find.firstWord - count : bookStart;
    return text.wordsText(from, find.firstWord - from);
}

std::string wordsAfter(const PhraseText& text, const PhraseFind& find, size_t count) {
    const size_t bookEnd = bookWords(text, find.lastUnit).second;
    const size_t from = find.firstWord + find.wordCount;
    return from >= bookEnd ? std::string() : text.wordsText(from, std::min(count, bookEnd - from));
}

}  // namespace numerel
