// What the Search Texts window makes of its value field and of finds: the
// lines copied, exported, printed and stored, each naming its text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/plain_text_reader.h"
#include "core/sha256.h"
#include "core/table.h"
#include "reports/report_query.h"
#include "reports/text_finds.h"

namespace numerel {
namespace {

TEST(SearchValueField, NumberFormsAreValuesAndAnyOtherTextIsAWordWhoseTotalIsSought) {
    struct Case {
        const char* name;
        const char* field;
        SoughtValue::Kind kind;
        int32_t low, high;
        const char* like;
    };
    const Case cases[] = {
        {"a number", "666", SoughtValue::Kind::Number, 666, 666, ""},
        {"a number with blanks around", "  913\t", SoughtValue::Kind::Number, 913, 913, ""},
        {"a negative number", "-5", SoughtValue::Kind::Number, -5, -5, ""},
        {"a range", "10-20", SoughtValue::Kind::Range, 10, 20, ""},
        {"plus or minus", "666+-5", SoughtValue::Kind::Range, 661, 671, ""},
        {"a Latin word", "light", SoughtValue::Kind::Like, 0, 0, "light"},
        {"a phrase, blanks at its ends dropped", " the light ", SoughtValue::Kind::Like, 0, 0, "the light"},
        {"a pointed Hebrew word", "\xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA",
         SoughtValue::Kind::Like, 0, 0,
         "\xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA"},
        {"an Arabic word", "\xD8\xA7\xD9\x84\xD9\x84\xD9\x87", SoughtValue::Kind::Like, 0, 0,
         "\xD8\xA7\xD9\x84\xD9\x84\xD9\x87"},
        {"a dash alone is a word", "-", SoughtValue::Kind::Like, 0, 0, "-"},
    };
    for (const Case& c : cases) {
        const SoughtValueParse parse = soughtValueOfField(c.field);
        ASSERT_TRUE(parse.value) << c.name << ": " << parse.error;
        EXPECT_EQ(parse.value->kind, c.kind) << c.name;
        if (c.kind == SoughtValue::Kind::Like) {
            EXPECT_EQ(parse.value->like, c.like) << c.name;
        } else {
            EXPECT_EQ(parse.value->low, c.low) << c.name;
            EXPECT_EQ(parse.value->high, c.high) << c.name;
        }
    }
}

TEST(SearchValueField, AnEmptyFieldSeeksNothingAndABrokenNumberSaysSo) {
    EXPECT_FALSE(soughtValueOfField("").value);
    EXPECT_TRUE(soughtValueOfField("   ").error.empty());
    const SoughtValueParse broken = soughtValueOfField("12abc");
    EXPECT_FALSE(broken.value);
    EXPECT_NE(broken.error.find("12abc"), std::string::npos) << broken.error;
    EXPECT_THROW(soughtValueOfField("99999999999"), IntegerOverflow);
}

TEST(SearchQueryText, NamesTheValueTheLengthsAndTheOptions) {
    PhraseOptions words;
    EXPECT_EQ(searchQueryText("666", words), "666, 1-12 words");
    PhraseOptions two;
    two.minLength = two.maxLength = 2;
    two.acrossUnits = true;
    EXPECT_EQ(searchQueryText(" light ", two), "like \"light\", 2 words, across verses");
    PhraseOptions verses;
    verses.maxLength = 1;
    verses.wholeUnits = true;
    verses.acrossUnits = true;
    EXPECT_EQ(searchQueryText("10-20", verses), "10-20, 1 verse, whole verses");
}

TEST(TextSourceKey, FilesAndModulesComeBackAsTheyWent) {
    const TextSource file{TextSource::Kind::File, "/texts/sword:kjv.txt"};
    const TextSource module{TextSource::Kind::Module, "KJV"};
    EXPECT_EQ(textSourceKey(module), "sword:KJV");
    EXPECT_EQ(textSourceFromKey(textSourceKey(file)), file);
    EXPECT_EQ(textSourceFromKey(textSourceKey(module)), module);
    EXPECT_FALSE(textSourceFromKey(""));
    EXPECT_FALSE(textSourceFromKey("sword:"));
}

TEST(RecentTexts, TheLastUsedComesFirstOnceAndTheOldestGo) {
    const std::vector<std::string> recent{"a", "b", "c"};
    EXPECT_EQ(rememberText(recent, "c"), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(rememberText(recent, "d", 3), (std::vector<std::string>{"d", "a", "b"}));
}

// A small text searched in a table where every letter is worth its place
// in the alphabet, and what its finds become.
class FindLines : public ::testing::Test {
protected:
    void SetUp() override {
        TextIdentity identity;
        identity.path = "/texts/little.txt";
        identity.fileName = "little.txt";
        text = std::make_shared<PhraseText>(plainTextFromBytes(kBytes, identity));
        auto table = std::make_shared<EvalTable>(buildEvalTable(
            {"a=1", "b=2", "c=3", "d=4", "e=5", "f=6", "g=7", "h=8", "i=9", "l=12", "n=14", "o=15", "s=19", "t=20"}));
        searcher = std::make_unique<PhraseSearcher>(text);
        searcher->addTable("Ordinal", table);
    }
    std::vector<PhraseFind> search(const char* value, PhraseOptions options = {}) {
        std::vector<PhraseFind> finds;
        SearchCallbacks callbacks;
        callbacks.onFinds = [&](const std::vector<PhraseFind>& batch) { finds.insert(finds.end(), batch.begin(), batch.end()); };
        callbacks.onTableDone = [&](const TableSummary& s) { summary = s; };
        EXPECT_TRUE(searcher->search(*soughtValueOfField(value).value, options, callbacks));
        return finds;
    }

    // "the" = 20+8+5 = 33; "sea," = 19+5+1 = 25 (the comma has no value).
    static constexpr const char* kBytes = "Ge1:1 in the beginning god\nGe1:2 and the sea, dead\n";
    std::shared_ptr<PhraseText> text;
    std::unique_ptr<PhraseSearcher> searcher;
    TableSummary summary;
};

TEST_F(FindLines, CopyExportAndPrintCarryTheFindItsPlaceAndItsText) {
    const std::vector<PhraseFind> finds = search("25");
    ASSERT_EQ(finds.size(), 1u);
    const PhraseFind& sea = finds[0];
    const std::string hash = sha256Hex(kBytes);
    EXPECT_EQ(findInContext(*text, sea), "the beginning god and the [sea,] dead");
    EXPECT_EQ(findInContext(*text, sea, 1), "the [sea,] dead");
    EXPECT_EQ(findCopyLine(*text, "Ordinal", sea), "Ordinal\t25\tGe1:2\tsea,\tthe beginning god and the [sea,] dead\n");
    EXPECT_EQ(findsCsvHeader(text->identity), "table,value,reference,position,length,words,text,sha256\r\n");
    EXPECT_EQ(findCsvLine(*text, "Ordinal", sea), "Ordinal,25,Ge1:2,3,1,\"sea,\",little.txt," + hash + "\r\n");
    const RecordFields printed = splitRecord(findRecord(*text, "Ordinal", sea), RecordLayout::ValueFirst);
    EXPECT_EQ(printed.value, "00025");
    EXPECT_EQ(printed.word, "sea, ");
    EXPECT_EQ(printed.description, " Ge1:2: the beginning god and the [sea,] dead");
    EXPECT_EQ(printed.table, "Ordinal");
    EXPECT_EQ(findDescription("Ge1:2", text->identity), "Ge1:2, little.txt (SHA-256 " + hash.substr(0, 12) + ")");
    EXPECT_EQ(findsHeading(text->identity, "25, 1-12 words"),
              "little.txt (SHA-256 " + hash.substr(0, 12) + "): 25, 1-12 words");
}

TEST_F(FindLines, AModuleIsNamedByNameAndVersionInTheExport) {
    TextIdentity module;
    module.kind = TextIdentity::Kind::Module;
    module.moduleName = "KJV";
    module.moduleVersion = "2.10";
    module.moduleDescription = "King James Version";
    text->identity = module;
    const std::vector<PhraseFind> finds = search("33");
    ASSERT_EQ(finds.size(), 2u);
    EXPECT_EQ(findsCsvHeader(module), "table,value,reference,position,length,words,module,version\r\n");
    EXPECT_EQ(findCsvLine(*text, "Ordinal", finds[1]), "Ordinal,33,Ge1:2,2,1,the,KJV,2.10\r\n");
    EXPECT_EQ(findDescription("Genesis 1:2", module), "Genesis 1:2, KJV 2.10: King James Version");
}

TEST_F(FindLines, TheWordsOfALatin1TextAreExportedAndCopiedAsUtf8) {
    TextIdentity identity;
    identity.fileName = "latin.txt";
    // "caf\xE9" is Latin-1: 3+1+6 = 10, the accented letter worth nothing here, nor "line".
    text = std::make_shared<PhraseText>(plainTextFromBytes("line caf\xE9 au lait\r\n", identity));
    ASSERT_EQ(text->encoding, "Latin-1");
    searcher = std::make_unique<PhraseSearcher>(text);
    searcher->addTable("Ordinal", std::make_shared<EvalTable>(buildEvalTable({"a=1", "c=3", "f=6"})));
    const std::vector<PhraseFind> finds = search("10");
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_EQ(findCsvLine(*text, "Ordinal", finds[0]),
              "Ordinal,10,line 1,2,1,caf\xC3\xA9,latin.txt," + text->identity.sha256 + "\r\n");
    EXPECT_EQ(findCopyLine(*text, "Ordinal", finds[0]), "Ordinal\t10\tline 1\tcaf\xC3\xA9\tline [caf\xC3\xA9] au lait\n");
}

TEST_F(FindLines, ARunAcrossVersesNamesBothPlaces) {
    PhraseOptions across;
    across.acrossUnits = true;
    // "god and" = 26+19 = 45, from the end of the first verse into the second.
    const std::vector<PhraseFind> finds = search("45", across);
    ASSERT_FALSE(finds.empty());
    bool crossing = false;
    for (const PhraseFind& find : finds)
        if (findCopyLine(*text, "Ordinal", find) == "Ordinal\t45\tGe1:1-1:2\tgod and\tin the beginning [god and] the sea, dead\n")
            crossing = true;
    EXPECT_TRUE(crossing);
}

TEST_F(FindLines, TheSummaryLineIsNumerelCliS) {
    search("33");
    // Every word has a value: 4+3+2+1 runs in each verse of four words.
    const std::string line = tableSummaryLine("Ordinal", summary, SoughtValue{SoughtValue::Kind::Number, 33, 33, {}});
    EXPECT_EQ(line.substr(0, 48), "Ordinal: 2 finds among 20 runs; values near 33: ") << line;
    EXPECT_EQ(line.substr(line.size() - 11), " on average") << line;
    TableSummary refused;
    refused.problem = "Integer overflow";
    EXPECT_EQ(tableSummaryLine("Huge", refused, SoughtValue{SoughtValue::Kind::Like, 0, 0, "abc"}),
              "Huge: not searched: the total of \"abc\": Integer overflow");
}

TEST(TableSummaryText, TablesWithFindsComeFirstAndThoseWithoutAValueShareALine) {
    const auto summary = [](uint32_t table, uint64_t finds, uint64_t runs) {
        TableSummary s;
        s.table = table;
        s.searched = true;
        s.low = s.high = 7;
        s.finds = finds;
        s.runs = runs;
        return s;
    };
    TableSummary overflowed;
    overflowed.table = 4;
    overflowed.problem = "Integer overflow";
    const std::vector<std::string> names{"Alpha", "Beta", "Gamma", "Delta", "Huge", "Russian"};
    const SoughtValue like{SoughtValue::Kind::Like, 0, 0, "abc"};
    EXPECT_EQ(tableSummaryText(names, {summary(0, 0, 10), summary(1, 2, 10), summary(2, 0, 0), summary(3, 1, 4),
                                       overflowed, summary(5, 0, 0)}, like),
              "Beta: 2 finds among 10 runs; values near 7: 0.0 on average\n"
              "Delta: 1 finds among 4 runs; values near 7: 0.0 on average\n"
              "Alpha: 0 finds among 10 runs; values near 7: 0.0 on average\n"
              "Huge: not searched: the total of \"abc\": Integer overflow\n"
              "No word of the text has a value in these tables: Gamma, Russian\n");
    EXPECT_EQ(tableSummaryText(names, {summary(2, 0, 0)}, like), "No word of the text has a value in this table: Gamma\n");
}

TEST(StorableFinds, AWordWithTheDescriptionSeparatorCannotBeStoredWhole) {
    EXPECT_TRUE(storableAsWord("in the beginning"));
    EXPECT_FALSE(storableAsWord("a | b"));
    EXPECT_FALSE(storableAsWord("a|b"));
}

}  // namespace
}  // namespace numerel
