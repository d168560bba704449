#include "core/engine.h"

#include <iterator>
#include <cstdint>
#include <vector>

#include "core/checked_int.h"
#include "core/errors.h"
#include "core/text.h"
#include "core/unicode_text.h"

namespace numerel {

namespace {

// One step of a scan by match: a key's match, or with [count numbers] a
// run of digits (key npos), at [pos, pos + length) of the scanned text.
struct ScanStep {
    size_t pos = 0;
    size_t length = 0;
    size_t key = KeyIndex::npos;
    int32_t value = 0;   // the key's value, or the number
    int32_t factor = 1;  // the letter's position when a position weight holds
};

struct ScanResult {
    int32_t total = 0;
    ScanCounts counts;
};

// The value of the run of digits at text[pos, pos + length).
int32_t numberValue(std::string_view digits) {
    int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT32_MAX) throw IntegerOverflow();
    }
    return static_cast<int32_t>(value);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What starts at a position of the scanned text: a run of digits (when
// numbers count), a key's match, a word separator, or a character that
// counts nothing.
struct Token {
    enum Kind { Number, Letter, Separator, Skip };
    Kind kind = Skip;
    size_t length = 1;
    size_t key = KeyIndex::npos;
};

Token tokenAt(std::string_view scanned, size_t pos, const KeyIndex& index, const TableOptions& options) {
    Token token;
    if (options.countNumbers && isDigit(scanned[pos])) {
        size_t end = pos;
        while (end < scanned.size() && isDigit(scanned[end])) ++end;
        token.kind = Token::Number;
        token.length = end - pos;
    } else if (const KeyIndex::Match match = index.firstMatch(scanned, pos)) {
        token.kind = Token::Letter;
        token.length = match.length;
        token.key = match.key;
    } else if (const size_t separator = wordSeparatorAt(scanned, pos)) {
        token.kind = Token::Separator;
        token.length = separator;
    }
    return token;
}

// The letters of the word that goes on from pos to the next separator.
int32_t lettersOfWord(std::string_view scanned, size_t pos, const KeyIndex& index, const TableOptions& options) {
    int32_t letters = 0;
    while (pos < scanned.size()) {
        const Token token = tokenAt(scanned, pos, index, options);
        if (token.kind == Token::Separator) break;
        if (token.kind == Token::Letter) letters = checkedAdd(letters, 1);
        pos += token.length;
    }
    return letters;
}

// The scan by match of a text without "%", in the table's compared form:
// at each position a run of digits when numbers count, else the first key
// of the table that matches there, else a word separator or one character
// skipped. onStep gets the total before the step, the step and the total
// after it, in the order of the text. A position weight multiplies a
// letter's value by its place among the letters of its word (numbers take
// no place); counted from the end, each word's letters are counted first,
// so memory stays flat however long the word.
template <typename OnStep>
ScanResult scanSteps(std::string_view scanned, const KeyIndex& index, const int32_t* values,
                     const TableOptions& options, OnStep&& onStep,
                     const std::function<void(size_t)>& progress = {}) {
    ScanResult result;
    int32_t letters = 0;       // letters of the word so far
    int32_t wordLetters = -1;  // with the weight from the end: the word's letters, once counted
    bool wordCounts = false;   // the word holds a letter or a number
    size_t reported = 0;
    size_t pos = 0;
    while (pos < scanned.size()) {
        const Token token = tokenAt(scanned, pos, index, options);
        if (token.kind == Token::Separator || token.kind == Token::Skip) {
            if (token.kind == Token::Separator) {
                if (wordCounts) ++result.counts.words;
                wordCounts = false;
                letters = 0;
                wordLetters = -1;
            }
            pos += token.length;
            continue;
        }
        ScanStep step;
        step.pos = pos;
        step.length = token.length;
        if (token.kind == Token::Number) {
            step.value = numberValue(scanned.substr(pos, token.length));
        } else {
            step.key = token.key;
            step.value = values[token.key];
            ++result.counts.letters;
            ++letters;
            if (options.position == PositionWeight::FromStart) {
                step.factor = letters;
            } else if (options.position == PositionWeight::FromEnd) {
                if (wordLetters < 0) wordLetters = lettersOfWord(scanned, pos, index, options);
                step.factor = wordLetters - letters + 1;
            }
        }
        wordCounts = true;
        const int32_t after = checkedAdd(result.total, checkedMul(step.value, step.factor));
        onStep(result.total, step, after);
        result.total = after;
        pos += step.length;
        if (progress && pos - reported >= size_t{16} << 10) progress(reported = pos);
    }
    if (wordCounts) ++result.counts.words;
    if (progress) progress(scanned.size());
    return result;
}

// The logged scan of a text without "%" against a loaded table: the
// compared form in a Unicode table, with the way back to the input; the
// text itself in a plain one.
template <typename OnScanned>
auto withScanned(std::string_view text, const EvalTable& table, OnScanned&& onScanned) {
    if (!table.Unicode) {
        // A plain table reads ligatures and wide letters as their ASCII letters.
        if (!changesInPlainTable(text)) return onScanned(text, static_cast<const ComparedText*>(nullptr));
        const ComparedText compared = ComparedText::forPlainTable(text);
        return onScanned(std::string_view(compared.text()), &compared);
    }
    const ComparedText compared(text, !table.CaseSensitive, table.Marks);
    return onScanned(std::string_view(compared.text()), &compared);
}

// The same for the unlogged scan, which needs no way back.
template <typename OnScanned>
auto withCompared(std::string_view text, const EvalParts& parts, OnScanned&& onScanned) {
    if (!parts.unicode) {
        if (!changesInPlainTable(text)) return onScanned(text);
        const std::string compared = plainTableForm(text);
        return onScanned(std::string_view(compared));
    }
    const std::string compared = comparedForm(text, parts.fold, *parts.marks);
    return onScanned(std::string_view(compared));
}

ScanResult scanPlain(std::string_view text, const EvalParts& parts) {
    return withCompared(text, parts, [&](std::string_view scanned) {
        if (parts.options->scansByMatch())
            return scanSteps(scanned, *parts.index, parts.values, *parts.options,
                             [](int32_t, const ScanStep&, int32_t) {});
        return ScanResult{parts.index->total(scanned), {}};
    });
}

ScanResult scanLogged(std::string_view text, const EvalTable& table, const DecisionSink& sink) {
    std::string line;
    return withScanned(text, table, [&](std::string_view scanned, const ComparedText* compared) {
        return scanSteps(scanned, table.index, table.Values.data(), table.Options,
                         [&](int32_t before, const ScanStep& step, int32_t after) {
                             // A match is shown as typed, its value text as written.
                             line.assign("[");
                             line.append(compared ? compared->originalOf(step.pos, step.length)
                                                  : scanned.substr(step.pos, step.length));
                             line.append("] ").append(std::to_string(before)).append(" + ");
                             if (step.key == KeyIndex::npos) line.append(std::to_string(step.value));
                             else line.append(table.ValueList[step.key]);
                             if (table.Options.position != PositionWeight::None && step.key != KeyIndex::npos)
                                 line.append(" * ").append(std::to_string(step.factor));
                             line.append(" = ").append(std::to_string(after));
                             sink(line);
                         });
    });
}

// Whether the steps after the scan add decision lines.
bool finishes(const TableOptions& options) {
    return options.plusLetters || options.plusWords || options.squared || options.digitalRoot;
}

void addCounts(ScanCounts& to, const ScanCounts& from) {
    to.letters += from.letters;
    to.words += from.words;
}

// The length of a side in the percent form: its characters, a UTF-8 letter
// counting as one in a Unicode table.
size_t lengthOf(std::string_view side, bool unicode) { return unicode ? characterCount(side) : side.size(); }

int32_t cross(int32_t left, size_t rightLength, int32_t right, size_t leftLength) {
    return checkedAdd(checkedMul(left, static_cast<int64_t>(rightLength)),
                      checkedMul(right, static_cast<int64_t>(leftLength)));
}

// The percent form splits the text at each "%" into a chain: each level
// crosses its left part with the whole rest of the text. It is computed from
// the right end, finding each level's "%" again instead of keeping a list of
// them, so neither deep nesting nor many "%" take memory; the rest's length
// grows by each level's left part and its "%".
template <typename LeftValue, typename OnLevel>
int32_t crossFromTheRight(std::string_view text, bool unicode, int32_t value, LeftValue&& leftValue,
                          OnLevel&& onLevel) {
    size_t at = text.rfind('%');
    if (at == std::string_view::npos) return value;
    size_t restLength = lengthOf(text.substr(at + 1), unicode);
    while (at != std::string_view::npos) {
        const size_t before = at == 0 ? std::string_view::npos : text.rfind('%', at - 1);
        const size_t start = before == std::string_view::npos ? 0 : before + 1;
        const std::string_view left = text.substr(start, at - start);
        const size_t leftLength = lengthOf(left, unicode);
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

int32_t evalPercent(std::string_view text, const EvalParts& parts) {
    const ScanResult last = scanPlain(text.substr(text.rfind('%') + 1), parts);
    ScanCounts counts = last.counts;
    const int32_t crossed = crossFromTheRight(
        text, parts.unicode, last.total,
        [&](std::string_view left) {
            const ScanResult side = scanPlain(left, parts);
            addCounts(counts, side.counts);
            return side.total;
        },
        [](int32_t, size_t, int32_t, size_t, int32_t) {});
    return finishTotal(crossed, counts, *parts.options);
}

}  // namespace

EvalParts evalPartsOf(const EvalTable& table) {
    return {table.Unicode, !table.CaseSensitive, &table.Marks, &table.index, table.Values.data(), &table.Options};
}

int32_t scannedTextTotal(std::string_view text, const EvalParts& parts, const std::function<void(size_t)>& progress) {
    return withCompared(text, parts, [&](std::string_view scanned) {
        return optionedTotal(scanned, *parts.index, parts.values, *parts.options, progress);
    });
}

int32_t optionedTotal(std::string_view scanned, const KeyIndex& index, const int32_t* values,
                      const TableOptions& options, const std::function<void(size_t)>& progress) {
    if (!options.scansByMatch()) return finishTotal(index.total(scanned, progress), {}, options);
    const ScanResult result =
        scanSteps(scanned, index, values, options, [](int32_t, const ScanStep&, int32_t) {}, progress);
    return finishTotal(result.total, result.counts, options);
}

bool digitsLeftOut(std::string_view text, const EvalTable& table) {
    if (table.Options.countNumbers) return false;
    return withCompared(text, evalPartsOf(table), [&](std::string_view scanned) {
        for (size_t pos = 0; pos < scanned.size();) {
            if (const KeyIndex::Match match = table.index.firstMatch(scanned, pos)) {
                pos += match.length;
                continue;
            }
            if (isDigit(scanned[pos])) return true;
            ++pos;
        }
        return false;
    });
}

int32_t funcEvaluateAdditive(std::string_view text, const EvalTable& table) {
    TableOptions additive = table.Options;
    additive.squared = false;
    additive.digitalRoot = false;
    return withCompared(text, evalPartsOf(table), [&](std::string_view scanned) {
        return optionedTotal(scanned, table.index, table.Values.data(), additive);
    });
}

int32_t finishWholeTotal(int32_t additiveSum, const TableOptions& options) {
    TableOptions whole;
    whole.squared = options.squared;
    whole.digitalRoot = options.digitalRoot;
    return finishTotal(additiveSum, {}, whole);
}

int32_t funcEvaluate(std::string_view text, const EvalTable& table) {
    if (text.find('%') != std::string_view::npos) return funcEvalPercent(text, table);
    return scannedTextTotal(text, evalPartsOf(table));
}

int32_t funcEvalPercent(std::string_view text, const EvalTable& table) { return evalPercent(text, evalPartsOf(table)); }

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
    // The steps after the scan follow its lines, set apart by an empty line.
    const auto finished = [&](int32_t total, const ScanCounts& counts) {
        if (!finishes(table.Options)) return total;
        sink("");
        return finishTotal(total, counts, table.Options, sink);
    };
    size_t at = text.find('%');
    if (at == std::string_view::npos) {
        const ScanResult result = scanLogged(text, table, sink);
        return finished(result.total, result.counts);
    }
    // Every left part's lines, each followed by an empty line, then the last part's.
    ScanCounts counts;
    size_t start = 0;
    for (; at != std::string_view::npos; at = text.find('%', start)) {
        addCounts(counts, scanLogged(text.substr(start, at - start), table, sink).counts);
        sink("");
        start = at + 1;
    }
    const ScanResult last = scanLogged(text.substr(start), table, sink);
    addCounts(counts, last.counts);
    // The left parts were read without error above; their totals are read
    // again unlogged rather than kept, one per "%".
    const int32_t crossed = crossFromTheRight(
        text, table.Unicode, last.total, [&](std::string_view left) { return scanPlain(left, evalPartsOf(table)).total; },
        [&](int32_t left, size_t restLength, int32_t right, size_t leftLength, int32_t result) {
            sink("");
            sink(formulaLine(left, restLength, right, leftLength, result));
        });
    return finished(crossed, counts);
}

}  // namespace numerel
