// The Search Texts window as the calculator opens it: a value typed fills
// the grid with the runs of words worth it, Save stores them with their
// references, Export writes them as CSV, and a double click calculates one
// in its table.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <cstdlib>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPointer>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "core/sha256.h"
#include "platform/qt_desktop.h"
#include "tests/support/type_text.h"
#include "tests/support/numerel_program_fixture.h"
#include "tests/support/pointer_events.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/sword_module.h"
#include "windows/compare_window.h"
#include "windows/search_texts_window.h"
#include "windows/text_finds_model.h"

namespace numerel {
namespace {

// In the tests' letters table bad = dab = 7, cab = 6, bath = 111; in the
// doubled one, which has no d, bad = dab = 6.
constexpr const char* kLittleText = "Ge1:1 bad bath cab\r\nGe1:2 cab bad\r\n\r\nEx1:1 dab\r\n";

class SearchTextsFromCalculator : public NumerelProgramTest {
protected:
    SearchTextsWindow& openWindow() {
        action("SearchTexts1")->trigger();
        SearchTextsWindow* window = calc().searchTextsWindow();
        if (!window) throw std::runtime_error("no Search Texts window");
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return *window;
    }
    // The text file chosen with Open, then read.
    void openText(SearchTextsWindow& window, const std::string& path) {
        prompts.expectOpenFile(q(path));
        QTest::mouseClick(in<QPushButton>(window, "btnOpenText"), Qt::LeftButton);
        waitIdle(window);
    }
    static void waitIdle(SearchTextsWindow& window) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.busy(); }, 20000));
        QCoreApplication::processEvents();
    }
    static void typeValue(SearchTextsWindow& window, const QString& value) {
        QLineEdit* field = in<QLineEdit>(window, "edtValue");
        field->selectAll();
        QTest::keyClicks(field, value);
    }
    // Table, value, reference and words of every row.
    static std::vector<std::vector<QString>> rows(SearchTextsWindow& window) {
        std::vector<std::vector<QString>> seen;
        const TextFindsModel& model = window.finds();
        for (int r = 0; r < model.rowCount(); ++r) {
            std::vector<QString> row;
            for (int c = TextFindsModel::TableColumn; c <= TextFindsModel::WordsColumn; ++c)
                row.push_back(model.data(model.index(r, c), Qt::DisplayRole).toString());
            seen.push_back(row);
        }
        return seen;
    }
    static void selectRows(SearchTextsWindow& window, std::initializer_list<int> picked) {
        QTableView* grid = in<QTableView>(window, "grdFinds");
        grid->clearSelection();
        for (const int row : picked)
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

using Rows = std::vector<std::vector<QString>>;

TEST_F(SearchTextsFromCalculator, ATypedValueFillsTheGridAndSaveExportAndDoubleClickUseTheFinds) {
    const std::string textFile = temp.write("texts/little.txt", kLittleText);
    const std::string hash = sha256Hex(kLittleText);
    const std::string shortHash = hash.substr(0, 12);
    startOn(data("Test/letters.tab"));
    SearchTextsWindow& window = openWindow();
    EXPECT_FALSE(window.isModal());
    openText(window, textFile);

    // The grid fills as the value is typed, in the text's order.
    typeValue(window, QStringLiteral("7"));
    QTRY_COMPARE_WITH_TIMEOUT(window.finds().rowCount(), 3, 10000);
    waitIdle(window);
    EXPECT_EQ(rows(window), (Rows{{"letters", "7", "Ge1:1", "bad"}, {"letters", "7", "Ge1:2", "bad"},
                                  {"letters", "7", "Ex1:1", "dab"}}));
    EXPECT_TRUE(in<QPlainTextEdit>(window, "txtCounts")->toPlainText().startsWith("letters: 3 finds among 10 runs; values near 7: "));

    // Save stores the selected finds with their references and the text's name.
    selectRows(window, {0, 2});
    QTest::mouseClick(in<QPushButton>(window, "btnSave"), Qt::LeftButton);
    EXPECT_EQ(splitLines(readFileBytes(wordListOf(data("Test/letters.tab"))).bytes),
              (Lines{"00007=bad | Ge1:1, little.txt (SHA-256 " + shortHash + ")",
                     "00007=dab | Ex1:1, little.txt (SHA-256 " + shortHash + ")"}));

    // Copy takes the selected finds as the grid shows them.
    QTest::mouseClick(in<QPushButton>(window, "btnCopy"), Qt::LeftButton);
    // The words around a find are those of its book, the next verse's among them.
    EXPECT_EQ(desktop.clipboard.toStdString(), "letters\t7\tGe1:1\tbad\t[bad] bath cab cab bad\n"
                                               "letters\t7\tEx1:1\tdab\t[dab]\n");

    // Export writes every find (none selected) with the text's whole hash.
    in<QTableView>(window, "grdFinds")->clearSelection();
    const std::string csv = temp.file("finds.csv");
    prompts.expectSaveFile(q(csv));
    QTest::mouseClick(in<QPushButton>(window, "btnExport"), Qt::LeftButton);
    EXPECT_EQ(readFileBytes(csv).bytes, "table,value,reference,position,length,words,text,sha256\r\n"
                                        "letters,7,Ge1:1,1,1,bad,little.txt," + hash + "\r\n"
                                        "letters,7,Ge1:2,2,1,bad,little.txt," + hash + "\r\n"
                                        "letters,7,Ex1:1,1,1,dab,little.txt," + hash + "\r\n");

    // In the tables of a folder, a word's own total is sought in each table;
    // a double click calculates the find in its table, with the decisions.
    auto* tables = in<QComboBox>(window, "cmbTables");
    tables->setFocus();
    QTest::keyClick(tables, Qt::Key_Down);  // all systems
    QTest::keyClick(tables, Qt::Key_Down);  // a folder, chosen with its button
    prompts.expectFolder(q(data("Test")));
    QTest::mouseClick(in<QPushButton>(window, "btnTablesFolder"), Qt::LeftButton);
    waitIdle(window);
    typeValue(window, QStringLiteral("bad"));
    QTRY_COMPARE_WITH_TIMEOUT(window.finds().rowCount(), 6, 10000);
    waitIdle(window);
    EXPECT_EQ(rows(window)[0], (std::vector<QString>{"doubled", "6", "Ge1:1", "bad"}));
    EXPECT_EQ(rows(window)[5], (std::vector<QString>{"letters", "7", "Ex1:1", "dab"}));
    // A find of a table that is not the active one goes to that table's list.
    selectRows(window, {0, 5});
    QTest::mouseClick(in<QPushButton>(window, "btnSave"), Qt::LeftButton);
    EXPECT_EQ(splitLines(readFileBytes(wordListOf(data("Test/doubled.tab"))).bytes),
              (Lines{"00006=bad | Ge1:1, little.txt (SHA-256 " + shortHash + ")"}));
    EXPECT_EQ(splitLines(readFileBytes(wordListOf(data("Test/letters.tab"))).bytes).size(), 2u)
        << "dab of Ex1:1 was stored already";
    QTableView* grid = in<QTableView>(window, "grdFinds");
    const QPoint at = grid->visualRect(grid->model()->index(2, TextFindsModel::WordsColumn)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(state().ActiveTable, data("Test/doubled.tab"));
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("dab"));
    EXPECT_EQ(number(), QStringLiteral("6"));
    EXPECT_TRUE(program->decisions().isVisible());
    EXPECT_FALSE(decisions().isEmpty());

    // The text and the tables are kept for the next time.
    ASSERT_TRUE(exitProgram());
    const auto settings = SettingsFile(settingsPath()).readSection(kSettingsSection);
    EXPECT_EQ(settings.at("Search Texts"), "\"" + textFile + "\"");
    EXPECT_EQ(settings.at("Search Tables"), "folder:" + data("Test"));
}

TEST_F(SearchTextsFromCalculator, ANewValueDropsTheFindsOfTheOldOneAndPrintNamesTheText) {
    const std::string textFile = temp.write("texts/little.txt", kLittleText);
    startOn(data("Test/letters.tab"));
    SearchTextsWindow& window = openWindow();
    openText(window, textFile);
    QLineEdit* field = in<QLineEdit>(window, "edtValue");
    field->setText(QStringLiteral("7"));
    QTest::keyClick(field, Qt::Key_Return);
    field->setText(QStringLiteral("111"));
    QTest::keyClick(field, Qt::Key_Return);
    waitIdle(window);
    EXPECT_EQ(rows(window), (Rows{{"letters", "111", "Ge1:1", "bath"}}));

    // Print lays the finds out in the printed list, its heading naming the text and the query.
    const QString heading = QStringLiteral("little.txt (SHA-256 %1): 111, 1-12 words")
                                .arg(QString::fromStdString(sha256Hex(kLittleText).substr(0, 12)));
    int pages = 0;
    prompts.expectModal(heading, [&](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        pages = preview->pageCount();
    });
    QTest::mouseClick(in<QPushButton>(window, "btnPrint"), Qt::LeftButton);
    EXPECT_EQ(pages, 1);

    // F1 is this window's help.
    desktop.helpTopics.clear();
    QTest::keyClick(in<QLineEdit>(window, "edtValue"), Qt::Key_F1);
    EXPECT_EQ(desktop.helpTopics, std::vector<int>{kHelpSearchTexts});
    EXPECT_EQ(helpPageOf(kHelpSearchTexts), QStringLiteral("search-texts.html"));

    // Searching the active table, the window follows the calculator to another one.
    calc().selectTable("doubled.tab");
    QTRY_VERIFY_WITH_TIMEOUT(
        in<QPlainTextEdit>(window, "txtCounts")->toPlainText().startsWith("doubled: 0 finds among 10 runs"), 10000);
    EXPECT_EQ(window.finds().rowCount(), 0);
}

TEST_F(SearchTextsFromCalculator, WholeVersesTakeOneVerseByDefaultAsTheCliDoesAndKeepALengthChosen) {
    const std::string textFile = temp.write("texts/little.txt", kLittleText);
    startOn(data("Test/letters.tab"));
    SearchTextsWindow& window = openWindow();
    openText(window, textFile);
    auto* whole = in<QCheckBox>(window, "chkWholeVerses");
    auto* least = in<QSpinBox>(window, "spnMinWords");
    auto* most = in<QSpinBox>(window, "spnMaxWords");
    const auto lengths = [&] { return std::pair<int, int>(least->value(), most->value()); };
    ASSERT_EQ(lengths(), (std::pair<int, int>(1, 12)));

    // Ticked, the word default becomes one verse: Ge1:2 is 13, Ge1:1 and Ge1:2 together 137.
    QTest::mouseClick(whole, Qt::LeftButton);
    EXPECT_EQ(lengths(), (std::pair<int, int>(1, 1)));
    typeValue(window, QStringLiteral("13"));
    QTRY_COMPARE_WITH_TIMEOUT(window.finds().rowCount(), 1, 10000);
    waitIdle(window);
    EXPECT_EQ(rows(window), (Rows{{"letters", "13", "Ge1:2", "cab bad"}}));
    typeValue(window, QStringLiteral("137"));
    waitIdle(window);
    QTRY_VERIFY_WITH_TIMEOUT(in<QPlainTextEdit>(window, "txtCounts")->toPlainText().startsWith("letters: 0 finds"), 10000);
    EXPECT_EQ(window.finds().rowCount(), 0);

    // Unticked, back to the words' default.
    QTest::mouseClick(whole, Qt::LeftButton);
    EXPECT_EQ(lengths(), (std::pair<int, int>(1, 12)));

    // A length chosen stays, either way.
    most->setValue(2);
    QTest::mouseClick(whole, Qt::LeftButton);
    EXPECT_EQ(lengths(), (std::pair<int, int>(1, 2)));
    waitIdle(window);
    QTRY_COMPARE_WITH_TIMEOUT(window.finds().rowCount(), 1, 10000);
    EXPECT_EQ(rows(window), (Rows{{"letters", "137", "Ge1:1-1:2", "bad bath cab cab bad"}}));
    QTest::mouseClick(whole, Qt::LeftButton);
    EXPECT_EQ(lengths(), (std::pair<int, int>(1, 2)));
}

TEST_F(SearchTextsFromCalculator, ASearchWithMoreFindsThanItKeepsStopsAndSaysSo) {
    const std::string textFile = temp.write("texts/little.txt", kLittleText);
    startOn(data("Test/letters.tab"));
    SearchTextsWindow& window = openWindow();
    window.setMostFinds(4);
    openText(window, textFile);
    // Every run of the text is worth 1 to 1000: ten of them.
    in<QLineEdit>(window, "edtValue")->setText(QStringLiteral("1-1000"));
    QTest::keyClick(in<QLineEdit>(window, "edtValue"), Qt::Key_Return);
    waitIdle(window);
    EXPECT_EQ(rows(window), (Rows{{"letters", "7", "Ge1:1", "bad"}, {"letters", "118", "Ge1:1", "bad bath"},
                                  {"letters", "124", "Ge1:1", "bad bath cab"}, {"letters", "111", "Ge1:1", "bath"}}));
    EXPECT_TRUE(in<QLabel>(window, "lblStatus")->text().startsWith("The search stopped at 4 finds"))
        << in<QLabel>(window, "lblStatus")->text().toStdString();
}

TEST_F(SearchTextsFromCalculator, HebrewWordsLieRightToLeftAndTheirReferencesLeftToRight) {
    // בְּרֵאשִׁית = 913 in the table of Hebrew letters, points and all.
    const std::string textFile = temp.write(
        "texts/hebrew.txt", "Ge1:1 \xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA "
                            "\xD7\x91\xD6\xBC\xD6\xB8\xD7\xA8\xD6\xB8\xD7\x90\n");
    startOn(data("Hebrew/Hebrew Letters.tab"));
    // The calculator's total is offered.
    enter(QStringLiteral("\u05D0\u05DC\u05D4\u05D9\u05DD"));
    click("btnCCalculate");
    ASSERT_EQ(number(), QStringLiteral("86"));
    SearchTextsWindow& window = openWindow();
    EXPECT_EQ(in<QLineEdit>(window, "edtValue")->text(), QStringLiteral("86"));
    openText(window, textFile);
    typeValue(window, QStringLiteral("913"));
    QTRY_COMPARE_WITH_TIMEOUT(window.finds().rowCount(), 1, 10000);
    waitIdle(window);
    const TextFindsModel& model = window.finds();
    EXPECT_EQ(model.data(model.index(0, TextFindsModel::ReferenceColumn), Qt::DisplayRole).toString(), "Ge1:1");
    EXPECT_TRUE(model.data(model.index(0, TextFindsModel::WordsColumn), TextFindsModel::RightToLeftRole).toBool());
    EXPECT_TRUE(model.data(model.index(0, TextFindsModel::TextColumn), TextFindsModel::RightToLeftRole).toBool());
    EXPECT_FALSE(model.data(model.index(0, TextFindsModel::ReferenceColumn), TextFindsModel::RightToLeftRole).toBool());

    // Enter on a find calculates it, as a double click does.
    QTableView* grid = in<QTableView>(window, "grdFinds");
    grid->setFocus();
    grid->setCurrentIndex(model.index(0, TextFindsModel::WordsColumn));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(number(), QStringLiteral("913"));
    EXPECT_EQ(input()->toPlainText(), model.data(model.index(0, TextFindsModel::WordsColumn), Qt::DisplayRole).toString());
}

TEST_F(SearchTextsFromCalculator, AHebrewWordSoughtStaysInsideItsQuotesInTheStatus) {
    const std::string textFile = temp.write(
        "texts/hebrew.txt", "Ge1:1 \xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA\n");
    startOn(data("Hebrew/Hebrew Letters.tab"));
    SearchTextsWindow& window = openWindow();
    openText(window, textFile);
    const QString word = QStringLiteral("\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA");
    QLineEdit* field = in<QLineEdit>(window, "edtValue");
    field->selectAll();
    typeText(field, word);
    QTRY_COMPARE_WITH_TIMEOUT(window.finds().rowCount(), 1, 10000);
    waitIdle(window);
    // Isolated, the word cannot carry the quote and the lengths after it
    // to its side of the sentence.
    EXPECT_EQ(in<QLabel>(window, "lblStatus")->text(),
              QStringLiteral("1 finds for like \"\u2068") + word + QStringLiteral("\u2069\", 1-12 words."));
}

TEST_F(SearchTextsFromCalculator, AnInstalledBibleModuleIsOfferedWithItsVersionAndNamedSoInTheExport) {
    // A tiny module made with imp2vs in a SWORD folder of the test's own; its
    // plain text is kept in a cache folder of the test's own.
    ASSERT_NO_FATAL_FAILURE(
        makeSwordModule(temp, "Tiny", "1.2", "Tiny test Bible", "$$$Gen 1:1\nbad bath\n$$$Gen 1:2\ncab dab\n"));
    const ScopedEnvironment sword("SWORD_PATH", temp.file("sword"));
    const ScopedEnvironment cache("XDG_CACHE_HOME", temp.file("cache"));
    startOn(data("Test/letters.tab"));
    SearchTextsWindow& window = openWindow();
    auto* texts = in<QComboBox>(window, "cmbText");
    const int tiny = texts->findText(QStringLiteral("Tiny 1.2: Tiny test Bible"));
    ASSERT_GE(tiny, 0);
    texts->setCurrentIndex(tiny);
    waitIdle(window);
    typeValue(window, QStringLiteral("7"));
    QTRY_COMPARE_WITH_TIMEOUT(window.finds().rowCount(), 2, 10000);
    waitIdle(window);
    EXPECT_EQ(rows(window), (Rows{{"letters", "7", "Genesis 1:1", "bad"}, {"letters", "7", "Genesis 1:2", "dab"}}));
    const std::string csv = temp.file("finds.csv");
    prompts.expectSaveFile(q(csv));
    QTest::mouseClick(in<QPushButton>(window, "btnExport"), Qt::LeftButton);
    EXPECT_EQ(readFileBytes(csv).bytes, "table,value,reference,position,length,words,module,version\r\n"
                                        "letters,7,Genesis 1:1,1,1,bad,Tiny,1.2\r\n"
                                        "letters,7,Genesis 1:2,2,1,dab,Tiny,1.2\r\n");
}

TEST_F(SearchTextsFromCalculator, EveryControlsHintReachesTheCalculatorsMessagePanel) {
    startOn(data("Test/letters.tab"));
    SearchTextsWindow& window = openWindow();
    int hinted = 0;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->statusTip().isEmpty() || !control->isVisible()) continue;
        SCOPED_TRACE(control->objectName().toStdString());
        ++hinted;
        test::pointerEnters(*control);
        EXPECT_EQ(message(), control->statusTip());
        test::pointerLeaves(*control);
    }
    // The text, Open, the tables, the value, the two options, the grid, the
    // figures, Stop, Save, Copy, Export and Print.
    EXPECT_EQ(hinted, 13);
}

TEST_F(SearchTextsFromCalculator, CompareSearchesTheSelectedTotalInTheTextOfItsTable) {
    const std::string textFile = temp.write("texts/little.txt", kLittleText);
    startOn(data("Test/letters.tab"), {{"Search Texts", "\"" + textFile + "\""}});
    enter(QStringLiteral("cab"));
    action("Compare1")->trigger();
    CompareWindow* compare = calc().compareWindow();
    ASSERT_NE(compare, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return compare->isVisible() && !compare->loading(); }, 20000));
    auto* totals = in<QTableWidget>(*compare, "grdCompare");
    // Row 1 is the doubled table, where cab = 12.
    totals->setCurrentCell(1, 1);
    QTest::mouseClick(in<QPushButton>(*compare, "btnSearchText"), Qt::LeftButton);
    SearchTextsWindow* window = calc().searchTextsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(in<QLineEdit>(*window, "edtValue")->text(), QStringLiteral("12"));
    QTRY_COMPARE_WITH_TIMEOUT(window->finds().rowCount(), 2, 10000);
    waitIdle(*window);
    EXPECT_EQ(rows(*window), (Rows{{"doubled", "12", "Ge1:1", "cab"}, {"doubled", "12", "Ge1:2", "cab"}}));

    // The same from the total's context menu, into the window now open.
    totals->setCurrentCell(2, 1);  // letters, where cab = 6
    auto* fromMenu = compare->findChild<QAction*>(QStringLiteral("actSearchText"));
    ASSERT_NE(fromMenu, nullptr);
    ASSERT_TRUE(fromMenu->isEnabled());
    fromMenu->trigger();
    EXPECT_EQ(calc().searchTextsWindow(), window);
    QTRY_COMPARE_WITH_TIMEOUT(in<QLineEdit>(*window, "edtValue")->text(), QStringLiteral("6"), 10000);
    waitIdle(*window);
    EXPECT_EQ(rows(*window), (Rows{{"letters", "6", "Ge1:1", "cab"}, {"letters", "6", "Ge1:2", "cab"}}));
    // A cell that is no total offers nothing to search.
    totals->setCurrentCell(0, 0);
    EXPECT_FALSE(fromMenu->isEnabled());
    EXPECT_FALSE(in<QPushButton>(*compare, "btnSearchText")->isEnabled());
}

}  // namespace
}  // namespace numerel
