#include "bench/ChildLaunch.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string_view>

extern char** environ;

namespace {

// Longer than any launch takes, even under the sanitizers on a loaded machine: a program that has
// not shown its frame by then never will.
constexpr int kLongestLaunchMs = 120000;

class Pipe {
public:
    Pipe() {
        if (pipe(ends_) != 0) ends_[0] = ends_[1] = -1;
        // The child inherits only the end it writes to.
        if (ends_[0] >= 0) fcntl(ends_[0], F_SETFD, FD_CLOEXEC);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        CloseWriting();
        if (ends_[0] >= 0) close(ends_[0]);
    }
    bool made() const { return ends_[0] >= 0; }
    int reading() const { return ends_[0]; }
    int writing() const { return ends_[1]; }
    void CloseWriting() {
        if (ends_[1] >= 0) close(ends_[1]);
        ends_[1] = -1;
    }

private:
    int ends_[2] = {-1, -1};
};

// The benchmark's environment with the run's settings over it, and the descriptor to say the
// first frame is shown on, when there is one (not -1).
std::vector<std::string> EnvironmentOf(const ChildLaunch::Run& run, int shownFd) {
    std::vector<std::string> settings = run.environment;
    if (shownFd >= 0) settings.push_back("BUBBLETEA_SHOWN_FD=" + std::to_string(shownFd));
    std::vector<std::string> all;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view own = *entry;
        const std::string_view name = own.substr(0, own.find('='));
        bool replaced = false;
        for (const std::string& setting : settings)
            replaced = replaced || setting.compare(0, name.size() + 1, std::string(name) + "=") == 0;
        if (!replaced) all.emplace_back(own);
    }
    all.insert(all.end(), settings.begin(), settings.end());
    return all;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Spawns it with its standard output dropped; -1 when it cannot be.
pid_t Spawn(const ChildLaunch::Run& run, int shownFd, std::string& error) {
    std::vector<std::string> arguments = run.arguments;
    std::vector<std::string> environment = EnvironmentOf(run, shownFd);
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<char*> envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        error = run.arguments.front() + ": " + std::strerror(failed);
        return -1;
    }
    return child;
}

bool WaitForShown(int reading) {
    pollfd wanted{reading, POLLIN, 0};
    char shown = 0;
    return poll(&wanted, 1, kLongestLaunchMs) == 1 && read(reading, &shown, 1) == 1;
}

bool Ended(pid_t child, const std::string& program, std::string& error) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        error = program + ": lost";
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    error = program + (WIFEXITED(status) ? ": exit status " + std::to_string(WEXITSTATUS(status))
                                         : ": ended by signal " + std::to_string(WTERMSIG(status)));
    return false;
}

}  // namespace

std::optional<double> ChildLaunch::TimeToFirstFrame(const Run& run, std::string& error) {
    Pipe shown;
    if (!shown.made()) {
        error = std::string("pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = Spawn(run, shown.writing(), error);
    if (child < 0) return std::nullopt;
    // Only the child holds the writing end now: when it ends without a word, the read sees that.
    shown.CloseWriting();
    const bool wasShown = WaitForShown(shown.reading());
    const auto end = std::chrono::steady_clock::now();
    if (!wasShown || run.askToQuit) kill(child, SIGTERM);
    if (!Ended(child, run.arguments.front(), error)) return std::nullopt;
    if (!wasShown) {
        error = run.arguments.front() + ": ended without showing a frame";
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

bool ChildLaunch::RunToEnd(const Run& run, std::string& error) {
    const pid_t child = Spawn(run, -1, error);
    return child >= 0 && Ended(child, run.arguments.front(), error);
}
