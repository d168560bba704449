#include "platform/close_gesture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace numerel {
namespace {

// A close sequence that counts its runs and gives a chosen answer; the
// gesture ends when the test says so.
class CloseGestureTest : public ::testing::Test {
protected:
    void endGesture() {
        const std::vector<std::function<void()>> due = std::move(pending);
        pending.clear();
        for (const auto& run : due) run();
    }
    std::function<bool()> sequence(bool answer) {
        return [this, answer] {
            ++runs;
            return answer;
        };
    }

    std::vector<std::function<void()>> pending;
    CloseGesture gesture{[this](std::function<void()> run) { pending.push_back(std::move(run)); }};
    int runs = 0;
};

TEST_F(CloseGestureTest, RepeatedRequestsOfOneGestureRunTheSequenceOnceAndGetItsAnswer) {
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "the sequence says yes" : "the sequence says no");
        runs = 0;
        EXPECT_EQ(gesture.close(sequence(answer)), answer);
        EXPECT_EQ(gesture.close(sequence(!answer)), answer);
        EXPECT_EQ(gesture.sessionEnds(sequence(!answer)), answer);
        EXPECT_EQ(runs, 1);
        endGesture();
    }
}

TEST_F(CloseGestureTest, ARefusalHoldsForItsGestureOnlyAndTheNextCloseAsksAgain) {
    EXPECT_FALSE(gesture.close(sequence(false)));
    endGesture();
    EXPECT_TRUE(gesture.close(sequence(true)));
    EXPECT_EQ(runs, 2);
}

TEST_F(CloseGestureTest, ARequestWhileTheSequenceRunsIsRefusedWithoutRunningItAgain) {
    bool inner = true;
    EXPECT_TRUE(gesture.close([&] {
        ++runs;
        inner = gesture.close(sequence(true));  // a message of the sequence is open
        return true;
    }));
    EXPECT_FALSE(inner);
    EXPECT_EQ(runs, 1);
}

TEST_F(CloseGestureTest, AClosedWindowAnswersYesForGoodAlsoAfterItsGesture) {
    EXPECT_TRUE(gesture.close(sequence(true)));
    endGesture();
    EXPECT_TRUE(gesture.close(sequence(false)));
    EXPECT_EQ(runs, 1);
}

TEST_F(CloseGestureTest, ALogoutThenTheQuitsCloseRunTheSequenceOnceAndTheWindowStaysClosed) {
    EXPECT_TRUE(gesture.sessionEnds(sequence(true)));
    EXPECT_TRUE(gesture.close(sequence(false)));
    endGesture();
    EXPECT_TRUE(gesture.close(sequence(false)));
    EXPECT_EQ(runs, 1);
}

// Another program kept the session: the user goes on working, and the next
// close must save what was added since.
TEST_F(CloseGestureTest, ALogoutThatDidNotEndTheSessionLetsTheNextCloseRunTheSequence) {
    EXPECT_TRUE(gesture.sessionEnds(sequence(true)));
    endGesture();
    EXPECT_FALSE(gesture.close(sequence(false)));
    EXPECT_EQ(runs, 2);
}

TEST_F(CloseGestureTest, ASequenceThatThrowsIsRunAgainByTheNextRequest) {
    EXPECT_THROW(gesture.close([]() -> bool { throw std::runtime_error("Integer overflow"); }), std::runtime_error);
    EXPECT_TRUE(gesture.close(sequence(true)));
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace numerel
