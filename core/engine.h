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

}  // namespace numerel
