// The Compare window over a folder of small tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QPointer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolTip>

#include "platform/desktop.h"
#include "tests/support/pointer_events.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"
#include "windows/compare_window.h"

namespace numerel {
namespace {

class CompareWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The values are picked so that "ab" is 1+2=3 in latin and 2+1=3 in Greek, an equal pair,
        // while "aa" is 2 against 4. In huge the letter a alone is the largest 32-bit int, so a
        // second a overflows, and b, which has no key there, adds 0.
        dir.write("latin.tab", "a=1\r\nb=2\r\n");
        dir.write("Greek.tab", "a=2\r\nb=1\r\n");
        dir.write("huge.tab", "a=2147483647\r\n");
    }

    void TearDown() override { prompts.expectAllAnswered(); }

    // The window over the folder (and others with "All systems").
    std::unique_ptr<CompareWindow> open(const QString& word, const std::string& active,
                                      std::vector<std::string> others = {}, bool allSystems = false) {
        CompareFolders folders;
        folders.working = {dir.path().string()};
        folders.allSystems = folders.working;
        // The working folder comes first and the others follow unfiltered, so a test can name the
        // same folder twice to see how the window copes.
        folders.allSystems.insert(folders.allSystems.end(), others.begin(), others.end());
        // Held by pointer so that a test can close the window at a chosen moment with reset().
        return std::make_unique<CompareWindow>(prompts, desktop, indexes, folders, allSystems, word, active);
    }

    static QTableWidget* grid(CompareWindow& window) {
        auto* found = window.findChild<QTableWidget*>(QStringLiteral("grdCompare"));
        // An ASSERT macro returns without a value and so cannot stand in a function with a result;
        // the expectation records a missing grid.
        EXPECT_NE(found, nullptr);
        return found;
    }

    // The grid as rows of texts.
    static std::vector<std::vector<QString>> cells(CompareWindow& window) {
        QTableWidget* table = grid(window);
        std::vector<std::vector<QString>> rows;
        // Row 0, the words' row, is included, and a cell without an item reads the same as one
        // with empty text.
        for (int r = 0; r < table->rowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < table->columnCount(); ++c)
                rows.back().push_back(table->item(r, c) ? table->item(r, c)->text() : QString());
        }
        return rows;
    }

    TempDir dir;
    ScriptedPrompts prompts;
    ScriptedDesktop desktop;
    WordListIndexes indexes;
};

using Rows = std::vector<std::vector<QString>>;

TEST_F(CompareWindowTest, TheFirstWordIsComparedAndWordsAreAddedEditedAndRemovedInPlace) {
    auto opened = open(QStringLiteral("ab"), dir.file("latin.tab"));
    CompareWindow& window = *opened;
    // The last column is kept empty for the next word, so the column count is the number of words
    // plus two: names, "ab" and the empty one make three.
    EXPECT_EQ(cells(window), (Rows{{"table", "ab", ""}, {"Greek", "3", ""}, {"huge", "2147483647", ""}, {"latin", "3", ""}}));

    // The empty cell at the end adds a word.
    grid(window)->item(0, 2)->setText(QStringLiteral("aa"));
    // Events run before the grid is read, so that anything the window posted in answer to the edit
    // has been done too.
    QCoreApplication::processEvents();
    // For "aa" Greek gives 2+2=4 and latin 1+1=2, while 2147483647 twice does not fit an int and
    // shows as "overflow". A fresh empty column follows the new word.
    EXPECT_EQ(cells(window), (Rows{{"table", "ab", "aa", ""},
                                   {"Greek", "3", "4", ""},
                                   {"huge", "2147483647", "overflow", ""},
                                   {"latin", "3", "2", ""}}));
    grid(window)->item(0, 1)->setText(QStringLiteral("b"));
    QCoreApplication::processEvents();
    // The edit replaces the word at its position: "b" takes the place of "ab" and "aa" stays
    // second.
    EXPECT_EQ(window.words(), (std::vector<std::string>{"b", "aa"}));
    EXPECT_EQ(cells(window)[1], (std::vector<QString>{"Greek", "1", "4", ""}));
    // An emptied word is removed.
    grid(window)->item(0, 1)->setText(QString());
    QCoreApplication::processEvents();
    // The later word moves one column to the left, and no gap is left where "b" stood.
    EXPECT_EQ(cells(window), (Rows{{"table", "aa", ""}, {"Greek", "4", ""}, {"huge", "overflow", ""}, {"latin", "2", ""}}));
}

TEST_F(CompareWindowTest, EqualTotalsShareAColourAndNameTheirEquals) {
    auto opened = open(QStringLiteral("ab"), dir.file("latin.tab"));
    CompareWindow& window = *opened;
    grid(window)->item(0, 2)->setText(QStringLiteral("b"));
    QCoreApplication::processEvents();
    // Greek: ab 3, b 1; huge: 2147483647, 0; latin: ab 3, b 2.
    QTableWidget* table = grid(window);
    const QTableWidgetItem* greekAb = table->item(1, 1);
    const QTableWidgetItem* latinAb = table->item(3, 1);
    EXPECT_EQ(greekAb->background(), latinAb->background());
    // Two cells without a brush would compare equal as well, so the pair is also checked to have a
    // colour.
    EXPECT_NE(greekAb->background().style(), Qt::NoBrush);
    // The tip is rich text, so the quotes around the word arrive escaped as &quot;.
    EXPECT_EQ(greekAb->toolTip(), QStringLiteral("<p>same total as latin &quot;ab&quot;</p>"));
    EXPECT_EQ(latinAb->toolTip(), QStringLiteral("<p>same total as Greek &quot;ab&quot;</p>"));
    // Greek "b" 1, huge "ab" 2147483647 and latin "b" 2 occur once each in the grid, so they get
    // neither colour nor tip.
    for (const QTableWidgetItem* single : {table->item(1, 2), table->item(2, 1), table->item(3, 2)}) {
        EXPECT_EQ(single->background().style(), Qt::NoBrush) << single->text().toStdString();
        EXPECT_TRUE(single->toolTip().isEmpty()) << single->text().toStdString();
    }
}

TEST_F(CompareWindowTest, TwoNamesOfOneCipherAreSaidToAlwaysMatch) {
    // "twin" has latin's keys and values in another order: one cipher.
    dir.write("twin.tab", "a note line\r\nb=2\r\na=1\r\n");
    auto opened = open(QStringLiteral("ab"), {});
    CompareWindow& window = *opened;
    QTableWidget* table = grid(window);
    // Greek 3, huge, latin 3, twin 3.
    ASSERT_EQ(table->item(4, 0)->text(), QStringLiteral("twin"));
    const QString latin = table->item(3, 1)->data(Qt::AccessibleDescriptionRole).toString();
    EXPECT_EQ(latin, QStringLiteral("same total as Greek \"ab\", twin \"ab\"; latin and twin give every word the same "
                                    "total, so they always match"));
    const QString greek = table->item(1, 1)->data(Qt::AccessibleDescriptionRole).toString();
    EXPECT_FALSE(greek.contains(QStringLiteral("always match"))) << greek.toStdString();
    // A screen reader gets the plain text; the tip is the wrapped one.
    EXPECT_TRUE(table->item(3, 1)->toolTip().startsWith(QStringLiteral("<p>")));
}

TEST_F(CompareWindowTest, ZerosAreNeverColouredAndALongTipWrapsAtAReadableWidth) {
    // Forty tables that give "a" 1 and no key for "z".
    for (int i = 0; i < 40; ++i) dir.write("a table with a long name " + std::to_string(i) + ".tab", "a=1\r\n");
    // No table has a key for z, so all 43 totals are 0. They are equal to each other, yet must
    // stay without colour and tip.
    auto opened = open(QStringLiteral("z"), {});
    CompareWindow& window = *opened;
    QTableWidget* table = grid(window);
    for (int row = 1; row < table->rowCount(); ++row) {
        ASSERT_EQ(table->item(row, 1)->text(), QStringLiteral("0"));
        EXPECT_EQ(table->item(row, 1)->background().style(), Qt::NoBrush) << row;
        EXPECT_TRUE(table->item(row, 1)->toolTip().isEmpty()) << row;
    }
    // With "a" in place of "z" the forty tables and latin all total 1, while Greek has 2 and huge
    // 2147483647, so latin's tip has forty equals to name.
    table->item(0, 1)->setText(QStringLiteral("a"));
    QCoreApplication::processEvents();
    // The rows are in name order, which puts latin last; the check that follows guards this before
    // the item is used.
    const QTableWidgetItem* latin = table->item(table->rowCount() - 1, 1);
    ASSERT_EQ(table->item(table->rowCount() - 1, 0)->text(), QStringLiteral("latin"));
    ASSERT_NE(latin->background().style(), Qt::NoBrush);
    // Qt wraps a rich-text tip; a plain one only when it is wider than the screen.
    EXPECT_TRUE(Qt::mightBeRichText(latin->toolTip())) << latin->toolTip().toStdString();
    // The tip of the total equal to forty others, as the user sees it.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect cell = table->visualItemRect(latin);
    // The tip is shown directly, without the hover delay, at the place where the pointer would
    // rest on the cell.
    QToolTip::showText(table->viewport()->mapToGlobal(cell.center()), latin->toolTip(), table->viewport(), cell);
    // Qt shows tips in a private top-level label, so it can be told from other widgets by its
    // object name. It is polled for, as it need not be visible at once.
    QWidget* tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible()) tip = widget;
        return tip != nullptr;
    }));
    // Forty long names on one line would be far wider than 700 pixels. A height above three lines
    // shows that the text was wrapped and not cut.
    EXPECT_LE(tip->width(), 700);
    EXPECT_GT(tip->height(), 3 * tip->fontMetrics().height());
    // The tip label belongs to the application and not to this window, so it is hidden before the
    // next test runs.
    QToolTip::hideText();
}

TEST_F(CompareWindowTest, TheSelectedTotalIsExplainedAsTheSelectionMoves) {
    auto opened = open(QStringLiteral("ab"), {});
    CompareWindow& window = *opened;
    window.show();
    // Keyboard focus takes effect in the active window, so being exposed is not enough here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableWidget* table = grid(window);
    auto* panel = window.findChild<QLabel*>(QStringLiteral("lblNumber"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), QString());
    table->setFocus();
    table->setCurrentCell(1, 1);  // Greek: ab = 3
    // 3 is the second prime after 2 and the second triangular number, 1+2. Only the start is
    // compared, so further properties may follow.
    EXPECT_TRUE(panel->text().startsWith(QStringLiteral("3: The 2nd prime; The 2nd triangular number")))
        << panel->text().toStdString();
    // Down moves from Greek in row 1 to huge in row 2, so the panel must follow keys as well as
    // setCurrentCell.
    QTest::keyClick(table, Qt::Key_Down);  // huge: 2147483647
    EXPECT_TRUE(panel->text().startsWith(QStringLiteral("2147483647: The 105097565th prime")))
        << panel->text().toStdString();
    // Left goes from column 1 to column 0, which holds no total, so the panel must be emptied and
    // not keep the last number.
    QTest::keyClick(table, Qt::Key_Left);  // a table's name
    EXPECT_EQ(panel->text(), QString());
}

TEST_F(CompareWindowTest, ClosingWhileAWordIsEditedRunsNoHandlerOnTheClosedWindow) {
    // The editor commits its word while the dialog part of the window hides
    // it, after the Compare part is gone; under the undefined-behaviour
    // sanitizer a handler run then is a fault (the window tests are run
    // under the sanitizers from time to time).
    auto opened = open(QStringLiteral("ab"), {});
    opened->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opened.get()));
    QTableWidget* table = grid(*opened);
    table->setCurrentCell(0, 1);
    table->editItem(table->item(0, 1));
    auto* editor = opened->findChild<QLineEdit*>(QStringLiteral("edtWord"));
    ASSERT_NE(editor, nullptr);
    // The typed letter makes the editor's text differ from the cell, so a commit has a change to
    // signal.
    QTest::keyClicks(editor, QStringLiteral("c"));
    // The spy starts after the typing, so it counts what is signalled while the window closes. It
    // keeps its own list and can be read once the grid is gone.
    QSignalSpy committed(table, &QTableWidget::cellChanged);
    opened.reset();
    EXPECT_EQ(committed.count(), 1) << "the edit was committed as the window closed";
}

TEST_F(CompareWindowTest, TheActiveTableIsBoldAndBrokenTablesAreNamed) {
    // The value is no integer, so this table must be left out of the grid and named in the label
    // instead.
    dir.write("bad.tab", "a=x\r\n");
    auto opened = open(QStringLiteral("a"), dir.file("latin.tab"));
    CompareWindow& window = *opened;
    QTableWidget* table = grid(window);
    // The words' row and the three good tables; bad.tab gets no row.
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_FALSE(table->item(1, 0)->font().bold());
    EXPECT_TRUE(table->item(3, 0)->font().bold());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy chosen(&window, &CompareWindow::tableChosen);
    const auto doubleClick = [&](int row, int column) {
        // visualItemRect() answers in viewport coordinates, which is why the clicks go to the
        // viewport and not to the table.
        const QPoint at = table->visualItemRect(table->item(row, column)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(1, 1);
    doubleClick(0, 0);  // the words' row chooses nothing
    // The two double clicks give one signal, that of Greek's row.
    ASSERT_EQ(chosen.size(), 1);
    // The signal carries an index into tables().tables, not a grid row, which would be off by the
    // words' row.
    EXPECT_EQ(window.tables().tables.at(chosen[0][0].toUInt()).path, dir.file("Greek.tab"));
    // The bold name moves from latin to Greek in the open window, without the folder being opened
    // again.
    window.setActiveTable(dir.file("Greek.tab"));
    EXPECT_TRUE(grid(window)->item(1, 0)->font().bold());
    EXPECT_FALSE(grid(window)->item(3, 0)->font().bold());
    auto* leftOut = window.findChild<QLabel*>(QStringLiteral("lblLeftOut"));
    ASSERT_NE(leftOut, nullptr);
    // The message gives the full path and the text that failed to parse, so the user can find
    // both.
    EXPECT_EQ(leftOut->text(),
              QStringLiteral("Table left out: %1: 'x' is not a valid integer value").arg(QString::fromStdString(dir.file("bad.tab"))));
}

TEST_F(CompareWindowTest, CopyPutsTheSelectedCellsOnTheClipboardAsTabSeparatedLines) {
    auto opened = open(QStringLiteral("ab"), {});
    CompareWindow& window = *opened;
    grid(window)->item(0, 2)->setText(QStringLiteral("aa"));
    QCoreApplication::processEvents();
    // A known text on the clipboard first, so that a Copy that does nothing cannot pass.
    desktop.clipboard = QStringLiteral("before");
    QTableWidget* table = grid(window);
    // The selection is uneven on purpose: rows 1 and 2 in full up to column 2, then a single total
    // in row 3.
    table->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 2), true);
    table->item(3, 1)->setSelected(true);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    // Each row with a selection becomes a line that ends in a newline, with tabs between its
    // selected cells. Row 3 has one selected cell, so its line is a plain "3" with no tab for the
    // unselected name before it.
    EXPECT_EQ(desktop.clipboard, QStringLiteral("Greek\t3\t4\nhuge\t2147483647\toverflow\n3\n"));
}

// Types into the word cell of this column, a key at a time, reading the
// first table row's totals after each key; Return commits.
std::vector<std::vector<QString>> typeWord(QTableWidget* table, int column, const QString& text,
                                           bool replace = false) {
    // An editor closed before is gone first, so the one found is the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    table->setCurrentCell(0, column);
    table->editItem(table->item(0, column));
    auto* editor = table->findChild<QLineEdit*>(QStringLiteral("edtWord"));
    EXPECT_NE(editor, nullptr);
    std::vector<std::vector<QString>> seen;
    // The expectation above does not stop the function, so without an editor it returns an empty
    // list and the caller's comparison fails too.
    if (!editor) return seen;
    // With all text selected the first key replaces the old word; otherwise the keys are inserted
    // into what is there.
    if (replace) editor->selectAll();
    for (const QChar c : text) {
        // As a keyboard of any script types it.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        // sendEvent() delivers before it returns, and no events are processed afterwards, so the
        // totals read next must have been updated by the key itself. The line edit inserts the
        // event's text, so a key code of 0 does no harm.
        QApplication::sendEvent(editor, &press);
        std::vector<QString> row;
        // Starts below the words' row, so an entry of the result holds this column's totals from
        // the first table to the last.
        for (int r = 1; r < table->rowCount(); ++r) row.push_back(table->item(r, column)->text());
        seen.push_back(row);
    }
    return seen;
}

TEST_F(CompareWindowTest, TotalsFollowEveryKeyBeforeTheWordIsCommitted) {
    auto opened = open(QStringLiteral("ab"), {});
    CompareWindow& window = *opened;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The keys b, a, b build three words. Greek runs 1, 1+2=3, 3+1=4; huge runs 0, 2147483647 and
    // stays there, as b adds 0; latin runs 2, 2+1=3, 3+2=5.
    QTableWidget* table = grid(window);
    // Greek, huge, latin: a new word in the empty last column.
    EXPECT_EQ(typeWord(table, 2, QStringLiteral("bab")),
              (Rows{{"1", "0", "2"}, {"3", "2147483647", "3"}, {"4", "2147483647", "5"}}));
    // A column for the next word came with the first key.
    EXPECT_EQ(table->columnCount(), 4);
    // The word counts as one of the window's words although Return has not been pressed.
    EXPECT_EQ(window.words(), (std::vector<std::string>{"ab", "bab"}));
    // Equal totals are coloured while typing: Greek "ab" 3 and latin "ab" 3
    // share one.
    EXPECT_EQ(table->item(1, 1)->background(), table->item(3, 1)->background());
    EXPECT_NE(table->item(1, 1)->background().style(), Qt::NoBrush);
    QTest::keyClick(table->findChild<QLineEdit*>(QStringLiteral("edtWord")), Qt::Key_Return);
    QCoreApplication::processEvents();
    // Committing changes no total: the last column typed, 4, 2147483647 and 5, stands as it was
    // after the third key.
    EXPECT_EQ(cells(window), (Rows{{"table", "ab", "bab", ""},
                                   {"Greek", "3", "4", ""},
                                   {"huge", "2147483647", "2147483647", ""},
                                   {"latin", "3", "5", ""}}));

    // Retyping a word; while it is empty its totals are blank, not 0.
    EXPECT_EQ(typeWord(table, 1, QStringLiteral("b"), true), (Rows{{"1", "0", "2"}}));
    // Looked up again, because typeWord() opened a new editor for column 1.
    auto* editor = table->findChild<QLineEdit*>(QStringLiteral("edtWord"));
    // Removes the single b, so the editor is empty but still open and its column must stay.
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(table->item(1, 1)->text(), QString());
    EXPECT_EQ(table->item(3, 1)->text(), QString());
    // Escape gives the word back as it was committed.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // The keys had replaced "ab" for the time of the editing, so both the word and its totals,
    // Greek's 3 among them, have to come back.
    EXPECT_EQ(window.words(), (std::vector<std::string>{"ab", "bab"}));
    EXPECT_EQ(cells(window)[1], (std::vector<QString>{"Greek", "3", "4", ""}));
}

// Every total shows whole in its column, however it grew.
static void expectTotalsFit(QTableWidget* table) {
    for (int r = 1; r < table->rowCount(); ++r)
        for (int c = 1; c < table->columnCount(); ++c) {
            const QTableWidgetItem* cell = table->item(r, c);
            if (!cell || cell->text().isEmpty()) continue;
            EXPECT_GE(table->columnWidth(c), table->fontMetrics().horizontalAdvance(cell->text()))
                << cell->text().toStdString() << " in column " << c;
        }
}

TEST_F(CompareWindowTest, TheCalculatorsWordIsOneColumnThatFollowsItInPlace) {
    auto opened = open(QString(), {});
    CompareWindow& window = *opened;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.setWords({"bb"});
    window.followCalculator("a");
    EXPECT_EQ(cells(window), (Rows{{"table", "a", "bb", ""}, {"Greek", "2", "2", ""}, {"huge", "2147483647", "0", ""},
                                   {"latin", "1", "4", ""}}));
    // A word typed in the window keeps its editor while the calculator's changes.
    QTableWidget* table = grid(window);
    typeWord(table, 3, QStringLiteral("b"));
    QPointer<QLineEdit> editor = table->findChild<QLineEdit*>(QStringLiteral("edtWord"));
    ASSERT_TRUE(editor);
    for (const char* word : {"ab", "aab", "", "aab"}) window.followCalculator(word);
    EXPECT_TRUE(editor);
    EXPECT_EQ(window.words(), (std::vector<std::string>{"aab", "bb", "b"}));
    EXPECT_EQ(window.ownWords(), (std::vector<std::string>{"bb", "b"}));
    EXPECT_EQ(table->columnCount(), 5) << "names, three words and the empty one";
    EXPECT_EQ(cells(window)[3], (std::vector<QString>{"latin", "4", "4", "2", ""}));
    expectTotalsFit(table);
    // The calculator's word is not edited here; new words go after it.
    EXPECT_FALSE(table->item(0, 1)->flags() & Qt::ItemIsEditable);
    window.setWords({"b"});
    EXPECT_EQ(window.words(), (std::vector<std::string>{"aab", "b"}));
    // A screen reader names every column by its word.
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("aab"));
    EXPECT_EQ(table->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("b"));
}

TEST_F(CompareWindowTest, ColumnsWidenAsTotalsGrowWhileAWordIsTyped) {
    dir.write("wide.tab", "a=1000000\r\nb=20000000\r\n");
    auto opened = open(QString(), {});
    CompareWindow& window = *opened;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableWidget* table = grid(window);
    typeWord(table, 1, QStringLiteral("b"));
    expectTotalsFit(table);
    typeWord(table, 1, QStringLiteral("bbbbbb"));
    expectTotalsFit(table);
    window.followCalculator("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
    expectTotalsFit(table);
}

TEST_F(CompareWindowTest, WordsInAnyScriptAreTypedAndComparedWhole) {
    // Opened with an empty word, so there are no words yet and the first one typed goes into
    // column 1.
    auto opened = open({}, {});
    CompareWindow& window = *opened;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableWidget* table = grid(window);
    // Six Hebrew letters with five points. A point is a character of its own, so it arrives as a
    // separate key and must neither be dropped nor reordered.
    const QString pointed = QStringLiteral("\u05d1\u05bc\u05b0\u05e8\u05b5\u05d0\u05e9\u05b4\u05c1\u05d9\u05ea");
    typeWord(table, 1, pointed);
    QTest::keyClick(table->findChild<QLineEdit*>(QStringLiteral("edtWord")), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.words().size(), 1u);
    // words() holds UTF-8, so it is converted before it is compared with the typed text.
    EXPECT_EQ(QString::fromUtf8(window.words()[0]), pointed);
    EXPECT_EQ(table->item(0, 1)->text(), pointed);
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("0"));  // no letter of the Latin tables
    typeWord(table, 2, QStringLiteral("\u1f00\u03b3\u03ac\u03c0\u03b7"));
    // Counted without a Return, since a word joins the list while it is typed.
    EXPECT_EQ(window.words().size(), 2u);
    EXPECT_EQ(table->item(3, 2)->text(), QStringLiteral("0"));
}

// Adds word lists beside two of the three tables; huge has none. A list line is a value, an equals
// sign, the word and, after a bar, an optional note. Tests that need the lists call waitForLists()
// after showing the window.
class CompareStoredWords : public CompareWindowTest {
protected:
    void SetUp() override {
        CompareWindowTest::SetUp();
        // Both lists hold "ab" under the value 3, so a selected 3 must bring words from both and
        // keep the two entries apart by note and table.
        dir.write("latin.gdb", "00003=ab | first\r\n00002=b\r\n00004=bb | two\r\n");
        dir.write("Greek.gdb", "00003=ba | back\r\nnot a line of words\r\n00003=ab | greek ab\r\n");
    }

    // Waits for the word lists to be read.
    static void waitForLists(CompareWindow& window) {
        // Loading that is still queued gets the chance to begin here, since loading() would
        // otherwise be false before the work has started. The second round after the wait delivers
        // what was queued as it ended. The 20000 milliseconds are the longest wait, not a fixed
        // delay.
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(!window.loading(), 20000);
        QCoreApplication::processEvents();
    }

    static QTableView* storedGrid(CompareWindow& window) {
        // This grid is a view on a model, unlike the totals grid with its items, so its cells are
        // read through model indexes.
        return window.findChild<QTableView*>(QStringLiteral("grdStoredWords"));
    }

    // The stored words listed, as their four columns.
    static Rows listed(CompareWindow& window) {
        QAbstractItemModel* model = storedGrid(window)->model();
        Rows rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            // The columns are value, word, note and the name of the table whose list holds the
            // word.
            rows.emplace_back();
            for (int c = 0; c < model->columnCount(); ++c) rows.back().push_back(model->index(r, c).data().toString());
        }
        return rows;
    }

    static QString label(CompareWindow& window) {
        return window.findChild<QLabel*>(QStringLiteral("lblStoredWords"))->text();
    }
};

TEST_F(CompareStoredWords, SelectingATotalListsTheStoredWordsOfThatValueFromEveryList) {
    auto opened = open(QStringLiteral("ab"), {});
    CompareWindow& window = *opened;
    // The spies are attached after construction and still see the one beginning and the one end,
    // so loading starts later than the constructor.
    QSignalSpy begins(&window, &CompareWindow::loadingBegins);
    QSignalSpy ends(&window, &CompareWindow::loadingEnds);
    window.show();
    waitForLists(window);
    EXPECT_EQ(begins.size(), 1);
    EXPECT_EQ(ends.size(), 1);
    EXPECT_FALSE(window.findChild<QProgressBar*>(QStringLiteral("prgLoading"))->isVisible());

    grid(window)->setCurrentCell(1, 1);  // Greek "ab" = 3
    // The value decides and not the table: a total of Greek also brings latin's "ab". Rows are in
    // order of value, then word.
    EXPECT_EQ(listed(window), (Rows{{"00003", "ab", "first", "latin"},
                                    {"00003", "ab", "greek ab", "Greek"},
                                    {"00003", "ba", "back", "Greek"}}));
    EXPECT_EQ(label(window), QStringLiteral("Stored words of value 3: 3"));

    // Widened by one: 2 to 4, sorted as a value report.
    window.findChild<QSpinBox*>(QStringLiteral("spnSpread"))->setValue(1);
    // The range is 3-1 to 3+1, which adds latin's "b" of 2 and "bb" of 4 to the three words of
    // value 3.
    EXPECT_EQ(listed(window), (Rows{{"00002", "b", "", "latin"},
                                    {"00003", "ab", "first", "latin"},
                                    {"00003", "ab", "greek ab", "Greek"},
                                    {"00003", "ba", "back", "Greek"},
                                    {"00004", "bb", "two", "latin"}}));
    EXPECT_EQ(label(window), QStringLiteral("Stored words of value 2 to 4: 5"));

    // The overflow, the words' row and the names list nothing.
    for (auto [row, column] : {std::pair{2, 1}, std::pair{0, 1}, std::pair{3, 0}}) {
        // The spread is still 1 at this point. For huge's 2147483647 in cell 2, 1 the upper end of
        // the range would therefore pass the largest 32-bit int.
        grid(window)->setCurrentCell(row, column);
        EXPECT_TRUE(listed(window).empty()) << row << "," << column;
    }

    // A double click on a stored word hands it to the calculator.
    grid(window)->setCurrentCell(3, 1);
    // Back to the exact value, so the list is again the three words of 3 and its third row is
    // "ba".
    window.findChild<QSpinBox*>(QStringLiteral("spnSpread"))->setValue(0);
    QSignalSpy chosen(&window, &CompareWindow::storedWordChosen);
    QTableView* view = storedGrid(window);
    // Row 2 and column 1 are the third stored word and its word column, in viewport coordinates as
    // the clicks need them.
    const QPoint at = view->visualRect(view->model()->index(2, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toString(), QStringLiteral("ba"));
    // With the table it is stored for, so the calculator evaluates it there.
    EXPECT_EQ(window.tables().tables[static_cast<size_t>(chosen[0][1].toInt())].name, "Greek");
}

TEST_F(CompareStoredWords, ATypedValueListsItsStoredWordsAndTheSelectionStaysWhenATableIsMadeActive) {
    auto opened = open(QStringLiteral("ab"), {});
    CompareWindow& window = *opened;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    waitForLists(window);
    auto* value = window.findChild<QLineEdit*>(QStringLiteral("edtStoredValue"));
    ASSERT_NE(value, nullptr);
    // No total of the grid is worth 4: typed, its stored words are listed.
    value->setFocus();
    QTest::keyClicks(value, QStringLiteral("4"));
    EXPECT_EQ(listed(window), (Rows{{"00004", "bb", "two", "latin"}}));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblNumber"))->text().left(2), QStringLiteral("4:"));
    // Not a number: nothing listed, and the box says what to do.
    QTest::keyClicks(value, QStringLiteral("x"));
    EXPECT_TRUE(listed(window).empty());
    // Selecting a total lists its words and shows it in the box.
    grid(window)->setFocus();
    grid(window)->setCurrentCell(1, 1);  // Greek "ab" = 3
    EXPECT_EQ(value->text(), QStringLiteral("3"));
    EXPECT_EQ(listed(window).size(), 3u);
    // Values are read as numbers, not digit by digit with their zeros.
    QAbstractItemModel* model = storedGrid(window)->model();
    EXPECT_EQ(model->index(0, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("3"));
    // The calculator making a table active keeps the selection and its words.
    window.setActiveTable(dir.file("Greek.tab"));
    EXPECT_EQ(grid(window)->currentRow(), 1);
    EXPECT_EQ(grid(window)->currentColumn(), 1);
    EXPECT_EQ(listed(window).size(), 3u);
    EXPECT_TRUE(grid(window)->item(1, 0)->font().bold());
}

TEST_F(CompareStoredWords, ALongWordTakesTheWidthThatShortColumnsLeave) {
    const std::string verse(40, 'a');
    dir.write("latin.gdb", "00040=" + verse + " | v\r\n");
    dir.write("Greek.gdb", "");
    auto opened = open(QString::fromStdString(verse), {});
    CompareWindow& window = *opened;
    window.resize(700, 560);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    waitForLists(window);
    grid(window)->setCurrentCell(3, 1);  // latin: 40
    ASSERT_EQ(listed(window).size(), 1u);
    QTableView* view = storedGrid(window);
    const int word = view->columnWidth(1);
    EXPECT_GE(word, view->fontMetrics().horizontalAdvance(QString::fromStdString(verse)));
    EXPECT_GT(word, view->columnWidth(3)) << "the table's name is short";
    int sum = 0;
    for (int c = 0; c < 4; ++c) sum += view->columnWidth(c);
    EXPECT_LE(sum, view->viewport()->width());
}

TEST_F(CompareWindowTest, KeysTypedInGoIntoTheWordEditedOrTheOneLastTypedIn) {
    auto opened = open(QStringLiteral("ab"), {});
    CompareWindow& window = *opened;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy typedIn(&window, &CompareWindow::wordTypedIn);
    // No word typed in yet: a new word.
    window.typeIntoWord(QStringLiteral("b"));
    // Without an open editor the first key has to open one in the empty column, and it is reported
    // once as a word typed in.
    EXPECT_EQ(typedIn.size(), 1);
    window.typeIntoWord(QStringLiteral("a"));
    QTableWidget* table = grid(window);
    // The editor is fetched as the widget of the current cell, which also shows that typing in
    // made the word's cell the current one.
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(table->currentIndex()));
    ASSERT_NE(editor, nullptr);
    // The second key was added after the first, so it went into the open editor and did not start
    // another word.
    EXPECT_EQ(editor->text(), QStringLiteral("ba"));
    EXPECT_EQ(window.words(), (std::vector<std::string>{"ab", "ba"}));
    // Totals follow, as for keys of the keyboard: Greek b=1, a=2.
    EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("3"));
    // Once the editor is closed, the keys go on in the word last typed in.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    window.typeIntoWord(QStringLiteral("א"));
    // The letter is appended to "ba" and does not replace it or begin a third word. D7 90 is its
    // UTF-8 form.
    EXPECT_EQ(window.words(), (std::vector<std::string>{"ab", "ba\xD7\x90"}));
}

TEST_F(CompareStoredWords, TypedDigitsInThePlusMinusBoxAreTakenWhenTypingPauses) {
    auto opened = open(QStringLiteral("ab"), {});
    CompareWindow& window = *opened;
    window.show();
    waitForLists(window);
    grid(window)->setCurrentCell(1, 1);  // Greek "ab" = 3
    ASSERT_EQ(label(window), QStringLiteral("Stored words of value 3: 3"));

    auto* spread = window.findChild<QSpinBox*>(QStringLiteral("spnSpread"));
    spread->setFocus();
    spread->selectAll();
    // The selected 0 is replaced, so the box passes through 1 on its way to 12; a list filled at
    // each key would show 2 to 4 in between.
    QTest::keyClicks(spread, "12");
    // Each key is in the box at once; the list waits for the pause.
    EXPECT_EQ(spread->text(), QStringLiteral("\u00b112"));
    // Read with no wait after the keys, so the list must still be that of the old spread.
    EXPECT_EQ(label(window), QStringLiteral("Stored words of value 3: 3"));
    // 3-12=-9 and 3+12=15. The count is one more than the five well-formed lines of the two lists,
    // so this range takes in an entry that 2 to 4 does not.
    EXPECT_TRUE(QTest::qWaitFor([&] { return label(window) == QStringLiteral("Stored words of value -9 to 15: 6"); }))
        << label(window).toStdString();
    EXPECT_EQ(spread->value(), 12);

    // Enter takes the typed value without waiting.
    spread->selectAll();
    QTest::keyClicks(spread, "0");
    QTest::keyClick(spread, Qt::Key_Return);
    // No events are processed between Return and this check, so the list has to be filled within
    // the key's own handling.
    EXPECT_EQ(label(window), QStringLiteral("Stored words of value 3: 3"));
}

TEST_F(CompareStoredWords, AListIsReadOnceAndAgainWhenItChanges) {
    {
        // This window is closed at the end of the block, but the indexes belong to the fixture and
        // are handed to the next window as well.
        auto opened = open(QStringLiteral("ab"), {});
        opened->show();
        waitForLists(*opened);
    }
    // Opened again: nothing to read.
    auto opened = open(QStringLiteral("ab"), {});
    CompareWindow& window = *opened;
    // Attached before the window is shown, so a load started by showing it would be counted.
    QSignalSpy begins(&window, &CompareWindow::loadingBegins);
    window.show();
    waitForLists(window);
    EXPECT_EQ(begins.size(), 0);
    grid(window)->setCurrentCell(3, 1);  // latin "ab" = 3
    // The first window's reading serves here: "ab" twice and "ba" are listed although nothing was
    // loaded.
    EXPECT_EQ(listed(window).size(), 3u);

    // Changed on disk: read again when a total is selected.
    dir.write("latin.gdb", "00003=ab | first\r\n00003=cab | added\r\n");
    // Moves from latin's row to Greek's. The value is 3 in both, so it is the new selection, not a
    // new value, that makes the window look at the files again.
    grid(window)->setCurrentCell(1, 1);
    waitForLists(window);
    // One load covers the change, and the unchanged Greek list causes no second one.
    EXPECT_EQ(begins.size(), 1);
    EXPECT_EQ(listed(window), (Rows{{"00003", "ab", "first", "latin"},
                                    {"00003", "ab", "greek ab", "Greek"},
                                    {"00003", "ba", "back", "Greek"},
                                    {"00003", "cab", "added", "latin"}}));
}

TEST_F(CompareStoredWords, ATableAndItsListRemovedWhileTheWindowIsOpenAreLeftOutWithoutAFault) {
    auto opened = open(QStringLiteral("ab"), {});
    CompareWindow& window = *opened;
    window.show();
    waitForLists(window);
    // Removed after the lists were read, so the window still has both the table and its words in
    // memory.
    std::filesystem::remove(dir.path() / "latin.tab");
    std::filesystem::remove(dir.path() / "latin.gdb");

    // A total selected lists only the words of the lists still there.
    grid(window)->setCurrentCell(1, 1);  // Greek "ab" = 3
    waitForLists(window);
    // Latin's "ab" of value 3 was listed before and must go, since its list is no longer on disk.
    EXPECT_EQ(listed(window), (Rows{{"00003", "ab", "greek ab", "Greek"}, {"00003", "ba", "back", "Greek"}}));

    // The folder read again (All systems and back): the table is gone from the rows.
    auto* all = window.findChild<QCheckBox*>(QStringLiteral("chkAllSystems"));
    // There are no other folders here, so both settings cover the same one and the toggling serves
    // to have it read again.
    all->setChecked(true);
    all->setChecked(false);
    waitForLists(window);
    std::vector<std::string> names;
    for (const auto& table : window.tables().tables) names.push_back(table.name);
    EXPECT_EQ(std::count(names.begin(), names.end(), "latin"), 0);
    // Exactly one, so the repeated reading neither loses a table nor adds it twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Greek"), 1);
}

TEST_F(CompareStoredWords, JunkAndUnreadableListsGiveAClearMessageAndTheRestIsListed) {
    std::string junk;
    // The factor 37 is odd, so the bytes run through all 256 values, line ends and zero bytes
    // included, starting 11, 48, 85. The junk is the same on every run.
    for (int i = 0; i < 20000; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
    dir.write("latin.gdb", junk);
    // A folder with the list's name exists but cannot be read as a file, and this does not depend
    // on the rights of the user who runs the test.
    std::filesystem::create_directory(dir.file("huge.gdb"));
    auto opened = open(QStringLiteral("ab"), {});
    CompareWindow& window = *opened;
    window.show();
    waitForLists(window);
    grid(window)->setCurrentCell(1, 1);
    const Rows rows = listed(window);
    // A lower bound, which leaves room for whatever the junk yields. It also guards the access to
    // the first row.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<QString>{"00003", "ab", "greek ab", "Greek"}));
    // The text is compared up to the opening bracket, so the reason given after the path is left
    // open.
    EXPECT_TRUE(label(window).contains(QStringLiteral(
        "The word lists of these tables could not be read and were left out:\n%1 (").arg(QString::fromStdString(dir.file("huge.gdb")))))
        << label(window).toStdString();
}

TEST_F(CompareWindowTest, AllSystemsAddsEveryFoldersTablesOnceAndIsReported) {
    TempDir other;
    other.write("coptic.tab", "a=7\r\n");
    // Differs from latin.tab in letter case alone and lies in another folder, so it is a table of
    // its own and must not be taken for a duplicate.
    other.write("Latin.TAB", "a=9\r\n");
    // The fixture's folder is passed among the others too, so the list for all systems names it
    // twice.
    auto opened = open(QStringLiteral("a"), {}, {other.path().string(), dir.path().string()});
    CompareWindow& window = *opened;
    EXPECT_FALSE(window.allSystems());
    // The other folder is known to the window but stays out until the box is ticked: the words'
    // row and three tables.
    EXPECT_EQ(grid(window)->rowCount(), 4);
    QSignalSpy changed(&window, &CompareWindow::allSystemsChanged);
    window.findChild<QCheckBox*>(QStringLiteral("chkAllSystems"))->click();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed[0][0].toBool());
    std::vector<QString> names;
    for (const auto& row : cells(window)) names.push_back(row[0] + "=" + row[1]);
    // The three working tables come first and once, though their folder is listed twice. The other
    // folder's two follow, the one ending in .TAB included.
    EXPECT_EQ(names, (std::vector<QString>{"table=a", "Greek=2", "huge=2147483647", "latin=1", "coptic=7", "Latin=9"}));

    auto again = open(QStringLiteral("a"), {}, {other.path().string()}, true);
    EXPECT_TRUE(again->allSystems());
    // Opened with the setting on, it shows all at once: the words' row, three tables and two more.
    EXPECT_EQ(grid(*again)->rowCount(), 6);
}

TEST_F(CompareWindowTest, ExportWritesTheCsvOfTheCommandLineAndAsksBeforeReplacing) {
    // A comma and quotes in the word test the quoting. They have no key, so the totals are those
    // of "ab".
    auto opened = open(QStringLiteral("a,\"b\""), {});
    CompareWindow& window = *opened;
    grid(window)->item(0, 2)->setText(QStringLiteral("aa"));
    QCoreApplication::processEvents();
    TempDir out;
    const std::string target = out.file("totals.csv");
    // Queued before the click, because the file dialog is answered while the click is being
    // handled.
    prompts.expectSaveFile(QString::fromStdString(target), QStringLiteral("CSV File|*.csv"));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnExport")), Qt::LeftButton);
    // A field with a comma or quotes is put in quotes and its own quotes are doubled, so a,"b"
    // becomes "a,""b""". The empty last column of the grid is not written.
    const std::string csv =
        "table,\"a,\"\"b\"\"\",aa\r\nGreek,3,4\r\nhuge,2147483647,overflow\r\nlatin,3,2\r\n";
    EXPECT_EQ(TempDir::read(target), csv);

    // Replacing asks; No leaves the file as it was, Cancel writes nothing.
    out.write("totals.csv", "keep");
    prompts.expectSaveFile(QString::fromStdString(target));
    prompts.expectQuestion(QString::fromStdString(target) + " already exists. Do you want to replace it?", Answer::No);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnExport")), Qt::LeftButton);
    EXPECT_EQ(TempDir::read(target), "keep");
    // An empty file name stands for Cancel; no question may follow it.
    prompts.expectSaveFile(QString());
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnExport")), Qt::LeftButton);
    // The folder still holds the one file, so the declined and the cancelled export left nothing
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 1);
}

TEST_F(CompareWindowTest, ExportToAFolderThatCannotTakeItSaysWhy) {
    auto opened = open(QStringLiteral("a"), {});
    // The folder in the path does not exist, so the file cannot be created.
    const std::string target = dir.file("no such folder/totals.csv");
    prompts.expectSaveFile(QString::fromStdString(target));
    // Only the start of the message is fixed; the reason that follows the path is not compared.
    prompts.expectErrorStartingWith(QStringLiteral("Cannot create file ") + QString::fromStdString(target));
    opened->exportCsv();
    // The failed export must not create the folder and the file on its own.
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(CompareWindowTest, F1OpensTheWindowsHelpPageWhichIsShipped) {
    auto opened = open(QStringLiteral("a"), {});
    opened->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opened.get()));
    QTest::keyClick(opened.get(), Qt::Key_F1);
    EXPECT_EQ(desktop.helpTopics, (std::vector<int>{kHelpCompare}));
    const QString page = helpPageOf(kHelpCompare);
    // The window needs a page of its own and not the general index page.
    EXPECT_NE(page, QStringLiteral("index.html"));
    EXPECT_TRUE(std::filesystem::exists(test_paths::sourceFolder() / "data/help" / page.toStdString()));
}

TEST_F(CompareWindowTest, EveryControlsHintIsPassedOnForTheMessagePanel) {
    auto opened = open(QStringLiteral("a"), {});
    opened->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(opened.get()));
    QSignalSpy hints(opened.get(), &CompareWindow::hint);
    int hinted = 0;
    for (QWidget* control : opened->findChildren<QWidget*>()) {
        if (control->statusTip().isEmpty() || !control->isVisible()) continue;
        SCOPED_TRACE(control->objectName().toStdString());
        ++hinted;
        test::pointerEnters(*control);
        ASSERT_FALSE(hints.isEmpty());
        EXPECT_EQ(hints.takeLast()[0].toString(), control->statusTip());
        test::pointerLeaves(*control);
        ASSERT_FALSE(hints.isEmpty());
        EXPECT_EQ(hints.takeLast()[0].toString(), QString());
    }
    // All systems, the grid, the value and ± boxes, the stored words, Search in Text, Copy and Export.
    EXPECT_EQ(hinted, 8);
}

// Builds a folder of its own with 300 tables, to see that faults in some do not disturb the rest
// and that comparing does not alter a file.
TEST_F(CompareWindowTest, HundredsOfTablesWithBrokenOnesAreComparedAndEachBrokenOneNamedOnce) {
    TempDir many;
    for (int i = 0; i < 300; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "t%03d.tab", i);
        // Every 25th table is broken: 0, 25 and so on to 275, twelve in all. The others give a
        // their own number, so t002 totals 2.
        many.write(name, i % 25 == 0 ? std::string("a=x\r\n") : "a=" + std::to_string(i) + "\r\n");
        // Every third table gets a list of bytes that are not valid UTF-8 and a line with neither
        // value nor word. The first four characters of the file name, such as t003, are the name
        // without its ending.
        if (i % 3 == 0) many.write(std::string(name).substr(0, 4) + ".gdb", std::string(300, '\xff') + "\r\n=\r\n");
    }
    const auto before = [&] {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(many.path()))
            files.push_back(entry.path().filename().string() + ":" + std::to_string(entry.file_size()));
        // A directory iterator gives no fixed order, so the entries are sorted before two listings
        // are compared.
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<std::string> listing = before();
    CompareFolders folders{{many.path().string()}, {many.path().string()}};
    // Built directly, since open() would use the fixture's own folder.
    CompareWindow window(prompts, desktop, indexes, folders, false, QStringLiteral("a"), {});
    window.show();
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(!window.loading(), 20000);
    // The words' row and 300 tables less the 12 broken ones, 289 rows.
    EXPECT_EQ(grid(window)->rowCount(), 1 + 300 - 12);
    const QString leftOut = window.findChild<QLabel*>(QStringLiteral("lblLeftOut"))->text();
    EXPECT_EQ(leftOut.count(QStringLiteral("Table left out: ")), 12);
    EXPECT_EQ(leftOut.count(QStringLiteral("t025.tab")), 1);
    // A total is selected first, so that its column disappears from under the selection when the
    // word is emptied.
    grid(window)->setCurrentCell(2, 1);
    grid(window)->item(0, 1)->setText(QString());  // an empty word: no column, nothing listed
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.words().empty());
    // What remains is the names and the empty column for a new word.
    EXPECT_EQ(grid(window)->columnCount(), 2);
    // Names and sizes are compared, so a file added, removed or changed in length would show.
    EXPECT_EQ(before(), listing);  // nothing was written
}

// Without a mouse: Tab, Shift+Tab and Ctrl+Tab move on from both grids in
// the window's order, Enter on a table's row makes it active and Enter on a
// stored word calculates it, as the double clicks do.
TEST_F(CompareStoredWords, EveryControlAndCommandIsReachedFromTheKeyboard) {
    auto opened = open(QStringLiteral("ab"), {});
    CompareWindow& window = *opened;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    waitForLists(window);
    QTableWidget* totals = grid(window);
    QTableView* stored = storedGrid(window);
    auto* spread = window.findChild<QSpinBox*>(QStringLiteral("spnSpread"));
    auto* value = window.findChild<QLineEdit*>(QStringLiteral("edtStoredValue"));
    // Shift+Tab arrives from the desktop as Backtab, which QTest cannot type.
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = {}) {
        if (key == Qt::Key_Backtab) {
            QKeyEvent down(QEvent::KeyPress, key, modifiers);
            QKeyEvent up(QEvent::KeyRelease, key, modifiers);
            QApplication::sendEvent(QApplication::focusWidget(), &down);
            QApplication::sendEvent(QApplication::focusWidget(), &up);
        } else {
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        }
        QCoreApplication::processEvents();
    };
    const auto focused = [] { return QApplication::focusWidget(); };

    totals->setFocus();
    totals->setCurrentCell(1, 1);  // Greek "ab" = 3
    ASSERT_EQ(focused(), totals);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), value) << "Tab leaves the totals";
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), spread);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), stored);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), spread) << "Shift+Tab leaves the stored words";
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), totals);
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focused(), value) << "Ctrl+Tab leaves the totals";
    stored->setFocus();
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focused(), spread) << "Ctrl+Shift+Tab leaves the stored words";

    // Enter on a total of Greek's row makes Greek active; on the words' row nothing.
    QSignalSpy tableChosen(&window, &CompareWindow::tableChosen);
    totals->setFocus();
    totals->setCurrentCell(1, 1);
    press(Qt::Key_Return);
    ASSERT_EQ(tableChosen.size(), 1);
    EXPECT_EQ(window.tables().tables.at(tableChosen[0][0].toUInt()).path, dir.file("Greek.tab"));
    totals->setCurrentCell(0, 1);
    press(Qt::Key_Return);
    EXPECT_EQ(tableChosen.size(), 1);

    // Down to the third stored word of value 3 and Enter: it is calculated.
    totals->setCurrentCell(1, 1);
    QSignalSpy wordChosen(&window, &CompareWindow::storedWordChosen);
    stored->setFocus();
    stored->setCurrentIndex(stored->model()->index(0, 1));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Enter);
    ASSERT_EQ(wordChosen.size(), 1);
    EXPECT_EQ(wordChosen[0][0].toString(), QStringLiteral("ba"));
}

}  // namespace
}  // namespace numerel
