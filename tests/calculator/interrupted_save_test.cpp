// What the calculator does about saves that other programs, or an earlier
// run of its own, made of its word list.
#include <sys/stat.h>

#include <QDateTime>
#include <QLocale>

#include "core/kept_copy.h"
#include "tests/support/cache_folder.h"
#include "tests/support/numerel_program_fixture.h"
#include "tests/support/run_cli.h"

namespace numerel {
namespace {

class WordListSaves : public NumerelProgramTest {
protected:
    void SetUp() override {
        NumerelProgramTest::SetUp();
        calcTable = data("Test/letters.tab");
    }

    // What an interrupted in-place save of this program leaves: the list
    // torn, its old content in a kept copy no running save holds.
    std::string interruptedSave(const std::string& old, const std::string& torn) {
        const std::string list = wordListOf(calcTable);
        temp.write(fs::relative(list, temp.path()).string(), torn);
        KeptCopy kept = keepCopy(list, old);
        ::close(kept.lockFd);
        return kept.copy;
    }
    // The question that offers the copy back: what the list holds now that
    // putting it back loses, and when it was saved since it was kept.
    QString offer(const std::string& copy, const QString& lost = {}, const QString& savedSince = {}) const {
        const QString list = q(wordListOf(calcTable));
        return QStringLiteral("A save of %1 was interrupted and left the file incomplete. The content it had before "
                              "is kept in %2.%3%4%5Put that content back into %1?")
            .arg(list, q(copy), savedSince, lost, lost.isEmpty() ? QStringLiteral(" ") : QString());
    }
    QString savedOn(const std::string& file) const {
        struct stat st {};
        ::stat(file.c_str(), &st);
        return QStringLiteral(" The list was saved since, on %1, after you chose to keep this copy.")
            .arg(QLocale().toString(QDateTime::fromSecsSinceEpoch(st.st_mtime), QLocale::ShortFormat));
    }
    // Every question about the copy had No as its default.
    void expectEveryQuestionDefaultNo() const {
        for (const auto& asked : prompts.asked()) {
            if (asked.kind == ScriptedPrompts::Kind::Question) {
                EXPECT_TRUE(asked.defaultNo) << asked.text.toStdString();
            }
        }
    }
    QString deleteQuestion() const {
        return QStringLiteral("Delete the kept copy of %1? Otherwise it is offered again at the next start.")
            .arg(q(wordListOf(calcTable)));
    }

    CacheFolder cache{temp.file("cache")};
};

TEST_F(WordListSaves, AWordStoredByNumerelCliWhileTheTableIsOpenSurvivesTheNextSave) {
    temp.write(fs::relative(wordListOf(calcTable), temp.path()).string(), "00006=abc |\r\n");
    startOn(calcTable);
    enter(QStringLiteral("bath"));
    click("btnCAddWord");

    const CliResult stored = runNumerelCli({"store", "--table", calcTable, "ache"});
    ASSERT_EQ(stored.code, 0) << stored.err;
    EXPECT_EQ(stored.out, "00017=ache |\n");

    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(wordList(), (Lines{"00006=abc |", "00017=ache |", "00111=bath |"}));
}

TEST_F(WordListSaves, AnInterruptedSavesCopyIsOfferedAtStartAndPutBack) {
    const std::string copy = interruptedSave("00006=abc |\r\n00111=bath |\r\n", "00007=ab");
    prompts.expectQuestion(offer(copy, QStringLiteral(" Putting it back loses the line the file holds now that the copy "
                                                      "lacks:\n\u200E00007=ab\n")),
                           Answer::Yes);
    startOn(calcTable);
    expectEveryQuestionDefaultNo();
    EXPECT_EQ(wordList(), (Lines{"00006=abc |", "00111=bath |"}));
    EXPECT_FALSE(fs::exists(copy));
    // The list loaded is the one put back.
    ASSERT_EQ(state().Words.lines().size(), 2u);
    ASSERT_TRUE(exitProgram());
}

TEST_F(WordListSaves, ACopyIsDeletedOnlyWhenTheUserSaysSo) {
    const std::string copy = interruptedSave("00006=abc |\r\n", "00007=ab");
    prompts.expectQuestion(offer(copy, QStringLiteral(" Putting it back loses the line the file holds now that the copy "
                                                      "lacks:\n\u200E00007=ab\n")),
                           Answer::No);
    prompts.expectQuestion(deleteQuestion(), Answer::No);
    startOn(calcTable);
    expectEveryQuestionDefaultNo();
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(readFileBytes(wordListOf(calcTable)).bytes, "00007=ab");
    // Answered: the list takes words again.
    enter(QStringLiteral("bath"));
    click("btnCAddWord");
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(wordList(), (Lines{"00007=ab", "00111=bath |"}));

    // Offered again: saved since, and the word stored since is named among
    // what putting the copy back would lose.
    prompts.expectQuestion(offer(copy,
                                 QStringLiteral(" Putting it back loses 2 lines the file holds now that the copy "
                                                "lacks:\n\u200E00007=ab\n\u200E00111=bath |\n"),
                                 savedOn(wordListOf(calcTable))),
                           Answer::No);
    prompts.expectQuestion(deleteQuestion(), Answer::Yes);
    start();
    expectEveryQuestionDefaultNo();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(wordList(), (Lines{"00007=ab", "00111=bath |"}));
    ASSERT_TRUE(exitProgram());
}

TEST_F(WordListSaves, ACopyWhoseSaveFinishedGoesWithoutAQuestion) {
    const std::string list = wordListOf(calcTable);
    temp.write(fs::relative(list, temp.path()).string(), "00006=abc |\r\n");
    KeptCopy kept = keepCopy(list, "00001=a |\r\n", std::string_view("00006=abc |\r\n"));
    ::close(kept.lockFd);  // killed after the sync, before the copy went
    startOn(calcTable);   // the scripted prompts fail on any question
    EXPECT_FALSE(fs::exists(kept.copy));
    EXPECT_EQ(wordList(), (Lines{"00006=abc |"}));
    ASSERT_TRUE(exitProgram());
}

}  // namespace
}  // namespace numerel
