/*
 * Gives every token handler its own delayed delivery of the token, and fans one sent message out
 * to the message handlers, all through the main-thread queue, so no handler runs inside the call
 * that attached it.
 */
#include "services/LocalPushMessaging.h"

namespace services {

void LocalPushMessaging::AddTokenReceived(TokenHandler handler) {
    tokenHandlers_.push_back(handler);
    Report("push_token_handler");
    queue_->Post(latency, [this, handler = std::move(handler)] {
        Report("push_token", {{"token", token}});
        if (handler) handler(this, token);
    });
}

void LocalPushMessaging::AddMessageReceived(MessageHandler handler) {
    messageHandlers_.push_back(std::move(handler));
    Report("push_message_handler");
}

void LocalPushMessaging::Send(platform::PushMessage message) {
    queue_->Post(latency, [this, message = std::move(message)] {
        Report("push_message", {{"from", message.from}, {"body", message.body}});
        // The list is read at delivery, so a handler attached after Send but before the message
        // falls due still gets it.
        for (const auto& handler : messageHandlers_)
            if (handler) handler(this, message);
    });
}

}  // namespace services
