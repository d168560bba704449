#include "core/file_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"

namespace numerel {

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), created_(other.created_) {
    other.fd_ = -1;
    other.created_ = false;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        created_ = other.created_;
        other.fd_ = -1;
        other.created_ = false;
    }
    return *this;
}

void FileLock::release() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the flock
    fd_ = -1;
    created_ = false;
}

FileLock FileLock::acquire(const std::string& path, bool createMissing) {
    FileLock lock;
    lock.path_ = path;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (;;) {
        bool created = false;
        int fd = ::open(path.c_str(), flags);
        if (fd < 0 && errno == ENOENT && createMissing) {
            fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
            if (fd < 0 && errno == EEXIST) continue;  // another program made it first
            created = fd >= 0;
        }
        if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), (flags & ~O_RDONLY) | O_WRONLY);
        if (fd < 0) {
            if (errno == ELOOP) throw FileError("Cannot create file " + path + ": Not a regular file");
            if (errno == ENOENT || errno == EACCES || errno == EPERM) return lock;  // nothing to lock, or not ours
            throw FileError("Cannot create file " + path + ": " + std::strerror(errno));
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            throw FileError("Cannot create file " + path + ": Not a regular file");
        }
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {  // a file system without locks: go on unlocked
                if (created) ::unlink(path.c_str());
                ::close(fd);
                return lock;
            }
        }
        // While we waited, another save may have put a new file in its place.
        struct stat now {};
        if (::lstat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) {
            lock.fd_ = fd;
            lock.created_ = created;
            return lock;
        }
        ::close(fd);
    }
}

}  // namespace numerel
