#include "platform/pdf_output.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/file_writer.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/text_encoding.h"

namespace numerel {

namespace {

QString systemReason(int error) { return shownText(std::strerror(error)); }

// A PDF ends with its end-of-file marker (and perhaps a line end after it);
// a file the disk stopped taking midway has none.
bool endsAsPdf(int fd, off_t size) {
    constexpr off_t kTail = 32;
    const off_t from = size > kTail ? size - kTail : 0;
    std::string tail(static_cast<size_t>(size - from), '\0');
    if (::pread(fd, tail.data(), tail.size(), from) != static_cast<ssize_t>(tail.size())) return false;
    return tail.find("%%EOF") != std::string::npos;
}

// Why the file could not take the rest of the document: the system's answer
// to one more block at its end (a full disk, a quota, a size limit).
QString whyIncomplete(int fd, off_t size) {
    const std::string block(size_t{1} << 16, '\0');
    if (::pwrite(fd, block.data(), block.size(), size) < 0)
        return QStringLiteral("the PDF could not be written whole (%1)").arg(systemReason(errno));
    return QStringLiteral("the PDF could not be written whole");
}

constexpr std::string_view kTempMark = ".numerel-print-";

// Temporary files of earlier prints of target that no running print holds.
void removeStalePrints(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string prefix = fileNameOf(target) + std::string(kTempMark);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
        const std::string stale = joinPath(folder, std::string(name));
        const int fd = ::open(stale.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(stale.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

void syncFolderOf(const std::string& path) {
    const std::string folder = folderOf(path);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

PdfOutput::PdfOutput(const QString& target) : target_(target) {
    // A link to the file is followed: the file is replaced where it lies.
    std::string resolved;
    try {
        resolved = saveTarget(pathToBytes(target));
    } catch (const FileError& e) {
        why_ = shownText(e.what());
        return;
    }
    target_ = shownText(resolved);
    removeStalePrints(resolved);
    std::string temp = resolved + std::string(kTempMark) + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why_ = systemReason(errno);
        return;
    }
    ::flock(fd, LOCK_EX);  // not stale while this print runs
    struct stat old {};
    if (::stat(resolved.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 0777);  // the new file keeps who may read it
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    lock_ = fd;
    temporary_ = shownText(temp);
}

PdfOutput::~PdfOutput() {
    if (!temporary_.isEmpty()) ::unlink(pathToBytes(temporary_).c_str());
    if (lock_ >= 0) ::close(lock_);
}

bool PdfOutput::commit(bool printed) {
    if (temporary_.isEmpty()) return false;
    const std::string temp = pathToBytes(temporary_);
    if (!printed) {
        why_ = QStringLiteral("the printing failed");
        return false;
    }
    const int fd = ::open(temp.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why_ = systemReason(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why_ = systemReason(errno);
        ::close(fd);
        return false;
    }
    if (st.st_size == 0) {  // nothing was printed (no page): nothing to put there
        ::close(fd);
        return false;
    }
    if (!endsAsPdf(fd, st.st_size)) {
        why_ = whyIncomplete(fd, st.st_size);
        ::close(fd);
        return false;
    }
    // On the disk before it takes the old file's place.
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    if (::close(fd) != 0 || !synced) {
        why_ = systemReason(synced ? errno : syncError);
        return false;
    }
    const std::string target = pathToBytes(target_);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        why_ = systemReason(errno);
        return false;
    }
    temporary_.clear();
    syncFolderOf(target);
    return true;
}

}  // namespace numerel
