#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct PushMessage {
    std::string from;
    std::string body;
};

// The push-messaging service: events for a new registration token and for received messages.
// The sender argument names the client that raised the event.
class PushMessagingClient {
public:
    using TokenHandler = std::function<void(const void* sender, const std::string& token)>;
    using MessageHandler = std::function<void(const void* sender, const PushMessage& message)>;

    virtual ~PushMessagingClient() = default;
    virtual void AddTokenReceived(TokenHandler handler) = 0;
    virtual void AddMessageReceived(MessageHandler handler) = 0;
};

}  // namespace platform
