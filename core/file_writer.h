#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_lock.h"

namespace numerel {

// The file a save of path writes: a symbolic link is followed to the regular
// file it leads to, so that file is replaced in its own folder and the link
// stays. Throws FileError for anything else that is not a regular file (a
// FIFO, a device, a folder, a link that leads nowhere). A missing path is
// returned as given.
std::string saveTarget(const std::string& path);

// Waits for the lock every save of path takes (see FileLock), creating the
// file empty when it is missing.
FileLock lockForSave(const std::string& path);

// Writes bytes to a temporary file beside the target (named
// "<name>.numerel-save-XXXXXX") and renames it over the target, so a failure
// leaves the old file whole; the new file keeps the old one's owner, group
// and mode. Temporary files that an interrupted save of the same file left
// are removed first. A file that cannot be written is not replaced. A file
// with several hard links, or one in a folder that takes no new file, is
// overwritten in place instead, with its old content kept in the user's
// cache folder until the new one is synced (see kept_copy.h).
// The save holds the file's lock: the one passed in when it is for this
// file, otherwise its own. Throws FileError with the path and the reason.
void writeBytesAtomic(const std::string& path, std::string_view bytes);
void writeBytesAtomic(const std::string& path, std::string_view bytes, FileLock& held);

// The same for bytes handed over in pieces: source calls the sink with each
// piece in turn and returns false as soon as the sink does (errno then
// tells why); an exception from source leaves the file as it was. Files
// overwritten in place (see above) gather the pieces first.
using ByteSink = std::function<bool(std::string_view)>;
using ByteSource = std::function<bool(const ByteSink&)>;
void writeStreamAtomic(const std::string& path, const ByteSource& source, FileLock& held);

// The same for lines, each followed by CR LF.
void writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines);
void writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines, FileLock& held);
std::string joinLinesCrLf(const std::vector<std::string>& lines);

// Writes lines to a new file made for this write alone: a regular file left
// at path is removed first, and anything else there (a symbolic link, a
// folder) makes the write fail rather than be written through.
void writeLinesToNewFile(const std::string& path, const std::vector<std::string>& lines);

// Writes every byte to fd; false with errno set when the system refuses.
bool writeWhole(int fd, std::string_view bytes);

// Creates an empty file if none exists; throws FileError on failure.
void createEmptyFile(const std::string& path);

}  // namespace numerel
