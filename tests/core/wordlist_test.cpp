#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/errors.h"
#include "core/lines.h"
#include "core/wordlist.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_text.h"

using namespace numerel;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

TEST(WordLine, ValueFieldHasAtLeastFiveDigits) {
    EXPECT_EQ(formatValueField(7), "00007");
    EXPECT_EQ(formatValueField(5), "00005");
    EXPECT_EQ(formatValueField(12345), "12345");
    EXPECT_EQ(formatValueField(123456), "123456");
    EXPECT_EQ(formatValueField(-5), "-00005");
    EXPECT_EQ(formatValueField(-123456), "-123456");
    EXPECT_EQ(formatValueField(INT32_MIN), "-2147483648");
}

TEST(WordLine, ValueFieldAtTheStartIsToldFromOtherTextBeforeAnEquals) {
    const struct {
        const char* line;
        size_t length;
    } cases[] = {
        {"00007=c | x", 6}, {"-00005=a b |", 7}, {"123456=x", 7}, {"7=", 2},
        {"15 fathoms = 90 feet", 0}, {"key=b", 0}, {"=b", 0}, {"-=b", 0}, {" 00007=c", 0}, {"00007", 0}, {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(valueFieldLength(c.line), c.length) << c.line;
}

TEST(WordLine, BuildsWordSeparatorAndDescriptionTrimmed) {
    EXPECT_EQ(buildWordLine("abc", "", 6), "00006=abc |");
    EXPECT_EQ(buildWordLine("abc", "my note", 6), "00006=abc | my note");
    EXPECT_EQ(buildWordLine("  \x01\xe9word", "d \t", 6), "00006=word | d");
    EXPECT_EQ(buildWordLine("a b", "", -5), "-00005=a b |");
    EXPECT_EQ(buildWordLine("zero", "x", 0), "");
}

TEST(WordLine, ALineBreakInsideTheWordOrDescriptionBecomesASpace) {
    // Pasted text must not forge a line of its own in the file.
    EXPECT_EQ(buildWordLine("ab\r\n99999=forged", "", 3), "00003=ab  99999=forged |");
    EXPECT_EQ(buildWordLine("a\rb\nc", "one\r\ntwo\n", 6), "00006=a b c | one  two");
    EXPECT_EQ(buildWordLine("\r\nab\r\n", "\n", 3), "00003=ab   |") << "outer breaks trimmed like any blank";
}

TEST(WordLine, APointedWordIsStoredWithItsMarksAsTyped) {
    // Shin with hiriq and shin dot, typed either way: each kept byte for byte.
    EXPECT_EQ(buildWordLine("ש\u05B4\u05C1", "", 300), "00300=ש\u05B4\u05C1 |");
    EXPECT_EQ(buildWordLine("ש\u05C1\u05B4", "", 300), "00300=ש\u05C1\u05B4 |");
    EXPECT_EQ(buildWordLine("cafe\u0301", "", 15), "00015=cafe\u0301 |");
}

TEST(WordListMemory, SortedAndRefusingCaseInsensitiveDuplicates) {
    WordList words;
    EXPECT_TRUE(words.add("00006=abc |"));
    EXPECT_FALSE(words.add("00006=ABC |"));
    EXPECT_TRUE(words.add("00002=b |"));
    EXPECT_TRUE(words.add("123456=x |"));
    EXPECT_TRUE(words.add("12340=y |"));
    EXPECT_TRUE(words.add("-00005=neg |"));
    EXPECT_EQ(words.lines().lines(), (Lines{"-00005=neg |", "00002=b |", "00006=abc |", "12340=y |", "123456=x |"}));
}

class WordListFile : public testing::Test {
protected:
    TempDir dir;
    std::string gdb = dir.file("table.gdb");
};

TEST_F(WordListFile, StoringCreatesTheFileAndSavesAtTheSavePoint) {
    WordList words;
    EXPECT_EQ(words.load(gdb), WordListLoad::NoFile);
    EXPECT_EQ(words.storeWord("zero", "", 0), "");
    EXPECT_TRUE(fileExists(gdb)) << "an empty word list is created even for a zero total";
    EXPECT_EQ(TempDir::read(gdb), "");
    EXPECT_FALSE(words.changed());

    EXPECT_EQ(words.storeWord("Abc", "", 6), "00006=Abc |");
    EXPECT_EQ(words.storeWord("abc", "", 6), "") << "the first spelling stays";
    EXPECT_EQ(words.storeWord("abc", "", 6), "");
    EXPECT_EQ(TempDir::read(gdb), "") << "nothing reaches the file before the save point";
    EXPECT_TRUE(words.save());
    EXPECT_EQ(TempDir::read(gdb), "00006=Abc |\r\n");
    EXPECT_FALSE(words.changed());
}

TEST_F(WordListFile, SaveWithoutChangeDoesNotRewrite) {
    dir.write("table.gdb", "00002=b |\n00001=a |\n");
    WordList words;
    ASSERT_EQ(words.load(gdb), WordListLoad::Loaded);
    EXPECT_FALSE(words.save());
    EXPECT_EQ(TempDir::read(gdb), "00002=b |\n00001=a |\n") << "untouched, even its order and line ends";
    words.add("00003=c |");
    EXPECT_TRUE(words.save());
    EXPECT_FALSE(words.save());
    EXPECT_EQ(TempDir::read(gdb), "00001=a |\r\n00002=b |\r\n00003=c |\r\n");
}

TEST_F(WordListFile, LoadingSortsDropsDuplicatesAndTakesAnyLine) {
    dir.write("table.gdb", std::string_view("00009=z |\r00001=A |\r\n00001=a |\nno equals here\n\n\xff\xfe\n00005=x\0tail", 62));
    WordList words;
    ASSERT_EQ(words.load(gdb), WordListLoad::Loaded);
    EXPECT_EQ(words.lines().lines(),
              (Lines{"", "00001=A |", std::string("00005=x\0tail", 12), "00009=z |", "no equals here", "\xff\xfe"}));
    EXPECT_FALSE(words.changed());
}

TEST_F(WordListFile, ANulInsideALineKeepsEveryLineThroughTheSave) {
    const std::string bytes = "00001=a |\r\n00002=b | note\0garbage\r\n00003=ab |\r\n00400=th |\r\n"s;
    dir.write("table.gdb", bytes);
    WordList words;
    ASSERT_EQ(words.load(gdb), WordListLoad::Loaded);
    EXPECT_EQ(words.linesRead(), 4u);
    words.storeWord("bat", "", 103);
    ASSERT_TRUE(words.save());
    EXPECT_EQ(TempDir::read(gdb), "00001=a |\r\n00002=b | note\0garbage\r\n00003=ab |\r\n00103=bat |\r\n00400=th |\r\n"s);
}

TEST_F(WordListFile, AUtf16ListLoadsItsLinesAndAsksBeforeItBecomesUtf8) {
    WordList words;
    for (const Utf16Form& form : kUtf16Forms) {
        SCOPED_TRACE(form.name);
        dir.write("table.gdb", utf16Text("00002=b |\r\n00001=caf\xe9 |\r\n", form.bigEndian, form.withoutMark));
        ASSERT_EQ(words.load(gdb), WordListLoad::Loaded);
        EXPECT_EQ(words.lines().lines(), (Lines{"00001=caf\xc3\xa9 |", "00002=b |"}));
        EXPECT_EQ(words.utf8Rewrite(), Utf8Rewrite::Unasked);
    }
    words.answerUtf8Rewrite(false);
    EXPECT_EQ(words.utf8Rewrite(), Utf8Rewrite::Declined);
    words.answerUtf8Rewrite(true);
    EXPECT_EQ(words.utf8Rewrite(), Utf8Rewrite::Agreed);
    // Another load starts over; a list that was never UTF-16 needs no answer.
    dir.write("plain.gdb", "00001=a |\r\n");
    ASSERT_EQ(words.load(dir.file("plain.gdb")), WordListLoad::Loaded);
    EXPECT_EQ(words.utf8Rewrite(), Utf8Rewrite::NotNeeded);
    words.answerUtf8Rewrite(true);
    EXPECT_EQ(words.utf8Rewrite(), Utf8Rewrite::NotNeeded);
}

TEST_F(WordListFile, SwitchingTablesNeverWritesIntoTheOtherFile) {
    const std::string other = dir.write("other.gdb", "00001=o |\r\n");
    WordList words;
    words.load(gdb);
    words.storeWord("ab", "", 3);
    words.save();  // the save point before the switch
    words.load(other);
    EXPECT_EQ(words.lines().lines(), Lines{"00001=o |"});
    EXPECT_FALSE(words.save());
    EXPECT_EQ(TempDir::read(gdb), "00003=ab |\r\n");
    EXPECT_EQ(TempDir::read(other), "00001=o |\r\n");
}

TEST_F(WordListFile, FailedWriteKeepsTheChangeForTheNextSavePoint) {
    WordList words;
    words.load(dir.file("missing-folder/table.gdb"));
    words.add("00001=a |");
    EXPECT_THROW(words.save(), FileError);
    EXPECT_TRUE(words.changed());
}

// A list larger than memory (a sparse file stands for it) is a list that
// cannot be read, said with the system's reason; no exception leaves the load.
TEST_F(WordListFile, AListTooLargeForMemoryIsUnreadableAndNeverOverwritten) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "under AddressSanitizer an allocation larger than memory aborts the program instead of throwing";
#endif
    if (std::ifstream("/proc/sys/vm/overcommit_memory").get() == '1')
        GTEST_SKIP() << "memory is overcommitted always here: the list would be read to its end";
    const std::string huge = dir.file("huge.gdb");
    std::filesystem::resize_file(dir.write("huge.gdb", "00001=a |\r\n"), std::uintmax_t{1} << 40);
    WordList words;
    EXPECT_EQ(words.load(huge), WordListLoad::Unreadable);
    EXPECT_TRUE(words.heldBack());
    EXPECT_NE(words.loadError().find("memory"), std::string::npos) << words.loadError();
    words.add("00002=b |");
    EXPECT_THROW(words.save(), FileError);
    EXPECT_EQ(std::filesystem::file_size(huge), std::uintmax_t{1} << 40);
}

TEST_F(WordListFile, AnUnreadableListIsNeverOverwritten) {
    std::filesystem::create_directory(gdb);  // exists, cannot be read as a file
    WordList words;
    EXPECT_EQ(words.load(gdb), WordListLoad::Unreadable);
    EXPECT_TRUE(words.lines().empty());
    words.add("00001=a |");
    EXPECT_THROW(words.save(), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(gdb));
}
