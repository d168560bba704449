#include "platform/program_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/paths.h"
#include "numerel_build_info.h"

namespace numerel {

namespace {

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return home;
    // Without a usable $HOME, the account's own folder.
    if (const passwd* account = ::getpwuid(::geteuid()); account && account->pw_dir && *account->pw_dir)
        return account->pw_dir;
    return "/";
}

std::string baseFolder(const char* variable, std::string_view fallbackBelowHome) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') return value;
    return joinPath(homeFolder(), fallbackBelowHome);
}

std::string normalFolder(const std::string& path) {
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

}  // namespace

UserFolders UserFolders::fromEnvironment() {
    return {baseFolder("XDG_DATA_HOME", ".local/share"), baseFolder("XDG_CONFIG_HOME", ".config")};
}

std::string ProgramFolders::shippedData() const { return joinPath(shipped, "Data"); }
std::string ProgramFolders::userData() const { return joinPath(home, "Data"); }
std::string ProgramFolders::helpFolder() const { return joinPath(shipped, "help"); }
std::string ProgramFolders::settingsFile(std::string_view name) const { return joinPath(settings, name); }

std::string ProgramFolders::toUserData(const std::string& path) const {
    if (!installed || home == shipped) return path;
    const std::string from = shippedData();
    if (path.compare(0, from.size(), from) != 0) return path;
    if (path.size() != from.size() && path[from.size()] != '/') return path;
    return userData() + path.substr(from.size());
}

ProgramFolders locateProgramFolders(const std::string& programFolder, const UserFolders& user) {
    ProgramFolders folders;
    folders.programs = programFolder;
    const bool dataBeside = isFolder(joinPath(programFolder, "Data"));
    if (dataBeside && ::access(programFolder.c_str(), W_OK | X_OK) == 0) {
        folders.shipped = folders.home = folders.settings = programFolder;
        return folders;
    }
    folders.installed = true;
    folders.shipped = dataBeside ? programFolder : normalFolder(joinPath(programFolder, kShippedFromPrograms));
    folders.home = joinPath(user.dataHome, "Numerel");
    folders.settings = joinPath(user.configHome, "Numerel");
    return folders;
}

}  // namespace numerel
