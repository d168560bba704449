// The printed list rendered to PDF and read back with pdftotext.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>

#include "core/lines.h"
#include "reports/font_map.h"
#include "reports/page_order.h"
#include "platform/pdf_output.h"
#include "platform/work_progress.h"
#include "reports/printed_list.h"
#include "tests/support/cancel_progress.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/print_dialog.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unwritable.h"

namespace numerel {
namespace {

// Takes a report the whole way: lines become a sorted work file, the form prints it to a PDF, and
// the PDF's text is searched for what should be on paper.
class PrintedListTest : public testing::Test {
protected:
    // The layout has to agree with the one in the options given to setReport. Each record carries
    // the table name Latin, so finding that word in the output shows whether table titles were
    // printed.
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
        // Each run gets a file name of its own, so a second run can't pass by reading the first
        // one's PDF.
        const QString pdf = QString::fromStdString(dir.file("out" + std::to_string(++runs) + ".pdf"));
        if (!form.printToPdf(pdf)) {
            ADD_FAILURE() << "no PDF written";
            return {};
        }
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        // waitForFinished is also false when the program can't be started, so a machine without
        // pdftotext fails here with a message instead of comparing empty text.
        if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
            ADD_FAILURE() << "pdftotext failed: " << pdftotext.readAllStandardError().toStdString();
            return {};
        }
        return pdftotext.readAllStandardOutput().toStdString();
    }

    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    // Members are initialised in this order: workFile needs dir, and form needs prompts, so
    // neither pair can be swapped.
    TempDir dir;
    std::string workFile = dir.file("report1.$$$");
    ScriptedPrompts prompts;
    PrintedList form{prompts};
    int runs = 0;
};

TEST_F(PrintedListTest, TitleRowsAndFooterWithoutFontMapping) {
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
    // An empty map would give 10 points; without font mapping the word is printed at 8 instead.
    EXPECT_EQ(form.wordFont().pointSize(), 8);
    EXPECT_EQ(form.wordAlignment(), Qt::AlignLeft);
}

TEST_F(PrintedListTest, FontMappingPrintsMappedWordsAndThePlainWordBeforeTheDescription) {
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
    // The size comes from the map's fontsize line and the alignment from its righttoleft line.
    EXPECT_EQ(form.wordFont().pointSize(), 14);
    EXPECT_EQ(form.wordAlignment(), Qt::AlignRight);
}

TEST(PrintedDescription, TheStoredWordAndTheDescriptionKeepTheirOrderAndTheBlankBetween) {
    PrintedRow row;
    row.storedWord = "\xd7\x90\xd6\xb6\xd7\x97\xd6\xb8\xd7\x93";  // אֶחָד
    row.description = row.storedWord + " one";
    const QString shown = shownDescription(row);
    EXPECT_EQ(shown, QString(QChar(0x200e)) + QChar(0x2068) + QString::fromUtf8(row.storedWord.c_str()) + QChar(0x2069) +
                         QStringLiteral(" ") + QChar(0x2068) + QStringLiteral("one") + QChar(0x2069));
    // Without font mapping the description is printed as it is.
    row.storedWord.clear();
    row.description = "one";
    EXPECT_EQ(shownDescription(row), QStringLiteral("one"));
}

TEST_F(PrintedListTest, EveryPageHasItsFooterAndEachRunReadsFromTheFirstLine) {
    std::vector<std::string> lines;
    // Counting from 100 keeps each number three digits long, so the text sort leaves word100 first
    // and word219 last.
    for (int i = 0; i < 120; ++i) lines.push_back("00" + std::to_string(100 + i) + "=word" + std::to_string(100 + i));
    writeWorkFile(lines, RecordLayout::ValueFirst);
    for (int run = 0; run < 2; ++run) {
        const std::string text = printedText({RecordLayout::ValueFirst, false, false}, FontMap());
        EXPECT_TRUE(has(text, "word100")) << run;
        EXPECT_TRUE(has(text, "word219")) << run;
        EXPECT_TRUE(has(text, "Page 2")) << run;
        size_t footers = 0;
        // Each page has one footer, so the number of footers is the number of pages: with three
        // footers, "Page 3" has to be in the text.
        for (size_t at = text.find("Numerel 2.1"); at != std::string::npos; at = text.find("Numerel 2.1", at + 1))
            ++footers;
        EXPECT_GE(footers, 2u);
        EXPECT_TRUE(has(text, "Page " + std::to_string(footers))) << "the last page is numbered";
    }
}

TEST_F(PrintedListTest, PreviewShowsEveryPageAndRunsAgainFromTheFirstLine) {
    std::vector<std::string> lines;
    for (int i = 0; i < 120; ++i) lines.push_back("00" + std::to_string(100 + i) + "=word" + std::to_string(100 + i));
    writeWorkFile(lines, RecordLayout::ValueFirst);
    // A named map is still there when Preview runs; a temporary passed to setReport would be gone
    // by then.
    const FontMap noMap;
    form.setReport(workFile, {}, noMap);
    form.ReportTitle = "All Words Report";
    int pages = 0;
    int pagesAgain = 0;
    // The handler is set up before Preview opens the dialog. A failed ASSERT inside it leaves only
    // the handler, so both counts stay 0 and the check for two pages below fails.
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

// A failing tool is reported but doesn't stop the test; the caller goes on with an empty string.
std::string runTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput().toStdString();
}

// Returns -1 when there is no page count, which matches no expected number. The label is six
// characters long, and stoi skips the blanks after it.
int pdfPages(const std::string& pdf) {
    const std::string info = runTool("pdfinfo", {QString::fromStdString(pdf)});
    const size_t at = info.find("Pages:");
    if (at == std::string::npos) return -1;
    return std::stoi(info.substr(at + 6));
}

// The page numbers in the footers of the PDF, page by page.
std::vector<int> footerNumbers(const std::string& pdf) {
    std::vector<int> numbers;
    const std::string text = runTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    // stoi throws when no number follows "Page ", so titles and words in these reports must not
    // contain that text.
    for (size_t at = text.find("Page "); at != std::string::npos; at = text.find("Page ", at + 1))
        numbers.push_back(std::stoi(text.substr(at + 5)));
    return numbers;
}

// The records (by their numbers, wordNNN) that each page of the PDF holds.
std::vector<std::vector<int>> rowsByPage(const std::string& pdf) {
    std::vector<std::vector<int>> pages;
    const int count = pdfPages(pdf);
    for (int page = 1; page <= count; ++page) {
        const QString number = QString::number(page);
        const std::string text = runTool("pdftotext", {"-layout", "-f", number, "-l", number, QString::fromStdString(pdf), "-"});
        std::vector<int> rows;
        for (size_t at = text.find("word"); at != std::string::npos; at = text.find("word", at + 4))
            rows.push_back(std::stoi(text.substr(at + 4)));
        pages.push_back(rows);
    }
    return pages;
}

class PrintedPages : public PrintedListTest {
protected:
    // A report of several pages, its records numbered so pages can be told apart.
    void SetUp() override {
        std::vector<std::string> lines;
        for (int i = 0; i < 150; ++i) lines.push_back("00" + std::to_string(100 + i) + "=word" + std::to_string(100 + i));
        writeWorkFile(lines, RecordLayout::ValueFirst);
        form.setReport(workFile, {}, noMap);
        form.ReportTitle = "All Words Report";
        pdf = dir.file("printed.pdf");
    }
    // The print dialog, then what the run asks (planned by the caller in then).
    void print(const PrintChoices& choices, const std::function<void()>& then = {}) {
        prompts.expectModal("Print", [choices](QDialog& dialog) { fillPrintDialog(dialog, choices); });
        if (then) then();
        form.Print();
        prompts.expectAllAnswered();
    }
    // Each print to a file of its own: the dialog asks before replacing one.
    QString nextPdf() { return QString::fromStdString(pdf = dir.file("printed" + std::to_string(++prints) + ".pdf")); }
    int prints = 0;
    int allPages() {
        const std::string whole = dir.file("whole.pdf");
        EXPECT_TRUE(form.printToPdf(QString::fromStdString(whole)));
        return pdfPages(whole);
    }
    // The rows of every page when all pages are printed.
    std::vector<std::vector<int>> wholeRows() {
        const std::string whole = dir.file("rows.pdf");
        EXPECT_TRUE(form.printToPdf(QString::fromStdString(whole)));
        return rowsByPage(whole);
    }

    // A member and not a local of SetUp, because the printing happens after SetUp has returned.
    const FontMap noMap;
    std::string pdf;
};

TEST_F(PrintedPages, CreateHardCopyPrintsTheRangeAndCopiesChosenInThePrintDialog) {
    ASSERT_GE(allPages(), 3);
    // The choices are file, first page, last page, copies and collated. Two copies of page 2 make
    // a file of two pages, and both keep the number 2 in their footer.
    print({nextPdf(), 2, 2, 2, true});
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_EQ(footerNumbers(pdf), (std::vector<int>{2, 2}));
}

TEST_F(PrintedPages, APageRangePrintsExactlyTheRowsOfItsPages) {
    const std::vector<std::vector<int>> whole = wholeRows();
    ASSERT_GE(whole.size(), 4u);
    ASSERT_EQ(whole.front().front(), 100);
    ASSERT_EQ(whole.back().back(), 249) << "every record on some page";
    print({nextPdf(), 2, 3, 2, true});
    EXPECT_EQ(rowsByPage(pdf), (std::vector<std::vector<int>>{whole[1], whole[2], whole[1], whole[2]}))
        << "each copy of the range's last page holds its own rows, not every record after it";
    print({nextPdf(), 1, 1, 1, true});
    EXPECT_EQ(rowsByPage(pdf), (std::vector<std::vector<int>>{whole[0]}));
}

TEST_F(PrintedPages, CopiesAreCollatedOrNotAsChosen) {
    print({nextPdf(), 2, 3, 2, true});
    EXPECT_EQ(footerNumbers(pdf), (std::vector<int>{2, 3, 2, 3}));
    print({nextPdf(), 2, 3, 2, false});
    EXPECT_EQ(footerNumbers(pdf), (std::vector<int>{2, 2, 3, 3}));
}

TEST_F(PrintedPages, PrintingFromThePreviewKeepsTheRangeAndCopies) {
    const std::vector<std::vector<int>> whole = wholeRows();
    ASSERT_GE(whole.size(), 3u);
    prompts.expectModal("All Words Report", [&](QDialog& preview) {
        QAction* printAction = nullptr;
        for (QAction* action : preview.findChildren<QAction*>())
            if (action->text().remove('&') == "Print") printAction = action;
        ASSERT_NE(printAction, nullptr);
        // The preview opens its own print dialog and waits in it.
        bool answered = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || answered) return;
            answered = true;
            fillPrintDialog(*dialog, {QString::fromStdString(pdf), 3, 3, 2, true});
        });
        poll.start(10);
        printAction->trigger();
        EXPECT_TRUE(answered);
    });
    form.Preview();
    prompts.expectAllAnswered();
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_EQ(footerNumbers(pdf), (std::vector<int>{3, 3}));
    EXPECT_EQ(rowsByPage(pdf), (std::vector<std::vector<int>>{whole[2], whole[2]}));
}

TEST_F(PrintedPages, ALongReportAsksBeforeEveryPageIsPrinted) {
    const int pages = allPages();
    ASSERT_GE(pages, 3);
    // One below the report's length, so the report is just long enough to be asked about.
    form.askAbovePages = pages - 1;
    const QString question = QString::fromStdString(pageCountText(pages)) + " Print all?";
    print({nextPdf()}, [&] { prompts.expectQuestion(question, Answer::No); });
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "declined: nothing printed";

    print({nextPdf()}, [&] { prompts.expectQuestion(question, Answer::Yes); });
    EXPECT_EQ(pdfPages(pdf), pages);

    // A range asks nothing, however long the report.
    print({nextPdf(), 1, 1, 1, true});
    EXPECT_EQ(pdfPages(pdf), 1);
}

TEST_F(PrintedPages, TheQuestionAnsweredWhileTheProgressShowsPrintsEveryPageWithOneProgressBox) {
    const int pages = allPages();
    form.askAbovePages = pages - 1;
    form.progressDelayMs = 0;  // the progress box is up before the question comes
    // Every progress box that shows, and whether it still shows when the question is answered.
    struct Watch : QObject {
        QSet<QObject*> boxes;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && watched->objectName() == WorkProgress::kObjectName) boxes.insert(watched);
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    print({nextPdf()}, [&] { prompts.expectQuestion(QString::fromStdString(pageCountText(pages)) + " Print all?", Answer::Yes); });
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(pdfPages(pdf), pages);
    EXPECT_EQ(watch.boxes.size(), 1) << "one progress box from the layout to the last page";
    for (const QWidget* box : QApplication::topLevelWidgets())
        if (box->objectName() == WorkProgress::kObjectName) {
            EXPECT_FALSE(box->isVisible()) << "none left behind";
        }
}

TEST_F(PrintedPages, TheProgressBoxStandsBesideTheWindowThatAsked) {
    QWidget opener;
    opener.setWindowTitle("Utilities");
    opener.setGeometry(10, 40, 300, 200);
    opener.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opener));
    form.progressDelayMs = 0;
    QRect box;
    struct Watch : QObject {
        QRect* box;
        explicit Watch(QRect* b) : box(b) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && watched->objectName() == WorkProgress::kObjectName)
                *box = static_cast<QWidget*>(watched)->frameGeometry();
            return false;
        }
    } watch(&box);
    qApp->installEventFilter(&watch);
    prompts.expectModal("Print", [this](QDialog& dialog) { fillPrintDialog(dialog, {nextPdf()}); });
    form.Print(&opener);
    qApp->removeEventFilter(&watch);
    prompts.expectAllAnswered();
    ASSERT_FALSE(box.isNull()) << "the progress box showed";
    EXPECT_FALSE(box.intersects(opener.frameGeometry()));
    EXPECT_GT(pdfPages(pdf), 1);
}

TEST_F(PrintedPages, APreviewOfALongReportCanShowOnlyTheFirstPages) {
    const int pages = allPages();
    form.askAbovePages = 2;
    int shown = 0;
    prompts.expectModal("All Words Report", [&](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        preview->updatePreview();  // asks once per preview
        shown = preview->pageCount();
    });
    // No doesn't cancel here: the preview still opens, with as many pages as askAbovePages allows.
    // The question comes up only while the report has more than two pages.
    prompts.expectQuestion(QString::fromStdString(pageCountText(pages)) +
                               " Show all in the preview? (No shows the first 2.)",
                           Answer::No);
    form.Preview();
    prompts.expectAllAnswered();
    EXPECT_EQ(shown, 2);
}

TEST_F(PrintedPages, CancelBeforeAWholePageIsLaidOutClosesThePreview) {
    form.progressDelayMs = 0;
    CancelOnShow cancel;
    qApp->installEventFilter(&cancel);
    bool closedByItself = false;
    int shown = -1;
    prompts.expectModal("All Words Report", [&](QDialog& dialog) {
        closedByItself = QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000);
        shown = dialog.findChild<QPrintPreviewWidget*>()->pageCount();
    });
    form.Preview();
    qApp->removeEventFilter(&cancel);
    prompts.expectAllAnswered();
    EXPECT_EQ(cancel.pressed, 1);
    EXPECT_TRUE(closedByItself) << "no page of all the records, nor a page cut short";
    EXPECT_EQ(shown, 0);
}

TEST_F(PrintedPages, ARangeBeyondTheLastPageSaysSoAndPrintsNothing) {
    const int pages = allPages();
    // Both ends lie past the report: with 4 pages this asks for 6 to 9. A range that starts inside
    // the report would be cut short instead, without a warning.
    print({nextPdf(), pages + 2, pages + 5, 1, true}, [&] {
        prompts.expectWarning(QString::fromStdString(rangeBeyondLastPageMessage(pages, {pages + 2, pages + 5})));
    });
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintedListTest, AFailedPrintLeavesTheOldFileAndSaysWhy) {
    // There must be a record, since a report without any also returns false and this test would
    // not reach the failed write.
    writeWorkFile({"00026=YHVH |"}, RecordLayout::ValueFirst);
    const FontMap noMap;
    form.setReport(workFile, {}, noMap);
    std::filesystem::create_directory(dir.file("out"));
    const std::string old = dir.write("out/list.pdf", "the PDF printed last week");
    // The old file is written first, as nothing can be written here once the directory is locked.
    // Where the lock doesn't hold, the print could succeed, so the test is skipped.
    Unwritable locked(dir.file("out"));
    if (!locked.holds()) GTEST_SKIP() << locked.why();
    // Only the start is compared; the reason after the colon is left open.
    prompts.expectErrorStartingWith(QString::fromStdString("Cannot print " + old + ": "));
    EXPECT_FALSE(form.printToPdf(QString::fromStdString(old)));
    EXPECT_EQ(TempDir::read(old), "the PDF printed last week");
}

TEST_F(PrintedPages, AFullDiskLeavesTheOldFileAndSaysWhyFromEveryWayToPrint) {
    const std::string old = dir.write("list.pdf", "the PDF printed last week");
    const QString reason = QString::fromStdString("Cannot print " + old + ": the PDF could not be written whole (" +
                                                  std::strerror(EFBIG) + ")");
    {
        const FileSizeLimit diskFull(4096);
        ASSERT_TRUE(diskFull.holds());
        prompts.expectError(reason);
        EXPECT_FALSE(form.printToPdf(QString::fromStdString(old)));
        prompts.expectAllAnswered();
    }
    EXPECT_EQ(TempDir::read(old), "the PDF printed last week");

    // From the preview, which printed into the chosen file itself.
    prompts.expectModal("All Words Report", [&](QDialog& preview) {
        QAction* printAction = nullptr;
        for (QAction* action : preview.findChildren<QAction*>())
            if (action->text().remove('&') == "Print") printAction = action;
        ASSERT_NE(printAction, nullptr);
        bool answered = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || answered) return;
            answered = true;
            fillPrintDialog(*dialog, {QString::fromStdString(old)});
        });
        // The print dialog's own question before it replaces the file: Yes.
        QTimer replace;
        QObject::connect(&replace, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
        });
        poll.start(10);
        replace.start(10);
        const FileSizeLimit diskFull(4096);
        printAction->trigger();
        EXPECT_TRUE(answered);
    });
    prompts.expectError(reason);
    form.Preview();
    prompts.expectAllAnswered();
    EXPECT_EQ(TempDir::read(old), "the PDF printed last week");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("numerel-print"), std::string::npos) << "left behind: " << entry.path();

    // Once the disk has room, the print takes the old file's place.
    EXPECT_TRUE(form.printToPdf(QString::fromStdString(old)));
    EXPECT_GE(pdfPages(old), 3);
}

TEST_F(PrintedListTest, APrintRemovesWhatAKilledPrintOfTheSameFileLeftButNotARunningOnes) {
    writeWorkFile({"00026=YHVH |"}, RecordLayout::ValueFirst);
    const FontMap noMap;
    form.setReport(workFile, {}, noMap);
    const std::string target = dir.write("list.pdf", "the PDF printed last week");
    const std::string killed = dir.write("list.pdf.numerel-print-Ab12Cd", "%PDF-1.4 cut short");
    const std::string other = dir.write("other.pdf.numerel-print-Ab12Cd", "another file's");
    const PdfOutput running(QString::fromStdString(target));  // a print of it still under way
    ASSERT_FALSE(running.temporaryPath().isEmpty());
    EXPECT_TRUE(form.printToPdf(QString::fromStdString(target)));
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(running.temporaryPath().toStdString())) << "held by the print that runs";
    EXPECT_TRUE(std::filesystem::exists(other)) << "another file's print is none of this one's business";
    EXPECT_GE(pdfPages(target), 1);
}

TEST_F(PrintedListTest, AReportWithoutRecordsPrintsNothing) {
    // No lines give a work file without records. No prompt is scripted for this case; the false
    // result is what tells the caller.
    writeWorkFile({}, RecordLayout::ValueFirst);
    const FontMap noMap;
    form.setReport(workFile, {}, noMap);
    EXPECT_FALSE(form.printToPdf(QString::fromStdString(dir.file("empty.pdf"))));
}

}  // namespace
}  // namespace numerel
