/*
 * Holds delayed work until Pump runs it; the time passed to Pump is the only clock, so a delay
 * counts from the last pump.
 */
#include "services/MainThreadQueue.h"

#include <algorithm>

namespace services {

void MainThreadQueue::Post(double delaySeconds, std::function<void()> work) {
    pending_.push_back(Item{now_ + std::max(0.0, delaySeconds), std::move(work)});
}

void MainThreadQueue::Pump(double now) {
    now_ = now;
    // Take what is due first: the work may post more.
    std::vector<Item> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The tolerance lets work run on time when rounding leaves the clock a hair below its due
        // time.
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Item& item : due) item.work();
}

}  // namespace services
