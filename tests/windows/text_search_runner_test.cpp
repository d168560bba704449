// The thread behind the Search Texts window: finds handed over in the
// text's order a few at a time, and nothing of a search that was replaced.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "tests/support/temp_dir.h"
#include "windows/text_search_runner.h"

namespace numerel {
namespace {

class TextSearchRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every word is worth 1, so a run's total is its length in words.
        dir.write("tables/ones.tab", "a=1\r\nb=1\r\n");
        dir.write("text.txt", "1:1 a b a b\r\n1:2 b a\r\n");
        connect();
        runner.load({TextSource::Kind::File, dir.file("text.txt")}, {dir.file("tables")}, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.running(); }, 20000));
        ASSERT_TRUE(loaded.searcher) << loaded.error;
    }
    void connect() {
        QObject::connect(&runner, &TextSearchRunner::textLoaded, [&](const TextSearchRunner::Loaded& l) { loaded = l; });
        QObject::connect(&runner, &TextSearchRunner::findsFound, [&](const std::vector<PhraseFind>& finds) {
            ++batches;
            for (const PhraseFind& find : finds) seen.push_back(find.value);
        });
        QObject::connect(&runner, &TextSearchRunner::searchEnded, [&](const QString& message) {
            ++ended;
            endMessage = message;
        });
    }
    static SoughtValue range(int32_t low, int32_t high) {
        SoughtValue value;
        value.kind = SoughtValue::Kind::Range;
        value.low = low;
        value.high = high;
        return value;
    }

    TempDir dir;
    TextSearchRunner runner;
    TextSearchRunner::Loaded loaded;
    std::vector<int32_t> seen;
    int batches = 0;
    int ended = 0;
    QString endMessage;
};

TEST_F(TextSearchRunnerTest, FindsComeInTheTextsOrderAFewEachTurn) {
    EXPECT_EQ(loaded.tablePaths, std::vector<std::string>{dir.file("tables/ones.tab")});
    runner.findsPerTurn = 2;
    runner.search(loaded.searcher, range(2, 3), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended == 1; }, 20000));
    // Runs of 2 and 3 words, by first word then length: a b, a b a | b a, b a b | a b | b a.
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 3, 2, 3, 2, 2}));
    EXPECT_GE(batches, 3) << "no more than two finds a turn";
    EXPECT_TRUE(endMessage.isEmpty());
    EXPECT_FALSE(runner.running());
}

TEST_F(TextSearchRunnerTest, ASearchReplacedByAnotherHandsOverNothing) {
    runner.search(loaded.searcher, range(1, 1), {});
    runner.search(loaded.searcher, range(3, 3), {});
    EXPECT_TRUE(runner.running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.running(); }, 20000));
    QCoreApplication::processEvents();  // anything the first one still queued
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(ended, 1);
}

TEST_F(TextSearchRunnerTest, ATextThatCannotBeReadSaysWhy) {
    runner.load({TextSource::Kind::File, dir.file("missing.txt")}, {dir.file("tables")}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.running(); }, 20000));
    EXPECT_FALSE(loaded.searcher);
    EXPECT_NE(loaded.error.find("missing.txt"), std::string::npos) << loaded.error;
}

}  // namespace
}  // namespace numerel
