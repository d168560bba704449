#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace numerel {

// The content a file had before a save overwrote it in place, kept in the
// user's cache folder ($XDG_CACHE_HOME/Numerel/kept, else
// ~/.cache/Numerel/kept) until the new content is on the disk. Each copy
// knows its file by its absolute path, its device and inode and, when the
// save gave it, the size and hash of the content the save was writing. A copy still there at the
// next start of any of our programs is settled: when its file holds the
// new content (the save finished) or the old one (it never began), the
// copy is removed; otherwise the save was torn, and the copy is offered
// back. Until the user has answered, no save writes over that file.
struct KeptCopy {
    std::string copy;     // the kept bytes, as a plain file the user can copy back
    std::string file;     // the absolute path of the file they came from
    std::string program;  // the program whose save made the copy
    int lockFd = -1;      // the copy's folder, locked while the save that made it runs
    // The file's device and inode when the copy was made: another hard
    // link of it, or a path through a linked folder, names the same file.
    uint64_t device = 0, node = 0;
    int64_t keptSeconds = 0;  // when the copy was made
    // The user has seen the copy offered and chose to keep it, at this time,
    // when the file had this size and hash (answeredPrint: when known).
    bool answered = false;
    int64_t answeredSeconds = 0, answeredNanoseconds = 0;
    bool answeredPrint = false;
    uint64_t answeredSize = 0, answeredHash = 0;
    // The file as the settling found it, so that the old content is put
    // back only over a file that has not changed since.
    bool checked = false;
    uint64_t checkedSize = 0, checkedHash = 0;
    int64_t checkedSeconds = 0, checkedNanoseconds = 0;
};

// The folder the copies are kept in; empty when neither XDG_CACHE_HOME nor
// HOME is set. Numerel/ and kept/ below the cache folder are each opened
// without following a link, and must be the user's own: a link planted at
// either is refused, so nothing is ever kept or removed through it.
std::string keptCopiesFolder();

// The name of the running program, under which its copies are kept.
std::string runningProgramName();

// Keeps oldBytes as file's content from before a save and holds the copy as
// this program's live one until dropKeptCopy; newBytes, when given, is
// what the save is about to write. Throws FileError when the copy cannot be
// written whole (then the save must not begin), also when the kept folder
// is a symbolic link or not the user's own.
KeptCopy keepCopy(const std::string& file, std::string_view oldBytes,
                  std::optional<std::string_view> newBytes = std::nullopt);

// Removes a copy once the save it guarded has finished (or its file was put
// back).
void dropKeptCopy(KeptCopy& kept);

// Settles every copy that no running save holds: the ones whose save
// finished or never began are removed, and the torn ones come back, oldest
// first, with the state their file was found in.
std::vector<KeptCopy> tornKeptCopies();
// The same, only the copies that program made.
std::vector<KeptCopy> keptCopiesOf(const std::string& program);

// The user has seen the copy offered and decided to keep it: it no longer
// holds back saves of its file (it is offered again at the next start).
void markKeptCopyAnswered(const KeptCopy& kept);

// A torn save's copy of file that the user has not answered yet; nothing
// when there is none. The file is matched by its path and by its device and
// inode, so a save through another hard link or a linked folder finds the
// copy too; a copy another program is settling meanwhile is still seen.
// Copies of file whose save finished or never began are removed on the way.
std::optional<KeptCopy> unansweredCopyOf(const std::string& file);

// Writes the kept bytes back over their file, then drops the copy. Throws
// FileError when the copy cannot be read, the file not written, or the
// file changed since the copy was settled (it is then left alone); the copy
// then stays.
void restoreKeptCopy(KeptCopy& kept);

// What putting a copy back would do to its file as it is now.
struct KeptCopyReview {
    // The file was written after the user chose to keep the copy, at savedAt
    // (seconds since the epoch).
    bool savedSince = false;
    int64_t savedAt = 0;
    // The lines the file holds now that the kept content lacks: lost if it
    // is put back.
    std::vector<std::string> lost;
};
KeptCopyReview reviewKeptCopy(const KeptCopy& kept);
// "the file was saved since, on <local time>, after this copy was kept", or
// empty when it was not.
std::string keptCopySavedSinceText(const KeptCopyReview& review);

// The line numerel-cli prints on stderr for a torn save's copy it finds at
// its start.
std::string keptCopyNotice(const KeptCopy& kept);

}  // namespace numerel
