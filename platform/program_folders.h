#pragma once

#include <string>
#include <string_view>

// Where the programs find what they ship, the user's tables and their
// settings. A portable copy keeps everything beside the program; an
// installed copy reads its shipped files from the install's data folder and
// keeps the user's own in the user's folders.
namespace numerel {

// The user's base folders as the desktop names them.
struct UserFolders {
    std::string dataHome;    // $XDG_DATA_HOME, or ~/.local/share
    std::string configHome;  // $XDG_CONFIG_HOME, or ~/.config

    // From the environment; a variable that is unset, empty or not an
    // absolute path takes its default below the home folder.
    static UserFolders fromEnvironment();
};

struct ProgramFolders {
    bool installed = false;
    std::string programs;  // the running program's folder, where sivrano lies beside numerel
    std::string shipped;   // help/, sample.map and the shipped Data/ tree
    std::string home;      // the folder whose Data/ is the default working folder, and of saved reports
    std::string settings;  // the folder of Numerel.ini and sivrano.INI

    std::string shippedData() const;
    std::string userData() const;
    std::string helpFolder() const;
    std::string settingsFile(std::string_view name) const;
    // A path into the shipped Data/ as the user's copy names it, once the
    // user has a copy: settings written while the copy could not be made
    // point at the read-only tables, and would keep the user there.
    std::string toUserData(const std::string& path) const;
};

// Portable when the program folder holds a Data/ folder and can be written
// to; installed otherwise (a program in /usr/bin, or in a prefix whose data
// lies under share/numerel). An installed copy whose Data/ lies beside the
// program (a copy on a read-only medium) ships from there.
ProgramFolders locateProgramFolders(const std::string& programFolder, const UserFolders& user);

}  // namespace numerel
