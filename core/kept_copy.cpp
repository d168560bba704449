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

namespace numerel {

namespace {

// Each copy is a folder <program>-XXXXXX holding "file" (the path it came
// from) and "content" (the old bytes). "content" appears by a rename once it
// is whole and synced, and stays locked while the save that made it runs.
constexpr const char* kContent = "content";
constexpr const char* kPartial = "content.partial";
constexpr const char* kFile = "file";

std::string errnoText() { return std::strerror(errno); }

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// True when no running save holds the file (or it is not there).
bool unheld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

void removeCopyFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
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

KeptCopy keepCopy(const std::string& file, std::string_view bytes) {
    const std::string folder = keptCopiesFolder();
    const auto refuse = [&](const std::string& why) -> FileError {
        return FileError("Cannot write file " + file + " in place: no copy of its content could be kept (" + why + ")");
    };
    if (folder.empty()) throw refuse("no cache folder: HOME is not set");
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) throw refuse(folder + ": " + made.message());
    ::chmod(folder.c_str(), 0700);  // the copies hold the user's words

    KeptCopy kept;
    kept.program = runningProgramName();
    kept.file = file;
    std::string own = folder + "/" + kept.program + "-XXXXXX";
    if (::mkdtemp(own.data()) == nullptr) throw refuse(folder + ": " + errnoText());
    const std::string partial = own + "/" + kPartial;
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const std::string why = partial + ": " + errnoText();
        removeCopyFolder(own);
        throw refuse(why);
    }
    ::flock(fd, LOCK_EX);
    kept.copy = own + "/" + kContent;
    try {
        writeBytesAtomic(own + "/" + kFile, file);
    } catch (const FileError& e) {
        ::close(fd);
        removeCopyFolder(own);
        throw refuse(e.what());
    }
    if (!writeWhole(fd, bytes) || ::fsync(fd) != 0 || ::rename(partial.c_str(), kept.copy.c_str()) != 0) {
        const std::string why = partial + ": " + errnoText();
        ::close(fd);
        removeCopyFolder(own);
        throw refuse(why);
    }
    syncFolder(own);
    kept.lockFd = fd;
    return kept;
}

void dropKeptCopy(KeptCopy& kept) {
    removeCopyFolder(folderOf(kept.copy));
    if (kept.lockFd >= 0) ::close(kept.lockFd);
    kept.lockFd = -1;
}

std::vector<KeptCopy> keptCopiesOf(const std::string& program) {
    std::vector<std::pair<std::time_t, KeptCopy>> found;
    const std::string folder = keptCopiesFolder();
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (dir == nullptr) return {};
    const std::string prefix = program + "-";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string own = folder + "/" + name;
        const std::string content = own + "/" + kContent;
        const std::string partial = own + "/" + kPartial;
        struct stat st {};
        if (::lstat(content.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode) || !unheld(content)) continue;
            const ReadResult path = readFileBytes(own + "/" + kFile);
            found.push_back({st.st_mtime, KeptCopy{content, path.bytes, program}});
        } else if (::lstat(partial.c_str(), &st) == 0 && unheld(partial)) {
            removeCopyFolder(own);  // never finished, so its save never began to write
        }
    }
    ::closedir(dir);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<KeptCopy> copies;
    for (auto& [time, kept] : found) copies.push_back(std::move(kept));
    return copies;
}

void restoreKeptCopy(KeptCopy& kept) {
    const ReadResult old = readFileBytes(kept.copy);
    if (old.status != ReadStatus::Ok) throw FileError("Cannot read file " + kept.copy + ": " + old.error);
    if (kept.file.empty()) throw FileError("The kept copy " + kept.copy + " does not say which file it belongs to");
    writeBytesAtomic(kept.file, old.bytes);
    dropKeptCopy(kept);
}

std::string keptCopyNotice(const KeptCopy& kept) {
    return "A save of " + kept.file + " was interrupted; the content it had before is kept in " + kept.copy +
           " (copy it back if the file is damaged, then delete " + folderOf(kept.copy) + ")";
}

}  // namespace numerel
