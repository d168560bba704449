#include "core/folder.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

#include "core/lines.h"
#include "core/text.h"

namespace numerel {

namespace {

// Regular files of a folder (links followed), in no particular order.
std::vector<std::string> regularFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::stat(joinPath(folder, name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool endsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && equalNoCase(text.substr(text.size() - end.size()), end);
}

}  // namespace

std::string joinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string path(folder);
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

std::vector<std::string> filesWithExtension(const std::string& folder, std::string_view extension) {
    std::vector<std::string> names = regularFilesIn(folder);
    std::erase_if(names, [&](const std::string& name) { return !endsWithNoCase(name, extension); });
    // Names differing only in case still get a fixed order.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = compareNoCase(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

std::string findFileNoCase(const std::string& folder, std::string_view name) {
    const std::string exact = joinPath(folder, name);
    if (fileExists(exact)) return exact;
    std::vector<std::string> names = regularFilesIn(folder);
    std::sort(names.begin(), names.end());
    for (const auto& candidate : names)
        if (equalNoCase(candidate, name)) return joinPath(folder, candidate);
    return exact;
}

}  // namespace numerel
