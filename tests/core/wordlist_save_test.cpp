// A word list's save merges what other programs wrote since it was read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/lines.h"
#include "core/wordlist.h"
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
