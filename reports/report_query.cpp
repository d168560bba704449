#include "reports/report_query.h"

#include <algorithm>
#include <limits>

#include "core/sorted_list.h"
#include "core/text.h"
#include "core/wordlist.h"

namespace numerel {

std::optional<int32_t> parseWholeNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

int32_t wholeNumberOr0(std::string_view text) { return parseWholeNumber(text).value_or(0); }

ValueRange valueRangeOf(std::string_view entry) {
    ValueRange range;
    if (entry.empty()) return range;
    const std::string s = funcStripBlanks(entry);
    range.low = wholeNumberOr0(funcLeftOf(s, "-"));
    range.high = wholeNumberOr0(funcRightOf(s, "-"));
    // "-5": nothing stands before the "-", so the whole entry is the low end.
    if (range.low == 0) range.low = wholeNumberOr0(entry);
    return range;
}

bool funcValueTest(int32_t low, int32_t high, std::string_view valueText) {
    if (low == 0 && high == 0) return true;
    const int32_t v = wholeNumberOr0(valueText);
    if (high == 0 && v == low) return true;
    return low <= v && v <= high;
}

std::string lineValueText(std::string_view line) { return funcStripBlanks(funcLeftOf(line, "=")); }

bool funcWordTest(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (foldAscii(static_cast<unsigned char>(text[i])) != foldAscii(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool funcDescTest(std::string_view text, std::string_view fragment) {
    if (fragment.empty()) return true;
    return lowerAscii(text).find(lowerAscii(fragment)) != std::string::npos;
}

ReportSelection ReportSelection::fromEntries(std::string_view value, std::string_view word,
                                             std::string_view description) {
    ReportSelection selection;
    selection.valueEntry = std::string(value);
    selection.range = valueRangeOf(value);
    selection.word = funcStripBlanks(word);
    selection.description = funcStripBlanks(description);
    return selection;
}

namespace {

// Text after the first occurrence of separator, empty when it has none.
std::string_view afterFirst(std::string_view line, char separator) {
    const size_t at = line.find(separator);
    return at == std::string_view::npos ? std::string_view{} : line.substr(at + 1);
}

}  // namespace

bool ReportSelection::passes(std::string_view line) const {
    // Tests with nothing to test pass without looking at the line, which
    // keeps All Words fast over large word lists.
    if ((range.low != 0 || range.high != 0) &&
        !funcValueTest(range.low, range.high, lineValueText(line)))
        return false;
    if (!word.empty() && !funcWordTest(afterFirst(line, '='), word)) return false;
    if (!description.empty() && !funcDescTest(afterFirst(line, kDescSeparator[0]), description)) return false;
    return true;
}

std::string ReportSelection::title() const {
    if (!valueEntry.empty()) return "Value Report [" + valueEntry + "]";
    if (!word.empty()) return "Word Report [" + word + "]";
    if (!description.empty()) return "Description Report [" + description + "]";
    return "All Words Report";
}

std::string makeRecord(std::string_view line, std::string_view tableName, RecordLayout layout) {
    std::string record;
    record.reserve(line.size() + tableName.size() + 3);
    if (layout == RecordLayout::ValueFirst) {
        record = line;
    } else {
        record = funcRightOf(line, "=");
        record += '=';
        record += funcLeftOf(line, "=");
    }
    record += kTagOpen;
    record += tableName;
    record += kTagClose;
    return record;
}

RecordFields splitRecord(std::string_view record, RecordLayout layout) {
    RecordFields fields;
    const char separator = kDescSeparator[0];
    const std::string_view tagOpen(&kTagOpen, 1);
    fields.hasDescription = record.find(separator) != std::string_view::npos;
    fields.table = funcBetween(record, kTagOpen, std::string_view(&kTagClose, 1));
    if (layout == RecordLayout::ValueFirst) {
        // A line without "=" would otherwise carry the table tag into its
        // value; the tag is never part of the value.
        fields.value = funcLeftOf(funcLeftOf(record, "="), tagOpen);
        if (fields.hasDescription) {
            fields.word = funcBetween(record, '=', kDescSeparator);
            fields.description = funcBetween(record, separator, tagOpen);
        } else {
            fields.word = funcBetween(record, '=', tagOpen);
        }
    } else {
        fields.value = funcBetween(record, '=', tagOpen);
        if (fields.hasDescription) {
            fields.word = funcLeftOf(record, kDescSeparator);
            fields.description = funcBetween(record, separator, "=");
        } else {
            fields.word = funcLeftOf(record, "=");
        }
    }
    return fields;
}

void sortRecords(std::vector<std::string>& records) { sortLinesNoCase(records); }

}  // namespace numerel
