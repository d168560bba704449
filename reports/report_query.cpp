#include "reports/report_query.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/sorted_list.h"
#include "core/text.h"
#include "core/unicode_text.h"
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

std::optional<ValueRange> meantValueRange(std::string_view entry) {
    const std::string s = funcStripBlanks(entry);
    // A "-" after the first character parts a range's two ends.
    const size_t dash = s.find('-', 1);
    const bool wellFormed = dash == std::string::npos
                                ? parseWholeNumber(s).has_value()
                                : parseWholeNumber(std::string_view(s).substr(0, dash)).has_value() &&
                                      parseWholeNumber(std::string_view(s).substr(dash + 1)).has_value();
    if (!wellFormed) return std::nullopt;
    const ValueRange range = valueRangeOf(entry);
    if (range == ValueRange{}) return std::nullopt;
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

bool comparedWordTest(std::string_view text, std::string_view comparedPrefix, const MarkRule& marks) {
    return comparedForm(text, true, marks).starts_with(comparedPrefix);
}

bool comparedDescTest(std::string_view text, std::string_view comparedFragment, const MarkRule& marks) {
    return comparedForm(text, true, marks).find(comparedFragment) != std::string::npos;
}

namespace {

bool holdsHighByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
}

// An entry typed in UTF-8 keeps its letters; its compared form is what
// lines are searched for. Other entries lose their bytes above 126 as
// before, and are compared in the compared form only with UTF-8 lines.
void takeEntry(std::string_view entry, std::string& kept, std::string& compared) {
    if (holdsHighByte(entry) && isValidUtf8(entry)) {
        kept = stripUnicodeBlanks(entry);
    } else {
        kept = funcStripBlanks(entry);
    }
    compared = comparedForm(kept, true);
}

// Whether a line part is compared in the compared form: when the entry
// holds letters above 127, or the part holds them as valid UTF-8.
bool comparesLetters(std::string_view part, std::string_view entry) {
    if (holdsHighByte(entry)) return true;
    return holdsHighByte(part) && isValidUtf8(part);
}

}  // namespace

ReportSelection ReportSelection::fromEntries(std::string_view value, std::string_view word,
                                             std::string_view description) {
    ReportSelection selection;
    selection.valueEntry = std::string(value);
    selection.range = valueRangeOf(value);
    takeEntry(word, selection.word, selection.comparedWord);
    takeEntry(description, selection.description, selection.comparedDescription);
    return selection;
}

ReportSelection ReportSelection::forTableMarks(const MarkRule& tableMarks) const {
    ReportSelection selection = *this;
    selection.marks = tableMarks;
    selection.comparedWord = comparedForm(word, true, tableMarks);
    selection.comparedDescription = comparedForm(description, true, tableMarks);
    return selection;
}

namespace {

// The text before the first separator (all of it without one), after it
// (nothing without one), and between the first opener and the first closer
// found independently: funcLeftOf, funcRightOf and funcBetween as views.
std::string_view leftOfView(std::string_view text, std::string_view separator) {
    const size_t at = text.find(separator);
    return at == std::string_view::npos ? text : text.substr(0, at);
}

std::string_view rightOfView(std::string_view text, char separator) {
    const size_t at = text.find(separator);
    return at == std::string_view::npos ? std::string_view{} : text.substr(at + 1);
}

std::string_view betweenView(std::string_view text, char opener, std::string_view closer) {
    const size_t open = text.find(opener);
    const size_t close = text.find(closer);
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open + 1) return {};
    return text.substr(open + 1, close - open - 1);
}

}  // namespace

bool ReportSelection::passes(std::string_view line) const {
    // Tests with nothing to test pass without looking at the line, which
    // keeps All Words fast over large word lists.
    if ((range.low != 0 || range.high != 0) &&
        !funcValueTest(range.low, range.high, lineValueText(line)))
        return false;
    if (!word.empty()) {
        const std::string_view text = rightOfView(line, '=');
        if (!(comparesLetters(text, word) ? comparedWordTest(text, comparedWord, marks) : funcWordTest(text, word)))
            return false;
    }
    if (!description.empty()) {
        const std::string_view text = rightOfView(line, kDescSeparator[0]);
        if (!(comparesLetters(text, description) ? comparedDescTest(text, comparedDescription, marks)
                                                 : funcDescTest(text, description)))
            return false;
    }
    return true;
}

std::string ReportSelection::title() const {
    if (!valueEntry.empty()) return "Value Report [" + valueEntry + "]";
    if (!word.empty()) return "Word Report [" + word + "]";
    if (!description.empty()) return "Description Report [" + description + "]";
    return "All Words Report";
}

size_t recordSize(std::string_view line, std::string_view tableName, RecordLayout layout) {
    // Word first writes one "=" whether or not the line had one.
    const bool addsEquals = layout == RecordLayout::WordFirst && line.find('=') == std::string_view::npos;
    return line.size() + (addsEquals ? 1 : 0) + tableName.size() + 2;
}

void writeRecord(char* out, std::string_view line, std::string_view tableName, RecordLayout layout) {
    const auto put = [&out](std::string_view text) {
        if (!text.empty()) std::memcpy(out, text.data(), text.size());
        out += text.size();
    };
    if (layout == RecordLayout::ValueFirst) {
        put(line);
    } else {
        put(rightOfView(line, '='));
        put("=");
        put(leftOfView(line, "="));
    }
    *out++ = kTagOpen;
    put(tableName);
    *out = kTagClose;
}

std::string makeRecord(std::string_view line, std::string_view tableName, RecordLayout layout) {
    std::string record(recordSize(line, tableName, layout), '\0');
    writeRecord(record.data(), line, tableName, layout);
    return record;
}

RecordFieldViews splitRecordViews(std::string_view record, RecordLayout layout) {
    RecordFieldViews fields;
    const char separator = kDescSeparator[0];
    const std::string_view tagOpen(&kTagOpen, 1);
    fields.hasDescription = record.find(separator) != std::string_view::npos;
    fields.table = betweenView(record, kTagOpen, std::string_view(&kTagClose, 1));
    if (layout == RecordLayout::ValueFirst) {
        // A line without "=" would otherwise carry the table tag into its
        // value; the tag is never part of the value.
        fields.value = leftOfView(leftOfView(record, "="), tagOpen);
        if (fields.hasDescription) {
            fields.word = betweenView(record, '=', kDescSeparator);
            fields.description = betweenView(record, separator, tagOpen);
        } else {
            fields.word = betweenView(record, '=', tagOpen);
        }
    } else {
        fields.value = betweenView(record, '=', tagOpen);
        if (fields.hasDescription) {
            fields.word = leftOfView(record, kDescSeparator);
            fields.description = betweenView(record, separator, "=");
        } else {
            fields.word = leftOfView(record, "=");
        }
    }
    return fields;
}

RecordFields splitRecord(std::string_view record, RecordLayout layout) {
    const RecordFieldViews views = splitRecordViews(record, layout);
    return {std::string(views.value), std::string(views.word), std::string(views.description),
            std::string(views.table), views.hasDescription};
}

void sortRecords(std::vector<std::string>& records) { sortLinesNoCase(records); }

}  // namespace numerel
