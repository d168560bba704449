#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// The folders of the build beside the running test program, and of the
// sources. They are found from where the test program is, through the
// relative paths the build gives, so that a copy of the sources and the
// build (as the unprivileged test run makes) reads its own files.
namespace numerel::test_paths {

inline std::filesystem::path testProgramFolder() {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::filesystem::path() : self.parent_path();
}

inline std::filesystem::path fromTestPrograms(const char* relative, const char* absolute) {
    const std::filesystem::path here = testProgramFolder();
    if (here.empty()) return absolute;
    return (here / relative).lexically_normal();
}

// Where the programs and their Data/ are built.
inline std::filesystem::path binFolder() { return fromTestPrograms(NUMEREL_BIN_DIR_FROM_TESTS, NUMEREL_BIN_DIR); }

// The top of the sources.
inline std::filesystem::path sourceFolder() {
    return fromTestPrograms(NUMEREL_SOURCE_DIR_FROM_TESTS, NUMEREL_SOURCE_DIR);
}

}  // namespace numerel::test_paths
