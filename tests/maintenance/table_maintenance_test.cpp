// The Table Maintenance tab's commands as a user meets them: Edit Values,
// Edit Words, Recalculate, Delete, New Table and Edit Font Mapping, each
// reached from the calculator's Table Maintenance command.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

#include "platform/field_isolation.h"
#include "core/text.h"
#include "maintenance/new_table_files.h"
#include "windows/text_editor.h"
#include "tests/support/numerel_program_fixture.h"

namespace numerel {
namespace {

// A small sample map in the program folder, so that new maps can be told apart.
const char* const kSampleMap = "; sample map\r\nFont=Arial\r\n";
// The lines of kSampleMap without their line ends; a map made from the sample begins with them.
const Lines kSampleLines{"; sample map", "Font=Arial"};
// The lines of letters.tab in file order. The sums in the tests come from here: bath is 2 + 1 +
// 100 + 8 = 111, and a letter without a line, such as x, counts 0.
const Lines kLettersLines{"a=1", "b=2", "c=3", "d=4", "e=5", "h=8", "t=100", "j=10"};

class TableMaintenanceTest : public NumerelProgramTest {
protected:
    void SetUp() override {
        NumerelProgramTest::SetUp();
        // New font maps are built from this file, so it has to be there before a command makes
        // one; two tests remove it to see the failure.
        temp.write("Numerel program/sample.map", kSampleMap);
        calcTable = data("Test/letters.tab");
    }

    // Starts on the letters table with this word list (none: no file) and
    // opens the Table Maintenance tab from the calculator's menu.
    void startWithWords(const char* words) {
        // A null pointer means that no word list file exists, which is a different case from an
        // empty file.
        if (words) temp.write("Numerel program/Data/Test/letters.gdb", words);
        startOn(calcTable);
        action("TableMaintenance1")->trigger();
    }

    QListWidget* maintenanceList() { return in<QListWidget>(utilities(), "flbTSelectActiveTable"); }
    void press(const char* button) { QTest::mouseClick(in<QPushButton>(utilities(), button), Qt::LeftButton); }
    QAction* menuItem(const char* name) { return in<QAction>(utilities(), name); }

    static QPlainTextEdit* editorText(QDialog& editor) { return editor.findChild<QPlainTextEdit*>("memEdit"); }
    static Lines shownLines(QDialog& editor) {
        // As read: the marks that keep right-to-left fields in order are not seen.
        return splitLines(withoutIsolationMarks(editorText(editor)->toPlainText()).toStdString());
    }
    // Replaces the editor's whole text as typing would, which marks it modified.
    static void retype(QDialog& editor, const QString& text) {
        QPlainTextEdit* memo = editorText(editor);
        ASSERT_NE(memo, nullptr);
        memo->selectAll();
        memo->textCursor().insertText(text);
    }
    static Lines sorted(Lines lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    Lines memoryWords() { return sorted(state().Words.lines().lines()); }
    static Lines fileLines(const std::string& path) { return splitLines(readFileBytes(path).bytes); }
    int32_t calcOf(const QString& word) {
        enter(word);
        click("btnCCalculate");
        return number().toInt();
    }
    void storeWord(const QString& word) {
        enter(word);
        click("btnCAddWord");
    }
};

// ---------------------------------------------------------------- Edit Values

TEST_F(TableMaintenanceTest, EditValuesWithoutAChangeReloadsAndRecalculatesNothing) {
    startWithWords("00999=bath | stale\r\n");
    // Changed behind the program's back: only a reload would take b=20.
    temp.write("Numerel program/Data/Test/letters.tab", "a=1\r\nb=20\r\nh=8\r\nt=100\r\n");
    prompts.expectModal(q(calcTable), [&](QDialog& editor) {
        // The editor reads the file and so shows b=20, while the calculator still has b=2 from the
        // start.
        EXPECT_EQ(shownLines(editor), (Lines{"a=1", "b=20", "h=8", "t=100"}));
        EXPECT_TRUE(state().Busy) << "busy while the editor is open";
    });
    // A double click on the list runs Edit Values.
    QListWidgetItem* entry = maintenanceList()->findItems("letters.tab", Qt::MatchExactly).value(0);
    // value(0) gives a null pointer when the list has no such entry, so this has to be checked
    // before the item's place is asked for.
    ASSERT_NE(entry, nullptr);
    const QPoint at = maintenanceList()->visualItemRect(entry).center();
    QTest::mouseClick(maintenanceList()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(maintenanceList()->viewport(), Qt::LeftButton, {}, at);
    prompts.expectAllAnswered();
    EXPECT_FALSE(state().Busy);
    EXPECT_EQ(state().Words.lines().lines(), Lines{"00999=bath | stale"}) << "no recalculation";
    EXPECT_FALSE(state().Words.changed());
    // 1 + 2 + 100 + 8 with the values loaded at the start. A reload would have given 129, and a
    // recalculation would have replaced the stale 00999.
    EXPECT_EQ(calcOf("bath"), 111) << "the table was not reloaded";
}

TEST_F(TableMaintenanceTest, EditValuesWithAChangeWritesReloadsAndRecalculates) {
    startWithWords("00999=bath | stale\r\n00012=dec | gone\r\n");
    prompts.expectModal(q(calcTable), [&](QDialog& editor) {
        EXPECT_EQ(shownLines(editor), kLettersLines);
        retype(editor, "a=1\nb=20\nh=8\nt=100\n");
    });
    menuItem("Values1")->trigger();
    prompts.expectAllAnswered();
    EXPECT_EQ(fileLines(calcTable), (Lines{"a=1", "b=20", "h=8", "t=100"}));
    // bath is now 20 + 1 + 100 + 8 = 129. The new table has no d, e or c, so dec comes to 0 and is
    // dropped from the list.
    EXPECT_EQ(memoryWords(), Lines{"00129=bath | stale"}) << "recalculated, and dec is worth 0 now";
    EXPECT_TRUE(state().Words.changed()) << "written at the next save";
    EXPECT_EQ(calcOf("bath"), 129);
    EXPECT_FALSE(state().Busy);

    // The recalculated words are still in memory here; leaving the program is what writes them.
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(wordList(), Lines{"00129=bath | stale"});
}

// A Hebrew table with one note in Latin-1: its keys are shown as letters
// and, converted, written once in UTF-8, never twice.
TEST_F(TableMaintenanceTest, EditValuesOfAHebrewTableWithALatin1NoteKeepsEveryKey) {
    const std::string hebrew = data("Test/hebrew.tab");
    temp.write(fs::relative(hebrew, temp.path()).string(), "; note by Jos\xe9\r\n\xd7\x90=1\r\n\xd7\x91=2\r\n");
    calcTable = hebrew;
    startWithWords(nullptr);
    prompts.expectModal(q(hebrew), [&](QDialog& editor) {
        EXPECT_EQ(shownLines(editor), (Lines{"; note by Jos\xc3\xa9", "\xd7\x90=1", "\xd7\x91=2"}));
        editorText(editor)->moveCursor(QTextCursor::End);
        editorText(editor)->insertPlainText(QString::fromUtf8("\xd7\x92=3\n"));
        prompts.expectQuestion(q(hebrew) + " holds lines in Latin-1 among lines in UTF-8. Convert the Latin-1 lines "
                                           "to UTF-8 too?",
                               Answer::Yes);
    });
    menuItem("Values1")->trigger();
    prompts.expectAllAnswered();
    EXPECT_EQ(readFileBytes(hebrew).bytes, "; note by Jos\xc3\xa9\r\n\xd7\x90=1\r\n\xd7\x91=2\r\n\xd7\x92=3\r\n");
    EXPECT_EQ(calcOf(QString::fromUtf8("\xd7\x90\xd7\x91\xd7\x92")), 6);
}

// Edit Words of a list that mixes UTF-8 and Latin-1 lines: every word
// comes back once, in UTF-8.
TEST_F(TableMaintenanceTest, EditWordsOfAMixedListConvertsTheLatin1LinesAndDropsNoWord) {
    startWithWords("00006=abc | na\xefve\r\n00111=bath | caf\xc3\xa9\r\n");
    const std::string file = wordListOf(calcTable);
    prompts.expectModal(q(file), [&](QDialog& editor) {
        EXPECT_EQ(shownLines(editor), (Lines{"00006=abc | na\xc3\xafve", "00111=bath | caf\xc3\xa9"}));
        editorText(editor)->moveCursor(QTextCursor::End);
        editorText(editor)->insertPlainText(QString::fromUtf8("00001=\xd7\x90 |\n"));
        prompts.expectQuestion(q(file) + " holds lines in Latin-1 among lines in UTF-8. Convert the Latin-1 lines to "
                                         "UTF-8 too?",
                               Answer::Yes);
    });
    press("btnWords");
    prompts.expectAllAnswered();
    EXPECT_EQ(readFileBytes(file).bytes, "00001=\xd7\x90 |\r\n00006=abc | na\xc3\xafve\r\n00111=bath | caf\xc3\xa9\r\n");
    EXPECT_EQ(memoryWords(), (Lines{"00006=abc | na\xc3\xafve", "00111=bath | caf\xc3\xa9"}));
}

TEST_F(TableMaintenanceTest, ATableTooLargeForTheEditorIsRefusedUnchanged) {
    startWithWords(nullptr);
    // Grows in steps of 5 bytes to the first size above the limit. It is written after the start,
    // so the calculator has loaded the normal table and only the editor meets the large one.
    std::string huge;
    while (huge.size() <= kEditorCapacityBytes) huge += "a=1\r\n";
    temp.write("Numerel program/Data/Test/letters.tab", huge);
    prompts.expectError(QString::fromLatin1(kEditorCapacityMessage));
    press("btnValues");
    EXPECT_EQ(readFileBytes(calcTable).bytes.size(), huge.size());
    EXPECT_FALSE(state().Busy);
}

// ---------------------------------------------------------------- Edit Words

TEST_F(TableMaintenanceTest, EditWordsShowsUnsavedWordsAndRecalculatesTheEdit) {
    startWithWords("00111=bath |\r\n");
    // Puts one word in memory that the file lacks. The editor has to show both, or saving the edit
    // would lose abc.
    storeWord("abc");  // not yet in the file
    const std::string file = wordListOf(calcTable);
    prompts.expectModal(q(file), [&](QDialog& editor) {
        EXPECT_EQ(sorted(shownLines(editor)), (Lines{"00006=abc |", "00111=bath |"}));
        retype(editor, "bath | washing\nxyz\n00001=abc\n");
    });
    press("btnWords");
    prompts.expectAllAnswered();
    // The file keeps the typed lines, in sorted order and without new values. Recalculation
    // happens in memory: abc goes from 00001 to 00006, bath gets 00111, and xyz comes to 0 and
    // disappears. File and memory therefore differ until the next save.
    EXPECT_EQ(sorted(fileLines(file)), (Lines{"00001=abc", "bath | washing", "xyz"})) << "saved as typed, sorted";
    EXPECT_EQ(memoryWords(), (Lines{"00006=abc", "00111=bath | washing"}));
    EXPECT_FALSE(state().Busy);
}

TEST_F(TableMaintenanceTest, EditWordsOfALatin1ListAsksBeforeHebrewAndYesWritesEveryLineInUtf8) {
    // The bytes EF and E9 are letters in Latin-1 but do not form valid UTF-8 where they stand
    // here. The string stays in a variable because its bytes are compared with the file again
    // below.
    const std::string latin1 = "00006=abc | na\xefve\r\n00111=bath | caf\xe9\r\n";
    startWithWords(latin1.c_str());
    const std::string file = wordListOf(calcTable);
    const QString question =
        q(file) + " is Latin-1 text, which cannot hold all the characters typed. Convert the whole file to UTF-8?";
    // The letter alef is above U+00FF, the last character Latin-1 can hold, so this one line makes
    // the file impossible to save in its old encoding.
    const QString alefLine = QString::fromUtf8("00001=\xd7\x90 |");

    // No: the editor stays open with nothing written; with the letter taken
    // back it closes unchanged, and still nothing is written.
    prompts.expectModal(q(file), [&](QDialog& editor) {
        editorText(editor)->moveCursor(QTextCursor::End);
        editorText(editor)->insertPlainText(alefLine);
        prompts.expectQuestion(question, Answer::No);
        // Closing is what raises the question. After No the editor must still be open, so that the
        // typed text is not lost.
        editor.close();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(readFileBytes(file).bytes, latin1);
        // Undo brings the document back to its unmodified state, so the close that follows has
        // nothing to save and does not ask again.
        editorText(editor)->undo();
    });
    press("btnWords");
    prompts.expectAllAnswered();
    EXPECT_EQ(readFileBytes(file).bytes, latin1);

    // Yes: the whole file in UTF-8, every line of it.
    prompts.expectModal(q(file), [&](QDialog& editor) {
        editorText(editor)->moveCursor(QTextCursor::End);
        editorText(editor)->insertPlainText(alefLine);
        prompts.expectQuestion(question, Answer::Yes);
    });
    press("btnWords");
    prompts.expectAllAnswered();
    // EF has become C3 AF and E9 has become C3 A9, so the old lines are converted and not merely
    // copied. The new line was typed last but sorts first by its value, and it gets a line end
    // like the others.
    EXPECT_EQ(readFileBytes(file).bytes, "00001=\xd7\x90 |\r\n00006=abc | na\xc3\xafve\r\n00111=bath | caf\xc3\xa9\r\n");
    EXPECT_FALSE(state().Busy);
}

TEST_F(TableMaintenanceTest, EditWordsWithoutAWordListFileDoesNothing) {
    startWithWords(nullptr);
    menuItem("Words1")->trigger();  // a modal editor here would fail the test
    EXPECT_FALSE(fileExists(wordListOf(calcTable)));
    EXPECT_FALSE(state().Busy);
}

// ---------------------------------------------------------------- Recalculate

TEST_F(TableMaintenanceTest, RecalculateGivesNewValuesKeepsDescriptionsAndDropsZeros) {
    // Puts the equals sign after 300 characters, to see that it is still found and that everything
    // before it is taken as the old value.
    const std::string farEquals = std::string(300, 'x') + "=bath";
    // A thousand letters worth 100 each make 100000, one digit more than the usual five; the value
    // must be written in full.
    const std::string manyTs(1000, 't');
    const std::string words = "00001=bath | kept description\r\nabc\r\ncab | no value yet\r\n"
                              "00050=xyz | unknown letters\r\ntt | a=b\r\n" +
                              farEquals + "\r\n00001=" + manyTs + "\r\n";
    startWithWords(words.c_str());
    press("btnRecalc");
    // Lines without a value get one, and xyz is dropped at 0. The line "tt | a=b" is split at its
    // equals sign although that stands in the description, so what remains is the word b with the
    // value 2.
    EXPECT_EQ(memoryWords(), sorted({"00111=bath | kept description", "00006=abc", "00006=cab | no value yet",
                                     "00002=b", "00111=bath", "100000=" + manyTs}));
    EXPECT_TRUE(state().Words.changed());
    EXPECT_EQ(readFileBytes(wordListOf(calcTable)).bytes, words) << "nothing written by Recalculate itself";
    EXPECT_FALSE(state().Busy);
}

TEST_F(TableMaintenanceTest, AnOverflowInRecalculateLeavesTheWordsAsTheyWere) {
    // aa comes to 4000000000, beyond the 2147483647 that a 32-bit signed integer can hold.
    temp.write("Numerel program/Data/Test/letters.tab", "a=2000000000\r\nb=2\r\n");
    startWithWords("00001=b |\r\n00001=aa |\r\n");
    prompts.expectError(QStringLiteral("Integer overflow"));
    press("btnRecalc");
    prompts.expectAllAnswered();
    // b alone would have become 00002, yet it still has 00001: one word that overflows keeps the
    // results of the others out of the list as well.
    EXPECT_EQ(memoryWords(), (Lines{"00001=aa |", "00001=b |"}));
    EXPECT_FALSE(state().Words.changed());
    EXPECT_FALSE(state().Busy);
}

// A table that would drop most of the list as worth 0 is asked about, with
// No as the default; No leaves every word and the file's bytes.
TEST_F(TableMaintenanceTest, ARecalculationDroppingMostOfTheListAsksWithNoAsDefault) {
    const std::string words = "00001=xyz | none of these letters\r\n00002=q |\r\n";
    startWithWords(words.c_str());
    const QString question = QStringLiteral("With the table letters.tab, 2 of the 2 words of %1 total 0 and would be "
                                            "dropped from the word list. Recalculate and drop them?")
                                 .arg(QString::fromStdString(wordListOf(calcTable)));
    prompts.expectQuestion(question, Answer::No);
    press("btnRecalc");
    prompts.expectAllAnswered();
    EXPECT_EQ(prompts.questionsDefaultNo(), QStringList{question});
    EXPECT_FALSE(state().Words.changed());
    EXPECT_TRUE(state().procSaveWordList());
    EXPECT_EQ(readFileBytes(wordListOf(calcTable)).bytes, words);
    EXPECT_FALSE(state().Busy);
}

TEST_F(TableMaintenanceTest, RecalculateOnAnEmptyWordListDoesNothing) {
    startWithWords(nullptr);
    // No file and no words: the command must neither mark the list as changed nor leave an empty
    // file behind.
    menuItem("Recalc1")->trigger();
    EXPECT_TRUE(state().Words.lines().empty());
    EXPECT_FALSE(state().Words.changed());
    EXPECT_FALSE(fileExists(wordListOf(calcTable)));
}

// ---------------------------------------------------------------- Delete

TEST_F(TableMaintenanceTest, DeletingTheLastTableMakesTheFirstActiveAndKeepsTheFontMap) {
    startWithWords("00111=bath |\r\n");
    temp.write("Numerel program/Data/Test/letters.map", "b=B\r\n");
    storeWord("abc");  // the deleted table's unsaved words go nowhere
    ASSERT_EQ(maintenanceList()->currentRow(), 1);

    prompts.expectQuestion(QStringLiteral("Are you sure you want to delete %1?").arg(q(calcTable)), Answer::No);
    press("btnDelete");
    EXPECT_TRUE(fileExists(calcTable)) << "No keeps the table";
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_TRUE(prompts.asked().back().defaultNo) << "Enter alone answers No";
    EXPECT_EQ(state().ActiveTable, calcTable);

    prompts.expectQuestion(QStringLiteral("Are you sure you want to delete %1?").arg(q(calcTable)), Answer::Yes);
    menuItem("Delete1")->trigger();
    prompts.expectAllAnswered();
    EXPECT_FALSE(fileExists(calcTable));
    EXPECT_FALSE(fileExists(wordListOf(calcTable)));
    EXPECT_TRUE(fileExists(data("Test/letters.map")));
    EXPECT_EQ(state().ActiveTable, data("Test/doubled.tab"));
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [doubled.tab]"));
    EXPECT_EQ(maintenanceList()->count(), 1);
    EXPECT_FALSE(state().Busy);

    ASSERT_TRUE(exitProgram());
    EXPECT_FALSE(fileExists(wordListOf(calcTable))) << "no word list came back";
    EXPECT_FALSE(fileExists(data("Test/doubled.gdb"))) << "and none was saved under the other table";
}

TEST_F(TableMaintenanceTest, DeletingTheOnlyTableWarnsThatNoneIsLeft) {
    const std::string solo = temp.write("Numerel program/Data/Solo/solo.tab", kLetters);
    temp.write("Numerel program/Data/Solo/solo.gdb", "00111=bath |\r\n");
    startOn(solo);
    action("TableMaintenance1")->trigger();
    prompts.expectQuestion(QStringLiteral("Are you sure you want to delete %1?").arg(q(solo)), Answer::Yes);
    prompts.expectWarning(QStringLiteral("No Tables in folder.  Select Tables/New"));
    press("btnDelete");
    prompts.expectAllAnswered();
    EXPECT_FALSE(fileExists(solo));
    EXPECT_FALSE(fileExists(wordListOf(solo)));
    EXPECT_EQ(maintenanceList()->count(), 0);
    // Without an active table the title has no brackets at all.
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel"));
    EXPECT_TRUE(state().Words.lines().empty());
    EXPECT_FALSE(state().Busy);
    ASSERT_TRUE(exitProgram());
    EXPECT_FALSE(fileExists(wordListOf(solo)));
}

// ---------------------------------------------------------------- New Table

class NewTableTest : public TableMaintenanceTest {
protected:
    std::string fresh() { return data("Test/Fresh.tab"); }
    // New Table named name; in the dialog, base (a file name, or empty)
    // is chosen and Copy Words set; then editorAct runs in the editor.
    void newTable(const QString& name, const QString& base, bool copyWords,
                  std::function<void(QDialog&)> editorAct) {
        // The editor queued further down is expected under the path of fresh(), so name has to be
        // "Fresh". The folder has to hold exactly two tables when the command starts, since the
        // dialog's list is checked for 2.
        prompts.expectInput(QStringLiteral("Table Name [no extension]"), name);
        prompts.expectModal(QStringLiteral("New Table"), [&, base, copyWords](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>("flbNAvailableTables");
            auto* copy = dialog.findChild<QCheckBox*>("cbNCopyGDB");
            ASSERT_NE(list, nullptr);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(list->count(), 2) << "the tables of the working folder";
            EXPECT_TRUE(list->selectedItems().isEmpty()) << "nothing chosen when it opens";
            EXPECT_TRUE(copy->isChecked());
            EXPECT_FALSE(dialog.findChild<QPushButton*>("btnNOK") == nullptr);
            if (!base.isEmpty()) list->setCurrentItem(list->findItems(base, Qt::MatchExactly).value(0));
            copy->setChecked(copyWords);
            QTest::mouseClick(dialog.findChild<QPushButton*>("btnNOK"), Qt::LeftButton);
        });
        prompts.expectModal(q(fresh()), std::move(editorAct));
        // This one press runs through the three dialogs queued above and returns when the new
        // table is finished, so the checks after it see the end result.
        press("btnNew");
        prompts.expectAllAnswered();
        EXPECT_EQ(prompts.lastInputPrompt(), QStringLiteral("Prompt"));
        EXPECT_EQ(prompts.lastInputInitial(), QStringLiteral("Table Name"));
        EXPECT_FALSE(state().Busy);
    }
};

TEST_F(NewTableTest, WithoutABaseTheBuiltInTableIsEditedAndBecomesActive) {
    startWithWords(nullptr);
    storeWord("bath");  // unsaved words of the previous table
    newTable("Fresh", {}, true, [&](QDialog& editor) {
        EXPECT_EQ(shownLines(editor), builtInTableLines());
        EXPECT_TRUE(state().Busy);
    });
    EXPECT_EQ(fileLines(fresh()), builtInTableLines()) << "written although unchanged";
    EXPECT_FALSE(fileExists(data("Test/Fresh.gdb"))) << "no words to copy";
    EXPECT_FALSE(fileExists(data("Test/Fresh.map")));
    EXPECT_EQ(state().ActiveTable, fresh());
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [Fresh.tab]"));
    EXPECT_TRUE(state().Words.lines().empty());
    // wordList() still reads the list of letters.tab. The unsaved bath must be written there
    // before the new table takes over, or it would be lost or end up under Fresh.
    EXPECT_EQ(wordList(), Lines{"00111=bath |"}) << "the previous words are in their own file";
    EXPECT_EQ(maintenanceList()->count(), 3);
    // The built-in table gives z a value, which letters.tab does not, so 26 shows that the new
    // table is the one loaded.
    EXPECT_EQ(calcOf("z"), 26);
}

TEST_F(NewTableTest, ABaseWithCopyWordsBringsWordsAndFontMapRecalculatedAfterTheEdit) {
    startWithWords(nullptr);
    temp.write("Numerel program/Data/Test/doubled.gdb", "00222=bath | wash\r\n00006=ab\r\n");
    temp.write("Numerel program/Data/Test/doubled.map", "b=B\r\n");
    newTable("Fresh", "doubled.tab", true, [&](QDialog& editor) {
        EXPECT_EQ(shownLines(editor), (Lines{"a=2", "b=4", "c=6", "h=16", "t=200"}));
        retype(editor, "a=1\nb=2\nh=8\nt=100\n");
    });
    EXPECT_EQ(fileLines(fresh()), (Lines{"a=1", "b=2", "h=8", "t=100"}));
    Lines map = kSampleLines;
    map.push_back("b=B");
    // The new map is the sample followed by the lines of the base's map.
    EXPECT_EQ(fileLines(data("Test/Fresh.map")), map);
    // The copied list keeps the base's values on disk. In memory they are recalculated with the
    // edited table, ab from 6 to 1 + 2 = 3 and bath from 222 to 111, and the changed flag has the
    // next save write them.
    EXPECT_EQ(fileLines(data("Test/Fresh.gdb")), (Lines{"00222=bath | wash", "00006=ab"}));
    EXPECT_EQ(state().ActiveTable, fresh());
    EXPECT_EQ(memoryWords(), (Lines{"00003=ab", "00111=bath | wash"})) << "recalculated with the edited values";
    EXPECT_TRUE(state().Words.changed());
    EXPECT_EQ(fileLines(data("Test/doubled.gdb")), (Lines{"00222=bath | wash", "00006=ab"})) << "base untouched";
}

// The dialog by keyboard alone: Tab reaches the list, the arrows choose the
// base, Shift+Tab and Space clear Copy Words, and Enter is OK.
TEST_F(NewTableTest, TheDialogIsUsedByKeyboardAlone) {
    startWithWords(nullptr);
    temp.write("Numerel program/Data/Test/doubled.gdb", "00222=bath |\r\n");
    prompts.expectInput(QStringLiteral("Table Name [no extension]"), QStringLiteral("Fresh"));
    prompts.expectModal(QStringLiteral("New Table"), [&](QDialog& dialog) {
        // Each key goes where the dialog's focus is.
        const auto key = [&](Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            // Falls back to the dialog itself when no child has the focus, so the key is still
            // sent somewhere.
            QWidget* focus = dialog.focusWidget();
            QTest::keyClick(focus ? focus : &dialog, pressed, modifiers);
        };
        auto* list = dialog.findChild<QListWidget*>("flbNAvailableTables");
        ASSERT_NE(list, nullptr);
        // Eight steps at most: if Tab cannot reach the list, the loop ends and the ASSERT below
        // reports it instead of the test hanging.
        for (int tabs = 0; tabs < 8 && dialog.focusWidget() != list; ++tabs) key(Qt::Key_Tab);
        ASSERT_EQ(dialog.focusWidget(), list) << "Tab reaches the list of tables";
        const auto chosen = [&] {
            return list->selectedItems().isEmpty() ? QString() : list->selectedItems().front()->text();
        };
        // End, then Home: the first table chosen whatever was current when the list took the focus.
        key(Qt::Key_End);
        key(Qt::Key_Home);
        for (int down = 0; down < list->count() && chosen() != QStringLiteral("doubled.tab"); ++down) key(Qt::Key_Down);
        ASSERT_EQ(chosen(), QStringLiteral("doubled.tab"));
        auto* copy = dialog.findChild<QCheckBox*>("cbNCopyGDB");
        for (int tabs = 0; tabs < 8 && dialog.focusWidget() != copy; ++tabs) key(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(dialog.focusWidget(), copy) << "Shift+Tab reaches Copy Words";
        key(Qt::Key_Space);
        EXPECT_FALSE(copy->isChecked()) << "Space clears Copy Words";
        key(Qt::Key_Return);
    });
    prompts.expectModal(q(fresh()), [](QDialog&) {});
    press("btnNew");
    prompts.expectAllAnswered();
    EXPECT_EQ(fileLines(fresh()), (Lines{"a=2", "b=4", "c=6", "h=16", "t=200"})) << "the base chosen by keyboard";
    // The file exists but is empty. A base without Copy Words still gives the new table a word
    // list, whereas no base at all gives it none.
    EXPECT_EQ(readFileBytes(data("Test/Fresh.gdb")).bytes, "") << "its words not copied";
    EXPECT_EQ(state().ActiveTable, fresh());
}

TEST_F(NewTableTest, ABaseWithoutCopyWordsGetsAnEmptyWordListAndNoFontMap) {
    startWithWords(nullptr);
    temp.write("Numerel program/Data/Test/doubled.gdb", "00222=bath |\r\n");
    temp.write("Numerel program/Data/Test/doubled.map", "b=B\r\n");
    newTable("Fresh", "doubled.tab", false, [](QDialog&) {});
    EXPECT_EQ(fileLines(fresh()), (Lines{"a=2", "b=4", "c=6", "h=16", "t=200"}));
    EXPECT_TRUE(fileExists(data("Test/Fresh.gdb")));
    EXPECT_EQ(readFileBytes(data("Test/Fresh.gdb")).bytes, "");
    EXPECT_FALSE(fileExists(data("Test/Fresh.map")));
    EXPECT_TRUE(state().Words.lines().empty());
    // The values of the base are in use: 4 + 2 + 200 + 16 = 222.
    EXPECT_EQ(calcOf("bath"), 222);
}

TEST_F(NewTableTest, TheNameOfAnExistingTableAsksBeforeReplacing) {
    startWithWords("00111=bath |\r\n");
    const std::string doubled = data("Test/doubled.tab");
    temp.write("Numerel program/Data/Test/doubled.gdb", "00222=bath |\r\n");
    prompts.expectInput(QStringLiteral("Table Name [no extension]"), QStringLiteral("doubled"));
    prompts.expectQuestion(
        QStringLiteral("A table named doubled.tab is already in this folder.  Replace it and its word list?"),
        Answer::No);
    press("btnNew");
    prompts.expectAllAnswered();
    // Compared with kDoubled byte by byte, so after No not even the line ends of the existing
    // table may change.
    EXPECT_EQ(readFileBytes(doubled).bytes, kDoubled);
    EXPECT_EQ(fileLines(data("Test/doubled.gdb")), Lines{"00222=bath |"});
    EXPECT_EQ(state().ActiveTable, calcTable);

    // Yes replaces the table and its words: with no base, the built-in table
    // and no word of the old one.
    prompts.expectInput(QStringLiteral("Table Name [no extension]"), QStringLiteral("doubled"));
    prompts.expectQuestion(
        QStringLiteral("A table named doubled.tab is already in this folder.  Replace it and its word list?"),
        Answer::Yes);
    // The function does nothing in the dialog, so no base is chosen although Copy Words is checked
    // when it opens.
    prompts.expectModal(QStringLiteral("New Table"), [](QDialog&) {});
    prompts.expectModal(q(doubled), [](QDialog&) {});
    press("btnNew");
    prompts.expectAllAnswered();
    EXPECT_EQ(fileLines(doubled), builtInTableLines());
    EXPECT_EQ(fileLines(data("Test/doubled.gdb")), Lines{});
    EXPECT_EQ(state().ActiveTable, doubled);
    EXPECT_TRUE(state().Words.lines().empty());
    // The words of letters.tab, active until the replacement, are still in their own file.
    EXPECT_EQ(wordList(), Lines{"00111=bath |"});
}

TEST_F(NewTableTest, NamesThatCannotBeFileNamesAreRefused) {
    startWithWords(nullptr);
    for (const char* name : {"", "   ", "sub/table", "back\\slash", ".."}) {
        // The expected warning comes from the same function the header offers, so this loop checks
        // that the command stops at the name, not how the message is worded.
        const std::string problem = newFileNameProblem(name, ".tab");
        ASSERT_FALSE(problem.empty()) << name;
        prompts.expectInput(QStringLiteral("Table Name [no extension]"), QString::fromUtf8(name));
        prompts.expectWarning(QString::fromStdString(problem));
        press("btnNew");
        prompts.expectAllAnswered();
    }
    EXPECT_EQ(maintenanceList()->count(), 2);
    EXPECT_EQ(state().ActiveTable, calcTable);

    prompts.expectInput(QStringLiteral("Table Name [no extension]"), std::nullopt);
    menuItem("New1")->trigger();  // cancelled: nothing more is asked
    EXPECT_EQ(maintenanceList()->count(), 2);
}

TEST_F(NewTableTest, AMissingSampleMapStopsAfterTheTableFileWithoutChangingTheActiveTable) {
    startWithWords(nullptr);
    fs::remove(programFolder + "/sample.map");
    temp.write("Numerel program/Data/Test/doubled.gdb", "00222=bath |\r\n");
    temp.write("Numerel program/Data/Test/doubled.map", "b=B\r\n");
    prompts.expectInput(QStringLiteral("Table Name [no extension]"), QStringLiteral("Fresh"));
    prompts.expectModal(QStringLiteral("New Table"), [](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("flbNAvailableTables");
        list->setCurrentItem(list->findItems("doubled.tab", Qt::MatchExactly).value(0));
    });
    // The table file is made first, then the map, then the word list. The map needs the sample, so
    // the failure leaves Fresh.tab behind without the other two. No editor is queued, because the
    // command ends before it would open.
    prompts.expectErrorStartingWith(QStringLiteral("Cannot read file %1").arg(q(programFolder + "/sample.map")));
    press("btnNew");
    prompts.expectAllAnswered();
    EXPECT_TRUE(fileExists(fresh()));
    EXPECT_FALSE(fileExists(data("Test/Fresh.map")));
    EXPECT_FALSE(fileExists(data("Test/Fresh.gdb")));
    EXPECT_EQ(state().ActiveTable, calcTable);
    EXPECT_FALSE(state().Busy);
}

// ---------------------------------------------------------------- Edit Font Mapping

TEST_F(TableMaintenanceTest, EditFontMappingCreatesAMapFromTheSampleAndTheTable) {
    startWithWords(nullptr);
    const std::string map = data("Test/letters.map");
    // A new map holds the sample and then each line of the table, so every letter has an entry
    // ready to be edited.
    Lines expected = kSampleLines;
    expected.insert(expected.end(), kLettersLines.begin(), kLettersLines.end());
    prompts.expectModal(q(map), [&](QDialog& editor) {
        EXPECT_EQ(fileLines(map), expected) << "made before the editor opens";
        EXPECT_EQ(shownLines(editor), expected);
        EXPECT_TRUE(state().Busy);
    });
    press("btnEditMapping");
    prompts.expectAllAnswered();
    EXPECT_EQ(fileLines(map), expected);

    // An existing map is shown as it is, and an edit is written.
    prompts.expectModal(q(map), [&](QDialog& editor) {
        EXPECT_EQ(shownLines(editor), expected);
        // The second edit replaces everything, so the file must end with this one line and must
        // not be filled up from the sample again.
        retype(editor, "b=B\n");
    });
    press("btnEditMapping");
    prompts.expectAllAnswered();
    EXPECT_EQ(fileLines(map), Lines{"b=B"});
    EXPECT_FALSE(state().Busy);
}

TEST_F(TableMaintenanceTest, EditFontMappingWithoutTheSampleMapMakesNoMap) {
    startWithWords(nullptr);
    fs::remove(programFolder + "/sample.map");
    prompts.expectErrorStartingWith(QStringLiteral("Cannot read file %1").arg(q(programFolder + "/sample.map")));
    press("btnEditMapping");
    prompts.expectAllAnswered();
    EXPECT_FALSE(fileExists(data("Test/letters.map")));
    EXPECT_FALSE(state().Busy);
}

// ---------------------------------------------------------------- a table that does not load

TEST_F(TableMaintenanceTest, EditValuesThatBreakTheTableKeepItActiveForItsRepair) {
    startWithWords("00111=bath |\r\n");
    prompts.expectModal(q(calcTable), [&](QDialog& editor) { retype(editor, "a=1\nb=2\nh=8\nt=100\nq=oops\n"); });
    prompts.expectError(QStringLiteral("'oops' is not a valid integer value"));
    // The edit is written to disk and the reload then fails on q=oops. The table stays active all
    // the same, so that it can be opened again and repaired.
    throughEventLoop([&] { menuItem("Values1")->trigger(); });
    prompts.expectAllAnswered();
    EXPECT_EQ(state().ActiveTable, calcTable);
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [letters.tab]"));
    EXPECT_FALSE(state().Busy);
    EXPECT_EQ(calcOf("bath"), 111) << "the values loaded before still evaluate";

    // Every command still knows the table: Delete names it, Edit Values opens it.
    prompts.expectQuestion(QStringLiteral("Are you sure you want to delete %1?").arg(q(calcTable)), Answer::No);
    press("btnDelete");
    prompts.expectModal(q(calcTable), [&](QDialog& editor) {
        EXPECT_EQ(shownLines(editor).back(), "q=oops");
        retype(editor, "a=1\nb=20\nh=8\nt=100\n");
    });
    menuItem("Values1")->trigger();
    prompts.expectAllAnswered();
    // b=20 gives 129 again, and the stored bath follows from 00111 to 00129.
    EXPECT_EQ(calcOf("bath"), 129) << "the repaired table is loaded";
    EXPECT_EQ(memoryWords(), Lines{"00129=bath |"});
}

TEST_F(TableMaintenanceTest, ABrokenTablePickedInTheListStaysActiveWhileThePreviousOneEvaluates) {
    const std::string broken = temp.write("Numerel program/Data/Test/broken.tab", "a=oops\r\nb=2\r\n");
    startWithWords(nullptr);
    storeWord("bath");
    prompts.expectError(QStringLiteral("'oops' is not a valid integer value"));
    throughEventLoop([&] {
        maintenanceList()->setCurrentItem(maintenanceList()->findItems(QStringLiteral("broken.tab"), Qt::MatchExactly).value(0));
    });
    prompts.expectAllAnswered();
    // ActiveTable and LoadedTable part here: the title and the commands go by the broken table,
    // while the values still come from letters.tab.
    EXPECT_EQ(state().ActiveTable, broken);
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [broken.tab]"));
    EXPECT_EQ(state().LoadedTable, calcTable);
    EXPECT_EQ(calcOf("bath"), 111);
    // bath was unsaved when the selection changed. It belongs to the table it was evaluated with,
    // so it must not go into the list of broken.tab.
    EXPECT_EQ(wordList(), Lines{"00111=bath |"}) << "the words went to their own table's list";

    prompts.expectModal(q(broken), [&](QDialog& editor) { retype(editor, "a=3\nb=2\nh=8\nt=100\n"); });
    press("btnValues");
    prompts.expectAllAnswered();
    EXPECT_EQ(state().LoadedTable, broken);
    // The repaired file has a=3, so bath is 2 + 3 + 100 + 8 = 113, which neither letters.tab nor
    // the old file could give.
    EXPECT_EQ(calcOf("bath"), 113);
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [broken.tab]"));
}

TEST_F(TableMaintenanceTest, WithoutATableSaveSaysWhyAndNewTableGoesToTheWorkingFolder) {
    const std::string solo = temp.write("Numerel program/Data/Solo/solo.tab", kLetters);
    startOn(solo);
    action("TableMaintenance1")->trigger();
    prompts.expectQuestion(QStringLiteral("Are you sure you want to delete %1?").arg(q(solo)), Answer::Yes);
    prompts.expectWarning(QStringLiteral("No Tables in folder.  Select Tables/New"));
    press("btnDelete");
    prompts.expectAllAnswered();

    const QString why = QStringLiteral("No active table: words cannot be stored.  Select or create a table first");
    storeWord("bath");
    EXPECT_EQ(message(), why);
    state().setAutoAdd(true);
    enter(QStringLiteral("bath"));
    click("btnCCalculate");
    EXPECT_EQ(message(), why);
    state().setAutoAdd(false);
    EXPECT_TRUE(state().Words.lines().empty());
    EXPECT_FALSE(state().Words.changed());

    // Commands on the table do nothing without one (an unexpected question would fail here).
    press("btnValues");
    press("btnDelete");

    const std::string fresh = temp.file("Numerel program/Data/Solo/Fresh.tab");
    prompts.expectInput(QStringLiteral("Table Name [no extension]"), QStringLiteral("Fresh"));
    prompts.expectModal(QStringLiteral("New Table"), [](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnNOK"), Qt::LeftButton);
    });
    prompts.expectModal(q(fresh), [](QDialog&) {});
    press("btnNew");
    prompts.expectAllAnswered();
    EXPECT_TRUE(fileExists(fresh));
    EXPECT_EQ(state().ActiveTable, fresh);
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [Fresh.tab]"));
    storeWord("z");
    EXPECT_NE(message(), why);
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(splitLines(readFileBytes(wordListOf(fresh)).bytes), Lines{"00026=z |"});
}

// ---------------------------------------------------------------- busy

TEST_F(TableMaintenanceTest, EveryCommandDoesNothingWhileTheCalculatorIsBusy) {
    // The stored 00001 is wrong on purpose: a Recalculate that ran in spite of the flag would turn
    // it into 00111.
    startWithWords("00001=bath |\r\n");
    state().Busy = true;
    for (const char* button : {"btnValues", "btnWords", "btnEditMapping", "btnRecalc", "btnDelete", "btnNew"})
        press(button);
    for (const char* item : {"Values1", "Words1", "Delete1", "Recalc1", "New1"}) menuItem(item)->trigger();
    state().Busy = false;
    // The files alone would not show a dialog that was opened and closed again, so the record of
    // questions asked has to be empty too.
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_EQ(state().Words.lines().lines(), Lines{"00001=bath |"});
    EXPECT_TRUE(fileExists(calcTable));
    EXPECT_FALSE(fileExists(data("Test/letters.map")));
}

}  // namespace
}  // namespace numerel
