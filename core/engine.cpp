#include "core/engine.h"

#include "core/checked_int.h"
#include "core/errors.h"
#include "core/text.h"

namespace numerel {

namespace {

// The scan of a text without "%": at each position the first key of the
// table that matches there, or one character skipped.
template <typename OnMatch>
int32_t scan(std::string_view text, const EvalTable& table, OnMatch&& onMatch) {
    int32_t total = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const KeyIndex::Match match = table.index.firstMatch(text, pos);
        if (match) {
            total = onMatch(total, match.key, text.substr(pos, match.length));
            pos += match.length;
        } else {
            ++pos;
        }
    }
    return total;
}

int32_t scanPlain(std::string_view text, const EvalTable& table) { return table.index.total(text); }

int32_t scanLogged(std::string_view text, const EvalTable& table, DecisionLog& log) {
    return scan(text, table, [&](int32_t total, size_t index, std::string_view matched) {
        const std::string& valueText = table.ValueList[index];
        const int32_t after = checkedAdd(total, parseValueText(valueText));
        log.push_back("[" + std::string(matched) + "] " + std::to_string(total) + " + " + valueText + " = " +
                      std::to_string(after));
        return after;
    });
}

// The percent form splits the text at each "%" into a chain: each level
// crosses its left part with the whole rest of the text. It is computed from
// the right end so that a text of many "%" does not nest calls.
struct Piece {
    std::string_view left;
    size_t restLength;  // characters after this level's "%"
};

std::vector<Piece> splitPercent(std::string_view text, std::string_view& last) {
    std::vector<Piece> pieces;
    size_t at;
    while ((at = text.find('%')) != std::string_view::npos) {
        pieces.push_back({text.substr(0, at), text.size() - at - 1});
        text = text.substr(at + 1);
    }
    last = text;
    return pieces;
}

std::string formulaLine(int32_t left, size_t rightLength, int32_t right, size_t leftLength, int32_t result) {
    return "(" + std::to_string(left) + " * " + std::to_string(rightLength) + ") + (" + std::to_string(right) +
           " * " + std::to_string(leftLength) + ") = " + std::to_string(result);
}

int32_t cross(int32_t left, size_t rightLength, int32_t right, size_t leftLength) {
    return checkedAdd(checkedMul(left, static_cast<int64_t>(rightLength)),
                      checkedMul(right, static_cast<int64_t>(leftLength)));
}

}  // namespace

int funcMatchKey(std::string_view slice, std::string_view key, bool caseSensitive) {
    if (slice.size() != key.size()) return 1;
    if (caseSensitive) return slice == key ? 0 : 1;
    return equalNoCase(slice, key) ? 0 : 1;
}

int32_t funcEvaluate(std::string_view text, const EvalTable& table) {
    if (text.find('%') != std::string_view::npos) return funcEvalPercent(text, table);
    return scanPlain(text, table);
}

int32_t funcEvalPercent(std::string_view text, const EvalTable& table) {
    std::string_view last;
    const std::vector<Piece> pieces = splitPercent(text, last);
    int32_t value = scanPlain(last, table);
    for (size_t i = pieces.size(); i-- > 0;) {
        const int32_t left = scanPlain(pieces[i].left, table);
        value = cross(left, pieces[i].restLength, value, pieces[i].left.size());
    }
    return value;
}

int32_t funcEvaluateLogged(std::string_view text, const EvalTable& table, DecisionLog& log) {
    if (text.find('%') != std::string_view::npos) return funcEvalPercentLogged(text, table, log);
    DecisionLog lines;
    const int32_t total = scanLogged(text, table, lines);
    log.insert(log.end(), lines.begin(), lines.end());
    return total;
}

int32_t funcEvalPercentLogged(std::string_view text, const EvalTable& table, DecisionLog& log) {
    std::string_view last;
    const std::vector<Piece> pieces = splitPercent(text, last);
    DecisionLog lines;
    std::vector<int32_t> lefts;
    lefts.reserve(pieces.size());
    for (const Piece& piece : pieces) {
        lefts.push_back(scanLogged(piece.left, table, lines));
        lines.emplace_back();
    }
    int32_t value = scanLogged(last, table, lines);
    for (size_t i = pieces.size(); i-- > 0;) {
        const int32_t result = cross(lefts[i], pieces[i].restLength, value, pieces[i].left.size());
        lines.emplace_back();
        lines.push_back(formulaLine(lefts[i], pieces[i].restLength, value, pieces[i].left.size(), result));
        value = result;
    }
    log.insert(log.end(), lines.begin(), lines.end());
    return value;
}

}  // namespace numerel
