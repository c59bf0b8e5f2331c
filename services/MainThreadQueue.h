#pragma once

#include <functional>
#include <vector>

namespace services {

// Where the service stand-ins park their results until the frame loop delivers them on the
// main thread, after a latency measured on the engine's real-time clock, in the order posted.
class MainThreadQueue {
public:
    // Delivers `work` in the first frame at least `delaySeconds` after the last pump.
    void Post(double delaySeconds, std::function<void()> work);
    // Runs everything that is due at `now`; work posted meanwhile waits for a later pump.
    void Pump(double now);
    bool empty() const { return pending_.empty(); }

private:
    struct Item {
        double due;
        std::function<void()> work;
    };
    std::vector<Item> pending_;
    double now_ = 0.0;
};

}  // namespace services
