#pragma once

#include <functional>
#include <optional>
#include <string>

namespace services {

// The test ads as a person meets them in the game's window: each full-screen ad is a card that
// stays up until the player closes it, where the headless runs give it scripted seconds. The
// interstitial's close button comes a few seconds in, the rewarded video counts down to its
// reward and can be skipped without it, the app-open ad can be closed at once. Time is real time,
// read from the window's clock, which goes on while the game behind the card stands still.
class AdCards {
public:
    enum class Kind { Interstitial, RewardedVideo, AppOpen };
    static constexpr double kInterstitialCloseAfter = 3.0;
    static constexpr double kRewardCountdown = 5.0;

    struct Card {
        Kind kind;
        std::string placement;  // as the network names it: the game never passes its own
        double openedAt;
    };
    // Runs when the player closes the card; `rewardEarned` is whether a rewarded video ran to its end.
    using Closed = std::function<void(bool rewardEarned)>;

    // From now on the ads go up as cards, timed by `now` (seconds); until then nobody sees them.
    void Present(std::function<double()> now) { now_ = std::move(now); }
    bool presented() const { return static_cast<bool>(now_); }

    // Puts `placement`'s card up over whatever card was there (the networks show one at a time).
    void Open(Kind kind, std::string placement, Closed closed);
    // The card on screen, if any.
    const std::optional<Card>& card() const { return card_; }
    // Whether the card's close button is there to press.
    bool closeable() const;
    // Seconds until the interstitial's close button comes, or the rewarded video's reward.
    double secondsToWait() const;
    bool rewardEarned() const;
    // The player presses the close button: the card goes and its network hears of it. Nothing
    // happens while no close button is there.
    void Close();

private:
    double Elapsed() const;

    std::function<double()> now_;
    std::optional<Card> card_;
    Closed closed_;
};

}  // namespace services
