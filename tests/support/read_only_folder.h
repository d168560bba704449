#pragma once

#include <sys/mount.h>

#include <filesystem>
#include <string>

// A folder whose file system can be made read-only, so that writes fail as
// they do on a read-only medium, even for root (who passes every permission
// check). It is a small memory file system mounted for the test; where the
// test may not mount, available() is false and the test skips.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path) : path_(std::move(path)) {
        std::filesystem::create_directories(path_);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=16m") == 0;
    }
    ~ReadOnlyFolder() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool available() const { return mounted_; }
    const std::string& path() const { return path_; }

    // From now on nothing in the folder can be created, changed or removed.
    bool makeReadOnly() {
        return mounted_ && ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string path_;
    bool mounted_ = false;
};
