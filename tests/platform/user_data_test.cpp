// An installed copy's first start and every later one: the shipped tables
// reach the user's data folder whole, and nothing of the user's is replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/lines.h"
#include "platform/program_folders.h"
#include "platform/user_data.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unwritable.h"

namespace numerel {
namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::string>;

// Builds an installed copy inside a temporary folder: three shipped files under
// usr/share/numerel/Data and a user's home with no data folder yet. Tests prepare the user's side
// with temp.write or by changing files, call provideUserData once for each simulated start, and
// then compare its result with what is on disk.
class UserData : public ::testing::Test {
protected:
    void SetUp() override {
        folders.installed = true;
        folders.programs = temp.file("usr/bin");
        folders.shipped = temp.file("usr/share/numerel");
        folders.home = temp.file("home/.local/share/Numerel");
        folders.settings = temp.file("home/.config/Numerel");
        ship("Hebrew/Hebrew (Keypad).tab", "A=1\r\nB=2\r\n");
        ship("English/New Aeon English Qabala.tab", "a=1\r\n");
        ship("Custom/Coptic (Custom Keypad).pad", "layout\r\n");
    }

    void ship(const std::string& relative, const std::string& bytes) { temp.write("usr/share/numerel/Data/" + relative, bytes); }
    // Names the same place as the home/.local/share/Numerel/Data/ paths that tests pass to
    // temp.write.
    std::string user(const std::string& relative) const { return folders.userData() + "/" + relative; }
    static std::string bytesOf(const std::string& path) { return TempDir::read(path); }

    // Every entry below the user's Data/, files and folders, in name order.
    Files userTree() const {
        Files entries;
        for (const auto& entry : fs::recursive_directory_iterator(folders.userData()))
            entries.push_back(fs::relative(entry.path(), folders.userData()).generic_string());
        // Directory iteration has no fixed order, so the entries are sorted to compare with the
        // written-out lists.
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    TempDir temp;
    ProgramFolders folders;
};

TEST_F(UserData, TheFirstStartCopiesTheShippedTreeWhole) {
    const UserDataResult result = provideUserData(folders);
    EXPECT_TRUE(result.problems.empty()) << userDataMessage(result.problems);
    EXPECT_EQ(result.home, folders.home);
    // The lists are compared in order as well as content, so added must come back sorted by path.
    EXPECT_EQ(result.added,
              (Files{"Custom/Coptic (Custom Keypad).pad", "English/New Aeon English Qabala.tab", "Hebrew/Hebrew (Keypad).tab"}));
    EXPECT_EQ(bytesOf(user("Hebrew/Hebrew (Keypad).tab")), "A=1\r\nB=2\r\n");
    // Hidden names are listed too, so a leftover temporary copy would show up as an extra entry.
    // So would a record of what was copied, which therefore has to be kept outside Data/.
    EXPECT_EQ(userTree(), (Files{"Custom", "Custom/Coptic (Custom Keypad).pad", "English",
                                 "English/New Aeon English Qabala.tab", "Hebrew", "Hebrew/Hebrew (Keypad).tab"}))
        << "no temporary copies are left behind";
    // The copy is the user's to change, whatever the shipped file's mode.
    EXPECT_EQ(fs::status(user("Hebrew/Hebrew (Keypad).tab")).permissions() & fs::perms::owner_write, fs::perms::owner_write);
}

TEST_F(UserData, TheUsersFilesAreNeverReplacedAndTheirWordListsStay) {
    temp.write("home/.local/share/Numerel/Data/Hebrew/Hebrew (Keypad).tab", "A=100\r\n");
    // A word list beside the table, with no shipped counterpart: it must survive although nothing
    // shipped accounts for it.
    temp.write("home/.local/share/Numerel/Data/Hebrew/Hebrew (Keypad).gdb", "00100=A |\r\n");
    const UserDataResult result = provideUserData(folders);
    EXPECT_TRUE(result.problems.empty()) << userDataMessage(result.problems);
    EXPECT_EQ(result.added, (Files{"Custom/Coptic (Custom Keypad).pad", "English/New Aeon English Qabala.tab"}));
    EXPECT_EQ(bytesOf(user("Hebrew/Hebrew (Keypad).tab")), "A=100\r\n");
    EXPECT_EQ(bytesOf(user("Hebrew/Hebrew (Keypad).gdb")), "00100=A |\r\n");
}

TEST_F(UserData, ATableShippedLaterIsAddedButOneTheUserRemovedDoesNotComeBack) {
    // The first start must succeed, because what it copied is what lets the next one tell a
    // removed table from a newly shipped one.
    ASSERT_TRUE(provideUserData(folders).problems.empty());
    fs::remove(user("English/New Aeon English Qabala.tab"));
    temp.write("home/.local/share/Numerel/Data/Hebrew/Hebrew (Keypad).tab", "A=7\r\n");  // the user's edit
    ship("Greek/Greek (Keypad).tab", "a=1\r\n");  // a newer version ships one more

    const UserDataResult later = provideUserData(folders);
    EXPECT_TRUE(later.problems.empty()) << userDataMessage(later.problems);
    // The removed English table and the edited Hebrew one are both missing from this list: neither
    // counts as new.
    EXPECT_EQ(later.added, (Files{"Greek/Greek (Keypad).tab"}));
    EXPECT_FALSE(fs::exists(user("English/New Aeon English Qabala.tab")));
    EXPECT_EQ(bytesOf(user("Hebrew/Hebrew (Keypad).tab")), "A=7\r\n");
    EXPECT_EQ(bytesOf(user("Greek/Greek (Keypad).tab")), "a=1\r\n");
    EXPECT_TRUE(provideUserData(folders).added.empty()) << "a third start has nothing to add";
}

TEST_F(UserData, ADataFolderTheUserRemovedWholeComesBackWhole) {
    ASSERT_TRUE(provideUserData(folders).problems.empty());
    // Unlike the single removed table above, a missing Data/ outweighs the record of earlier
    // copies, and all three files are copied again.
    fs::remove_all(folders.userData());
    const UserDataResult again = provideUserData(folders);
    EXPECT_TRUE(again.problems.empty()) << userDataMessage(again.problems);
    EXPECT_EQ(again.added.size(), 3u);
    EXPECT_EQ(bytesOf(user("Hebrew/Hebrew (Keypad).tab")), "A=1\r\nB=2\r\n");
}

TEST_F(UserData, LeftoverCopiesAndLinksPlantedAtTheirNamesAreRemovedNeverFollowed) {
    const std::string victim = temp.write("victim.txt", "precious\r\n");
    fs::create_directories(user("Hebrew"));
    fs::create_symlink(victim, user("Hebrew/.Hebrew (Keypad).tab.copy-123456"));
    temp.write("home/.local/share/Numerel/Data/English/.New Aeon English Qabala.tab.copy-AbC123", "half");
    const UserDataResult result = provideUserData(folders);
    EXPECT_TRUE(result.problems.empty()) << userDataMessage(result.problems);
    EXPECT_EQ(bytesOf(victim), "precious\r\n");
    EXPECT_EQ(bytesOf(user("Hebrew/Hebrew (Keypad).tab")), "A=1\r\nB=2\r\n");
    EXPECT_FALSE(fs::is_symlink(user("Hebrew/Hebrew (Keypad).tab")));
    EXPECT_EQ(userTree(), (Files{"Custom", "Custom/Coptic (Custom Keypad).pad", "English",
                                 "English/New Aeon English Qabala.tab", "Hebrew", "Hebrew/Hebrew (Keypad).tab"}));
}

// Only the names a start gives its own copies are removed: hidden files of
// the user's that merely hold ".copy-" stay, byte for byte.
TEST_F(UserData, HiddenFilesOfTheUserThatHoldDotCopyStay) {
    const Files own = {"Hebrew/.Hebrew (Keypad).tab.copy-x9Y8z7", "English/.New Aeon English Qabala.tab.copy-AbC123"};
    const Files users = {"Hebrew/.notes.copy-1", "Hebrew/.Hebrew (Keypad).tab.copy-mine", "Hebrew/.my.copy-AbC123",
                         "English/.New Aeon English Qabala.tab.copy-AbC12!", "English/.copy-AbC123",
                         "Hebrew/.Hebrew (Keypad).tab.copy-AbC123.bak"};
    for (const std::string& name : own) temp.write("home/.local/share/Numerel/Data/" + name, "half");
    for (const std::string& name : users) temp.write("home/.local/share/Numerel/Data/" + name, "the user's " + name);
    const UserDataResult result = provideUserData(folders);
    EXPECT_TRUE(result.problems.empty()) << userDataMessage(result.problems);
    for (const std::string& name : own) EXPECT_FALSE(fs::exists(user(name))) << name;
    for (const std::string& name : users) EXPECT_EQ(bytesOf(user(name)), "the user's " + name);
}

// A start that was cut short left some files and no note of them.
TEST_F(UserData, AHalfCopiedTreeIsCompletedWithoutTouchingWhatIsThere) {
    // The shipped file has a second line, B=2. Nothing on disk tells this cut-off copy from a
    // user's edit, so it is kept as it is.
    temp.write("home/.local/share/Numerel/Data/Hebrew/Hebrew (Keypad).tab", "A=1\r\n");  // cut short
    // An empty folder is not taken as a sign that the user removed its table; with no record of an
    // earlier copy, the table is still added.
    fs::create_directories(user("English"));
    const UserDataResult result = provideUserData(folders);
    EXPECT_TRUE(result.problems.empty()) << userDataMessage(result.problems);
    EXPECT_EQ(result.added, (Files{"Custom/Coptic (Custom Keypad).pad", "English/New Aeon English Qabala.tab"}));
    EXPECT_EQ(bytesOf(user("Hebrew/Hebrew (Keypad).tab")), "A=1\r\n");
}

TEST_F(UserData, AMissingShippedFolderIsNamedAndTheUsersTablesServe) {
    fs::remove_all(folders.shippedData());
    temp.write("home/.local/share/Numerel/Data/Hebrew/Hebrew (Keypad).tab", "A=1\r\n");
    const UserDataResult result = provideUserData(folders);
    // An ASSERT, because the next check indexes problems[0], which must exist.
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0], "The tables shipped with Numerel cannot be read in " + folders.shippedData() +
                                      " (No such file or directory). Numerel starts with the tables already in " +
                                      folders.userData() + ".");
    // The user's folder stays in use even though the shipped one cannot be read; the reverse
    // fallback is in the next two tests.
    EXPECT_EQ(result.home, folders.home);
    EXPECT_EQ(userTree(), (Files{"Hebrew", "Hebrew/Hebrew (Keypad).tab"}));
}

TEST_F(UserData, ADataHomeThatIsAFileIsNamedAndTheShippedTablesServe) {
    // A plain file where a parent folder is needed makes creating the data folder fail with "Not a
    // directory", for any user, so this test needs no permission lock.
    temp.write("home/.local/share", "not a folder");
    const UserDataResult result = provideUserData(folders);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0], "Numerel cannot create its data folder " + folders.userData() +
                                      " (Not a directory). It starts on the shipped tables in " +
                                      folders.shippedData() + ", where new words cannot be saved.");
    // home is the folder that holds Data/, so the fallback is folders.shipped and not
    // folders.shippedData().
    EXPECT_EQ(result.home, folders.shipped);
    EXPECT_EQ(bytesOf(temp.file("home/.local/share")), "not a folder");
}

TEST_F(UserData, AnUnwritableDataHomeIsNamedAndTheShippedTablesServe) {
    fs::create_directories(temp.file("home/.local/share"));
    Unwritable locked(temp.file("home/.local/share"));
    // Where the lock does not hold, the folder could be created and the failure under test would
    // not happen, so the test is skipped.
    if (!locked.holds()) GTEST_SKIP() << locked.why();
    const UserDataResult result = provideUserData(folders);
    ASSERT_EQ(result.problems.size(), 1u);
    // The prefix ends at the opening bracket: the system's own reason for the failure is left
    // open.
    EXPECT_EQ(result.problems[0].rfind("Numerel cannot create its data folder " + folders.userData() + " (", 0), 0u)
        << result.problems[0];
    EXPECT_NE(result.problems[0].find("It starts on the shipped tables in " + folders.shippedData()), std::string::npos);
    EXPECT_EQ(result.home, folders.shipped);
}

TEST_F(UserData, FilesThatCannotBeCopiedAreCountedNamedAndCopiedAtTheNextStart) {
    // Creates Data/ and Data/Hebrew before they are locked, so the failure comes at the single
    // files and not at the data folder itself.
    temp.write("home/.local/share/Numerel/Data/Hebrew/mine.tab", "x=1\r\n");
    {
        // Two locks are needed. The one on Data/ keeps Custom and English from being created,
        // while Hebrew already exists and would take its file without a lock of its own. Both end
        // with this block, before the next start.
        Unwritable lockedData(folders.userData());
        Unwritable lockedHebrew(user("Hebrew"));
        if (!lockedData.holds() || !lockedHebrew.holds()) GTEST_SKIP() << lockedData.why() << lockedHebrew.why();
        const UserDataResult result = provideUserData(folders);
        ASSERT_EQ(result.problems.size(), 1u) << userDataMessage(result.problems);
        // The three failures share one message, which gives their number and the first part of a
        // reason.
        EXPECT_EQ(result.problems[0].rfind("Numerel could not copy 3 shipped files into its data folder " +
                                               folders.userData() + ": cannot create ",
                                           0),
                  0u)
            << result.problems[0];
        EXPECT_NE(result.problems[0].find("They are copied at the next start."), std::string::npos);
        // A file that failed must not be reported as added.
        EXPECT_TRUE(result.added.empty());
    }
    const UserDataResult next = provideUserData(folders);
    EXPECT_TRUE(next.problems.empty()) << userDataMessage(next.problems);
    // All three arrive now, so the failed attempt did not mark them as already given to the user.
    EXPECT_EQ(next.added.size(), 3u);
    EXPECT_EQ(bytesOf(user("Hebrew/mine.tab")), "x=1\r\n");
}

TEST(UserDataMessage, PutsEachProblemInAParagraphOfItsOwn) {
    // The blank line stands between problems, with none after the last.
    EXPECT_EQ(userDataMessage({"one.", "two."}), "one.\n\ntwo.");
    EXPECT_EQ(userDataMessage({}), "");
}

}  // namespace
}  // namespace numerel
