#pragma once

#include <csignal>
#include <sys/resource.h>

// Makes every write of this process beyond a file size of bytes fail, as a
// full disk makes them fail (the system's reason is then "File too large"
// rather than "No space left on device"), for as long as it lives. Works
// unprivileged, root included; pipes and terminals are not files and keep
// working.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        // The system would end the process with SIGXFSZ; the write fails instead.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        holds_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool holds() const { return holds_; }

private:
    rlimit old_{};
    void (*previous_)(int) = SIG_DFL;
    bool holds_ = false;
};
