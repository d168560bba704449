#include "core/engine.h"

#include <iterator>
#include <optional>

#include "core/checked_int.h"
#include "core/errors.h"
#include "core/text.h"
#include "core/unicode_text.h"

namespace numerel {

namespace {

// The scan of a text without "%": at each position the first key of the
// table that matches there, or one character skipped. onMatch gets the
// running total, the key's list position and the matched input.
template <typename OnMatch>
int32_t scan(std::string_view text, const EvalTable& table, OnMatch&& onMatch) {
    // A Unicode table scans the compared form and shows each match as typed.
    std::optional<ComparedText> compared;
    if (table.Unicode) compared.emplace(text, !table.CaseSensitive, table.Marks);
    const std::string_view scanned = compared ? std::string_view(compared->text()) : text;
    int32_t total = 0;
    size_t pos = 0;
    while (pos < scanned.size()) {
        const KeyIndex::Match match = table.index.firstMatch(scanned, pos);
        if (match) {
            total = onMatch(total, match.key,
                            compared ? compared->originalOf(pos, match.length) : text.substr(pos, match.length));
            pos += match.length;
        } else {
            ++pos;
        }
    }
    return total;
}

int32_t scanPlain(std::string_view text, const EvalTable& table) {
    if (table.Unicode) return table.index.total(comparedForm(text, table));
    return table.index.total(text);
}

// The length of a side in the percent form: its characters, a UTF-8 letter
// counting as one in a Unicode table.
size_t lengthOf(std::string_view side, const EvalTable& table) {
    return table.Unicode ? characterCount(side) : side.size();
}

int32_t cross(int32_t left, size_t rightLength, int32_t right, size_t leftLength) {
    return checkedAdd(checkedMul(left, static_cast<int64_t>(rightLength)),
                      checkedMul(right, static_cast<int64_t>(leftLength)));
}

int32_t scanLogged(std::string_view text, const EvalTable& table, const DecisionSink& sink) {
    std::string line;
    return scan(text, table, [&](int32_t total, size_t index, std::string_view matched) {
        const std::string& valueText = table.ValueList[index];
        const int32_t after = checkedAdd(total, parseValueText(valueText));
        line.assign("[").append(matched).append("] ");
        line.append(std::to_string(total)).append(" + ").append(valueText).append(" = ").append(std::to_string(after));
        sink(line);
        return after;
    });
}

// The percent form splits the text at each "%" into a chain: each level
// crosses its left part with the whole rest of the text. It is computed from
// the right end, finding each level's "%" again instead of keeping a list of
// them, so neither deep nesting nor many "%" take memory; the rest's length
// grows by each level's left part and its "%".
template <typename LeftValue, typename OnLevel>
int32_t crossFromTheRight(std::string_view text, const EvalTable& table, int32_t value, LeftValue&& leftValue,
                          OnLevel&& onLevel) {
    size_t at = text.rfind('%');
    if (at == std::string_view::npos) return value;
    size_t restLength = lengthOf(text.substr(at + 1), table);
    while (at != std::string_view::npos) {
        const size_t before = at == 0 ? std::string_view::npos : text.rfind('%', at - 1);
        const size_t start = before == std::string_view::npos ? 0 : before + 1;
        const std::string_view left = text.substr(start, at - start);
        const size_t leftLength = lengthOf(left, table);
        const int32_t leftTotal = leftValue(left);
        const int32_t result = cross(leftTotal, restLength, value, leftLength);
        onLevel(leftTotal, restLength, value, leftLength, result);
        value = result;
        restLength += leftLength + 1;
        at = before;
    }
    return value;
}

std::string formulaLine(int32_t left, size_t rightLength, int32_t right, size_t leftLength, int32_t result) {
    return "(" + std::to_string(left) + " * " + std::to_string(rightLength) + ") + (" + std::to_string(right) +
           " * " + std::to_string(leftLength) + ") = " + std::to_string(result);
}

}  // namespace

int32_t funcEvaluate(std::string_view text, const EvalTable& table) {
    if (text.find('%') != std::string_view::npos) return funcEvalPercent(text, table);
    return scanPlain(text, table);
}

int32_t funcEvalPercent(std::string_view text, const EvalTable& table) {
    const int32_t last = scanPlain(text.substr(text.rfind('%') + 1), table);
    return crossFromTheRight(
        text, table, last, [&](std::string_view left) { return scanPlain(left, table); },
        [](int32_t, size_t, int32_t, size_t, int32_t) {});
}

int32_t funcEvaluateLogged(std::string_view text, const EvalTable& table, DecisionLog& log) {
    DecisionLog lines;
    const int32_t total = funcEvaluateStreamed(text, table, [&](std::string_view line) { lines.emplace_back(line); });
    log.insert(log.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    return total;
}

int32_t funcEvalPercentLogged(std::string_view text, const EvalTable& table, DecisionLog& log) {
    return funcEvaluateLogged(text, table, log);
}

int32_t funcEvaluateStreamed(std::string_view text, const EvalTable& table, const DecisionSink& sink) {
    size_t at = text.find('%');
    if (at == std::string_view::npos) return scanLogged(text, table, sink);
    // Every left part's lines, each followed by an empty line, then the last part's.
    size_t start = 0;
    for (; at != std::string_view::npos; at = text.find('%', start)) {
        scanLogged(text.substr(start, at - start), table, sink);
        sink("");
        start = at + 1;
    }
    const int32_t last = scanLogged(text.substr(start), table, sink);
    // The left parts were read without error above; their totals are read
    // again unlogged rather than kept, one per "%".
    return crossFromTheRight(
        text, table, last, [&](std::string_view left) { return scanPlain(left, table); },
        [&](int32_t left, size_t restLength, int32_t right, size_t leftLength, int32_t result) {
            sink("");
            sink(formulaLine(left, restLength, right, leftLength, result));
        });
}

}  // namespace numerel
