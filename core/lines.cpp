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

}  // namespace numerel
