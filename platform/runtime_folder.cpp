#include "platform/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace numerel {

namespace {

bool isPrivateFolderOfOurs(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 0777) == 0700;
}

}  // namespace

std::string ensurePrivateRuntimeFolder() {
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set && *set) return set;

    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && *tmp ? tmp : "/tmp";
    std::string folder = base + "/numerel-runtime-" + std::to_string(geteuid());
    // The folder may be there from an earlier start; anything under that
    // name that is not a private folder of ours may be someone else's.
    mkdir(folder.c_str(), 0700);
    if (!isPrivateFolderOfOurs(folder)) {
        std::string pattern = folder + "-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) return "";
        folder = buffer.data();
    }
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    return folder;
}

}  // namespace numerel
