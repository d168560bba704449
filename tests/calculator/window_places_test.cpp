// Where the program's windows go with all of them open at once, on a
// 1280 x 1024 and a 1024 x 768 screen side by side (the offscreen platform
// given both screens), and how they follow the calculator when it moves or
// changes its size in one step or in several.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/numerel_program_fixture.h"
#include "windows/compare_window.h"

namespace numerel {
namespace {

struct Screen {
    const char* name;
    QRect area;
};
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

const Screen kLarge{"1280x1024", {0, 0, 1280, 1024}};
const Screen kSmall{"1024x768", {1280, 0, 1024, 768}};

class WindowPlacesTest : public NumerelProgramTest, public ::testing::WithParamInterface<Screen> {
protected:
    // The calculator near the top left corner of the screen under test,
    // on the Hebrew keypad's table.
    void startOnScreen(int height = 190) {
        const QRect area = GetParam().area;
        startOn(data("Hebrew/Hebrew (Keypad).tab"), {{"Left", std::to_string(area.left() + 10)},
                                                     {"Top", std::to_string(area.top() + 10)},
                                                     {"Height", std::to_string(height)}});
    }
    QWidget* keypad() { return calc().keypadWindow(NumerelSystem::Hebrew); }
    QWidget& decisionsWindow() { return program->decisions(); }
    // The calculator, its decisions and its keypad.
    std::vector<std::pair<const char*, QWidget*>> group() {
        return {{"calculator", &calc()}, {"decisions", &decisionsWindow()}, {"keypad", keypad()}};
    }
    bool keypadBelowAndDecisionsBeside() {
        const QRect frame = calc().frameGeometry();
        const QRect pad = keypad()->frameGeometry();
        const QRect decisions = decisionsWindow().frameGeometry();
        return pad.top() == frame.bottom() + 1 + 4 && pad.left() == frame.left() &&
               decisions.left() == frame.right() + 1 + 4 && decisions.top() == frame.top() &&
               decisions.height() == frame.height();
    }
    static bool coversAnyOf(const QWidget& window, const std::vector<std::pair<const char*, QWidget*>>& others) {
        for (const auto& [name, other] : others)
            if (other != &window && window.frameGeometry().intersects(other->frameGeometry())) return true;
        return false;
    }
    std::string describe(const std::vector<std::pair<const char*, QWidget*>>& windows) {
        std::string text;
        for (const auto& [name, window] : windows) {
            const QRect f = window->frameGeometry();
            text += std::string(name) + " " + std::to_string(f.x()) + "," + std::to_string(f.y()) + " " +
                    std::to_string(f.width()) + "x" + std::to_string(f.height()) + "; ";
        }
        return text;
    }
};

TEST_P(WindowPlacesTest, TheScreenUnderTestIsTheOneTheCalculatorIsOn) {
    startOnScreen();
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the offscreen platform was given both screens";
    EXPECT_EQ(calc().screen()->availableGeometry(), GetParam().area);
}

TEST_P(WindowPlacesTest, KeypadAndDecisionsFollowAMoveAndAResizeInOneStepOrSeveral) {
    startOnScreen();
    ASSERT_NE(keypad(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keypadBelowAndDecisionsBeside(); })) << describe(group());
    const QPoint origin = GetParam().area.topLeft();
    struct Step {
        const char* name;
        std::function<void(QWidget&)> change;
    };
    const Step steps[] = {
        {"moved and resized at once", [&](QWidget& w) { w.setGeometry(QRect(origin + QPoint(60, 40), QSize(480, 230))); }},
        {"moved only", [&](QWidget& w) { w.move(origin + QPoint(20, 70)); }},
        {"resized, then moved", [&](QWidget& w) {
             w.resize(420, 200);
             w.move(origin + QPoint(90, 30));
         }},
        {"moved, then resized", [&](QWidget& w) {
             w.move(origin + QPoint(30, 20));
             w.resize(500, 250);
         }},
    };
    for (const Step& step : steps) {
        step.change(calc());
        // Placed as soon as the events of the change have been handled (the
        // platform reports the new geometry, the placement is queued behind
        // it), not only by the watch that follows each showing for a while.
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
        EXPECT_TRUE(keypadBelowAndDecisionsBeside()) << step.name << ": " << describe(group());
    }
}

// Every window the calculator's menus open, at once: the utilities, the
// Number Properties and the Compare window, with the keypad and the
// decisions beside the calculator.
TEST_P(WindowPlacesTest, OpenedWindowsCoverNoKeypadNorTheCalculatorOrItsDecisions) {
    startOnScreen();
    ASSERT_NE(keypad(), nullptr);
    action("TableMaintenance1")->trigger();
    action("NumberProperties1")->trigger();
    action("Compare1")->trigger();
    QWidget* compare = calc().compareWindow();
    ASSERT_NE(compare, nullptr);
    QWidget* number = calc().numberWindow();
    ASSERT_NE(number, nullptr);
    std::vector<std::pair<const char*, QWidget*>> opened{
        {"utilities", &utilities()}, {"number properties", number}, {"compare", compare}};
    for (const auto& [name, window] : opened) ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << name;

    const QRect area = GetParam().area;
    std::vector<std::pair<const char*, QWidget*>> all = group();
    all.insert(all.end(), opened.begin(), opened.end());
    for (const auto& [name, window] : all) EXPECT_TRUE(area.contains(window->frameGeometry())) << name << ": " << describe(all);
    for (const auto& [name, window] : opened)
        EXPECT_FALSE(coversAnyOf(*window, group())) << name << ": " << describe(all);
    // On the large screen there is room for all of them apart.
    if (area.width() >= 1280) {
        for (const auto& [name, window] : opened) EXPECT_FALSE(coversAnyOf(*window, all)) << name << ": " << describe(all);
    }

    // The calculator moved where the utilities window is: the opened
    // windows make way for it, its keypad and its decisions.
    if (area.width() < 1280) return;  // the small screen has no room for all of them apart
    calc().move(utilities().frameGeometry().topLeft());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        if (!keypadBelowAndDecisionsBeside()) return false;
        for (const auto& [name, window] : opened)
            if (coversAnyOf(*window, group())) return false;
        return true;
    })) << describe(all);
    for (const auto& [name, window] : all) EXPECT_TRUE(area.contains(window->frameGeometry())) << name << ": " << describe(all);
}

// The Greek keypad is wider than the Hebrew one: shown in its place below
// the calculator it would come over a window opened beside the Hebrew one.
TEST_P(WindowPlacesTest, AWiderKeypadShownLaterMovesOpenedWindowsOffIt) {
    // A calculator a little taller than at first: on the small screen the
    // room left beside and below its Greek keypad is less than two thirds
    // of the Compare window, which then shrinks further.
    startOnScreen(230);
    action("TableMaintenance1")->trigger();
    action("NumberProperties1")->trigger();
    action("Compare1")->trigger();
    QWidget* compare = calc().compareWindow();
    QWidget* number = calc().numberWindow();
    ASSERT_TRUE(compare && number);
    const std::vector<std::pair<const char*, QWidget*>> opened{
        {"utilities", &utilities()}, {"number properties", number}, {"compare", compare}};
    for (const auto& [name, window] : opened) ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << name;

    // A window of the size of help, open beside the Hebrew keypad.
    QWidget helpLike;
    helpLike.setWindowTitle(QStringLiteral("Help"));
    helpLike.setGeometry(QRect(GetParam().area.topLeft() + QPoint(521, 269), QSize(500, 480)));
    helpLike.show();
    // A system switch waits for the Compare window's reading of the lists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().Busy; }));
    action("Greek1")->trigger();  // F6, from the System menu
    QWidget* greek = calc().keypadWindow(NumerelSystem::Greek);
    ASSERT_NE(greek, nullptr);
    ASSERT_TRUE(greek->isVisible());
    const std::vector<std::pair<const char*, QWidget*>> greekGroup{
        {"calculator", &calc()}, {"decisions", &decisionsWindow()}, {"keypad", greek}};
    std::vector<std::pair<const char*, QWidget*>> all = greekGroup;
    all.insert(all.end(), opened.begin(), opened.end());
    for (const auto& [name, window] : opened)
        EXPECT_FALSE(coversAnyOf(*window, greekGroup)) << name << ": " << describe(all);
    for (const auto& [name, window] : all)
        EXPECT_TRUE(GetParam().area.contains(window->frameGeometry())) << name << ": " << describe(all);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowPlacesTest, ::testing::Values(kLarge, kSmall),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return info.param.area.width() == 1280 ? std::string("Large") : std::string("Small");
                         });

}  // namespace
}  // namespace numerel

// The offscreen platform with two screens: the sizes under test, side by side.
int main(int argc, char** argv) {
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write(R"({"screens": [
        {"name": "Large", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "Small", "x": 1280, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    numerel::NumerelApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
