#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

// The fuzz input as a file of this process's own, for targets whose reader
// takes a path: "/tmp/numerel-fuzz-" + stem + "-" + pid + extension.
inline std::string writeScratchFile(const char* stem, const char* extension, const uint8_t* data, size_t size) {
    std::string path = std::string("/tmp/numerel-fuzz-") + stem + "-" + std::to_string(::getpid()) + extension;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}
