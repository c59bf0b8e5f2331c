#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

// While it lives, no file of this process can grow past `bytes`: a write beyond fails (EFBIG),
// as on a disk with that much room left, without root. The signal such a write raises is
// ignored meanwhile, as it would end the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
        previousSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousSignal_);
    }

private:
    rlimit saved_{};
    sighandler_t previousSignal_ = SIG_DFL;
};
