#include "platform/window_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace numerel {
namespace {

std::string show(const WindowBox& b) {
    return std::to_string(b.left) + "," + std::to_string(b.top) + " " + std::to_string(b.width) + "x" +
           std::to_string(b.height);
}

// A 1024 x 768 screen and a window manager that draws a 22-pixel title bar
// and a 4-pixel border, as under openbox.
const WindowBox kScreen{0, 0, 1024, 768};
const FrameMargins kOpenbox{4, 22, 4, 4};

TEST(WindowBoxes, ClientAndFrameAreEachOthersInverse) {
    const WindowBox client{100, 50, 395, 190};
    const WindowBox frame = frameOf(client, kOpenbox);
    EXPECT_EQ(frame, (WindowBox{96, 28, 403, 216}));
    EXPECT_EQ(clientOf(frame, kOpenbox), client);
    EXPECT_EQ(clientOf(frame, FrameMargins{}), frame) << "no frame: the client is the whole window";
}

TEST(WindowBoxes, CoverMeansSharingAPixelNotTouching) {
    const WindowBox a{0, 0, 100, 100};
    EXPECT_TRUE(a.covers({99, 99, 10, 10}));
    EXPECT_FALSE(a.covers({100, 0, 10, 10})) << "side by side";
    EXPECT_FALSE(a.covers({0, 100, 10, 10})) << "one under the other";
    EXPECT_FALSE(a.covers({10, 10, 0, 0})) << "an empty box covers nothing";
    EXPECT_TRUE(kScreen.contains({0, 0, 1024, 768}));
    EXPECT_FALSE(kScreen.contains({0, -1, 10, 10}));
}

TEST(WindowPlacement, FitOnScreenKeepsTheTitleBarAndTheWholeFrameReachable) {
    struct Case {
        const char* name;
        WindowBox frame;
        WindowBox screen;
        WindowBox expected;
    };
    const WindowBox secondScreen{1024, 0, 800, 600};
    for (const Case& c : {
             Case{"already on the screen", {10, 10, 403, 216}, kScreen, {10, 10, 403, 216}},
             Case{"title bar above the screen", {10, -10, 212, 216}, kScreen, {10, 0, 212, 216}},
             Case{"past the right and bottom edges", {900, 700, 212, 216}, kScreen, {812, 552, 212, 216}},
             Case{"left of the screen", {-300, 40, 212, 216}, kScreen, {0, 40, 212, 216}},
             Case{"restored far off every screen", {5000, 4000, 403, 216}, kScreen, {621, 552, 403, 216}},
             Case{"taller than the screen", {10, 100, 403, 900}, kScreen, {10, 0, 403, 768}},
             Case{"wider and taller than the screen", {-50, -50, 2000, 900}, kScreen, {0, 0, 1024, 768}},
             Case{"on a screen that does not start at 0", {10, 10, 300, 200}, secondScreen, {1024, 10, 300, 200}},
         }) {
        EXPECT_EQ(show(fitOnScreen(c.frame, c.screen)), show(c.expected)) << c.name;
    }
}

TEST(WindowPlacement, KeypadsGoUnderAndTheDecisionsBesideTheHostsFrame) {
    const WindowBox calculator{10, 10, 403, 216};
    EXPECT_EQ(belowOf(calculator, 300, 250), (WindowBox{10, 230, 300, 250}));
    EXPECT_EQ(besideOf(calculator, 212), (WindowBox{417, 10, 212, 216}));
    // The docked window's client is what is left of the host's outer height
    // once its own frame is drawn.
    EXPECT_EQ(clientOf(besideOf(calculator, 212), kOpenbox).height, 216 - 22 - 4);
}

TEST(WindowPlacement, AWantedPlaceThatIsFreeAndOnTheScreenIsTaken) {
    const WindowBox calculator{10, 10, 403, 216};
    const WindowBox decisions = besideOf(calculator, 212);
    const WindowBox keypad = belowOf(calculator, 560, 260);
    EXPECT_EQ(placeFrame(decisions, kScreen, {calculator}), decisions);
    EXPECT_EQ(placeFrame(keypad, kScreen, {calculator, decisions}), keypad)
        << "a keypad wider than the calculator passes under the decisions window";
}

TEST(WindowPlacement, AKeypadWithoutRoomUnderTheCalculatorGoesAboveIt) {
    const WindowBox calculator{10, 500, 403, 216};
    const WindowBox wanted = belowOf(calculator, 300, 250);
    const WindowBox placed = placeFrame(wanted, kScreen, {calculator});
    EXPECT_EQ(show(placed), show(WindowBox{10, 500 - 4 - 250, 300, 250}));
    EXPECT_FALSE(placed.covers(calculator));
    EXPECT_TRUE(kScreen.contains(placed));
}

TEST(WindowPlacement, AKeypadTallerThanTheRoomAboveAndBelowGoesBesideTheWindows) {
    // The calculator in the middle: neither above nor below has 330 pixels.
    const WindowBox calculator{10, 250, 403, 216};
    const WindowBox decisions = besideOf(calculator, 212);
    const WindowBox placed = placeFrame(belowOf(calculator, 300, 330), kScreen, {calculator, decisions});
    EXPECT_TRUE(kScreen.contains(placed)) << show(placed);
    EXPECT_FALSE(placed.covers(calculator)) << show(placed);
    EXPECT_FALSE(placed.covers(decisions)) << show(placed);
    EXPECT_EQ(placed.left, decisions.right() + kWindowGap) << show(placed);
}

TEST(WindowPlacement, TheDecisionsWindowGoesLeftOfACalculatorAtTheRightEdge) {
    const WindowBox calculator{600, 10, 403, 216};
    const WindowBox placed = placeFrame(besideOf(calculator, 212), kScreen, {calculator});
    EXPECT_EQ(show(placed), show(WindowBox{600 - 4 - 212, 10, 212, 216}));
}

TEST(WindowPlacement, TheOtherSideOfTheHostComesBeforeANearerPlaceElsewhere) {
    // In the bottom right corner, the place above the calculator is nearer
    // to the wanted one than its left side; the docked window keeps the
    // calculator's top all the same.
    const WindowBox screen{0, 0, 800, 800};
    const WindowBox calculator{401, 606, 399, 194};
    EXPECT_EQ(show(placeFrame(besideOf(calculator, 208), screen, {calculator})),
              show(WindowBox{401 - 4 - 208, 606, 208, 194}));
}

TEST(WindowPlacement, WithNoFreePlaceTheWindowCoversAsLittleAsItCan) {
    // Calculator, decisions and keypad leave no room for a 640 x 420 window
    // on a 1024 x 768 screen: it goes where it covers least of them.
    const WindowBox calculator{10, 10, 522, 225};
    const WindowBox decisions = besideOf(calculator, 206);
    const WindowBox keypad = belowOf(calculator, 505, 224);
    const std::vector<WindowBox> taken{calculator, decisions, keypad};
    const WindowBox wanted{decisions.right() + kWindowGap, calculator.top, 640, 420};
    const WindowBox placed = placeFrame(wanted, kScreen, taken);
    EXPECT_TRUE(kScreen.contains(placed)) << show(placed);
    const auto coveredBy = [&](const WindowBox& box) {
        long area = 0;
        for (const WindowBox& o : taken) {
            const long across = std::min(box.right(), o.right()) - std::max(box.left, o.left);
            const long down = std::min(box.bottom(), o.bottom()) - std::max(box.top, o.top);
            if (across > 0 && down > 0) area += across * down;
        }
        return area;
    };
    // Slid onto the screen from the wanted place, it would cover more.
    EXPECT_LT(coveredBy(placed), coveredBy(fitOnScreen(wanted, kScreen))) << show(placed);
    EXPECT_EQ(show(placed), show(WindowBox{384, 348, 640, 420})) << "under the decisions, beside the keypad";
}

TEST(WindowPlacement, WithNoFreePlaceTheWindowIsStillWhollyOnTheScreen) {
    // The whole screen is taken: the wanted place, moved onto the screen.
    const WindowBox everything{0, 0, 1024, 768};
    const WindowBox placed = placeFrame({900, -40, 640, 420}, kScreen, {everything});
    EXPECT_EQ(show(placed), show(WindowBox{384, 0, 640, 420}));
    // Larger than the screen: cut to it, title bar at the screen's top.
    EXPECT_EQ(show(placeFrame({100, 100, 1200, 900}, kScreen, {})), show(kScreen));
}

TEST(WindowPlacement, BesideAllGoesRightOfTheHostAndOfWhatIsDockedBesideIt) {
    const WindowBox calculator{10, 10, 403, 216};
    const WindowBox decisions = besideOf(calculator, 212);
    const WindowBox keypad = belowOf(calculator, 511, 229);  // wider than the calculator, but below it
    EXPECT_EQ(show(besideAll(calculator, {calculator, decisions, keypad}, 300, 200)),
              show(WindowBox{decisions.right() + kWindowGap, 10, 300, 200}));
    EXPECT_EQ(show(besideAll(calculator, {}, 300, 200)), show(WindowBox{417, 10, 300, 200}));
}

// The calculator with its decisions and the Hebrew keypad, as under openbox
// on a 1024 x 768 screen.
const WindowBox kCalculator{10, 10, 403, 216};
const WindowBox kDecisions = besideOf(kCalculator, 212);
const WindowBox kHebrewPad = belowOf(kCalculator, 511, 229);

TEST(WindowPlacement, AWindowWantedOverAKeypadMovesWhereItCoversNone) {
    const std::vector<WindowBox> group{kCalculator, kDecisions, kHebrewPad};
    const WindowBox wanted{276, 218, 472, 331};  // the middle of the screen
    ASSERT_TRUE(coversAny(wanted, group)) << "the middle of the screen is over the keypad";
    const WindowBox placed = placeFrame(wanted, kScreen, group, {});
    EXPECT_TRUE(kScreen.contains(placed)) << show(placed);
    EXPECT_FALSE(coversAny(placed, group)) << show(placed);
    EXPECT_EQ(show(placed), show(WindowBox{kHebrewPad.right() + kWindowGap, kHebrewPad.top, 472, 331}))
        << "beside the keypad, lined up with it (higher it would cover the decisions)";
}

TEST(WindowPlacement, CoveringALesserWindowIsBetterThanCoveringAKeypad) {
    const std::vector<WindowBox> group{kCalculator, kDecisions, kHebrewPad};
    const WindowBox wanted = besideAll(kCalculator, group, 380, 300);
    EXPECT_EQ(show(placeFrame(wanted, kScreen, group, {})), show(wanted)) << "right of the decisions when it is free";

    // Opened windows fill the right and the bottom of the screen: no place
    // is free of every window. Counted alike, the least covered place would
    // be over the keypad; a keypad counts for more.
    const std::vector<WindowBox> opened{{640, 0, 384, 768}, {0, 470, 640, 298}};
    std::vector<WindowBox> all = group;
    all.insert(all.end(), opened.begin(), opened.end());
    ASSERT_TRUE(coversAny(placeFrame(wanted, kScreen, all), group));
    const WindowBox placed = placeFrame(wanted, kScreen, group, opened);
    EXPECT_TRUE(kScreen.contains(placed)) << show(placed);
    EXPECT_FALSE(coversAny(placed, group)) << show(placed);
    EXPECT_EQ(show(placed), show(wanted));
}

TEST(WindowPlacement, AWindowThatMayShrinkDoesSoRatherThanCoverAKeypad) {
    // The Compare window at its size (728 x 586) has no free place beside
    // the calculator, its decisions and keypad on a 1024 x 768 screen.
    const std::vector<WindowBox> group{kCalculator, kDecisions, kHebrewPad};
    const WindowBox wanted = besideAll(kCalculator, group, 728, 586);
    ASSERT_TRUE(coversAny(placeFrame(wanted, kScreen, group, {}), group));

    const WindowBox placed = placeFrame(wanted, 400, 300, kScreen, group, {});
    EXPECT_TRUE(kScreen.contains(placed)) << show(placed);
    EXPECT_FALSE(coversAny(placed, group)) << show(placed);
    EXPECT_LT(placed.width, wanted.width);
    EXPECT_GE(placed.width, 400);
    EXPECT_GE(placed.height, 300);
    // Shrunk no more than it must, into the room right of the keypad,
    // against the screen's right edge.
    EXPECT_EQ(show(placed), show(WindowBox{1024 - 503, kHebrewPad.top, 503, 533}));

    // Another window open in that room: smaller still, beside it, rather
    // than over it; where it cannot shrink that far, over it and not over
    // the keypad.
    const std::vector<WindowBox> opened{{1024 - 503, kHebrewPad.top, 503, 200}};
    const WindowBox squeezed = placeFrame(wanted, 400, 300, kScreen, group, opened);
    EXPECT_FALSE(coversAny(squeezed, group)) << show(squeezed);
    EXPECT_FALSE(coversAny(squeezed, opened)) << show(squeezed);
    EXPECT_TRUE(kScreen.contains(squeezed)) << show(squeezed);
    const WindowBox over = placeFrame(wanted, 500, 500, kScreen, group, opened);
    EXPECT_FALSE(coversAny(over, group)) << show(over);
    EXPECT_TRUE(coversAny(over, opened)) << show(over);

    // With room at its size it keeps its size; smaller than it can go, it
    // covers as little as it can at its size.
    EXPECT_EQ(show(placeFrame({700, 10, 300, 200}, 100, 100, kScreen, group, {})), show(WindowBox{700, 10, 300, 200}));
    const WindowBox stuck = placeFrame(wanted, 700, 560, kScreen, group, {});
    EXPECT_EQ(stuck.width, 728);
    EXPECT_EQ(show(stuck), show(placeFrame(wanted, kScreen, group, {})));
}

TEST(WindowPlacement, GuessedMarginsArePutRightOnceTheFrameIsKnown) {
    // Before the window manager frames the panel, its margins are unknown:
    // placed with none, its frame would reach above its client by the title
    // bar and be taller than the calculator. Placed again with the real
    // margins, frame and host line up.
    const WindowBox calculator{10, 10, 403, 216};
    const WindowBox wanted = besideOf(calculator, 212);
    const WindowBox guessedClient = clientOf(placeFrame(wanted, kScreen, {calculator}), FrameMargins{});
    const WindowBox drawnWithGuess = frameOf(guessedClient, kOpenbox);
    EXPECT_EQ(drawnWithGuess.top, calculator.top - 22);
    EXPECT_GT(drawnWithGuess.height, calculator.height);

    const WindowBox client = clientOf(placeFrame(wanted, kScreen, {calculator}), kOpenbox);
    EXPECT_EQ(frameOf(client, kOpenbox), wanted);
}

}  // namespace
}  // namespace numerel
