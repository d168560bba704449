#pragma once

#include <string>

namespace numerel {

// An exclusive advisory lock (flock) on a file, held while the object lives.
// Every save of these programs takes it on the file it replaces, so two
// programs never read, change and write one file at the same time. The lock
// sits on the file's own node: when a save replaced that node while we
// waited, the new node is locked instead.
class FileLock {
public:
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits for the lock on the regular file at path (no link is followed;
    // callers pass the file's real path). A missing file is created empty
    // first when createMissing is set; otherwise no lock is taken. A file
    // this process may not open is left unlocked too: the lock is advisory.
    // Throws FileError when path is something other than a regular file.
    static FileLock acquire(const std::string& path, bool createMissing);

    bool held() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // True when acquire made the file, so a failed save can take it away.
    bool createdFile() const { return created_; }
    void keepCreatedFile() { created_ = false; }
    void release();

private:
    int fd_ = -1;
    std::string path_;
    bool created_ = false;
};

}  // namespace numerel
