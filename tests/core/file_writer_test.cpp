// Saves that must not lose or tear a file: locks, temporary files, links and
// devices, owner and mode, in-place writes and the copies they keep.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/errors.h"
#include "core/file_writer.h"
#include "core/kept_copy.h"
#include "core/lines.h"
#include "tests/support/cache_folder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unwritable.h"

using namespace numerel;
namespace fs = std::filesystem;

namespace {

// Each test keeps its copies in a cache folder of its own.
class Saving : public ::testing::Test {
protected:
    // Names only, without going into subfolders. They are sorted because a directory is listed in
    // no fixed order and the tests compare whole lists.
    std::vector<std::string> namesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Counts the copies in this test's own cache. The folder is made only when a first copy is
    // kept, so its absence counts as none.
    size_t keptCount() const {
        const fs::path kept = cache.path() / "Numerel" / "kept";
        return fs::exists(kept) ? namesIn(kept).size() : 0;
    }
    // Tries a save and returns the text of its FileError. Any other exception passes through and
    // fails the test; a save that works gives a text of its own, so it cannot be taken for an
    // empty message.
    std::string errorOf(const std::string& path, const std::string& bytes) {
        try {
            writeBytesAtomic(path, bytes);
        } catch (const FileError& e) {
            return e.what();
        }
        return "(no error)";
    }

    TempDir dir;
    TempDir cache;
    // Declared after cache because it needs its path, and so destroyed before the folder it points
    // to.
    CacheFolder cacheFolder{cache.path().string()};
};

// Tells a rewritten file from a replaced one: writing in place keeps the inode number, while
// renaming a new file over the old one changes it. Gives 0 when the file cannot be looked at.
ino_t nodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

TEST_F(Saving, StaleTemporaryFilesOfTheSameFileGoButHeldAndOthersStay) {
    const std::string list = dir.write("big.gdb", "old\r\n");
    dir.write("big.gdb.numerel-save-Ab12Cd", std::string(4096, 'x'));  // left by a killed save
    dir.write("big.gdb.numerel-save-Held01", "a save still running");
    dir.write("other.gdb.numerel-save-Zz99Yy", "another file's");
    dir.write("big.gdb.P318kq", "not named as ours");
    // An flock lock belongs to this opening of the file, so it stands in the way of the save even
    // though both run in the same process.
    const int held = ::open(dir.file("big.gdb.numerel-save-Held01").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    writeLinesAtomic(list, {"new"});
    ::close(held);

    EXPECT_EQ(TempDir::read(list), "new\r\n");
    // Only the unlocked leftover of this very list is gone. The running save's file, the other
    // list's and the differently named one stay, and the save has left no temporary file of its
    // own.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"big.gdb", "big.gdb.P318kq", "big.gdb.numerel-save-Held01",
                                                              "other.gdb.numerel-save-Zz99Yy"}));
}

TEST_F(Saving, ALinkIsFollowedToItsFileWhichIsReplacedInItsOwnFolder) {
    fs::create_directory(dir.file("real"));
    const std::string target = dir.write("real/list.gdb", "old\r\n");
    // This target is relative, so it is read from the link's own folder; the second link's target
    // is absolute.
    fs::create_symlink("real/list.gdb", dir.file("link.gdb"));
    fs::create_symlink(dir.file("link.gdb"), dir.file("link2.gdb"));  // a link to a link
    writeLinesAtomic(dir.file("link2.gdb"), {"new"});
    // Renaming a new file over the given path would have turned the link into a file and left the
    // real list old.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.gdb")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link2.gdb")));
    EXPECT_EQ(TempDir::read(target), "new\r\n");
    EXPECT_EQ(namesIn(dir.path() / "real"), std::vector<std::string>{"list.gdb"});
}

TEST_F(Saving, WhatIsNotARegularFileIsRefusedAndLeftAsItIs) {
    ASSERT_EQ(::mkfifo(dir.file("pipe.gdb").c_str(), 0644), 0);
    fs::create_symlink(dir.file("pipe.gdb"), dir.file("to-pipe.gdb"));
    // The target does not exist, so opening this link to create a file would make gone.gdb.
    fs::create_symlink(dir.file("gone.gdb"), dir.file("dangling.gdb"));
    struct Case {
        std::string name;
        std::string expected;
    };
    std::vector<Case> cases = {{"pipe.gdb", "Not a regular file"},
                               {"to-pipe.gdb", "Not a regular file"},
                               {"dangling.gdb", "The link leads to no file"}};
    // A character device, as the one a link to /dev/null leads to (made here
    // only where this user may make devices).
    const bool devices = ::mknod(dir.file("null.gdb").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (devices) {
        fs::create_symlink(dir.file("null.gdb"), dir.file("to-null.gdb"));
        cases.push_back({"null.gdb", "Not a regular file"});
        cases.push_back({"to-null.gdb", "Not a regular file"});
    }
    for (const Case& c : cases) {
        const std::string message = errorOf(dir.file(c.name), "words\r\n");
        // The message names the path the caller gave, even where a link led to the refused file.
        EXPECT_EQ(message, "Cannot create file " + dir.file(c.name) + ": " + c.expected) << c.name;
    }
    EXPECT_TRUE(fs::is_fifo(dir.file("pipe.gdb")));
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling.gdb")));
    EXPECT_FALSE(fs::exists(dir.file("gone.gdb")));
    if (devices) {
        EXPECT_TRUE(fs::is_character_file(dir.file("null.gdb")));
    }
    // A word list's first store does not create a file through a dangling link either.
    EXPECT_THROW(createEmptyFile(dir.file("dangling.gdb")), FileError);
    EXPECT_FALSE(fs::exists(dir.file("gone.gdb")));
    // GTEST_SKIP leaves the test at once, so it comes after the checks that do not need a device.
    if (!devices) GTEST_SKIP() << "the character-device cases need a user that may call mknod (root); the others ran";
}

TEST_F(Saving, AFileWithSeveralHardLinksIsWrittenInPlaceSoEveryLinkSeesIt) {
    const std::string list = dir.write("list.gdb", "old\r\n");
    fs::create_hard_link(list, dir.file("second.gdb"));
    // Both names lead to one inode. A rename would give list.gdb a new one and leave second.gdb
    // with the old words, so the number has to stay the same.
    const ino_t before = nodeOf(list);
    writeLinesAtomic(list, {"new", "longer content"});
    EXPECT_EQ(nodeOf(list), before);
    EXPECT_EQ(TempDir::read(dir.file("second.gdb")), "new\r\nlonger content\r\n");
    EXPECT_EQ(keptCount(), 0u);  // the copy goes once the new content is synced
}

TEST_F(Saving, TheNewFileKeepsTheOldOnesModeAndAsRootItsOwnerAndGroup) {
    const std::string list = dir.write("list.gdb", "old\r\n");
    ASSERT_EQ(::chmod(list.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        // The ids need no account behind them; they only have to differ from the ones a file made
        // by root would get.
        ASSERT_EQ(::chown(list.c_str(), 1234, 5678), 0);
    }
    writeLinesAtomic(list, {"new"});
    struct stat st {};
    ASSERT_EQ(::stat(list.c_str(), &st), 0);
    EXPECT_EQ(TempDir::read(list), "new\r\n");
    // The mask 07777 keeps the permission, set-id and sticky bits and leaves out the file type,
    // which st_mode holds too.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (!root) GTEST_SKIP() << "giving a file to another owner needs root; the mode was checked";
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
}

TEST_F(Saving, InPlaceSaveLeavesNoKeptCopyWhenItEnds) {
    fs::create_directory(dir.file("locked"));
    const std::string list = dir.write("locked/list.gdb", std::string(100000, 'o'));
    // Locked only after the list has been put inside. From here no temporary file can be made
    // beside it, so the save has to write the list itself.
    Unwritable locked(dir.file("locked"));
    if (!locked.holds()) GTEST_SKIP() << locked.why();
    // 100000 bytes shrink to 7, so the check would show any old bytes left behind the new end.
    writeBytesAtomic(list, "short\r\n");
    EXPECT_EQ(TempDir::read(list), "short\r\n");
    EXPECT_EQ(keptCount(), 0u);
}

TEST_F(Saving, InPlaceSaveWithoutRoomWritesNothing) {
    // A small file system of its own, filled up, so the larger content cannot fit.
    const std::string mountPoint = dir.file("small");
    fs::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "needs a user that may mount a small file system (root)";
    // Unmounts however the test ends, a skip or a failed check included, and before the fixture
    // removes the folder. The lock declared further down is destroyed first, while the mount is
    // still there. MNT_DETACH works even if a file in it is still open.
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    // The list is written before the filler, so its 50002 bytes still find room in the 256k.
    const std::string old = std::string(50000, 'o') + "\r\n";
    const std::string list = mountPoint + "/list.gdb";
    { std::ofstream(list, std::ios::binary) << old; }
    {
        std::ofstream filler(mountPoint + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Once the file system is full a write fails and the stream turns false, which ends the
        // loop. The end of the block then closes the file.
        while (filler.write(block.data(), block.size())) {}
    }
    // A new file that does not fit leaves nothing behind: no temporary
    // file, and not the empty file its lock was taken on.
    const std::string fresh = errorOf(mountPoint + "/fresh.gdb", std::string(200000, 'n'));
    EXPECT_NE(fresh.find("No space left on device"), std::string::npos) << fresh;
    EXPECT_EQ(namesIn(mountPoint), (std::vector<std::string>{"filler", "list.gdb"}));

    // With the folder locked the list has to grow in place, from 50002 bytes to 200000, on a file
    // system that is already full.
    Unwritable locked(mountPoint);
    if (!locked.holds()) GTEST_SKIP() << locked.why();

    const std::string message = errorOf(list, std::string(200000, 'n'));
    EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    // Finding no room halfway through would leave the list torn, so room has to be made sure of
    // before the first old byte is overwritten.
    EXPECT_EQ(TempDir::read(list), old);
    EXPECT_EQ(keptCount(), 0u);
}

TEST_F(Saving, ACopyLeftByAnInterruptedSaveIsFoundAndPutBack) {
    const std::string list = dir.write("list.gdb", "torn hea");
    // keepCopy returns with the copy's lock held through lockFd. These tests close it to play a
    // killed save, since the system frees the locks of a dead process in the same way and the copy
    // stays on disk.
    KeptCopy kept = keepCopy(list, "old one\r\nold two\r\n");
    // A save still running holds its copy: no one else offers it.
    EXPECT_TRUE(keptCopiesOf(runningProgramName()).empty());
    ::close(kept.lockFd);  // as if the program was killed

    std::vector<KeptCopy> left = keptCopiesOf(runningProgramName());
    EXPECT_EQ(tornKeptCopies().size(), 1u) << "every program's start settles every copy";
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].file, list);
    EXPECT_EQ(TempDir::read(left[0].copy), "old one\r\nold two\r\n");
    // A copy is filed under the name of the program that made it, so another program's name finds
    // nothing here.
    EXPECT_TRUE(keptCopiesOf("another-program").empty());
    EXPECT_NE(keptCopyNotice(left[0]).find(left[0].copy), std::string::npos);

    // Putting the old content back also uses up the copy: none is offered afterwards and its
    // folder is gone.
    restoreKeptCopy(left[0]);
    EXPECT_EQ(TempDir::read(list), "old one\r\nold two\r\n");
    EXPECT_TRUE(keptCopiesOf(runningProgramName()).empty());
    EXPECT_EQ(keptCount(), 0u);
}

TEST_F(Saving, ACopyThatWasNeverFinishedIsNotOffered) {
    // Laid out by hand as a save would leave it: a folder named after the program with a dash and
    // six characters.
    const std::string own = (cache.path() / "Numerel" / "kept" / (runningProgramName() + "-AbCdEf")).string();
    fs::create_directories(own);
    { std::ofstream(own + "/content.partial") << "half"; }
    // The content is there only under its .partial name, so the copy is incomplete and no use to
    // anyone. Looking for copies also clears it away, as the next check shows.
    EXPECT_TRUE(keptCopiesOf(runningProgramName()).empty());
    EXPECT_FALSE(fs::exists(own));
}

// A copy left behind is settled by what its file holds: the save's new
// content, its old content, or neither.
TEST_F(Saving, ACopyWhoseSaveFinishedOrNeverBeganGoesWithoutAQuestion) {
    const std::string list = dir.write("list.gdb", "new one\r\n");
    for (const std::string holds : {"new one\r\n", "old one\r\n"}) {
        dir.write("list.gdb", holds);
        // The third argument is the content the save is about to write. With it and the old
        // content at hand, a file that matches either one is known to be whole.
        KeptCopy kept = keepCopy(list, "old one\r\n", std::string_view("new one\r\n"));
        ::close(kept.lockFd);  // killed between the sync and the copy's removal, or before the write
        EXPECT_TRUE(tornKeptCopies().empty()) << holds;
        EXPECT_FALSE(unansweredCopyOf(list)) << holds;
        EXPECT_EQ(keptCount(), 0u) << holds;
        EXPECT_EQ(TempDir::read(list), holds);
    }
}

TEST_F(Saving, ATornSaveHoldsBackEverySaveOfItsFileUntilAnswered) {
    const std::string list = dir.write("list.gdb", "00001=a |\r\n00205=ksvx05=ktauyuqg");
    // The list holds neither of these two contents, so the copy counts as torn.
    KeptCopy kept = keepCopy(list, "00001=a |\r\n00002=b |\r\n", std::string_view("00001=a |\r\n00003=c |\r\n"));
    ::close(kept.lockFd);

    const std::string refused = errorOf(list, "00001=a |\r\n00004=d |\r\n");
    // The refusal has to name the copy, as that is where the user can find the old words.
    EXPECT_NE(refused.find(kept.copy), std::string::npos) << refused;
    EXPECT_EQ(TempDir::read(list), "00001=a |\r\n00205=ksvx05=ktauyuqg") << "the torn content written back sorted";
    // Other files are saved as ever.
    EXPECT_EQ(errorOf(dir.file("other.gdb"), "x\r\n"), "(no error)");

    std::vector<KeptCopy> torn = tornKeptCopies();
    ASSERT_EQ(torn.size(), 1u);
    // Answering lifts the hold on the file but does not remove the copy, unlike restoreKeptCopy,
    // which puts it back and deletes it.
    markKeptCopyAnswered(torn[0]);
    EXPECT_EQ(errorOf(list, "00001=a |\r\n00004=d |\r\n"), "(no error)");
    EXPECT_EQ(tornKeptCopies().size(), 1u) << "kept, and offered again at the next start";
}

TEST_F(Saving, ACopyIsPutBackOnlyOverAFileThatDidNotChangeSinceItWasFound) {
    const std::string list = dir.write("list.gdb", "torn");
    KeptCopy kept = keepCopy(list, "old\r\n", std::string_view("new\r\n"));
    ::close(kept.lockFd);
    // What is found here goes with the file as it is at this moment; restoreKeptCopy compares the
    // two before it writes.
    std::vector<KeptCopy> torn = tornKeptCopies();
    ASSERT_EQ(torn.size(), 1u);
    dir.write("list.gdb", "torn, then three words stored\r\n");
    // Putting the copy back now would lose the words stored in the meantime. The refusal leaves
    // both the list and the copy in place.
    EXPECT_THROW(restoreKeptCopy(torn[0]), FileError);
    EXPECT_EQ(TempDir::read(list), "torn, then three words stored\r\n");
    EXPECT_TRUE(fs::exists(torn[0].copy));

    torn = tornKeptCopies();  // found again as the file is now
    ASSERT_EQ(torn.size(), 1u);
    restoreKeptCopy(torn[0]);
    EXPECT_EQ(TempDir::read(list), "old\r\n");
    EXPECT_EQ(keptCount(), 0u);
}

TEST_F(Saving, ACopyNamesItsFileByItsAbsolutePath) {
    const std::string list = dir.write("eng.gdb", "torn");
    // The working directory belongs to the whole process, so it is remembered here and set back
    // before later steps and other tests depend on it.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    KeptCopy kept = keepCopy("eng.gdb", "old\r\n");
    fs::current_path(before);
    ::close(kept.lockFd);
    // The copy was asked for by the bare name, but has to record the full path, or it would mean
    // another file after a change of folder.
    EXPECT_EQ(kept.file, list);
    // Another folder's eng.gdb is not the copy's file.
    TempDir elsewhere;
    const std::string other = elsewhere.write("eng.gdb", "B's words\r\n");
    fs::current_path(elsewhere.path());
    // The same bare name now means another list. A copy recorded as just eng.gdb would match it
    // and hold back the save below.
    EXPECT_FALSE(unansweredCopyOf("eng.gdb"));
    EXPECT_EQ(errorOf("eng.gdb", "B's new words\r\n"), "(no error)");
    // Set back before elsewhere is destroyed, so the process is not left standing in a removed
    // folder.
    fs::current_path(before);
    EXPECT_EQ(TempDir::read(other), "B's new words\r\n");
    EXPECT_TRUE(unansweredCopyOf(list));
}

TEST_F(Saving, ARunningSavesCopyIsNeverTakenForALeftOne) {
    const std::string list = dir.write("list.gdb", "half written");
    KeptCopy live = keepCopy(list, "old\r\n", std::string_view("new\r\n"));
    // Looking for copies must neither take a held one nor loosen its lock, so the fiftieth look
    // has to find it as well guarded as the first.
    for (int round = 0; round < 50; ++round) {
        EXPECT_TRUE(tornKeptCopies().empty());
        EXPECT_FALSE(unansweredCopyOf(list));
    }
    EXPECT_TRUE(fs::exists(live.copy));
    // The way a save that went well ends: its copy is removed, and nothing remains to be settled.
    dropKeptCopy(live);
    EXPECT_EQ(keptCount(), 0u);
}

TEST_F(Saving, AKeptFolderThatIsALinkIsRefusedAndItsTargetLeftAlone) {
    const fs::path target = dir.path() / "elsewhere";
    fs::create_directory(target);
    // Sets 0755 outright, whatever the umask made of it. If the rights of the kept folder were
    // narrowed through the link, the loss of others_read would show below.
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(cache.path() / "Numerel");
    fs::create_directory_symlink(target, cache.path() / "Numerel" / "kept");
    try {
        // The refusal must come before anything is written, so the target also has to be empty at
        // the end.
        keepCopy(dir.write("list.gdb", "x"), "old");
        FAIL() << "a copy was kept through a link";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("not a folder of your own"), std::string::npos) << e.what();
    }
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::others_read, fs::perms::others_read);
    EXPECT_TRUE(fs::is_empty(target));
}

// A list shared through an access control list: user 4242 may read and
// write it, its owning group only read (the mask, rw, shows as the mode's
// group bits).
std::string sharedListAcl() {
    // One entry is 8 bytes: a tag, the rights and an id. The numbers are copied in the machine's
    // own byte order, which agrees with the little-endian layout of the attribute on little-endian
    // machines.
    const auto entry = [](uint16_t tag, uint16_t perm, uint32_t id) {
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &tag, 2);
        std::memcpy(bytes.data() + 2, &perm, 2);
        std::memcpy(bytes.data() + 4, &id, 4);
        return bytes;
    };
    // The attribute starts with its version, and an id of all ones marks entries that name no
    // user. With five entries it is 4 + 5 * 8 = 44 bytes long. The entries stand in ascending
    // order of tag, as the kernel demands; the rights are 4 for read plus 2 for write.
    const uint32_t version = 2, none = 0xFFFFFFFF;
    std::string acl(4, '\0');
    std::memcpy(acl.data(), &version, 4);
    acl += entry(0x01, 6, none);  // owner rw
    acl += entry(0x02, 6, 4242);  // user 4242 rw
    acl += entry(0x04, 4, none);  // owning group r
    acl += entry(0x10, 6, none);  // mask rw
    acl += entry(0x20, 0, none);  // others nothing
    return acl;
}

std::string attributeOf(const std::string& path, const char* name) {
    // Asked with no buffer, getxattr only tells the length, so the string can be made to fit
    // before the second call fills it. A negative answer, as for a missing attribute, becomes
    // "(none)".
    const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return "(none)";
    std::string value(static_cast<size_t>(size), '\0');
    ::getxattr(path.c_str(), name, value.data(), value.size());
    return value;
}

TEST_F(Saving, ASaveKeepsTheListsAccessControlListAndAttributes) {
    const std::string list = dir.write("shared.gdb", "00001=a |\r\n");
    const std::string acl = sharedListAcl();
    if (::setxattr(list.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no access control lists: " << std::strerror(errno);
    // The length 4 leaves out the closing NUL, so the value reads back as exactly "kept".
    ASSERT_EQ(::setxattr(list.c_str(), "user.numerel.note", "kept", 4, 0), 0) << std::strerror(errno);
    // Taken after the access list is set, because that changes the mode: rw for the owner, the
    // mask's rw as group bits and nothing for others make 0660.
    struct stat before {};
    ::stat(list.c_str(), &before);

    // A file that takes the old one's place starts without these attributes, so the save has to
    // carry them over.
    writeBytesAtomic(list, "00001=a |\r\n00002=b |\r\n");
    EXPECT_EQ(TempDir::read(list), "00001=a |\r\n00002=b |\r\n");
    EXPECT_EQ(attributeOf(list, "system.posix_acl_access"), acl) << "the owning group would gain the mask's rights";
    EXPECT_EQ(attributeOf(list, "user.numerel.note"), "kept");
    struct stat after {};
    ::stat(list.c_str(), &after);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
}

TEST_F(Saving, WithoutACacheFolderAnInPlaceSaveIsRefused) {
    fs::create_directory(dir.file("locked"));
    const std::string list = dir.write("locked/list.gdb", "old\r\n");
    Unwritable locked(dir.file("locked"));
    if (!locked.holds()) GTEST_SKIP() << locked.why();
    // Nothing can be created below a plain file, not even by root, so the folder for kept copies
    // cannot be made.
    const std::string cacheFile = cache.write("plain-file", "");
    ::setenv("XDG_CACHE_HOME", cacheFile.c_str(), 1);  // no folder can be made there
    const std::string message = errorOf(list, "new\r\n");
    EXPECT_NE(message.find("no copy of its content could be kept"), std::string::npos) << message;
    // An in-place write that was cut short could not be undone without a copy, so the save gives
    // up before it touches the list.
    EXPECT_EQ(TempDir::read(list), "old\r\n");
}

TEST_F(Saving, ANewFileForOneWriteIsNeverWrittenThroughALink) {
    const std::string victim = dir.write("victim.txt", "precious\r\n");
    fs::create_symlink(victim, dir.file("report1.$$$"));
    try {
        writeLinesToNewFile(dir.file("report1.$$$"), {"record"});
        // ADD_FAILURE does not leave the test, so the checks of the victim and the link still run.
        ADD_FAILURE() << "wrote through the link";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(dir.file("report1.$$$")), std::string::npos) << e.what();
    }
    EXPECT_EQ(TempDir::read(victim), "precious\r\n");
    EXPECT_TRUE(fs::is_symlink(dir.file("report1.$$$")));

    // A regular file left there by an earlier run is replaced by a new one.
    const std::string left = dir.write("report2.$$$", "earlier run\r\n");
    // The second name keeps the old inode in reach. Had the file been emptied and written again,
    // other-name would show the new record too.
    fs::create_hard_link(left, dir.file("other-name"));
    writeLinesToNewFile(left, {"record"});
    EXPECT_EQ(TempDir::read(left), "record\r\n");
    EXPECT_EQ(TempDir::read(dir.file("other-name")), "earlier run\r\n");
}

TEST_F(Saving, AStreamedSaveWritesEveryPieceAndInPlaceGathersThem) {
    // A source hands its pieces to put one after another and stops as soon as put returns false.
    // An empty piece is allowed and does not end the stream.
    const ByteSource pieces = [](const ByteSink& put) { return put("first\r\n") && put("") && put("second\r\n"); };
    FileLock none;
    const std::string list = dir.write("list.gdb", "old\r\n");
    writeStreamAtomic(list, pieces, none);
    EXPECT_EQ(TempDir::read(list), "first\r\nsecond\r\n");

    const std::string linked = dir.write("linked.gdb", "old\r\n");
    // A second hard link makes the save write in place, and reading through the other name proves
    // it. The same source is run again here and has to start from its first piece.
    fs::create_hard_link(linked, dir.file("other.gdb"));
    writeStreamAtomic(linked, pieces, none);
    EXPECT_EQ(TempDir::read(dir.file("other.gdb")), "first\r\nsecond\r\n");
}

TEST_F(Saving, AStreamedSaveWhoseSourceFailsLeavesTheFileAndNoTemporaryFile) {
    FileLock none;
    const std::string list = dir.write("list.gdb", "old\r\n");
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void.
    const ByteSource failing = [](const ByteSink& put) -> bool {
        put("half of the new ");
        throw FileError("the input went away");
    };
    // Half of the new content is already handed over when the source throws, so it must not have
    // gone into the list itself. The source's error reaches the caller, and the temporary file is
    // removed on the way.
    EXPECT_THROW(writeStreamAtomic(list, failing, none), FileError);
    EXPECT_EQ(TempDir::read(list), "old\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"list.gdb"});

    // A file made only to be locked for this save goes again.
    const std::string fresh = dir.file("fresh.gdb");
    EXPECT_THROW(writeStreamAtomic(fresh, failing, none), FileError);
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"list.gdb"});
}

namespace {

// What a killed in-place save of list leaves: the list torn, its old content
// in a copy no running save holds.
KeptCopy tornSave(const std::string& list, const std::string& old, const std::string& torn) {
    { std::ofstream(list, std::ios::binary | std::ios::trunc) << torn; }
    KeptCopy kept = keepCopy(list, old, std::string_view("the new content that never arrived\r\n"));
    ::close(kept.lockFd);
    kept.lockFd = -1;
    return kept;
}

}  // namespace

// The copy knows its file by device and inode as well as by path, so no
// other name of the file gets past it.
TEST_F(Saving, ATornListIsHeldBackUnderEveryNameItHas) {
    const std::string list = dir.write("list.gdb", "");
    const std::string second = dir.file("second.gdb");
    ASSERT_EQ(::link(list.c_str(), second.c_str()), 0);
    fs::create_directory_symlink(dir.path(), dir.path() / "through");
    const std::string torn = "00001=a |\r\n00002=b";
    const KeptCopy kept = tornSave(list, "00001=a |\r\n00002=b |\r\n", torn);

    for (const std::string& name : {list, second, (dir.path() / "through" / "list.gdb").string(),
                                    (dir.path() / "through" / "second.gdb").string()}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(unansweredCopyOf(name));
        const std::string refused = errorOf(name, "00001=a |\r\n00003=c |\r\n");
        EXPECT_NE(refused.find(kept.copy), std::string::npos) << refused;
        EXPECT_EQ(TempDir::read(list), torn);
    }
    EXPECT_EQ(nodeOf(list), nodeOf(second)) << "still one file under two names";
}

// A program's start settles the copies while another saves: the save still
// sees the torn copy that the start holds at that moment.
TEST_F(Saving, ASaveSeesATornCopyThatAStartIsSettling) {
    const std::string list = dir.write("list.gdb", "");
    const std::string torn = "00001=a |\r\n000";
    const KeptCopy kept = tornSave(list, "00001=a |\r\n", torn);
    {
        // Held as a start holds each copy while it looks at it.
        const int settling = ::open(fs::path(kept.copy).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(settling, 0);
        ASSERT_EQ(::flock(settling, LOCK_SH), 0);
        EXPECT_NE(errorOf(list, "00001=a |\r\n00002=b |\r\n").find(kept.copy), std::string::npos);
        EXPECT_EQ(tornKeptCopies().size(), 1u) << "two starts look at once";
        ::close(settling);
    }
    EXPECT_EQ(TempDir::read(list), torn);

    // The same with starts running meanwhile, as numerel-cli's do.
    std::atomic<bool> saving{true};
    std::thread starts([&] {
        while (saving) EXPECT_EQ(tornKeptCopies().size(), 1u);
    });
    int wentThrough = 0;
    for (int round = 0; round < 200; ++round)
        if (errorOf(list, "00001=a |\r\n00002=b |\r\n") == "(no error)") ++wentThrough;
    saving = false;
    starts.join();
    EXPECT_EQ(wentThrough, 0);
    EXPECT_EQ(TempDir::read(list), torn);
}

// Numerel/ and kept/ below the cache folder are opened without following a
// link: nothing is kept, settled or removed through one.
TEST_F(Saving, ALinkPlantedForTheCacheFoldersNumerelFolderIsRefused) {
    const fs::path target = dir.path() / "elsewhere";
    fs::create_directories(target / "kept" / "numerel-cli-AbCdEf");
    { std::ofstream(target / "kept" / "numerel-cli-AbCdEf" / "content.partial") << "half"; }
    fs::create_directory_symlink(target, cache.path() / "Numerel");
    try {
        keepCopy(dir.write("list.gdb", "x"), "old");
        FAIL() << "a copy was kept through a link";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("not a folder of your own"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(tornKeptCopies().empty());
    EXPECT_FALSE(unansweredCopyOf(dir.file("list.gdb")));
    EXPECT_EQ(namesIn(target / "kept"), std::vector<std::string>{"numerel-cli-AbCdEf"}) << "nothing made or removed";
    EXPECT_EQ(namesIn(target / "kept" / "numerel-cli-AbCdEf"), std::vector<std::string>{"content.partial"});
}

// Once the user chose to keep a copy, saves go on; offered again, it tells
// that the list was saved since, and which lines putting it back would lose.
TEST_F(Saving, ACopyOfferedAgainTellsOfTheSaveSinceAndWhatWouldBeLost) {
    const std::string list = dir.write("list.gdb", "");
    KeptCopy kept = tornSave(list, "00001=a |\r\n00002=b |\r\n", "00001=a |\r\n00002=");
    std::vector<KeptCopy> torn = tornKeptCopies();
    ASSERT_EQ(torn.size(), 1u);
    KeptCopyReview first = reviewKeptCopy(torn[0]);
    EXPECT_FALSE(first.savedSince);
    EXPECT_EQ(first.lost, std::vector<std::string>{"00002="});
    EXPECT_EQ(keptCopyNotice(torn[0]).find("saved since"), std::string::npos);
    markKeptCopyAnswered(torn[0]);

    writeBytesAtomic(list, "00001=a |\r\n00002=\r\n00003=c | stored later\r\n");
    torn = tornKeptCopies();
    ASSERT_EQ(torn.size(), 1u);
    const KeptCopyReview again = reviewKeptCopy(torn[0]);
    EXPECT_TRUE(again.savedSince);
    struct stat st {};
    ASSERT_EQ(::stat(list.c_str(), &st), 0);
    EXPECT_EQ(again.savedAt, st.st_mtime);
    EXPECT_EQ(again.lost, (std::vector<std::string>{"00002=", "00003=c | stored later"}));
    EXPECT_NE(keptCopyNotice(torn[0]).find("the file was saved since, on "), std::string::npos) << keptCopyNotice(torn[0]);
    dropKeptCopy(kept);
}
