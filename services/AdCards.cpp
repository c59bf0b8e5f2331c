#include "services/AdCards.h"

#include <algorithm>
#include <utility>

namespace services {

void AdCards::Open(Kind kind, std::string placement, Closed closed) {
    card_ = Card{kind, std::move(placement), now_ ? now_() : 0.0};
    closed_ = std::move(closed);
}

double AdCards::Elapsed() const {
    return card_ && now_ ? now_() - card_->openedAt : 0.0;
}

double AdCards::secondsToWait() const {
    if (!card_) return 0.0;
    switch (card_->kind) {
        case Kind::Interstitial:
            return std::max(0.0, kInterstitialCloseAfter - Elapsed());
        case Kind::RewardedVideo:
            return std::max(0.0, kRewardCountdown - Elapsed());
        case Kind::AppOpen:
            break;
    }
    return 0.0;
}

bool AdCards::closeable() const {
    // The rewarded video's button is there from the start: before the end it skips the reward.
    return card_ && (card_->kind != Kind::Interstitial || secondsToWait() <= 0.0);
}

bool AdCards::rewardEarned() const {
    return card_ && card_->kind == Kind::RewardedVideo && secondsToWait() <= 0.0;
}

void AdCards::Close() {
    if (!closeable()) return;
    const bool earned = rewardEarned();
    // Off the screen before the network hears of it: its handler may put the next card up.
    card_.reset();
    Closed closed = std::exchange(closed_, nullptr);
    if (closed) closed(earned);
}

}  // namespace services
