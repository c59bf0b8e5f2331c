/*
 * Drives the drink carousel through real button presses in a ScreensWorld and checks the picture
 * order, the slot positions and scales, the centred index and the timeline of what each press set
 * off. A typical test loads the world, stores any preferences, shows the carousel and then
 * presses. Showing comes after storing because the first tea is read when the screen is first
 * made. A press starts a transition that clears canSwitch, so tests call Settle before the next
 * press unless they mean to interrupt the movement.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "scene/DrinkSelectionScreen.h"
#include "tests/screens/ScreensWorld.h"

namespace screenstest {
namespace {

using platform::Vector3;

// World positions of the three slots: the screen stands off the origin and its images side by
// side above its centre.
constexpr float kSlotsY = ScreensWorld::kCarouselAt.y + DrinkSelectionScreen::kTeaHeight;
// World x, with the screen at 0.5: the side slots stand one tea spacing to the left and right of
// that.
constexpr Vector3 kBackSlot{ScreensWorld::kCarouselAt.x - DrinkSelectionScreen::kTeaSpacing, kSlotsY, 0.0f};
constexpr Vector3 kCentreSlot{ScreensWorld::kCarouselAt.x, kSlotsY, 0.0f};
constexpr Vector3 kNextSlot{ScreensWorld::kCarouselAt.x + DrinkSelectionScreen::kTeaSpacing, kSlotsY, 0.0f};

// Compares x and y only; depth is left unchecked for both position and scale.
void ExpectAt(const platform::UiImage* image, Vector3 where, float scale) {
    const Vector3 p = image->transform().position();
    EXPECT_FLOAT_EQ(p.x, where.x);
    EXPECT_FLOAT_EQ(p.y, where.y);
    EXPECT_FLOAT_EQ(image->transform().localScale().x, scale);
    EXPECT_FLOAT_EQ(image->transform().localScale().y, scale);
}

// Drops the four characters of "tea ", so "tea 9" gives "9", and a missing picture gives "-". This
// is the format of Strip, so the two can be compared directly.
std::string TeaOf(const platform::Ref<platform::UiImage>& image) {
    return image->sprite ? image->sprite->name.substr(4) : std::string("-");
}

// Frames until the carousel takes presses again; how many it took, or -1.
int Settle(ScreensWorld& w) {
    // Steps a frame before looking, so an idle carousel gives 1, not 0. The limit of 120 frames is
    // ten times the 12 a transition takes, so a stuck carousel fails the caller's check and does
    // not hang the test.
    for (int n = 1; n <= 120; ++n) {
        w.Frames(1);
        if (w.select->canSwitch) return n;
    }
    return -1;
}

// One run of the carousel: presses is read letter by letter, 'N' for next and anything else for
// back; strip is the order expected from left to right, and index the tea expected in the centre.
struct CarouselCase {
    const char* name;
    int teas;
    std::optional<int> firstTea;  // none: never set, the preference's default applies
    std::string presses;
    std::string strip;
    int index;
};

// Indexes wrap by the catalogue's size, not by the number of pictures. With ten teas, ten nexts
// from 3 end on 3 again; with eleven, next from 9 reaches 10, whose slot shows "-". An unusable
// first tea is replaced before any press: 15 of ten opens on 7, while 12 of five opens on 4, so
// one next gives 0.
TEST(SelectDrinkPanelTest, CarouselWrapsAroundAtBothEnds) {
    const std::vector<CarouselCase> cases{
        {"default first tea", 10, {}, "", "6 7 8", 7},
        {"first tea", 10, 0, "", "9 0 1", 0},
        {"last tea", 10, 9, "", "8 9 0", 9},
        {"next past the last", 10, 9, "N", "9 0 1", 0},
        {"back past the first", 10, 0, "B", "8 9 0", 9},
        {"two nexts across the end", 10, 8, "NN", "9 0 1", 0},
        {"two backs across the start", 10, 1, "BB", "8 9 0", 9},
        {"there and back", 10, 0, "NB", "9 0 1", 0},
        {"a full round", 10, 3, "NNNNNNNNNN", "2 3 4", 3},
        {"one tea", 1, 0, "", "0 0 0", 0},
        {"one tea, next", 1, 0, "N", "0 0 0", 0},
        {"one tea, back", 1, 0, "BB", "0 0 0", 0},
        // Tea 10 has no picture.
        {"eleven teas, next to the last", 11, 9, "N", "9 - 0", 10},
        {"eleven teas, back past the first", 11, 0, "B", "9 - 0", 10},
        // The remote configuration may name a tea the catalogue lacks: the carousel opens on the
        // default first tea instead, or on the last tea when the catalogue is smaller than that.
        {"first tea past the end", 10, 15, "", "6 7 8", 7},
        {"first tea just past the end", 10, 10, "N", "7 8 9", 8},
        {"negative first tea", 10, -1, "B", "5 6 7", 6},
        {"largest first tea", 10, std::numeric_limits<int>::max(), "N", "7 8 9", 8},
        {"smallest first tea", 10, std::numeric_limits<int>::min(), "B", "5 6 7", 6},
        {"five teas, the default is past the end", 5, {}, "", "3 4 0", 4},
        {"five teas, first tea past the end", 5, 12, "N", "4 0 1", 0},
    };
    for (const CarouselCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScreensWorld w;
        // Each case needs a world of its own because the first tea is read only once per screen.
        // Load's own assertion would merely return from Load, so the wrapper is what ends the
        // test.
        ASSERT_NO_FATAL_FAILURE(w.Load(c.teas));
        if (c.firstTea) w.Store("INDEX_FIRST_TEA", *c.firstTea);
        w.ShowCarousel();
        for (const char press : c.presses) {
            ASSERT_TRUE(ScreensWorld::Tap(press == 'N' ? w.buttonNext : w.buttonBack));
            // Without this wait a second press would fall inside the first one's transition and
            // move nothing.
            ASSERT_GT(Settle(w), 0);
        }
        // Strip sorts the images by where they stand, independently of the panel's role names,
        // which are checked separately below.
        EXPECT_EQ(w.Strip(), c.strip);
        EXPECT_EQ(w.select->indexCurrent, c.index);
        if (c.firstTea) {
            EXPECT_EQ(w.game.platform.preferences.GetInt("INDEX_FIRST_TEA", 7), *c.firstTea)
                << "the stored value stays as the remote configuration left it";
        }
        // The role names follow the images: each one names the image standing in its slot.
        EXPECT_EQ(TeaOf(w.select->imageWaterBack) + " " + TeaOf(w.select->imageWater) + " " +
                      TeaOf(w.select->imageWaterNext),
                  c.strip);
        // The centre tea is drawn at ten times the scale of its neighbours, also after images have
        // changed roles.
        ExpectAt(w.select->imageWaterBack.get(), kBackSlot, 0.2f);
        ExpectAt(w.select->imageWater.get(), kCentreSlot, 2.0f);
        ExpectAt(w.select->imageWaterNext.get(), kNextSlot, 0.2f);
    }
}

TEST(SelectDrinkPanelTest, FirstShowingRecordsTheSlotsAndSizesEachImageToItsPicture) {
    ScreensWorld w;
    ASSERT_NO_FATAL_FAILURE(w.Load());
    w.ShowCarousel();

    EXPECT_EQ(w.Strip(), "6 7 8");
    // The recorded roots are world positions, so they include the screen's offset from the origin.
    EXPECT_FLOAT_EQ(w.select->posWaterBackRoot.x, kBackSlot.x);
    EXPECT_FLOAT_EQ(w.select->posWaterRoot.x, kCentreSlot.x);
    EXPECT_FLOAT_EQ(w.select->posWaterRoot.y, kCentreSlot.y);
    EXPECT_FLOAT_EQ(w.select->posWaterNextRoot.x, kNextSlot.x);
    // Tea k's picture is 1 + k / 4 units wide and 2 high; 96 canvas pixels to a unit.
    for (const auto& [image, width] : {std::pair{w.carousel[0], 240.0f}, std::pair{w.carousel[1], 264.0f},
                                       std::pair{w.carousel[2], 288.0f}}) {
        const auto* rect = image->gameObject().GetComponent<platform::UiRect>();
        // Tea 6 is 2.5 units wide, so 2.5 * 96 = 240; teas 7 and 8 give 2.75 * 96 = 264 and 3 * 96
        // = 288. The height is 2 * 96 = 192 for all three.
        EXPECT_FLOAT_EQ(rect->sizeDelta.x, width);
        EXPECT_FLOAT_EQ(rect->sizeDelta.y, 192.0f);
    }
}

TEST(SelectDrinkPanelTest, NextSlidesEvenlyOnTheRealTimeClockAndLoadsOnePicture) {
    ScreensWorld w;
    ASSERT_NO_FATAL_FAILURE(w.Load());
    w.ShowCarousel();
    // Taken before the press and named after the roles they hold now; the panel's own role
    // references move to other images during a switch.
    platform::UiImage* previous = w.carousel[0];
    platform::UiImage* centre = w.carousel[1];
    platform::UiImage* next = w.carousel[2];
    // A paused game does not hold the carousel.
    w.game.scene().SetTimeScale(0.0f);

    ASSERT_TRUE(ScreensWorld::Tap(w.buttonNext));
    // The tea leaving on the far side goes round at once, at its size.
    ExpectAt(previous, kNextSlot, 0.2f);
    EXPECT_FALSE(w.select->canSwitch);

    w.Frames(6);  // half of the 0.2 s at 60 frames a second
    EXPECT_NEAR(next->transform().position().x, (kNextSlot.x + kCentreSlot.x) / 2.0f, 0.05f);
    // Halfway between 0.2 and 2.0 is 1.1, for the image growing into the centre as well as for the
    // one shrinking away from it.
    EXPECT_NEAR(next->transform().localScale().x, 1.1f, 0.05f);
    EXPECT_NEAR(centre->transform().position().x, (kCentreSlot.x + kBackSlot.x) / 2.0f, 0.05f);
    EXPECT_NEAR(centre->transform().localScale().x, 1.1f, 0.05f);
    // The index changes only when the transition ends, so halfway through it still names the old
    // tea.
    EXPECT_EQ(w.select->indexCurrent, 7);

    // 0.2 s at 60 frames a second is 12 frames, six of which have already run.
    EXPECT_EQ(6 + Settle(w), 12);
    EXPECT_EQ(w.select->indexCurrent, 8);
    EXPECT_EQ(w.Strip(), "7 8 9");
    ExpectAt(next, kCentreSlot, 2.0f);
    ExpectAt(centre, kBackSlot, 0.2f);
    // The image that came round gets tea 9's picture but keeps the size of tea 6's.
    EXPECT_FLOAT_EQ(previous->gameObject().GetComponent<platform::UiRect>()->sizeDelta.x, 240.0f);
}

TEST(SelectDrinkPanelTest, PressesDuringATransitionOnlyAskForTheirInterstitial) {
    ScreensWorld w;
    ASSERT_NO_FATAL_FAILURE(w.Load());
    w.ShowCarousel();

    ASSERT_TRUE(ScreensWorld::Tap(w.buttonNext));
    w.Frames(3);
    // This press comes 3 frames in and the next two 6 frames in, all inside the 12-frame
    // transition. The buttons still take the taps, but the carousel does not queue them.
    ASSERT_TRUE(ScreensWorld::Tap(w.buttonNext));
    w.Frames(3);
    ASSERT_TRUE(ScreensWorld::Tap(w.buttonBack));
    ASSERT_TRUE(ScreensWorld::Tap(w.buttonNext));
    ASSERT_GT(Settle(w), 0);

    EXPECT_EQ(w.select->indexCurrent, 8);
    EXPECT_EQ(w.Strip(), "7 8 9");
    // Four requests for one movement: asking for the interstitial does not depend on canSwitch.
    EXPECT_EQ(w.Only("ShowInter"),
              (std::vector<std::string>{"ShowInter ButtonNext", "ShowInter ButtonNext",
                                        "ShowInter ButtonPrevious", "ShowInter ButtonNext"}));
    // Idle again: the next press moves.
    ASSERT_TRUE(ScreensWorld::Tap(w.buttonNext));
    ASSERT_GT(Settle(w), 0);
    EXPECT_EQ(w.Strip(), "8 9 0");
}

TEST(SelectDrinkPanelTest, DrinkOpensTheGameStartsItAndCountsIt) {
    ScreensWorld w;
    ASSERT_NO_FATAL_FAILURE(w.Load());
    // Different starting values keep the three counters apart in the timeline. LEVEL_START_DIYMODE
    // is left unset on purpose, so that a write to it would show.
    w.Store("TOTAL_DRINK", 4);
    w.Store("LEVEL_START", 9);
    w.Store("LEVEL_START_PLAYMODE", 2);
    w.ShowCarousel();
    ASSERT_TRUE(ScreensWorld::Tap(w.buttonNext));
    ASSERT_GT(Settle(w), 0);
    // Drops the entries made by the stored values and by the next press, leaving only what the
    // drink button causes.
    w.timeline.clear();

    ASSERT_TRUE(ScreensWorld::Tap(w.buttonDrink));

    // The order is part of the check: the game screen appears before the carousel hides, and each
    // counter is written before the event that reports it. The values follow from the stored ones,
    // 4 to 5, 9 to 10 and 2 to 3, and events carry them padded to four digits. The "game Play"
    // line is noticed when the next entry is written, so it only shows that the game had started
    // by then.
    EXPECT_EQ(w.Timeline(), (std::vector<std::string>{
                                "GameplayPanel shown",
                                "ShowInter GameplayPanel",
                                "SelectDrinkPanel hidden",
                                "game Play tea 8",
                                "Last_Type_Drink=0008",
                                "TOTAL_DRINK=5",
                                "Make_Boba(Mode=Play, Type=0008, Method=drink_button)",
                                "Total_Drink=0005",
                                "ShowInter StartNormalMode",
                                "LEVEL_START=10",
                                "Lv_Start(Level=0010)",
                                "LEVEL_START_PLAYMODE=3",
                                "Lv_Start_PlayMode(Level=0003)",
                            }));
    // -1 means the key was never written: a normal game leaves the DIY counter alone.
    EXPECT_EQ(w.StoredInt("LEVEL_START_DIYMODE"), -1);
    EXPECT_FALSE(w.gameplay->isTouchAndFill);
}

TEST(SelectDrinkPanelTest, DrinkDuringATransitionTakesTheTeaThatWasCentred) {
    ScreensWorld w;
    ASSERT_NO_FATAL_FAILURE(w.Load());
    w.ShowCarousel();

    ASSERT_TRUE(ScreensWorld::Tap(w.buttonNext));
    w.Frames(3);
    ASSERT_TRUE(ScreensWorld::Tap(w.buttonDrink));
    // Tea 8 is already sliding in, but the index is still 7 until the movement ends, and both the
    // game and the event take that value.
    EXPECT_EQ(w.gameplay->indexTeaCurrent, 7);
    EXPECT_EQ(w.Only("Make_Boba"),
              (std::vector<std::string>{"Make_Boba(Mode=Play, Type=0007, Method=drink_button)"}));

    // The transition ends while the screen is hidden, and the screen comes back where it ended.
    ASSERT_GT(Settle(w), 0);
    EXPECT_EQ(w.select->indexCurrent, 8);
    w.ShowCarousel();
    EXPECT_EQ(w.Strip(), "7 8 9");
}

TEST(SelectDrinkPanelTest, BackToMainAndBackAgainKeepsTheCarouselWhereItWas) {
    ScreensWorld w;
    ASSERT_NO_FATAL_FAILURE(w.Load());
    w.ShowCarousel();
    ASSERT_TRUE(ScreensWorld::Tap(w.buttonBack));
    ASSERT_GT(Settle(w), 0);
    w.timeline.clear();

    ASSERT_TRUE(ScreensWorld::Tap(w.buttonBackToMain));
    EXPECT_EQ(w.Timeline(), (std::vector<std::string>{"ShowInter ButtonBackToMain", "MainPanel shown",
                                                      "SelectDrinkPanel hidden"}));

    // The first tea is read once, when the screen is first made.
    w.Store("INDEX_FIRST_TEA", 2);
    w.ShowCarousel();
    // Back from 7 gives 6 in the centre. Had the newly stored 2 been read on this showing, the
    // strip would be "1 2 3".
    EXPECT_EQ(w.Strip(), "5 6 7");
    EXPECT_EQ(w.select->indexCurrent, 6);
}

TEST(SelectDrinkPanelTest, WithoutItsImagesTheCarouselStaysPutButStillAsks) {
    ScreensWorld w;
    // The reference is cleared in Load's adjust step, before anything in the scene is created, so
    // the panel already lacks the image when it sets itself up.
    ASSERT_NO_FATAL_FAILURE(w.Load(kTeasWithPictures, [&w] { w.select->imageWaterNext.reset(); }));
    w.ShowCarousel();

    ASSERT_TRUE(ScreensWorld::Tap(w.buttonNext));
    // Longer than the 12 frames of a transition, so a movement started by mistake would have ended
    // and changed the index from the default 7.
    w.Frames(20);
    EXPECT_TRUE(w.select->canSwitch);
    EXPECT_EQ(w.select->indexCurrent, 7);
    EXPECT_EQ(w.Only("ShowInter"), (std::vector<std::string>{"ShowInter ButtonNext"}));
}

}  // namespace
}  // namespace screenstest
