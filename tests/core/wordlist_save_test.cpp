// A word list's save merges what other programs wrote since it was read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/errors.h"
#include "core/lines.h"
#include "core/wordlist.h"
#include "core/wordlist_merge.h"
#include "tests/support/blocked_lock.h"
#include "tests/support/temp_dir.h"

using namespace numerel;
using Lines = std::vector<std::string>;

namespace {

Lines linesOf(const std::string& path) { return splitLines(TempDir::read(path)); }

// Another program's whole save of the file, as numerel-cli store makes one.
void otherProgramWrites(const std::string& path, const Lines& lines) {
    WordList other;
    other.lockAndLoad(path);
    other.replaceAll(lines);
    other.save();
}

}  // namespace

// The three-way rule, one row per part of it, each on the file's bytes:
// base is what the open list read, mine what it holds at the save, theirs
// what another program left on the disk meanwhile.
TEST(WordListMerge, TheThreeWayRuleOnTheFile) {
    struct Case {
        const char* name;
        Lines base, mine, theirs;
        std::string expected;
    };
    const std::string cafeLatin1 = "00009=caf\xe9 |", cafeUtf8 = "00009=caf\xc3\xa9 |", alef = "00001=\xd7\x90 |";
    const Case cases[] = {
        {"lines another program added are kept", {"00001=a |"}, {"00001=a |"}, {"00001=a |", "00002=b |"},
         "00001=a |\r\n00002=b |\r\n"},
        {"lines added here are written", {"00001=a |"}, {"00001=a |", "00003=c |"}, {"00001=a |"},
         "00001=a |\r\n00003=c |\r\n"},
        {"lines removed here stay removed", {"00001=a |", "00002=b |"}, {"00002=b |"}, {"00001=a |", "00002=b |", "00004=d |"},
         "00002=b |\r\n00004=d |\r\n"},
        {"lines removed here and written anew there are kept", {"00002=b |"}, {"00002=b |"},
         {"00001=a |", "00002=b |"}, "00001=a |\r\n00002=b |\r\n"},
        {"lines the other program removed stay removed", {"00001=a |", "00002=b |"}, {"00001=a |", "00002=b |", "00003=c |"},
         {"00002=b |"}, "00002=b |\r\n00003=c |\r\n"},
        {"a word recalculated there never comes back with its old value", {"00001=ab |", "00002=b |"},
         {"00001=ab |", "00002=b |"}, {"00002=b |", "00003=ab |"}, "00002=b |\r\n00003=ab |\r\n"},
        {"lines both kept stay, nothing else appears", {"00001=a |", "00002=b |", "00003=c |"}, {"00001=a |", "00002=b |"},
         {"00002=b |", "00003=c |"}, "00002=b |\r\n"},
        {"a line only converted to UTF-8 there is still the line removed here", {cafeLatin1, "00002=b |"}, {"00002=b |"},
         {cafeUtf8, "00002=b |"}, "00002=b |\r\n"},
        {"a word the disk's Latin-1 cannot hold makes the whole list UTF-8, nothing encoded twice", {"00002=b |"},
         {alef, "00002=b |"}, {"00002=b |", cafeLatin1}, alef + "\r\n00002=b |\r\n" + cafeUtf8 + "\r\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.write("t.gdb", "");
        otherProgramWrites(file, c.base);
        WordList open;
        open.load(file);
        open.replaceAll(c.mine);
        otherProgramWrites(file, c.theirs);
        ASSERT_TRUE(open.save());
        EXPECT_TRUE(open.lastSaveMerged());
        EXPECT_EQ(TempDir::read(file), c.expected);
    }
}

TEST(WordListMerge, WordsAnotherProgramStoredSurviveTheNextSave) {
    TempDir dir;
    const std::string file = dir.write("t.gdb", "00001=a |\r\n00003=c |\r\n");
    WordList open;
    open.load(file);
    open.add("00002=b |");

    WordList cli;  // numerel-cli store while the list above is open
    cli.lockAndLoad(file);
    cli.add("00004=d |");
    cli.save();
    cli.unlock();

    EXPECT_TRUE(open.save());
    EXPECT_EQ(linesOf(file), (Lines{"00001=a |", "00002=b |", "00003=c |", "00004=d |"}));
    EXPECT_EQ(open.lines().lines(), linesOf(file));  // the list holds what it wrote
}

// The words added here, after another program changed the file's encoding
// or the file itself; every case checks the bytes written.
TEST(WordListMerge, OwnWordsTakeTheEncodingOfTheListOnDisk) {
    const std::string alef = "\xd7\x90", cafeUtf8 = "caf\xc3\xa9", feeUtf8 = "f\xc3\xa9\x65";
    TempDir dir;
    {
        // Latin-1 when read, UTF-8 on the disk: the own word becomes UTF-8.
        const std::string file = dir.write("a.gdb", "00009=caf\xe9 |\r\n");
        WordList open;
        open.load(file);
        ASSERT_TRUE(open.add("00011=f\xe9\x65 |"));  // as stored into the Latin-1 list
        otherProgramWrites(file, {"00001=" + alef + " | alef", "00009=" + cafeUtf8 + " |"});
        ASSERT_TRUE(open.save());
        EXPECT_EQ(TempDir::read(file),
                  "00001=" + alef + " | alef\r\n00009=" + cafeUtf8 + " |\r\n00011=" + feeUtf8 + " |\r\n");
    }
    {
        // UTF-8 when read, Latin-1 on the disk: a word Latin-1 holds goes in Latin-1.
        const std::string file = dir.write("b.gdb", "00001=" + alef + " |\r\n");
        WordList open;
        open.load(file);
        ASSERT_TRUE(open.add("00011=" + feeUtf8 + " |"));
        otherProgramWrites(file, {"00009=caf\xe9 |"});
        ASSERT_TRUE(open.save());
        EXPECT_EQ(TempDir::read(file), "00009=caf\xe9 |\r\n00011=f\xe9\x65 |\r\n");
    }
    {
        // ... and one it cannot hold turns the whole list into UTF-8, losing nothing.
        const std::string file = dir.write("c.gdb", "00002=b |\r\n");
        WordList open;
        open.load(file);
        ASSERT_TRUE(open.add("00001=" + alef + " |"));
        otherProgramWrites(file, {"00002=b |", "00009=caf\xe9 |"});
        ASSERT_TRUE(open.save());
        EXPECT_EQ(TempDir::read(file), "00001=" + alef + " |\r\n00002=b |\r\n00009=" + cafeUtf8 + " |\r\n");
    }
}

TEST(WordListMerge, AListDeletedMeanwhileIsWrittenAnewWithEveryWordAndSaysSo) {
    TempDir dir;
    const std::string file = dir.write("t.gdb", "00001=a |\r\n00003=c |\r\n");
    for (const bool storedAfterTheDeletion : {false, true}) {
        dir.write("t.gdb", "00001=a |\r\n00003=c |\r\n");
        WordList open;
        open.load(file);
        std::filesystem::remove(file);
        // Storing a word makes the file anew, empty, before the save.
        if (storedAfterTheDeletion)
            open.storeWord("b", "", 2);
        else
            open.add("00002=b |");
        ASSERT_TRUE(open.save());
        EXPECT_TRUE(open.recreated());
        EXPECT_EQ(linesOf(file), (Lines{"00001=a |", "00002=b |", "00003=c |"}));
    }
}

TEST(WordListMerge, AListMadeByTheFirstStoreAndDeletedMeanwhileIsWrittenAnewAndSaysSo) {
    TempDir dir;
    const std::string file = dir.file("t.gdb");
    WordList open;
    ASSERT_EQ(open.load(file), WordListLoad::NoFile);
    open.storeWord("ab", "", 3);  // makes the file, empty
    ASSERT_TRUE(fileExists(file));
    std::filesystem::remove(file);
    ASSERT_TRUE(open.save());
    EXPECT_TRUE(open.recreated());
    EXPECT_EQ(TempDir::read(file), "00003=ab |\r\n");

    // Made by the store and then written to by another program: merged.
    const std::string other = dir.file("u.gdb");
    WordList second;
    second.load(other);
    second.storeWord("ab", "", 3);
    otherProgramWrites(other, {"00002=b |"});
    ASSERT_TRUE(second.save());
    EXPECT_FALSE(second.recreated());
    EXPECT_EQ(TempDir::read(other), "00002=b |\r\n00003=ab |\r\n");
}

TEST(WordListMerge, AListThatCannotBeReadAgainIsLeftAloneAndTheWordsStayInMemory) {
    TempDir dir;
    const std::string file = dir.write("t.gdb", "00001=a |\r\n");
    WordList open;
    open.load(file);
    open.add("00002=b |");
    // Another program made it a folder: no list can be read there.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    try {
        open.save();
        FAIL() << "saved over what cannot be read";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    EXPECT_TRUE(open.changed());
    EXPECT_TRUE(open.lines().contains("00002=b |"));
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST(WordListMerge, ASaveAfterAnUnchangedLoadWritesWithoutReadingTheListAgain) {
    TempDir dir;
    const std::string file = dir.write("t.gdb", "00003=c |\r\n00001=a |\r\n");
    WordList open;
    open.load(file);
    open.add("00002=b |");
    ASSERT_TRUE(open.save());
    EXPECT_FALSE(open.lastSaveMerged());
    EXPECT_EQ(linesOf(file), (Lines{"00001=a |", "00002=b |", "00003=c |"}));

    // Once another program changed it, the next save merges.
    otherProgramWrites(file, {"00001=a |", "00002=b |", "00003=c |", "00004=d |"});
    open.add("00005=e |");
    ASSERT_TRUE(open.save());
    EXPECT_TRUE(open.lastSaveMerged());
    EXPECT_EQ(linesOf(file).size(), 5u);
}

TEST(WordListMerge, OwnDropsAreAppliedAndOthersDropsAreKept) {
    TempDir dir;
    const std::string file = dir.write("t.gdb", "00001=a |\r\n00002=b |\r\n00003=c |\r\n");
    WordList open;
    open.load(file);
    // An edit here: b dropped, a changed (recalculated), e added.
    open.replaceAll({"00009=a |", "00003=c |", "00005=e |"});
    // Meanwhile another program dropped c and added f (in another case of letters
    // than a line here: still one line).
    otherProgramWrites(file, {"00001=a |", "00002=b |", "00006=f |", "00005=E |"});

    open.save();
    EXPECT_EQ(linesOf(file), (Lines{"00005=e |", "00006=f |", "00009=a |"}));
}

TEST(WordListMerge, AChangeThatKeepsSizeAndTimeIsStillSeen) {
    TempDir dir;
    const std::string file = dir.write("t.gdb", "00001=a |\r\n");
    WordList open;
    open.load(file);
    open.add("00002=b |");
    open.save();
    struct stat written {};
    ASSERT_EQ(::stat(file.c_str(), &written), 0);

    // Another program rewrites the file in place with as many bytes, and the
    // time goes back to what it was: only the content tells.
    {
        std::string bytes = TempDir::read(file);
        bytes.replace(bytes.find("00001=a"), 7, "00007=z");
        FILE* out = std::fopen(file.c_str(), "r+b");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        const struct timespec times[2] = {written.st_atim, written.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }

    open.add("00003=c |");
    open.save();
    // a was read by this list and is gone from the disk, so it stays gone; z is kept.
    EXPECT_EQ(linesOf(file), (Lines{"00002=b |", "00003=c |", "00007=z |"}));
}

TEST(WordListMerge, AListLockedSinceItsReadWritesWhatItHolds) {
    TempDir dir;
    const std::string file = dir.write("t.gdb", "00001=a |\r\n");
    WordList locked;
    locked.lockAndLoad(file);
    locked.add("00002=b |");
    locked.save();
    EXPECT_EQ(linesOf(file), (Lines{"00001=a |", "00002=b |"}));
}

TEST(WordListMerge, AMissingFileIsLockedAtTheSaveAndCreated) {
    TempDir dir;
    const std::string file = dir.file("t.gdb");
    WordList words;
    EXPECT_EQ(words.lockAndLoad(file), WordListLoad::NoFile);
    EXPECT_FALSE(std::filesystem::exists(file));  // the read alone makes no file
    words.add("00001=a |");
    words.save();
    EXPECT_EQ(linesOf(file), (Lines{"00001=a |"}));
}

namespace {

// What loading the file whole, adding the line and saving writes.
struct WholeListResult {
    bool added;
    std::string bytes;
};
WholeListResult storedWhole(const TempDir& dir, const std::string& bytes, const std::string& line) {
    const std::string file = dir.write("whole.gdb", bytes);
    WordList words;
    words.lockAndLoad(file);
    const bool added = words.add(line);
    words.save();
    return {added, TempDir::read(file)};
}

}  // namespace

TEST(StoreLineInFile, WritesTheBytesOfTheWholeListWayForAListInOrder) {
    const std::string sorted = "-00005=neg |\r\n00002=b |\r\n00006=abc | note\r\n12340=y |\r\n123456=x |\r\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {sorted, "00001=first |"},
        {sorted, "-00009=before all |"},
        {sorted, "00004=middle |"},
        {sorted, "123457=last |"},
        {sorted, "00006=abc | notes"},
        {"", "00001=into an empty file |"},
        // Other line ends and a last line without one come out as CR LF.
        {"00001=a |\n00003=c |\r00005=e |", "00004=d |"},
        {std::string("00001=a\0b |\r\n00001=a\0c |\r\n", 24), std::string("00001=a\0bb |", 12)},
        {"00001=caf\xc3\xa9 |\r\n00002=\xce\xb1\xce\xb3 |\r\n", "00001=caf\xc3\xa9s |"},
    };
    for (const auto& [bytes, line] : cases) {
        TempDir dir;
        const WholeListResult whole = storedWhole(dir, bytes, line);
        ASSERT_TRUE(whole.added) << line;
        const std::string file = dir.write("t.gdb", bytes);
        EXPECT_EQ(storeLineInFile(file, line), FileStore::Added) << line;
        EXPECT_EQ(TempDir::read(file), whole.bytes) << line;
    }
}

TEST(StoreLineInFile, AnEqualLineLeavesTheFileUntouched) {
    TempDir dir;
    const std::string bytes = "00001=a |\n00002=Bath |\n00003=c |";  // not the program's line ends
    const std::string file = dir.write("t.gdb", bytes);
    struct stat before {};
    ::stat(file.c_str(), &before);
    EXPECT_EQ(storeLineInFile(file, "00002=bATH |"), FileStore::Duplicate);
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_EQ(TempDir::read(file), bytes);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(StoreLineInFile, AnyOtherFileIsLeftForTheWholeList) {
    TempDir dir;
    const std::vector<std::string> files = {
        "00003=c |\r\n00001=a |\r\n",          // out of order
        "00001=a |\r\n00001=A |\r\n00005=e |\r\n",  // equal lines
        "00001=a |\r\n00009=z |\r\n00005=e |\r\n",  // out of order after the line's place
        std::string("\xff\xfe" "0\0" "=\0" "a\0", 8),  // UTF-16
    };
    for (const std::string& bytes : files) {
        const std::string file = dir.write("t.gdb", bytes);
        EXPECT_EQ(storeLineInFile(file, "00002=b |"), FileStore::NeedsWholeList);
        EXPECT_EQ(TempDir::read(file), bytes);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no file left behind";
    }
    EXPECT_EQ(storeLineInFile(dir.file("missing.gdb"), "00002=b |"), FileStore::NeedsWholeList);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.gdb")));
    std::filesystem::create_directory(dir.file("folder.gdb"));
    EXPECT_EQ(storeLineInFile(dir.file("folder.gdb"), "00002=b |"), FileStore::NeedsWholeList);
}

TEST(StoreLineInFile, ALongListIsWrittenWholeInPieces) {
    TempDir dir;
    std::string bytes;
    for (int i = 100000; i < 160000; ++i) bytes += std::to_string(i) + "=word number " + std::to_string(i) + " |\r\n";
    const std::string line = "130000=word number 130000 and more |";
    const WholeListResult whole = storedWhole(dir, bytes, line);
    const std::string file = dir.write("t.gdb", bytes);
    EXPECT_EQ(storeLineInFile(file, line), FileStore::Added);
    EXPECT_EQ(TempDir::read(file), whole.bytes);
    EXPECT_EQ(TempDir::read(file).size(), bytes.size() + line.size() + 2);
}

TEST(StoreLineInFile, HoldsTheSaveLockWhileItReadsAndWrites) {
    TempDir dir;
    const std::string file = dir.write("t.gdb", "00001=a |\r\n");
    WordList holder;
    holder.lockAndLoad(file);
    std::atomic<bool> done{false};
    std::thread store([&] {
        storeLineInFile(file, "00002=b |");
        done = true;
    });
    EXPECT_TRUE(waitUntilSomeoneWaitsForLockOn(file)) << "the store never asked for the lock";
    EXPECT_FALSE(done) << "the store went on without the lock";
    holder.unlock();
    store.join();
    EXPECT_EQ(TempDir::read(file), "00001=a |\r\n00002=b |\r\n");
}
