#include "core/lines.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/text.h"

namespace numerel {

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    forEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

ReadResult readFileBytes(const std::string& path, size_t maxBytes) {
    ReadResult result;
    // Non-blocking, so that a named pipe given as a file cannot hang the
    // program; it is refused below as not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
        result.error = std::strerror(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.status = ReadStatus::Unreadable;
        result.error = S_ISDIR(st.st_mode) ? "Is a directory" : "Not a regular file";
        ::close(fd);
        return result;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (maxBytes != 0 && static_cast<size_t>(st.st_size) > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = "File too large";
        ::close(fd);
        return result;
    }
    result.bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.status = ReadStatus::Unreadable;
            result.error = std::strerror(errno);
            result.bytes.clear();
            break;
        }
        if (got == 0) break;
        result.bytes.append(buffer, static_cast<size_t>(got));
        if (maxBytes != 0 && result.bytes.size() > maxBytes) {
            result.status = ReadStatus::TooLarge;
            result.error = "File too large";
            result.bytes.clear();
            break;
        }
    }
    ::close(fd);
    return result;
}

ReadResult readTextFile(const std::string& path, size_t maxBytes) {
    ReadResult result = readFileBytes(path, maxBytes);
    if (result.status != ReadStatus::Ok) return result;
    if (auto utf8 = utf8FromUtf16Text(result.bytes)) {
        result.bytes = std::move(*utf8);
        result.fromUtf16 = true;
    }
    return result;
}

static std::string reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Writes every byte; false with errno set when the system refuses.
static bool writeAll(int fd, std::string_view bytes) {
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

// For a writable file in a folder where no file can be created, so no
// temporary file either: the file is overwritten where it lies, which keeps
// its owner, permissions and links. Not truncated first, so that the space
// the old content held is used again before any more is needed.
static void writeInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FileError(reason("Cannot create file", path));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError("Cannot create file " + path + ": Not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!writeAll(fd, bytes) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
        const std::string message = reason("Cannot write file", path);
        ::close(fd);
        throw FileError(message);
    }
    if (::close(fd) != 0) throw FileError(reason("Cannot write file", path));
}

void writeBytesAtomic(const std::string& givenPath, std::string_view bytes) {
    // A linked file is replaced where it really lies, so the link stays.
    std::string path = givenPath;
    if (char* real = ::realpath(givenPath.c_str(), nullptr)) {
        struct stat link {};
        if (::lstat(givenPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) path = real;
        std::free(real);
    }
    // A file the user made read-only is not replaced behind their back.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        throw FileError(reason("Cannot create file", path));
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int refused = errno;
        if ((refused == EACCES || refused == EPERM) && fileExists(path)) {
            writeInPlace(path, bytes);
            return;
        }
        errno = refused;
        throw FileError(reason("Cannot create file", path));
    }
    // Keep the permissions of the file we replace; a new file gets the usual ones.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (!writeAll(fd, bytes)) {
        const std::string message = reason("Cannot write file", path);
        ::close(fd);
        ::unlink(temp.c_str());
        throw FileError(message);
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    if (::close(fd) != 0 || !synced) {
        if (!synced) errno = syncError;
        const std::string message = reason("Cannot write file", path);
        ::unlink(temp.c_str());
        throw FileError(message);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string message = reason("Cannot create file", path);
        ::unlink(temp.c_str());
        throw FileError(message);
    }
}

void writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
    size_t total = 0;
    for (const auto& line : lines) total += line.size() + 2;
    std::string bytes;
    bytes.reserve(total);
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    writeBytesAtomic(path, bytes);
}

void createEmptyFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw FileError(reason("Cannot create file", path));
    ::close(fd);
}

}  // namespace numerel
