#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "core/engine.h"
#include "core/errors.h"
#include "core/table.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_text.h"

using namespace numerel;
using Lines = std::vector<std::string>;

TEST(TableOrder, LongestKeyFirstStableForEqualLengths) {
    EXPECT_EQ(buildEvalTable({"th=400", "t=9", "h=5"}).KeyList, (Lines{"th", "t", "h"}));
    EXPECT_EQ(buildEvalTable({"t=9", "th=400", "h=5"}).KeyList, (Lines{"th", "t", "h"}));
    EXPECT_EQ(buildEvalTable({"b=2", "a=1", "ab=3", "c=4"}).KeyList, (Lines{"ab", "b", "a", "c"}));
    // Note lines take part in the sort but leave no trace.
    EXPECT_EQ(buildEvalTable({"; a long note line", "x=1", "yy=2"}).KeyList, (Lines{"yy", "x"}));
}

TEST(TableOrder, FirstOfTwoEqualKeysWins) {
    const EvalTable table = buildEvalTable({"a=1", "a=7"});
    EXPECT_EQ(funcEvaluate("a", table), 1);
}

struct LineCase {
    const char* name;
    std::string line;
    std::string key;
    std::string valueText;
    int32_t value;
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class TableLine : public testing::TestWithParam<LineCase> {};

TEST_P(TableLine, CleansKeyAndValue) {
    const EvalTable table = buildEvalTable({GetParam().line});
    ASSERT_EQ(table.KeyList.size(), 1u);
    EXPECT_EQ(table.KeyList[0], GetParam().key);
    EXPECT_EQ(table.ValueList[0], GetParam().valueText);
    EXPECT_EQ(table.Values[0], GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableLine,
    testing::Values(LineCase{"BlanksAround", "  a  = 1", "a", "1", 1},
                    LineCase{"InnerBlanks", "t h = 400", "th", "400", 400},
                    LineCase{"Hex", "a=$1F", "a", "$1F", 31},
                    LineCase{"HexLowerCase", "a=$ff", "a", "$ff", 255},
                    LineCase{"Signed", "a=-12", "a", "-12", -12},
                    LineCase{"PlusSign", "a=+12", "a", "+12", 12},
                    LineCase{"QuotedKeyKeepsQuotesAndSpace", "'x y'=5", "'x y'", "5", 5},
                    LineCase{"HighByteOutsideQuotesGoes", "\xe9x=5", "x", "5", 5},
                    LineCase{"Extremes", "m=-2147483648", "m", "-2147483648", INT32_MIN}),
    [](const auto& info) { return info.param.name; });

TEST(TableValues, ValueThatIsNotAnIntegerIsRefusedWithItsText) {
    struct Bad {
        std::string line, text;
    };
    for (const Bad& bad : {Bad{"a=12a", "12a"}, Bad{"a=$", "$"}, Bad{"a=", ""}, Bad{"a=-", "-"},
                           Bad{"a=2147483648", "2147483648"}, Bad{"a=$80000000", "$80000000"},
                           Bad{"a=0x10", "0x10"}, Bad{"a==1", "=1"}}) {
        try {
            buildEvalTable({bad.line});
            ADD_FAILURE() << bad.line << " loaded";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + bad.text + "' is not a valid integer value");
        }
    }
}

TEST(TableValues, TwoHundredValuesLoadAndOneMoreIsARangeCheckError) {
    Lines lines;
    for (int i = 0; i < 200; ++i) lines.push_back("k" + std::to_string(i) + "=" + std::to_string(i));
    const EvalTable table = buildEvalTable(lines);
    EXPECT_EQ(table.KeyList.size(), 200u);
    EXPECT_EQ(funcEvaluate("k199", table), 199);
    lines.push_back("k200=1");
    try {
        buildEvalTable(lines);
        FAIL() << "201 values loaded";
    } catch (const RangeCheckError& e) {
        EXPECT_STREQ(e.what(), "Range check error");
    }
    // Past the limit the count wins over a bad value.
    lines.back() = "k200=bad";
    EXPECT_THROW(buildEvalTable(lines), RangeCheckError);
}

TEST(TableKeys, EmptyKeysAreDroppedAndNotesIgnored) {
    const EvalTable table = buildEvalTable({"=5", "   = 6", "\x01\x02=7", "a=1", "", "a note", "b=2"});
    EXPECT_EQ(table.KeyList, (Lines{"a", "b"}));
    EXPECT_EQ(funcEvaluate("ab xyz", table), 3);
}

TEST(TableKeys, EmptyAndNoteOnlyFilesLoadAsEmptyTables) {
    for (const Lines& lines : {Lines{}, Lines{"", "notes only", "  "}}) {
        const EvalTable table = buildEvalTable(lines);
        EXPECT_TRUE(table.KeyList.empty());
        EXPECT_FALSE(table.CaseSensitive);
        EXPECT_EQ(funcEvaluate("anything", table), 0);
    }
}

struct CaseRuleCase {
    const char* name;
    Lines lines;
    bool caseSensitive;
    friend void PrintTo(const CaseRuleCase& c, std::ostream* os) { *os << c.name; }
};

class CaseRule : public testing::TestWithParam<CaseRuleCase> {};

TEST_P(CaseRule, AKeyWithoutLowerCaseLettersMakesTheTableCaseSensitive) {
    EXPECT_EQ(buildEvalTable(GetParam().lines).CaseSensitive, GetParam().caseSensitive);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CaseRule,
    testing::Values(CaseRuleCase{"LowerCaseKeys", {"a=1", "th=400"}, false},
                    CaseRuleCase{"OneCapital", {"a=1", "A=2"}, true},
                    CaseRuleCase{"MixedCaseKeysOnly", {"Ch=8", "Sh=300"}, false},
                    CaseRuleCase{"DigitsOnly", {"a=1", "7=7"}, true},
                    CaseRuleCase{"PunctuationOnly", {"a=1", ".=1"}, true},
                    CaseRuleCase{"HighBytesOnly", {"a=1", "'\xe9'=1"}, true},
                    CaseRuleCase{"NoKeys", {"note"}, false}),
    [](const auto& info) { return info.param.name; });

TEST(TableFiles, ReadTellsMissingUnreadableAndOversized) {
    TempDir dir;
    EXPECT_EQ(readTableFile(dir.file("none.tab")).status, TableLoadStatus::Missing);
    EXPECT_EQ(readTableFile(dir.path().string()).status, TableLoadStatus::Unreadable);
    const std::string path = dir.write("t.tab", std::string_view("; note\ra = 1\r\nb=2\n\0c=3", 22));
    const TableFile file = readTableFile(path);
    ASSERT_EQ(file.status, TableLoadStatus::Ok);
    EXPECT_EQ(file.lines, (Lines{"; note", "a = 1", "b=2"}));
    EXPECT_FALSE(file.fromUtf16);

    // A table file of the largest size is read; one byte more is refused
    // whole, as unreadable, rather than cut.
    const std::string largest = dir.write("largest.tab", "a=1\r\n");
    std::filesystem::resize_file(largest, kMaxTableFileBytes);
    const TableFile read = readTableFile(largest);
    ASSERT_EQ(read.status, TableLoadStatus::Ok) << read.error;
    EXPECT_EQ(read.lines.front(), "a=1");
    const std::string oversized = dir.write("oversized.tab", "a=1\r\n");
    std::filesystem::resize_file(oversized, kMaxTableFileBytes + 1);
    const TableFile refused = readTableFile(oversized);
    EXPECT_EQ(refused.status, TableLoadStatus::Unreadable);
    EXPECT_TRUE(refused.lines.empty());
    EXPECT_FALSE(refused.error.empty());
}

TEST(TableFiles, AUtf16TableLoadsItsKeysAndStillEndsAtANul) {
    TempDir dir;
    for (const bool bigEndian : {false, true}) {
        const std::string path =
            dir.write("t.tab", utf16Text(std::string("; note\r\na=1\r\nb=2\r\nth=400\r\n\0c=3\r\n", 32), bigEndian));
        const TableFile file = readTableFile(path);
        ASSERT_EQ(file.status, TableLoadStatus::Ok);
        EXPECT_TRUE(file.fromUtf16);
        EXPECT_EQ(file.lines, (Lines{"; note", "a=1", "b=2", "th=400"})) << "big-endian " << bigEndian;
        EXPECT_EQ(funcEvaluate("bath", buildEvalTable(file.lines)), 403);
        EXPECT_EQ(readTableBytes(path).bytes, "; note\r\na=1\r\nb=2\r\nth=400\r\n");
    }
    EXPECT_EQ(tableLines(std::string("x=1\n\0y=2", 9)), Lines{"x=1"});
}

TEST(TableFiles, AUtf16TableWithoutItsMarkIsToldByItsNulBytes) {
    TempDir dir;
    const std::u16string text = u"; Hebrew\r\n\u05E9=300\r\n\u05DC=30\r\n\u05D5=6\r\n\u05DD=40\r\n";
    for (const bool bigEndian : {false, true}) {
        std::string bytes;  // saved without a byte-order mark
        for (const char16_t unit : text) {
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        const TableFile file = readTableFile(dir.write("t.tab", bytes));
        ASSERT_EQ(file.status, TableLoadStatus::Ok);
        EXPECT_TRUE(file.fromUtf16) << "big-endian " << bigEndian;
        EXPECT_EQ(funcEvaluate("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", buildEvalTable(file.lines)), 376)
            << "big-endian " << bigEndian;
    }
    // A NUL after the text of a plain table still ends it.
    EXPECT_EQ(tableLines(std::string("ab=1\ncd=2\n\0\0junk", 15)), (Lines{"ab=1", "cd=2"}));
}

namespace {

// A table's value lines as the format reads them, written out plainly: the
// text before the first "=" is the key and the rest the value, each keeping
// only printable bytes and whatever lies between quotes (a quote after a
// backslash opens or closes nothing); an empty key drops its line; the keys
// then go longest first, equal lengths in file order.
std::string plainStripped(const std::string& text) {
    std::string kept;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (quoted || (c >= 33 && c <= 126)) kept += text[i];
        if (c == '\'' && (i == 0 || text[i - 1] != '\\')) quoted = !quoted;
    }
    return kept;
}

// The case rule: a key without any lower-case a..z makes the table case-sensitive.
bool anyKeyWithoutLowerCaseLetter(const Lines& keys) {
    for (const std::string& key : keys) {
        bool lower = false;
        for (const char c : key)
            if (c >= 'a' && c <= 'z') lower = true;
        if (!lower) return true;
    }
    return false;
}

std::pair<Lines, Lines> plainEntries(const Lines& lines) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& line : lines) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = plainStripped(line.substr(0, equals));
        if (!key.empty()) entries.emplace_back(key, plainStripped(line.substr(equals + 1)));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    Lines keys, values;
    for (const auto& [key, value] : entries) {
        keys.push_back(key);
        values.push_back(value);
    }
    return {keys, values};
}

struct GeneratedTableCase {
    const char* name;
    int lines;
    size_t shortest, longest;  // key text lengths, before cleaning
    bool oddBytes;             // blanks, quotes, NULs and the like; otherwise letters only
    friend void PrintTo(const GeneratedTableCase& c, std::ostream* os) { *os << c.name; }
};

class GeneratedTable : public testing::TestWithParam<GeneratedTableCase> {};

}  // namespace

// Tables of odd lines (blanks, quotes, backslashes, NULs, bytes above 127,
// notes, empty keys and values, many keys of one length): the value lines
// come out cleaned and in the table's order, whether there are far more keys
// than lengths or a few keys far longer than their number.
TEST_P(GeneratedTable, EntriesAreTheValueLinesCleanedAndLongestFirst) {
    const GeneratedTableCase& c = GetParam();
    std::mt19937 random(static_cast<unsigned>(c.lines));
    const std::string bytes = c.oddBytes ? std::string("aaabBZ09 \t'\\\xE4") + std::string(1, '\0') : "abB";
    const auto pick = [&](size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) text += bytes[random() % bytes.size()];
        return text;
    };
    Lines lines;
    for (int i = 0; i < c.lines; ++i) {
        const size_t length = c.shortest + random() % (c.longest - c.shortest + 1);
        if (random() % 10 == 0) lines.push_back(pick(length));  // a note (it may hold no "=")
        else lines.push_back(pick(length) + "=" + pick(random() % 4));
    }
    const TableEntries entries = tableEntries(lines);
    const auto [keys, values] = plainEntries(lines);
    EXPECT_FALSE(entries.unicode);
    ASSERT_EQ(entries.size(), keys.size());
    EXPECT_EQ(Lines(entries.keys.begin(), entries.keys.end()), keys);
    EXPECT_EQ(Lines(entries.valueTexts.begin(), entries.valueTexts.end()), values);
    EXPECT_TRUE(entries.matchKeys.empty());
    EXPECT_EQ(entries.caseSensitive, anyKeyWithoutLowerCaseLetter(keys));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, GeneratedTable,
    testing::Values(GeneratedTableCase{"ManyShortKeys", 20000, 0, 12, true},
                    GeneratedTableCase{"ManyOfOneLength", 3000, 5, 5, false},
                    GeneratedTableCase{"FewKeysLongerThanTheirNumber", 6, 2000, 2003, true},
                    GeneratedTableCase{"FewLongKeysOfOneLength", 8, 2000, 2000, false},
                    GeneratedTableCase{"OneLine", 1, 1, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });
