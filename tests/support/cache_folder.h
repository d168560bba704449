#pragma once

#include <string>

#include "tests/support/scoped_environment.h"

// Points the user's cache folder, where a save that overwrites a file in
// place keeps the old content, at a folder of the test's own while it lives,
// so tests neither need a home folder nor leave anything in it.
class CacheFolder : public ScopedEnvironment {
public:
    explicit CacheFolder(const std::string& path) : ScopedEnvironment("XDG_CACHE_HOME", path) {}
};
