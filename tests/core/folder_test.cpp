#include <gtest/gtest.h>

#include <filesystem>

#include "core/folder.h"
#include "tests/support/temp_dir.h"

using namespace numerel;

TEST(Folder, FilesWithExtensionIgnoreCaseAndSortWithoutRegardToCase) {
    TempDir dir;
    for (const char* name : {"beta.tab", "Alpha.TAB", "alpha.tab", "gamma.gdb", "tab", "x.tabs"}) dir.write(name, "");
    std::filesystem::create_directory(dir.path() / "folder.tab");
    EXPECT_EQ(filesWithExtension(dir.path().string(), ".tab"),
              (std::vector<std::string>{"Alpha.TAB", "alpha.tab", "beta.tab"}));
    EXPECT_TRUE(filesWithExtension(dir.file("missing"), ".tab").empty());
}

TEST(Folder, FindFilePrefersTheExactNameThenAnyCase) {
    TempDir dir;
    dir.write("Latin.GDB", "");
    EXPECT_EQ(findFileNoCase(dir.path().string(), "latin.gdb"), dir.file("Latin.GDB"));
    dir.write("latin.gdb", "");
    EXPECT_EQ(findFileNoCase(dir.path().string(), "latin.gdb"), dir.file("latin.gdb"));
    EXPECT_EQ(findFileNoCase(dir.path().string(), "none.gdb"), dir.file("none.gdb"));
    EXPECT_EQ(joinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(joinPath("/a", "b"), "/a/b");
}
