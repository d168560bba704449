// The two ways to run Numerel: installed, from a prefix nothing of which is
// written, with the user's tables and settings in the user's folders; and
// portable, where a copy keeps to its own folder whatever the user's folders
// hold.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lines.h"
#include "platform/settings_file.h"
#include "state/calculator_settings.h"
#include "tests/support/numerel_program_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/unwritable.h"

namespace numerel {
namespace {

const QString kFirstRun = QStringLiteral("Thank you for trying this new version!");

// Every file below a folder with its bytes, and every folder.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        entries[path] = entry.is_regular_file() ? readFileBytes(path).bytes : std::string("<folder>");
    }
    return entries;
}

bool holdsLine(const Lines& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

class InstalledProgram : public NumerelProgramTest {
protected:
    void SetUp() override {
        NumerelProgramTest::SetUp();
        prefix = temp.file("prefix");
        shipped = prefix + "/share/numerel";
        fs::create_directories(prefix + "/bin");
        fs::create_directories(shipped);
        const std::string built = test_paths::binFolder().string();
        fs::copy(built + "/Data", shipped + "/Data", fs::copy_options::recursive);
        fs::copy(built + "/help", shipped + "/help", fs::copy_options::recursive);
        fs::copy_file(built + "/sample.map", shipped + "/sample.map");
        programFolder = prefix + "/bin";

        home = temp.file("home");
        fs::create_directories(home);
        savedHome = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(home));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        userData = home + "/.local/share/Numerel/Data";
        hebrew = userData + "/Hebrew/Hebrew (Keypad).tab";
    }

    void TearDown() override {
        NumerelProgramTest::TearDown();
        locks.clear();
        qputenv("HOME", savedHome);
    }

    // As a package installs it: nothing in the prefix can be written, by
    // root either where the file system lets the test say so.
    void lockPrefix() {
        std::vector<std::string> paths{prefix};
        for (const auto& entry : fs::recursive_directory_iterator(prefix)) paths.push_back(entry.path().string());
        for (auto it = paths.rbegin(); it != paths.rend(); ++it) locks.push_back(std::make_unique<Unwritable>(*it));
    }

    std::string prefix, shipped, home, userData, hebrew;
    QByteArray savedHome;
    std::vector<std::unique_ptr<Unwritable>> locks;
};

TEST_F(InstalledProgram, AFirstStartFromAReadOnlyPrefixGivesTheUserTablesASavedWordAndSettingsThatLast) {
    // A stand-in for the installed sivrano, which Advanced Import must find beside numerel.
    temp.write("prefix/bin/sivrano", "#!/bin/sh\nexit 0\n");
    fs::permissions(prefix + "/bin/sivrano", fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const auto before = snapshot(prefix);
    lockPrefix();

    prompts.expectInformation(kFirstRun);
    start();
    EXPECT_EQ(state().ActiveTable, hebrew);
    EXPECT_EQ(readFileBytes(hebrew).bytes, readFileBytes(shipped + "/Data/Hebrew/Hebrew (Keypad).tab").bytes);
    EXPECT_EQ(state().folders().helpFolder(), shipped + "/help");
    enter(QStringLiteral("YHVH"));
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("26"));
    click("btnCAddWord");
    action("Sivrano1")->trigger();
    ASSERT_EQ(desktop.runs.size(), 1u);
    EXPECT_EQ(desktop.runs[0].program, q(prefix + "/bin/sivrano"));
    EXPECT_EQ(desktop.runs[0].arguments, QStringList{q(hebrew)});
    ASSERT_TRUE(exitProgram());

    const Lines words = splitLines(readFileBytes(userData + "/Hebrew/Hebrew (Keypad).gdb").bytes);
    EXPECT_TRUE(holdsLine(words, "00026=YHVH")) << "the word lands in the user's copy";
    const auto settings = SettingsFile(home + "/.config/Numerel/Numerel.ini").readSection(kSettingsSection);
    EXPECT_EQ(settings.at("Last Table"), hebrew);
    EXPECT_EQ(settings.at("Data Path"), userData + "/Hebrew");
    EXPECT_EQ(snapshot(prefix), before) << "nothing in the prefix was written";

    start();  // no first-run message: the settings were found
    EXPECT_EQ(state().ActiveTable, hebrew);
    EXPECT_TRUE(holdsLine(state().Words.lines().lines(), "00026=YHVH"));
}

TEST_F(InstalledProgram, ADataHomeThatIsAFileIsNamedAndTheShippedTablesServeUntouched) {
    temp.write("home/.local/share", "the user's file");
    prompts.expectError(QString::fromStdString("Numerel cannot create its data folder " + userData +
                                               " (Not a directory). It starts on the shipped tables in " + shipped +
                                               "/Data, where new words cannot be saved."));
    prompts.expectInformation(kFirstRun);
    start();
    EXPECT_EQ(state().ActiveTable, shipped + "/Data/Hebrew/Hebrew (Keypad).tab");
    enter(QStringLiteral("YHVH"));
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("26"));
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(readFileBytes(home + "/.local/share").bytes, "the user's file");

    // Once the folder can be made, the next start works in the user's copy,
    // although the settings of the last one name the shipped tables.
    fs::remove(home + "/.local/share");
    start();
    EXPECT_EQ(state().ActiveTable, hebrew);
    EXPECT_EQ(state().DataPath, userData + "/Hebrew");
    EXPECT_EQ(state().HebrewTable, hebrew);
}

TEST_F(InstalledProgram, AMissingPrefixDataFolderIsNamedAndTheUsersTablesServe) {
    prompts.expectInformation(kFirstRun);
    start();
    enter(QStringLiteral("YHVH"));
    click("btnCAddWord");
    ASSERT_TRUE(exitProgram());
    fs::remove_all(shipped + "/Data");

    prompts.expectError(QString::fromStdString("The tables shipped with Numerel cannot be read in " + shipped +
                                               "/Data (No such file or directory). Numerel starts with the tables "
                                               "already in " + userData + "."));
    start();
    EXPECT_EQ(state().ActiveTable, hebrew);
    EXPECT_TRUE(holdsLine(state().Words.lines().lines(), "00026=YHVH"));
}

// A second, writable copy finds nothing of the first copy's, though the
// user's configuration folder holds settings that point elsewhere.
TEST_F(NumerelProgramTest, AWritableCopyWithoutItsOwnSettingsStartsFreshWhateverTheUsersFoldersHold) {
    const std::string elsewhere = temp.write("installed copy/Data/Hebrew/Hebrew (Keypad).tab", kLetters);
    SettingsFile(configFilePath("Numerel.ini"))
        .writeAll(kSettingsSection, {{"Last Table", elsewhere}, {"Hebrew Table", elsewhere}, {"Version", kProgramVersion}});
    const std::string userSettings = readFileBytes(configFilePath("Numerel.ini")).bytes;

    prompts.expectInformation(kFirstRun);
    start();
    EXPECT_EQ(state().ActiveTable, data("Hebrew/Hebrew (Keypad).tab"));
    enter(QStringLiteral("YHVH"));
    click("btnCAddWord");
    ASSERT_TRUE(exitProgram());

    EXPECT_TRUE(holdsLine(splitLines(readFileBytes(data("Hebrew/Hebrew (Keypad).gdb")).bytes), "00026=YHVH"));
    EXPECT_FALSE(fileExists(wordListOf(elsewhere)));
    EXPECT_EQ(SettingsFile(settingsPath()).readSection(kSettingsSection).at("Last Table"), data("Hebrew/Hebrew (Keypad).tab"));
    EXPECT_EQ(readFileBytes(configFilePath("Numerel.ini")).bytes, userSettings) << "the user's settings are not touched";
    EXPECT_FALSE(fs::exists(temp.file("share/Numerel"))) << "a portable copy never makes the user's data folder";
}

}  // namespace
}  // namespace numerel
