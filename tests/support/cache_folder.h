#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Points the user's cache folder, where a save that overwrites a file in
// place keeps the old content, at a folder of the test's own while it lives,
// so tests neither need a home folder nor leave anything in it.
class CacheFolder {
public:
    explicit CacheFolder(const std::string& path) {
        if (const char* saved = std::getenv("XDG_CACHE_HOME")) saved_ = saved;
        ::setenv("XDG_CACHE_HOME", path.c_str(), 1);
    }
    ~CacheFolder() {
        if (saved_) ::setenv("XDG_CACHE_HOME", saved_->c_str(), 1);
        else ::unsetenv("XDG_CACHE_HOME");
    }
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

private:
    std::optional<std::string> saved_;
};
