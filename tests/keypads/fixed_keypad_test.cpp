// The fixed keypad windows on the offscreen platform, driven through their
// keys by name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "keypads/fixed_keypad.h"
#include "keypads/keypad_insertion.h"

namespace numerel {
namespace {

QString shown(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

struct Keypad {
    const char* name;
    // Holds a recipe rather than a window: kKeypads is built before main runs, and Qt aborts if a
    // widget is created before the QApplication.
    std::function<std::unique_ptr<FixedKeypad>()> make;
    const char* title;
    QSize client;
    QSize key;
    int captionPixels;
};

void PrintTo(const Keypad& k, std::ostream* os) { *os << k.name; }

const Keypad kKeypads[] = {
    {"Hebrew", [] { return std::make_unique<HebrewKeypad>(); }, "Hebrew Key Pad", {503, 203}, {70, 48}, 11},
    {"Greek", [] { return std::make_unique<GreekKeypad>(); }, "Greek Key Pad", {568, 156}, {55, 48}, 11},
    {"Enochian", [] { return std::make_unique<EnochianKeypad>(); }, "Enochian Key Pad", {469, 191}, {65, 60}, 13},
};

class FixedKeypadWindow : public ::testing::TestWithParam<Keypad> {
protected:
    // A failed assertion here ends the set-up, and GoogleTest then skips the test body, so no test
    // goes on with a window that never appeared.
    void SetUp() override {
        pad = GetParam().make();
        pad->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pad.get()));
    }
    std::unique_ptr<FixedKeypad> pad;
};

TEST_P(FixedKeypadWindow, IsAFixedSizeToolWindowWithItsCaption) {
    const Keypad& k = GetParam();
    EXPECT_EQ(pad->windowTitle(), QString::fromLatin1(k.title));
    EXPECT_TRUE(pad->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(pad->size(), k.client);
    // Equal minimum and maximum are what keep the user from resizing the window; the size alone
    // would only show how it opened.
    EXPECT_EQ(pad->minimumSize(), k.client);
    EXPECT_EQ(pad->maximumSize(), k.client);
    EXPECT_EQ(pad->helpTopic(), 5);
}

TEST_P(FixedKeypadWindow, ShowsEveryKeyWithItsCaptionAtItsPlace) {
    const Keypad& k = GetParam();
    const FixedKeypadLayout& layout = pad->layout();
    // The equal count, together with finding each name below, leaves no room for a button that the
    // layout does not describe, provided the names differ.
    EXPECT_EQ(pad->findChildren<QToolButton*>().size(), static_cast<qsizetype>(layout.keys.size()));
    for (const FixedKeyDescription& description : layout.keys) {
        auto* key = pad->findChild<QToolButton*>(shown(description.name));
        ASSERT_NE(key, nullptr) << description.name;
        EXPECT_EQ(key->text(), shown(description.caption));
        const KeyPlace place = keyPlace(layout, description);
        EXPECT_EQ(key->geometry(), QRect(QPoint(place.x, place.y), k.key)) << description.name;
        EXPECT_TRUE(key->isVisible());
        // The designed height, or a little less where the installed stand-in
        // for Arial is too wide for it.
        EXPECT_LE(key->font().pixelSize(), k.captionPixels);
        // So a Hebrew or Greek caption may shrink from 11 pixels to 8, and an Enochian one from 13
        // to 10.
        EXPECT_GE(key->font().pixelSize(), k.captionPixels - 3);
    }
}

// Each key face holds its caption in one line under the letter picture,
// and the picture holds real letters: no empty face, no missing glyph.
TEST_P(FixedKeypadWindow, KeyFacesShowTheWholeCaptionAndTheLetter) {
    const FixedKeypadLayout& layout = pad->layout();
    const QFont pictureFont(shown(layout.pictureFamily));
    for (const FixedKeyDescription& description : layout.keys) {
        auto* key = pad->findChild<QToolButton*>(shown(description.name));
        ASSERT_NE(key, nullptr);
        SCOPED_TRACE(description.name);
        // Measured with the key's own font, which may have been shrunk to fit. On a Hebrew key of
        // 70 x 48 the caption may be 66 pixels wide, and picture and text line together 44 pixels
        // high.
        const QFontMetrics metrics(key->font());
        // Two pixels each side for the key's frame.
        EXPECT_LE(metrics.horizontalAdvance(key->text()), key->width() - 4);
        EXPECT_LE(key->iconSize().height() + metrics.height(), key->height() - 4);
        EXPECT_EQ(key->iconSize(), QSize(layout.pictureWidth, layout.pictureHeight));

        for (const uint letter : shown(description.picture).toUcs4())
            EXPECT_TRUE(QFontMetrics(pictureFont).inFontUcs4(letter)) << "no glyph for U+" << std::hex << letter;

        // A font that has the glyph does not prove that the icon was painted, so pixels are
        // counted too: those more than half opaque, which leaves out faint smoothed edges. At
        // least 11 must be found.
        const QImage picture = key->icon().pixmap(key->iconSize()).toImage();
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) inked += qAlpha(picture.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(inked, 10) << "the picture is empty";
    }
}

TEST_P(FixedKeypadWindow, ClosingHidesTheSameWindow) {
    QSignalSpy closed(pad.get(), &FixedKeypad::closed);
    // The QPointer turns null by itself if the keypad is deleted, so it can be asked about the
    // window without touching freed memory.
    QPointer<FixedKeypad> watched(pad.get());
    pad->close();
    // Deletion on close would only be queued, as deleteLater does; delivering those events now
    // makes it happen before the check, which would otherwise pass too early.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(watched.isNull());
    EXPECT_TRUE(pad->isHidden());
    EXPECT_EQ(closed.count(), 1);

    pad->show();
    EXPECT_TRUE(pad->isVisible());
    auto* first = pad->findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
    ASSERT_NE(first, nullptr);
    QSignalSpy pressed(pad.get(), &FixedKeypad::keyPressed);
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1) << "the keys work again once shown";
}

// The program's quit asks every window to close; an open keypad must not
// refuse.
TEST_P(FixedKeypadWindow, DoesNotRefuseTheProgramsQuit) {
    // An event starts out accepted, and sendEvent delivers it at once, so it ends up refused only
    // if a handler calls ignore.
    QCloseEvent event;
    QCoreApplication::sendEvent(pad.get(), &event);
    EXPECT_TRUE(event.isAccepted());
}

TEST_P(FixedKeypadWindow, PlacesItselfUnderTheCalculator) {
    QWidget calculator;
    calculator.setGeometry(120, 60, 400, 250);
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    pad->placeBelow(calculator);
    // The place is worked out from the real frame, since the window system may add a border or
    // move the window. Without either, the keypad lands at x 120, y 60 + 250 + 4 = 314.
    // QRect::bottom would be one pixel less than top plus height.
    const QRect host = calculator.frameGeometry();
    EXPECT_EQ(pad->frameGeometry().topLeft(), QPoint(host.left(), host.top() + host.height() + 4));
}

// The returned name becomes the end of the test's name, so it has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keypads, FixedKeypadWindow, ::testing::ValuesIn(kKeypads),
                         [](const auto& info) { return std::string(info.param.name); });

struct Press {
    const char* name;
    std::function<std::unique_ptr<FixedKeypad>()> make;
    const char* key;
    const char* insertion;
    const char* caption;
};

void PrintTo(const Press& p, std::ostream* os) { *os << p.name; }

class KeyClick : public ::testing::TestWithParam<Press> {};

// The keypad reports which key was pressed; what that key types without a
// table of letters follows from its caption.
TEST_P(KeyClick, ReportsThePressedKey) {
    const Press& p = GetParam();
    std::unique_ptr<FixedKeypad> pad = p.make();
    pad->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pad.get()));
    auto* key = pad->findChild<QToolButton*>(QString::fromLatin1(p.key));
    ASSERT_NE(key, nullptr);
    QSignalSpy pressed(pad.get(), &FixedKeypad::keyPressed);
    QTest::mouseClick(key, Qt::LeftButton);
    ASSERT_EQ(pressed.count(), 1);
    // The signal's first argument is a zero-based position in layout().keys, so both ends are
    // checked before it is used as a subscript.
    const int index = pressed.at(0).at(0).toInt();
    ASSERT_GE(index, 0);
    ASSERT_LT(static_cast<size_t>(index), pad->layout().keys.size());
    const FixedKeyDescription& reported = pad->layout().keys[static_cast<size_t>(index)];
    EXPECT_EQ(reported.name, p.key);
    EXPECT_EQ(reported.caption, p.caption);
    // The layout's rule turns the caption into text: "Kaph fin. (K.)" gives "K." for Hebrew, while
    // "alpha" gives "alpha " with a trailing space for Greek.
    EXPECT_EQ(keyInsertion(pad->layout().rule, reported.caption), p.insertion);
    EXPECT_TRUE(pad->isVisible()) << "the keypad stays open";
}

auto hebrew = [] { return std::unique_ptr<FixedKeypad>(std::make_unique<HebrewKeypad>()); };
auto greek = [] { return std::unique_ptr<FixedKeypad>(std::make_unique<GreekKeypad>()); };
auto enochian = [] { return std::unique_ptr<FixedKeypad>(std::make_unique<EnochianKeypad>()); };

// A button's number is not its position in the layout: SpeedButton3 of the Greek keypad is chi,
// although the third key there is gamma. Going from the reported index back to name and caption is
// what catches a mix-up of the two.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyClick,
    ::testing::Values(Press{"HebrewAleph", hebrew, "SpeedButton1", "A", "Aleph (A)"},
                      Press{"HebrewCheth", hebrew, "SpeedButton8", "Ch", "Cheth (Ch)"},
                      Press{"HebrewKaphFinal", hebrew, "SpeedButton23", "K.", "Kaph fin. (K.)"},
                      Press{"HebrewTzaddiFinal", hebrew, "SpeedButton27", "Tz.", "Tz fin. (Tz.)"},
                      Press{"EnochianNaHath", enochian, "SpeedButton9", "H", "na-hath(H)"},
                      Press{"EnochianGer", enochian, "SpeedButton6", "Q", "ger (Q)"},
                      Press{"GreekAlpha", greek, "SpeedButton1", "alpha ", "alpha"},
                      Press{"GreekChi", greek, "SpeedButton3", "chi ", "chi"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GreekKeypadWindow, HasNoSpeedButton22) {
    GreekKeypad pad;
    // Code that builds names by counting must expect this gap. The second lookup proves that names
    // are found at all, so the null is not just a failed search.
    EXPECT_EQ(pad.findChild<QWidget*>(QStringLiteral("SpeedButton22")), nullptr);
    EXPECT_NE(pad.findChild<QWidget*>(QStringLiteral("SpeedButton29")), nullptr);
}

}  // namespace
}  // namespace numerel
