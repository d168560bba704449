#include "core/file_writer.h"

#include <cerrno>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/kept_copy.h"
#include "core/paths.h"
#include "core/text.h"

namespace numerel {

namespace {

constexpr std::string_view kTempMark = ".numerel-save-";

std::string reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool writeAllAt(int fd, std::string_view bytes, off_t at) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

bool readAllAt(int fd, std::string& bytes, size_t size) {
    bytes.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return true;
}

std::string folderForListing(const std::string& path) {
    const std::string folder = folderOf(path);
    return folder.empty() ? "." : folder;
}

// Temporary files of earlier saves of path that no running save holds: each
// save keeps a lock on its temporary file while it lives.
void removeStaleTemps(const std::string& path) {
    const std::string folder = folderForListing(path);
    const std::string prefix = fileNameOf(path) + std::string(kTempMark);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
        const std::string stale = folder + "/" + std::string(name);
        const int fd = ::open(stale.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(stale.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

// Overwrites the file where it lies, which keeps its owner, mode and every
// hard link. The old bytes are kept in the cache folder first, room for the
// new ones is reserved before the first byte is written, and the copy goes
// only once the new content is synced: a save cut short at any point leaves
// the old content, the new one, or the old one in the kept copy.
void writeInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FileError(reason("Cannot create file", path));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw FileError("Cannot create file " + path + ": Not a regular file");
    std::string old;
    if (!readAllAt(fd, old, static_cast<size_t>(st.st_size))) throw FileError(reason("Cannot read file", path));
    if (old == bytes) return;

    KeptCopy kept = keepCopy(path, old, bytes);
    if (bytes.size() > old.size() &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        const std::string message = reason("Cannot write file", path);
        dropKeptCopy(kept);
        throw FileError(message);  // nothing written: no room for the new content
    }
    if (!writeAllAt(fd, bytes, 0) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
        std::string message = reason("Cannot write file", path);
        const bool restored =
            writeAllAt(fd, old, 0) && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
        if (restored) {
            dropKeptCopy(kept);
            message += " (the file holds its earlier content)";
        } else {
            message += " (its earlier content is kept in " + kept.copy + ")";
        }
        throw FileError(message);
    }
    dropKeptCopy(kept);
}

// Gives the new file the owner, group and mode of the one it replaces. Only
// root can give a file away; others keep what the system allows.
void takeOverOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    ::fchmod(fd, old.st_mode & 07777);  // after fchown, which clears set-id bits
}

// Gives the new file every extended attribute of the one it replaces, its
// access control list among them, so a save never widens who may read the
// words. False when one cannot be copied: then the file is written in place.
bool takeOverExtendedAttributes(int fd, const std::string& path) {
    ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP;  // a file system without them
    if (size == 0) return true;
    std::string names(static_cast<size_t>(size), '\0');
    size = ::listxattr(path.c_str(), names.data(), names.size());
    if (size < 0) return false;
    names.resize(static_cast<size_t>(size));
    for (size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        if (name.empty()) continue;
        ssize_t length = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (length < 0) return false;
        std::string value(static_cast<size_t>(length), '\0');
        length = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (length < 0 || ::fsetxattr(fd, name.c_str(), value.data(), static_cast<size_t>(length), 0) != 0) return false;
    }
    return true;
}

// The whole of what source hands over, for the writes that need it at once.
std::string collect(const ByteSource& source) {
    std::string bytes;
    source([&](std::string_view piece) {
        bytes.append(piece);
        return true;
    });
    return bytes;
}

void writeToTarget(const std::string& path, const ByteSource& source, FileLock& lock) {
    // A torn save's old content waits for the user's answer: writing the
    // file now would make the damage permanent.
    if (const std::optional<KeptCopy> torn = unansweredCopyOf(path))
        throw FileError("Cannot write file " + path + ": a save of it was interrupted and left it incomplete; the content "
                        "it had before is kept in " + torn->copy + ". Put it back or delete " + folderOf(torn->copy) +
                        " first");
    if (lock.held()) removeStaleTemps(path);
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    // A file the user made read-only is not replaced behind their back.
    if (exists && ::access(path.c_str(), W_OK) != 0) throw FileError(reason("Cannot create file", path));
    // Replacing would split the links from each other.
    if (exists && old.st_nlink > 1) {
        writeInPlace(path, collect(source));
        return;
    }
    const auto giveUp = [&](const std::string& message, const std::string& temp) {
        if (!temp.empty()) ::unlink(temp.c_str());
        if (lock.createdFile()) ::unlink(path.c_str());  // made only to be locked
        throw FileError(message);
    };
    std::string temp = path + std::string(kTempMark) + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int refused = errno;
        if ((refused == EACCES || refused == EPERM) && exists && !lock.createdFile()) {
            writeInPlace(path, collect(source));
            return;
        }
        errno = refused;
        giveUp(reason("Cannot create file", path), {});
    }
    ::flock(fd, LOCK_EX);  // this temporary file is not stale while we run
    if (exists) {
        takeOverOwnerAndMode(fd, old);
        if (!takeOverExtendedAttributes(fd, path)) {
            ::close(fd);
            ::unlink(temp.c_str());
            writeInPlace(path, collect(source));
            return;
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    bool written = false;
    try {
        written = source([&](std::string_view piece) { return writeWhole(fd, piece); });
    } catch (...) {
        // The source failed (its own input went wrong): nothing is replaced.
        ::close(fd);
        ::unlink(temp.c_str());
        if (lock.createdFile()) ::unlink(path.c_str());
        throw;
    }
    if (!written) {
        const std::string message = reason("Cannot write file", path);
        ::close(fd);
        giveUp(message, temp);
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    if (::close(fd) != 0 || !synced) {
        if (!synced) errno = syncError;
        giveUp(reason("Cannot write file", path), temp);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) giveUp(reason("Cannot create file", path), temp);
    lock.keepCreatedFile();
}

}  // namespace

bool writeWhole(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

std::string saveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return path;
        throw FileError(reason("Cannot create file", path));
    }
    std::string target = path;
    if (S_ISLNK(st.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            if (errno == ENOENT) throw FileError("Cannot create file " + path + ": The link leads to no file");
            throw FileError(reason("Cannot create file", path));
        }
        target = real;
        std::free(real);
        if (::stat(target.c_str(), &st) != 0) throw FileError(reason("Cannot create file", path));
    }
    if (S_ISDIR(st.st_mode)) throw FileError("Cannot create file " + path + ": Is a directory");
    if (!S_ISREG(st.st_mode)) throw FileError("Cannot create file " + path + ": Not a regular file");
    return target;
}

FileLock lockForSave(const std::string& path) { return FileLock::acquire(saveTarget(path), true); }

void writeStreamAtomic(const std::string& path, const ByteSource& source, FileLock& held) {
    const std::string target = saveTarget(path);
    if (held.held() && held.path() == target) {
        writeToTarget(target, source, held);
        return;
    }
    FileLock own = FileLock::acquire(target, true);
    writeToTarget(target, source, own);
}

void writeBytesAtomic(const std::string& path, std::string_view bytes, FileLock& held) {
    writeStreamAtomic(path, [bytes](const ByteSink& put) { return put(bytes); }, held);
}

void writeBytesAtomic(const std::string& path, std::string_view bytes) {
    FileLock none;
    writeBytesAtomic(path, bytes, none);
}

std::string joinLinesCrLf(const std::vector<std::string>& lines) {
    size_t total = 0;
    for (const auto& line : lines) total += line.size() + 2;
    std::string bytes;
    bytes.reserve(total);
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

void writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines, FileLock& held) {
    writeBytesAtomic(path, joinLinesCrLf(lines), held);
}

void writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
    writeBytesAtomic(path, joinLinesCrLf(lines));
}

void writeLinesToNewFile(const std::string& path, const std::vector<std::string>& lines) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            throw FileError("Cannot create file " + path + ": A link is in its place, so nothing is written");
        if (S_ISREG(st.st_mode) && ::unlink(path.c_str()) != 0) throw FileError(reason("Cannot create file", path));
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) throw FileError(reason("Cannot create file", path));
    const bool written = writeWhole(fd, joinLinesCrLf(lines));
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        if (!written) errno = writeError;
        const std::string message = reason("Cannot write file", path);
        ::unlink(path.c_str());
        throw FileError(message);
    }
}

void createEmptyFile(const std::string& path) {
    const int fd = ::open(saveTarget(path).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) throw FileError(reason("Cannot create file", path));
    ::close(fd);
}

}  // namespace numerel
