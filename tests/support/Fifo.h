#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

// A FIFO (named pipe) in a test's own folder, where a reader expects a file. A reader that opened
// it would wait for a writer for ever, so the read is run through `WithoutHanging`: should it
// still be running after a long while, a writer opens the other end and leaves at once, which
// ends the read (with nothing read), and the test fails instead of holding up the suite. A reader
// that refuses the FIFO never meets that wait.
class Fifo {
public:
    explicit Fifo(std::filesystem::path path) : path_(std::move(path)) {
        if (mkfifo(path_.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo failed for " << path_;
    }

    const std::filesystem::path& path() const { return path_; }

    template <class Read>
    auto WithoutHanging(Read read) const {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool released = false;
        std::thread guard([&] {
            std::unique_lock lock(mutex);
            while (!finished.wait_for(lock, kPatience, [&] { return done; })) {
                released = true;
                const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) close(writer);
            }
        });
        auto result = read();
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_one();
        guard.join();
        EXPECT_FALSE(released) << path_ << " was opened and waited for a writer";
        return result;
    }

private:
    // Far longer than any refusal takes, even under the sanitizers on a busy machine.
    static constexpr std::chrono::seconds kPatience{20};

    std::filesystem::path path_;
};
