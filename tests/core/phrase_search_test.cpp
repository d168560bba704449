#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "core/engine.h"
#include "core/errors.h"
#include "core/lines.h"
#include "core/phrase_search.h"
#include "core/plain_text_reader.h"
#include "core/table.h"
#include "tests/support/every_run.h"
#include "tests/support/test_paths.h"

namespace numerel {
namespace {

// Small texts of a few verses, as files hold them: with references
// (books change), with references but no book, and without any.
const char* const kEnglish =
    "Ge1:1 In the beginning God created the heaven and the earth.\r\n"
    "Ge1:2 And the earth was without form, and void; \xC2\xB6 and darkness\r\n"
    "\r\n"
    "Ge2:1 Thus the heavens and the earth were finished\r\n"
    "Ex1:1 Now these are the names \xE2\x80\x94 of Israel\r\n";
const char* const kHebrew =
    "Genesis 1:1\t\xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA "
    "\xD7\x91\xD6\xBC\xD6\xB8\xD7\xA8\xD6\xB8\xD7\x90 \xD7\x90\xD6\xB1\xD7\x9C\xD6\xB9\xD7\x94\xD6\xB4\xD7\x99\xD7\x9D "
    "\xD7\x90\xD6\xB5\xD7\xAA \xD7\x94\xD6\xB7\xD7\xA9\xD7\x81\xD6\xB8\xD7\x9E\xD6\xB7\xD7\x99\xD6\xB4\xD7\x9D\n"
    "Genesis 1:2\t\xD7\x95\xD6\xB0\xD7\x94\xD6\xB8\xD7\x90\xD6\xB8\xD7\xA8\xD6\xB6\xD7\xA5 \xD7\x94\xD6\xB8\xD7\x99\xD6\xB0"
    "\xD7\xAA\xD6\xB8\xD7\x94 \xD7\xAA\xD6\xB9\xD7\x94\xD7\x95\xD6\xBC \xD7\x95\xD6\xB8\xD7\x91\xD6\xB9\xD7\x94\xD7\x95\xD6\xBC\n"
    "Exodus 1:1\t\xD7\x95\xD6\xB0\xD7\x90\xD6\xB5\xD7\x9C\xD6\xBC\xD6\xB6\xD7\x94 \xD7\xA9\xD7\x81\xD6\xB0\xD7\x9E\xD7\x95\xD6\xB9"
    "\xD7\xAA \xD7\x91\xD6\xBC\xD6\xB0\xD7\xA0\xD6\xB5\xD7\x99\n";
const char* const kGreek =
    "\xE1\xBC\x98\xCE\xBD \xE1\xBC\x80\xCF\x81\xCF\x87\xE1\xBF\x87 \xE1\xBC\xA6\xCE\xBD \xE1\xBD\x81 \xCE\xBB\xCF\x8C\xCE\xB3"
    "\xCE\xBF\xCF\x82,\n"
    "\xCE\xBA\xCE\xB1\xE1\xBD\xB6 \xE1\xBD\x81 \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xE1\xBC\xA6\xCE\xBD \xCF\x80\xCF\x81"
    "\xE1\xBD\xB8\xCF\x82 \xCF\x84\xE1\xBD\xB8\xCE\xBD \xCE\xB8\xCE\xB5\xCF\x8C\xCE\xBD\n";
const char* const kArabic =
    "1:1 \xD8\xA8\xD9\x90\xD8\xB3\xD9\x92\xD9\x85\xD9\x90 \xD8\xA7\xD9\x84\xD9\x84\xD9\x91\xD9\x8E\xD9\x87\xD9\x90 "
    "\xD8\xA7\xD9\x84\xD8\xB1\xD9\x91\xD9\x8E\xD8\xAD\xD9\x92\xD9\x85\xD9\x8E\xD9\x86\xD9\x90 \xD8\xA7\xD9\x84\xD8\xB1\xD9\x91"
    "\xD9\x8E\xD8\xAD\xD9\x90\xD9\x8A\xD9\x85\xD9\x90\n"
    "1:2 \xD8\xA7\xD9\x84\xD9\x92\xD8\xAD\xD9\x8E\xD9\x85\xD9\x92\xD8\xAF\xD9\x8F \xD9\x84\xD9\x90\xD9\x84\xD9\x91\xD9\x8E"
    "\xD9\x87\xD9\x90 \xD8\xB1\xD9\x8E\xD8\xA8\xD9\x91\xD9\x90 \xD8\xA7\xD9\x84\xD9\x92\xD8\xB9\xD9\x8E\xD8\xA7\xD9\x84\xD9"
    "\x8E\xD9\x85\xD9\x90\xD9\x8A\xD9\x86\xD9\x8E\n";

EvalTable shippedTable(const std::string& relative) {
    const TableFile file = readTableFile((test_paths::sourceFolder() / "data/Data" / relative).string());
    EXPECT_EQ(file.status, TableLoadStatus::Ok) << relative;
    return buildEvalTable(file.lines);
}

EvalTable tableOf(const std::string& lines) { return buildEvalTable(splitLines(lines)); }

using every_run::Found;

// The reference's units, cut by the test itself from the fixture's lines:
// "REF<blank>words", the book being the letters before the chapter, or a
// line without reference ("line N"); words at single spaces.
struct Reference {
    std::vector<every_run::Unit> units;
    std::vector<Found> finds;
    uint64_t runs = 0;
    uint64_t nearCount = 0;

    explicit Reference(const std::string& text) {
        size_t number = 0;
        std::string book;
        for (std::string line : splitLines(text)) {
            ++number;
            if (line.empty()) continue;
            every_run::Unit unit;
            const size_t colon = line.find(':');
            const size_t blank = colon == std::string::npos ? colon : line.find_first_of(" \t", colon);
            if (colon != std::string::npos && blank != std::string::npos && colon + 1 < blank &&
                std::isdigit(static_cast<unsigned char>(line[blank - 1]))) {
                unit.reference = line.substr(0, blank);
                size_t chapter = colon;
                while (chapter > 0 && std::isdigit(static_cast<unsigned char>(unit.reference[chapter - 1]))) --chapter;
                book = unit.reference.substr(0, chapter);
                while (!book.empty() && book.back() == ' ') book.pop_back();
                unit.place = unit.reference.substr(chapter);
                line = line.substr(blank + 1);
            } else {
                unit.reference = "line " + std::to_string(number);
                unit.place = std::to_string(number);
            }
            unit.book = book;
            size_t at = 0;
            while (at < line.size()) {
                const size_t end = std::min(line.find(' ', at), line.size());
                if (end > at) unit.words.push_back(line.substr(at, end - at));
                at = end + 1;
            }
            units.push_back(unit);
        }
    }

    void search(const std::string& tableName, const EvalTable& table, int64_t low, int64_t high,
                const PhraseOptions& options) {
        const every_run::Result result = every_run::search(units, tableName, table, low, high, options);
        finds = result.finds;
        runs = result.runs;
        nearCount = result.nearCount;
    }
    static std::optional<int64_t> wordValue(const std::string& word, const EvalTable& table) {
        return every_run::wordValue(word, table);
    }
};

struct SearchOutcome {
    std::vector<Found> finds;
    std::vector<TableSummary> summaries;
    bool complete = false;
};

SearchOutcome runSearch(const PhraseSearcher& searcher, const SoughtValue& sought, const PhraseOptions& options,
                        unsigned workers = 1) {
    SearchOutcome outcome;
    SearchCallbacks callbacks;
    callbacks.workers = workers;
    callbacks.onFinds = [&](const std::vector<PhraseFind>& finds) {
        for (const PhraseFind& find : finds)
            outcome.finds.emplace_back(searcher.tableName(find.table), find.value, findReference(searcher.text(), find),
                                       find.position, find.length, findWords(searcher.text(), find));
    };
    callbacks.onTableDone = [&](const TableSummary& summary) { outcome.summaries.push_back(summary); };
    outcome.complete = searcher.search(sought, options, callbacks);
    return outcome;
}

std::shared_ptr<const PhraseText> textOf(const std::string& bytes, const std::string& name = "fixture.txt") {
    TextIdentity identity;
    identity.fileName = name;
    return std::make_shared<PhraseText>(plainTextFromBytes(bytes, identity));
}

PhraseOptions optionsOf(int minLength, int maxLength, bool across = false, bool whole = false) {
    PhraseOptions options;
    options.minLength = minLength;
    options.maxLength = maxLength;
    options.acrossUnits = across;
    options.wholeUnits = whole;
    return options;
}

// A search against the reference: the text, a table, the options and the
// value sought, given as the total (by the reference's own sums) of a
// phrase of the text, widened by spread.
struct ReferenceCase {
    const char* name;
    const char* text;
    const char* table;  // shipped, relative to Data/
    PhraseOptions options;
    int unit, firstWord, words;  // the phrase whose total is sought
    int spread;
};

class PhraseSearchAgainstReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(PhraseSearchAgainstReference, FindsRunsAndNearbyTotalsAsEveryRunAddedUpSays) {
    const ReferenceCase& c = GetParam();
    const EvalTable table = shippedTable(c.table);
    Reference reference(c.text);
    int64_t sought = 0;
    for (int w = c.firstWord; w < c.firstWord + c.words; ++w)
        sought += *Reference::wordValue(reference.units.at(static_cast<size_t>(c.unit)).words.at(static_cast<size_t>(w)), table);
    ASSERT_NE(sought, 0) << "the sought phrase is worth nothing in this table";
    reference.search("t", table, sought - c.spread, sought + c.spread, c.options);

    PhraseSearcher searcher(textOf(c.text));
    searcher.addTable("t", std::make_shared<EvalTable>(table));
    SoughtValue value;
    value.kind = c.spread == 0 ? SoughtValue::Kind::Number : SoughtValue::Kind::Range;
    value.low = static_cast<int32_t>(sought - c.spread);
    value.high = static_cast<int32_t>(sought + c.spread);
    const SearchOutcome outcome = runSearch(searcher, value, c.options);

    ASSERT_TRUE(outcome.complete);
    EXPECT_FALSE(reference.finds.empty());
    EXPECT_EQ(outcome.finds, reference.finds);
    ASSERT_EQ(outcome.summaries.size(), 1u);
    const TableSummary& summary = outcome.summaries[0];
    EXPECT_EQ(summary.finds, reference.finds.size());
    EXPECT_EQ(summary.runs, reference.runs);
    EXPECT_DOUBLE_EQ(summary.nearAverage, static_cast<double>(reference.nearCount) / 20.0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PhraseSearchAgainstReference,
    testing::Values(
        ReferenceCase{"EnglishOneToTwelveWords", kEnglish, "English/English Ordinal.tab", optionsOf(1, 12), 0, 3, 1, 0},
        ReferenceCase{"EnglishTwoToFourWordsRange", kEnglish, "English/English Ordinal.tab", optionsOf(2, 4), 1, 0, 3, 5},
        ReferenceCase{"EnglishAcrossVerses", kEnglish, "English/English Standard.tab", optionsOf(1, 12, true), 1, 8, 3, 0},
        ReferenceCase{"EnglishAcrossVersesRange", kEnglish, "English/English Ordinal.tab", optionsOf(3, 20, true), 2, 0, 6, 30},
        ReferenceCase{"EnglishWholeVerses", kEnglish, "English/English Ordinal.tab", optionsOf(1, 3, false, true), 0, 0, 10, 400},
        ReferenceCase{"PointedHebrewWords", kHebrew, "Hebrew/Hebrew Letters.tab", optionsOf(1, 12), 0, 1, 2, 0},
        ReferenceCase{"PointedHebrewRangeAcross", kHebrew, "Hebrew/Hebrew Letters.tab", optionsOf(1, 6, true), 1, 0, 2, 50},
        ReferenceCase{"PointedHebrewWholeVerses", kHebrew, "Hebrew/Hebrew Letters (Ordinal).tab", optionsOf(1, 2, false, true), 1, 0, 4, 100},
        ReferenceCase{"GreekWithoutReferences", kGreek, "Greek/Greek Letters.tab", optionsOf(1, 12), 0, 4, 1, 0},
        ReferenceCase{"GreekWithoutReferencesAcrossLines", kGreek, "Greek/Greek Letters.tab", optionsOf(2, 12, true), 1, 2, 4, 40},
        ReferenceCase{"ArabicReferencesWithoutBook", kArabic, "Arabic/Abjad.tab", optionsOf(1, 12), 0, 1, 1, 0},
        ReferenceCase{"ArabicAcrossVersesPlusMinus", kArabic, "Arabic/Abjad.tab", optionsOf(1, 8, true), 0, 2, 2, 200}),
    [](const testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.name); });

// Tables whose options form a total other than as a plain sum: each find's
// value is what the calculator gives for its words joined by spaces, and a
// find is every run whose such total is the one sought.
class PhraseSearchTableOptions : public testing::TestWithParam<const char*> {};

TEST_P(PhraseSearchTableOptions, AFindIsWorthWhatTheCalculatorGivesForItsWords) {
    const EvalTable table = shippedTable(GetParam());
    ASSERT_TRUE(table.Options.any()) << GetParam();
    const std::string text = std::string(kHebrew) + "Exodus 1:2\t\xD7\x90 \xD7\x91\xD7\x92 \xD7\x90\n";
    Reference units(text);
    const auto joined = [&](const std::vector<std::string>& words, size_t first, size_t length) {
        std::string phrase;
        for (size_t w = first; w < first + length; ++w) phrase += (phrase.empty() ? "" : " ") + words[w];
        return phrase;
    };
    for (size_t sample = 0; sample < 3; ++sample) {
        const std::vector<std::string>& words = units.units.at(sample).words;
        const int32_t sought = funcEvaluate(joined(words, 0, 2), table);
        std::vector<Found> expected;
        for (const every_run::Unit& unit : units.units) {
            for (size_t i = 0; i < unit.words.size(); ++i) {
                for (size_t length = 1; length <= 4 && i + length <= unit.words.size(); ++length) {
                    if (funcEvaluate(unit.words[i], table) == 0 || funcEvaluate(unit.words[i + length - 1], table) == 0)
                        continue;
                    const std::optional<int64_t> total = every_run::wordValue(joined(unit.words, i, length), table);
                    if (total == sought)
                        expected.emplace_back("t", sought, unit.reference, static_cast<uint32_t>(i + 1),
                                              static_cast<uint32_t>(length), joined(unit.words, i, length));
                }
            }
        }
        PhraseSearcher searcher(textOf(text));
        searcher.addTable("t", std::make_shared<EvalTable>(table));
        SoughtValue value;
        value.low = value.high = sought;
        const SearchOutcome outcome = runSearch(searcher, value, optionsOf(1, 4));
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(outcome.finds, expected) << GetParam() << ", the total of " << joined(words, 0, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PhraseSearchTableOptions,
                         testing::Values("Hebrew/Hebrew Bone'eh.tab", "Hebrew/Hebrew Ha'achor.tab",
                                         "Hebrew/Hebrew HaMerubah HaKlali.tab", "Hebrew/Hebrew Katan Mispari.tab",
                                         "Hebrew/Hebrew Kolel.tab", "Hebrew/Hebrew Musafi.tab"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param + 14; *c != '.' && *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// A text with words holding "%", which the calculator evaluates in the
// percent form of the whole phrase: a run holding one is worth that, not
// the sum of its words.
const char* const kPercent =
    "Ge1:1 fifty% of the men said 100%\r\n"
    "Ge1:2 a%b c \xE2\x80\x94 d %\r\n"
    "Ge1:3 half of %them\r\n"
    "Ex1:1 all% men of 50%%\r\n";

struct PercentCase {
    const char* name;
    const char* table;  // shipped, relative to Data/
    const char* notes;  // option lines added to it
    PhraseOptions options;
    const char* phrase;  // a run of the text, its calculator total sought
};

class PhraseSearchPercent : public testing::TestWithParam<PercentCase> {};

TEST_P(PhraseSearchPercent, ARunWithAPercentWordIsWorthTheCalculatorsTotalOfItsWords) {
    const PercentCase& c = GetParam();
    TableFile file = readTableFile((test_paths::sourceFolder() / "data/Data" / c.table).string());
    for (std::string& note : splitLines(c.notes)) file.lines.push_back(note);
    const EvalTable table = buildEvalTable(file.lines);
    ASSERT_EQ(table.Options.any(), *c.notes != '\0');
    const int32_t sought = funcEvaluate(c.phrase, table);
    Reference reference(kPercent);
    reference.search("t", table, sought, sought, c.options);
    PhraseSearcher searcher(textOf(kPercent));
    searcher.addTable("t", std::make_shared<EvalTable>(table));
    SoughtValue value;
    value.low = value.high = sought;
    const SearchOutcome outcome = runSearch(searcher, value, c.options);

    ASSERT_TRUE(outcome.complete);
    bool phraseFound = false;
    for (const Found& find : outcome.finds) {
        EXPECT_EQ(std::get<1>(find), funcEvaluate(std::get<5>(find), table)) << std::get<5>(find);
        phraseFound = phraseFound || std::get<5>(find) == c.phrase;
    }
    EXPECT_TRUE(phraseFound) << c.phrase << " (" << sought << ")";
    EXPECT_EQ(outcome.finds, reference.finds);
    ASSERT_EQ(outcome.summaries.size(), 1u);
    EXPECT_EQ(outcome.summaries[0].runs, reference.runs);
    EXPECT_DOUBLE_EQ(outcome.summaries[0].nearAverage, static_cast<double>(reference.nearCount) / 20.0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PhraseSearchPercent,
    testing::Values(
        PercentCase{"PercentWordFirst", "English/English Ordinal.tab", "", optionsOf(1, 4), "fifty% of the"},
        PercentCase{"PercentWordInside", "English/English Ordinal.tab", "", optionsOf(1, 12), "a%b c \xE2\x80\x94 d"},
        PercentCase{"TwoPercentWords", "English/English Standard.tab", "", optionsOf(2, 6), "men said 100%"},
        PercentCase{"PercentWordLast", "English/English Ordinal.tab", "", optionsOf(1, 3), "half of %them"},
        PercentCase{"AcrossVerses", "English/English Ordinal.tab", "", optionsOf(2, 5, true), "d % half of"},
        PercentCase{"WholeVerses", "English/English Standard.tab", "", optionsOf(1, 2, false, true),
                    "a%b c \xE2\x80\x94 d % half of %them"},
        PercentCase{"NumbersCountedAndSquared", "English/English Ordinal.tab", "[count numbers]\r\n[squared]",
                    optionsOf(1, 4), "all% men of 50%%"},
        PercentCase{"PlusWords", "English/English Ordinal.tab", "[plus words]", optionsOf(1, 4), "said 100%"}),
    [](const testing::TestParamInfo<PercentCase>& info) { return std::string(info.param.name); });

// A table where the pilcrow and the dash are worth nothing.
class PhraseSearchRules : public testing::Test {
protected:
    void SetUp() override {
        searcher = std::make_unique<PhraseSearcher>(textOf(kEnglish));
        searcher->addTable("Ordinal", std::make_shared<EvalTable>(shippedTable("English/English Ordinal.tab")));
    }
    int32_t total(const std::string& phrase) const { return funcEvaluate(phrase, searcher->table(0)); }
    SearchOutcome search(int32_t value, const PhraseOptions& options) const {
        SoughtValue sought;
        sought.low = sought.high = value;
        return runSearch(*searcher, sought, options);
    }
    static std::vector<std::string> wordsOf(const SearchOutcome& outcome) {
        std::vector<std::string> words;
        for (const Found& find : outcome.finds) words.push_back(std::get<5>(find));
        return words;
    }
    std::unique_ptr<PhraseSearcher> searcher;
};

TEST_F(PhraseSearchRules, AWordWorthNothingNeverBeginsOrEndsAFind) {
    const SearchOutcome outcome = search(total("void;") + total("and"), optionsOf(1, 12));
    const std::vector<std::string> words = wordsOf(outcome);
    EXPECT_NE(std::find(words.begin(), words.end(), "void; \xC2\xB6 and"), words.end());
    for (const std::string& found : words) {
        EXPECT_FALSE(found.starts_with("\xC2\xB6")) << found;
        EXPECT_FALSE(found.ends_with("\xC2\xB6")) << found;
    }
}

TEST_F(PhraseSearchRules, AcrossVersesCrossesUnitsOfABookButNeverBooks) {
    // "darkness" ends Ge1:2 and "Thus" begins Ge2:1; "finished" ends
    // Genesis and "Now" begins Exodus.
    SearchOutcome inBook = search(total("darkness Thus"), optionsOf(2, 2, true));
    EXPECT_NE(std::find(inBook.finds.begin(), inBook.finds.end(),
                        Found{"Ordinal", total("darkness Thus"), "Ge1:2-2:1", 11, 2, "darkness Thus"}),
              inBook.finds.end());
    const std::vector<std::string> words = wordsOf(search(total("finished Now"), optionsOf(2, 2, true)));
    EXPECT_EQ(std::find(words.begin(), words.end(), "finished Now"), words.end());
    const std::vector<std::string> withinVerses = wordsOf(search(total("darkness Thus"), optionsOf(2, 2)));
    EXPECT_EQ(std::find(withinVerses.begin(), withinVerses.end(), "darkness Thus"), withinVerses.end());
}

TEST_F(PhraseSearchRules, WholeVersesAreFoundWholeWithPositionOneAndTheirCount) {
    const int32_t both = total("Thus the heavens and the earth were finished") +
                         total("Now these are the names \xE2\x80\x94 of Israel");
    EXPECT_TRUE(search(both, optionsOf(1, 3, false, true)).finds.empty()) << "Genesis and Exodus are two books";
    const int32_t verses = total("In the beginning God created the heaven and the earth.") +
                           total("And the earth was without form, and void; \xC2\xB6 and darkness");
    const SearchOutcome outcome = search(verses, optionsOf(1, 3, false, true));
    ASSERT_EQ(outcome.finds.size(), 1u);
    EXPECT_EQ(std::get<2>(outcome.finds[0]), "Ge1:1-1:2");
    EXPECT_EQ(std::get<3>(outcome.finds[0]), 1u);
    EXPECT_EQ(std::get<4>(outcome.finds[0]), 2u);
}

TEST(PhraseSearchOverflow, ARunWhoseTotalLeavesThirtyTwoBitsIsNoFindAndNeverWraps) {
    // b c is 2147483647 + 2 in 64 bits; wrapped it would be -2147483647.
    auto text = textOf("a b c\nc b\n");
    PhraseSearcher searcher(text);
    searcher.addTable("Huge", std::make_shared<EvalTable>(tableOf("a=1\r\nb=2147483647\r\nc=2\r\n")));
    SoughtValue wrapped;
    wrapped.low = wrapped.high = std::numeric_limits<int32_t>::min() + 1;
    EXPECT_TRUE(runSearch(searcher, wrapped, optionsOf(1, 3)).finds.empty());
    SoughtValue whole;
    whole.low = whole.high = std::numeric_limits<int32_t>::max();
    const SearchOutcome outcome = runSearch(searcher, whole, optionsOf(1, 3));
    EXPECT_EQ(outcome.finds, (std::vector<Found>{Found{"Huge", 2147483647, "line 1", 2, 1, "b"},
                                                  Found{"Huge", 2147483647, "line 2", 2, 1, "b"}}));
}

TEST(PhraseSearchOverflow, APartialTotalThatOverflowsEndsTheRunEvenWhenTheLastWordBringsItBack) {
    // a b c: 2147483647 + 1 overflows before -5 would bring it back.
    const std::string text = "a b c\nb c\naa b\n";
    const EvalTable table = tableOf("a=2147483647\r\nb=1\r\nc=-5\r\n");
    PhraseSearcher searcher(textOf(text));
    searcher.addTable("Signed", std::make_shared<EvalTable>(table));
    SoughtValue sought;
    sought.kind = SoughtValue::Kind::Range;
    sought.low = -10;
    sought.high = std::numeric_limits<int32_t>::max();
    const SearchOutcome outcome = runSearch(searcher, sought, optionsOf(1, 3));
    Reference reference(text);
    reference.search("Signed", table, sought.low, sought.high, optionsOf(1, 3));
    EXPECT_EQ(outcome.finds, reference.finds);
    for (const Found& find : outcome.finds) EXPECT_NE(std::get<5>(find), "a b c");
    // "aa" overflows on its own: it is in no run, not even counted.
    for (const Found& find : outcome.finds) EXPECT_EQ(std::get<5>(find).find("aa"), std::string::npos);
    ASSERT_EQ(outcome.summaries.size(), 1u);
    EXPECT_EQ(outcome.summaries[0].overflowWords, 1u);
    EXPECT_EQ(outcome.summaries[0].runs, reference.runs);
}

TEST(PhraseSearchLongBook, ABookLongerThanAChunkGivesEveryFindOnceInOrder) {
    // One book of 150,000 words without references, searched across lines:
    // the stretch is held in chunks, and runs that cross a chunk's end are
    // found once and in order.
    std::string text;
    const char* const words[] = {"a", "bb", "c", "-", "dd", "e"};
    for (int line = 0; line < 15000; ++line) {
        for (int w = 0; w < 10; ++w) text += std::string(words[(line * 7 + w * 3) % 6]) + (w < 9 ? " " : "\n");
    }
    const EvalTable table = tableOf("a=1\r\nb=2\r\nc=3\r\nd=4\r\ne=5\r\n");
    Reference reference(text);
    reference.search("t", table, 20, 22, optionsOf(3, 9, true));
    PhraseSearcher searcher(textOf(text));
    searcher.addTable("t", std::make_shared<EvalTable>(table));
    SoughtValue sought;
    sought.kind = SoughtValue::Kind::Range;
    sought.low = 20;
    sought.high = 22;
    const SearchOutcome outcome = runSearch(searcher, sought, optionsOf(3, 9, true));
    EXPECT_GT(reference.finds.size(), 10000u);
    EXPECT_EQ(outcome.finds, reference.finds);
    EXPECT_EQ(outcome.summaries.at(0).runs, reference.runs);
}

TEST(PhraseSearchTables, EachTableItsOwnValueForALikeTextAndTheOrderOfTablesKeptOnManyThreads) {
    auto text = textOf(kEnglish);
    PhraseSearcher searcher(text);
    searcher.addTable("Ordinal", std::make_shared<EvalTable>(shippedTable("English/English Ordinal.tab")));
    searcher.addTable("Standard", std::make_shared<EvalTable>(shippedTable("English/English Standard.tab")));
    searcher.addTable("Hebrew", std::make_shared<EvalTable>(shippedTable("Hebrew/Hebrew Letters.tab")));
    searcher.addTable("Reverse", std::make_shared<EvalTable>(shippedTable("English/English Reverse Ordinal.tab")));
    SoughtValue like;
    like.kind = SoughtValue::Kind::Like;
    like.like = "the earth";
    const SearchOutcome one = runSearch(searcher, like, optionsOf(1, 12, true));
    const SearchOutcome many = runSearch(searcher, like, optionsOf(1, 12, true), 4);
    EXPECT_EQ(many.finds, one.finds);
    ASSERT_EQ(one.summaries.size(), 4u);
    for (uint32_t t = 0; t < 4; ++t) {
        EXPECT_EQ(one.summaries[t].table, t);
        EXPECT_EQ(one.summaries[t].low, funcEvaluate("the earth", searcher.table(t)));
    }
    // "the earth" stands three times in the text; each table finds it.
    for (const std::string table : {"Ordinal", "Standard", "Reverse"}) {
        int count = 0;
        for (const Found& find : one.finds) count += std::get<0>(find) == table && std::get<5>(find) == "the earth.";
        for (const Found& find : one.finds) count += std::get<0>(find) == table && std::get<5>(find) == "the earth";
        EXPECT_EQ(count, 3) << table;
    }
    // The Hebrew table gives the English words nothing: no run to examine.
    EXPECT_EQ(one.summaries[2].runs, 0u);
    EXPECT_EQ(one.summaries[2].finds, 0u);
}

TEST(PhraseSearchTables, ALikeTextThatOverflowsInATableLeavesThatTableUnsearched) {
    PhraseSearcher searcher(textOf("a b\n"));
    searcher.addTable("Huge", std::make_shared<EvalTable>(tableOf("a=2147483647\r\n")));
    searcher.addTable("Small", std::make_shared<EvalTable>(tableOf("a=1\r\n")));
    SoughtValue like;
    like.kind = SoughtValue::Kind::Like;
    like.like = "aa";
    const SearchOutcome outcome = runSearch(searcher, like, optionsOf(1, 2));
    ASSERT_EQ(outcome.summaries.size(), 2u);
    EXPECT_FALSE(outcome.summaries[0].searched);
    EXPECT_EQ(outcome.summaries[0].problem, "Integer overflow");
    EXPECT_TRUE(outcome.summaries[1].searched);
    EXPECT_EQ(outcome.summaries[1].low, 2);
}

TEST(PhraseSearchCancel, ACancelledSearchStopsAndSaysSo) {
    std::string text;
    for (int line = 0; line < 20000; ++line) text += "a b c d e f g h\n";
    PhraseSearcher searcher(textOf(text));
    for (int t = 0; t < 3; ++t) searcher.addTable("t" + std::to_string(t), std::make_shared<EvalTable>(tableOf("a=1\r\nb=2\r\n")));
    std::atomic<bool> cancel{false};
    SearchCallbacks callbacks;
    callbacks.cancel = &cancel;
    int tablesDone = 0;
    callbacks.onFinds = [&](const std::vector<PhraseFind>&) { cancel = true; };
    callbacks.onTableDone = [&](const TableSummary&) { ++tablesDone; };
    SoughtValue sought;
    sought.low = sought.high = 3;
    EXPECT_FALSE(searcher.search(sought, optionsOf(1, 2), callbacks));
    EXPECT_EQ(tablesDone, 0);
}

TEST(PhraseSearchCancel, OnManyThreadsACancelOrAFailingCallbackStopsEveryThread) {
    std::string text;
    for (int line = 0; line < 20000; ++line) text += "a b c d e f g h\n";
    PhraseSearcher searcher(textOf(text));
    for (int t = 0; t < 12; ++t) searcher.addTable("t" + std::to_string(t), std::make_shared<EvalTable>(tableOf("a=1\r\nb=2\r\n")));
    SoughtValue sought;
    sought.low = sought.high = 3;
    std::atomic<bool> cancel{false};
    SearchCallbacks callbacks;
    callbacks.workers = 4;
    callbacks.cancel = &cancel;
    int tablesDone = 0;
    callbacks.onTableDone = [&](const TableSummary&) {
        if (++tablesDone == 2) cancel = true;
    };
    EXPECT_FALSE(searcher.search(sought, optionsOf(1, 2), callbacks));
    EXPECT_EQ(tablesDone, 2);

    cancel = false;
    callbacks.onTableDone = {};
    callbacks.onFinds = [](const std::vector<PhraseFind>&) { throw std::runtime_error("output lost"); };
    EXPECT_THROW(searcher.search(sought, optionsOf(1, 2), callbacks), std::runtime_error);
}

struct ValueCase {
    const char* name;
    const char* text;
    std::optional<SoughtValue::Kind> kind;  // none: refused as not a value
    int32_t low, high;
};

class SoughtValues : public testing::TestWithParam<ValueCase> {};

TEST_P(SoughtValues, ReadAsNumberRangeOrPlusMinus) {
    const ValueCase& c = GetParam();
    const SoughtValueParse parsed = parseSoughtValue(c.text);
    if (!c.kind) {
        EXPECT_FALSE(parsed.value);
        EXPECT_EQ(parsed.error, "'" + std::string(c.text) + "' is not a valid integer value");
        return;
    }
    ASSERT_TRUE(parsed.value) << parsed.error;
    EXPECT_EQ(parsed.value->kind, *c.kind);
    EXPECT_EQ(parsed.value->low, c.low);
    EXPECT_EQ(parsed.value->high, c.high);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SoughtValues,
    testing::Values(ValueCase{"Number", "666", SoughtValue::Kind::Number, 666, 666},
                    ValueCase{"NegativeWithBlanks", " -5 ", SoughtValue::Kind::Number, -5, -5},
                    ValueCase{"Range", "10-20", SoughtValue::Kind::Range, 10, 20},
                    ValueCase{"RangeGivenHighToLow", "20-10", SoughtValue::Kind::Range, 10, 20},
                    ValueCase{"NegativeRange", "-20--10", SoughtValue::Kind::Range, -20, -10},
                    ValueCase{"PlusMinus", "666+-5", SoughtValue::Kind::Range, 661, 671},
                    ValueCase{"PlusMinusSign", "666\xC2\xB1" "5", SoughtValue::Kind::Range, 661, 671},
                    ValueCase{"LowestNumber", "-2147483648", SoughtValue::Kind::Number, INT32_MIN, INT32_MIN},
                    ValueCase{"Word", "abc", std::nullopt, 0, 0},
                    ValueCase{"RangeWithoutEnd", "1-", std::nullopt, 0, 0},
                    ValueCase{"PlusMinusWithoutSpread", "5+-", std::nullopt, 0, 0},
                    ValueCase{"NumberThenWord", "12 apostles", std::nullopt, 0, 0}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(SoughtValueOverflow, ANumberOrRangeOutsideThirtyTwoBitsIsTheEnginesOverflow) {
    for (const char* text : {"2147483648", "-2147483649", "99999999999999999999", "2147483647+-1", "-2147483648+-1",
                             "1-2147483648"})
        EXPECT_THROW(parseSoughtValue(text), IntegerOverflow) << text;
}

TEST(LengthRanges, MinToMaxFromOneToAHundred) {
    EXPECT_EQ(parseLengthRange("1-12"), (std::pair<int, int>(1, 12)));
    EXPECT_EQ(parseLengthRange("3"), (std::pair<int, int>(3, 3)));
    EXPECT_EQ(parseLengthRange("100-100"), (std::pair<int, int>(100, 100)));
    for (const char* refused : {"0-3", "5-4", "1-101", "a-b", "", "-3", "1--2"})
        EXPECT_FALSE(parseLengthRange(refused)) << refused;
}

TEST(LengthRanges, WholeUnitsTakeOneUnitInsteadOfTheWordDefaultAndGiveItBack) {
    using Lengths = std::pair<int, int>;
    EXPECT_EQ(lengthsOnWholeUnits(true, 1, 12), Lengths(1, 1)) << "the word default";
    EXPECT_EQ(lengthsOnWholeUnits(false, 1, 1), Lengths(1, 12)) << "the unit default";
    EXPECT_EQ(lengthsOnWholeUnits(true, 2, 5), Lengths(2, 5)) << "chosen in words";
    EXPECT_EQ(lengthsOnWholeUnits(false, 1, 3), Lengths(1, 3)) << "chosen in units";
    EXPECT_EQ(lengthsOnWholeUnits(true, 1, 1), Lengths(1, 1)) << "one word, chosen";
    EXPECT_EQ(lengthsOnWholeUnits(false, 1, 12), Lengths(1, 12)) << "twelve units, chosen";
}

}  // namespace
}  // namespace numerel
