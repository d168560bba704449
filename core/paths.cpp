#include "core/paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/lines.h"
#include "core/text.h"

namespace numerel {

std::string folderOf(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Regular files (or links to them) of a folder, or with folders its
// sub-folders, by name; errors list nothing.
template <typename Keep>
std::vector<std::string> namesIn(const std::string& folder, Keep keep, bool folders = false) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error);
    if (error) return names;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        const bool wanted = folders ? it->is_directory(typeError) : it->is_regular_file(typeError);
        if (!wanted || typeError) continue;
        if (keep(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int byFold = compareNoCase(a, b);
        return byFold != 0 ? byFold < 0 : a < b;
    });
    return names;
}

}  // namespace

std::string findFileNoCase(const std::string& path) {
    if (path.empty() || fileExists(path)) return path;
    const std::string folder = folderOf(path);
    const std::string name = fileNameOf(path);
    const auto found = namesIn(folder, [&](const std::string& entry) { return equalNoCase(entry, name); });
    if (found.empty()) return path;
    return folder.empty() ? found.front() : joinPath(folder, found.front());
}

std::vector<std::string> listFilesWithExtension(const std::string& folder, std::string_view extension) {
    if (folder.empty()) return {};
    return namesIn(folder, [&](const std::string& name) {
        return name.size() > extension.size() &&
               equalNoCase(std::string_view(name).substr(name.size() - extension.size()), extension);
    });
}

std::vector<UnusableEntry> unusableEntriesWithExtension(const std::string& folder, std::string_view extension) {
    std::vector<UnusableEntry> entries;
    if (folder.empty()) return entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return entries;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        const std::string name = it->path().filename().string();
        if (name.size() <= extension.size() ||
            !equalNoCase(std::string_view(name).substr(name.size() - extension.size()), extension))
            continue;
        const std::string path = it->path().string();
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            if (S_ISREG(st.st_mode)) continue;
            entries.push_back({name, S_ISDIR(st.st_mode)    ? "a folder, not a table file"
                                     : S_ISFIFO(st.st_mode) ? "a FIFO, not a table file"
                                                            : "not a regular file"});
        } else if (errno == ELOOP) {
            entries.push_back({name, "a symbolic link that leads in a loop"});
        } else if (errno == ENOENT) {
            entries.push_back({name, "a symbolic link that leads nowhere"});
        } else {
            entries.push_back({name, std::strerror(errno)});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const UnusableEntry& a, const UnusableEntry& b) {
        const int byFold = compareNoCase(a.name, b.name);
        return byFold != 0 ? byFold < 0 : a.name < b.name;
    });
    return entries;
}

std::vector<std::string> listSubfolders(const std::string& folder) {
    if (folder.empty()) return {};
    return namesIn(folder, [](const std::string&) { return true; }, true);
}

}  // namespace numerel
