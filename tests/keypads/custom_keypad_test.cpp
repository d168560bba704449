// The custom keypad window on the offscreen platform: layouts loaded,
// created, edited and saved through its buttons, with every dialog and the
// editor answered by the scripted prompts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "keypads/custom_keypad.h"
#include "keypads/pad_layout.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_text.h"

namespace numerel {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The bytes are read as UTF-8, so non-ASCII text in a path or caption survives the conversion.
QString q(const std::string& bytes) { return QString::fromStdString(bytes); }

// Ends every line with CRLF, the last one too: {"a", "b"} gives "a\r\nb\r\n", and an empty list
// gives an empty string. These are also the bytes the tests expect after the keypad has written a
// layout.
std::string crlf(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// numbered(3) gives k1, k2, k3, so line n belongs on key n; a count of 0 gives an empty layout.
Lines numbered(int count) {
    Lines lines;
    for (int i = 1; i <= count; ++i) lines.push_back("k" + std::to_string(i));
    return lines;
}

// Builds a fresh keypad for each test. Dialog answers are queued in prompts before the click that
// needs them, because the click runs the whole action, dialogs included, before it returns.
class CustomKeypadTest : public ::testing::Test {
protected:
    void SetUp() override {
        working = temp.file("work");
        fs::create_directories(working);
        // The lambda reads working each time it is called, so a test that assigns another path to
        // it changes the folder New uses from then on.
        pad = std::make_unique<CustomKeypad>(prompts, [this] { return working; });
        pad->show();
        // A fatal failure here keeps the test body from running, so no test sends clicks to a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pad.get()));
    }
    // Runs while the window and the prompts still exist. A scripted answer that was never asked
    // for fails the test here, which is how a dialog that did not open gets noticed.
    void TearDown() override { prompts.expectAllAnswered(); }

    // Finds a key by its object name, SpeedButton1 to SpeedButton64. The check is not fatal: a
    // missing key is recorded as a failure with its number, and null is returned.
    QToolButton* key(int k) {
        auto* found = pad->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(k));
        EXPECT_NE(found, nullptr) << k;
        return found;
    }
    QPushButton* button(const char* name) {
        auto* found = pad->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    // What clicking key k hands to the calculator.
    QString press(int k) {
        // The spy records only signals emitted after it is built, so it has to exist before the
        // click. A disabled key swallows the click, and the result is then the text "<0 signals>",
        // which no inserted text is compared with by accident.
        QSignalSpy spy(pad.get(), &CustomKeypad::keyPressed);
        QTest::mouseClick(key(k), Qt::LeftButton);
        if (spy.count() != 1) return QStringLiteral("<%1 signals>").arg(spy.count());
        return spy.at(0).at(0).toString();
    }

    // Queues the answer, then clicks Load. An empty path stands for a cancelled dialog, as
    // load("") uses it.
    void load(const std::string& path) {
        prompts.expectOpenFile(q(path), QStringLiteral("Custom Key Pad|*.pad"));
        click("btnOpen");
    }
    // Writes the lines as a CRLF file under the temporary folder and returns its path, ready for
    // load().
    std::string layout(const std::string& name, const Lines& lines) { return temp.write(name, crlf(lines)); }

    // The keys' texts and enabled flags, from key 1 on.
    QStringList captions() {
        // The list has 64 entries whatever the layout holds. Texts are as set on the button, so a
        // literal ampersand shows up doubled.
        QStringList shown;
        for (int k = 1; k <= kPadKeyCount; ++k) shown << key(k)->text();
        return shown;
    }
    int enabledKeys() {
        int count = 0;
        for (int k = 1; k <= kPadKeyCount; ++k) count += key(k)->isEnabled() ? 1 : 0;
        return count;
    }
    // Measures with the window's own font, so expected key widths follow the font of the machine
    // running the test instead of fixed numbers.
    int measured(const QString& caption) { return QFontMetrics(pad->font()).horizontalAdvance(caption); }

    // Every key where the layout arithmetic puts it for the window's width.
    void expectKeysLaidOut() {
        // Asks padKeyRect for the width the window has now, so the check can be repeated after
        // each load or resize.
        for (int k = 1; k <= kPadKeyCount; ++k) {
            const PadKeyRect r = padKeyRect(k, pad->width());
            EXPECT_EQ(key(k)->geometry(), QRect(r.left, r.top, r.width, r.height)) << "key " << k;
        }
    }

    // The editor exists only while its dialog runs, so this is called from inside an expectModal
    // callback with the dialog passed to it.
    QPlainTextEdit* editorText(QDialog& editor) { return editor.findChild<QPlainTextEdit*>("memEdit"); }

    TempDir temp;
    std::string working;
    ScriptedPrompts prompts;
    // Declared last and so destroyed first: the keypad is built on prompts and on a lambda that
    // reads working, and both must outlive it.
    std::unique_ptr<CustomKeypad> pad;
};

// Before any layout is loaded all 64 keys are enabled and blank. This differs from an empty
// layout, which disables every key.
TEST_F(CustomKeypadTest, StartsWithBlankEnabledKeysAndOnlyLoadAndNew) {
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad"));
    EXPECT_TRUE(pad->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(pad->helpTopic(), 6);
    // The topic must be readable as a Qt property too, for code that knows the window only as a
    // QObject or QWidget.
    EXPECT_EQ(pad->property("helpTopic").toInt(), 6);
    EXPECT_EQ(enabledKeys(), 64);
    EXPECT_EQ(captions(), QStringList(64, QString()));
    EXPECT_TRUE(button("btnOpen")->isEnabled());
    EXPECT_TRUE(button("btnNew")->isEnabled());
    EXPECT_FALSE(button("btnChange")->isEnabled());
    EXPECT_FALSE(button("btnSaveAs")->isEnabled());
    // A blank key inserts a single space.
    EXPECT_EQ(press(64), QStringLiteral(" "));
    expectKeysLaidOut();
}

TEST_F(CustomKeypadTest, BottomBarButtonsSitInARowOnTheTabKeysRound) {
    struct Button {
        const char* name;
        int x;
        const char* caption;
        const char* hint;
    };
    // Left edges step by the button width of 80: 4, 84, 164, 244, so the row ends at 324. The
    // ampersand marks the Alt letter, giving L, N, H and S, which must stay distinct.
    const Button buttons[] = {{"btnOpen", 4, "&Load", "Load Custom Table Data"},
                              {"btnNew", 84, "&New", "Create New Custom Table"},
                              {"btnChange", 164, "C&hange", "Modify Custom Table Entries"},
                              {"btnSaveAs", 244, "&SaveAs", "Save Custom Table as New Table"}};
    for (const Button& b : buttons) {
        QPushButton* found = button(b.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(found->toolTip(), QString::fromLatin1(b.hint));
        EXPECT_EQ(found->geometry().size(), QSize(80, 24));
        // geometry() is relative to the button's parent, while the height check below maps the
        // point into window coordinates.
        EXPECT_EQ(found->geometry().left(), b.x);
        // 2 pixels into the bar above the status bar.
        EXPECT_EQ(found->mapTo(pad.get(), QPoint(0, 0)).y(), pad->height() - 19 - 28 + 2);
        // Tab may reach a button, but a mouse click must not move the focus to it.
        EXPECT_TRUE(found->focusPolicy() & Qt::TabFocus) << b.name;
        EXPECT_FALSE(found->focusPolicy() & Qt::ClickFocus) << b.name;
    }
    auto* status = pad->findChild<QStatusBar*>("StatusBar1");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->geometry(), QRect(0, pad->height() - 19, pad->width(), 19));
}

// Without a mouse: once the user moves to the keypad, Tab goes round its
// buttons (never its keys) and the Alt letters of their captions press them.
TEST_F(CustomKeypadTest, ButtonsAreReachedAndPressedFromTheKeyboard) {
    // Showing the keypad must not take the focus from the window the user is typing in, yet the
    // window must accept focus when asked. That is why the test has to activate it explicitly
    // before it sends keys.
    EXPECT_TRUE(pad->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(pad->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    pad->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pad.get()));
    button("btnOpen")->setFocus();
    ASSERT_TRUE(button("btnOpen")->hasFocus());
    // Each Tab goes to whichever widget has the focus at that moment, so the second press starts
    // from New. With Change and SaveAs disabled the round is Load, New, Load.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(button("btnNew")->hasFocus()) << "Tab skips the keys and the disabled buttons";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(button("btnOpen")->hasFocus()) << "and comes round again";

    const std::string path = layout("greek.pad", {"alpha", "beta"});
    prompts.expectOpenFile(q(path), QStringLiteral("Custom Key Pad|*.pad"));
    // A button's Alt letter presses it as a short animated click.
    QTest::keyClick(pad.get(), Qt::Key_L, Qt::AltModifier);
    // The animated click releases the button later, from the event loop, so the test polls until
    // the answer is used up. The load runs to its end within that one event, so the captions can
    // be read directly afterwards.
    QTRY_COMPARE(prompts.pending(), 0u);
    EXPECT_EQ(captions().mid(0, 2), (QStringList{"alpha", "beta"}));

    // Enabled now, Change is reached with Alt+H and opens the editor.
    ASSERT_TRUE(button("btnChange")->isEnabled());
    QSignalSpy changed(button("btnChange"), &QPushButton::clicked);
    // The empty callback leaves the editor without typing anything.
    prompts.expectModal(QStringLiteral("greek.pad"), {});
    QTest::keyClick(pad.get(), Qt::Key_H, Qt::AltModifier);
    QTRY_COMPARE(changed.count(), 1);
}

TEST_F(CustomKeypadTest, LoadFillsTheKeysInFileOrderAndNamesTheFile) {
    // Four lines: one plain, one empty, one with outer blanks and one with an ampersand. The final
    // CRLF ends the fourth line and does not start a fifth.
    const std::string path = temp.write("layouts/coptic.pad", "alfa\r\n\r\n  gamma \r\nR&D\r\n");
    load(path);
    EXPECT_EQ(prompts.lastFileOptions().title, QStringLiteral("Open Custom Key Pad"));
    EXPECT_EQ(prompts.lastFileOptions().defaultExtension, QStringLiteral("pad"));
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad [coptic.pad]"));
    EXPECT_EQ(pad->layoutFile(), path);
    EXPECT_EQ(pad->layoutLines(), (Lines{"alfa", "", "  gamma ", "R&D"}));
    // Qt takes a single ampersand in a button text as the mark of an Alt letter, so R&D has to be
    // set as "R&&D" to be shown as written. The stored line keeps the single one.
    EXPECT_EQ(captions().mid(0, 4), (QStringList{"alfa", "", "  gamma ", "R&&D"}));
    EXPECT_EQ(captions().mid(4), QStringList(60, QString()));
    // Being enabled depends on the position in the file, not on having text: key 2 is blank but
    // enabled, key 5 is not.
    for (int k = 1; k <= 64; ++k) EXPECT_EQ(key(k)->isEnabled(), k <= 4) << k;
    EXPECT_TRUE(button("btnChange")->isEnabled());
    EXPECT_TRUE(button("btnSaveAs")->isEnabled());

    // The text goes out as stored, blanks and ampersand included, with one space.
    EXPECT_EQ(press(1), QStringLiteral("alfa "));
    EXPECT_EQ(press(2), QStringLiteral(" "));
    EXPECT_EQ(press(3), QStringLiteral("  gamma  "));
    EXPECT_EQ(press(4), QStringLiteral("R&D "));
    EXPECT_EQ(press(5), QStringLiteral("<0 signals>")) << "a key past the layout is disabled";

    // The next Load starts with an empty name in the layout's folder.
    load("");
    EXPECT_EQ(prompts.lastFileOptions().startFolder, q(temp.file("layouts")));
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad [coptic.pad]")) << "a cancelled Load changed it";
}

TEST_F(CustomKeypadTest, ALayoutThatCannotBeReadIsReportedAndChangesNothing) {
    const std::string first = layout("first.pad", {"a", "b"});
    load(first);
    const std::string missing = temp.file("gone.pad");
    const std::string folder = temp.file("folder.pad");
    fs::create_directories(folder);
    // Two different failures: a path with nothing there, and a path that exists but is a folder.
    for (const std::string& path : {missing, folder}) {
        prompts.expectOpenFile(q(path));
        // Only the start of the message is compared, since the reason after the colon may differ
        // between systems.
        prompts.expectErrorStartingWith(q("Cannot open file " + path + ": "));
        click("btnOpen");
    }
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad [first.pad]"));
    EXPECT_EQ(pad->layoutFile(), first);
    EXPECT_EQ(pad->layoutLines(), (Lines{"a", "b"}));
    EXPECT_EQ(enabledKeys(), 2);
}

TEST_F(CustomKeypadTest, BinaryJunkOfThousandsOfLinesGivesAtMostSixtyFourKeys) {
    std::string junk;
    for (int i = 0; i < 5000; ++i) {
        // Each round adds a byte from 0x80 to 0xFF, a control byte from 1 to 30 and one of the
        // three line endings. The control bytes include LF (10) and CR (13), which may split lines
        // further, so the test below asks only for more than 64 lines instead of an exact number.
        junk += static_cast<char>(0x80 + i % 128);
        junk += static_cast<char>(1 + i % 30);
        junk += (i % 3 == 0) ? "\r" : (i % 3 == 1 ? "\n" : "\r\n");
    }
    load(temp.write("junk.pad", junk));
    EXPECT_EQ(enabledKeys(), 64);
    EXPECT_GT(pad->layoutLines().size(), 64u);
    // The width is compared with itself, so only the height is checked: nine rows of 29, the 28
    // and 19 pixel bars and 6 more make 314. Thousands of lines must not make the window any
    // taller.
    EXPECT_EQ(pad->size(), QSize(pad->width(), 29 * 9 + 28 + 19 + 6));
    expectKeysLaidOut();
}

// ------------------------------------------------------------ sizes

struct SizeCase {
    const char* name;
    int lines;
    int clientHeight;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

class CustomKeypadSize : public CustomKeypadTest, public ::testing::WithParamInterface<SizeCase> {};

// Captions under 26 pixels get keys of 42 pixels, and eight of them make the window 336 wide,
// whatever the number of lines.
TEST_P(CustomKeypadSize, NarrowCaptionsGetKeys42WideAndOneSpareRow) {
    const SizeCase& c = GetParam();
    const Lines lines = numbered(c.lines);
    // Checks the premise first: with a wider font the keys would be sized from their captions, and
    // the fixed numbers below would not apply.
    for (const std::string& line : lines) ASSERT_LT(measured(q(line)), 26) << "the font is wider than planned";
    load(layout("n.pad", lines));
    EXPECT_EQ(pad->size(), QSize(336, c.clientHeight));
    EXPECT_EQ(enabledKeys(), std::min(c.lines, 64));
    EXPECT_EQ(key(1)->width(), 42);
    expectKeysLaidOut();
}

// The height is 29 per row plus 53, with lines / 8 + 1 rows for at most 64 lines. 3 lines give 1
// row and 82, 8 lines give 2 rows and 111, 70 lines count as 64 and give 9 rows and 314, and no
// lines still give 1 row.
INSTANTIATE_TEST_SUITE_P(Layouts, CustomKeypadSize,
                         ::testing::Values(SizeCase{"ThreeLines", 3, 82}, SizeCase{"EightLines", 8, 111},
                                           SizeCase{"SeventyLines", 70, 314}, SizeCase{"Empty", 0, 82}),
                         [](const auto& info) { return info.param.name; });

// A caption at least this wide, made of one repeated letter.
QString captionOfWidth(const QFont& font, int atLeast) {
    QString caption;
    while (QFontMetrics(font).horizontalAdvance(caption) < atLeast) caption += QLatin1Char('M');
    return caption;
}

TEST_F(CustomKeypadTest, TheWidestCaptionSetsTheKeyWidthUpTo100) {
    const QString middle = captionOfWidth(pad->font(), 58);
    const int width = measured(middle);
    // Keeps width + 2 under the limit of 100, so this half of the test really exercises the width
    // taken from the caption.
    ASSERT_LT(width, 98);
    load(layout("m.pad", {"a", middle.toStdString(), "b"}));
    // A caption of 60 pixels, for example, gives keys of 62 and a window of 8 * 62 = 496. One wide
    // caption widens all the keys, not just its own.
    EXPECT_EQ(pad->size(), QSize(8 * (width + 2), 82));
    EXPECT_EQ(key(2)->width(), width + 2);
    expectKeysLaidOut();

    const QString wide = captionOfWidth(pad->font(), 150);
    load(layout("w.pad", {wide.toStdString()}));
    // At least 150 pixels of caption are cut to a key of 100, so the window stops at 8 * 100 =
    // 800.
    EXPECT_EQ(pad->size(), QSize(800, 82));
    EXPECT_EQ(key(1)->width(), 100);
    EXPECT_EQ(press(1), wide + QLatin1Char(' ')) << "the clipped caption still inserts whole";
    expectKeysLaidOut();
}

TEST_F(CustomKeypadTest, ResizingByHandSpreadsTheKeysOverEightColumns) {
    load(layout("k.pad", numbered(10)));
    // Integer division gives keys of 601 / 8 = 75 and 340 / 8 = 42 pixels. The second size is
    // lower than the 111 pixels that ten keys ask for, and must still be accepted, with the
    // buttons held to the bottom edge at 60 - 19 - 28 + 2 = 15.
    for (const QSize size : {QSize(601, 400), QSize(340, 60)}) {
        pad->resize(size);
        EXPECT_EQ(pad->size(), size);
        EXPECT_EQ(key(1)->width(), size.width() / 8);
        expectKeysLaidOut();
        EXPECT_EQ(pad->findChild<QPushButton*>("btnOpen")->mapTo(pad.get(), QPoint(0, 0)).y(),
                  size.height() - 19 - 28 + 2);
    }
}

// Seventy keys with captions 27 pixels wide: eight keys make only 232
// pixels, yet SaveAs and Change stay whole inside the window, also when the
// user drags the window narrower.
TEST_F(CustomKeypadTest, TheButtonRowStaysInsideTheWindow) {
    // Built from a narrow letter so that the width grows in small steps and stops close to 27,
    // just past the range that gets the fixed 42 pixel keys.
    QString caption;
    while (measured(caption) < 27) caption += QLatin1Char('i');
    ASSERT_LT(8 * (measured(caption) + 2), kPadButtonRowWidth) << "eight such keys are narrower than the button row";
    Lines lines;
    for (int i = 0; i < 70; ++i) lines.push_back(caption.toStdString());
    load(layout("narrow.pad", lines));
    pad->show();
    auto inside = [&](const char* name) {
        auto* button = pad->findChild<QPushButton*>(name);
        // Inside a lambda a fatal check leaves only the lambda, so the remaining buttons are still
        // looked at.
        ASSERT_NE(button, nullptr);
        const QRect at(button->mapTo(pad.get(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(pad->rect().contains(at)) << name << " at " << at.x() << "+" << at.width() << " in " << pad->width();
    };
    for (const char* name : {"btnOpen", "btnNew", "btnChange", "btnSaveAs"}) inside(name);
    // Eight keys alone would give the smaller width, so the button row sets the width of the
    // window here.
    EXPECT_EQ(pad->width(), kPadButtonRowWidth);
    // Asks for less than the row needs; the window has to refuse, or the two right-hand buttons
    // would be cut off first.
    pad->resize(200, pad->height());
    for (const char* name : {"btnChange", "btnSaveAs"}) inside(name);
    expectKeysLaidOut();
}

// ------------------------------------------------------------ New

TEST_F(CustomKeypadTest, NewCreatesTheFileInTheWorkingFolderAndTakesTheEditorsLines) {
    const std::string path = working + "/coptic.pad";
    prompts.expectInput(QStringLiteral("New Pad Name [no extension]"), QStringLiteral("coptic"));
    // Runs in the middle of the click on New, while the editor is open, so it sees the state
    // between creating the file and saving the edit: an empty file that the title already names.
    prompts.expectModal(QStringLiteral("coptic.pad"), [&](QDialog& editor) {
        EXPECT_TRUE(fs::exists(path)) << "the empty file comes before the edit";
        EXPECT_EQ(TempDir::read(path), "");
        EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad [coptic.pad]"));
        QTest::keyClicks(editorText(editor), "alfa");
        QTest::keyClick(editorText(editor), Qt::Key_Return);
        // No Return follows the last word, yet the saved file must end its last line with CRLF as
        // well.
        QTest::keyClicks(editorText(editor), "vida");
    });
    click("btnNew");
    EXPECT_EQ(prompts.lastInputPrompt(), QStringLiteral("Prompt"));
    EXPECT_EQ(prompts.lastInputInitial(), QStringLiteral("name"));
    EXPECT_EQ(TempDir::read(path), "alfa\r\nvida\r\n");
    EXPECT_EQ(pad->layoutFile(), path);
    EXPECT_EQ(captions().mid(0, 3), (QStringList{"alfa", "vida", ""}));
    EXPECT_EQ(enabledKeys(), 2);
    EXPECT_TRUE(button("btnChange")->isEnabled());
    EXPECT_TRUE(button("btnSaveAs")->isEnabled());
}

TEST_F(CustomKeypadTest, NewLeftWithoutTypingLeavesAnEmptyLayoutFile) {
    prompts.expectInput(QStringLiteral("New Pad Name [no extension]"), QStringLiteral("name"));
    // The editor is closed with no edit, so the file keeps the zero bytes it was created with.
    prompts.expectModal(QStringLiteral("name.pad"), {});
    click("btnNew");
    EXPECT_EQ(TempDir::read(working + "/name.pad"), "");
    EXPECT_TRUE(fs::exists(working + "/name.pad"));
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad [name.pad]"));
    // A loaded layout without lines disables all the keys, and the window keeps the height of a
    // single row.
    EXPECT_EQ(enabledKeys(), 0);
    EXPECT_EQ(pad->size(), QSize(336, 82));
    EXPECT_TRUE(button("btnChange")->isEnabled());
}

// A name typed into the New prompt and the full warning it must produce.
struct BadName {
    const char* name;
    const char* typed;
    const char* message;
    friend void PrintTo(const BadName& c, std::ostream* os) { *os << c.name; }
};

class CustomKeypadBadName : public CustomKeypadTest, public ::testing::WithParamInterface<BadName> {};

TEST_P(CustomKeypadBadName, IsRefusedWithAMessageAndNothingChanges) {
    const std::string shownFile = layout("shown.pad", {"a"});
    load(shownFile);
    prompts.expectInput(QStringLiteral("New Pad Name [no extension]"), QString::fromUtf8(GetParam().typed));
    prompts.expectWarning(QString::fromUtf8(GetParam().message));
    click("btnNew");
    // The layout on show lies outside the working folder, so that folder is empty unless New put
    // something there.
    EXPECT_TRUE(fs::is_empty(working)) << "a file was made";
    EXPECT_EQ(pad->layoutFile(), shownFile);
    EXPECT_EQ(pad->layoutLines(), Lines{"a"});
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad [shown.pad]"));
}

// Blanks alone count as no name. Both slash and backslash are refused, whatever the platform's own
// separator, and the message repeats the name as typed.
INSTANTIATE_TEST_SUITE_P(
    Names, CustomKeypadBadName,
    ::testing::Values(BadName{"Empty", "", "Enter a name for the new file."},
                      BadName{"Blank", "   ", "Enter a name for the new file."},
                      BadName{"Slash", "sub/pad", "The name \"sub/pad\" holds a folder separator; enter a name without a folder."},
                      BadName{"Backslash", "a\\b", "The name \"a\\b\" holds a folder separator; enter a name without a folder."},
                      BadName{"Parent", "..", "The name \"..\" cannot be used for a file."}),
    [](const auto& info) { return info.param.name; });

TEST_F(CustomKeypadTest, NewOnAnExistingLayoutAsksAndNoLeavesEverything) {
    const std::string existing = working + "/old.pad";
    // This is the same file as existing, since working is the folder "work" inside the temporary
    // one.
    temp.write("work/old.pad", "keep\r\nthis\r\n");
    const std::string shownFile = layout("shown.pad", {"a", "b"});
    load(shownFile);
    const QString question = q(existing) + QStringLiteral(" already exists. Do you want to replace it?");

    prompts.expectInput(QStringLiteral("New Pad Name [no extension]"), QStringLiteral("old"));
    // No editor is scripted after No: the action must end at the question, before the file is
    // emptied or the keypad changes.
    prompts.expectQuestion(question, Answer::No);
    click("btnNew");
    EXPECT_EQ(TempDir::read(existing), "keep\r\nthis\r\n");
    EXPECT_EQ(pad->layoutFile(), shownFile);
    EXPECT_EQ(pad->layoutLines(), (Lines{"a", "b"}));
    EXPECT_EQ(enabledKeys(), 2);

    prompts.expectInput(QStringLiteral("New Pad Name [no extension]"), QStringLiteral("old"));
    prompts.expectQuestion(question, Answer::Yes);
    // After Yes the old content is gone before the editor opens, so the two old lines must not
    // appear in it.
    prompts.expectModal(QStringLiteral("old.pad"), [&](QDialog& editor) {
        EXPECT_EQ(editorText(editor)->toPlainText(), QString()) << "a new layout starts empty";
        QTest::keyClicks(editorText(editor), "new");
    });
    click("btnNew");
    EXPECT_EQ(TempDir::read(existing), "new\r\n");
    EXPECT_EQ(pad->layoutFile(), existing);
}

TEST_F(CustomKeypadTest, NewInAFolderThatCannotTakeTheFileKeepsTheLayoutShown) {
    const std::string shownFile = layout("shown.pad", {"a", "b"});
    load(shownFile);
    // The keypad picks this up through its lambda. The folder is never created, so creating x.pad
    // in it fails.
    working = temp.file("no such folder");
    prompts.expectInput(QStringLiteral("New Pad Name [no extension]"), QStringLiteral("x"));
    prompts.expectErrorStartingWith(q("Cannot create file " + working + "/x.pad"));
    click("btnNew");
    EXPECT_EQ(pad->layoutFile(), shownFile);
    EXPECT_EQ(pad->layoutLines(), (Lines{"a", "b"}));
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad [shown.pad]"));

    // A Change afterwards still writes to the layout shown, not over it with nothing.
    prompts.expectModal(QStringLiteral("shown.pad"), [&](QDialog& editor) {
        // The editor text ends every line with LF, the last included, whatever endings the file
        // has.
        EXPECT_EQ(editorText(editor)->toPlainText(), QStringLiteral("a\nb\n"));
    });
    click("btnChange");
    EXPECT_EQ(TempDir::read(shownFile), "a\r\nb\r\n");
}

// ------------------------------------------------------------ Change and SaveAs

TEST_F(CustomKeypadTest, ChangeWithoutAnEditWritesNothingAndWithOneRewritesTheFile) {
    // Lone LF endings, so that any rewrite shows in the bytes.
    const std::string path = temp.write("greek.pad", "alpha\nbeta\n");
    load(path);
    prompts.expectModal(QStringLiteral("greek.pad"), [&](QDialog& editor) {
        // Because the text ends with a newline, the end of the document is a fresh empty line.
        // Typing there in the second half adds a third line instead of extending "beta".
        EXPECT_EQ(editorText(editor)->toPlainText(), QStringLiteral("alpha\nbeta\n"));
    });
    click("btnChange");
    EXPECT_EQ(TempDir::read(path), "alpha\nbeta\n");

    prompts.expectModal(QStringLiteral("greek.pad"), [&](QDialog& editor) {
        editorText(editor)->moveCursor(QTextCursor::End);
        QTest::keyClicks(editorText(editor), "gamma");
    });
    click("btnChange");
    // An edit rewrites the whole file, so the untouched lines also change from LF to CRLF.
    EXPECT_EQ(TempDir::read(path), "alpha\r\nbeta\r\ngamma\r\n");
    EXPECT_EQ(pad->layoutLines(), (Lines{"alpha", "beta", "gamma"}));
    EXPECT_EQ(captions().mid(0, 4), (QStringList{"alpha", "beta", "gamma", ""}));
    EXPECT_EQ(enabledKeys(), 3);
}

TEST_F(CustomKeypadTest, ChangeOfAUtf16LayoutAsksBeforeItBecomesUtf8) {
    const std::string bytes = utf16Text("alpha\r\nbeta\r\n");
    const std::string path = temp.write("greek.pad", bytes);
    load(path);
    EXPECT_EQ(pad->layoutLines(), (Lines{"alpha", "beta"}));
    const QString question = q(path) + QStringLiteral(" is UTF-16 text. Saving writes it as UTF-8. Save it as "
                                                      "UTF-8?\nNo leaves the file as it is, without the changes.");
    // Used three times; each run appends one more line to whatever the keypad holds at that
    // moment.
    const auto typeGamma = [&](QDialog& editor) {
        editorText(editor)->moveCursor(QTextCursor::End);
        QTest::keyClicks(editorText(editor), "gamma");
    };
    prompts.expectModal(QStringLiteral("greek.pad"), typeGamma);
    // The question comes after the editor closes, and only because there was an edit to save.
    prompts.expectQuestion(question, Answer::No);
    click("btnChange");
    EXPECT_EQ(TempDir::read(path), bytes) << "No leaves the file alone";
    EXPECT_EQ(pad->layoutLines(), (Lines{"alpha", "beta", "gamma"})) << "the edit stays in the keypad";

    prompts.expectModal(QStringLiteral("greek.pad"), typeGamma);
    prompts.expectQuestion(question, Answer::Yes);
    click("btnChange");
    // The word appears twice because the second Change started from the lines in the keypad, which
    // kept the edit refused before, and not from the file.
    EXPECT_EQ(TempDir::read(path), "alpha\r\nbeta\r\ngamma\r\ngamma\r\n");
    // Now UTF-8: a further Change writes without asking.
    prompts.expectModal(QStringLiteral("greek.pad"), typeGamma);
    click("btnChange");
    EXPECT_EQ(TempDir::read(path), "alpha\r\nbeta\r\ngamma\r\ngamma\r\ngamma\r\n");
}

TEST_F(CustomKeypadTest, LinesPastSixtyFourAreKeptByChangeAndSaveAs) {
    const std::string path = layout("many.pad", numbered(70));
    load(path);
    EXPECT_EQ(key(64)->text(), QStringLiteral("k64"));
    prompts.expectModal(QStringLiteral("many.pad"), [&](QDialog& editor) {
        // Typing at the very start turns "k1" into "xk1" and leaves the other 69 lines alone.
        editorText(editor)->moveCursor(QTextCursor::Start);
        QTest::keyClicks(editorText(editor), "x");
    });
    click("btnChange");
    Lines expected = numbered(70);
    expected[0] = "xk1";
    EXPECT_EQ(TempDir::read(path), crlf(expected));
    EXPECT_EQ(key(1)->text(), QStringLiteral("xk1"));

    const std::string copy = temp.file("copy.pad");
    prompts.expectSaveFile(q(copy), QStringLiteral("Custom Key Pad|*.pad"));
    click("btnSaveAs");
    EXPECT_EQ(TempDir::read(copy), crlf(expected));
}

TEST_F(CustomKeypadTest, SaveAsMakesTheNewFileTheOneChangeWrites) {
    // Without a final newline, and with LF in between, so a copy saved in the keypad's own form
    // differs from it in bytes.
    const std::string first = temp.write("first.pad", "a\nb");
    load(first);
    const std::string second = temp.file("second.pad");
    prompts.expectSaveFile(q(second), QStringLiteral("Custom Key Pad|*.pad"));
    click("btnSaveAs");
    EXPECT_EQ(prompts.lastFileOptions().title, QStringLiteral("Save Custom Key Pad"));
    // The dialog is given the full path of the current file, where Load gets only its folder.
    EXPECT_EQ(prompts.lastFileOptions().startFolder, q(first)) << "starts with the layout's file";
    EXPECT_EQ(prompts.lastFileOptions().defaultExtension, QStringLiteral("pad"));
    EXPECT_EQ(TempDir::read(second), "a\r\nb\r\n");
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad [second.pad]"));

    prompts.expectModal(QStringLiteral("second.pad"), [&](QDialog& editor) {
        editorText(editor)->moveCursor(QTextCursor::End);
        QTest::keyClicks(editorText(editor), "c");
    });
    click("btnChange");
    EXPECT_EQ(TempDir::read(second), "a\r\nb\r\nc\r\n");
    // After SaveAs the first file must no longer be written, so its original bytes are the proof.
    EXPECT_EQ(TempDir::read(first), "a\nb") << "the first file was written";

    // An empty answer cancels, and the second file stays the current one.
    prompts.expectSaveFile("");
    click("btnSaveAs");
    EXPECT_EQ(pad->layoutFile(), second);
}

TEST_F(CustomKeypadTest, SaveAsOverAnExistingFileAsksFirst) {
    load(layout("mine.pad", {"x"}));
    const std::string other = temp.write("other.pad", "keep\r\n");
    const QString question = q(other) + QStringLiteral(" already exists. Do you want to replace it?");
    prompts.expectSaveFile(q(other));
    // The question follows the file dialog. With No, neither the other file nor the link to
    // mine.pad may change.
    prompts.expectQuestion(question, Answer::No);
    click("btnSaveAs");
    EXPECT_EQ(TempDir::read(other), "keep\r\n");
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad [mine.pad]"));

    prompts.expectSaveFile(q(other));
    prompts.expectQuestion(question, Answer::Yes);
    click("btnSaveAs");
    EXPECT_EQ(TempDir::read(other), "x\r\n");
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad [other.pad]"));
}

TEST_F(CustomKeypadTest, AFailedWriteAfterAnEditKeepsTheEditForSaveAs) {
    const std::string path = layout("sub/pad.pad", {"a"});
    load(path);
    // Removing the folder after the load makes the later write fail, while the lines are already
    // in the keypad.
    fs::remove_all(temp.file("sub"));
    prompts.expectModal(QStringLiteral("pad.pad"), [&](QDialog& editor) {
        editorText(editor)->moveCursor(QTextCursor::End);
        QTest::keyClicks(editorText(editor), "b");
    });
    prompts.expectErrorStartingWith(q("Cannot create file " + path));
    click("btnChange");
    // The edit is taken into the keypad even though writing it failed, so SaveAs can still store
    // it elsewhere.
    EXPECT_EQ(pad->layoutLines(), (Lines{"a", "b"}));
    EXPECT_EQ(enabledKeys(), 2);
    const std::string rescue = temp.file("rescue.pad");
    prompts.expectSaveFile(q(rescue));
    click("btnSaveAs");
    EXPECT_EQ(TempDir::read(rescue), "a\r\nb\r\n");
}

// ------------------------------------------------------------ the window

TEST_F(CustomKeypadTest, ClosingHidesAndKeepsTheLayout) {
    load(layout("k.pad", {"a", "b"}));
    // Connected before close(), since the signal is sent during that call.
    QSignalSpy closed(pad.get(), &CustomKeypad::closed);
    pad->close();
    EXPECT_FALSE(pad->isVisible());
    EXPECT_EQ(closed.count(), 1);
    pad->show();
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad [k.pad]"));
    // The window object lives on after closing, so the keys still insert their text once it is
    // shown again.
    EXPECT_EQ(press(2), QStringLiteral("b "));
}

}  // namespace
}  // namespace numerel
