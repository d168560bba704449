#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <sys/stat.h>

#include "core/errors.h"
#include "core/lines.h"
#include "tests/support/cache_folder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unwritable.h"
#include "tests/support/utf16_text.h"

using namespace numerel;
using Lines = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string text;
    Lines expected;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class SplitLines : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLines, EndsLinesAtCrLfCrAndLf) { EXPECT_EQ(splitLines(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitLines,
    testing::Values(SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                    SplitCase{"LoneCr", "a\rb\r", {"a", "b"}},
                    SplitCase{"LoneLf", "a\nb", {"a", "b"}},
                    SplitCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
                    SplitCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
                    SplitCase{"BlankLinesKept", "\n\nx", {"", "", "x"}},
                    SplitCase{"LastLineWithoutEnd", "a\r\nlast", {"a", "last"}},
                    // Only a table's text ends at a NUL; every other file is read whole.
                    SplitCase{"NulIsAByteOfItsLine", std::string("a\nb\0c\nd", 7), {"a", std::string("b\0c", 3), "d"}},
                    SplitCase{"NulAlone", std::string("\0\r\n\0", 4), {std::string(1, '\0'), std::string(1, '\0')}},
                    SplitCase{"Empty", "", {}},
                    SplitCase{"HighBytesKept", "\xff\xfe\n", {"\xff\xfe"}}),
    [](const auto& info) { return info.param.name; });

Lines streamLines(const std::string& text, size_t blockSize) {
    std::istringstream in(text);
    Lines lines;
    forEachStreamLine(in, [&](std::string_view line) { lines.emplace_back(line); }, blockSize);
    return lines;
}

TEST_P(SplitLines, StreamReadInBlocksCutsTheSameLines) {
    // Block ends fall inside lines, between CR and LF, and beside a NUL.
    for (const size_t block : {1, 2, 3, 5, 65536})
        EXPECT_EQ(streamLines(GetParam().text, block), GetParam().expected) << "block " << block;
}

// Lines cut one byte at a time, the plainest reading of the rule.
Lines plainCut(std::string_view text) {
    Lines lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            line += text[i];
            continue;
        }
        lines.push_back(line);
        line.clear();
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(StreamLines, SameAsTheWholeTextForAnyBlockSize) {
    std::mt19937 random(5);
    const std::string alphabet = std::string("ab\r\n\r\n\xff", 7) + std::string(1, '\0');
    for (int round = 0; round < 500; ++round) {
        std::string text(random() % 40, ' ');
        for (char& c : text) c = alphabet[random() % (round % 2 ? alphabet.size() : alphabet.size() - 1)];
        const size_t block = 1 + random() % 9;
        ASSERT_EQ(splitLines(text), plainCut(text)) << "round " << round;
        ASSERT_EQ(streamLines(text, block), splitLines(text)) << "round " << round << " block " << block;
    }
}

TEST(FileIo, ReadTellsMissingFromUnreadable) {
    TempDir dir;
    EXPECT_EQ(readFileBytes(dir.file("none")).status, ReadStatus::Missing);
    EXPECT_EQ(readFileBytes(dir.path().string()).status, ReadStatus::Unreadable);
    // A named pipe with no writer would block a plain open for ever.
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readFileBytes(fifo).status, ReadStatus::Unreadable);
    const std::string big = dir.write("big", std::string(100, 'x'));
    EXPECT_EQ(readFileBytes(big, 50).status, ReadStatus::TooLarge);
    const ReadResult ok = readFileBytes(big, 100);
    EXPECT_EQ(ok.status, ReadStatus::Ok);
    EXPECT_EQ(ok.bytes.size(), 100u);
}

TEST(FileIo, ATextFileInUtf16IsReadAsUtf8WithItsMarkOrWithout) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
        bool fromUtf16;
    };
    for (const Case& c : {Case{"little-endian", utf16Text("00001=a |\r\n00002=\xe9 |\r\n"), "00001=a |\r\n00002=\xc3\xa9 |\r\n", true},
                          Case{"big-endian", utf16Text("x\ny", true), "x\ny", true},
                          Case{"a NUL character stays", utf16Text(std::string("a\0b", 3)), std::string("a\0b", 3), true},
                          Case{"no mark, told by its NUL bytes", std::string("a\0b\0", 4), "ab", true},
                          Case{"no mark, big-endian", utf16Text("00001=a |\r\n", true, true), "00001=a |\r\n", true},
                          Case{"a NUL byte in a line is no UTF-16", std::string("00007=x\0y |\r\n", 13), std::string("00007=x\0y |\r\n", 13), false},
                          Case{"a lone mark byte", "\xff" "a", "\xff" "a", false},
                          // Read as UTF-16, CR LF would be U+0A0D, which no script has.
                          Case{"a NUL byte before an 8-bit line end is no UTF-16", std::string("\x7f\0\r\n", 4),
                               std::string("\x7f\0\r\n", 4), false},
                          // Read as UTF-16 big-endian it would be "a" and U+0D0A.
                          Case{"a NUL byte at an even place before an 8-bit line end is no UTF-16",
                               std::string("\0a\r\n", 4), std::string("\0a\r\n", 4), false},
                          Case{"an odd number of bytes is no UTF-16", std::string("|3\0||", 5), std::string("|3\0||", 5), false},
                          Case{"a lone low surrogate is no UTF-16", std::string("a\0\x01\xdc", 4), std::string("a\0\x01\xdc", 4), false}}) {
        const ReadResult read = readTextFile(dir.write("list.gdb", c.bytes));
        EXPECT_EQ(read.status, ReadStatus::Ok) << c.name;
        EXPECT_EQ(read.bytes, c.text) << c.name;
        EXPECT_EQ(read.fromUtf16, c.fromUtf16) << c.name;
    }
    EXPECT_EQ(readTextFile(dir.file("none")).status, ReadStatus::Missing);
    // The limit counts the file's own bytes.
    EXPECT_EQ(readTextFile(dir.write("big.gdb", utf16Text(std::string(60, 'x'))), 100).status, ReadStatus::TooLarge);
}

TEST(FileIo, WriteEndsEveryLineWithCrLfAndReplacesTheFile) {
    TempDir dir;
    const std::string path = dir.write("list.gdb", "old content that is longer than the new one\r\n");
    writeLinesAtomic(path, {"00006=abc |", "", "x"});
    EXPECT_EQ(TempDir::read(path), "00006=abc |\r\n\r\nx\r\n");
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileIo, WritingThroughALinkReplacesTheFileItLeadsTo) {
    TempDir dir;
    const std::string target = dir.write("kept/list.gdb", "old\r\n");
    std::filesystem::create_symlink(target, dir.file("link.gdb"));
    writeLinesAtomic(dir.file("link.gdb"), {"new"});
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.gdb")));
    EXPECT_EQ(TempDir::read(target), "new\r\n");
}

TEST(FileIo, FailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    // The target is a folder: the rename fails after the temporary file was written.
    std::filesystem::create_directories(dir.file("target/inner"));
    EXPECT_THROW(writeLinesAtomic(dir.file("target"), {"a"}), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("target/inner")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    // A folder that does not exist: nothing can be created.
    try {
        writeLinesAtomic(dir.file("no/such/list.gdb"), {"a"});
        FAIL() << "expected a FileError";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(dir.file("no/such/list.gdb")), std::string::npos);
    }
}

// ---- A folder where no file can be created ---------------------------------

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

TEST(FileIo, ReplacingKeepsThePermissionsOfTheOldFile) {
    TempDir dir;
    const std::string path = dir.write("list.gdb", "old\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    writeLinesAtomic(path, {"new"});
    EXPECT_EQ(TempDir::read(path), "new\r\n");
    EXPECT_EQ(modeOf(path), 0640u);
}

TEST(FileIo, AFileThatCannotBeWrittenIsNotReplaced) {
    TempDir dir;
    const std::string path = dir.write("list.gdb", "old\r\n");
    Unwritable locked(path);
    if (!locked.holds()) GTEST_SKIP() << locked.why();
    try {
        writeLinesAtomic(path, {"new"});
        FAIL() << "expected a FileError";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot create file " + path + ": ", 0), 0u) << e.what();
    }
    EXPECT_EQ(TempDir::read(path), "old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileIo, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    TempDir dir;
    CacheFolder cache(dir.file("cache"));
    const std::string path = dir.write("locked/list.gdb", "old content that is longer than the new one\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const ino_t inode = inodeOf(path);
    Unwritable locked(dir.file("locked"));
    if (!locked.holds()) GTEST_SKIP() << locked.why();

    writeLinesAtomic(path, {"00006=abc |", "x"});
    EXPECT_EQ(TempDir::read(path), "00006=abc |\r\nx\r\n");
    EXPECT_EQ(inodeOf(path), inode);
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("locked")), {}), 1);

    // Longer content than before grows the file.
    const std::string longer(100000, 'w');
    writeBytesAtomic(path, longer);
    EXPECT_EQ(TempDir::read(path), longer);
}

TEST(FileIo, ALinkIntoAFolderThatTakesNoNewFileIsFollowedAndKept) {
    TempDir dir;
    CacheFolder cache(dir.file("cache"));
    const std::string target = dir.write("locked/list.gdb", "old\r\n");
    std::filesystem::create_symlink(target, dir.file("link.gdb"));
    Unwritable locked(dir.file("locked"));
    if (!locked.holds()) GTEST_SKIP() << locked.why();

    writeLinesAtomic(dir.file("link.gdb"), {"new"});
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.gdb")));
    EXPECT_EQ(TempDir::read(target), "new\r\n");
}

TEST(FileIo, AFolderThatTakesNoNewFileStillRefusesWhatCannotBeWrittenInPlace) {
    TempDir dir;
    const std::string readOnly = dir.write("locked/read-only.gdb", "old\r\n");
    std::filesystem::create_directory(dir.file("locked/folder.gdb"));
    const std::string missing = dir.file("locked/new.gdb");
    Unwritable lockedFile(readOnly);
    Unwritable locked(dir.file("locked"));
    if (!lockedFile.holds()) GTEST_SKIP() << lockedFile.why();
    if (!locked.holds()) GTEST_SKIP() << locked.why();

    for (const std::string& path : {readOnly, dir.file("locked/folder.gdb"), missing}) {
        try {
            writeLinesAtomic(path, {"new"});
            ADD_FAILURE() << "expected a FileError for " << path;
        } catch (const FileError& e) {
            // The path and the system's reason.
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("Cannot create file " + path + ": ", 0), 0u) << message;
            EXPECT_GT(message.size(), ("Cannot create file " + path + ": ").size()) << message;
        }
    }
    EXPECT_EQ(TempDir::read(readOnly), "old\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("locked/folder.gdb")));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

Lines fileLines(const std::string& path, ReadStatus expected) {
    Lines lines;
    const ReadResult read = forEachFileLine(path, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(read.status, expected) << path;
    return lines;
}

TEST_P(SplitLines, AFileReadLineByLineCutsTheLinesOfTheWholeRead) {
    // The same lines as the whole file read and cut (a file that starts
    // with FF FE is UTF-16 either way).
    TempDir dir;
    const std::string file = dir.write("t.gdb", GetParam().text);
    EXPECT_EQ(fileLines(file, ReadStatus::Ok), splitLines(readTextFile(file).bytes));
}

TEST(FileIo, AFileReadLineByLineTellsWhatReadingItWholeTells) {
    TempDir dir;
    // A long file, read in several blocks, and a UTF-16 one.
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "line " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
    EXPECT_EQ(fileLines(dir.write("long", text), ReadStatus::Ok), splitLines(text));
    const std::string utf16("\xff\xfe" "a\0\r\0\n\0\xe9\0", 10);
    EXPECT_EQ(fileLines(dir.write("utf16", utf16), ReadStatus::Ok), (Lines{"a", "\xc3\xa9"}));
    EXPECT_TRUE(fileLines(dir.file("none"), ReadStatus::Missing).empty());
    EXPECT_TRUE(fileLines(dir.path().string(), ReadStatus::Unreadable).empty());
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(fileLines(fifo, ReadStatus::Unreadable).empty());
}
