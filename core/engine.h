#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.h"

namespace numerel {

using DecisionLog = std::vector<std::string>;

// The value of a text against the table: greedy, longest key first, left to
// right; a text holding "%" is evaluated in the percent form. Totals are
// signed 32-bit; leaving that range throws IntegerOverflow.
int32_t funcEvaluate(std::string_view text, const EvalTable& table);
int32_t funcEvalPercent(std::string_view text, const EvalTable& table);

// What an unlogged evaluation reads of a table: how a text is compared (a
// Unicode table's compared form, folded unless case counts, keeping marks;
// a plain table's reading of ligatures and wide letters) and the keys'
// index, values and options. A table held in its parts (the import
// evaluator) counts a text through these as funcEvaluate does for an
// EvalTable, which gives its parts by evalPartsOf; the parts must outlive use.
// (The import evaluator has no percent form: "%" is a character there.)
struct EvalParts {
    bool unicode = false;
    bool fold = true;
    const MarkRule* marks = nullptr;
    const KeyIndex* index = nullptr;
    const int32_t* values = nullptr;
    const TableOptions* options = nullptr;
};
EvalParts evalPartsOf(const EvalTable& table);
// The total of a text scanned whole, "%" a character like any other: what
// funcEvaluate gives a text without "%", read and formed the same way.
// progress as KeyIndex::total. Throws IntegerOverflow.
int32_t scannedTextTotal(std::string_view text, const EvalParts& parts,
                         const std::function<void(size_t done)>& progress = {});

// As funcEvaluate, and appends the decision lines to log. On an error the
// log is left as it was.
int32_t funcEvaluateLogged(std::string_view text, const EvalTable& table, DecisionLog& log);
int32_t funcEvalPercentLogged(std::string_view text, const EvalTable& table, DecisionLog& log);

// Takes the decision lines one by one as they are made.
using DecisionSink = std::function<void(std::string_view line)>;

// As funcEvaluateLogged, handing each decision line to sink as soon as it is
// made, so memory stays flat however long the text; on an error the lines
// handed over so far stay handed over (evaluate with funcEvaluate first to
// know beforehand: both fail on the same texts).
int32_t funcEvaluateStreamed(std::string_view text, const EvalTable& table, const DecisionSink& sink);

// The total of a text without "%" already in its table's compared form (the
// text itself in a plain table), of the keys in index with their values,
// formed as the table's options say: the one way a total is formed, also
// where no EvalTable is held (the import evaluator). progress as
// KeyIndex::total. Throws IntegerOverflow.
int32_t optionedTotal(std::string_view scanned, const KeyIndex& index, const int32_t* values,
                      const TableOptions& options, const std::function<void(size_t done)>& progress = {});

// The part of a total that adds up word by word, for searches that add the
// totals of words: every option but the two that act on the whole total
// ([squared], [digital root]). A run of words without "%" is worth
// finishWholeTotal of the sum of its words' additive totals, as funcEvaluate
// gives for the words joined by spaces. Throws IntegerOverflow.
int32_t funcEvaluateAdditive(std::string_view text, const EvalTable& table);
int32_t finishWholeTotal(int32_t additiveSum, const TableOptions& options);

// Whether the text holds a digit that counts nothing: a digit no key
// matches, in a table without the [count numbers] note.
bool digitsLeftOut(std::string_view text, const EvalTable& table);

}  // namespace numerel
