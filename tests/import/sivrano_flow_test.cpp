// Sivrano's import, merge and exit flows without a window: every question
// answered from a script, every step the window would take recorded.
#include <gtest/gtest.h>

#include <algorithm>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/lines.h"
#include "core/wordlist.h"
#include "import/import_evaluator.h"
#include "import/results.h"
#include "import/sivrano_flow.h"
#include "tests/support/temp_dir.h"

namespace numerel {
namespace {

using Lines = std::vector<std::string>;
using Question = SivranoSteps::Question;

// Answers the planned questions in order and fails on any other; records
// every step as a line of text.
class ScriptedSteps : public SivranoSteps {
public:
    struct Planned {
        Question question;
        bool yes;
    };
    std::deque<Planned> planned;
    std::vector<std::string> log;
    Lines shown;
    bool shownSet = false;
    bool writeSucceeds = true;
    bool saveSucceeds = false;
    std::function<void()> onParseMode;
    int busyDepth = 0;

    bool ask(Question question, const std::string& wordList) override {
        log.push_back("ask " + std::to_string(static_cast<int>(question)) + (wordList.empty() ? "" : " " + wordList));
        if (planned.empty() || planned.front().question != question) {
            ADD_FAILURE() << "unplanned question " << static_cast<int>(question);
            return false;
        }
        const bool yes = planned.front().yes;
        planned.pop_front();
        return yes;
    }
    void status(const char* text) override { log.push_back(std::string("status ") + text); }
    void error(const char* text) override { log.push_back(std::string("error ") + text); }
    void chooseParseMode() override {
        log.push_back("parse mode");
        if (onParseMode) onParseMode();
    }
    void whileBusy(bool grey, const std::function<void()>& work) override {
        log.push_back(grey ? "busy grey" : "busy");
        ++busyDepth;
        struct Leave {
            ScriptedSteps& s;
            ~Leave() {
                --s.busyDepth;
                s.log.push_back("idle");
            }
        } leave{*this};
        work();
    }
    void whileWaiting(const std::function<void()>& work) override {
        log.push_back("wait");
        work();
        log.push_back("done waiting");
    }
    void show(Lines lines) override {
        shown = std::move(lines);
        shownSet = true;
        log.push_back("show");
    }
    bool writeShownList(const std::string& path) override {
        log.push_back("write " + path);
        return writeSucceeds;
    }
    bool saveResults() override {
        log.push_back("save elsewhere");
        return saveSucceeds;
    }
};

class SivranoFlowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(zel.funcLoadTable(dir.write("eng.tab", "a=1\nb=2\nh=8\nt=100\n"))); }
    void TearDown() override { EXPECT_TRUE(steps.planned.empty()) << "a planned question never came"; }

    TempDir dir;
    ImportEvaluator zel;
    ScriptedSteps steps;
};

TEST_F(SivranoFlowTest, ImportWithoutRecalcShowsTheFileAsItIsAndAsksNothingMoreOnAnEmptyList) {
    const std::string words = dir.write("words.gdb", "00111=bath |\n00003=ab |\n");
    steps.planned = {{Question::Recalc, false}};
    ASSERT_TRUE(funcImportWords(zel, words, {}, steps));
    EXPECT_EQ(steps.shown, (Lines{"00003=ab |", "00111=bath |"}));
    const Lines expected = {"status Loading words...", "busy", "idle", "ask 0", "show",
                            "status 2 entries made, 0 merged as equal"};
    EXPECT_EQ(steps.log, expected);
}

// The table's own list is read once: what is shown is the base of the
// exit's merge. A word another program stores after that read (here while
// the recalculation is asked about) is neither shown nor lost at the exit.
TEST_F(SivranoFlowTest, AWordStoredWhileTheListIsBeingImportedSurvivesTheExitsReplace) {
    const std::string list = dir.write("eng.gdb", "00003=ab |\r\n00111=bath |\r\n");
    WordList tableWords;
    steps.planned = {{Question::Recalc, true}};
    // The store comes after the read and before the lines are cut in the
    // chosen mode, when a second read would see it.
    steps.onParseMode = [&] { dir.write("eng.gdb", "00003=ab |\r\n00009=stored |\r\n00111=bath |\r\n"); };
    ASSERT_TRUE(funcImportWords(zel, list, {}, steps, &tableWords));
    EXPECT_EQ(steps.shown, (Lines{"00003=ab |", "00111=bath |"}));
    EXPECT_EQ(tableWords.lines().lines(), steps.shown);
    // Sivrano's user has dropped bath from the shown list and exits replacing the list.
    writeShownWordList(list, {"00003=ab |"}, tableWords);
    EXPECT_EQ(TempDir::read(list), "00003=ab |\r\n00009=stored |\r\n");
}

TEST_F(SivranoFlowTest, RecalcChoosesTheModeThenReadsAgainInItAndRecalculatesWhileGrey) {
    const std::string words = dir.write("words.txt", "bath tab");
    steps.planned = {{Question::Recalc, true}};
    steps.onParseMode = [this] { zel.procSetParseMode(ImportEvaluator::Word); };
    ASSERT_TRUE(funcImportWords(zel, words, {}, steps));
    // Word mode keeps the space that ends each word: tab = 103, bath = 111.
    EXPECT_EQ(steps.shown, (Lines{"00103=tab ", "00111=bath "}));
    const Lines expected = {"status Loading words...", "busy",    "idle",
                            "ask 0",                   "parse mode", "busy grey",
                            "status Loading words...", "status Recalculating...", "idle",
                            "status ",                 "show",
                            "status 2 entries made, 0 merged as equal, 1 dropped as worth 0"};
    EXPECT_EQ(steps.log, expected);

    // With words shown already, the question whether to append them comes
    // after the status is cleared.
    steps.log.clear();
    steps.planned = {{Question::Recalc, true}, {Question::Append, false}};
    ASSERT_TRUE(funcImportWords(zel, words, {"00001=a"}, steps));
    const auto asked = std::find(steps.log.begin(), steps.log.end(), "ask 1");
    ASSERT_NE(asked, steps.log.end());
    EXPECT_EQ(*(asked - 1), "status ");
}

TEST_F(SivranoFlowTest, AWordFileThatCannotBeReadIsReportedAndChangesNothing) {
    ASSERT_FALSE(funcImportWords(zel, dir.file("gone.txt"), {"00001=a"}, steps));
    EXPECT_FALSE(steps.shownSet);
    const Lines expected = {"status Loading words...", "busy", "idle", "status ",
                            "error Word file too big or not found"};
    EXPECT_EQ(steps.log, expected);
}

TEST_F(SivranoFlowTest, HebrewResultsAppendedToALatin1ListGiveOneUtf8List) {
    // שלום imported into a list whose old words are Latin-1 (café).
    ASSERT_TRUE(zel.funcLoadWords(dir.write("new.gdb", "00376=\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d |\n")));
    steps.planned = {{Question::Append, true}};
    procShowResults(zel, {"00003=caf\xe9 |"}, steps);
    EXPECT_EQ(steps.shown, (Lines{"00003=caf\xc3\xa9 |", "00376=\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d |"}));
}

TEST_F(SivranoFlowTest, NewResultsAreMergedIntoTheShownListOnlyWhenTheUserWants) {
    ASSERT_TRUE(zel.funcLoadWords(dir.write("new.gdb", "00111=bath |\n")));
    const Lines shownBefore = {"00003=AB |", "00111=bath |"};

    steps.planned = {{Question::Append, false}};
    procShowResults(zel, shownBefore, steps);
    EXPECT_EQ(steps.shown, (Lines{"00111=bath |"}));

    steps.log.clear();
    steps.planned = {{Question::Append, true}};
    procShowResults(zel, shownBefore, steps);
    // The new line is shown already: it is not added a second time.
    EXPECT_EQ(steps.shown, (Lines{"00003=AB |", "00111=bath |"}));
    const Lines expected = {"ask 1",
                            "wait",
                            "status Loading file...",
                            "status Adding old words...",
                            "status Sorting...",
                            "status Loading results...",
                            "done waiting",
                            "show",
                            "status 0 entries made, 1 merged as equal"};
    EXPECT_EQ(steps.log, expected);
}

TEST_F(SivranoFlowTest, TheExitReplacesTheTablesWordListOrKeepsTheListElsewhere) {
    struct Case {
        const char* name;
        bool replace;
        bool writes;
        bool savedElsewhere;
        bool mayExit;
        Lines log;
    };
    const std::string table = dir.file("Sets/eng.tab");
    const std::string list = dir.file("Sets/eng.gdb");
    const Case cases[] = {
        {"KeptListExits", false, true, false, true, {"ask 2 " + list}},
        {"ReplacedListWrittenExits", true, true, false, true, {"ask 2 " + list, "write " + list}},
        {"FailedWriteSavedElsewhereExits", true, false, true, true, {"ask 2 " + list, "write " + list, "save elsewhere"}},
        {"FailedWriteAndFailedSaveStays", true, false, false, false, {"ask 2 " + list, "write " + list, "save elsewhere"}},
    };
    for (const Case& c : cases) {
        ScriptedSteps s;
        s.planned = {{Question::ReplaceWordList, c.replace}};
        s.writeSucceeds = c.writes;
        s.saveSucceeds = c.savedElsewhere;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(funcMayExit(table, s), c.mayExit);
        EXPECT_EQ(s.log, c.log);
    }
}

}  // namespace
}  // namespace numerel