// Which way a copy runs, portable or installed, and where each then finds
// its shipped files, the user's tables and the settings.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <filesystem>
#include <optional>
#include <string>

#include "numerel_build_info.h"
#include "platform/command_line.h"
#include "platform/program_folders.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unwritable.h"

namespace numerel {
namespace {

namespace fs = std::filesystem;

// Fixed folders passed in by hand, so the expected paths don't depend on the account that runs the
// tests. The tests below compare them as text and never create them.
const UserFolders kUser{"/home/u/.local/share", "/home/u/.config"};

TEST(ProgramFolders, TheBuildFolderIsPortableAndKeepsEverythingBesideThePrograms) {
    TempDir dir;
    // The Data folder beside the programs is what sets this case apart from the prefix case below,
    // where bin/ is empty. It has to exist before the folders are located.
    fs::create_directories(dir.file("build/bin/Data/Hebrew"));
    const ProgramFolders at = locateProgramFolders(dir.file("build/bin"), kUser);
    EXPECT_FALSE(at.installed);
    EXPECT_EQ(at.shippedData(), dir.file("build/bin/Data"));
    EXPECT_EQ(at.userData(), dir.file("build/bin/Data"));
    EXPECT_EQ(at.helpFolder(), dir.file("build/bin/help"));
    EXPECT_EQ(at.settingsFile("Numerel.ini"), dir.file("build/bin/Numerel.ini"));
    // The file name is joined on as given, so the upper-case ending must survive.
    EXPECT_EQ(at.settingsFile("sivrano.INI"), dir.file("build/bin/sivrano.INI"));
}

// A prefix is installed even when it can be written to (a staging folder,
// or any prefix when run as root): nothing but the programs lies in bin/.
TEST(ProgramFolders, AProgramWithoutDataBesideItReadsThePrefixAndKeepsTheUsersFilesInTheirFolders) {
    TempDir dir;
    fs::create_directories(dir.file("opt/numerel/bin"));
    const ProgramFolders at = locateProgramFolders(dir.file("opt/numerel/bin"), kUser);
    EXPECT_TRUE(at.installed);
    EXPECT_EQ(at.programs, dir.file("opt/numerel/bin"));
    // Joining bin/ with ../share/numerel would name the same folder, but the comparison is of the
    // path itself, so a result still holding ../ fails. The share folder is not created here, so
    // the answer can't depend on finding it.
    EXPECT_EQ(at.shipped, dir.file("opt/numerel/share/numerel")) << "found through the prefix, without ../";
    EXPECT_EQ(at.helpFolder(), dir.file("opt/numerel/share/numerel/help"));
    EXPECT_EQ(at.userData(), "/home/u/.local/share/Numerel/Data");
    EXPECT_EQ(at.settingsFile("Numerel.ini"), "/home/u/.config/Numerel/Numerel.ini");
    EXPECT_EQ(at.settingsFile("sivrano.INI"), "/home/u/.config/Numerel/sivrano.INI");
    EXPECT_EQ(std::string(kShippedFromPrograms), "../share/numerel");
}

TEST(ProgramFolders, AReadOnlyCopyWithItsDataBesideItShipsFromThereAndKeepsTheUsersFilesInTheirFolders) {
    TempDir dir;
    fs::create_directories(dir.file("medium/Data/Hebrew"));
    // Locked after Data/Hebrew is made, since nothing could be created in the folder afterwards.
    // Being declared after dir, it is also destroyed before it. Where the lock has no effect, as
    // for a user who may write anywhere, the test is skipped, because the copy would then count as
    // writable.
    Unwritable locked(dir.file("medium"));
    if (!locked.holds()) GTEST_SKIP() << locked.why();
    const ProgramFolders at = locateProgramFolders(dir.file("medium"), kUser);
    // Data/ lies beside the programs as in the portable case, so here it is the missing write
    // access that makes the copy count as installed.
    EXPECT_TRUE(at.installed);
    EXPECT_EQ(at.shippedData(), dir.file("medium/Data"));
    EXPECT_EQ(at.userData(), "/home/u/.local/share/Numerel/Data");
    EXPECT_EQ(at.settingsFile("Numerel.ini"), "/home/u/.config/Numerel/Numerel.ini");
}

// Sets the environment for one test and puts it back afterwards.
class Environment {
public:
    void set(const char* name, const char* value) {
        // Only the first change of a name records the old value. After set("HOME", "/a") and
        // set("HOME", "/b") the saved value is still the one from before the test, not "/a".
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The text is copied because a later setenv may invalidate the pointer from getenv. An
            // empty optional records that the variable was unset, which differs from being set to
            // an empty string.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // A null value removes the variable, while "" leaves it set but empty; the cases below
        // need both.
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// toUserData swaps the shipped Data folder at the front of a path for the user's and leaves other
// paths alone. The match must end at a folder boundary, or "DataExtra" would be taken for
// something inside "Data".
TEST(ProgramFolders, PathsIntoTheShippedDataNameTheUsersCopyOnceThereIsOne) {
    ProgramFolders installed = locateProgramFolders("/opt/numerel/bin", kUser);
    ASSERT_TRUE(installed.installed);
    const std::string shipped = installed.shippedData();
    const std::string user = installed.userData();
    const std::map<std::string, std::string> cases = {
        {shipped, user},
        {shipped + "/Hebrew/Hebrew (Keypad).tab", user + "/Hebrew/Hebrew (Keypad).tab"},
        {shipped + "Extra/a.tab", shipped + "Extra/a.tab"},  // a sibling folder, not inside Data/
        {"/home/u/tables/a.tab", "/home/u/tables/a.tab"},
        {"", ""},
    };
    for (const auto& [given, expected] : cases) EXPECT_EQ(installed.toUserData(given), expected) << given;

    // Without a copy of its own (it could not be made), the shipped tables serve as they are.
    installed.home = installed.shipped;
    EXPECT_EQ(installed.toUserData(shipped + "/a.tab"), shipped + "/a.tab");
    // A portable copy's Data/ is the user's already.
    const ProgramFolders portable{false, "/p", "/p", "/p", "/p"};
    EXPECT_EQ(portable.toUserData("/p/Data/a.tab"), "/p/Data/a.tab");
}

TEST(UserFolders, FollowTheDesktopsVariablesOrTheirDefaultsBelowHome) {
    struct Case {
        const char* name;
        const char* dataHome;
        const char* configHome;
        std::string wantData, wantConfig;
    };
    const Case cases[] = {
        {"Set", "/x/data", "/x/conf", "/x/data", "/x/conf"},
        {"Unset", nullptr, nullptr, "/h/.local/share", "/h/.config"},
        {"Empty", "", "", "/h/.local/share", "/h/.config"},
        {"RelativeIsIgnored", "data", "conf", "/h/.local/share", "/h/.config"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so its destructor puts the variables back before the next case
        // saves them.
        Environment env;
        env.set("HOME", "/h");
        env.set("XDG_DATA_HOME", c.dataHome);
        env.set("XDG_CONFIG_HOME", c.configHome);
        const UserFolders user = UserFolders::fromEnvironment();
        EXPECT_EQ(user.dataHome, c.wantData) << c.name;
        EXPECT_EQ(user.configHome, c.wantConfig) << c.name;
    }
}

TEST(UserFolders, WithoutAUsableHomeTheAccountsFolderServes) {
    Environment env;
    env.set("HOME", "");
    env.set("XDG_DATA_HOME", nullptr);
    // The account is looked up by the effective user id, and the expected path is built from its
    // home folder, so the test holds for whichever account runs it.
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(UserFolders::fromEnvironment().dataHome, std::string(account->pw_dir) + "/.local/share")
        << "never a folder relative to wherever the program was started";
}

TEST(InformationOption, VersionAndHelpAreAnsweredAndEverythingElseIsTheProgramsOwn) {
    // The arguments come by value because argv needs writable characters that outlive the call. No
    // null pointer follows the last entry, so the callee has to go by the count.
    const auto ask = [](std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return informationOption(static_cast<int>(argv.size()), argv.data(), "sivrano", "Usage: sivrano\n");
    };
    EXPECT_EQ(ask({"sivrano", "--version"}), "sivrano " + std::string(kNumerelVersion) + "\n");
    EXPECT_EQ(ask({"sivrano", "--help"}), "Usage: sivrano\n");
    // No value means that the option was not an information request and the program should start
    // as usual.
    EXPECT_EQ(ask({"sivrano"}), std::nullopt);
    EXPECT_EQ(ask({"sivrano", "/d/Hebrew (Keypad).tab"}), std::nullopt);
    EXPECT_EQ(ask({"sivrano", "/d/x.tab", "--version"}), std::nullopt) << "only the first argument asks";
}

}  // namespace
}  // namespace numerel
