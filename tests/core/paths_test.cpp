#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "tests/support/temp_dir.h"

namespace numerel {
namespace {

TEST(PathsTest, FolderAndJoin) {
    EXPECT_EQ(folderOf("/a/b/c.tab"), "/a/b");
    EXPECT_EQ(folderOf("/c.tab"), "/");
    EXPECT_EQ(folderOf("c.tab"), "");
    EXPECT_EQ(joinPath("/a/b", "c.tab"), "/a/b/c.tab");
    EXPECT_EQ(joinPath("/a/b/", "c.tab"), "/a/b/c.tab");
    EXPECT_EQ(joinPath("/", "c.tab"), "/c.tab");
}

TEST(PathsTest, FilesAreFoundWithoutRegardToTheCaseOfTheirName) {
    TempDir dir;
    dir.write("Hebrew (Keypad).tab", "A=1\n");
    dir.write("both.TAB", "");
    dir.write("Both.tab", "");
    const std::string folder = dir.path().string();
    // The path as it is when it exists; otherwise the entry of another case.
    EXPECT_EQ(findFileNoCase(folder + "/Hebrew (Keypad).tab"), folder + "/Hebrew (Keypad).tab");
    EXPECT_EQ(findFileNoCase(folder + "/hebrew (keypad).TAB"), folder + "/Hebrew (Keypad).tab");
    EXPECT_EQ(findFileNoCase(folder + "/both.tab"), folder + "/Both.tab") << "the first in name order";
    EXPECT_EQ(findFileNoCase(folder + "/missing.tab"), folder + "/missing.tab");
    EXPECT_EQ(findFileNoCase(folder + "/nofolder/x.tab"), folder + "/nofolder/x.tab");
    // Letters above 126 are never folded.
    dir.write("\xc3\x89t\xc3\xa9.tab", "");
    EXPECT_EQ(findFileNoCase(folder + "/\xc3\xa9t\xc3\xa9.tab"), folder + "/\xc3\xa9t\xc3\xa9.tab");
}

TEST(PathsTest, TablesOfAFolderAreListedByNameWithoutRegardToCase) {
    TempDir dir;
    for (const char* name : {"b.tab", "A.TAB", "c.gdb", "d.tab.bak", ".tab", "C.Tab"}) dir.write(name, "");
    std::filesystem::create_directories(dir.path() / "folder.tab");
    EXPECT_EQ(listFilesWithExtension(dir.path().string(), ".tab"),
              (std::vector<std::string>{"A.TAB", "b.tab", "C.Tab"}));
    EXPECT_TRUE(listFilesWithExtension(dir.file("missing"), ".tab").empty());
    EXPECT_TRUE(listFilesWithExtension("", ".tab").empty());
}

}  // namespace
}  // namespace numerel
