#pragma once

#include <string>
#include <vector>

#include "platform/program_folders.h"

namespace numerel {

// What an installed copy's start did to the user's data folder.
struct UserDataResult {
    // The folder whose Data/ the program uses: the user's, or the shipped
    // one (read only) when the user's cannot be made.
    std::string home;
    std::vector<std::string> added;     // the shipped files copied now, relative to Data/
    std::vector<std::string> problems;  // each names the folder or file and the system's reason
};

// The list, in the user's folder, of the shipped files that were once
// provided (copied, or found already there): a file the user removed later
// is not brought back.
inline constexpr const char* kShippedRecordName = "Data.shipped";

// Copies every shipped Data/ file that the user's Data/ lacks and was never
// provided before; a file of the user's is never replaced or removed. Each
// file arrives whole or not at all, so a start cut short leaves no half
// file, and the next start completes the tree.
UserDataResult provideUserData(const ProgramFolders& folders);

// The problems as one message for the user.
std::string userDataMessage(const std::vector<std::string>& problems);

}  // namespace numerel
