// The about box: what it shows and that a click anywhere closes it.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QTest>

#include <ostream>
#include <string>

#include "windows/about_box.h"

namespace numerel {
namespace {

// Shows the real about box and checks its look, then closes it with one left click in each of four
// places. The first test reads caption, icon and position from child widgets found by object name;
// the second runs once for each Target and expects the dialog to end as accepted.
TEST(AboutBox, IsABorderlessBoxWithCaptionAndIcon) {
    AboutBox box;
    box.label()->setText(QStringLiteral("Numerel ver 2.1b"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(box.size(), QSize(242, 108));
    auto* label = box.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Numerel ver 2.1b"));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << "the caption is cut off";
    auto* image = box.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(8, 8, 32, 32));
    EXPECT_EQ(image->pixmap().size(), QSize(32, 32));
    EXPECT_NE(box.findChild<QFrame*>(QStringLiteral("Bevel1")), nullptr);
    const QRect screen = box.screen()->availableGeometry();
    // The centres may differ by a pixel, since QRect::center() rounds to whole pixels.
    EXPECT_LE(std::abs(box.geometry().center().x() - screen.center().x()), 1);
}

struct Target {
    const char* name;
    const char* control;  // nullptr: the box itself
    QPoint at;
};

// gtest finds this by argument-dependent lookup, so a failure prints the name and not the bytes of
// the struct.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class AboutBoxClick : public ::testing::TestWithParam<Target> {};

TEST_P(AboutBoxClick, ClosesTheBox) {
    const Target& t = GetParam();
    AboutBox box;
    // open() returns at once, where exec() would block until the box closes and the click below
    // would not be sent.
    box.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QWidget* target = t.control ? box.findChild<QWidget*>(QString::fromLatin1(t.control)) : &box;
    ASSERT_NE(target, nullptr);
    // The point counts from the target's own top left corner.
    QTest::mouseClick(target, Qt::LeftButton, {}, t.at);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Anywhere, AboutBoxClick,
                         ::testing::Values(Target{"Panel", "Panel1", QPoint(120, 80)},
                                           Target{"Label", "Label1", QPoint(60, 10)},
                                           Target{"Image", "Image1", QPoint(16, 16)},
                                           Target{"Box", nullptr, QPoint(1, 1)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace numerel
