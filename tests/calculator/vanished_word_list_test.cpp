// A word list that another program deleted or moved while the calculator
// holds unsaved words: every save point writes the words shown anew and
// says so, and a save point that cannot write them moves nothing.
#include <functional>

#include "tests/support/numerel_program_fixture.h"

namespace numerel {
namespace {

class VanishedWordList : public NumerelProgramTest {
protected:
    void SetUp() override {
        NumerelProgramTest::SetUp();
        calcTable = data("Test/letters.tab");
        list = wordListOf(calcTable);
    }
    void expectWrittenAnew() { expectWrittenAnew(list); }
    void expectWrittenAnew(const std::string& file) {
        prompts.expectWarning(QStringLiteral("The word list %1 was deleted or moved by another program; the words "
                                             "shown here were written to it anew.")
                                  .arg(q(file)));
    }
    std::string list;
};

TEST_F(VanishedWordList, EverySavePointWritesTheShownWordsAnewAndSaysSo) {
    struct SavePoint {
        const char* name;
        std::function<void()> run;
    };
    const SavePoint points[] = {
        {"the exit", [this] {
             expectWrittenAnew();
             ASSERT_TRUE(exitProgram());
         }},
        {"a desktop logout", [this] {
             expectWrittenAnew();
             EXPECT_TRUE(calc().sessionEnds(true));
         }},
        {"another table", [this] {
             expectWrittenAnew();
             calc().selectTable("doubled.tab");
         }},
        {"a system switch", [this] {
             expectWrittenAnew();
             EXPECT_TRUE(state().switchToSystem(NumerelSystem::Greek));
         }},
        {"Change Folder",
         [this] {
             prompts.expectFolder(q(data("Greek")));
             expectWrittenAnew();
             action("ChangeFolder1")->trigger();
             EXPECT_EQ(state().DataPath, data("Greek"));
         }},
    };
    for (const SavePoint& point : points) {
        // Gone before the word is stored, or after.
        for (const bool goneFirst : {false, true}) {
            for (const bool moved : {false, true}) {
                SCOPED_TRACE(std::string(point.name) + (goneFirst ? ", gone before the store" : ", gone after it") +
                             (moved ? ", moved" : ", deleted"));
                temp.write("Numerel program/Data/Test/letters.gdb", "00006=abc |\r\n");
                startOn(calcTable);
                const auto vanish = [&] {
                    if (moved)
                        fs::rename(list, temp.file("elsewhere.gdb"));
                    else
                        fs::remove(list);
                };
                if (goneFirst) vanish();
                enter(QStringLiteral("bath"));
                click("btnCAddWord");
                if (!goneFirst) vanish();
                point.run();
                prompts.expectAllAnswered();
                EXPECT_EQ(readFileBytes(list).bytes, "00006=abc |\r\n00111=bath |\r\n");
                program.reset();
                fs::remove(temp.file("elsewhere.gdb"));
            }
        }
    }
}

// A logout whose session manager lets no message show: the words are
// written all the same, without a word.
TEST_F(VanishedWordList, ALogoutThatAllowsNoMessageStillWritesTheWords) {
    temp.write("Numerel program/Data/Test/letters.gdb", "00006=abc |\r\n");
    startOn(calcTable);
    enter(QStringLiteral("bath"));
    click("btnCAddWord");
    fs::remove(list);
    EXPECT_TRUE(calc().sessionEnds(false));
    EXPECT_EQ(readFileBytes(list).bytes, "00006=abc |\r\n00111=bath |\r\n");
    EXPECT_FALSE(state().Words.changed());
}

// The folder of the list is gone too: the words cannot be written, the
// error shows once, and the folder and table stay as they were.
TEST_F(VanishedWordList, ChangeFolderRefusesBeforeAnythingMovesWhenTheWordsCannotBeSaved) {
    const std::string folder = temp.file("Numerel program/Data/Mine");
    fs::create_directories(folder);
    temp.write("Numerel program/Data/Mine/mine.tab", kLetters);
    temp.write("Numerel program/Data/Mine/mine.gdb", "00006=abc |\r\n");
    startOn(folder + "/mine.tab");
    enter(QStringLiteral("bath"));
    click("btnCAddWord");
    fs::remove_all(folder);
    prompts.expectFolder(q(data("Greek")));
    prompts.expectErrorStartingWith(QStringLiteral("Cannot create file ") + q(folder + "/mine.gdb"));
    action("ChangeFolder1")->trigger();
    prompts.expectAllAnswered();
    EXPECT_EQ(state().DataPath, folder);
    EXPECT_EQ(state().ActiveTable, folder + "/mine.tab");
    EXPECT_EQ(state().LoadedTable, folder + "/mine.tab");
    EXPECT_TRUE(state().Words.changed());
    EXPECT_TRUE(state().Words.lines().contains("00111=bath |"));

    // Once the folder is back, the next save point writes every word.
    fs::create_directories(folder);
    temp.write("Numerel program/Data/Mine/mine.tab", kLetters);
    expectWrittenAnew(folder + "/mine.gdb");
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(readFileBytes(folder + "/mine.gdb").bytes, "00006=abc |\r\n00111=bath |\r\n");
}

}  // namespace
}  // namespace numerel
