#include "core/kept_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/file_writer.h"
#include "core/lines.h"
#include "core/paths.h"
#include "core/text.h"

namespace numerel {

namespace {

// Each copy is a folder <program>-XXXXXX holding "file" (the absolute path
// it came from), "new" (size and hash of what the save writes, when known)
// and "content" (the old bytes). "content" appears by a rename once it is
// whole and synced. The folder stays locked while the save that made it
// runs, and while a program settles it, so no one takes a live copy for a
// stale one.
constexpr const char* kContent = "content";
constexpr const char* kPartial = "content.partial";
constexpr const char* kFile = "file";
constexpr const char* kNew = "new";
constexpr const char* kAnswered = "answered";

// A copy folder younger than this without content may be one whose save
// has only just made it and not yet locked it.
constexpr std::time_t kFreshFolderSeconds = 60;

std::string errnoText() { return std::strerror(errno); }

void syncFolder(int fd) { ::fsync(fd); }

void removeCopyFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string absolutePath(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    return failed ? path : absolute.lexically_normal().string();
}

// A small file of the copy folder, read through its folder's descriptor.
std::optional<std::string> readAt(int folder, const char* name) {
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
        if (bytes.size() > (size_t{1} << 16)) break;  // a record, never a large file
    }
    ::close(fd);
    return bytes;
}

bool writeAt(int folder, const char* name, std::string_view bytes) {
    const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = writeWhole(fd, bytes) && ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return written;
}

struct Fingerprint {
    bool exists = false;
    uint64_t size = 0, hash = 0;
    int64_t seconds = 0, nanoseconds = 0;
    std::string bytes;
};

Fingerprint fingerprintOf(const std::string& file) {
    Fingerprint print;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return print;
    ReadResult read = readFileBytes(file);
    if (read.status != ReadStatus::Ok) return print;
    print.exists = true;
    print.size = read.bytes.size();
    print.hash = hashOn(kHashStart, read.bytes, false);
    print.seconds = st.st_mtim.tv_sec;
    print.nanoseconds = st.st_mtim.tv_nsec;
    print.bytes = std::move(read.bytes);
    return print;
}

// The kept folder, made with mkdir and checked with lstat: a link planted
// there, or a folder of another user, is never written into.
std::string keptFolderOrWhy(std::string& why) {
    const std::string folder = keptCopiesFolder();
    if (folder.empty()) {
        why = "no cache folder: HOME is not set";
        return {};
    }
    std::error_code made;
    std::filesystem::create_directories(folderOf(folder), made);
    if (made) {
        why = folderOf(folder) + ": " + made.message();
        return {};
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        why = folder + ": " + errnoText();
        return {};
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        why = folder + ": " + errnoText();
        return {};
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        why = folder + " is not a folder of your own (a symbolic link or another user's), so nothing is kept there";
        return {};
    }
    if ((st.st_mode & 077) != 0) {
        // The copies hold the user's words.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::fchmod(fd, 0700);
            ::close(fd);
        }
    }
    return folder;
}

// The kept folder for reading, or empty when there is none of the user's own.
std::string keptFolderToScan() {
    const std::string folder = keptCopiesFolder();
    struct stat st {};
    if (folder.empty() || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    return folder;
}

enum class CopyState { Live, Gone, Incomplete, Finished, NeverBegan, Torn };

// One copy folder under its lock, looked at once.
struct LockedCopy {
    std::string folder;
    int fd = -1;
    KeptCopy kept;
    bool answered = false;

    ~LockedCopy() {
        if (fd >= 0) ::close(fd);
    }
    LockedCopy() = default;
    LockedCopy(const LockedCopy&) = delete;
    LockedCopy& operator=(const LockedCopy&) = delete;
};

// Opens and locks a copy folder; Live when a running save holds it, Gone
// when it was removed meanwhile (a lock on a removed folder says nothing).
CopyState lockCopy(const std::string& folder, const std::string& program, LockedCopy& locked) {
    locked.folder = folder;
    locked.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (locked.fd < 0) return CopyState::Gone;
    if (::flock(locked.fd, LOCK_EX | LOCK_NB) != 0) return CopyState::Live;
    struct stat st {};
    if (::fstat(locked.fd, &st) != 0 || st.st_nlink == 0) return CopyState::Gone;
    struct stat content {};
    if (::fstatat(locked.fd, kContent, &content, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(content.st_mode)) {
        // A save locks its folder before it writes anything there, so a
        // record in an unlocked folder without content is one whose save
        // never began to write; an empty folder this young may still be on
        // its way to its lock.
        struct stat record {};
        const bool empty = ::fstatat(locked.fd, kFile, &record, AT_SYMLINK_NOFOLLOW) != 0 &&
                           ::fstatat(locked.fd, kPartial, &record, AT_SYMLINK_NOFOLLOW) != 0;
        if (empty && std::time(nullptr) - st.st_mtime < kFreshFolderSeconds) return CopyState::Live;
        return CopyState::Incomplete;
    }
    const std::optional<std::string> file = readAt(locked.fd, kFile);
    if (!file || file->empty()) return CopyState::Incomplete;
    locked.kept.copy = folder + "/" + kContent;
    locked.kept.file = *file;
    locked.kept.program = program;
    struct stat answered {};
    locked.answered = ::fstatat(locked.fd, kAnswered, &answered, AT_SYMLINK_NOFOLLOW) == 0;
    return CopyState::Torn;  // until settle() looks at the file
}

// What the copy's file holds: the save's new content, its old content, or
// neither (the save was torn).
CopyState settle(LockedCopy& locked) {
    const Fingerprint now = fingerprintOf(locked.kept.file);
    if (now.exists) {
        if (const std::optional<std::string> record = readAt(locked.fd, kNew)) {
            unsigned long long size = 0, hash = 0;
            if (std::sscanf(record->c_str(), "%llu %llu", &size, &hash) == 2 && size == now.size && hash == now.hash)
                return CopyState::Finished;
        }
        const ReadResult old = readFileBytes(locked.kept.copy);
        if (old.status == ReadStatus::Ok && old.bytes == now.bytes) return CopyState::NeverBegan;
    }
    locked.kept.checked = true;
    locked.kept.checkedSize = now.size;
    locked.kept.checkedHash = now.exists ? now.hash : 0;
    locked.kept.checkedSeconds = now.seconds;
    locked.kept.checkedNanoseconds = now.nanoseconds;
    return CopyState::Torn;
}

// The copy folders in the kept folder, "<program>-XXXXXX", with their program.
std::vector<std::pair<std::string, std::string>> copyFolderNames(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> copies;
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (dir == nullptr) return copies;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const size_t dash = name.rfind('-');
        if (dash != std::string::npos && dash > 0 && name.size() == dash + 7) copies.emplace_back(name, name.substr(0, dash));
    }
    ::closedir(dir);
    return copies;
}

// Every copy folder that no running save holds, settled: the ones that are
// not torn are removed; onTorn sees the others.
template <class OnTorn>
void settleAll(const OnTorn& onTorn) {
    const std::string folder = keptFolderToScan();
    for (const auto& [name, program] : copyFolderNames(folder)) {
        LockedCopy locked;
        CopyState state = lockCopy(folder + "/" + name, program, locked);
        if (state == CopyState::Torn) state = settle(locked);
        switch (state) {
            case CopyState::Live:
            case CopyState::Gone:
                break;
            case CopyState::Incomplete:
            case CopyState::Finished:
            case CopyState::NeverBegan:
                removeCopyFolder(locked.folder);
                break;
            case CopyState::Torn:
                onTorn(locked);
                break;
        }
    }
}

}  // namespace

std::string keptCopiesFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/Numerel/kept";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.cache/Numerel/kept";
    return {};
}

std::string runningProgramName() { return program_invocation_short_name; }

KeptCopy keepCopy(const std::string& file, std::string_view oldBytes, std::optional<std::string_view> newBytes) {
    const auto refuse = [&](const std::string& why) -> FileError {
        return FileError("Cannot write file " + file + " in place: no copy of its content could be kept (" + why + ")");
    };
    std::string why;
    const std::string folder = keptFolderOrWhy(why);
    if (folder.empty()) throw refuse(why);

    KeptCopy kept;
    kept.program = runningProgramName();
    kept.file = absolutePath(file);
    std::string own = folder + "/" + kept.program + "-XXXXXX";
    if (::mkdtemp(own.data()) == nullptr) throw refuse(folder + ": " + errnoText());
    const int fd = ::open(own.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        const std::string failed = own + ": " + errnoText();
        if (fd >= 0) ::close(fd);
        removeCopyFolder(own);
        throw refuse(failed);
    }
    const auto fail = [&](const std::string& name) -> FileError {
        const std::string failed = own + "/" + name + ": " + errnoText();
        removeCopyFolder(own);
        ::close(fd);
        return refuse(failed);
    };
    if (!writeAt(fd, kFile, kept.file)) throw fail(kFile);
    if (newBytes) {
        const std::string record = std::to_string(newBytes->size()) + " " +
                                   std::to_string(hashOn(kHashStart, *newBytes, false)) + "\n";
        if (!writeAt(fd, kNew, record)) throw fail(kNew);
    }
    if (!writeAt(fd, kPartial, oldBytes)) throw fail(kPartial);
    if (::renameat(fd, kPartial, fd, kContent) != 0) throw fail(kContent);
    syncFolder(fd);
    kept.copy = own + "/" + kContent;
    kept.lockFd = fd;
    return kept;
}

void dropKeptCopy(KeptCopy& kept) {
    removeCopyFolder(folderOf(kept.copy));
    if (kept.lockFd >= 0) ::close(kept.lockFd);
    kept.lockFd = -1;
}

std::vector<KeptCopy> tornKeptCopies() {
    std::vector<std::pair<std::time_t, KeptCopy>> found;
    settleAll([&](LockedCopy& locked) {
        struct stat st {};
        ::fstatat(locked.fd, kContent, &st, 0);
        found.emplace_back(st.st_mtime, locked.kept);
    });
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<KeptCopy> copies;
    for (auto& [time, kept] : found) copies.push_back(std::move(kept));
    return copies;
}

std::vector<KeptCopy> keptCopiesOf(const std::string& program) {
    std::vector<KeptCopy> copies = tornKeptCopies();
    std::erase_if(copies, [&](const KeptCopy& kept) { return kept.program != program; });
    return copies;
}

void markKeptCopyAnswered(const KeptCopy& kept) {
    const int fd = ::open(folderOf(kept.copy).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    writeAt(fd, kAnswered, "");
    ::close(fd);
}

std::optional<KeptCopy> unansweredCopyOf(const std::string& file) {
    // Most saves find no copy at all: only the file records are read.
    const std::string folder = keptFolderToScan();
    if (folder.empty()) return std::nullopt;
    const std::string wanted = absolutePath(file);
    std::optional<KeptCopy> torn;
    for (const auto& [name, program] : copyFolderNames(folder)) {
        if (torn) break;
        LockedCopy locked;
        if (lockCopy(folder + "/" + name, program, locked) != CopyState::Torn) continue;
        if (locked.kept.file != wanted || locked.answered) continue;
        switch (settle(locked)) {
            case CopyState::Finished:
            case CopyState::NeverBegan:
                removeCopyFolder(locked.folder);
                break;
            case CopyState::Torn:
                torn = locked.kept;
                break;
            default:
                break;
        }
    }
    return torn;
}

void restoreKeptCopy(KeptCopy& kept) {
    const ReadResult old = readFileBytes(kept.copy);
    if (old.status != ReadStatus::Ok) throw FileError("Cannot read file " + kept.copy + ": " + old.error);
    if (kept.file.empty()) throw FileError("The kept copy " + kept.copy + " does not say which file it belongs to");
    if (kept.checked) {
        const Fingerprint now = fingerprintOf(kept.file);
        const bool same = now.exists ? (now.size == kept.checkedSize && now.hash == kept.checkedHash &&
                                        now.seconds == kept.checkedSeconds &&
                                        now.nanoseconds == kept.checkedNanoseconds)
                                     : kept.checkedHash == 0 && kept.checkedSize == 0;
        if (!same)
            throw FileError("The file " + kept.file + " changed since it was found incomplete, so it is left as it is; "
                            "the content it had before is still kept in " + kept.copy);
    }
    // The copy no longer holds back saves: this one is the answer.
    markKeptCopyAnswered(kept);
    writeBytesAtomic(kept.file, old.bytes);
    dropKeptCopy(kept);
}

std::string keptCopyNotice(const KeptCopy& kept) {
    return "A save of " + kept.file + " was interrupted and left it incomplete; the content it had before is kept in " +
           kept.copy + " (copy it back if the file is damaged, then delete " + folderOf(kept.copy) +
           "); until then the file is not written";
}

}  // namespace numerel
