#include "core/phrase_search.h"

#include <algorithm>
#include <limits>
#include <array>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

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
        rest = trimBlanks(rest.substr(2));  // both signs are two bytes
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

std::pair<int, int> lengthsOnWholeUnits(bool wholeUnits, int minLength, int maxLength) {
    const PhraseOptions words;
    constexpr std::pair<int, int> kUnits{1, 1};
    const std::pair<int, int> wordDefaults{words.minLength, words.maxLength};
    const std::pair<int, int> given{minLength, maxLength};
    if (wholeUnits && given == wordDefaults) return kUnits;
    if (!wholeUnits && given == kUnits) return wordDefaults;
    return given;
}

// One table and its words' values for the text, evaluated once.
struct PhraseSearcher::Prepared {
    std::string name;
    std::shared_ptr<const EvalTable> table;
    mutable std::once_flag once;
    mutable std::vector<int32_t> values;     // per distinct word
    mutable std::vector<uint8_t> overflows;  // per distinct word: its own total overflows
    mutable std::vector<uint8_t> percent;    // per distinct word: it holds "%"
    mutable bool negative = false;           // some word is worth less than 0
    mutable bool allZero = true;             // every word is worth 0 (or overflows): no run at all
    mutable uint64_t overflowCount = 0;
    // The runs examined depend on the options alone, not on the value
    // sought: counted at the first search with those options and kept.
    mutable std::mutex examinedLock;
    mutable std::map<std::array<int, 4>, uint64_t> examined;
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
        prepared.percent.assign(count, 0);
        for (uint32_t id = 0; id < count; ++id) {
            // A run holding "%" is worth its percent form as a whole, not a sum:
            // it is evaluated on its own, and such a word is never "worth 0".
            if (text_->distinctWord(id).find('%') != std::string_view::npos) {
                prepared.percent[id] = 1;
                prepared.allZero = false;
            }
            try {
                // The part of the word's total that adds up over a run; the
                // options that act on the whole total act on the run's sum. A
                // word with "%" is in no sum: its own total tells only
                // whether it overflows.
                const std::string_view word = text_->distinctWord(id);
                const int32_t value = prepared.percent[id] ? funcEvaluate(word, *prepared.table)
                                                           : funcEvaluateAdditive(word, *prepared.table);
                prepared.values[id] = value;
                if (value < 0 && !prepared.percent[id]) prepared.negative = true;
                if (value != 0) prepared.allZero = false;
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

// Searches one table: stretches of elements (the words of a unit, of a
// book's units with acrossUnits, or whole units) are fed in the text's
// order, and the runs of each stretch are classified by their last element.
// A stretch is held in chunks of kChunk elements and the maxLength before
// them, so memory stays flat however long a book is.
class TableScanner {
public:
    static constexpr size_t kChunk = size_t{1} << 16;

    // A find: ordered by first word (or unit), then length.
    struct Run {
        uint32_t first, length;
        int32_t total;
        bool operator<(const Run& other) const {
            return first != other.first ? first < other.first : length < other.length;
        }
    };

    TableScanner(const PhraseText& text, uint32_t table, const PhraseOptions& options, int64_t low, int64_t high,
                 bool negative, bool countRuns, const TableOptions& tableOptions)
        : text_(text), table_(table), whole_(options.wholeUnits), minLength_(static_cast<size_t>(options.minLength)),
          maxLength_(static_cast<size_t>(options.maxLength)), low_(low), high_(high),
          wideLow_(std::max<int64_t>(kLowest, low - kNearSpan)), wideHigh_(std::min<int64_t>(kHighest, high + kNearSpan)),
          negative_(negative), countRuns_(countRuns),
          finishing_(tableOptions.squared || tableOptions.digitalRoot), tableOptions_(tableOptions) {
        sums_.assign(kChunk + maxLength_ + 2, 0);
        nonzeroBefore_.assign(sums_.size(), 0);
        if (negative_) magnitudes_.assign(sums_.size(), 0);
        if (finishing_) finished_.assign(kFinishedSlots, {std::numeric_limits<int64_t>::min(), 0});
        restart(0);
    }

    // Begins a new stretch whose first element is the running word (or unit) base.
    void restart(uint32_t base) {
        held_ = 0;
        base_ = base;
        scanned_ = 0;
        a_ = b_ = 0;
    }

    // The next element of the stretch: its total.
    void add(int64_t value, std::vector<PhraseFind>& finds) {
        sums_[held_ + 1] = sums_[held_] + value;
        nonzeroBefore_[held_ + 1] = nonzeroBefore_[held_] + (value != 0 ? 1 : 0);
        if (negative_) magnitudes_[held_ + 1] = magnitudes_[held_] + (value < 0 ? -value : value);
        if (++held_ > kChunk + maxLength_) nextChunk(finds);
    }

    // Ends the current stretch: the rest of its finds are appended in order.
    void end(std::vector<PhraseFind>& finds) {
        scanEnds(held_);
        std::sort(runs_.begin(), runs_.end());
        for (const Run& run : runs_) finds.push_back(findOf(run));
        findCount_ += runs_.size();
        runs_.clear();
    }

    // A run evaluated on its own (it holds "%"): first is the running word
    // (or unit) where it begins; total is nothing when it overflows. Runs
    // must come before the stretch they begin in ends.
    void addEvaluated(uint32_t first, uint32_t length, std::optional<int32_t> total) {
        if (countRuns_) ++examined_;
        if (!total) return;
        if (*total >= low_ && *total <= high_) runs_.push_back({first, length, *total});
        else if (*total >= wideLow_ && *total <= wideHigh_) ++near_;
    }

    uint64_t examined() const { return examined_; }
    uint64_t near() const { return near_; }
    uint64_t finds() const { return findCount_; }
    int64_t low() const { return low_; }
    int64_t high() const { return high_; }

private:
    bool nonzero(size_t i) const { return sums_[i + 1] != sums_[i]; }

    void classify(int64_t total, size_t first, size_t length) {
        if (total >= low_ && total <= high_)
            runs_.push_back({base_ + static_cast<uint32_t>(first), static_cast<uint32_t>(length), static_cast<int32_t>(total)});
        else if (total >= wideLow_ && total <= wideHigh_)
            ++near_;
    }

    // The chunk is full: its runs are classified, the finds that no later
    // run can come before are handed over, and only the elements a later
    // run can still start at are kept.
    void nextChunk(std::vector<PhraseFind>& finds) {
        const size_t n = held_;
        scanEnds(n);
        const size_t drop = n - maxLength_;
        const uint32_t keptFrom = base_ + static_cast<uint32_t>(drop);
        std::sort(runs_.begin(), runs_.end());
        size_t handed = 0;
        while (handed < runs_.size() && runs_[handed].first < keptFrom) finds.push_back(findOf(runs_[handed++]));
        findCount_ += handed;
        runs_.erase(runs_.begin(), runs_.begin() + static_cast<std::ptrdiff_t>(handed));
        const auto keep = [&](auto& held) {
            std::copy(held.begin() + static_cast<std::ptrdiff_t>(drop),
                      held.begin() + static_cast<std::ptrdiff_t>(n + 1), held.begin());
        };
        keep(sums_);
        keep(nonzeroBefore_);
        if (negative_) keep(magnitudes_);
        held_ = n - drop;
        base_ = keptFrom;
        scanned_ -= drop;
        a_ = a_ > drop ? a_ - drop : 0;
        b_ = b_ > drop ? b_ - drop : 0;
    }

    // Classifies the runs whose end (one past their last element) is in
    // (scanned_, upTo].
    void scanEnds(size_t upTo) {
        const size_t from = std::max(scanned_ + 1, minLength_);
        if (negative_ || finishing_) scanAnyValues(from, upTo);
        else scanGrowing(from, upTo);
        scanned_ = std::max(scanned_, upTo);
    }

    // Every element is worth 0 or more: the prefix sums never fall, so for an
    // end j the starts whose run's total lies in [wideLow, wideHigh] form one
    // stretch [a, b) that only moves forward as j does.
    void scanGrowing(size_t from, size_t upTo) {
        size_t a = a_, b = b_;
        for (size_t j = from; j <= upTo; ++j) {
            if (!nonzero(j - 1)) continue;
            const int64_t end = sums_[j];
            const size_t earliest = j >= maxLength_ ? j - maxLength_ : size_t{0};
            const size_t latest = j - minLength_;
            // The runs examined: those that begin with an element worth something.
            if (countRuns_) examined_ += nonzeroBefore_[latest + 1] - nonzeroBefore_[earliest];
            // Most ends have no run near the value at all: the longest run
            // allowed is too short, or the shortest too long.
            if (end - sums_[earliest] < wideLow_ || end - sums_[latest] > wideHigh_) continue;
            if (a < earliest) a = earliest;
            while (a < j && end - sums_[a] > wideHigh_) ++a;
            if (b < a) b = a;
            while (b < j && end - sums_[b] >= wideLow_) ++b;
            const size_t to = std::min(b, latest + 1);
            for (size_t i = a; i < to; ++i)
                if (nonzero(i)) classify(end - sums_[i], i, j - i);
        }
        a_ = a;
        b_ = b;
    }

    // Some element is worth less than 0: every start is tried. A run whose
    // partial totals, added left to right as the engine adds, leave 32 bits
    // is none (the engine fails there, never wraps); only runs whose
    // magnitudes add up past 32 bits can, so only they are walked through.
    void scanAnyValues(size_t from, size_t upTo) {
        for (size_t j = from; j <= upTo; ++j) {
            if (!nonzero(j - 1)) continue;
            const size_t earliest = j >= maxLength_ ? j - maxLength_ : size_t{0};
            const size_t latest = j - minLength_;
            if (countRuns_) examined_ += nonzeroBefore_[latest + 1] - nonzeroBefore_[earliest];
            for (size_t i = earliest; i <= latest; ++i) {
                if (!nonzero(i)) continue;
                const int64_t sum = sums_[j] - sums_[i];
                if (finishing_) {
                    if (sum < kLowest || sum > kHighest) continue;
                    if (negative_ && magnitudes_[j] - magnitudes_[i] > kHighest && partialOverflow(i, j)) continue;
                    const std::optional<int32_t> total = finished(sum);
                    if (total && *total >= wideLow_ && *total <= wideHigh_) classify(*total, i, j - i);
                    continue;
                }
                if (sum < wideLow_ || sum > wideHigh_) continue;
                if (magnitudes_[j] - magnitudes_[i] > kHighest && partialOverflow(i, j)) continue;
                classify(sum, i, j - i);
            }
        }
    }

    // The total of a run whose words add up to sum, in a table whose options
    // act on the whole total ([squared], [digital root]), as the engine forms
    // it; nothing when that overflows. Sums recur, so the last total of each
    // slot is kept.
    std::optional<int32_t> finished(int64_t sum) {
        auto& [known, total] = finished_[static_cast<uint64_t>(sum) & (kFinishedSlots - 1)];
        if (known != sum) {
            known = sum;
            try {
                total = finishWholeTotal(static_cast<int32_t>(sum), tableOptions_);
            } catch (const IntegerOverflow&) {
                total = kFinishOverflow;
            }
        }
        if (total == kFinishOverflow) return std::nullopt;
        return static_cast<int32_t>(total);
    }

    bool partialOverflow(size_t i, size_t j) const {
        for (size_t k = i + 1; k <= j; ++k) {
            const int64_t partial = sums_[k] - sums_[i];
            if (partial < kLowest || partial > kHighest) return true;
        }
        return false;
    }

    PhraseFind findOf(const Run& run) const {
        const std::vector<TextUnit>& units = text_.units();
        const uint32_t head = run.first, length = run.length;
        PhraseFind find;
        find.table = table_;
        find.length = length;
        find.value = run.total;
        const uint32_t tail = head + length - 1;
        if (whole_) {
            find.firstUnit = head;
            find.lastUnit = tail;
            find.firstWord = units[head].firstWord;
            find.wordCount = units[tail].firstWord + units[tail].wordCount - find.firstWord;
            find.position = 1;
        } else {
            find.firstWord = head;
            find.wordCount = length;
            find.firstUnit = static_cast<uint32_t>(text_.unitOfWord(head));
            find.lastUnit = length == 1 ? find.firstUnit : static_cast<uint32_t>(text_.unitOfWord(tail));
            find.position = head - units[find.firstUnit].firstWord + 1;
        }
        return find;
    }

    const PhraseText& text_;
    uint32_t table_;
    bool whole_;
    size_t minLength_, maxLength_;
    int64_t low_, high_, wideLow_, wideHigh_;
    bool negative_, countRuns_;
    bool finishing_;  // the table's options act on the whole total
    TableOptions tableOptions_;
    static constexpr size_t kFinishedSlots = size_t{1} << 16;
    static constexpr int64_t kFinishOverflow = std::numeric_limits<int64_t>::max();
    std::vector<std::pair<int64_t, int64_t>> finished_;  // (sum, its total or kFinishOverflow) by slot
    std::vector<int64_t> sums_;            // sums_[i]: the total of the held elements before the i-th (0..held_)
    std::vector<uint32_t> nonzeroBefore_;  // nonzeroBefore_[i]: elements worth something among them
    std::vector<int64_t> magnitudes_;      // with negative values: the sum of their magnitudes
    size_t held_ = 0;                      // elements held
    uint32_t base_ = 0;                    // the running word (or unit) of the first held element
    size_t scanned_ = 0;                   // the runs ending at or before this held end are classified
    size_t a_ = 0, b_ = 0;                 // scanGrowing's stretch of starts, kept between chunks
    std::vector<Run> runs_;  // finds not yet handed over
    uint64_t examined_ = 0, near_ = 0, findCount_ = 0;
};

}  // namespace

void PhraseSearcher::searchTable(uint32_t tableIndex, const SoughtValue& sought, const PhraseOptions& options,
                                 const std::function<bool()>& cancelled, std::atomic<uint64_t>& wordsDone,
                                 const std::function<void(std::vector<PhraseFind>&)>& onFinds,
                                 TableSummary& summary) const {
    const Prepared& prepared = *tables_.at(tableIndex);
    const PhraseText& text = *text_;
    const std::vector<TextUnit>& units = text.units();
    prepare(tableIndex);
    summary = TableSummary{};
    summary.table = tableIndex;
    summary.overflowWords = prepared.overflowCount;
    if (sought.kind == SoughtValue::Kind::Like) {
        try {
            summary.low = summary.high = funcEvaluate(sought.like, *prepared.table);
        } catch (const IntegerOverflow& overflow) {
            summary.problem = overflow.what();
            wordsDone += text.wordCount();
            return;
        }
    } else {
        summary.low = std::min(sought.low, sought.high);
        summary.high = std::max(sought.low, sought.high);
    }
    summary.searched = true;

    const std::array<int, 4> optionsKey{options.minLength, options.maxLength, options.acrossUnits ? 1 : 0,
                                        options.wholeUnits ? 1 : 0};
    std::optional<uint64_t> knownRuns;
    {
        std::lock_guard<std::mutex> lock(prepared.examinedLock);
        if (auto it = prepared.examined.find(optionsKey); it != prepared.examined.end()) knownRuns = it->second;
    }
    if (prepared.allZero) {
        // A table that gives none of the text's words a value (Hebrew
        // letters in an English text): no run begins with a word worth
        // something, so there is nothing to examine.
        wordsDone += text.wordCount();
        summary.nearAverage = 0;
        return;
    }
    TableScanner scanner(text, tableIndex, options, summary.low, summary.high, prepared.negative, !knownRuns,
                         prepared.table->Options);
    std::vector<PhraseFind> batch;
    uint32_t stretchStart = 0;  // the first word (or unit) of the stretch being fed
    // Ends the stretch searched so far; the next begins at word (or unit) next.
    const auto endStretch = [&](uint32_t next) {
        scanner.end(batch);
        scanner.restart(next);
        stretchStart = next;
        if (batch.size() >= 256) {
            onFinds(batch);
            batch.clear();
        }
    };
    const std::vector<int32_t>& values = prepared.values;
    const std::vector<uint8_t>& overflows = prepared.overflows;
    const uint32_t* ids = text.wordIds().data();
    const bool joined = options.acrossUnits || options.wholeUnits;
    uint64_t sinceCheck = 0;
    // Every 65536 words: the cancel flag, the progress, and the finds a long
    // stretch has gathered so far are handed over.
    const auto checkpoint = [&] {
        wordsDone += sinceCheck;
        sinceCheck = 0;
        if (batch.size() >= 256) {
            onFinds(batch);
            batch.clear();
        }
        return !cancelled();
    };
    const std::vector<uint8_t>& percent = prepared.percent;
    const EvalTable& table = *prepared.table;
    const auto evaluated = [&](uint32_t firstWord, uint32_t wordCount) -> std::optional<int32_t> {
        try {
            return funcEvaluate(text.wordsText(firstWord, wordCount), table);
        } catch (const IntegerOverflow&) {
            return std::nullopt;
        }
    };
    const auto minLength = static_cast<uint32_t>(options.minLength), maxLength = static_cast<uint32_t>(options.maxLength);
    // The runs of elements holding element at whose first element with "%"
    // it is (a run holding an earlier one began with that one's), in the
    // text's order: they begin after the stretch's start and end before
    // limit or an element that is in no run. worthless(k): element k is
    // worth 0 and holds no "%"; usable(k): element k may be in a run.
    const auto percentRuns = [&](uint32_t at, uint32_t limit, const auto& usable, const auto& worthless,
                                 const auto& wordsOf) {
        uint32_t end = at + 1;  // one past the last element a run may hold
        while (end < limit && end - at < maxLength && usable(end)) ++end;
        const uint32_t from = at + 1 >= stretchStart + maxLength ? at + 1 - maxLength : stretchStart;
        for (uint32_t first = from; first <= at; ++first) {
            if (worthless(first)) continue;
            for (uint32_t last = std::max(at, first + minLength - 1); last < end && last - first < maxLength; ++last) {
                if (worthless(last)) continue;
                const auto [firstWord, wordCount] = wordsOf(first, last);
                scanner.addEvaluated(first, last - first + 1, evaluated(firstWord, wordCount));
            }
        }
    };
    for (size_t u = 0; u < units.size(); ++u) {
        const TextUnit& unit = units[u];
        const auto unitIndex = static_cast<uint32_t>(u);
        if (options.wholeUnits) {
            if (u > 0 && units[u - 1].book != unit.book) endStretch(unitIndex);
            // A unit's total, nothing when it overflows; whether it holds "%".
            const auto unitTotal = [&](size_t k, bool* withPercent) -> std::optional<int64_t> {
                int64_t total = 0;
                bool overflow = false;
                for (uint32_t w = units[k].firstWord; w < units[k].firstWord + units[k].wordCount && !overflow; ++w) {
                    const uint32_t id = ids[w];
                    total += values[id];
                    if (percent[id] && withPercent) *withPercent = true;
                    overflow = overflows[id] || total < kLowest || total > kHighest;
                }
                if (overflow) return std::nullopt;
                return total;
            };
            bool withPercent = false;
            const std::optional<int64_t> total = unitTotal(u, &withPercent);
            // A unit whose total overflows is in no run.
            if (!total) {
                endStretch(unitIndex + 1);
            } else if (withPercent) {
                // The book's units, as far as a run from here can reach.
                size_t bookEnd = u + 1;
                while (bookEnd < units.size() && bookEnd - u < maxLength && units[bookEnd].book == unit.book) ++bookEnd;
                percentRuns(
                    unitIndex, static_cast<uint32_t>(bookEnd), [&](uint32_t k) { return unitTotal(k, nullptr).has_value(); },
                    [&](uint32_t k) {
                        bool holds = false;
                        const std::optional<int64_t> value = unitTotal(k, &holds);
                        return !holds && value && *value == 0;
                    },
                    [&](uint32_t first, uint32_t last) {
                        return std::pair<uint32_t, uint32_t>(
                            units[first].firstWord, units[last].firstWord + units[last].wordCount - units[first].firstWord);
                    });
                endStretch(unitIndex + 1);
            } else {
                scanner.add(*total, batch);
            }
            sinceCheck += unit.wordCount;
            if (sinceCheck >= 65536 && !checkpoint()) return;
        } else {
            if (!joined || (u > 0 && units[u - 1].book != unit.book)) endStretch(unit.firstWord);
            const uint32_t wordEnd = unit.firstWord + unit.wordCount;
            for (uint32_t w = unit.firstWord; w < wordEnd; ++w) {
                const uint32_t id = ids[w];
                // A word whose own total overflows is in no run.
                if (overflows[id]) {
                    endStretch(w + 1);
                } else if (percent[id]) {
                    uint32_t limit = wordEnd;
                    if (joined) {
                        // The book's words, as far as a run from here can reach.
                        size_t next = u + 1;
                        while (next < units.size() && units[next].book == unit.book && units[next].firstWord < w + maxLength)
                            ++next;
                        limit = next < units.size() ? units[next].firstWord : static_cast<uint32_t>(text.wordCount());
                    }
                    percentRuns(
                        w, limit, [&](uint32_t k) { return !overflows[ids[k]]; },
                        [&](uint32_t k) { return !percent[ids[k]] && values[ids[k]] == 0; },
                        [](uint32_t first, uint32_t last) { return std::pair<uint32_t, uint32_t>(first, last - first + 1); });
                    endStretch(w + 1);
                } else {
                    scanner.add(values[id], batch);
                }
                if (++sinceCheck >= 65536 && !checkpoint()) return;
            }
        }
    }
    scanner.end(batch);
    wordsDone += sinceCheck;
    if (!batch.empty()) onFinds(batch);
    if (cancelled()) return;
    summary.finds = scanner.finds();
    if (knownRuns) {
        summary.runs = *knownRuns;
    } else {
        summary.runs = scanner.examined();
        std::lock_guard<std::mutex> lock(prepared.examinedLock);
        prepared.examined[optionsKey] = summary.runs;
    }
    int64_t nearTotals = std::min<int64_t>(kNearSpan, scanner.low() - kLowest) +
                         std::min<int64_t>(kNearSpan, kHighest - scanner.high());
    summary.nearAverage = nearTotals > 0 ? static_cast<double>(scanner.near()) / static_cast<double>(nearTotals) : 0.0;
}

bool PhraseSearcher::search(const SoughtValue& sought, const PhraseOptions& given, const SearchCallbacks& callbacks,
                            const std::vector<uint32_t>& wanted) const {
    std::vector<uint32_t> order = wanted;
    if (order.empty())
        for (uint32_t t = 0; t < tables_.size(); ++t) order.push_back(t);
    PhraseOptions options = given;
    options.minLength = std::clamp(options.minLength, 1, kMaxPhraseLength);
    options.maxLength = std::clamp(options.maxLength, options.minLength, kMaxPhraseLength);
    const auto cancelled = [&] { return callbacks.cancel && callbacks.cancel->load(std::memory_order_relaxed); };
    const uint64_t totalWork = static_cast<uint64_t>(text_->wordCount()) * order.size();
    std::atomic<uint64_t> wordsDone{0};
    const auto progress = [&] {
        if (callbacks.onProgress) callbacks.onProgress(wordsDone.load(), totalWork);
    };

    const unsigned workers = std::min<unsigned>(std::max(1u, callbacks.workers), static_cast<unsigned>(order.size()));
    if (workers <= 1) {
        for (uint32_t table : order) {
            if (cancelled()) return false;
            TableSummary summary;
            searchTable(table, sought, options, cancelled, wordsDone,
                        [&](std::vector<PhraseFind>& finds) {
                            if (callbacks.onFinds) callbacks.onFinds(finds);
                            progress();
                        },
                        summary);
            if (cancelled()) return false;
            if (callbacks.onTableDone) callbacks.onTableDone(summary);
            progress();
        }
        return true;
    }

    // Tables searched side by side. The finds of the table whose turn it is
    // go to the caller as they come; the others' wait until every table
    // before theirs is done, so the order stays the tables'. A table with
    // kWaitingFinds not yet handed over waits until they are, so memory
    // stays bounded however many finds there are. A failure on either side
    // stops the others and reaches the caller.
    constexpr size_t kWaitingFinds = size_t{1} << 20;
    struct Result {
        std::vector<std::vector<PhraseFind>> batches;  // not yet handed over
        size_t waiting = 0;                            // finds in them
        TableSummary summary;
        std::exception_ptr failure;
        bool done = false;
    };
    std::vector<Result> results(order.size());
    std::mutex lock;
    std::condition_variable changed;
    std::atomic<size_t> next{0};
    std::atomic<bool> stopped{false};
    const std::function<bool()> stopping = [&] { return stopped.load() || cancelled(); };
    const auto work = [&] {
        for (;;) {
            const size_t at = next++;
            if (at >= order.size()) return;
            TableSummary summary;
            std::exception_ptr failure;
            try {
                if (!stopping())
                    searchTable(order[at], sought, options, stopping, wordsDone,
                                [&](std::vector<PhraseFind>& finds) {
                                    std::unique_lock<std::mutex> guard(lock);
                                    changed.wait(guard, [&] {
                                        return results[at].waiting < kWaitingFinds || stopped.load();
                                    });
                                    results[at].waiting += finds.size();
                                    results[at].batches.push_back(finds);
                                    changed.notify_all();
                                },
                                summary);
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard<std::mutex> guard(lock);
            results[at].summary = summary;
            results[at].failure = failure;
            results[at].done = true;
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) threads.emplace_back(work);
    const auto joinAll = [&] {
        {
            std::lock_guard<std::mutex> guard(lock);
            stopped = true;
            changed.notify_all();
        }
        for (std::thread& thread : threads) thread.join();
    };
    try {
        // The calling thread hands the finds over in order.
        for (size_t at = 0; at < order.size(); ++at) {
            for (;;) {
                std::unique_lock<std::mutex> guard(lock);
                Result& result = results[at];
                changed.wait(guard, [&] { return !result.batches.empty() || result.done; });
                if (!result.batches.empty()) {
                    std::vector<std::vector<PhraseFind>> batches;
                    batches.swap(result.batches);
                    result.waiting = 0;
                    changed.notify_all();
                    guard.unlock();
                    for (const std::vector<PhraseFind>& batch : batches) {
                        if (cancelled()) break;
                        if (callbacks.onFinds) callbacks.onFinds(batch);
                    }
                    progress();
                    continue;
                }
                if (result.failure) std::rethrow_exception(result.failure);
                break;
            }
            if (cancelled()) break;
            if (callbacks.onTableDone) callbacks.onTableDone(results[at].summary);
            progress();
        }
    } catch (...) {
        joinAll();
        throw;
    }
    joinAll();
    return !cancelled();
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
