// The file work of New Table and Edit Font Mapping, without windows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/lines.h"
#include "maintenance/new_table_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_text.h"

namespace numerel {
namespace {

using Lines = std::vector<std::string>;

// Compares lines, not bytes, so the tests leave open which line end the writer uses.
Lines linesOf(const std::string& path) { return splitLines(readFileBytes(path).bytes); }

TEST(BuiltInTable, HoldsTheAlphabetWithItsPlaces) {
    const Lines lines = builtInTableLines();
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines.front(), "a=1");
    EXPECT_EQ(lines[1], "b=2");
    EXPECT_EQ(lines[9], "j=10");
    EXPECT_EQ(lines.back(), "z=26");
}

TEST(NewTablePath, TakesTheNameAsTypedWithTheTableExtension) {
    EXPECT_EQ(newTablePath("/data/Greek", "Mine"), "/data/Greek/Mine.tab");
    EXPECT_EQ(newTablePath("/data/Greek", "Mine.tab"), "/data/Greek/Mine.tab.tab");
    EXPECT_EQ(newTablePath("/data/Greek", "two words"), "/data/Greek/two words.tab");
}

class NewTableFilesTest : public ::testing::Test {
protected:
    // No companion files are put beside the base table: tests that need base.gdb or base.map add
    // them, and the copying finds them by the base's file name.
    void SetUp() override {
        sample = temp.write("sample.map", "; sample\r\nFont=Arial\r\n");
        base = temp.write("base.tab", "x=7\r\ny=8\r\n");
    }
    std::string path(const char* name) const { return temp.file(name); }
    std::vector<std::string> progress;
    void create(const std::string& baseTable, bool copyWords, const char* name = "new.tab") {
        createNewTableFiles({path(name), baseTable, sample, copyWords},
                            [this](std::string_view text) { progress.emplace_back(text); });
    }

    TempDir temp;
    std::string sample;
    std::string base;
};

TEST_F(NewTableFilesTest, EachChoiceMakesItsFiles) {
    struct Case {
        const char* what;
        bool withBase, baseWords, baseMap, copyWords;
        Lines table;
        // An empty list is different from nullopt: the file exists but has no lines.
        std::optional<Lines> words, map;  // nullopt: no such file
        Lines progress;
    };
    const Lines builtIn = builtInTableLines();
    const Lines baseLines{"x=7", "y=8"};
    const Lines copiedWords{"00007=x |"};
    const Lines copiedMap{"; sample", "Font=Arial", "x=X"};
    // Asking to copy words that are not there makes no words file, while declining makes an empty
    // one. A font map appears only when copying is chosen and the base has one; it is the sample's
    // two lines followed by the base's x=X. The messages show the order, font map before words.
    const Case cases[] = {
        {"no base, copy words", false, false, false, true, builtIn, std::nullopt, std::nullopt, {}},
        {"no base, no copy", false, false, false, false, builtIn, Lines{}, std::nullopt, {}},
        {"base without words, copy", true, false, false, true, baseLines, std::nullopt, std::nullopt, {}},
        {"base with words and map, copy", true, true, true, true, baseLines, copiedWords, copiedMap,
         {"Copying font map", "Copying words"}},
        {"base with words and map, no copy", true, true, true, false, baseLines, Lines{}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, since files left by an earlier one would upset the checks
        // for absent files.
        TempDir folder;
        const std::string sampleHere = folder.write("sample.map", "; sample\r\nFont=Arial\r\n");
        const std::string baseHere = folder.write("base.tab", "x=7\r\ny=8\r\n");
        if (c.baseWords) folder.write("base.gdb", "00007=x |\r\n");
        if (c.baseMap) folder.write("base.map", "x=X\r\n");
        std::vector<std::string> said;
        createNewTableFiles({folder.file("new.tab"), c.withBase ? baseHere : std::string(), sampleHere, c.copyWords},
                            [&](std::string_view text) { said.emplace_back(text); });
        EXPECT_EQ(linesOf(folder.file("new.tab")), c.table);
        EXPECT_EQ(fileExists(folder.file("new.gdb")), c.words.has_value());
        if (c.words) {
            EXPECT_EQ(linesOf(folder.file("new.gdb")), *c.words);
        }
        EXPECT_EQ(fileExists(folder.file("new.map")), c.map.has_value());
        if (c.map) {
            EXPECT_EQ(linesOf(folder.file("new.map")), *c.map);
        }
        EXPECT_EQ(said, c.progress);
        EXPECT_EQ(linesOf(baseHere), baseLines) << "the base table is only read";
    }
}

TEST_F(NewTableFilesTest, AReplacedTableKeepsItsFontMapButNeverItsOldWords) {
    temp.write("new.tab", "q=1\r\n");
    temp.write("new.gdb", "00001=q |\r\n");
    temp.write("new.map", "mine\r\n");
    temp.write("base.map", "x=X\r\n");
    // Copying is asked for, yet only the table is copied: the base has no words, and the existing
    // new.map wins over base.map. Unlike with a fresh name, new.gdb is there afterwards but empty,
    // so words of the old table do not survive. With neither copy made, progress stays empty.
    create(base, true);
    EXPECT_EQ(linesOf(path("new.tab")), (Lines{"x=7", "y=8"}));
    EXPECT_EQ(linesOf(path("new.gdb")), Lines{}) << "the base has no words, so the old ones are not kept";
    EXPECT_EQ(linesOf(path("new.map")), Lines{"mine"});
    EXPECT_TRUE(progress.empty());
}

TEST_F(NewTableFilesTest, ATableReplacedByItselfKeepsItsLinesAndWords) {
    temp.write("base.gdb", "00007=x |\r\n");
    // Source and target are the same files here, so their contents must be read before they are
    // overwritten, and the emptying of old words must not lose the ones to be copied.
    create(base, true, "base.tab");
    EXPECT_EQ(linesOf(base), (Lines{"x=7", "y=8"}));
    EXPECT_EQ(linesOf(path("base.gdb")), Lines{"00007=x |"});
}

TEST_F(NewTableFilesTest, AMissingSampleMapStopsAfterTheTableWithTheFileAndReason) {
    std::filesystem::remove(sample);
    // The base's own map is what calls for the sample; without it no font map would be made.
    temp.write("base.map", "x=X\r\n");
    temp.write("base.gdb", "00007=x |\r\n");
    try {
        create(base, true);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(sample), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
    // The steps run table, font map, words, so the failure in the second leaves the new table
    // behind and does not reach the third, although base.gdb is there to copy.
    EXPECT_TRUE(fileExists(path("new.tab")));
    EXPECT_FALSE(fileExists(path("new.map")));
    EXPECT_FALSE(fileExists(path("new.gdb")));
}

TEST_F(NewTableFilesTest, AMissingBaseTableWritesNothing) {
    // The base has to be read before the new table is opened for writing, or an empty new.tab
    // would be left behind.
    EXPECT_THROW(create(path("gone.tab"), true), FileError);
    EXPECT_FALSE(fileExists(path("new.tab")));
}

TEST_F(NewTableFilesTest, AUtf16BaseIsCopiedAsUtf8Lines) {
    const std::string unicode = temp.write("unicode.tab", utf16Text("x=7\r\ny=8\r\n"));
    temp.write("unicode.gdb", utf16Text("00007=x |\r\n"));
    // The character U+00E9 must come out as the two UTF-8 bytes C3 A9, so that the joined map has
    // one encoding throughout.
    temp.write("unicode.map", utf16Text("x=\xe9\r\n"));
    create(unicode, true);
    EXPECT_EQ(linesOf(path("new.tab")), (Lines{"x=7", "y=8"}));
    EXPECT_EQ(linesOf(path("new.gdb")), Lines{"00007=x |"});
    EXPECT_EQ(linesOf(path("new.map")), (Lines{"; sample", "Font=Arial", "x=\xc3\xa9"}));
}

TEST_F(NewTableFilesTest, AFontMapStartsWithTheSampleMapThenTheSource) {
    writeFontMapFrom(path("base.map"), sample, base);
    EXPECT_EQ(linesOf(path("base.map")), (Lines{"; sample", "Font=Arial", "x=7", "y=8"}));

    // The sample is readable and only the source is missing, so both must be read before the
    // target is created.
    EXPECT_THROW(writeFontMapFrom(path("other.map"), sample, path("gone.tab")), FileError);
    EXPECT_FALSE(fileExists(path("other.map"))) << "nothing is written when a source is missing";
}

}  // namespace
}  // namespace numerel
