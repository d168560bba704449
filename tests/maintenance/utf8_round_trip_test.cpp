// Hebrew with its points, as a user enters it through every path of the
// program, comes back byte for byte in UTF-8 wherever a word goes: the
// calculator's Save, numerel-cli store and Sivrano's import all write it,
// and a report shows it in the grid, the export and the printed list, and
// Edit Words in the editor.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>

#include "platform/field_isolation.h"
#include "import/import_evaluator.h"
#include "import/results.h"
#include "maintenance/utilities_window.h"
#include "reports/printed_list.h"
#include "reports/result_grid_window.h"
#include "tests/support/numerel_program_fixture.h"
#include "tests/support/print_dialog.h"
#include "tests/support/run_cli.h"
#include "windows/text_editor.h"

namespace numerel {
namespace {

// בְּרֵאשִׁית, בַּיִת, אֱלֹהִים, שָׁלוֹם, חַיִּים: letters with points, shin dots and dagesh.
const std::string kBereshit =
    "\xd7\x91\xd6\xb0\xd6\xbc\xd7\xa8\xd6\xb5\xd7\x90\xd7\xa9\xd7\x81\xd6\xb4\xd7\x99\xd7\xaa";
const std::string kBayit = "\xd7\x91\xd6\xbc\xd6\xb7\xd7\x99\xd6\xb4\xd7\xaa";
const std::string kElohim = "\xd7\x90\xd6\xb1\xd7\x9c\xd6\xb9\xd7\x94\xd6\xb4\xd7\x99\xd7\x9d";
const std::string kShalom = "\xd7\xa9\xd7\x81\xd6\xb8\xd7\x9c\xd7\x95\xd6\xb9\xd7\x9d";
const std::string kChayim = "\xd7\x97\xd6\xb7\xd7\x99\xd6\xb4\xd6\xbc\xd7\x99\xd7\x9d";

QString u(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string crlf(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The text of a PDF as pdftotext reads it back, in a form that can be
// searched: pdftotext wraps each right-to-left letter in embedding marks on
// a line of its own and gives the points in the order the shaper put them,
// so the marks and line ends go and the text is canonically decomposed.
QString pdfText(const std::string& pdf) {
    QProcess process;
    process.start("pdftotext", {"-raw", q(pdf), "-"});
    if (!process.waitForFinished(30000)) return {};
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\n]")));
    return text.normalized(QString::NormalizationForm_D);
}

// The rows the printed list printed in its last run, read again from its work file.
std::vector<PrintedRow> printedRows(PrintedList& form) {
    std::vector<PrintedRow> rows;
    if (!form.QuickReportBeforePrint()) return rows;
    for (PrintedRow row; form.QuickReportNeedData(row);) rows.push_back(row);
    form.QuickReportAfterPrint();
    return rows;
}

class Utf8RoundTrip : public NumerelProgramTest {
protected:
    QCheckBox* box(const char* name) { return in<QCheckBox>(utilities(), name); }
    void press(const char* name) { QTest::mouseClick(in<QPushButton>(utilities(), name), Qt::LeftButton); }
    ResultGridWindow* lastGrid() {
        const auto all = utilities().findChildren<ResultGridWindow*>();
        return all.isEmpty() ? nullptr : all.back();
    }
    // What the grid shows in a cell, as the view's model gives it.
    static QString shownCell(ResultGridWindow& grid, int row, int column) {
        auto* view = grid.findChild<QTableView*>(QStringLiteral("StringGrid1"));
        return view->model()->data(view->model()->index(row, column)).toString();
    }
};

TEST_F(Utf8RoundTrip, PointedHebrewFromCalculatorCliAndSivranoComesBackInGridExportPrintAndEditor) {
    calcTable = data("Test/letters.tab");
    startOn(calcTable);
    const std::string gdb = wordListOf(calcTable);

    // The calculator: bath = 111 in the plain table; the Hebrew counts nothing there.
    enter(u("bath " + kBereshit), u(kBayit));
    click("btnCAddWord");
    EXPECT_EQ(number(), QStringLiteral("111"));
    ASSERT_TRUE(state().procSaveWordList());

    // numerel-cli store: abc = 6.
    const CliResult cli = runNumerelCli({"store", "--table", calcTable, "--desc", kShalom, "abc " + kElohim});
    ASSERT_EQ(cli.code, 0) << cli.err;
    EXPECT_EQ(cli.out, "00006=abc " + kElohim + " | " + kShalom + "\n");

    // Sivrano's import: a verse file cut into lines, evaluated (hat = 109),
    // merged with the list it shows and written as its window writes it.
    ImportEvaluator zel;
    ASSERT_TRUE(zel.funcLoadTable(calcTable));
    ASSERT_TRUE(zel.funcLoadWords(temp.write("verse.txt", "hat " + kChayim + " | " + kShalom + "\r\n")));
    zel.procRecalc(kDescSeparator);
    writeLinesAtomic(gdb, funcMergeResults(zel.Entries.lines(), splitLines(readFileBytes(gdb).bytes)));

    const Lines stored = {
        "00006=abc " + kElohim + " | " + kShalom,
        "00109=hat " + kChayim + " | " + kShalom,
        "00111=bath " + kBereshit + " | " + kBayit,
    };
    ASSERT_EQ(readFileBytes(gdb).bytes, crlf(stored));
    state().procLoadEvalTable(Workspace::Reload::Always);

    // A report of all words into a grid.
    action("CreateReports1")->trigger();
    box("cbText")->setChecked(false);
    box("TableTitle")->setChecked(true);
    press("btnRAll");
    ResultGridWindow* grid = lastGrid();
    ASSERT_NE(grid, nullptr);
    const std::vector<ReportRow> rows = {
        {"00006", "abc " + kElohim + " ", " " + kShalom, "letters"},
        {"00109", "hat " + kChayim + " ", " " + kShalom, "letters"},
        {"00111", "bath " + kBereshit + " ", " " + kBayit, "letters"},
    };
    ASSERT_EQ(grid->content().rows, rows);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(shownCell(*grid, r, c), u(rows[r][c])) << r << "," << c;

    // Its export.
    const std::string rpt = temp.file("hebrew.rpt");
    prompts.expectSaveFile(q(rpt));
    grid->saveGrid();
    const std::string exported = readFileBytes(rpt).bytes;
    EXPECT_TRUE(isValidUtf8(exported));
    for (const ReportRow& row : rows) {
        EXPECT_NE(exported.find(row[1]), std::string::npos) << row[1];
        EXPECT_NE(exported.find(row[2]), std::string::npos) << row[2];
    }

    // The printed list, read back from the PDF.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        box("cbText")->setChecked(true);
        box("cbPreview")->setChecked(false);
        const std::string pdf = temp.file("hebrew.pdf");
        prompts.expectInput("Enter optional Report Title", "Hebrew");
        prompts.expectModal("Print", [&](QDialog& dialog) { fillPrintDialog(dialog, {q(pdf)}); });
        press("btnRAll");
        std::vector<std::pair<std::string, std::string>> printed;
        for (const PrintedRow& row : printedRows(program->printedList())) printed.emplace_back(row.word, row.description);
        const std::vector<std::pair<std::string, std::string>> expected = {
            {rows[0][1], rows[0][2]}, {rows[1][1], rows[1][2]}, {rows[2][1], rows[2][2]}};
        EXPECT_EQ(printed, expected) << "the printed rows, byte for byte";
        const QString onPaper = pdfText(pdf);
        for (const std::string& text : {kBereshit, kBayit, kElohim, kShalom, kChayim})
            EXPECT_TRUE(onPaper.contains(u(text).normalized(QString::NormalizationForm_D)))
                << "not printed whole: " << text << "\n" << onPaper.toStdString();
    }

    // Edit Words shows every line as it is in the file.
    action("TableMaintenance1")->trigger();
    prompts.expectModal(q(gdb), [&](QDialog& shown) {
        auto& editor = dynamic_cast<TextEditor&>(shown);
        EXPECT_EQ(editor.lines(), stored);
        // As read: the marks that keep right-to-left fields in order are not seen.
        EXPECT_EQ(withoutIsolationMarks(shown.findChild<QPlainTextEdit*>("memEdit")->toPlainText()),
                  u(stored[0] + "\n" + stored[1] + "\n" + stored[2] + "\n"));
    });
    in<QPushButton>(utilities(), "btnWords")->click();
    EXPECT_EQ(readFileBytes(gdb).bytes, crlf(stored)) << "closed without a change, nothing is rewritten";
}

TEST_F(Utf8RoundTrip, SavingHebrewIntoALatin1ListAsksAndNoSaysSoInTheMessagePanel) {
    const std::string latin1 = "00006=abc | caf\xe9\r\n";
    temp.write("Numerel program/Data/Test/letters.gdb", latin1);
    calcTable = data("Test/letters.tab");
    startOn(calcTable);
    const std::string gdb = wordListOf(calcTable);
    const QString question = q("The word list " + gdb + " is Latin-1 text, which cannot hold \"") + u("bath " + kBereshit) +
                             "\". Convert the whole word list to UTF-8 and store the word?";
    enter(u("bath " + kBereshit), u(kBayit));
    prompts.expectQuestion(question, Answer::No);
    click("btnCAddWord");
    EXPECT_EQ(message(), QStringLiteral("Not stored: the word list is Latin-1 text and cannot hold this word"));
    EXPECT_FALSE(state().Words.changed());

    prompts.expectQuestion(question, Answer::Yes);
    click("btnCAddWord");
    EXPECT_EQ(message(), QString());
    ASSERT_TRUE(state().procSaveWordList());
    EXPECT_EQ(readFileBytes(gdb).bytes, "00006=abc | caf\xc3\xa9\r\n00111=bath " + kBereshit + " | " + kBayit + "\r\n");
}

TEST_F(Utf8RoundTrip, ARightToLeftFontMapLeavesHebrewInItsLogicalOrderInGridAndPrint) {
    const std::string shin = "\xd7\xa9", lamed = "\xd7\x9c", vav = "\xd7\x95", finalMem = "\xd7\x9d";
    temp.write("Numerel program/Data/Test/letters.map",
               "Sh='" + shin + "'\r\nL='" + lamed + "'\r\nV='" + vav + "'\r\nM='" + finalMem + "'\r\nrighttoleft\r\n");
    temp.write("Numerel program/Data/Test/letters.gdb", "00376=ShLVM | peace\r\n");
    calcTable = data("Test/letters.tab");
    startOn(calcTable);
    action("CreateReports1")->trigger();
    box("cbText")->setChecked(false);
    box("FontMapping")->setCheckState(Qt::Checked);
    press("btnRAll");
    ResultGridWindow* grid = lastGrid();
    ASSERT_NE(grid, nullptr);
    // The map gives Hebrew letters, which righttoleft leaves in their logical
    // order for the text engine to lay out: שלום, then the word's blank.
    const std::string reversed = shin + lamed + vav + finalMem;
    ASSERT_EQ(grid->content().rows.size(), 1u);
    EXPECT_EQ(grid->content().rows[0][1], reversed + " ");
    EXPECT_EQ(shownCell(*grid, 0, 1), u(reversed + " "));

    if (QPrinterInfo::availablePrinters().isEmpty()) {
        box("cbText")->setChecked(true);
        box("cbPreview")->setChecked(false);
        box("FontMapping")->setCheckState(Qt::Checked);
        const std::string pdf = temp.file("shalom.pdf");
        prompts.expectInput("Enter optional Report Title", "Shalom");
        prompts.expectModal("Print", [&](QDialog& dialog) { fillPrintDialog(dialog, {q(pdf)}); });
        press("btnRAll");
        const std::vector<PrintedRow> rows = printedRows(program->printedList());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].word, reversed + " ");
        const QString onPaper = pdfText(pdf);
        EXPECT_TRUE(onPaper.contains(u(reversed))) << onPaper.toStdString();
        EXPECT_TRUE(onPaper.contains("ShLVM")) << "the plain word beside it\n" << onPaper.toStdString();
    }
}

}  // namespace
}  // namespace numerel
