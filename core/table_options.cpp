#include "core/table_options.h"

#include <array>
#include <limits>
#include <utility>

#include "core/checked_int.h"
#include "core/number_properties.h"
#include "core/text.h"

namespace numerel {

namespace {

// A count added to a total: beyond the 32-bit range it overflows as the
// total would.
int32_t countValue(int64_t count) {
    if (count > std::numeric_limits<int32_t>::max()) throw IntegerOverflow();
    return static_cast<int32_t>(count);
}

}  // namespace

bool isNote(std::string_view line, std::string_view note) {
    return equalNoCase(funcStripBlanks(line), funcStripBlanks(note));
}

bool takeOptionNote(std::string_view line, TableOptions& options, std::vector<std::string>& warnings) {
    const auto twice = [&](std::string_view note) {
        warnings.push_back(std::string(note) + " is written more than once");
    };
    const auto flag = [&](bool& option, std::string_view note) {
        if (option) twice(note);
        option = true;
        return true;
    };
    const auto weight = [&](PositionWeight wanted, std::string_view note) {
        if (options.position == wanted) {
            twice(note);
        } else if (options.position != PositionWeight::None) {
            const std::string_view first =
                options.position == PositionWeight::FromStart ? kTimesPositionNote : kTimesPositionFromEndNote;
            warnings.push_back(std::string(note) + " cannot be used with " + std::string(first) + ": only " +
                               std::string(first) + " counts");
        } else {
            options.position = wanted;
        }
        return true;
    };
    if (line.find('=') != std::string_view::npos) return false;
    // The line is stripped once and compared with each note as stripped.
    const std::string stripped = funcStripBlanks(line);
    const auto is = [&](std::string_view note) { return equalNoCase(stripped, funcStripBlanks(note)); };
    if (is(kCountNumbersNote)) return flag(options.countNumbers, kCountNumbersNote);
    if (is(kTimesPositionNote)) return weight(PositionWeight::FromStart, kTimesPositionNote);
    if (is(kTimesPositionFromEndNote)) return weight(PositionWeight::FromEnd, kTimesPositionFromEndNote);
    if (is(kPlusLettersNote)) return flag(options.plusLetters, kPlusLettersNote);
    if (is(kPlusWordsNote)) return flag(options.plusWords, kPlusWordsNote);
    if (is(kSquaredNote)) return flag(options.squared, kSquaredNote);
    if (is(kDigitalRootNote)) return flag(options.digitalRoot, kDigitalRootNote);
    return false;
}

size_t wordSeparatorAt(std::string_view text, size_t at) {
    switch (text[at]) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '-':
        return 1;
    default:
        break;
    }
    // No-break space U+00A0, maqaf U+05BE, hyphen U+2010, non-breaking hyphen U+2011.
    static constexpr std::array<std::string_view, 4> kSeparators{"\xC2\xA0", "\xD6\xBE", "\xE2\x80\x90",
                                                                 "\xE2\x80\x91"};
    for (const std::string_view separator : kSeparators)
        if (text.substr(at, separator.size()) == separator) return separator.size();
    return 0;
}

int32_t finishTotal(int32_t total, const ScanCounts& counts, const TableOptions& options,
                    const std::function<void(std::string_view)>& step) {
    const auto added = [&](std::string_view note, int64_t count) {
        const int32_t amount = countValue(count);
        const int32_t after = checkedAdd(total, amount);
        if (step)
            step(std::string(note) + " " + std::to_string(total) + " + " + std::to_string(amount) + " = " +
                 std::to_string(after));
        total = after;
    };
    if (options.plusLetters) added(kPlusLettersNote, counts.letters);
    if (options.plusWords) added(kPlusWordsNote, counts.words);
    if (options.squared) {
        const int32_t after = checkedMul(total, total);
        if (step)
            step(std::string(kSquaredNote) + " " + std::to_string(total) + " * " + std::to_string(total) + " = " +
                 std::to_string(after));
        total = after;
    }
    if (options.digitalRoot) {
        // The root of a 32-bit total is a digit, with the total's sign.
        const auto after = static_cast<int32_t>(digitalRootOf(total));
        if (step) {
            std::string line(kDigitalRootNote);
            if (total == 0) {
                line += " 0 = 0";
            } else {
                const int64_t magnitude = total < 0 ? -int64_t{total} : int64_t{total};
                const std::string formula = "1 + (" + std::to_string(magnitude) + " - 1) mod 9";
                line += " " + (total < 0 ? "-(" + formula + ")" : formula) + " = " + std::to_string(after);
            }
            step(line);
        }
        total = after;
    }
    return total;
}

}  // namespace numerel
