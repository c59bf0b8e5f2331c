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
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (handlers_[i]) handlers_[i](args...);
    }
    std::size_t size() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace platform
