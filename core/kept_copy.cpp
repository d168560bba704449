#include "core/kept_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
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
// it came from), "node" (the device and inode of that file), "new" (size and
// hash of what the save writes, when known) and "content" (the old bytes).
// "content" appears by a rename once it is whole and synced. The save that
// made the folder holds it locked exclusively while it runs; every program
// that looks at copies (a start's settling, a save's check) holds a shared
// lock, so a look never stops another look, and a running save is told by
// its exclusive lock alone.
constexpr const char* kContent = "content";
constexpr const char* kPartial = "content.partial";
constexpr const char* kFile = "file";
constexpr const char* kNode = "node";
constexpr const char* kNew = "new";
constexpr const char* kAnswered = "answered";

// A copy folder younger than this without content may be one whose save
// has only just made it and not yet locked it.
constexpr std::time_t kFreshFolderSeconds = 60;

std::string errnoText() { return std::strerror(errno); }

// A descriptor closed when it goes.
class OwnFd {
public:
    explicit OwnFd(int fd = -1) : fd_(fd) {}
    ~OwnFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    OwnFd(OwnFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    OwnFd& operator=(OwnFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    OwnFd(const OwnFd&) = delete;
    OwnFd& operator=(const OwnFd&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string absolutePath(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    return failed ? path : absolute.lexically_normal().string();
}

// The cache folder our programs keep things in, as the user names it.
std::string cacheRoot() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return cache;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.cache";
    return {};
}

// A folder below parent, opened without following a link: a link planted
// in its place is refused, never followed, and so is a folder of another
// user. create makes a missing one, for the user alone.
OwnFd openOwnFolderAt(int parent, const char* name, const std::string& path, bool create, std::string& why) {
    OwnFd fd(::openat(parent, name, kFolderFlags));
    if (fd.get() < 0 && errno == ENOENT && create) {
        if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST) {
            why = path + ": " + errnoText();
            return OwnFd();
        }
        fd = OwnFd(::openat(parent, name, kFolderFlags));
    }
    if (fd.get() < 0) {
        why = errno == ELOOP || errno == ENOTDIR
                  ? path + " is not a folder of your own (a symbolic link or another user's), so nothing is kept there"
                  : path + ": " + errnoText();
        return OwnFd();
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid()) {
        why = path + " is not a folder of your own (a symbolic link or another user's), so nothing is kept there";
        return OwnFd();
    }
    return fd;
}

// The kept folder: the cache folder as the user names it, then Numerel/ and
// kept/ below it, each opened on its own without following a link.
OwnFd openKeptFolder(bool create, std::string& why) {
    const std::string root = cacheRoot();
    if (root.empty()) {
        why = "no cache folder: HOME is not set";
        return OwnFd();
    }
    if (create) {
        std::error_code made;
        std::filesystem::create_directories(root, made);
        if (made) {
            why = root + ": " + made.message();
            return OwnFd();
        }
    }
    OwnFd cache(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (cache.get() < 0) {
        why = root + ": " + errnoText();
        return OwnFd();
    }
    OwnFd numerel = openOwnFolderAt(cache.get(), "Numerel", root + "/Numerel", create, why);
    if (numerel.get() < 0) return OwnFd();
    OwnFd kept = openOwnFolderAt(numerel.get(), "kept", root + "/Numerel/kept", create, why);
    if (kept.get() < 0) return OwnFd();
    struct stat st {};
    // The copies hold the user's words.
    if (create && ::fstat(kept.get(), &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(kept.get(), 0700);
    return kept;
}

// A small file of the copy folder, read through its folder's descriptor;
// limit 0 reads it all.
std::optional<std::string> readAt(int folder, const char* name, size_t limit = size_t{1} << 16) {
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    bool failed = false;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed = true;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
        if (limit != 0 && bytes.size() > limit) break;  // a record, never a large file
    }
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (failed) return std::nullopt;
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

// Removes a copy folder and what it holds, through the kept folder's
// descriptor: nothing outside it is ever reached.
void removeCopyFolder(int kept, const std::string& name) {
    const int fd = ::openat(kept, name.c_str(), kFolderFlags);
    if (fd >= 0) {
        if (DIR* dir = ::fdopendir(fd)) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string_view inside = entry->d_name;
                if (inside != "." && inside != "..") ::unlinkat(::dirfd(dir), entry->d_name, 0);
            }
            ::closedir(dir);
        } else {
            ::close(fd);
        }
    }
    ::unlinkat(kept, name.c_str(), AT_REMOVEDIR);
}

// The name of a copy's folder in the kept folder, from the copy's path.
std::string copyFolderName(const KeptCopy& kept) { return fileNameOf(folderOf(kept.copy)); }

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

std::string nodeRecord(uint64_t device, uint64_t node) {
    return std::to_string(device) + " " + std::to_string(node) + "\n";
}

enum class CopyState { Live, Gone, Incomplete, Finished, NeverBegan, Torn };

// One copy folder under a shared lock, looked at once.
struct LockedCopy {
    int kept = -1;  // the kept folder's descriptor, not owned
    std::string name;
    OwnFd fd;
    KeptCopy copy;
};

// What a copy folder's records say of its file, read without its lock.
void readRecords(int fd, KeptCopy& copy) {
    if (const std::optional<std::string> file = readAt(fd, kFile)) copy.file = *file;
    if (const std::optional<std::string> node = readAt(fd, kNode)) {
        unsigned long long device = 0, inode = 0;
        if (std::sscanf(node->c_str(), "%llu %llu", &device, &inode) == 2) {
            copy.device = device;
            copy.node = inode;
        }
    }
}

// Opens a copy folder and takes its shared lock; Live when a running save
// holds it, Gone when it was removed meanwhile (a lock on a removed folder
// says nothing).
CopyState lockCopy(int kept, const std::string& folderPath, const std::string& name, const std::string& program,
                   LockedCopy& locked) {
    locked.kept = kept;
    locked.name = name;
    locked.fd = OwnFd(::openat(kept, name.c_str(), kFolderFlags));
    if (locked.fd.get() < 0) return CopyState::Gone;
    if (::flock(locked.fd.get(), LOCK_SH | LOCK_NB) != 0) return CopyState::Live;
    struct stat st {};
    if (::fstat(locked.fd.get(), &st) != 0 || st.st_nlink == 0) return CopyState::Gone;
    struct stat content {};
    if (::fstatat(locked.fd.get(), kContent, &content, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(content.st_mode)) {
        // A save locks its folder before it writes anything there, so a
        // record in an unlocked folder without content is one whose save
        // never began to write; an empty folder this young may still be on
        // its way to its lock.
        struct stat record {};
        const bool empty = ::fstatat(locked.fd.get(), kFile, &record, AT_SYMLINK_NOFOLLOW) != 0 &&
                           ::fstatat(locked.fd.get(), kPartial, &record, AT_SYMLINK_NOFOLLOW) != 0;
        if (empty && std::time(nullptr) - st.st_mtime < kFreshFolderSeconds) return CopyState::Live;
        return CopyState::Incomplete;
    }
    readRecords(locked.fd.get(), locked.copy);
    if (locked.copy.file.empty()) return CopyState::Incomplete;
    locked.copy.copy = folderPath + "/" + name + "/" + kContent;
    locked.copy.program = program;
    locked.copy.keptSeconds = content.st_mtim.tv_sec;
    struct stat answered {};
    if (::fstatat(locked.fd.get(), kAnswered, &answered, AT_SYMLINK_NOFOLLOW) == 0) {
        locked.copy.answered = true;
        locked.copy.answeredSeconds = answered.st_mtim.tv_sec;
        locked.copy.answeredNanoseconds = answered.st_mtim.tv_nsec;
        if (const std::optional<std::string> record = readAt(locked.fd.get(), kAnswered)) {
            unsigned long long size = 0, hash = 0;
            if (std::sscanf(record->c_str(), "%llu %llu", &size, &hash) == 2) {
                locked.copy.answeredPrint = true;
                locked.copy.answeredSize = size;
                locked.copy.answeredHash = hash;
            }
        }
    }
    return CopyState::Torn;  // until settle() looks at the file
}

// What the copy's file holds: the save's new content, its old content, or
// neither (the save was torn).
CopyState settle(LockedCopy& locked) {
    const Fingerprint now = fingerprintOf(locked.copy.file);
    if (now.exists) {
        if (const std::optional<std::string> record = readAt(locked.fd.get(), kNew)) {
            unsigned long long size = 0, hash = 0;
            if (std::sscanf(record->c_str(), "%llu %llu", &size, &hash) == 2 && size == now.size && hash == now.hash)
                return CopyState::Finished;
        }
        const std::optional<std::string> old = readAt(locked.fd.get(), kContent, 0);
        if (old && *old == now.bytes) return CopyState::NeverBegan;
    }
    KeptCopy& kept = locked.copy;
    kept.checked = true;
    kept.checkedSize = now.size;
    kept.checkedHash = now.exists ? now.hash : 0;
    kept.checkedSeconds = now.seconds;
    kept.checkedNanoseconds = now.nanoseconds;
    return CopyState::Torn;
}

// The copy folders in the kept folder, "<program>-XXXXXX", with their program.
std::vector<std::pair<std::string, std::string>> copyFolderNames(int kept) {
    std::vector<std::pair<std::string, std::string>> copies;
    const int fd = kept < 0 ? -1 : ::dup(kept);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (dir == nullptr) {
        if (fd >= 0) ::close(fd);
        return copies;
    }
    ::rewinddir(dir);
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
    std::string why;
    const OwnFd kept = openKeptFolder(false, why);
    if (kept.get() < 0) return;
    const std::string folder = keptCopiesFolder();
    for (const auto& [name, program] : copyFolderNames(kept.get())) {
        LockedCopy locked;
        CopyState state = lockCopy(kept.get(), folder, name, program, locked);
        if (state == CopyState::Torn) state = settle(locked);
        switch (state) {
            case CopyState::Live:
            case CopyState::Gone:
                break;
            case CopyState::Incomplete:
            case CopyState::Finished:
            case CopyState::NeverBegan:
                removeCopyFolder(kept.get(), name);
                break;
            case CopyState::Torn:
                onTorn(locked);
                break;
        }
    }
}

// A random name for a new copy folder.
std::string newCopyFolderName(const std::string& program) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name = program + "-";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

}  // namespace

std::string keptCopiesFolder() {
    const std::string root = cacheRoot();
    return root.empty() ? root : root + "/Numerel/kept";
}

std::string runningProgramName() { return program_invocation_short_name; }

KeptCopy keepCopy(const std::string& file, std::string_view oldBytes, std::optional<std::string_view> newBytes) {
    const auto refuse = [&](const std::string& why) -> FileError {
        return FileError("Cannot write file " + file + " in place: no copy of its content could be kept (" + why + ")");
    };
    std::string why;
    const OwnFd keptFolder = openKeptFolder(true, why);
    if (keptFolder.get() < 0) throw refuse(why);
    const std::string folder = keptCopiesFolder();

    KeptCopy kept;
    kept.program = runningProgramName();
    kept.file = absolutePath(file);
    struct stat node {};
    if (::stat(file.c_str(), &node) == 0) {
        kept.device = node.st_dev;
        kept.node = node.st_ino;
    }
    std::string name;
    for (int attempt = 0;; ++attempt) {
        name = newCopyFolderName(kept.program);
        if (::mkdirat(keptFolder.get(), name.c_str(), 0700) == 0) break;
        if (errno != EEXIST || attempt == 100) throw refuse(folder + ": " + errnoText());
    }
    const std::string own = folder + "/" + name;
    OwnFd fd(::openat(keptFolder.get(), name.c_str(), kFolderFlags));
    if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX) != 0) {
        const std::string failed = own + ": " + errnoText();
        removeCopyFolder(keptFolder.get(), name);
        throw refuse(failed);
    }
    const auto fail = [&](const std::string& part) -> FileError {
        const std::string failed = own + "/" + part + ": " + errnoText();
        removeCopyFolder(keptFolder.get(), name);
        return refuse(failed);
    };
    if (kept.node != 0 && !writeAt(fd.get(), kNode, nodeRecord(kept.device, kept.node))) throw fail(kNode);
    if (!writeAt(fd.get(), kFile, kept.file)) throw fail(kFile);
    if (newBytes) {
        const std::string record = std::to_string(newBytes->size()) + " " +
                                   std::to_string(hashOn(kHashStart, *newBytes, false)) + "\n";
        if (!writeAt(fd.get(), kNew, record)) throw fail(kNew);
    }
    if (!writeAt(fd.get(), kPartial, oldBytes)) throw fail(kPartial);
    if (::renameat(fd.get(), kPartial, fd.get(), kContent) != 0) throw fail(kContent);
    ::fsync(fd.get());
    kept.copy = own + "/" + kContent;
    kept.lockFd = fd.release();
    return kept;
}

void dropKeptCopy(KeptCopy& kept) {
    std::string why;
    const OwnFd keptFolder = openKeptFolder(false, why);
    if (keptFolder.get() >= 0) removeCopyFolder(keptFolder.get(), copyFolderName(kept));
    if (kept.lockFd >= 0) ::close(kept.lockFd);
    kept.lockFd = -1;
}

std::vector<KeptCopy> tornKeptCopies() {
    std::vector<std::pair<std::time_t, KeptCopy>> found;
    settleAll([&](LockedCopy& locked) { found.emplace_back(locked.copy.keptSeconds, locked.copy); });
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
    std::string why;
    const OwnFd keptFolder = openKeptFolder(false, why);
    if (keptFolder.get() < 0) return;
    const OwnFd fd(::openat(keptFolder.get(), copyFolderName(kept).c_str(), kFolderFlags));
    if (fd.get() < 0) return;
    // The file as the user left it, so that a later start tells whether it
    // was saved since: by its bytes, which a clock too coarse cannot blur.
    const Fingerprint now = fingerprintOf(kept.file);
    writeAt(fd.get(), kAnswered, now.exists ? std::to_string(now.size) + " " + std::to_string(now.hash) + "\n" : "");
}

std::optional<KeptCopy> unansweredCopyOf(const std::string& file) {
    std::string why;
    const OwnFd kept = openKeptFolder(false, why);
    if (kept.get() < 0) return std::nullopt;
    const std::string folder = keptCopiesFolder();
    // The file by its path and by its node: another hard link of it, or a
    // path through a linked folder, is the same file.
    const std::string wanted = absolutePath(file);
    struct stat node {};
    const bool hasNode = ::stat(file.c_str(), &node) == 0;
    for (const auto& [name, program] : copyFolderNames(kept.get())) {
        // Most saves find no copy of their file: only the records are read,
        // and only a copy of this file is locked and settled.
        KeptCopy records;
        {
            const OwnFd fd(::openat(kept.get(), name.c_str(), kFolderFlags));
            if (fd.get() < 0) continue;
            readRecords(fd.get(), records);
        }
        const bool sameNode = hasNode && records.node != 0 && records.device == static_cast<uint64_t>(node.st_dev) &&
                              records.node == static_cast<uint64_t>(node.st_ino);
        if (records.file != wanted && !sameNode) continue;
        LockedCopy locked;
        if (lockCopy(kept.get(), folder, name, program, locked) != CopyState::Torn || locked.copy.answered) continue;
        switch (settle(locked)) {
            case CopyState::Finished:
            case CopyState::NeverBegan:
                removeCopyFolder(kept.get(), name);
                break;
            case CopyState::Torn:
                return locked.copy;
            default:
                break;
        }
    }
    return std::nullopt;
}

namespace {

// The kept bytes of a copy, read through the kept folder.
std::optional<std::string> keptBytes(const KeptCopy& kept) {
    std::string why;
    const OwnFd keptFolder = openKeptFolder(false, why);
    if (keptFolder.get() < 0) return std::nullopt;
    const OwnFd fd(::openat(keptFolder.get(), copyFolderName(kept).c_str(), kFolderFlags));
    if (fd.get() < 0) return std::nullopt;
    return readAt(fd.get(), kContent, 0);
}

std::string localTime(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts {};
    char text[64] = "";
    if (::localtime_r(&time, &parts) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

}  // namespace

KeptCopyReview reviewKeptCopy(const KeptCopy& kept) {
    KeptCopyReview review;
    const Fingerprint now = fingerprintOf(kept.file);
    // Written after the user chose to keep the copy: by a save, since the
    // copy no longer held saves back. Told by the bytes the file had then,
    // or (for a copy answered without them) by the time.
    const bool changed = kept.answeredPrint ? now.size != kept.answeredSize || now.hash != kept.answeredHash
                                            : now.seconds > kept.answeredSeconds ||
                                                  (now.seconds == kept.answeredSeconds &&
                                                   now.nanoseconds > kept.answeredNanoseconds);
    if (kept.answered && now.exists && changed) {
        review.savedSince = true;
        review.savedAt = now.seconds;
    }
    const std::optional<std::string> old = keptBytes(kept);
    if (!old || !now.exists) return review;
    std::vector<std::string> oldLines = splitLines(*old);
    std::sort(oldLines.begin(), oldLines.end());
    for (std::string& line : splitLines(now.bytes))
        if (!std::binary_search(oldLines.begin(), oldLines.end(), line)) review.lost.push_back(std::move(line));
    return review;
}

std::string keptCopySavedSinceText(const KeptCopyReview& review) {
    if (!review.savedSince) return {};
    return "the file was saved since, on " + localTime(review.savedAt) + ", after this copy was kept";
}

void restoreKeptCopy(KeptCopy& kept) {
    const std::optional<std::string> old = keptBytes(kept);
    if (!old) throw FileError("Cannot read file " + kept.copy + ": " + errnoText());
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
    writeBytesAtomic(kept.file, *old);
    dropKeptCopy(kept);
}

std::string keptCopyNotice(const KeptCopy& kept) {
    const std::string since = keptCopySavedSinceText(reviewKeptCopy(kept));
    return "A save of " + kept.file + " was interrupted and left it incomplete; the content it had before is kept in " +
           kept.copy + (since.empty() ? "" : " (" + since + ")") + " (copy it back if the file is damaged, then delete " +
           folderOf(kept.copy) + "); until then the file is not written";
}

}  // namespace numerel
