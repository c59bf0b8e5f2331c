// The glass's lid through a whole drink: closed from the start, while the tea pours, the toppings
// drop in and the cup turns; open in the very frame the end of the drink turns the gravity, so
// that the toppings slide out; closed again once the clean-up sets the gravity back.

#include <gtest/gtest.h>

#include "gameplay/CupLid.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

class CupLidTest : public gameplaytest::GameplayTest {
protected:
    bool Closed() { return cup->gameObject().GetComponent<CupLid>()->lid->activeSelf(); }
};

TEST_F(CupLidTest, ClosedWhileTheDrinkIsMadeAndDrunkAndOpenFromTheGravitysTurnToItsReset) {
    EXPECT_TRUE(Closed()) << "at the start";
    gameplay->StartGame(7);
    AddToppings(3, 0);
    ASSERT_NO_FATAL_FAILURE(FillToTheTop());
    EXPECT_TRUE(Closed()) << "once full";
    Accelerate(1.0f, 0.0f);
    ASSERT_GT(RunUntil([this] {
                  EXPECT_TRUE(Count("gravity") > 0 || Closed()) << "opened while being drunk";
                  return Count("gravity") > 0;
              }),
              0);
    EXPECT_FALSE(Closed()) << "still closed after the frame that turned the gravity";
    ASSERT_GT(RunUntil([this] {
                  EXPECT_TRUE(Count("gravity") > 1 || !Closed()) << "closed while the gravity is turned";
                  return Count("gravity") > 1;
              }),
              0);
    EXPECT_EQ(gameplay->listTopping.size(), 0u) << "the clean-up returned the toppings first";
    Frames(1);
    EXPECT_TRUE(Closed()) << "still open a frame after the gravity was set back";
}

}  // namespace
