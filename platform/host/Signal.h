#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A notification that any number of handlers subscribe to, in order. Raising calls each
// handler that was subscribed when the raise began; one added meanwhile hears the next raise.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
    void Raise(Args... args) const {
        // A handler may add to the list, clear it, or destroy the signal with its owner (a close
        // button that takes its popup down): run copies, so the list can change under the raise.
        const std::vector<Handler> subscribed = handlers_;
        for (const Handler& handler : subscribed)
            if (handler) handler(args...);
    }
    std::size_t size() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace platform
