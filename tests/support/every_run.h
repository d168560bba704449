#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/engine.h"
#include "core/errors.h"
#include "core/phrase_search.h"
#include "core/table.h"

// The phrase search as plainly as it can be written, the reference the
// search is checked against: every run of every stretch tried, its words'
// engine totals added one by one in 64 bits and checked against the 32-bit
// range at every step; a run holding a word with "%" is worth what the
// engine gives for its words joined by spaces, and such a word is never
// worth 0 at an end.
namespace every_run {

// A find: table, value, reference, position, length, words.
using Found = std::tuple<std::string, int32_t, std::string, uint32_t, uint32_t, std::string>;

// A unit: its reference, the part of it a crossing run repeats, its book
// and its words.
struct Unit {
    std::string reference, book, place;
    std::vector<std::string> words;
};

struct Result {
    std::vector<Found> finds;
    uint64_t runs = 0;       // runs that neither begin nor end with a word worth 0
    uint64_t nearCount = 0;  // of those, the ones within 10 of [low, high] but outside it
};

inline bool fits(int64_t total) {
    return total >= std::numeric_limits<int32_t>::min() && total <= std::numeric_limits<int32_t>::max();
}

inline std::optional<int64_t> wordValue(const std::string& word, const numerel::EvalTable& table) {
    try {
        return numerel::funcEvaluate(word, table);
    } catch (const numerel::IntegerOverflow&) {
        return std::nullopt;
    }
}

inline Result search(const std::vector<Unit>& units, const std::string& tableName, const numerel::EvalTable& table,
                     int64_t low, int64_t high, const numerel::PhraseOptions& options) {
    struct Element {
        std::optional<int64_t> value;  // none when its total overflows
        bool percent;                  // it holds a word with "%"
        size_t unit;
        size_t position;  // from 1 in its unit
        std::vector<std::string> words;
    };
    Result result;
    std::vector<std::vector<Element>> stretches;
    for (size_t u = 0; u < units.size(); ++u) {
        const bool newStretch = stretches.empty() || !(options.acrossUnits || options.wholeUnits) ||
                                units[u].book != units[u - 1].book;
        if (newStretch) stretches.emplace_back();
        if (options.wholeUnits) {
            Element element{int64_t{0}, false, u, 1, units[u].words};
            for (const std::string& word : units[u].words) {
                element.percent = element.percent || word.find('%') != std::string::npos;
                const std::optional<int64_t> value = wordValue(word, table);
                if (!value || !element.value) {
                    element.value.reset();
                    continue;
                }
                *element.value += *value;
                if (!fits(*element.value)) element.value.reset();
            }
            stretches.back().push_back(element);
        } else {
            for (size_t w = 0; w < units[u].words.size(); ++w)
                stretches.back().push_back({wordValue(units[u].words[w], table),
                                            units[u].words[w].find('%') != std::string::npos, u, w + 1,
                                            {units[u].words[w]}});
        }
    }
    for (const std::vector<Element>& stretch : stretches) {
        for (size_t i = 0; i < stretch.size(); ++i) {
            for (size_t length = static_cast<size_t>(options.minLength);
                 length <= static_cast<size_t>(options.maxLength) && i + length <= stretch.size(); ++length) {
                const Element& first = stretch[i];
                const Element& last = stretch[i + length - 1];
                bool usable = true, percent = false;
                for (size_t k = i; k < i + length; ++k) {
                    usable = usable && stretch[k].value.has_value();
                    percent = percent || stretch[k].percent;
                }
                if (!usable || (*first.value == 0 && !first.percent) || (*last.value == 0 && !last.percent)) continue;
                ++result.runs;
                std::string words;
                for (size_t k = i; k < i + length; ++k)
                    for (const std::string& word : stretch[k].words) words += (words.empty() ? "" : " ") + word;
                int64_t total = 0;
                bool overflow = false;
                if (percent) {
                    const std::optional<int64_t> whole = wordValue(words, table);
                    overflow = !whole;
                    total = whole.value_or(0);
                }
                for (size_t k = i; k < i + length && !percent; ++k) {
                    total += *stretch[k].value;
                    overflow = overflow || !fits(total);
                }
                if (overflow) continue;
                if (total >= low && total <= high) {
                    std::string reference = units[first.unit].reference;
                    if (last.unit != first.unit) reference += "-" + units[last.unit].place;
                    result.finds.emplace_back(tableName, static_cast<int32_t>(total), reference,
                                              static_cast<uint32_t>(first.position), static_cast<uint32_t>(length), words);
                } else if (total >= low - 10 && total <= high + 10) {
                    ++result.nearCount;
                }
            }
        }
    }
    return result;
}

}  // namespace every_run
