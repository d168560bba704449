// Sivrano's windows driven through their named controls on the offscreen
// platform; every dialog is answered by the scripted prompts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <climits>
#include <QTextBlock>

#include <filesystem>
#include <sys/stat.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/field_isolation.h"
#include "core/lines.h"
#include "import/import_evaluator.h"
#include "import/sivrano_window.h"
#include "platform/numerel_application.h"
#include "platform/settings_file.h"
#include "tests/support/cache_folder.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/theme_contrast.h"
#include "tests/support/unwritable.h"

namespace numerel {
namespace {

using Lines = std::vector<std::string>;

// Lower-case keys: matched without regard to case. bath = 2+1+100+8 = 111.
const char* const kTable = "a=1\r\nb=2\r\nc=3\r\nd=4\r\ne=5\r\nh=8\r\nt=100\r\n";

std::string crlf(const Lines& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

QString q(const std::string& bytes) { return QString::fromStdString(bytes); }

// Anyfile is every file, also one whose name has no dot.
const QString kWordFilter = QStringLiteral("Gematria DataBase|*.gdb|Text File|*.txt|Anyfile|*");

class SivranoWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        savedXdg = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (folder.path() + "/config").toLocal8Bit());
        savedCwd = QDir::currentPath();
        // "no.tab" and its word list are looked for in the working folder.
        QDir::setCurrent(folder.path());
        application()->setErrorPrompts(&prompts);
    }

    void TearDown() override {
        window.reset();
        prompts.expectAllAnswered();
        application()->setErrorPrompts(nullptr);
        QDir::setCurrent(savedCwd);
        qputenv("XDG_CONFIG_HOME", savedXdg);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass was left on";
    }

    static NumerelApplication* application() { return qobject_cast<NumerelApplication*>(qApp); }

    std::string path(const std::string& name) const { return folder.path().toStdString() + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const { writeBytesAtomic(path(name), bytes); }
    std::string read(const std::string& name) const { return readFileBytes(path(name)).bytes; }
    SettingsFile settings() const { return SettingsFile(configFilePath("sivrano.INI")); }

    void start(std::optional<std::string> table) {
        window = std::make_unique<SivranoWindow>(zel, prompts, configFilePath("sivrano.INI"), std::move(table));
        window->start();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The usual start: eng.tab with the given word list.
    void startWithWords(const Lines& words) {
        write("eng.tab", kTable);
        write("eng.gdb", crlf(words));
        start(path("eng.tab"));
    }

    template <typename T>
    T* child(const char* name) const {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* action(const char* name) const { return child<QAction>(name); }
    QPlainTextEdit* results() const { return child<QPlainTextEdit>("RichEdit1"); }
    // The results area's ground when idle: the theme's own.
    static QColor idleGround() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }
    QComboBox* alphaSource() const { return child<QComboBox>("AlphaSource"); }
    QString statusText() const { return child<QStatusBar>("StatusBar1")->currentMessage(); }

    // What the results area shows, line by line.
    Lines shown() const {
        Lines lines;
        // As read: the marks that keep right-to-left fields in order are not seen.
        const QString text = withoutIsolationMarks(results()->toPlainText());
        if (text.isEmpty() && window->shownLines().empty()) return lines;
        for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
        return lines;
    }

    void expectExitQuestion(const std::string& table, Answer answer) {
        prompts.expectQuestion(q("Do you want to replace " + table + " with the displayed list of words?"), answer);
    }
    // The same, when another program changed the list since Sivrano read it.
    void expectExitQuestionAfterAChange(const std::string& table, Answer answer) {
        prompts.expectQuestion(q("Do you want to replace " + table +
                                 " with the displayed list of words? The file changed on disk since Sivrano read it: "
                                 "the words other programs added meanwhile are kept."),
                               answer);
    }

    // Load Words from the menu with the file chosen, answering the
    // recalculation question; on Yes the parse dialog gets the mode.
    void loadWords(const std::string& file, const std::string& table, Answer recalc, int mode = 0) {
        prompts.expectOpenFile(q(path(file)), kWordFilter);
        prompts.expectQuestion(q("Recalc " + file + " using " + table + "?"), recalc);
        if (recalc == Answer::Yes) prompts.expectModal("Input Word File Parsing", chooseMode(mode));
    }

    static std::function<void(QDialog&)> chooseMode(int mode) {
        return [mode](QDialog& dialog) {
            auto* choice = dialog.findChild<QRadioButton*>(QStringLiteral("RadioGroup1Item%1").arg(mode));
            ASSERT_NE(choice, nullptr);
            choice->click();
            dialog.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        };
    }

    QTemporaryDir folder;
    QByteArray savedXdg;
    QString savedCwd;
    ScriptedPrompts prompts;
    ImportEvaluator zel;
    std::unique_ptr<SivranoWindow> window;
};

// ---- start and exit -------------------------------------------------------

TEST_F(SivranoWindowTest, StartsWithTheArgumentAndSavesItAsLastTable) {
    write("other.tab", kTable);
    settings().write("Tables", "Last Table", path("other.tab"));
    startWithWords({"00111=bath | x", "00003=ab", "00003=AB"});

    EXPECT_EQ(window->windowTitle(), "eng.tab");
    // The word list's distinct lines, sorted, without recalculation.
    EXPECT_EQ(shown(), (Lines{"00003=ab", "00111=bath | x"}));
    EXPECT_TRUE(action("Loadwords1")->isEnabled());
    EXPECT_EQ(child<QLabel>("NumberSource")->text(), "0");
    EXPECT_EQ(QApplication::focusWidget(), alphaSource());
    EXPECT_EQ(statusText(), "");
    EXPECT_TRUE(prompts.asked().empty());

    expectExitQuestion(path("eng.gdb"), Answer::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(settings().read("Tables", "Last Table", ""), path("eng.tab"));
    EXPECT_EQ(read("eng.gdb"), crlf({"00111=bath | x", "00003=ab", "00003=AB"}));
}

TEST_F(SivranoWindowTest, ALargeWordListLoadsInTheShownWindowWithProgress) {
    Lines words;
    for (int i = 0; i < 50000; ++i) words.push_back("00111=bath | verse " + std::to_string(100000 + i));
    write("eng.tab", kTable);
    write("eng.gdb", crlf(words));
    window = std::make_unique<SivranoWindow>(zel, prompts, configFilePath("sivrano.INI"), path("eng.tab"));
    EXPECT_FALSE(window->isVisible()) << "nothing loaded before the start";
    bool done = false, shownWhileLoading = false;
    std::function<void()> look = [&] {
        const auto* bar = child<QProgressBar>("ProgressBar1");
        shownWhileLoading |= window->isVisible() && bar->isVisible() && !window->isEnabled();
        if (!done) QTimer::singleShot(0, window.get(), look);
    };
    QTimer::singleShot(0, window.get(), look);
    window->start();
    done = true;
    EXPECT_TRUE(shownWhileLoading) << "the window showed, with the load's progress, before the list was in";
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(child<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_EQ(window->shownLines().size(), words.size());
    EXPECT_TRUE(zel.Entries.empty()) << "the evaluator's copy of the shown list is given back";
    EXPECT_EQ(zel.Entries.lines().capacity(), 0u);
    const Lines lines = shown();
    EXPECT_EQ(lines.size(), words.size());
    EXPECT_EQ(lines.front(), words.front());
    EXPECT_EQ(lines.back(), words.back());
    expectExitQuestion(path("eng.gdb"), Answer::No);
    EXPECT_TRUE(window->close());
}

TEST_F(SivranoWindowTest, StartsWithoutArgumentFromTheSavedLastTable) {
    write("eng.tab", kTable);
    write("eng.gdb", crlf({"00002=b"}));
    settings().write("Tables", "Last Table", path("eng.tab"));
    start(std::nullopt);
    EXPECT_EQ(window->windowTitle(), "eng.tab");
    EXPECT_EQ(shown(), (Lines{"00002=b"}));
}

TEST_F(SivranoWindowTest, StartedOnItsOwnItsDialogsOpenInTheUsersTables) {
    prompts.expectError("Table too big or not found");
    start(std::nullopt);
    const std::string tables = path("My Tables");
    std::filesystem::create_directory(tables);
    window->setStartFolder(tables);
    write("My Tables/eng.tab", kTable);
    write("My Tables/eng.gdb", "");
    prompts.expectOpenFile(q(tables + "/eng.tab"));
    prompts.expectQuestion("Recalc eng.gdb using eng.tab?", Answer::No);
    action("OpenTable1")->trigger();
    EXPECT_EQ(prompts.lastFileOptions().startFolder, q(tables));
    EXPECT_EQ(window->windowTitle(), "eng.tab");
}

TEST_F(SivranoWindowTest, StartsWithoutAnythingSavedOnNoTab) {
    prompts.expectError("Table too big or not found");
    start(std::nullopt);
    EXPECT_EQ(window->windowTitle(), "Sivrano");
    EXPECT_FALSE(action("Loadwords1")->isEnabled());
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_EQ(zel.TablePath, "no.tab");

    // Without a table the calculator line is worth nothing.
    QTest::keyClicks(alphaSource()->lineEdit(), "bath");
    QTest::keyClick(alphaSource()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(child<QLabel>("NumberSource")->text(), "0");

    // Closing still asks, for the table that was tried; No writes nothing.
    expectExitQuestion("no.gdb", Answer::No);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(fileExists(path("no.gdb")));
    EXPECT_EQ(settings().read("Tables", "Last Table", ""), "no.tab");
}

TEST_F(SivranoWindowTest, MissingWordListAtStartIsAnEmptyOne) {
    // A new table has no word list until the first save.
    write("eng.tab", kTable);
    start(path("eng.tab"));
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_EQ(window->windowTitle(), "eng.tab");
    EXPECT_TRUE(action("Loadwords1")->isEnabled());
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(statusText(), "");
}

TEST_F(SivranoWindowTest, UnreadableWordListAtStartIsReported) {
    write("eng.tab", kTable);
    std::filesystem::create_directory(path("eng.gdb"));
    prompts.expectError("Words too big or not found");
    start(path("eng.tab"));
    EXPECT_EQ(window->windowTitle(), "eng.tab");
    EXPECT_TRUE(action("Loadwords1")->isEnabled());
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(statusText(), "");
}

TEST_F(SivranoWindowTest, WordListPathKeepsItsCase) {
    std::filesystem::create_directory(path("My Tables"));
    write("My Tables/KJV.Tab", kTable);
    write("My Tables/KJV.gdb", crlf({"00005=e"}));
    start(path("My Tables/KJV.Tab"));
    EXPECT_EQ(window->windowTitle(), "kjv.tab");
    EXPECT_EQ(shown(), (Lines{"00005=e"}));
    expectExitQuestion(path("My Tables/KJV.gdb"), Answer::Yes);
    EXPECT_TRUE(window->close());
}

// Red on the theme's ground, at least 4.5 to 1.
void expectReadableRed(const QWidget& line) {
    const QColor text = line.palette().color(QPalette::Text);
    const QColor ground = line.palette().color(QPalette::Base);
    EXPECT_GE(theme::contrast(text, ground), 4.5) << text.name().toStdString() << " on " << ground.name().toStdString();
    EXPECT_EQ(text.toHsl().hslHue(), 0) << "red: " << text.name().toStdString();
    EXPECT_GT(text.toHsl().hslSaturation(), 200);
}

TEST_F(SivranoWindowTest, CaseSensitiveTableColoursTheCalculatorLineRed) {
    write("upper.tab", "A=1\r\nb=2\r\n");
    write("upper.gdb", "");
    start(path("upper.tab"));
    expectReadableRed(*alphaSource()->lineEdit());

    // Another, case-insensitive table gives the normal colour back.
    write("eng.tab", kTable);
    write("eng.gdb", "");
    prompts.expectOpenFile(q(path("eng.tab")), "Gematria Table|*.tab");
    prompts.expectQuestion("Recalc eng.gdb using eng.tab?", Answer::No);
    action("OpenTable1")->trigger();
    EXPECT_EQ(window->windowTitle(), "eng.tab");
    EXPECT_EQ(prompts.lastFileOptions().defaultExtension, "TAB");
    EXPECT_EQ(alphaSource()->lineEdit()->palette().color(QPalette::Text),
              QApplication::palette().color(QPalette::Text));
}

TEST_F(SivranoWindowTest, ALetterTableNamesTheKeysOfOnlyMarksItDropped) {
    write("marks.tab", "א=1\r\nְ=9\r\n");
    write("marks.gdb", "");
    prompts.expectWarning(QStringLiteral("Keys without a letter (only marks) were dropped: \u05B0"));
    start(path("marks.tab"));
    EXPECT_EQ(prompts.pending(), 0u);
    EXPECT_EQ(zel.funcValueOf("אְא", "|"), 2);
}

TEST_F(SivranoWindowTest, ExitYesWritesTheShownListByteForByteAndKeepsLinesAddedMeanwhile) {
    // Latin-1 and UTF-8 lines, each shown decoded, come back unchanged.
    for (const Lines& words : {Lines{"00001=caf\xE9", "00002=\xFFz"}, Lines{"00001=\xD7\x90\xD7\x91", "00002=b"}}) {
        startWithWords(words);
        expectExitQuestion(path("eng.gdb"), Answer::Yes);
        EXPECT_TRUE(window->close());
        EXPECT_EQ(read("eng.gdb"), crlf(words));
        window.reset();

        // Another program stored a word while Sivrano was open: the question
        // says so, and the word stays.
        startWithWords(words);
        write("eng.gdb", crlf(words) + "00009=stored meanwhile |\r\n");
        expectExitQuestionAfterAChange(path("eng.gdb"), Answer::Yes);
        EXPECT_TRUE(window->close());
        Lines both = words;
        both.push_back("00009=stored meanwhile |");
        EXPECT_EQ(read("eng.gdb"), crlf(both));
        window.reset();
    }
    EXPECT_EQ(bytesToShown("00001=caf\xE9").text, QString::fromUtf16(u"00001=caf\u00E9"));
}

// The exit's replace follows the three-way rule: what another program
// removed or recalculated while Sivrano was open stays so (a word never
// comes back with its old value beside its new one) and its new words stay.
TEST_F(SivranoWindowTest, ExitReplaceKeepsWhatOtherProgramsRemovedOrRecalculatedAway) {
    startWithWords({"00001=ab |", "00002=b |", "00003=c |", "00004=d |"});
    ASSERT_EQ(shown(), (Lines{"00001=ab |", "00002=b |", "00003=c |", "00004=d |"}));
    // Meanwhile: ab recalculated (now 3), b removed, e stored.
    write("eng.gdb", crlf({"00003=ab |", "00003=c |", "00004=d |", "00005=e |"}));
    expectExitQuestionAfterAChange(path("eng.gdb"), Answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(read("eng.gdb"), crlf({"00003=ab |", "00003=c |", "00004=d |", "00005=e |"}));
}

// The table's list deleted or moved by another program while Sivrano shows
// it: the question says so, and Yes writes every shown word anew.
TEST_F(SivranoWindowTest, ExitReplaceOfAListDeletedMeanwhileWritesTheShownWordsAnew) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "deleted");
        startWithWords({"00001=ab |", "00002=b |"});
        if (moved)
            std::filesystem::rename(path("eng.gdb"), path("elsewhere.gdb"));
        else
            std::filesystem::remove(path("eng.gdb"));
        prompts.expectQuestion(q("Do you want to replace " + path("eng.gdb") +
                                 " with the displayed list of words? The file was deleted or moved by another program "
                                 "since Sivrano read it: the words shown are written to it anew."),
                               Answer::Yes);
        EXPECT_TRUE(window->close());
        EXPECT_EQ(read("eng.gdb"), crlf({"00001=ab |", "00002=b |"}));
        window.reset();
    }
}

TEST_F(SivranoWindowTest, FailedWriteAtExitKeepsTheWindowOpen) {
    startWithWords({"00002=b"});
    // A folder in the word list's place cannot be replaced.
    std::filesystem::remove(path("eng.gdb"));
    std::filesystem::create_directory(path("eng.gdb"));
    expectExitQuestionAfterAChange(path("eng.gdb"), Answer::Yes);
    prompts.expectErrorStartingWith(q("Cannot create file " + path("eng.gdb") + ": "));
    // Save Results is offered; cancelled, the window stays.
    prompts.expectSaveFile("");
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(settings().read("Tables", "Last Table", ""), path("eng.tab"));

    expectExitQuestionAfterAChange(path("eng.gdb"), Answer::No);
    EXPECT_TRUE(window->close());
}

TEST_F(SivranoWindowTest, FailedWriteAtExitCanKeepTheListInAnotherFile) {
    startWithWords({"00002=b", "00111=bath"});
    std::filesystem::remove(path("eng.gdb"));
    std::filesystem::create_directory(path("eng.gdb"));
    expectExitQuestionAfterAChange(path("eng.gdb"), Answer::Yes);
    prompts.expectErrorStartingWith(q("Cannot create file " + path("eng.gdb") + ": "));
    prompts.expectSaveFile(q(path("kept.gdb")));
    EXPECT_TRUE(window->close());
    EXPECT_EQ(read("kept.gdb"), crlf({"00002=b", "00111=bath"}));

    // The other file failing too keeps the window, and closing asks again.
    std::filesystem::remove(path("eng.gdb"));
    startWithWords({"00002=b"});
    std::filesystem::remove(path("eng.gdb"));
    std::filesystem::create_directory(path("eng.gdb"));
    expectExitQuestionAfterAChange(path("eng.gdb"), Answer::Yes);
    prompts.expectErrorStartingWith(q("Cannot create file " + path("eng.gdb") + ": "));
    prompts.expectSaveFile(q(path("no/such/folder/kept.gdb")));
    prompts.expectErrorStartingWith(q("Cannot create file " + path("no/such/folder/kept.gdb") + ": "));
    EXPECT_FALSE(window->close());
    expectExitQuestionAfterAChange(path("eng.gdb"), Answer::No);
    EXPECT_TRUE(window->close());
}

TEST_F(SivranoWindowTest, Utf8RoundTripOfAPointedHebrewLineIsShownAndWrittenBackByteForByte) {
    // bath, then בְּרֵאשִׁית with its points, and the description בַּיִת.
    const std::string pointed = "\xd7\x91\xd6\xb0\xd6\xbc\xd7\xa8\xd6\xb5\xd7\x90\xd7\xa9\xd7\x81\xd6\xb4\xd7\x99\xd7\xaa";
    const std::string house = "\xd7\x91\xd6\xbc\xd6\xb7\xd7\x99\xd6\xb4\xd7\xaa";
    const std::string line = "bath " + pointed + " | " + house;
    startWithWords({"00006=abc |"});
    write("verse.txt", line + "\r\n");
    loadWords("verse.txt", "eng.tab", Answer::Yes, 0);
    prompts.expectQuestion("Append to open Words list?", Answer::Yes);
    action("Loadwords1")->trigger();
    EXPECT_EQ(shown(), (Lines{"00006=abc |", "00111=" + line}));
    expectExitQuestion(path("eng.gdb"), Answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(read("eng.gdb"), crlf({"00006=abc |", "00111=" + line}));
}

TEST_F(SivranoWindowTest, ExitWritesAWritableWordListInAFolderThatTakesNoNewFile) {
    CacheFolder cache(path("cache"));  // where the old content waits while it is overwritten
    std::filesystem::create_directory(path("locked"));
    write("locked/eng.tab", kTable);
    write("locked/eng.gdb", crlf({"00111=bath", "00002=b"}));
    ASSERT_EQ(::chmod(path("locked/eng.gdb").c_str(), 0640), 0);
    start(path("locked/eng.tab"));
    write("more.txt", "cab\r\n");
    loadWords("more.txt", "eng.tab", Answer::Yes);
    prompts.expectQuestion("Append to open Words list?", Answer::Yes);
    action("Loadwords1")->trigger();
    ASSERT_EQ(shown(), (Lines{"00002=b", "00006=cab", "00111=bath"}));

    Unwritable locked(path("locked"));
    if (!locked.holds()) GTEST_SKIP() << locked.why();
    expectExitQuestion(path("locked/eng.gdb"), Answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(read("locked/eng.gdb"), crlf({"00002=b", "00006=cab", "00111=bath"}));
    struct stat st {};
    ASSERT_EQ(::stat(path("locked/eng.gdb").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("locked")), {}), 2);
}

TEST_F(SivranoWindowTest, ExitWriteOfAReadOnlyWordListInAFolderThatTakesNoNewFileOffersSaveResults) {
    std::filesystem::create_directory(path("locked"));
    write("locked/eng.tab", kTable);
    write("locked/eng.gdb", crlf({"00002=b"}));
    start(path("locked/eng.tab"));
    // Changed on disk meanwhile, so that a write of the shown list would show.
    write("locked/eng.gdb", "00009=on disk\r\n");
    Unwritable readOnly(path("locked/eng.gdb"));
    Unwritable locked(path("locked"));
    if (!readOnly.holds()) GTEST_SKIP() << readOnly.why();
    if (!locked.holds()) GTEST_SKIP() << locked.why();

    expectExitQuestionAfterAChange(path("locked/eng.gdb"), Answer::Yes);
    prompts.expectErrorStartingWith(q("Cannot create file " + path("locked/eng.gdb") + ": "));
    prompts.expectSaveFile(q(path("kept.gdb")));
    EXPECT_TRUE(window->close());
    EXPECT_EQ(read("kept.gdb"), crlf({"00002=b"}));
    EXPECT_EQ(read("locked/eng.gdb"), "00009=on disk\r\n");
}

// ---- Open table ---------------------------------------------------------------

TEST_F(SivranoWindowTest, FailedOpenTableLeavesTheLoadedTableInCharge) {
    // A table that is not there, and one that cannot be read.
    std::filesystem::create_directory(path("folder.tab"));
    for (const std::string failed : {"gone.tab", "folder.tab"}) {
        SCOPED_TRACE(failed);
        startWithWords({"00002=b"});
        prompts.expectOpenFile(q(path(failed)), "Gematria Table|*.tab");
        prompts.expectError("Table too big or not found");
        prompts.expectInformation("Table Not Found");
        action("OpenTable1")->trigger();
        EXPECT_EQ(window->windowTitle(), "eng.tab");
        EXPECT_EQ(zel.TablePath, path("eng.tab"));
        EXPECT_EQ(zel.TableName, "eng.tab");
        EXPECT_EQ(zel.WordFile, path("eng.gdb"));
        EXPECT_EQ(statusText(), "");

        // Cancelling Open table now reloads the loaded table's word list.
        prompts.expectOpenFile("");
        prompts.expectQuestion("Recalc eng.gdb using eng.tab?", Answer::No);
        prompts.expectQuestion("Append to open Words list?", Answer::No);
        action("OpenTable1")->trigger();
        EXPECT_EQ(shown(), (Lines{"00002=b"}));

        // The exit question and "Last Table" name the table still loaded.
        expectExitQuestion(path("eng.gdb"), Answer::Yes);
        EXPECT_TRUE(window->close());
        EXPECT_EQ(settings().read("Tables", "Last Table", ""), path("eng.tab"));
        EXPECT_EQ(read("eng.gdb"), crlf({"00002=b"}));
        EXPECT_FALSE(std::filesystem::exists(path("gone.gdb")));
        EXPECT_FALSE(std::filesystem::exists(path("folder.gdb")));
        window.reset();
        zel = ImportEvaluator();
    }
}

class SivranoTableWithoutWordList : public SivranoWindowTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(SivranoTableWithoutWordList, OpenTableAsksWhetherTheShownLinesStay) {
    startWithWords({"00002=b", "00111=bath"});
    write("new.tab", "b=20\r\n");
    prompts.expectOpenFile(q(path("new.tab")), "Gematria Table|*.tab");
    // No error and no recalculation: the new table's word list is empty.
    prompts.expectQuestion("Append to open Words list?", GetParam());
    action("OpenTable1")->trigger();
    EXPECT_EQ(window->windowTitle(), "new.tab");
    const Lines kept = GetParam() == Answer::Yes ? Lines{"00002=b", "00111=bath"} : Lines{};
    EXPECT_EQ(shown(), kept);
    EXPECT_EQ(statusText(), "");

    // Cancelling Open table again: still nothing to report or recalculate.
    prompts.expectOpenFile("");
    if (!kept.empty()) prompts.expectQuestion("Append to open Words list?", Answer::Yes);
    action("OpenTable1")->trigger();
    EXPECT_EQ(shown(), kept);

    // Only what the user kept reaches the new table's word list.
    expectExitQuestion(path("new.gdb"), Answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(read("new.gdb"), crlf(kept));
    EXPECT_EQ(read("eng.gdb"), crlf({"00002=b", "00111=bath"}));
}

INSTANTIATE_TEST_SUITE_P(Answers, SivranoTableWithoutWordList, ::testing::Values(Answer::Yes, Answer::No),
                         [](const auto& info) { return std::string(info.param == Answer::Yes ? "Yes" : "No"); });

TEST_F(SivranoWindowTest, OpenTableStillReportsAWordListThatCannotBeRead) {
    startWithWords({"00002=b"});
    write("new.tab", kTable);
    std::filesystem::create_directory(path("new.gdb"));
    prompts.expectOpenFile(q(path("new.tab")));
    prompts.expectError("Word file too big or not found");
    action("OpenTable1")->trigger();
    EXPECT_EQ(window->windowTitle(), "new.tab");
    EXPECT_EQ(shown(), (Lines{"00002=b"}));
    EXPECT_EQ(statusText(), "");
}

// ---- Word files -----------------------------------------------------------------

TEST_F(SivranoWindowTest, LoadWordsTakesAFileThatCannotBeWritten) {
    startWithWords({});
    write("words", "bath\r\n");  // no dot: "Anyfile" lists it
    Unwritable readOnly(path("words"));
    if (!readOnly.holds()) GTEST_SKIP() << readOnly.why();
    loadWords("words", "eng.tab", Answer::Yes);
    action("Loadwords1")->trigger();
    EXPECT_EQ(shown(), (Lines{"00111=bath"}));
    EXPECT_FALSE(prompts.lastFileOptions().refuseReadOnly);

    // The table dialog still refuses a table that cannot be written.
    write("other.tab", kTable);
    Unwritable readOnlyTable(path("other.tab"));
    if (!readOnlyTable.holds()) GTEST_SKIP() << readOnlyTable.why();
    prompts.expectOpenFile(q(path("other.tab")), "Gematria Table|*.tab");
    prompts.expectWarning(q(path("other.tab") + "\nThis file is read-only. Choose another file."));
    prompts.expectOpenFile("");
    prompts.expectQuestion("Recalc words using eng.tab?", Answer::No);
    prompts.expectQuestion("Append to open Words list?", Answer::No);
    action("OpenTable1")->trigger();
    EXPECT_TRUE(prompts.lastFileOptions().refuseReadOnly);
    EXPECT_EQ(window->windowTitle(), "eng.tab");
}

TEST_F(SivranoWindowTest, Utf16WordFileIsReadAsText) {
    startWithWords({});
    // "bath", "café" and "bath" again, saved as "Unicode" (UTF-16 with its mark).
    const std::u16string text = u"bath\r\ncaf\u00E9\r\nbath\r\n";
    std::string little = "\xFF\xFE", big = "\xFE\xFF";
    for (const char16_t c : text) {
        little += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        big += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    }
    write("little.txt", little);
    write("big.txt", big);

    loadWords("little.txt", "eng.tab", Answer::No);
    action("Loadwords1")->trigger();
    EXPECT_EQ(window->shownLines(), (Lines{"bath", "caf\xC3\xA9"}));
    EXPECT_EQ(results()->toPlainText(), QString::fromUtf16(u"bath\ncaf\u00E9"));

    // c + a = 4; the accented letter is no key.
    loadWords("big.txt", "eng.tab", Answer::Yes);
    prompts.expectQuestion("Append to open Words list?", Answer::No);
    action("Loadwords1")->trigger();
    EXPECT_EQ(window->shownLines(), (Lines{"00004=caf\xC3\xA9", "00111=bath"}));

    // Written as UTF-8 at exit.
    expectExitQuestion(path("eng.gdb"), Answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(read("eng.gdb"), crlf({"00004=caf\xC3\xA9", "00111=bath"}));
}

// ---- What the window shows -------------------------------------------------------

TEST_F(SivranoWindowTest, WidestTotalsAreShownWhole) {
    write("wide.tab", "a=2147483647\r\nb=-2147483648\r\nc=5\r\nd=1000000000\r\n");
    write("wide.gdb", "");
    start(path("wide.tab"));
    QLabel* value = child<QLabel>("NumberSource");
    const QRect place = value->geometry();
    for (const auto& [typed, total] : std::vector<std::pair<const char*, const char*>>{
             {"a", "2147483647"}, {"b", "-2147483648"}, {"d", "1000000000"}, {"c", "5"}}) {
        alphaSource()->setEditText(typed);
        QTest::keyClick(alphaSource()->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(value->text(), total);
        EXPECT_LE(QFontMetrics(value->font()).horizontalAdvance(value->text()), value->contentsRect().width())
            << total << " is cut";
        EXPECT_EQ(value->geometry(), place);
    }
    // A value that fits keeps the label's own size.
    EXPECT_EQ(value->font().pixelSize(), 19);
    EXPECT_TRUE(value->font().bold());
}

// ---- Load Words, recalculation, merge ---------------------------------------

TEST_F(SivranoWindowTest, LoadWordsAnsweredNoShowsTheEntriesAsRead) {
    startWithWords({});
    write("words.txt", "bath cab.\r\nbath cab.\r\nAce!\r\n");
    loadWords("words.txt", "eng.tab", Answer::No);
    action("Loadwords1")->trigger();
    EXPECT_EQ(shown(), (Lines{"Ace!", "bath cab."}));
    EXPECT_EQ(prompts.lastFileOptions().defaultExtension, "GDB");
    EXPECT_EQ(statusText(), "2 entries made, 1 merged as equal");

    // Agreeing at exit makes those raw lines the word list.
    expectExitQuestion(path("eng.gdb"), Answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(read("eng.gdb"), crlf({"Ace!", "bath cab."}));
}

TEST_F(SivranoWindowTest, ALatin1TextIsEvaluatedAsTheSameWordsTypedIntoTheCalculatorLine) {
    // f 6, u 21, é 105, n 40, i 9, ñ 140, o 50, in a UTF-8 table.
    write("es.tab", "f=6\nu=21\n\xc3\xa9=105\nn=40\ni=9\n\xc3\xb1=140\no=50\n");
    write("es.gdb", "");
    start(path("es.tab"));
    // Saved by a Latin-1 editor, with a byte-order mark from another one on top.
    write("biblia.txt", "fu\xe9 ni\xf1o\r\n");
    loadWords("biblia.txt", "es.tab", Answer::Yes, 2);
    action("Loadwords1")->trigger();
    EXPECT_EQ(shown(), (Lines{"00132=fu\xc3\xa9 ", "00239=ni\xc3\xb1o "}));
    EXPECT_EQ(window->shownLines(), (Lines{"00132=fu\xc3\xa9 ", "00239=ni\xc3\xb1o "})) << "kept as UTF-8";
    EXPECT_EQ(statusText(), "2 entries made, 0 merged as equal, 1 dropped as worth 0, 1 line read as Latin-1");
    EXPECT_EQ(child<QStatusBar>("StatusBar1")->toolTip(), statusText()) << "read whole where the window cuts it";

    alphaSource()->setEditText(QString::fromUtf8("ni\xc3\xb1o"));
    QTest::keyClick(alphaSource()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(child<QLabel>("NumberSource")->text(), "239");
    EXPECT_EQ(results()->textCursor().selectedText(), "00239=");
    expectExitQuestion(path("es.gdb"), Answer::No);
    EXPECT_TRUE(window->close());
}

struct ModeCase {
    const char* name;
    int mode;
    Lines expected;
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class SivranoParseModes : public SivranoWindowTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SivranoParseModes, LoadWordsAnsweredYesRecalculatesInTheChosenMode) {
    startWithWords({});
    write("words.txt", "bath cab. Ace!\r\nbad\r\n");
    loadWords("words.txt", "eng.tab", Answer::Yes, GetParam().mode);
    action("Loadwords1")->trigger();
    EXPECT_EQ(zel.ParseMode, GetParam().mode);
    EXPECT_EQ(shown(), GetParam().expected);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(child<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_EQ(results()->palette().color(QPalette::Base), idleGround());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SivranoParseModes,
    ::testing::Values(
        // bath cab. Ace! = 111 + 6 + 9; bad = 7
        ModeCase{"Paragraph", 0, {"00007=bad", "00126=bath cab. Ace!"}},
        ModeCase{"Sentence", 1, {"00007= bad ", "00009= Ace!", "00117=bath cab."}},
        ModeCase{"Word", 2, {"00006=cab. ", "00007=bad ", "00009=Ace! ", "00111=bath "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SivranoWindowTest, ParseChoiceStaysForTheNextLoad) {
    startWithWords({});
    write("words.txt", "bath cab\r\n");
    loadWords("words.txt", "eng.tab", Answer::Yes, ImportEvaluator::Word);
    action("Loadwords1")->trigger();

    prompts.expectOpenFile(q(path("words.txt")));
    prompts.expectQuestion("Recalc words.txt using eng.tab?", Answer::Yes);
    bool wordChoiceKept = false;
    prompts.expectModal("Input Word File Parsing", [&](QDialog& dialog) {
        wordChoiceKept = dialog.findChild<QRadioButton*>("RadioGroup1Item2")->isChecked();
        dialog.close();  // the title bar keeps the choice as well
    });
    prompts.expectQuestion("Append to open Words list?", Answer::No);
    action("Loadwords1")->trigger();
    EXPECT_TRUE(wordChoiceKept);
    EXPECT_EQ(shown(), (Lines{"00006=cab ", "00111=bath "}));
}

TEST_F(SivranoWindowTest, MergeAddsOnlyTheLinesNotShownYetAndSaysWhatItMade) {
    startWithWords({"00111=bath | x", "00003=ab"});
    write("more.gdb", crlf({"00111=bath | x", "00005=ae"}));
    loadWords("more.gdb", "eng.tab", Answer::No);
    prompts.expectQuestion("Append to open Words list?", Answer::Yes);
    action("Loadwords1")->trigger();
    EXPECT_EQ(shown(), (Lines{"00003=ab", "00005=ae", "00111=bath | x"}));
    EXPECT_EQ(statusText(), "1 entry made, 1 merged as equal");
    // Appended again, nothing is new.
    loadWords("more.gdb", "eng.tab", Answer::No);
    prompts.expectQuestion("Append to open Words list?", Answer::Yes);
    action("Loadwords1")->trigger();
    EXPECT_EQ(shown(), (Lines{"00003=ab", "00005=ae", "00111=bath | x"}));
    EXPECT_EQ(statusText(), "0 entries made, 2 merged as equal");

    // No replaces the shown list by the new results.
    loadWords("more.gdb", "eng.tab", Answer::Yes);
    prompts.expectQuestion("Append to open Words list?", Answer::No);
    action("Loadwords1")->trigger();
    // Recalculated with "|": the word and the space before it, 111 + 0.
    EXPECT_EQ(shown(), (Lines{"00006=ae", "00111=bath | x"}));
    EXPECT_EQ(statusText(), "2 entries made, 0 merged as equal, 0 dropped as worth 0");
}

// Over a list no other program changed, Yes at the exit writes the shown
// list as it is shown: its order, and a line shown twice twice.
TEST_F(SivranoWindowTest, ExitYesOverAnUnchangedListWritesTheShownLinesAsShown) {
    startWithWords({"00111=bath | x", "00003=ab"});
    write("more.gdb", crlf({"00111=bath | x", "00005=ae"}));
    loadWords("more.gdb", "eng.tab", Answer::No);
    prompts.expectQuestion("Append to open Words list?", Answer::Yes);
    action("Loadwords1")->trigger();
    const Lines shownNow = shown();
    // The line in both lists is shown once.
    ASSERT_EQ(shownNow, (Lines{"00003=ab", "00005=ae", "00111=bath | x"}));
    expectExitQuestion(path("eng.gdb"), Answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(read("eng.gdb"), crlf(shownNow));
}

TEST_F(SivranoWindowTest, FailedWordLoadKeepsTheShownListAndClearsTheStatus) {
    startWithWords({"00002=b"});
    prompts.expectOpenFile(q(path("missing.txt")));
    prompts.expectError("Word file too big or not found");
    prompts.expectInformation("Words Not Found");
    action("Loadwords1")->trigger();
    EXPECT_EQ(shown(), (Lines{"00002=b"}));
    EXPECT_EQ(statusText(), "") << "the load's status stayed";
    EXPECT_EQ(zel.WordFile, path("missing.txt"));

    // Cancelled: nothing happens.
    prompts.expectOpenFile("");
    action("Loadwords1")->trigger();
    EXPECT_EQ(shown(), (Lines{"00002=b"}));
}

struct ThemeCase {
    const char* name;
    bool dark;
};

class SivranoBusyThemes : public SivranoWindowTest, public ::testing::WithParamInterface<ThemeCase> {};

// Greyed while busy on light and dark themes alike, its words readable
// throughout (text against ground at least 4.5 to 1).
TEST_P(SivranoBusyThemes, WindowIsDisabledAndGreyWhileRecalculating) {
    const theme::ScopedPalette palette(GetParam().dark ? theme::darkPalette() : QApplication::palette());
    startWithWords({});
    const auto readable = [this] {
        return theme::contrast(results()->palette().color(QPalette::Text), results()->palette().color(QPalette::Base));
    };
    EXPECT_GE(readable(), 4.5);
    Lines text;
    for (int i = 0; i < 2000; ++i) text.push_back("bath cab bad ace");
    write("long.txt", crlf(text));
    prompts.expectOpenFile(q(path("long.txt")));
    prompts.expectQuestion("Recalc long.txt using eng.tab?", Answer::Yes);

    struct Seen {
        bool enabled;
        QColor base;
        double contrast;
        bool progressShown;
        QString status;
        bool closed;
    };
    std::vector<Seen> seen;
    std::function<void()> look = [&] {
        seen.push_back({window->isEnabled(), results()->palette().color(QPalette::Base), readable(),
                        child<QProgressBar>("ProgressBar1")->isVisible(), statusText(), window->close()});
        if (!window->isEnabled() && seen.size() < 10) QTimer::singleShot(0, window.get(), look);
    };
    prompts.expectModal("Input Word File Parsing", [&](QDialog& dialog) {
        chooseMode(ImportEvaluator::Word)(dialog);
        // Runs once the window lets its messages run during the import.
        QTimer::singleShot(0, window.get(), look);
    });
    action("Loadwords1")->trigger();

    ASSERT_FALSE(seen.empty());
    bool sawRecalculation = false;
    for (const Seen& s : seen) {
        EXPECT_FALSE(s.enabled);
        EXPECT_NE(s.base, idleGround()) << "greyed while busy";
        EXPECT_GE(s.contrast, 4.5) << "the words stay readable while busy";
        EXPECT_TRUE(s.progressShown);
        EXPECT_FALSE(s.closed) << "closing must wait for the end";
        sawRecalculation |= s.status == "Recalculating...";
    }
    EXPECT_TRUE(sawRecalculation);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(results()->palette().color(QPalette::Base), idleGround());
    EXPECT_EQ(shown(), (Lines{"00006=cab ", "00007=bad ", "00009=ace ", "00111=bath "}));
}

TEST_P(SivranoBusyThemes, TheRedOfACaseSensitiveTableIsReadableAndTheTotalIsNamedWithItsNumber) {
    const theme::ScopedPalette palette(GetParam().dark ? theme::darkPalette() : QApplication::palette());
    write("upper.tab", "A=1\r\nb=2\r\n");
    write("upper.gdb", "");
    start(path("upper.tab"));
    expectReadableRed(*alphaSource()->lineEdit());
    // The total's name carries its number, so a screen reader reads it.
    alphaSource()->setEditText(QStringLiteral("Abb"));
    QTest::keyClick(alphaSource(), Qt::Key_Return);
    EXPECT_EQ(child<QLabel>("NumberSource")->text(), QStringLiteral("5"));
    EXPECT_EQ(child<QLabel>("NumberSource")->accessibleName(), QStringLiteral("Word total 5"));
}

INSTANTIATE_TEST_SUITE_P(Themes, SivranoBusyThemes,
                         ::testing::Values(ThemeCase{"Light", false}, ThemeCase{"Dark", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SivranoWindowTest, OverflowDuringRecalculationReachesTheErrorBoxAndReleasesTheWindow) {
    write("big.tab", "a=2000000000\r\n");
    write("big.gdb", crlf({"kept"}));
    start(path("big.tab"));
    write("aa.txt", "aa\r\n");
    loadWords("aa.txt", "big.tab", Answer::Yes);
    prompts.expectError("Integer overflow");
    // As from the menu: through the event loop, where uncaught errors end.
    QMetaObject::invokeMethod(action("Loadwords1"), &QAction::trigger, Qt::QueuedConnection);
    QCoreApplication::processEvents();

    EXPECT_EQ(prompts.pending(), 0u);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(child<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_EQ(results()->palette().color(QPalette::Base), idleGround());
    EXPECT_EQ(shown(), (Lines{"kept"}));
    EXPECT_EQ(statusText(), "") << "no status stays after the error";

    // The calculator line's overflow goes the same way.
    prompts.expectError("Integer overflow");
    alphaSource()->setEditText("aa");
    QTest::keyClick(alphaSource()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(prompts.pending(), 0u);
}

// ---- calculator line, find, edit ---------------------------------------------

TEST_F(SivranoWindowTest, EnterEvaluatesTheTextBeforeTheColonAndSelectsItsLine) {
    startWithWords({"000111=x", "00111=bath", "00006=cab"});
    QLineEdit* line = alphaSource()->lineEdit();
    QTest::keyClicks(line, "bath:cab");
    QTest::keyClick(line, Qt::Key_Return);

    EXPECT_EQ(child<QLabel>("NumberSource")->text(), "111");
    EXPECT_EQ(alphaSource()->count(), 1);
    EXPECT_EQ(alphaSource()->itemText(0), "bath:cab");
    EXPECT_EQ(line->selectedText(), "bath:cab");
    // The first "00111=" in the shown text is inside "000111=".
    EXPECT_EQ(QApplication::focusWidget(), results());
    EXPECT_EQ(results()->textCursor().selectedText(), "00111=");
    EXPECT_EQ(results()->textCursor().selectionStart(), 11);

    // The same text again is listed again; a value not shown selects nothing new.
    line->setFocus();
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(alphaSource()->count(), 2);
    line->setFocus();
    line->setText("d");
    QTest::keyClick(line, Qt::Key_Enter);
    EXPECT_EQ(child<QLabel>("NumberSource")->text(), "4");
    EXPECT_EQ(QApplication::focusWidget(), alphaSource());
}

TEST_F(SivranoWindowTest, FoundLineBelowTheTopBecomesTheFirstVisibleLine) {
    Lines words;
    char buffer[16];
    for (int i = 0; i < 300; ++i) {
        std::snprintf(buffer, sizeof buffer, "%.5d=w", i);
        words.push_back(buffer);
    }
    startWithWords(words);
    alphaSource()->setEditText("tt");  // 200
    QTest::keyClick(alphaSource()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(results()->textCursor().selectedText(), "00200=");
    EXPECT_EQ(results()->verticalScrollBar()->value(), 200);
}

TEST_F(SivranoWindowTest, FindAndFindNext) {
    startWithWords({"00111=bath", "00117=bath cab", "00200=other BATH"});
    prompts.expectFind();
    action("Find1")->trigger();
    const auto selection = [&] {
        const QTextCursor cursor = results()->textCursor();
        return std::make_pair(cursor.selectionStart(), cursor.selectedText());
    };

    prompts.findNext("BATH");  // occurs at the very start
    EXPECT_EQ(selection(), std::make_pair(6, QString("bath")));
    EXPECT_EQ(QApplication::focusWidget(), results());
    prompts.findNext("BATH");
    EXPECT_EQ(selection(), std::make_pair(17, QString("bath")));
    prompts.findNext("BATH");
    EXPECT_EQ(selection(), std::make_pair(38, QString("BATH")));
    // After the last match nothing happens; there is no wrapping.
    prompts.findNext("BATH");
    EXPECT_EQ(selection(), std::make_pair(38, QString("BATH")));

    // Another text starts at the top again.
    prompts.findNext("00");
    EXPECT_EQ(selection(), std::make_pair(0, QString("00")));

    // The Find command starts over too.
    prompts.expectFind();
    action("Find1")->trigger();
    prompts.findNext("00");
    EXPECT_EQ(selection(), std::make_pair(0, QString("00")));
}

// A verse in Arabic keeps its reference after it: each field of the line is
// shown in an isolate of its own, and Find still finds what is read.
TEST_F(SivranoWindowTest, AnArabicVerseShowsBeforeItsReferenceAndIsFound) {
    const std::string verse = "\xd9\x88\xd9\x81\xd8\xa7\xd9\x83\xd9\x87\xd8\xa9";  // وفاكهة
    startWithWords({"00126=" + verse + " | 80:31"});
    const QTextBlock line = results()->document()->firstBlock();
    EXPECT_TRUE(holdsIsolationMarks(line.text()));
    const auto leftOf = [&](const QString& part) {
        const int at = static_cast<int>(line.text().indexOf(part));
        int left = INT_MAX;
        for (int i = at; i <= at + part.size(); ++i) {
            QTextCursor cursor(line);
            cursor.setPosition(line.position() + i);
            left = std::min(left, results()->cursorRect(cursor).x());
        }
        return left;
    };
    EXPECT_LT(leftOf(QString::fromStdString(verse)), leftOf(QStringLiteral("80:31")));
    EXPECT_LT(leftOf(QStringLiteral("00126")), leftOf(QString::fromStdString(verse)));
    prompts.expectFind();
    action("Find1")->trigger();
    prompts.findNext("80:31");
    EXPECT_EQ(withoutIsolationMarks(results()->textCursor().selectedText()), QStringLiteral("80:31"));
    EXPECT_EQ(prompts.beeps(), 0);
}

TEST_F(SivranoWindowTest, EditCommandsActOnTheNamedControls) {
    startWithWords({"00111=bath", "00006=cab"});
    QLineEdit* line = alphaSource()->lineEdit();
    QClipboard* clipboard = QApplication::clipboard();

    line->setText("bath");
    line->selectAll();
    clipboard->clear();
    action("Copy1")->trigger();
    EXPECT_EQ(clipboard->text(), "bath");
    action("Cut1")->trigger();
    EXPECT_EQ(line->text(), "");
    action("Paste1")->trigger();
    action("Paste1")->trigger();
    EXPECT_EQ(line->text(), "bathbath");

    // Without a selection in the calculator line, Copy takes the results'.
    line->deselect();
    action("SelectAll1")->trigger();
    EXPECT_EQ(results()->textCursor().selectedText(), QString("00006=cab") + QChar::ParagraphSeparator + "00111=bath");
    action("Copy1")->trigger();
    EXPECT_EQ(clipboard->text(), "00006=cab\n00111=bath");

    // Cut with no selection in the calculator line cuts nothing, wherever the focus is.
    results()->setFocus();
    action("Cut1")->trigger();
    EXPECT_EQ(line->text(), "bathbath");

    // The keys act on the named controls too, wherever the focus is: Ctrl+C
    // in the calculator line without a selection copies the results'.
    results()->selectAll();
    line->setFocus();
    line->deselect();
    clipboard->clear();
    QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "00006=cab\n00111=bath");
    // Ctrl+V in the results area pastes into the calculator line.
    clipboard->setText("cab");
    line->setText("");
    results()->setFocus();
    QTest::keyClick(results(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line->text(), "cab");
}

TEST_F(SivranoWindowTest, ChangeFontStartsOnTheSmallSansAndAppliesTheChoice) {
    startWithWords({});
    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPixelSize(20);
    prompts.expectFont(chosen);
    action("Font1")->trigger();
    EXPECT_EQ(prompts.lastFontOffered().pixelSize(), 11);
    EXPECT_EQ(results()->font().pixelSize(), 20);

    prompts.expectFont(std::nullopt);
    action("Font1")->trigger();
    EXPECT_EQ(prompts.lastFontOffered().pixelSize(), 20);
    EXPECT_EQ(results()->font().pixelSize(), 20);
}

TEST_F(SivranoWindowTest, SaveResultsAsksBeforeReplacing) {
    startWithWords({"00111=bath", "00001=\xE9"});
    const std::string expected = crlf({"00001=\xE9", "00111=bath"});

    prompts.expectSaveFile(q(path("out.txt")));
    action("SaveResults1")->trigger();
    EXPECT_EQ(read("out.txt"), expected);
    EXPECT_TRUE(prompts.lastFileOptions().filter.isEmpty());
    EXPECT_TRUE(prompts.lastFileOptions().defaultExtension.isEmpty());

    write("out.txt", "mine");
    prompts.expectSaveFile(q(path("out.txt")));
    prompts.expectQuestion(q(path("out.txt") + " already exists. Do you want to replace it?"), Answer::No);
    action("SaveResults1")->trigger();
    EXPECT_EQ(read("out.txt"), "mine");

    prompts.expectSaveFile(q(path("out.txt")));
    prompts.expectQuestion(q(path("out.txt") + " already exists. Do you want to replace it?"), Answer::Yes);
    action("SaveResults1")->trigger();
    EXPECT_EQ(read("out.txt"), expected);

    prompts.expectSaveFile(q(path("no/such/folder/out.txt")));
    prompts.expectErrorStartingWith(q("Cannot create file " + path("no/such/folder/out.txt")));
    action("SaveResults1")->trigger();

    prompts.expectSaveFile("");
    action("SaveResults1")->trigger();
}

// ---- size, menu, dialogs ---------------------------------------------------------

TEST_F(SivranoWindowTest, WindowKeepsItsMinimumSizeAndTheCalculatorLineFollowsItsWidth) {
    startWithWords({});
    EXPECT_EQ(window->size(), QSize(349, 336));
    EXPECT_EQ(alphaSource()->width(), 349 - 93);
    EXPECT_EQ(alphaSource()->x(), 81);

    for (const QSize& asked : {QSize(100, 50), QSize(10, 300), QSize(400, 20)}) {
        window->resize(asked);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->width(), std::max(asked.width(), 155)) << asked.width();
        EXPECT_EQ(window->height(), std::max(asked.height(), 78)) << asked.height();
        EXPECT_EQ(alphaSource()->width(), window->width() - 93);
    }
}

TEST_F(SivranoWindowTest, MenuItemsCarryTheirCaptionsAndShortcuts) {
    startWithWords({});
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    const Item items[] = {
        {"OpenTable1", "&Open table", {}},
        {"SaveResults1", "&Save Results", {}},
        {"Loadwords1", "&Load Words ..", {}},
        {"Exit1", "E&xit", {}},
        {"Cut1", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"Copy1", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"Paste1", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"SelectAll1", "Se&lect All", {}},
        {"Font1", "Change &Font ...", {}},
        {"Find1", "&Find", QKeySequence(Qt::Key_F3)},
        {"Calc1", "&Calc", QKeySequence(Qt::Key_Return)},
        {"About1", "&About", QKeySequence(Qt::Key_F1)},
    };
    for (const Item& item : items) {
        QAction* a = action(item.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), item.caption);
        EXPECT_EQ(a->shortcut(), item.shortcut) << item.name;
    }
    // Calc is in no menu.
    EXPECT_TRUE(action("Calc1")->associatedObjects().contains(window.get()));
    EXPECT_EQ(action("Calc1")->associatedObjects().size(), 1);

    // F3 and F1 work from the keyboard.
    prompts.expectFind();
    QTest::keyClick(alphaSource()->lineEdit(), Qt::Key_F3);
    prompts.expectModal("About Sivrano", nullptr);
    QTest::keyClick(alphaSource()->lineEdit(), Qt::Key_F1);
}

TEST_F(SivranoWindowTest, AboutBoxClosesOnItsButtonAndOnAClick) {
    startWithWords({});
    QString title;
    prompts.expectModal("About Sivrano", [&](QDialog& about) {
        title = about.findChild<QLabel*>("lblTitle")->text();
        EXPECT_EQ(about.size(), QSize(237, 93));
        QTest::mouseClick(about.findChild<QPushButton*>("btnClose"), Qt::LeftButton);
        EXPECT_FALSE(about.isVisible());
    });
    action("About1")->trigger();
    EXPECT_EQ(title, QStringLiteral("Sivrano 1.96 Numerel add-on"));

    prompts.expectModal("About Sivrano", [](QDialog& about) {
        QTest::mouseClick(about.findChild<QLabel*>("lblNotice"), Qt::LeftButton);
        EXPECT_FALSE(about.isVisible());
    });
    action("About1")->trigger();
}

TEST_F(SivranoWindowTest, ExitMenuClosesThroughTheWordListQuestion) {
    startWithWords({"00002=b"});
    expectExitQuestion(path("eng.gdb"), Answer::No);
    action("Exit1")->trigger();
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace numerel
