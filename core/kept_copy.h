#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace numerel {

// The content a file had before a save overwrote it in place, kept in the
// user's cache folder ($XDG_CACHE_HOME/Numerel/kept, else
// ~/.cache/Numerel/kept) until the new content is on the disk. A copy still
// there later means the save was interrupted: the program that made it
// offers it back at its next start, and never deletes it unasked.
struct KeptCopy {
    std::string copy;     // the kept bytes, as a plain file the user can copy back
    std::string file;     // the file they came from
    std::string program;  // the program whose save made the copy
    int lockFd = -1;      // held while the save that made it runs
};

// The folder the copies are kept in; empty when neither XDG_CACHE_HOME nor
// HOME is set.
std::string keptCopiesFolder();

// The name of the running program, under which its copies are kept.
std::string runningProgramName();

// Keeps bytes as file's content from before a save and holds the copy as
// this program's live one until dropKeptCopy. Throws FileError when the copy
// cannot be written whole (then the save must not begin).
KeptCopy keepCopy(const std::string& file, std::string_view bytes);

// Removes a copy once the save it guarded has finished (or its file was put
// back).
void dropKeptCopy(KeptCopy& kept);

// Copies left by interrupted saves of program, oldest first; copies held by
// a save still running are not among them.
std::vector<KeptCopy> keptCopiesOf(const std::string& program);

// Writes the kept bytes back over their file, then drops the copy. Throws
// FileError when the copy cannot be read or the file not written; the copy
// then stays.
void restoreKeptCopy(KeptCopy& kept);

// The line numerel-cli prints on stderr for a copy it finds at its start.
std::string keptCopyNotice(const KeptCopy& kept);

}  // namespace numerel
