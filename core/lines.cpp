#include "core/lines.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <istream>
#include <streambuf>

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

namespace {

// Opens a regular file for reading; -1 with result's status and error set.
int openRegularFile(const std::string& path, ReadResult& result, struct stat& st) {
    // Non-blocking, so that a named pipe given as a file cannot hang the
    // program; it is refused below as not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
        result.error = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.status = ReadStatus::Unreadable;
        result.error = S_ISDIR(st.st_mode) ? "Is a directory" : "Not a regular file";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Reads a file descriptor for forEachStreamLine, remembering a failed read,
// which a stream would take for the end of the file.
class FdReader : public std::streambuf {
public:
    explicit FdReader(int fd) : fd_(fd) {}
    int error() const { return error_; }

protected:
    std::streamsize xsgetn(char* into, std::streamsize count) override {
        for (;;) {
            const ssize_t got = ::read(fd_, into, static_cast<size_t>(count));
            if (got >= 0) return got;
            if (errno == EINTR) continue;
            error_ = errno;
            return 0;
        }
    }

private:
    int fd_;
    int error_ = 0;
};

}  // namespace

bool isUtf16TextFile(int fd) {
    // Its start tells: the mark, or the NUL bytes of the first units.
    char head[4096];
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    return got > 0 && utf8FromAnyUtf16Text(std::string_view(head, static_cast<size_t>(got))).has_value();
}

bool forEachFdLine(int fd, const std::function<void(std::string_view)>& onLine) {
    FdReader reader(fd);
    std::istream in(&reader);
    forEachStreamLine(in, onLine);
    if (reader.error() == 0) return true;
    errno = reader.error();
    return false;
}

ReadResult forEachFileLine(const std::string& path, const std::function<void(std::string_view)>& onLine) {
    ReadResult result;
    struct stat st {};
    const int fd = openRegularFile(path, result, st);
    if (fd < 0) return result;
    if (isUtf16TextFile(fd)) {
        ::close(fd);
        result = readTextFile(path);
        if (result.status == ReadStatus::Ok) forEachLine(result.bytes, onLine);
        result.bytes.clear();
        return result;
    }
    if (!forEachFdLine(fd, onLine)) {
        result.status = ReadStatus::Unreadable;
        result.error = std::strerror(errno);
    }
    ::close(fd);
    return result;
}

ReadResult readFileBytes(const std::string& path, size_t maxBytes) {
    ReadResult result;
    struct stat st {};
    const int fd = openRegularFile(path, result, st);
    if (fd < 0) return result;
    if (maxBytes != 0 && static_cast<size_t>(st.st_size) > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = "File too large";
        ::close(fd);
        return result;
    }
    // Closed also when the text cannot be held in memory (the resize throws).
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Read straight into the text, sized as the file is; a file that grows
    // meanwhile is read on to its end.
    size_t done = 0;
    result.bytes.resize(static_cast<size_t>(st.st_size) + 1);
    for (;;) {
        if (done == result.bytes.size()) result.bytes.resize(result.bytes.size() * 2);
        const ssize_t got = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.status = ReadStatus::Unreadable;
            result.error = std::strerror(errno);
            result.bytes.clear();
            break;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
        if (maxBytes != 0 && done > maxBytes) {
            result.status = ReadStatus::TooLarge;
            result.error = "File too large";
            result.bytes.clear();
            break;
        }
    }
    if (result.status == ReadStatus::Ok) result.bytes.resize(done);
    return result;
}

ReadResult readTextFile(const std::string& path, size_t maxBytes) {
    ReadResult result = readFileBytes(path, maxBytes);
    if (result.status != ReadStatus::Ok) return result;
    if (auto utf8 = utf8FromAnyUtf16Text(result.bytes)) {
        result.bytes = std::move(*utf8);
        result.fromUtf16 = true;
    }
    return result;
}

}  // namespace numerel
