// The private runtime folder for sessions that set none.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/runtime_folder.h"
#include "tests/support/temp_dir.h"

namespace numerel {
namespace {

namespace fs = std::filesystem;

// Each test runs with XDG_RUNTIME_DIR unset and TMPDIR pointing into a temporary folder of its
// own, so a folder made by the code under test lands there. The environment belongs to the whole
// process, so both variables are put back afterwards for the tests that follow.
class RuntimeFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Both values are saved before either is changed; in the other order TearDown would
        // restore the test's own settings.
        keep("XDG_RUNTIME_DIR", savedRuntime, hadRuntime);
        keep("TMPDIR", savedTmp, hadTmp);
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", temp.path().string().c_str(), 1);
    }
    void TearDown() override {
        restore("XDG_RUNTIME_DIR", savedRuntime, hadRuntime);
        restore("TMPDIR", savedTmp, hadTmp);
    }

    static void keep(const char* name, std::string& saved, bool& had) {
        const char* value = std::getenv(name);
        had = value != nullptr;
        if (had) saved = value;
    }
    static void restore(const char* name, const std::string& saved, bool had) {
        // An unset variable is unset again rather than set to "", because getenv tells the two
        // apart.
        if (had) setenv(name, saved.c_str(), 1);
        else unsetenv(name);
    }
    static bool isPrivateOfOurs(const std::string& path) {
        struct stat info {};
        // lstat does not follow a link, so a link to a private folder fails the directory check.
        // The mode must be exactly 0700: 0750 fails, and so does 0500.
        return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
               (info.st_mode & 0777) == 0700;
    }

    TempDir temp;
    std::string savedRuntime, savedTmp;
    bool hadRuntime = false, hadTmp = false;
    // For user id 1000 this is <temp>/numerel-runtime-1000.
    std::string expected() const { return temp.path().string() + "/numerel-runtime-" + std::to_string(geteuid()); }
};

TEST_F(RuntimeFolder, WithoutOneAPrivateFolderIsMadeAndSet) {
    const std::string folder = ensurePrivateRuntimeFolder();
    EXPECT_EQ(folder, expected());
    EXPECT_TRUE(isPrivateOfOurs(folder));
    ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), folder);

    // The next start uses the same folder.
    unsetenv("XDG_RUNTIME_DIR");
    // The folder from the first call now exists, so this holds because an existing folder that is
    // private and ours is taken again.
    EXPECT_EQ(ensurePrivateRuntimeFolder(), folder);
}

TEST_F(RuntimeFolder, ASetFolderIsKept) {
    setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
    EXPECT_EQ(ensurePrivateRuntimeFolder(), "/run/user/4242");
    EXPECT_FALSE(fs::exists(expected()));
}

struct Squatter {
    const char* name;
    void (*make)(const std::string& path);
};

class RuntimeFolderTaken : public RuntimeFolder, public ::testing::WithParamInterface<Squatter> {};

// What lies under the name may be someone else's: it is never used.
TEST_P(RuntimeFolderTaken, AFreshPrivateFolderIsMadeInstead) {
    GetParam().make(expected());
    const std::string folder = ensurePrivateRuntimeFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder, expected());
    // rfind from position 0 can match at the start alone, which makes this a prefix test; what
    // follows the dash is left open.
    EXPECT_EQ(folder.rfind(expected() + "-", 0), 0u) << folder;
    EXPECT_TRUE(isPrivateOfOurs(folder));
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), folder);
}

INSTANTIATE_TEST_SUITE_P(
    Squatters, RuntimeFolderTaken,
    ::testing::Values(
        Squatter{"OpenToOthers", [](const std::string& path) { fs::create_directory(path); fs::permissions(path, fs::perms::all); }},
        Squatter{"AFile", [](const std::string& path) { std::fclose(std::fopen(path.c_str(), "w")); }},
        Squatter{"ALinkToAPrivateFolder", [](const std::string& path) {
            // The link's target has the right owner and mode, so a check that followed the link
            // would accept it.
            fs::create_directory(path + ".real");
            fs::permissions(path + ".real", fs::perms::owner_all);
            fs::create_directory_symlink(path + ".real", path);
        }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace numerel
