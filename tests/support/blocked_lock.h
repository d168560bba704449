#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

// Whether some process or thread is waiting for a lock on `path`, as the
// kernel lists it in /proc/locks ("-> " before a waiter's entry). A test that
// must see another thread blocked on a lock waits for this instead of
// sleeping and hoping the thread got there.
inline bool someoneWaitsForLockOn(const std::string& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) return false;
    char id[64];
    std::snprintf(id, sizeof id, " %02x:%02x:%lu ", major(file.st_dev), minor(file.st_dev),
                  static_cast<unsigned long>(file.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
        if (line.find("-> ") != std::string::npos && line.find(id) != std::string::npos) return true;
    return false;
}

// Waits until someone waits for a lock on `path`; false when nobody does
// within `limit`.
inline bool waitUntilSomeoneWaitsForLockOn(const std::string& path,
                                           std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!someoneWaitsForLockOn(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}
