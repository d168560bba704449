#include "platform/field_isolation.h"
#include "windows/text_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <climits>
#include <QPrinterInfo>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <filesystem>
#include <memory>

#include "core/lines.h"
#include "platform/print_margins.h"
#include "platform/qt_prompts.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/type_text.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

namespace numerel {
namespace {

using Lines = std::vector<std::string>;

class TextEditorTest : public testing::Test {
protected:
    // The clipboard belongs to the whole application, so text copied by an earlier test would
    // otherwise still be there and enable Paste.
    void SetUp() override { QApplication::clipboard()->clear(); }
    void TearDown() override { prompts.expectAllAnswered(); }

    QPlainTextEdit* memEdit() const { return editor->findChild<QPlainTextEdit*>("memEdit"); }
    QAction* action(const char* name) const { return editor->findChild<QAction*>(name); }
    QToolButton* button(const char* name) const { return editor->findChild<QToolButton*>(name); }
    // As read: the marks that keep right-to-left fields in order are not seen.
    QString text() const { return withoutIsolationMarks(memEdit()->toPlainText()); }

    // Positions count characters over the whole text, with each line end as one. The first becomes
    // the anchor and the second the caret: select(1, 3) in "abcd" takes "bc", and equal positions
    // clear the selection.
    void select(int from, int to) {
        QTextCursor cursor = memEdit()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        memEdit()->setTextCursor(cursor);
    }
    // Qt puts U+2029 instead of a newline between the lines of a selected text, so a selection
    // over several lines must be compared with that character.
    QString selected() const { return memEdit()->textCursor().selectedText(); }

    TempDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<TextEditor> editor = std::make_unique<TextEditor>(prompts);
};

// Returns what the command writes to standard output. A command that cannot start or fails gives
// little or no text, and the caller's search in the result then fails. The command goes through
// the shell, which is why callers put paths in single quotes.
std::string run(const std::string& command) {
    std::string out;
    // pclose is the deleter, so each return closes the pipe and waits for the command; a null pipe
    // is not passed to it.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, got);
    return out;
}

TEST_F(TextEditorTest, ControlsAsTheUserSeesThem) {
    EXPECT_EQ(editor->windowTitle(), "Edit");
    EXPECT_EQ(memEdit()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memEdit()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    struct Tool {
        const char* name;
        int left;
        const char* tip;
    };
    for (const Tool& t : {Tool{"SpeedButton1", 6, "Cut selected text"},
                          Tool{"SpeedButton2", 31, "Copy selected text to clipboard"},
                          Tool{"SpeedButton3", 56, "Paste from clipboard"}, Tool{"SpeedButton5", 90, "Print"},
                          Tool{"SpeedButton6", 120, "Find..."}, Tool{"SpeedButton7", 150, "Replace..."},
                          Tool{"SpeedButton4", 202, "Save and close edit window"}}) {
        QToolButton* tool = button(t.name);
        ASSERT_NE(tool, nullptr) << t.name;
        EXPECT_EQ(tool->geometry(), QRect(t.left, 5, 25, 25)) << t.name;
        EXPECT_EQ(tool->toolTip(), t.tip) << t.name;
        EXPECT_FALSE(tool->icon().isNull()) << t.name;
    }
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    for (const Item& i : {Item{"Exit1", "E&xit and save", {}}, Item{"Cut2", "Cu&t", QKeySequence("Ctrl+X")},
                          Item{"Copy2", "&Copy", QKeySequence("Ctrl+C")}, Item{"Paste2", "&Paste", QKeySequence("Ctrl+V")},
                          Item{"Selectall1", "&Select all", {}}, Item{"Cut1", "Cut", {}}, Item{"Copy1", "Copy", {}},
                          Item{"Paste1", "Paste", {}}, Item{"SelectAll2", "Select All", {}},
                          Item{"Print1", "&Print...", QKeySequence("Ctrl+P")}, Item{"Find1", "&Find...", QKeySequence("Ctrl+F")},
                          Item{"FindNext1", "Find &Next", QKeySequence("F3")},
                          Item{"Replace1", "&Replace...", QKeySequence("Ctrl+H")}}) {
        QAction* item = action(i.name);
        ASSERT_NE(item, nullptr) << i.name;
        EXPECT_EQ(item->text(), i.caption) << i.name;
        EXPECT_EQ(item->shortcut(), i.shortcut) << i.name;
    }
    EXPECT_EQ(editor->findChild<QMenu*>("File1")->title(), "&File");
    EXPECT_EQ(editor->findChild<QMenu*>("Edit1")->title(), "&Edit");
}

TEST_F(TextEditorTest, TabLeavesTheTextAndTheKeysFindReplaceAndFindAgain) {
    editor->setLines({"a=1", "b=2", "a=3"});
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    memEdit()->setFocus();
    QTest::keyClick(memEdit(), Qt::Key_Tab);
    EXPECT_NE(editor->focusWidget(), memEdit()) << "Tab moves the focus on";
    EXPECT_EQ(editor->lines(), (Lines{"a=1", "b=2", "a=3"})) << "and types no tab into the table";
    EXPECT_FALSE(editor->modified());
    // Ctrl+Tab types one where it is wanted.
    memEdit()->setFocus();
    select(1, 1);
    QTest::keyClick(memEdit(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(editor->lines(), (Lines{"a\t=1", "b=2", "a=3"}));
    EXPECT_EQ(editor->focusWidget(), memEdit());
    memEdit()->undo();

    memEdit()->setFocus();
    select(0, 0);
    prompts.expectFind();
    QTest::keyClick(memEdit(), Qt::Key_F, Qt::ControlModifier);
    prompts.findNext(QStringLiteral("a="));
    EXPECT_EQ(memEdit()->textCursor().selectionStart(), 0);
    // F3 searches again for the same text, from the match on.
    QTest::keyClick(memEdit(), Qt::Key_F3);
    EXPECT_EQ(memEdit()->textCursor().selectionStart(), 8);
    EXPECT_EQ(selected(), QStringLiteral("a="));
    prompts.expectReplace();
    QTest::keyClick(memEdit(), Qt::Key_H, Qt::ControlModifier);
    prompts.expectAllAnswered();
}

// Files as the programs keep them: read, shown, and written back unchanged.
struct RoundTrip {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string bytes;
    // GoogleTest uses this to print the parameter; without it the listing would show the raw bytes
    // of the struct.
    friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

class TextEditorRoundTrip : public TextEditorTest, public testing::WithParamInterface<RoundTrip> {};

TEST_P(TextEditorRoundTrip, ClosingWithoutAnEditLeavesItUnmodifiedAndGivesBackTheSameBytes) {
    const std::string path = dir.write("file.gdb", GetParam().bytes);
    ASSERT_TRUE(editor->loadFile(path));
    editor->setCaption(path);
    EXPECT_EQ(editor->lines(), splitLines(GetParam().bytes));
    // Shown as the callers show it, and closed with Save and close untouched.
    prompts.expectModal(QString::fromStdString(path), [&](QDialog&) {
        EXPECT_TRUE(editor->isVisible());
        button("SpeedButton4")->click();
    });
    prompts.showModal(*editor);
    EXPECT_FALSE(editor->isVisible());
    // So the callers write nothing; and the lines, written back, are the file's bytes.
    EXPECT_FALSE(editor->modified());
    // lines() holds no line ends, so the writer has to put them back. One empty line must give
    // "\r\n" again, and no lines at all must give an empty file.
    writeLinesAtomic(path, editor->lines());
    EXPECT_EQ(TempDir::read(path), GetParam().bytes);
}

// The no-break spaces matter because Qt's toPlainText() turns them into ordinary blanks, so text
// taken from there would not give the same bytes back. The byte order mark is a literal of its own
// because a hex escape takes in all hex digits that follow, and the "a" of "a=1" is one.
INSTANTIATE_TEST_SUITE_P(
    Files, TextEditorRoundTrip,
    testing::Values(RoundTrip{"Latin1", "00012=caf\xe9 | \xa0nbsp\r\n00013=\xff\xfe |\r\n"},
                    RoundTrip{"Utf8", "00012=caf\xc3\xa9 | \xc2\xa0nbsp \xd7\x90\r\n"},
                    RoundTrip{"Utf8ByteOrderMark", "\xef\xbb\xbf" "a=1\r\nb=2\r\n"},
                    // A paragraph separator in UTF-8 would start a new line in the editor.
                    RoundTrip{"Utf8ParagraphSeparator", "a\xe2\x80\xa9z=1\r\n"},
                    RoundTrip{"EmptyLines", "\r\n\r\nx\r\n\r\n"},
                    RoundTrip{"OneEmptyLine", "\r\n"},
                    RoundTrip{"Empty", ""},
                    RoundTrip{"TabsAndBlanks", "\t a \t\r\n   \r\n"}),
    [](const auto& info) { return info.param.name; });

TEST_F(TextEditorTest, OtherLineEndsAreReadAsLines) {
    const std::string path = dir.write("t.tab", "a=1\rb=2\nc=3");
    ASSERT_TRUE(editor->loadFile(path));
    EXPECT_EQ(editor->lines(), (Lines{"a=1", "b=2", "c=3"}));
    // The file has no line end after "c=3", yet the editor's text gets one, like after the other
    // lines.
    EXPECT_EQ(text(), "a=1\nb=2\nc=3\n");
}

TEST_F(TextEditorTest, LoadingTakesTheWholeFileOrNothing) {
    ASSERT_TRUE(editor->loadFile(dir.write("kept.tab", "kept\r\n")));
    const std::string huge = dir.file("huge.gdb");
    dir.write("huge.gdb", "");
    // Grows the file to one byte over the limit without writing the contents from here.
    std::filesystem::resize_file(huge, kEditorCapacityBytes + 1);
    // The four failures are a missing file, a folder, a file over the limit and a zero byte in the
    // text. Each is tried on a new editor, which must stay empty, and on the one that holds
    // "kept", which must not lose it. The last literal needs its length of 8, or it would end at
    // the zero byte.
    for (const std::string& path : {dir.file("missing.tab"), dir.path().string(), huge,
                                    dir.write("nul.gdb", std::string("a\r\nb\0c\r\n", 8))}) {
        TextEditor fresh(prompts);
        EXPECT_FALSE(fresh.loadFile(path)) << path;
        EXPECT_TRUE(fresh.lines().empty()) << path;
        EXPECT_FALSE(editor->loadFile(path)) << path;
        EXPECT_EQ(editor->lines(), Lines{"kept"}) << "a failed load changed the text: " << path;
    }
    // A million characters without a line end still have to load, so a long single line is no
    // reason to refuse.
    EXPECT_TRUE(editor->loadFile(dir.write("fits.gdb", std::string(1000000, 'x'))));
}

// The leftmost place of a part of a line as drawn.
int leftOf(QPlainTextEdit* area, const QTextBlock& block, const QString& part) {
    const int at = static_cast<int>(block.text().indexOf(part));
    EXPECT_GE(at, 0) << part.toStdString();
    int left = INT_MAX;
    for (int i = at; i <= at + part.size(); ++i) {
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + i);
        left = std::min(left, area->cursorRect(cursor).x());
    }
    return left;
}

TEST_F(TextEditorTest, ALineBeginningWithAHebrewLetterIsLaidOutLeftToRight) {
    const Lines lines{"\xd7\x99\xd7\x94\xd7\x95\xd7\x94 | the Name", "00026=\xd7\x99\xd7\x94\xd7\x95\xd7\x94 | the Name"};
    editor->setLines(lines);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    // Its fields stay in order: the Hebrew word stands left of "the Name";
    // as a right-to-left paragraph the line would read "the Name | הוהי".
    for (const int line : {0, 1}) {
        const QTextBlock block = memEdit()->document()->findBlockByNumber(line);
        EXPECT_LT(leftOf(memEdit(), block, QStringLiteral("\u05d9\u05d4\u05d5\u05d4")),
                  leftOf(memEdit(), block, QStringLiteral("the Name")))
            << line;
    }
    EXPECT_EQ(editor->lines(), lines);
}

TEST_F(TextEditorTest, TheFieldsOfOurLinesStayInOrderInEveryScript) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<QString> fields;  // left to right as read
    };
    const QString verse = QStringLiteral("\u0641\u064e\u0627\u0643\u0650\u0647\u064e\u0629\u064b \u0648\u064e\u0623\u064e\u0628\u0651\u064b\u0627");
    const std::vector<Case> cases{
        {"a font map's key and value", "\xd7\x90=1", {QStringLiteral("\u05d0"), QStringLiteral("="), QStringLiteral("1")}},
        {"a report line's quoted fields", "\"\xd7\x90\xd7\x97\xd7\x93 \",\"\xd7\x90\xd6\xb6\xd7\x97\xd6\xb8\xd7\x93   one\"",
         {QStringLiteral("\u05d0\u05d7\u05d3"), QStringLiteral("\",\""), QStringLiteral("one")}},
        {"a word list line with an Arabic verse and its reference", "00126=" + verse.toStdString() + " | 80:31",
         {QStringLiteral("00126"), verse.left(4), QStringLiteral("80:31")}},
    };
    Lines lines;
    for (const Case& c : cases) lines.push_back(c.line);
    editor->setLines(lines);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    for (size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(cases[n].name);
        const QTextBlock block = memEdit()->document()->findBlockByNumber(static_cast<int>(n));
        for (size_t f = 0; f + 1 < cases[n].fields.size(); ++f)
            EXPECT_LT(leftOf(memEdit(), block, cases[n].fields[f]), leftOf(memEdit(), block, cases[n].fields[f + 1]))
                << cases[n].fields[f].toStdString() << " before " << cases[n].fields[f + 1].toStdString();
    }
    // The marks that keep them so are only shown: the lines come back as given,
    // and a search across fields finds them.
    EXPECT_EQ(editor->lines(), lines);
    EXPECT_FALSE(editor->modified());
    prompts.expectFind();
    button("SpeedButton6")->click();
    prompts.findNext(QStringLiteral("\u05d0=1"));
    EXPECT_EQ(prompts.beeps(), 0);
    EXPECT_EQ(withoutIsolationMarks(selected()), QStringLiteral("\u05d0=1"));
    prompts.findNext(QStringLiteral("| 80"));
    EXPECT_EQ(withoutIsolationMarks(selected()), QStringLiteral("| 80"));
    EXPECT_EQ(prompts.beeps(), 0);
}

TEST_F(TextEditorTest, ReplacingInAnIsolatedLineWritesThePlainText) {
    editor->setLines({"\xd7\x90=1", "\xd7\x91=2"});
    prompts.expectReplace();
    button("SpeedButton7")->click();
    prompts.replaceAll(QStringLiteral("=2"), QStringLiteral("=20"));
    EXPECT_EQ(editor->lines(), (Lines{"\xd7\x90=1", "\xd7\x91=20"}));
}

TEST_F(TextEditorTest, LinesFromTheCallerComeBackAsGiven) {
    // No lines and one empty line are different texts and must stay so. The three bytes from \xe0
    // on are not valid UTF-8 and have to come back as they are.
    for (const Lines& lines : {Lines{}, Lines{""}, Lines{"alpha", "", "  beta "}, Lines{"\xe0\xe1\xe2", "R&D"}}) {
        editor->setLines(lines);
        EXPECT_EQ(editor->lines(), lines);
        EXPECT_FALSE(editor->modified());
    }
    // The caption's \xe9 is not valid UTF-8 by itself, so it has to be shown as the Latin-1
    // letter.
    editor->setCaption("/data/Custom/caf\xe9.pad");
    EXPECT_EQ(editor->windowTitle(), QString::fromUtf8("/data/Custom/caf\xc3\xa9.pad"));
}

TEST_F(TextEditorTest, TypingSetsTheModifiedFlagAndEveryCloseKeepsIt) {
    editor->setLines({"a=1"});
    editor->setCaption(dir.file("t.tab"));
    prompts.expectModal(QString::fromStdString(dir.file("t.tab")), [&](QDialog&) {
        // The end of the text lies behind the last line end, so what is typed there becomes a line
        // of its own and does not extend "a=1".
        memEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(memEdit(), "b=2");
        button("SpeedButton4")->click();
        EXPECT_FALSE(editor->isVisible());
    });
    prompts.showModal(*editor);
    EXPECT_TRUE(editor->modified());
    EXPECT_EQ(editor->lines(), (Lines{"a=1", "b=2"}));

    // The window's close box and the menu's Exit close it just the same.
    editor->setLines({"x"});
    prompts.expectModal("", [&](QDialog& shown) {
        QTest::keyClicks(memEdit(), "y");
        shown.close();
    });
    // The dialog is announced under an empty title, but the caption set above would still be in
    // place.
    editor->setWindowTitle("");
    prompts.showModal(*editor);
    EXPECT_TRUE(editor->modified());

    // New lines also reset the flag that typing "y" has set; otherwise the check after Exit would
    // fail.
    editor->setLines({"x"});
    prompts.expectModal("", [&](QDialog&) { action("Exit1")->trigger(); });
    prompts.showModal(*editor);
    EXPECT_FALSE(editor->modified()) << "closing without typing set the flag";
    EXPECT_FALSE(editor->isVisible());
}

// The path's initializer writes the file while the fixture is constructed, when dir from the base
// class already exists; SetUp then loads it.
class Latin1File : public TextEditorTest {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so the clipboard is cleared through this
        // call.
        TextEditorTest::SetUp();
        ASSERT_TRUE(editor->loadFile(path));
        editor->setCaption(path);
    }
    QString convertQuestion() const {
        return QString::fromStdString(path) +
               " is Latin-1 text, which cannot hold all the characters typed. Convert the whole file to UTF-8?";
    }
    // Neither \xe9 before a blank nor a lone \xa0 is valid UTF-8, which makes the editor take the
    // file as Latin-1.
    std::string path = dir.write("words.gdb", "00010=caf\xe9 |\r\n00020=b | \xa0x\r\n");
};

TEST_F(Latin1File, ALetterLatin1HoldsIsWrittenInLatin1WithoutAsking) {
    prompts.expectModal(QString::fromStdString(path), [&](QDialog&) {
        memEdit()->moveCursor(QTextCursor::End);
        // The letter arrives as U+00E9, which Latin-1 holds as the single byte E9. No question is
        // scripted, so the editor has to close without one.
        typeText(memEdit(), QString::fromUtf8("00030=\xc3\xa9t\xc3\xa9 |"));
        button("SpeedButton4")->click();
        EXPECT_FALSE(editor->isVisible());
    });
    prompts.showModal(*editor);
    EXPECT_EQ(editor->lines(), (Lines{"00010=caf\xe9 |", "00020=b | \xa0x", "00030=\xe9t\xe9 |"}));
}

TEST_F(Latin1File, AHebrewLetterAsksAndYesGivesEveryLineInUtf8) {
    prompts.expectModal(QString::fromStdString(path), [&](QDialog&) {
        memEdit()->moveCursor(QTextCursor::End);
        typeText(memEdit(), QString::fromUtf8("00001=\xd7\x90 |"));
        // Scripted before the click, because the question comes up while the click is still being
        // handled.
        prompts.expectQuestion(convertQuestion(), Answer::Yes);
        button("SpeedButton4")->click();
        EXPECT_FALSE(editor->isVisible());
    });
    prompts.showModal(*editor);
    EXPECT_TRUE(editor->modified());
    // The conversion covers lines nobody touched: E9 becomes C3 A9 and A0 becomes C2 A0.
    // Converting the typed line alone would leave a file in two encodings.
    EXPECT_EQ(editor->lines(), (Lines{"00010=caf\xc3\xa9 |", "00020=b | \xc2\xa0x", "00001=\xd7\x90 |"}));
}

TEST_F(Latin1File, NoKeepsTheWindowOpenOnEveryWayOfClosing) {
    prompts.expectModal(QString::fromStdString(path), [&](QDialog& shown) {
        memEdit()->moveCursor(QTextCursor::End);
        typeText(memEdit(), QString::fromUtf8("\xd7\x90"));
        prompts.expectQuestion(convertQuestion(), Answer::No);
        button("SpeedButton4")->click();
        EXPECT_TRUE(editor->isVisible()) << "No closed the editor";
        prompts.expectQuestion(convertQuestion(), Answer::No);
        shown.close();
        EXPECT_TRUE(editor->isVisible()) << "No let the close box close the editor";
        prompts.expectQuestion(convertQuestion(), Answer::No);
        // Escape needs a check of its own: a QDialog answers it with reject(), which does not pass
        // through the close event that the close box uses.
        QTest::keyClick(memEdit(), Qt::Key_Escape);
        EXPECT_TRUE(editor->isVisible()) << "No let Escape close the editor";
        // Taking the letter back leaves text that Latin-1 holds: it closes.
        action("Undo1")->trigger();
        action("Exit1")->trigger();
        EXPECT_FALSE(editor->isVisible());
    });
    prompts.showModal(*editor);
    // The refusals converted nothing: the lines are again the Latin-1 bytes of the file.
    EXPECT_EQ(editor->lines(), (Lines{"00010=caf\xe9 |", "00020=b | \xa0x"}));
}

// A list of UTF-8 lines with one Latin-1 line among them, as an older
// program left it.
class MixedFile : public TextEditorTest {
protected:
    void SetUp() override {
        TextEditorTest::SetUp();
        ASSERT_TRUE(editor->loadFile(path));
        editor->setCaption(path);
    }
    QString convertQuestion() const {
        return QString::fromStdString(path) +
               " holds lines in Latin-1 among lines in UTF-8. Convert the Latin-1 lines to UTF-8 too?";
    }
    // Adds a line at the end and closes with the question answered.
    void addLineAndClose(const char* utf8Line, Answer answer) {
        prompts.expectModal(QString::fromStdString(path), [&](QDialog&) {
            memEdit()->moveCursor(QTextCursor::End);
            typeText(memEdit(), QString::fromUtf8(utf8Line));
            prompts.expectQuestion(convertQuestion(), answer);
            button("SpeedButton4")->click();
            EXPECT_FALSE(editor->isVisible());
        });
        prompts.showModal(*editor);
    }
    std::string path = dir.write("words.gdb", "00010=caf\xc3\xa9 |\r\n00020=na\xefve | \xe0 la\r\n00030=\xd7\x90 | alef\r\n");
};

TEST_F(MixedFile, EachLineIsShownInItsOwnEncodingAndComesBackAsItWas) {
    EXPECT_EQ(text(), QString::fromUtf8("00010=caf\xc3\xa9 |\n00020=na\xc3\xafve | \xc3\xa0 la\n00030=\xd7\x90 | alef\n"));
    EXPECT_EQ(editor->lines(), (Lines{"00010=caf\xc3\xa9 |", "00020=na\xefve | \xe0 la", "00030=\xd7\x90 | alef"}));
}

TEST_F(MixedFile, YesConvertsOnlyTheLatin1LinesAndNoUtf8LineTwice) {
    addLineAndClose("00040=\xce\xb1 |", Answer::Yes);
    EXPECT_EQ(editor->lines(), (Lines{"00010=caf\xc3\xa9 |", "00020=na\xc3\xafve | \xc3\xa0 la", "00030=\xd7\x90 | alef",
                                      "00040=\xce\xb1 |"}));
}

TEST_F(MixedFile, NoKeepsTheLatin1LinesAsTheyWereAndTheTypedLineInUtf8) {
    addLineAndClose("00040=\xc3\xa9t\xc3\xa9 |", Answer::No);
    EXPECT_EQ(editor->lines(), (Lines{"00010=caf\xc3\xa9 |", "00020=na\xefve | \xe0 la", "00030=\xd7\x90 | alef",
                                      "00040=\xc3\xa9t\xc3\xa9 |"}));
}

TEST_F(TextEditorTest, AUtf8FileTakesAnyLetterWithoutAsking) {
    const std::string path = dir.write("words.gdb", "00010=caf\xc3\xa9 |\r\n");
    ASSERT_TRUE(editor->loadFile(path));
    prompts.expectModal("", [&](QDialog&) {
        memEdit()->moveCursor(QTextCursor::End);
        typeText(memEdit(), QString::fromUtf8("\xd7\x90"));
        button("SpeedButton4")->click();
    });
    editor->setWindowTitle("");
    prompts.showModal(*editor);
    EXPECT_EQ(editor->lines(), (Lines{"00010=caf\xc3\xa9 |", "\xd7\x90"}));
}

TEST_F(TextEditorTest, FindSelectsTheNextOccurrenceOrBeeps) {
    // The first "bath" is at 4. The line end at 8 counts as one character, so the second line
    // starts at 9 and its "bath" at 11.
    editor->setLines({"the bath", "a bath again"});
    prompts.expectFind();
    button("SpeedButton6")->click();

    prompts.findNext("bath");
    EXPECT_EQ(selected(), "bath");
    EXPECT_EQ(memEdit()->textCursor().selectionStart(), 4);
    prompts.findNext("bath");
    EXPECT_EQ(memEdit()->textCursor().selectionStart(), 11);
    // This search starts behind the selection, at 11 + 4 = 15, and does not go back to the top.
    prompts.findNext("bath");
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_EQ(memEdit()->textCursor().selectionStart(), 11) << "the second stays selected";
    EXPECT_EQ(selected(), "bath");

    select(0, 0);
    prompts.findNext("BATH");
    EXPECT_EQ(prompts.beeps(), 2) << "found the word in small letters";
    prompts.findNext("");
    EXPECT_EQ(prompts.beeps(), 3);
    EXPECT_FALSE(editor->modified());
}

TEST_F(TextEditorTest, ReplaceAllOfALetterDoubledEndsWithABeep) {
    editor->setLines({"aaa"});
    select(0, 0);
    prompts.expectReplace();
    button("SpeedButton7")->click();
    // Each of the three letters is replaced once and the inserted ones are not searched, so the
    // caret ends at 6. The beep comes from the search after the last match.
    prompts.replaceAll("a", "aa");
    EXPECT_EQ(editor->lines(), Lines{"aaaaaa"});
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_FALSE(memEdit()->textCursor().hasSelection());
    EXPECT_EQ(memEdit()->textCursor().position(), 6);
    EXPECT_TRUE(editor->modified());
}

TEST_F(TextEditorTest, ReplaceOnceReplacesTheSelectionOrTheNextOccurrence) {
    editor->setLines({"cat cat", "cat"});
    prompts.expectReplace();
    button("SpeedButton7")->click();

    select(0, 3);  // the find text itself: replaced without a search
    prompts.replace("cat", "dog");
    EXPECT_EQ(editor->lines(), (Lines{"dog cat", "cat"}));
    EXPECT_EQ(memEdit()->textCursor().position(), 3);
    EXPECT_FALSE(memEdit()->textCursor().hasSelection());
    EXPECT_EQ(prompts.beeps(), 0);

    prompts.replace("cat", "dog");  // searches on from the caret
    // The caret stood at 3, so the match was the one at 4, and the caret is now at 7. The next
    // "cat" is on the second line at 8, which Find Next selects below.
    EXPECT_EQ(editor->lines(), (Lines{"dog dog", "cat"}));

    // Find Next of the replace dialog selects the next one without replacing it.
    prompts.findNext("cat");
    EXPECT_EQ(selected(), "cat");
    EXPECT_EQ(editor->lines(), (Lines{"dog dog", "cat"}));

    // Some other text selected and no occurrence after it: a beep, no change.
    select(0, 3);
    prompts.replace("cow", "ox");
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_EQ(selected(), "dog");
    EXPECT_EQ(editor->lines(), (Lines{"dog dog", "cat"}));
}

TEST_F(TextEditorTest, ReplaceAllGoesOverLinesAndIsOneUndoStep) {
    editor->setLines({"00001=a |", "00002=b |", "00003=c | x"});
    prompts.expectReplace();
    button("SpeedButton7")->click();
    prompts.replaceAll("|", "| note");
    EXPECT_EQ(editor->lines(), (Lines{"00001=a | note", "00002=b | note", "00003=c | note x"}));
    // A single undo has to restore all three lines; with one step for each replacement two lines
    // would stay changed.
    memEdit()->undo();
    EXPECT_EQ(editor->lines(), (Lines{"00001=a |", "00002=b |", "00003=c | x"}));
}

TEST_F(TextEditorTest, AReadOnlyTextIsSearchedButNotReplaced) {
    editor->setLines({"a a"});
    editor->setReadOnly(true);
    prompts.expectReplace();
    button("SpeedButton7")->click();
    prompts.replaceAll("a", "b");
    EXPECT_EQ(editor->lines(), Lines{"a a"});
    // On a read-only text Replace All still searches, so the match ends up selected while the text
    // and the flag stay as they were.
    EXPECT_EQ(selected(), "a");
    EXPECT_FALSE(editor->modified());
}

TEST_F(TextEditorTest, MenuItemsFollowTheSelectionAndTheClipboard) {
    editor->setLines({"abcd"});
    editor->show();
    auto* edit1 = editor->findChild<QMenu*>("Edit1");
    auto* popup = editor->findChild<QMenu*>("PopupMenu1");
    // The actions' enabling is brought up to date as a menu opens, so both menus have to open
    // before the checks. popup() returns at once, which lets the test hide the menu again.
    auto openBoth = [&] {
        edit1->popup(editor->mapToGlobal(QPoint(0, 0)));
        edit1->hide();
        // The context menu opens where the user clicks in the text.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), memEdit()->viewport()->mapToGlobal(QPoint(5, 5)));
        // The event goes to the viewport because that is the child widget under the mouse in a
        // scroll area.
        QApplication::sendEvent(memEdit()->viewport(), &event);
        ASSERT_TRUE(popup->isVisible());
        popup->hide();
    };
    // An empty selection disables Cut and Copy, and the clipboard cleared in SetUp disables Paste.
    select(1, 1);
    openBoth();
    for (const char* name : {"Cut1", "Cut2", "Copy1", "Copy2", "Paste1", "Paste2"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    for (const char* name : {"SelectAll2", "Selectall1"}) EXPECT_TRUE(action(name)->isEnabled()) << name;

    select(1, 3);
    QApplication::clipboard()->setText("zz");
    openBoth();
    for (const char* name : {"Cut1", "Cut2", "Copy1", "Copy2", "Paste1", "Paste2"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
}

TEST_F(TextEditorTest, ClipboardCommandsFromTheToolBarAndTheMenus) {
    editor->setLines({"abcd"});
    select(1, 3);
    button("SpeedButton1")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "bc");
    EXPECT_EQ(editor->lines(), Lines{"ad"});
    EXPECT_TRUE(editor->modified());

    // Cut and Copy without a selection leave the clipboard alone.
    select(0, 0);
    action("Cut2")->trigger();
    action("Copy1")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "bc");
    EXPECT_EQ(editor->lines(), Lines{"ad"});

    // The caret goes to the end of "ad", before the line end, so pasting "bc" gives "adbc".
    select(2, 2);
    button("SpeedButton3")->click();
    EXPECT_EQ(editor->lines(), Lines{"adbc"});
    action("Selectall1")->trigger();
    EXPECT_EQ(selected(), QString("adbc") + QChar::ParagraphSeparator) << "the whole text, last line end included";
    button("SpeedButton2")->click();
    // The whole text is still selected here. A paste that first removed the selection and then
    // found nothing to insert would empty the editor.
    QApplication::clipboard()->clear();
    action("Paste1")->trigger();  // nothing on the clipboard: nothing happens
    EXPECT_EQ(editor->lines(), Lines{"adbc"});
}

TEST_F(TextEditorTest, PrintsTheWholeTextToANamedPdfWithTheCaptionAsTitle) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed; nothing goes to a file";
    Lines lines;
    // The running number and its multiple make each line distinct, so a line lost at a page break
    // is noticed.
    for (int i = 1; i <= 150; ++i) lines.push_back("line number " + std::to_string(i) + " = " + std::to_string(i * 7));
    editor->setLines(lines);
    const std::string caption = dir.file("English.tab");
    editor->setCaption(caption);

    // An empty file name stands for a cancelled dialog. The caption names a file that is not
    // written, so the folder must still be empty.
    prompts.expectSaveFile("", "PDF File|*.pdf");  // cancelled: nothing printed
    button("SpeedButton5")->click();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    const std::string pdf = dir.file("printed.pdf");
    prompts.expectSaveFile(QString::fromStdString(pdf), "PDF File|*.pdf");
    button("SpeedButton5")->click();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The "-" sends the text to standard output, and -layout keeps the words of a line together so
    // that whole lines can be found.
    const std::string printed = run("pdftotext -layout '" + pdf + "' -");
    for (const std::string& line : lines) EXPECT_NE(printed.find(line), std::string::npos) << line;
    const std::string info = run("pdfinfo '" + pdf + "'");
    const size_t title = info.find("Title:");
    ASSERT_NE(title, std::string::npos) << info;
    const std::string titleLine = info.substr(title, info.find('\n', title) - title);
    // "Title:" has 6 characters and blanks follow it, so the value starts at the first non-blank
    // from there.
    EXPECT_EQ(titleLine.substr(titleLine.find_first_not_of(' ', 6)), caption) << info;
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // stoi skips the blanks after "Pages:" and stops at the end of the number.
    EXPECT_GT(std::stoi(info.substr(pages + 6)), 1) << "150 lines on one page at the window's font size";
    EXPECT_FALSE(editor->modified());
}

// The smallest xMin and yMin, in points, of the words pdftotext finds on the first page.
std::pair<double, double> firstPageTopLeft(const std::string& pdf) {
    const std::string boxes = run("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
    double left = 1e9;
    double top = 1e9;
    for (size_t at = boxes.find("<word "); at != std::string::npos; at = boxes.find("<word ", at + 1)) {
        auto number = [&](const char* key) {
            const size_t k = boxes.find(key, at);
            return std::stod(boxes.substr(k + std::strlen(key)));
        };
        left = std::min(left, number("xMin=\""));
        top = std::min(top, number("yMin=\""));
    }
    return {left, top};
}

TEST_F(TextEditorTest, PrintingKeepsTheProgramsHalfInchMargins) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed; nothing goes to a file";
    editor->setLines({"\xd7\xa9\xd6\xb8\xd7\x81\xd7\x9c\xd7\x95\xd6\xb9\xd7\x9d first", "\xe1\xbc\x80\xce\xb3\xce\xb1\xcf\x80\xe1\xbd\xb4 second",
                      "Margin line"});
    const std::string pdf = dir.file("margins.pdf");
    prompts.expectSaveFile(QString::fromStdString(pdf), "PDF File|*.pdf");
    button("SpeedButton5")->click();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const auto [left, top] = firstPageTopLeft(pdf);
    // An inch is 25.4 millimetres or 72 points, so half an inch is 12.7 millimetres and 36 points.
    const double margin = kPrintMarginMm * 72.0 / 25.4;  // 36 points
    // Half a point is allowed for rounding: left must lie from 35.5 to under 42 and top from 35.5
    // to under 48. The top gets more room than the left.
    EXPECT_GE(left, margin - 0.5);
    EXPECT_LT(left, margin + 6) << "the text starts at the margin, not further in";
    EXPECT_GE(top, margin - 0.5);
    EXPECT_LT(top, margin + 12);
}

TEST_F(TextEditorTest, APrintFileThatCannotBeWrittenIsReported) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed; nothing goes to a file";
    editor->setLines({"a"});
    // The folders do not exist, so the file cannot be created. The name is asked for first and the
    // error follows, in the order scripted below.
    const std::string pdf = dir.file("no/such/folder/printed.pdf");
    prompts.expectSaveFile(QString::fromStdString(pdf));
    prompts.expectErrorStartingWith("Cannot print " + QString::fromStdString(pdf));
    button("SpeedButton5")->click();
}

TEST_F(TextEditorTest, AFullDiskLeavesTheOldPdfAndSaysWhy) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed; nothing goes to a file";
    Lines lines;
    for (int i = 1; i <= 150; ++i) lines.push_back("line number " + std::to_string(i));
    editor->setLines(lines);
    const std::string pdf = dir.write("printed.pdf", "the PDF printed last week");
    prompts.expectSaveFile(QString::fromStdString(pdf), "PDF File|*.pdf");
    prompts.expectError(QString::fromStdString("Cannot print " + pdf + ": the PDF could not be written whole (" +
                                               std::strerror(EFBIG) + ")"));
    {
        const FileSizeLimit diskFull(4096);
        ASSERT_TRUE(diskFull.holds());
        button("SpeedButton5")->click();
    }
    prompts.expectAllAnswered();
    EXPECT_EQ(TempDir::read(pdf), "the PDF printed last week");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}

// The real find and replace dialogs, modeless beside the editor.
TEST(TextEditorDialogs, FindAndReplaceDialogsWorkTheEditor) {
    // Declared before the editor so that it outlives it.
    QtPrompts prompts;
    TextEditor editor(prompts);
    editor.setLines({"cat cat", "cat"});
    editor.show();
    auto* memEdit = editor.findChild<QPlainTextEdit*>("memEdit");

    editor.findChild<QToolButton*>("SpeedButton6")->click();
    auto* find = editor.findChild<QDialog*>("FindDialog1");
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    find->findChild<QLineEdit*>("FindText")->setText("cat");
    find->findChild<QPushButton*>("FindNext")->click();
    // The first click selects the "cat" at 0, the second goes on behind it to the one at 4.
    find->findChild<QPushButton*>("FindNext")->click();
    EXPECT_EQ(memEdit->textCursor().selectionStart(), 4);
    EXPECT_EQ(memEdit->textCursor().selectedText(), "cat");

    editor.findChild<QToolButton*>("SpeedButton7")->click();
    auto* replace = editor.findChild<QDialog*>("ReplaceDialog1");
    ASSERT_NE(replace, nullptr);
    replace->findChild<QLineEdit*>("FindText")->setText("cat");
    replace->findChild<QLineEdit*>("ReplaceText")->setText("dog");
    replace->findChild<QPushButton*>("Replace")->click();  // the selected one
    EXPECT_EQ(editor.lines(), (std::vector<std::string>{"cat dog", "cat"}));
    // The caret is behind "dog" at 7, so the "cat" on the second line changes and the one at 0
    // stays.
    replace->findChild<QPushButton*>("ReplaceAll")->click();  // the rest after the caret
    EXPECT_EQ(editor.lines(), (std::vector<std::string>{"cat dog", "dog"}));
    EXPECT_TRUE(editor.modified());

    // Both dialogs close with the window.
    EXPECT_TRUE(find->isVisible());
    EXPECT_TRUE(replace->isVisible());
    editor.findChild<QToolButton*>("SpeedButton4")->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(find->isVisible());
    EXPECT_FALSE(replace->isVisible());
}


// As the user met it: Find what typed, Tab, the replacement typed, Replace
// All, then Edit > Undo brings the whole text back in one step.
TEST(TextEditorDialogs, TabReachesReplaceWithAndEditUndoTakesBackReplaceAll) {
    QtPrompts prompts;
    TextEditor editor(prompts);
    editor.setLines({"cat cat", "cat"});
    editor.show();
    auto* undo = editor.findChild<QAction*>("Undo1");
    ASSERT_NE(undo, nullptr);
    auto* edit1 = editor.findChild<QMenu*>("Edit1");
    ASSERT_TRUE(edit1->actions().contains(undo));
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));

    editor.findChild<QToolButton*>("SpeedButton7")->click();
    auto* replace = editor.findChild<QDialog*>("ReplaceDialog1");
    ASSERT_NE(replace, nullptr);
    auto* findText = replace->findChild<QLineEdit*>("FindText");
    auto* replaceText = replace->findChild<QLineEdit*>("ReplaceText");
    replace->activateWindow();
    // Qt reports a focus widget just for the active window, so without this wait focusWidget()
    // below could be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(replace));
    findText->setFocus();
    QTest::keyClicks(findText, "cat");
    QTest::keyClick(findText, Qt::Key_Tab);
    const QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, replaceText) << "Tab went to " << (focused ? focused->objectName().toStdString() : "nothing");
    QTest::keyClicks(replaceText, "dog");
    EXPECT_EQ(replaceText->text(), "dog");
    // The rest of the chain: the buttons, in the order they stand.
    QStringList chain;
    QWidget* at = replaceText;
    for (int i = 0; i < 4; ++i) {
        // The focus chain runs through all widgets of the window, also those that Tab skips, such
        // as labels. The loop below passes over them until one accepts focus by Tab.
        at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus)) at = at->nextInFocusChain();
        chain << at->objectName();
    }
    EXPECT_EQ(chain, (QStringList{"FindNext", "Replace", "ReplaceAll", "Cancel"})) << chain.join(',').toStdString();

    replace->findChild<QPushButton*>("ReplaceAll")->click();
    // Unlike in the test above, nothing was searched before, so the caret is at the start and all
    // three words change.
    EXPECT_EQ(editor.lines(), (std::vector<std::string>{"dog dog", "dog"}));

    edit1->popup(editor.mapToGlobal(QPoint(0, 0)));  // the menu's enabling runs as it opens
    edit1->hide();
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(editor.lines(), (std::vector<std::string>{"cat cat", "cat"}));
    // Opened again so that the enabling is worked out anew after the undo.
    edit1->popup(editor.mapToGlobal(QPoint(0, 0)));
    edit1->hide();
    EXPECT_FALSE(undo->isEnabled()) << "one undo step took the whole Replace All back";
    editor.close();
}

}  // namespace
}  // namespace numerel
