#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace numerel {

// Names (without folder) of the regular files in folder whose name ends with
// extension, compared without regard to case (".tab" finds "Old.TAB"), in the
// program's one case-insensitive order. Empty when the folder cannot be read.
std::vector<std::string> filesWithExtension(const std::string& folder, std::string_view extension);

// The path of the file called name in folder. Data made on systems that
// ignore case may spell it differently, so when no file has exactly that name
// the first one equal to it without regard to case is taken; when none is,
// the exact path is given back.
std::string findFileNoCase(const std::string& folder, std::string_view name);

// folder + "/" + name; the folder is held without a trailing separator.
std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace numerel
