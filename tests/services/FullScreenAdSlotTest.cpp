#include "services/FullScreenAdSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/services/AdStandIns.h"

namespace servicestest {
namespace {

using Strings = std::vector<std::string>;

// Each kind as the outcomes call it, and as the screen names the ad that holds it.
struct Named {
    Kind kind;
    std::string label;
    std::string holder;
};
const Named kKinds[] = {{Kind::Interstitial, "interstitial", "interstitial"},
                        {Kind::Rewarded, "rewarded", "rewarded video"},
                        {Kind::AppOpen, "app-open", "app-open ad"}};

Strings Of(const Strings& outcomes, const Named& kind) {
    Strings out;
    for (const std::string& o : outcomes)
        if (o.starts_with(kind.label + " ")) out.push_back(o);
    return out;
}

// Whichever SDK shows the first ad, the second is refused, asked for in the same frame or while
// the first is up, and leaves the refused ad loaded: it shows once the first is closed.
TEST(FullScreenAdSlotTest, NoFullScreenAdShowsOverAnother) {
    for (const Named& first : kKinds) {
        for (const Named& second : kKinds) {
            if (first.kind == second.kind) continue;
            for (const bool sameFrame : {true, false}) {
                SCOPED_TRACE(second.label + " over " + first.label + (sameFrame ? ", same frame" : ""));
                AdStandIns ads;
                ads.LoadAll();

                ads.Show(first.kind);
                if (!sameFrame) ads.RunFor(0.125);
                ads.Show(second.kind);
                ads.RunFor(0.125);

                EXPECT_EQ(Of(ads.outcomes, first), Strings{first.label + " shown"});
                EXPECT_EQ(
                    Of(ads.outcomes, second),
                    Strings{second.label + " failed: Show failed: another full-screen ad is on screen (" +
                            first.holder + ")"});

                ads.RunFor(6.0);
                ASSERT_EQ(Of(ads.outcomes, first).back(), first.label + " closed");
                const std::size_t mark = ads.outcomes.size();
                ads.Show(second.kind);
                ads.RunFor(0.125);
                EXPECT_EQ(ads.Since(mark), Strings{second.label + " shown"});
            }
        }
    }
}

}  // namespace
}  // namespace servicestest
