/*
 * Checks how a custom keypad's layout file is read and written and how its lines become a grid of
 * keys. Bytes pass through readPadLayout into a list of lines, funcPadFill turns at most
 * sixty-four of them into captions and window sizes, and padKeyRect divides the client width into
 * key rectangles. The filling gets its text widths from the measure function here, so the expected
 * sizes are exact and need no font. Reading reports trouble through a status, writing by throwing
 * FileError. Tests that touch the disk work in a TempDir of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/errors.h"
#include "keypads/pad_layout.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unwritable.h"
#include "tests/support/utf16_text.h"

using namespace numerel;
using Lines = std::vector<std::string>;

namespace {

// Six pixels a character, except captions that say how wide they are
// ("w150" measures 150), so a test can ask for exact widths.
int measure(std::string_view caption) {
    // A lone "w" has no digits for stoi, hence the size check. "w150" gives 150, while "wide" is
    // ordinary text and gives 6 x 4 = 24.
    if (caption.size() > 1 && caption[0] == 'w' && caption.find_first_not_of("0123456789", 1) == std::string::npos)
        return std::stoi(std::string(caption.substr(1)));
    return 6 * static_cast<int>(caption.size());
}

Lines numbered(int count) {
    Lines lines;
    for (int i = 1; i <= count; ++i) lines.push_back("k" + std::to_string(i));
    return lines;
}

}  // namespace

struct ReadCase {
    const char* name;
    std::string bytes;
    Lines expected;
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class PadRead : public testing::TestWithParam<ReadCase> {};

TEST_P(PadRead, EveryLineAsStored) {
    TempDir dir;
    const PadLayoutFile file = readPadLayout(dir.write("a.pad", GetParam().bytes));
    EXPECT_EQ(file.status, ReadStatus::Ok);
    EXPECT_EQ(file.lines, GetParam().expected);
}

// CRLF, a lone CR and a lone LF each end one line, and a line end that closes the file adds no
// empty key. Blanks, high bytes and NUL stay in the caption; the UTF-16 files are converted to
// UTF-8. The NUL case passes its length, 8, because a plain literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PadRead,
    testing::Values(ReadCase{"CrLfWithFinalEnd", "alpha\r\nbeta\r\n", {"alpha", "beta"}},
                    ReadCase{"LoneCrAndLoneLf", "a\rb\nc", {"a", "b", "c"}},
                    ReadCase{"BlanksKept", "  sp ace  \r\n\t\r\n", {"  sp ace  ", "\t"}},
                    ReadCase{"EmptyLineInTheMiddle", "a\r\n\r\nc\r\n", {"a", "", "c"}},
                    ReadCase{"EmptyFileHasNoKeys", "", {}},
                    ReadCase{"HighBytesAndAmpersand", "\xe0\xe1\r\nR&D\r\n", {"\xe0\xe1", "R&D"}},
                    ReadCase{"NulIsPartOfItsKey", std::string("a\0b\r\nc\r\n", 8), {std::string("a\0b", 3), "c"}},
                    ReadCase{"Utf16ReadAsUtf8", utf16Text("alpha\r\n\xe9\r\n"), {"alpha", "\xc3\xa9"}},
                    ReadCase{"Utf16BigEndian", utf16Text("a\r\nb", true), {"a", "b"}}),
    [](const auto& info) { return info.param.name; });

TEST(PadFile, MissingAndOversizedFilesAreToldApart) {
    TempDir dir;
    const PadLayoutFile missing = readPadLayout(dir.file("none.pad"));
    EXPECT_EQ(missing.status, ReadStatus::Missing);
    EXPECT_TRUE(missing.lines.empty());
    EXPECT_FALSE(missing.error.empty());

    // A folder exists but cannot be read as a file, so it must not be reported as missing.
    const PadLayoutFile folder = readPadLayout(dir.path().string());
    EXPECT_EQ(folder.status, ReadStatus::Unreadable);

    const PadLayoutFile huge = readPadLayout(dir.write("huge.pad", std::string(kMaxPadFileBytes + 1, 'x')));
    EXPECT_EQ(huge.status, ReadStatus::TooLarge);
    EXPECT_TRUE(huge.lines.empty());
}

TEST(PadFile, WritesCrLfAfterEveryLineAndReadsBackTheSameLines) {
    TempDir dir;
    // The old text is 27 bytes and the new one 21, so a write that failed to cut the file would
    // leave six old bytes at the end.
    const std::string path = dir.write("greek.pad", "old content that is longer\n");
    const Lines lines = {"alpha", "", "  beta ", "\xe9"};
    writePadLayout(path, lines);
    EXPECT_EQ(TempDir::read(path), "alpha\r\n\r\n  beta \r\n\xe9\r\n");
    EXPECT_EQ(readPadLayout(path).lines, lines);

    // No lines give an empty file, not a lone line end, which would read back as one blank key.
    writePadLayout(path, {});
    EXPECT_EQ(TempDir::read(path), "");
    // Only the layout itself is left in the folder: no temporary files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(PadFile, AFailedWriteNamesThePathAndLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.write("keep.pad", "a\r\n");
    Unwritable locked(path);
    // Where the lock has no effect the write would succeed and prove nothing about failure, so the
    // test is skipped with the reason.
    if (!locked.holds()) GTEST_SKIP() << locked.why();
    try {
        writePadLayout(path, {"b"});
        ADD_FAILURE() << "a read-only layout was replaced";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(TempDir::read(path), "a\r\n");
}

TEST(PadFile, AWriteIntoAMissingFolderNamesThePathAndCreatesNothing) {
    TempDir dir;
    const std::string path = dir.file("no/such/folder/x.pad");
    try {
        writePadLayout(path, {"a"});
        ADD_FAILURE() << "a layout was written into a missing folder";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    // Looks at the topmost missing folder, so a writer that created only part of the path is
    // caught too.
    EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
}

TEST(PadFile, SeventyLinesAreAllKeptButOnlySixtyFourBecomeKeys) {
    TempDir dir;
    const Lines seventy = numbered(70);
    const std::string path = dir.file("seventy.pad");
    writePadLayout(path, seventy);
    const PadLayoutFile file = readPadLayout(path);
    ASSERT_EQ(file.lines, seventy);
    // The limit of sixty-four applies here, not in reading or writing, and the fill leaves
    // file.lines whole. Writing back the captions of the keys instead would lose six lines.
    const PadFill fill = funcPadFill(file.lines, measure);
    EXPECT_EQ(fill.filled, 64);
    EXPECT_EQ(fill.keys[63].caption, "k64");
    for (const PadKey& key : fill.keys) EXPECT_TRUE(key.enabled);
    // Written back (as Change and SaveAs do) the file still holds lines 65 to 70.
    writePadLayout(path, file.lines);
    EXPECT_EQ(readPadLayout(path).lines, seventy);
}

TEST(PadFile, BinaryJunkAndThousandsOfLinesGiveAtMostSixtyFourKeys) {
    TempDir dir;
    std::mt19937 random(64);
    std::string junk(200000, '\0');
    for (char& c : junk) c = static_cast<char>(random() % 255 + 1);  // no NUL: the whole text counts
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "line" + std::to_string(i) + "\n";
    for (const std::string& bytes : {junk, many}) {
        const PadLayoutFile file = readPadLayout(dir.write("junk.pad", bytes));
        ASSERT_EQ(file.status, ReadStatus::Ok);
        // About 2 in 255 of the junk bytes are line ends, so 200000 bytes make well over a
        // thousand lines.
        EXPECT_GT(file.lines.size(), 64u);
        const PadFill fill = funcPadFill(file.lines, measure);
        EXPECT_EQ(fill.filled, 64);
        EXPECT_LE(fill.keyWidth, 100);
        EXPECT_EQ(fill.clientHeight, 29 * 9 + 53);
    }
}

struct SizeCase {
    const char* name;
    Lines lines;
    int filled;
    int keyWidth;
    int clientWidth;
    int clientHeight;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

class PadSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(PadSizes, FillingSizesTheWindow) {
    const SizeCase& c = GetParam();
    const PadFill fill = funcPadFill(c.lines, measure);
    EXPECT_EQ(fill.filled, c.filled);
    EXPECT_EQ(fill.keyWidth, c.keyWidth);
    EXPECT_EQ(fill.clientWidth, c.clientWidth);
    EXPECT_EQ(fill.clientHeight, c.clientHeight);
    // Goes past the last line up to the last key, since leftover keys must be blank and disabled.
    for (int k = 0; k < kPadKeyCount; ++k) {
        const bool used = k < c.filled;
        EXPECT_EQ(fill.keys[k].enabled, used) << "key " << k + 1;
        EXPECT_EQ(fill.keys[k].caption, used ? c.lines[k] : "") << "key " << k + 1;
    }
}

// Captions up to 25 pixels leave the keys at 42; a wider one sets measure + 2, up to 100. Later
// captions are compared with the width already widened, so 33 after 30 is more than 32 and gives
// 35. The client is eight keys wide but at least as wide as the button row: 8 x 62 = 496 stands, 8
// x 35 = 280 gives way. Its height is 29 x rows + 53 with rows = filled / 8 + 1, so 3 lines give
// 82 and 8 lines give 111.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PadSizes,
    testing::Values(
        // One row of keys: 29 + 28 + 19 + 6.
        SizeCase{"ThreeLines", {"a", "bb", "ccc"}, 3, 42, 336, 82},
        // A full row gets a spare empty one.
        SizeCase{"EightLinesTwoRows", numbered(8), 8, 42, 336, 29 * 2 + 53},
        SizeCase{"SeventyLinesShowSixtyFour", numbered(70), 64, 42, 336, 29 * 9 + 53},
        SizeCase{"EmptyLayoutOneEmptyRow", {}, 0, 42, 336, 82},
        SizeCase{"NarrowCaptionsGetFortyTwo", {"w25", "w24"}, 2, 42, 336, 82},
        // 26 measures over the minimum: 26 + 2 = 28 is kept, not 42.
        SizeCase{"TwentySixWide", {"w26"}, 1, 28, kPadButtonRowWidth, 82},
        SizeCase{"SixtyPixelCaption", {"a", "w60", "b"}, 3, 62, 496, 82},
        SizeCase{"CaptionOf150ClippedAt100", {"w150"}, 1, 100, 800, 82},
        // 31 is not more than 30 + 2, so it does not widen the keys; 33 does.
        SizeCase{"RawWidthAgainstWidened", {"w30", "w31"}, 2, 32, kPadButtonRowWidth, 82},
        SizeCase{"WiderByThreeWidens", {"w30", "w33"}, 2, 35, kPadButtonRowWidth, 82},
        // Eight keys of 29 pixels would be 232 wide and cut SaveAs and Change:
        // the window keeps the whole button row (4 + 4 x 80 + 4).
        SizeCase{"NarrowKeysKeepTheButtonRow", {"w27", "w27"}, 2, 29, 328, 82},
        SizeCase{"JustWiderThanTheButtonRow", {"w40"}, 1, 42, 336, 82},
        SizeCase{"EmptyLineIsAnEnabledBlankKey", {"a", "", "c"}, 3, 42, 336, 82}),
    [](const auto& info) { return info.param.name; });

// Keys are numbered from one here. The width is clientWidth / 8 rounded down, left is the column
// times that width, and top is 6 plus 28 for each row above. Key 57 has (57 - 1) / 8 = 7 rows
// above it and column 0, so its top is 6 + 7 x 28 = 202 and its left 0. A client narrower than
// eight pixels gives width 0, not an error.
TEST(PadKeys, EightEqualColumnsOnFixedRows) {
    struct Case {
        const char* name;
        int key;
        int clientWidth;
        PadKeyRect expected;
    };
    for (const Case& c : {Case{"FirstKeyTopLeft", 1, 336, {0, 6, 42, 27}},
                          Case{"EighthKeyEndsTheFirstRow", 8, 336, {294, 6, 42, 27}},
                          Case{"NinthKeyStartsTheSecondRow", 9, 336, {0, 34, 42, 27}},
                          Case{"LastKeyOfEightRows", 64, 336, {294, 202, 42, 27}},
                          // 503 div 8 = 62, the rest is left over
                          Case{"WidthNotDividedByEightLeavesTheRest", 2, 503, {62, 6, 62, 27}},
                          Case{"WideWindowWideKeys", 57, 800, {0, 202, 100, 27}},
                          Case{"WindowNarrowerThanEightKeysHasEmptyKeys", 3, 7, {0, 6, 0, 27}}}) {
        SCOPED_TRACE(c.name);
        const PadKeyRect r = padKeyRect(c.key, c.clientWidth);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
    // After filling, the layout makes every key exactly the computed width.
    const PadFill fill = funcPadFill({"w60"}, measure);
    EXPECT_EQ(padKeyRect(5, fill.clientWidth).width, fill.keyWidth);
}

TEST(PadCaption, NamesTheLayoutFileWithoutItsFolder) {
    EXPECT_EQ(padWindowCaption(""), "Custom Key Pad");
    EXPECT_EQ(padWindowCaption("/home/u/Data/Custom/runes.pad"), "Custom Key Pad [runes.pad]");
    EXPECT_EQ(padWindowCaption("name.pad"), "Custom Key Pad [name.pad]");
}
