#include "platform/user_data.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "core/errors.h"
#include "core/file_writer.h"
#include "core/lines.h"
#include "core/paths.h"

namespace numerel {

namespace fs = std::filesystem;

namespace {

// The record is a few lines; anything far larger is not ours.
constexpr size_t kMaxRecordBytes = 1 << 20;

std::string reasonOf(const std::error_code& error) { return error ? error.message() : "unknown reason"; }

// The shipped files, relative to their Data/ folder, in name order.
std::vector<std::string> shippedFiles(const std::string& folder, std::string& problem) {
    std::vector<std::string> files;
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::is_directory(status)) {
        if (!error) error = std::make_error_code(fs::exists(status) ? std::errc::not_a_directory
                                                                     : std::errc::no_such_file_or_directory);
        problem = reasonOf(error);
        return files;
    }
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored)) files.push_back(fs::relative(it->path(), folder, ignored).generic_string());
    }
    if (error) problem = reasonOf(error);
    std::sort(files.begin(), files.end());
    return files;
}

// The hidden names a copy is written under before it takes its place.
constexpr const char* kCopyMark = ".copy-";

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Whether name is one copyNew gives a copy of one of shipped (the file
// names it copies into this folder): "." + file name + ".copy-" and the six
// letters or digits mkstemp puts in place of "XXXXXX".
bool isOwnCopyName(const std::string& name, const std::set<std::string>& shipped) {
    constexpr size_t kUnique = 6;
    const size_t markLength = std::strlen(kCopyMark);
    if (name.size() < 1 + markLength + kUnique || name[0] != '.') return false;
    const size_t mark = name.size() - kUnique - markLength;
    if (name.compare(mark, markLength, kCopyMark) != 0) return false;
    for (size_t i = name.size() - kUnique; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return shipped.count(name.substr(1, mark - 1)) != 0;
}

// Hidden copies that an earlier start, cut short, left in folder: ours by
// their exact name, and held by no running start. Any other file, a hidden
// one of the user's too, stays.
void removeLeftoverCopies(const std::string& folder, const std::set<std::string>& shipped) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!isOwnCopyName(name, shipped)) continue;
        const std::string path = it->path().string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            ::unlink(path.c_str());  // never ours to follow
            continue;
        }
        if (!S_ISREG(st.st_mode)) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
        ::close(fd);
    }
}

std::set<std::string> readRecord(const std::string& path) {
    std::set<std::string> record;
    const ReadResult file = readFileBytes(path, kMaxRecordBytes);
    if (file.status != ReadStatus::Ok) return record;
    for (std::string& line : splitLines(file.bytes))
        if (!line.empty()) record.insert(std::move(line));
    return record;
}

enum class Copy { Done, UsersFileStands, Failed };

// Puts a whole copy of from at to, unless something is there by then.
Copy copyNew(const std::string& from, const std::string& to, std::string& problem) {
    const ReadResult source = readFileBytes(from);
    if (source.status != ReadStatus::Ok) {
        problem = "cannot read " + from + ": " + source.error;
        return Copy::Failed;
    }
    std::error_code error;
    fs::create_directories(folderOf(to), error);
    if (error) {
        problem = "cannot create " + folderOf(to) + ": " + reasonOf(error);
        return Copy::Failed;
    }
    // Written whole under a hidden name of its own first (made new, never
    // through anything planted there), then linked in: the link fails
    // rather than replace a file that appeared meanwhile.
    std::string temp = joinPath(folderOf(to), "." + fs::path(to).filename().string() + kCopyMark + "XXXXXX");
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        problem = "cannot create a file in " + folderOf(to) + ": " + std::strerror(errno);
        return Copy::Failed;
    }
    ::flock(fd, LOCK_EX);  // not a leftover while this start copies
    ::fchmod(fd, 0666 & ~currentUmask());
    const bool written = writeWhole(fd, source.bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        problem = "cannot write " + temp + ": " + std::strerror(writeError);
        ::unlink(temp.c_str());
        return Copy::Failed;
    }
    Copy result = Copy::Done;
    if (::link(temp.c_str(), to.c_str()) != 0) {
        int refused = errno;
        // File systems without hard links still rename without replacing.
        if (refused != EEXIST && ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return Copy::Done;
        if (refused != EEXIST) refused = errno;
        if (refused == EEXIST) {
            result = Copy::UsersFileStands;
        } else {
            problem = "cannot create " + to + ": " + std::strerror(refused);
            result = Copy::Failed;
        }
    }
    ::unlink(temp.c_str());
    return result;
}

}  // namespace

UserDataResult provideUserData(const ProgramFolders& folders) {
    UserDataResult result;
    result.home = folders.home;
    const std::string shipped = folders.shippedData();
    const std::string target = folders.userData();

    std::string listProblem;
    const std::vector<std::string> files = shippedFiles(shipped, listProblem);
    if (!listProblem.empty())
        result.problems.push_back("The tables shipped with Numerel cannot be read in " + shipped + " (" +
                                  listProblem + "). Numerel starts with the tables already in " + target + ".");

    std::error_code error;
    // A data folder the user removed whole comes back whole: the record
    // keeps back only files removed inside a folder that is there.
    const bool folderWasThere = fs::exists(fs::symlink_status(target, error));
    error.clear();
    fs::create_directories(target, error);
    if (error || !isFolder(target)) {
        if (!error) error = std::make_error_code(std::errc::not_a_directory);
        std::string message = "Numerel cannot create its data folder " + target + " (" + reasonOf(error) + "). ";
        if (isFolder(shipped)) {
            message += "It starts on the shipped tables in " + shipped + ", where new words cannot be saved.";
            result.home = folders.shipped;
        } else {
            message += "It starts without tables.";
        }
        result.problems.push_back(message);
        return result;
    }

    const std::string recordPath = joinPath(folders.home, kShippedRecordName);
    const std::set<std::string> record = folderWasThere ? readRecord(recordPath) : std::set<std::string>();
    std::set<std::string> provided = record;
    std::map<std::string, std::set<std::string>> copyFolders;  // folder -> the shipped names copied into it
    for (const std::string& file : files) {
        const std::string to = joinPath(target, file);
        copyFolders[folderOf(to)].insert(fs::path(to).filename().string());
    }
    for (const auto& [folder, names] : copyFolders) removeLeftoverCopies(folder, names);
    size_t failed = 0;
    std::string firstFailure;
    for (const std::string& file : files) {
        if (record.count(file)) continue;  // provided before: the user may have removed or changed it
        const std::string to = joinPath(target, file);
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(to, ignored))) {
            provided.insert(file);  // the user's own file stands for the shipped one
            continue;
        }
        std::string problem;
        switch (copyNew(joinPath(shipped, file), to, problem)) {
            case Copy::Done:
                result.added.push_back(file);
                provided.insert(file);
                break;
            case Copy::UsersFileStands: provided.insert(file); break;
            case Copy::Failed:
                if (failed++ == 0) firstFailure = problem;
                break;
        }
    }
    if (failed > 0)
        result.problems.push_back("Numerel could not copy " + std::to_string(failed) + " shipped file" +
                                  (failed == 1 ? "" : "s") + " into its data folder " + target + ": " +
                                  firstFailure + ". They are copied at the next start.");
    if (provided != record) {
        try {
            writeLinesAtomic(recordPath, std::vector<std::string>(provided.begin(), provided.end()));
        } catch (const FileError& e) {
            result.problems.push_back(std::string("Numerel could not note which shipped tables it copied: ") +
                                      e.what() + ".");
        }
    }
    return result;
}

std::string userDataMessage(const std::vector<std::string>& problems) {
    std::string message;
    for (const std::string& problem : problems) {
        if (!message.empty()) message += "\n\n";
        message += problem;
    }
    return message;
}

}  // namespace numerel
