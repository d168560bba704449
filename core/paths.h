#pragma once

#include <string>
#include <string_view>
#include <vector>

// Folders and file names as the programs use them: paths are bytes, parts
// are joined with "/", and a folder is held without a trailing separator.
namespace numerel {

// The folder part of a path without its trailing separator ("/" for a file
// at the root, "" for a bare name).
std::string folderOf(std::string_view path);

// folder + "/" + name, without doubling a separator.
std::string joinPath(std::string_view folder, std::string_view name);

bool isFolder(const std::string& path);

// Names that users and older files spell in any case ("hebrew (keypad).TAB")
// are found in their folder without regard to the case of the file name:
// the path itself when it exists, otherwise the one entry of its folder
// whose name is equal to it with a..z and A..Z taken as equal (the first in
// name order when several are), otherwise the path unchanged.
std::string findFileNoCase(const std::string& path);

// The names (without folder) of the regular files in folder whose name ends
// in extension (".tab"), compared without regard to case, sorted by name
// without regard to case. An unreadable or missing folder lists nothing.
std::vector<std::string> listFilesWithExtension(const std::string& folder, std::string_view extension);

// The entries of folder whose name ends in extension but that are no
// regular file to read (a FIFO, a folder, a link that leads nowhere or in
// a loop), each with why, sorted as above; the lists pass them over.
struct UnusableEntry {
    std::string name;
    std::string why;
};
std::vector<UnusableEntry> unusableEntriesWithExtension(const std::string& folder, std::string_view extension);
// The names of the folders in folder (links to folders included), sorted as
// listFilesWithExtension sorts. An unreadable or missing folder lists nothing.
std::vector<std::string> listSubfolders(const std::string& folder);

}  // namespace numerel
