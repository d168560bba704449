// The saved reports window: the report files of the working folder and the
// program's folder, viewed read-only and deleted after asking.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <filesystem>

#include "tests/support/scripted_desktop.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "windows/saved_reports_window.h"

namespace numerel {
namespace {

namespace fs = std::filesystem;

// Gives each test two folders: "work" with two reports and a text file that must not be listed,
// and "program" with one report. The windows are built with prompts and desktop and are locals of
// the tests, so they are gone before these members.
class SavedReports : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.file("work"));
        fs::create_directories(dir.file("program"));
        // The names test the sorting: by character code "Zeta.rpt" would come before "alpha.rpt",
        // since capitals precede small letters. The records end in a lone carriage return, which
        // the view test relies on.
        dir.write("work/Zeta.rpt", "\"1\",\"z\",\"\",\"\"\r");
        dir.write("work/alpha.rpt", "\"00026\",\"zeal \",\" eagerness\",\"Latin\"\r\"00111\",\"bath \",\"\",\"\"\r");
        dir.write("work/notes.txt", "not a report");
        dir.write("program/Beta.rpt", "\"2\",\"b\",\"\",\"\"\r");
    }
    void TearDown() override { prompts.expectAllAnswered(); }

    std::unique_ptr<SavedReportsWindow> open(std::vector<std::string> folders) {
        auto window = std::make_unique<SavedReportsWindow>(prompts, desktop, std::move(folders));
        window->show();
        return window;
    }
    static QListWidget* list(SavedReportsWindow& window) { return window.findChild<QListWidget*>("flbRAvailableReports"); }
    // The list as shown: each folder's heading in brackets, then its reports.
    static QStringList shownList(SavedReportsWindow& window) {
        // A row counts as a heading when it cannot be selected. The bold font has to agree with
        // that flag, so a bold report or a plain heading fails here, whichever test asked for the
        // list.
        QStringList shown;
        for (int i = 0; i < list(window)->count(); ++i) {
            const QListWidgetItem* item = list(window)->item(i);
            const bool heading = !(item->flags() & Qt::ItemIsSelectable);
            EXPECT_EQ(heading, item->font().bold()) << item->text().toStdString();
            shown << (heading ? "[" + item->text() + "]" : item->text());
        }
        return shown;
    }
    // The reports listed, without the headings.
    static QStringList names(SavedReportsWindow& window) {
        QStringList shown;
        for (int i = 0; i < list(window)->count(); ++i)
            if (list(window)->item(i)->flags() & Qt::ItemIsSelectable) shown << list(window)->item(i)->text();
        return shown;
    }
    // The name must be in the list, because front() needs at least one match. With the same name
    // in both folders this takes the first match, so a test that wants the second one sets the row
    // itself.
    static void choose(SavedReportsWindow& window, const QString& name) {
        list(window)->setCurrentItem(list(window)->findItems(name, Qt::MatchExactly).front());
    }
    static void press(SavedReportsWindow& window, const char* name) {
        QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton);
    }

    TempDir dir;
    ScriptedPrompts prompts;
    ScriptedDesktop desktop;
};

TEST_F(SavedReports, ListsTheReportsOfEachFolderUnderItsNameByNameWithoutRegardToCase) {
    auto window = open({dir.file("work"), dir.file("program")});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Saved Reports"));
    const QString work = QString::fromStdString(dir.file("work"));
    const QString program = QString::fromStdString(dir.file("program"));
    EXPECT_EQ(shownList(*window), (QStringList{"[" + work + "]", "alpha.rpt", "Zeta.rpt", "[" + program + "]", "Beta.rpt"}));
    // listedReports() counts reports without headings: alpha.rpt is 0, Zeta.rpt 1 and Beta.rpt 2,
    // while Beta.rpt stands in row 4 of the list widget.
    EXPECT_EQ(window->listedReports()[2], dir.file("program") + "/Beta.rpt");
    choose(*window, "Beta.rpt");
    EXPECT_EQ(window->findChild<QStatusBar*>("StatusBar1")->currentMessage(),
              QString::fromStdString(dir.file("program") + "/Beta.rpt"))
        << "names may repeat across the folders; the panel tells the file";

    // The working folder may be the program's own: listed once.
    auto same = open({dir.file("program"), dir.file("program") + "/"});
    // The second path differs by its trailing slash, so comparing the two strings as they are
    // would list the folder twice.
    EXPECT_EQ(shownList(*same), (QStringList{"[" + program + "]", "Beta.rpt"}));
    // A heading is never a report to view or delete: no dialog comes.
    list(*window)->setCurrentRow(0);
    // The panel showed the path of Beta.rpt a moment ago; moving to a heading has to clear it.
    EXPECT_EQ(window->findChild<QStatusBar*>("StatusBar1")->currentMessage(), QString());
    press(*window, "btnOpenReport");
    press(*window, "btnDelete");
}

// The same name in both folders: two entries, each naming its folder, and
// each opens and deletes its own file.
TEST_F(SavedReports, ANameInBothFoldersShowsTheFolderOfEach) {
    dir.write("program/alpha.rpt", "\"3\",\"from the program folder\",\"\",\"\"\r");
    auto window = open({dir.file("work"), dir.file("program")});
    const QString work = QString::fromStdString(dir.file("work"));
    const QString program = QString::fromStdString(dir.file("program"));
    EXPECT_EQ(shownList(*window), (QStringList{"[" + work + "]", "alpha.rpt", "Zeta.rpt", "[" + program + "]",
                                               "alpha.rpt", "Beta.rpt"}));
    // Row 4 is the program folder's copy: heading, alpha.rpt, Zeta.rpt, heading, alpha.rpt.
    // Choosing by name would land on row 1.
    list(*window)->setCurrentRow(4);
    EXPECT_EQ(window->findChild<QStatusBar*>("StatusBar1")->currentMessage(), program + "/alpha.rpt");
    QString text;
    // Announced before the press, since the click opens the dialog and the callback fills text
    // before press returns.
    prompts.expectModal("alpha.rpt", [&](QDialog& editor) {
        text = editor.findChild<QPlainTextEdit*>("memEdit")->toPlainText();
    });
    press(*window, "btnOpenReport");
    EXPECT_TRUE(text.contains("from the program folder")) << text.toStdString();

    prompts.expectQuestion("Are you sure you want to delete alpha.rpt?", Answer::Yes);
    press(*window, "btnDelete");
    EXPECT_FALSE(fs::exists(dir.file("program/alpha.rpt")));
    // The copy of the same name in the other folder must survive; deleting by bare name could hit
    // the wrong one.
    EXPECT_TRUE(fs::exists(dir.file("work/alpha.rpt")));
    EXPECT_EQ(names(*window), (QStringList{"alpha.rpt", "Zeta.rpt", "Beta.rpt"}));
}

TEST_F(SavedReports, ViewShowsTheReportReadOnlyWithEachCarriageReturnEndingALine) {
    auto window = open({dir.file("work"), dir.file("program")});
    choose(*window, "alpha.rpt");
    QString text;
    // Starts as false so that a callback that does not run, or stops early, still fails the check
    // after the press.
    bool readOnly = false;
    prompts.expectModal("alpha.rpt", [&](QDialog& editor) {
        auto* area = editor.findChild<QPlainTextEdit*>("memEdit");
        // A fatal assertion inside a lambda leaves the lambda alone, not the test; readOnly then
        // stays false.
        ASSERT_NE(area, nullptr);
        text = area->toPlainText();
        readOnly = area->isReadOnly();
    });
    press(*window, "btnOpenReport");
    EXPECT_TRUE(readOnly);
    const QStringList lines = text.split('\n');
    // Guards the two index accesses below. It asks for at least two lines because the final
    // carriage return may add an empty one.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("\"00026\",\"zeal \",\" eagerness\",\"Latin\""));
    EXPECT_EQ(lines[1], QStringLiteral("\"00111\",\"bath \",\"\",\"\""));
}

TEST_F(SavedReports, AReportTooLargeForTheEditorSaysSoAndIsOfferedToTheDesktop) {
    auto window = open({dir.file("work"), dir.file("program")});
    // The first record has 37 bytes and the second 22, each with its carriage return, which makes
    // the 59 that the question names.
    window->editorCapacity = 20;  // alpha.rpt has 59 bytes
    choose(*window, "alpha.rpt");
    const QString question =
        "alpha.rpt is too large for the editor (59 bytes; it holds up to 20 bytes). "
        "Open it in the desktop's viewer for its type?";
    // The refusal must open nothing and must not be remembered: the next press asks the same
    // question again.
    prompts.expectQuestion(question, Answer::No);
    press(*window, "btnOpenReport");
    EXPECT_TRUE(desktop.openedFiles.empty());

    prompts.expectQuestion(question, Answer::Yes);
    press(*window, "btnOpenReport");
    EXPECT_EQ(desktop.openedFiles, std::vector<QString>{QString::fromStdString(dir.file("work/alpha.rpt"))});
}

TEST_F(SavedReports, AReportThatIsNotTextSaysWhyItCannotBeOpened) {
    // The length is given because the literal holds a zero byte, where a plain C string would end
    // after three characters. All 8 bytes reach the file.
    dir.write("work/binary.rpt", std::string("\"1\"\0\"2\"\r", 8));
    auto window = open({dir.file("work")});
    choose(*window, "binary.rpt");
    prompts.expectError(QString::fromStdString("Cannot open " + dir.file("work/binary.rpt") + ": it is not a text file"));
    press(*window, "btnOpenReport");
}

TEST_F(SavedReports, DeleteAsksFirstAndReadsTheListAgainWhateverTheAnswer) {
    auto window = open({dir.file("work"), dir.file("program")});
    choose(*window, "Zeta.rpt");
    // Written after the window has read its folders, so its appearance in the list below proves a
    // fresh reading even though the answer is No.
    dir.write("work/new.rpt", "");
    prompts.expectQuestion("Are you sure you want to delete Zeta.rpt?", Answer::No);
    press(*window, "btnDelete");
    EXPECT_TRUE(fs::exists(dir.file("work/Zeta.rpt")));
    EXPECT_EQ(names(*window), (QStringList{"alpha.rpt", "new.rpt", "Zeta.rpt", "Beta.rpt"}));

    choose(*window, "Beta.rpt");
    prompts.expectQuestion("Are you sure you want to delete Beta.rpt?", Answer::Yes);
    press(*window, "btnDelete");
    EXPECT_FALSE(fs::exists(dir.file("program/Beta.rpt")));
    EXPECT_EQ(names(*window), (QStringList{"alpha.rpt", "new.rpt", "Zeta.rpt"}));

    // Already gone behind the window's back: nothing to say, the list follows.
    choose(*window, "new.rpt");
    // The file vanishes between choosing and deleting. No error is scripted, just the question,
    // and the entry has to go from the list all the same.
    fs::remove(dir.file("work/new.rpt"));
    prompts.expectQuestion("Are you sure you want to delete new.rpt?", Answer::Yes);
    press(*window, "btnDelete");
    EXPECT_EQ(names(*window), (QStringList{"alpha.rpt", "Zeta.rpt"}));
}

TEST_F(SavedReports, ViewAndDeleteWithoutAChosenReportDoNothingAndDoneCloses) {
    auto window = open({dir.file("work")});
    press(*window, "btnOpenReport");
    press(*window, "btnDelete");
    // The two are alpha.rpt and Zeta.rpt; notes.txt in the same folder is left out.
    EXPECT_EQ(names(*window).size(), 2);
    press(*window, "btnClose");
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace numerel
