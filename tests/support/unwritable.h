#pragma once

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes a file or a folder really unwritable for this process for as long as
// it lives, and puts it back afterwards. The permission bits are tried first;
// root passes over them, so then the immutable attribute is set (root with
// the right capability on a file system that keeps it, e.g. ext4 or tmpfs).
// holds() says whether writing really fails now: a test that needs it skips
// when it cannot be made, saying why().
class Unwritable {
public:
    explicit Unwritable(std::string path) : path_(std::move(path)) {
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0) {
            why_ = "cannot stat " + path_;
            return;
        }
        folder_ = S_ISDIR(st.st_mode);
        mode_ = st.st_mode & 07777;
        if (::chmod(path_.c_str(), mode_ & ~mode_t{0222}) == 0) chmodded_ = true;
        if (refusesWriting()) return;
        if (setImmutable(true)) {
            immutable_ = true;
            if (refusesWriting()) return;
        }
        why_ = path_ + " stays writable for this process (uid " + std::to_string(::geteuid()) +
               "): the permission bits do not bind it and the immutable attribute could not be set";
    }

    ~Unwritable() {
        if (immutable_) setImmutable(false);
        if (chmodded_) ::chmod(path_.c_str(), mode_);
    }

    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    bool holds() const { return why_.empty(); }
    const std::string& why() const { return why_; }

private:
    // For a folder: nothing can be created in it. For a file: it cannot be
    // opened for writing.
    bool refusesWriting() const {
        if (!folder_) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            return fd < 0;
        }
        const std::string probe = path_ + "/.unwritable-probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

    bool setImmutable(bool on) const {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::string path_;
    bool folder_ = false;
    mode_t mode_ = 0;
    bool chmodded_ = false;
    bool immutable_ = false;
    std::string why_;
};
