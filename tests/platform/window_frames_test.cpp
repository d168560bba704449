// The watch of a window's frame after its showing, with times the test
// chooses, on a desktop where no window manager frames the window (the
// offscreen platform).
#include "platform/window_frames.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace numerel {
namespace {

// Long enough that a watch that waited for it would fail the test's wait.
constexpr int kForever = 1000000;

// A window shown without a frame is placed as soon as it shows, not at the
// end of the watch, and again when its frame changes while it is watched.
TEST(FrameWatch, AWindowShownWithoutAFrameIsPlacedAtOnceAndAgainWhenItMoves) {
    QWidget window;
    window.resize(200, 100);
    int places = 0;
    whenFrameKnown(window, [&places] { ++places; }, {1, kForever, kForever});
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(places, 1, 3000);
    window.move(window.pos() + QPoint(7, 5));
    QTRY_COMPARE_WITH_TIMEOUT(places, 2, 3000);
}

struct SettleCase {
    const char* name;
    FrameWatchTimes times;
};

class FrameSettles : public ::testing::TestWithParam<SettleCase> {};

// Placed once per showing, when the frame has rested or the watch has run
// its most checks, whichever the times make come first.
TEST_P(FrameSettles, AtEachShowingTheSettledWindowIsPlacedOnce) {
    QWidget window;
    window.resize(200, 100);
    int places = 0;
    whenFrameSettled(window, [&places] { ++places; }, GetParam().times);
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing == 1 ? "first showing" : "shown again");
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(places, showing, 3000);
        window.hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Times, FrameSettles,
                         ::testing::Values(SettleCase{"WhenTheFrameHasRested", {1, 3, kForever}},
                                           SettleCase{"AtTheMostChecksWhenTheFrameNeverCountsAsRested", {1, kForever, 3}}),
                         [](const ::testing::TestParamInfo<SettleCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace numerel
