/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with its
 * contents when the object goes, aborting the program if it cannot be created.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A private folder for a benchmark's input files, removed at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& stem) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("numerel-" + stem + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
