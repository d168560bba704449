// The printed list rendered to PDF and read back with pdftotext.
#include <gtest/gtest.h>

#include <filesystem>

#include <QDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>

#include "core/lines.h"
#include "reports/font_map.h"
#include "reports/printed_list.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unwritable.h"

namespace numerel {
namespace {

class PrintedList : public testing::Test {
protected:
    void writeWorkFile(const std::vector<std::string>& lines, RecordLayout layout) {
        std::vector<std::string> records;
        for (const auto& line : lines) records.push_back(makeRecord(line, "Latin", layout));
        sortRecords(records);
        writeLinesAtomic(workFile, records);
    }

    // The PDF's text, or a failure when nothing was printed.
    std::string printedText(const PrintedListOptions& options, const FontMap& map) {
        form.setReport(workFile, options, map);
        form.ReportTitle = "Value Report [26]";
        const QString pdf = QString::fromStdString(dir.file("out" + std::to_string(++runs) + ".pdf"));
        if (!form.printToPdf(pdf)) {
            ADD_FAILURE() << "no PDF written";
            return {};
        }
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
            ADD_FAILURE() << "pdftotext failed: " << pdftotext.readAllStandardError().toStdString();
            return {};
        }
        return pdftotext.readAllStandardOutput().toStdString();
    }

    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    TempDir dir;
    std::string workFile = dir.file("report1.$$$");
    ScriptedPrompts prompts;
    TQRListForm form{prompts};
    int runs = 0;
};

TEST_F(PrintedList, TitleRowsAndFooterWithoutFontMapping) {
    writeWorkFile({"00026=zeal | eagerness", "00026=quinine", "00026=avid | keen"}, RecordLayout::ValueFirst);
    const std::string text = printedText({RecordLayout::ValueFirst, false, false}, FontMap());
    EXPECT_TRUE(has(text, "Value Report [26]")) << text;
    EXPECT_TRUE(has(text, "zeal")) << text;
    EXPECT_TRUE(has(text, "eagerness")) << text;
    EXPECT_TRUE(has(text, "quinine")) << text;
    EXPECT_TRUE(has(text, "00026")) << text;
    EXPECT_TRUE(has(text, "Numerel 2.1")) << text;
    EXPECT_TRUE(has(text, "Page 1")) << text;
    EXPECT_FALSE(has(text, "Latin")) << "no table titles asked for:\n" << text;
    // Record order is the work file's: avid, quinine, zeal.
    EXPECT_LT(text.find("avid"), text.find("quinine"));
    EXPECT_LT(text.find("quinine"), text.find("zeal"));
    EXPECT_EQ(form.wordFont().pointSize(), 8);
    EXPECT_EQ(form.wordAlignment(), Qt::AlignLeft);
}

TEST_F(PrintedList, FontMappingPrintsMappedWordsAndThePlainWordBeforeTheDescription) {
    writeWorkFile({"00006=abc | letters", "00001=cab"}, RecordLayout::WordFirst);
    FontMap map;
    map.loadLines({"a=x", "b=y", "c=z", "righttoleft", "fontsize=14"});
    const std::string text = printedText({RecordLayout::WordFirst, true, true}, map);
    EXPECT_TRUE(has(text, "zyx")) << text;     // abc mapped, right to left
    EXPECT_TRUE(has(text, "yxz")) << text;     // cab mapped
    EXPECT_TRUE(has(text, "abc")) << text;     // the plain word in the description column
    EXPECT_TRUE(has(text, "letters")) << text;
    EXPECT_TRUE(has(text, "Latin")) << text;
    EXPECT_TRUE(has(text, "00006")) << text;
    EXPECT_EQ(form.wordFont().pointSize(), 14);
    EXPECT_EQ(form.wordAlignment(), Qt::AlignRight);
}

TEST_F(PrintedList, EveryPageHasItsFooterAndEachRunReadsFromTheFirstLine) {
    std::vector<std::string> lines;
    for (int i = 0; i < 120; ++i) lines.push_back("00" + std::to_string(100 + i) + "=word" + std::to_string(100 + i));
    writeWorkFile(lines, RecordLayout::ValueFirst);
    for (int run = 0; run < 2; ++run) {
        const std::string text = printedText({RecordLayout::ValueFirst, false, false}, FontMap());
        EXPECT_TRUE(has(text, "word100")) << run;
        EXPECT_TRUE(has(text, "word219")) << run;
        EXPECT_TRUE(has(text, "Page 2")) << run;
        size_t footers = 0;
        for (size_t at = text.find("Numerel 2.1"); at != std::string::npos; at = text.find("Numerel 2.1", at + 1))
            ++footers;
        EXPECT_GE(footers, 2u);
        EXPECT_TRUE(has(text, "Page " + std::to_string(footers))) << "the last page is numbered";
    }
}

TEST_F(PrintedList, PreviewShowsEveryPageAndRunsAgainFromTheFirstLine) {
    std::vector<std::string> lines;
    for (int i = 0; i < 120; ++i) lines.push_back("00" + std::to_string(100 + i) + "=word" + std::to_string(100 + i));
    writeWorkFile(lines, RecordLayout::ValueFirst);
    const FontMap noMap;
    form.setReport(workFile, {}, noMap);
    form.ReportTitle = "All Words Report";
    int pages = 0;
    int pagesAgain = 0;
    prompts.expectModal("All Words Report", [&](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        pages = preview->pageCount();
        preview->updatePreview();  // as printing from the preview does
        pagesAgain = preview->pageCount();
    });
    form.Preview();
    prompts.expectAllAnswered();
    EXPECT_GE(pages, 2);
    EXPECT_EQ(pagesAgain, pages);
}

TEST_F(PrintedList, PrintWithoutAPrinterWritesThePdfTheUserNames) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed; nothing is sent to it";
    writeWorkFile({"00026=zeal | eagerness"}, RecordLayout::ValueFirst);
    const FontMap noMap;
    form.setReport(workFile, {}, noMap);
    form.ReportTitle = "Printed";
    const std::string pdf = dir.file("printed.pdf");
    prompts.expectSaveFile(QString::fromStdString(pdf));
    form.Print();
    prompts.expectAllAnswered();
    EXPECT_EQ(TempDir::read(pdf).substr(0, 5), "%PDF-");
    EXPECT_EQ(prompts.lastFileOptions().defaultExtension, "pdf");
}

TEST_F(PrintedList, AFailedPrintLeavesTheOldFileAndSaysWhy) {
    writeWorkFile({"00026=YHVH |"}, RecordLayout::ValueFirst);
    const FontMap noMap;
    form.setReport(workFile, {}, noMap);
    std::filesystem::create_directory(dir.file("out"));
    const std::string old = dir.write("out/list.pdf", "the PDF printed last week");
    Unwritable locked(dir.file("out"));
    if (!locked.holds()) GTEST_SKIP() << locked.why();
    prompts.expectErrorStartingWith(QString::fromStdString("Cannot print " + old + ": "));
    EXPECT_FALSE(form.printToPdf(QString::fromStdString(old)));
    EXPECT_EQ(TempDir::read(old), "the PDF printed last week");
}

TEST_F(PrintedList, AReportWithoutRecordsPrintsNothing) {
    writeWorkFile({}, RecordLayout::ValueFirst);
    const FontMap noMap;
    form.setReport(workFile, {}, noMap);
    EXPECT_FALSE(form.printToPdf(QString::fromStdString(dir.file("empty.pdf"))));
}

}  // namespace
}  // namespace numerel
