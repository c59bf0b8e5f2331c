#pragma once

#include <vector>

#include "platform/PushMessaging.h"
#include "services/MainThreadQueue.h"
#include "services/ServiceReport.h"

namespace services {

// The push-messaging service on this machine: it hands out a registration token once the
// first handler is attached, and delivers the messages a run sends it.
class LocalPushMessaging final : public platform::PushMessagingClient, public Reporting {
public:
    explicit LocalPushMessaging(MainThreadQueue& queue) : queue_(&queue) {}

    void AddTokenReceived(TokenHandler handler) override;
    void AddMessageReceived(MessageHandler handler) override;

    // Delivers a message to every message handler after the latency.
    void Send(platform::PushMessage message);

    std::string token = "local-push-token";
    double latency = 0.2;

private:
    MainThreadQueue* queue_;  // the services bundle owns both
    std::vector<TokenHandler> tokenHandlers_;
    std::vector<MessageHandler> messageHandlers_;
};

}  // namespace services
