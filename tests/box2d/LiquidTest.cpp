// The tea in the game's own cup under the Box2D world: toppings float or sink by their density and
// stay apart, a floating one rides at the depth its weight asks and turns back flat, things that
// cross the surface make waves that die down, the level stays what the game set, a topping at rest
// sleeps until the waves or the level move it, and bubbles rise from the glass's floor and pop at
// the surface.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/GameplayManager.h"
#include "gameplay/Spaceship.h"
#include "gameplay/WaterController.h"
#include "platform/WaterBody.h"
#include "scene/GameScene.h"
#include "tests/box2d/CupScene.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

using cupscene::Held;
constexpr int kCatalogueToppings = 20;

class LiquidTest : public gameplaytest::GameplayTest {
protected:
    // A tea poured to the top and held there, the cup upright.
    void FillCup() {
        gameplay->StartGame(0);
        ASSERT_NO_FATAL_FAILURE(FillToTheTop());
        liquid().height = WaterController::MAX_HEIGHT_WATER;
        Frames(1);
        ASSERT_EQ(water->stateWater, StateWater::None) << "the upright cup asks for no drink";
    }
    platform::WaterBody2D& liquid() { return *water->zippyWater; }
    float Surface() { return liquid().transform().position().y; }
    // The liquid stands on the glass's floor.
    float Bottom() { return Surface() - (liquid().height - liquid().emptyHeight); }
    float HighestWave() {
        float highest = 0.0f;
        for (const float h : liquid().surface) highest = std::max(highest, std::abs(h));
        return highest;
    }
    platform::Rigidbody2D& Drop(int id) {
        AddToppings(1, id);
        return *gameplay->listTopping.back()->GetComponent<platform::Rigidbody2D>();
    }
    const Catalogue::Topping& Kind(int id) {
        return game.content.catalogue.toppings()[static_cast<std::size_t>(id)];
    }
    // Whether Box2D has put the topping to sleep; the world writes each body's pose into its
    // object, and the toppings of these tests lie apart.
    bool Asleep(const platform::Rigidbody2D& body) {
        const platform::Vector3 p = body.transform().position();
        for (const b2Body* b = game.platform.physics.world().GetBodyList(); b != nullptr; b = b->GetNext())
            if (std::abs(b->GetPosition().x - p.x) < 1e-4f && std::abs(b->GetPosition().y - p.y) < 1e-4f)
                return !b->IsAwake();
        ADD_FAILURE() << "no body where " << body.gameObject().name() << " stands";
        return false;
    }
    // A cheese foam let go on the surface, away from the drop point, left to come to rest.
    platform::Rigidbody2D& FloatAsleep() {
        platform::Rigidbody2D& foam = Drop(kCheeseFoam);
        foam.transform().SetPosition({3.0f, Surface(), 0.0f});
        foam.velocity = {};
        Frames(6 * 60);
        EXPECT_TRUE(Asleep(foam)) << "still awake at rest";
        return foam;
    }
    static constexpr int kCheeseFoam = 11;
    static constexpr int kRedBean = 6;
};

// Two toppings lie apart when their inscribed circles do: a cube's corner may sit in another's
// gap, but a topping pushed into another one shows.
float Overlap(const platform::Rigidbody2D& a, float radiusA, const platform::Rigidbody2D& b, float radiusB) {
    const platform::Vector3 d = a.transform().position() - b.transform().position();
    return radiusA + radiusB - std::hypot(d.x, d.y);
}

// Every topping of the catalogue in turn, 41 in all, into a full cup: after 30 s the light ones
// float in a layer at the top and the dense ones lie low, each of them in the tea; none left
// the glass or sits inside another.
TEST_F(LiquidTest, FortyOneToppingsFloatOrSinkByTheirDensityAndStayInTheCup) {
    ASSERT_NO_FATAL_FAILURE(FillCup());
    struct Dropped {
        const platform::Rigidbody2D* body;
        float radius;
        float density;
        bool light;
    };
    std::vector<Dropped> dropped;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        if (frame % 12 == 0 && dropped.size() < 41) {
            const Catalogue::Topping& kind = Kind(static_cast<int>(dropped.size()) % kCatalogueToppings);
            dropped.push_back(
                {&Drop(kind.id), 0.5f * kind.size, kind.density, kind.density < liquid().density});
        }
        Frames(1);
        for (const Dropped& d : dropped)
            ASSERT_TRUE(Held(*cup, *d.body))
                << d.body->gameObject().name() << " left the glass at frame " << frame;
    }
    ASSERT_EQ(gameplay->listTopping.size(), 41u);

    for (std::size_t i = 0; i < dropped.size(); ++i)
        for (std::size_t j = i + 1; j < dropped.size(); ++j)
            EXPECT_LT(Overlap(*dropped[i].body, dropped[i].radius, *dropped[j].body, dropped[j].radius),
                      0.02f)
                << dropped[i].body->gameObject().name() << " and " << dropped[j].body->gameObject().name();

    const float middle = 0.5f * (Surface() + Bottom());
    const float quarter = 0.25f * (Surface() - Bottom());
    float lightSum = 0.0f;
    float denseSum = 0.0f;
    int light = 0;
    for (const Dropped& d : dropped) {
        const float y = d.body->transform().position().y;
        SCOPED_TRACE(d.body->gameObject().name());
        EXPECT_LT(y - cupscene::Reach(*d.body), Surface()) << "piled above the tea";
        if (d.light) {
            // One barely lighter than the tea (popping pearls) may stay pinned under the pile;
            // a plainly light one floats free of it.
            if (d.density < 0.9f * liquid().density) {
                EXPECT_GT(y, middle) << "a light topping under the middle of the tea";
            }
            lightSum += y;
            ++light;
        } else {
            denseSum += y;
        }
    }
    ASSERT_GT(light, 0);
    ASSERT_LT(light, 41);
    // Floating ones ride in the top quarter of the tea; the sunk ones lie on the floor, bar one
    // that may have landed on the floating layer and rests there.
    EXPECT_GT(lightSum / static_cast<float>(light), Surface() - quarter);
    EXPECT_LT(denseSum / static_cast<float>(41 - light), Bottom() + quarter);
}

// A full glass tipped 60 degrees holds its tea up to the level inside it, its lid closed over the
// rim: a cheese foam let go near the lower side of the rim, sent toward the mouth, floats up to the
// level and rides it in the glass, not on out over the edge where the tea would carry it no more.
TEST_F(LiquidTest, AFloatingToppingInATippedGlassRidesTheLevelInsideIt) {
    ASSERT_NO_FATAL_FAILURE(FillCup());
    cup->canAcceleration = false;
    // Turned over a third of a second, as the phone turns it: the walls sweep, they do not jump.
    for (int i = 1; i <= 20; ++i) {
        cup->transform().SetRotation(platform::Quaternion::AboutViewAxis(-3.0f * static_cast<float>(i)));
        Frames(1);
    }
    platform::Rigidbody2D& foam = Drop(kCheeseFoam);
    foam.transform().SetPosition(cup->transform().TransformPoint({3.0f, 7.4f, 0.0f}));
    foam.velocity = cup->transform().up().xy() * 3.0f;
    ASSERT_LT(cup->transform().TransformPoint({GameScene::kCupRimHalfWidth, GameScene::kCupRimY, 0.0f}).y,
              Surface() - 3.0f)
        << "the rim dips well under the level";
    float nearestTheRim = GameScene::kCupRimY;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        Frames(1);
        ASSERT_TRUE(Held(*cup, foam)) << "floated out at frame " << frame;
        nearestTheRim = std::min(nearestTheRim,
                                 GameScene::kCupRimY - cupscene::InCup(*cup, foam).y - cupscene::Reach(foam));
    }
    EXPECT_LT(nearestTheRim, 0.05f) << "never reached the lid";
    // Half out, as it floats in the upright cup.
    EXPECT_NEAR(foam.transform().position().y, Surface(), 0.1f) << "not riding the level";
}

// The tea is only in the glass: a cheese foam let go beside it, under the level but outside the
// wall, finds nothing to float on and falls past the glass's floor.
TEST_F(LiquidTest, NothingFloatsBesideTheGlass) {
    ASSERT_NO_FATAL_FAILURE(FillCup());
    platform::Rigidbody2D& foam = Drop(kCheeseFoam);
    foam.transform().SetPosition({GameScene::kCupRimHalfWidth + 2.0f, Surface() - 1.0f, 0.0f});
    foam.velocity = {};
    Frames(2 * 60);
    EXPECT_LT(foam.transform().position().y, Bottom()) << "held up by tea outside the glass";
}

struct FloatCase {
    const char* name;
    int id;
    // How far below the surface its centre rides: a cube of side s and density d submerges
    // s d / 1.05; a circle the chord that leaves d / 1.05 of its area under.
    float depth;
};

void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.name;
}

class FloatingToppingTest : public LiquidTest, public ::testing::WithParamInterface<FloatCase> {};

// Let go tipped a third of the way over, at rest on the surface, a light topping bobs, rights
// itself and rides at the depth where the tea it pushes aside weighs what it weighs.
TEST_P(FloatingToppingTest, RidesAtTheDepthOfItsWeightAndTurnsBackFlat) {
    const FloatCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(FillCup());
    platform::Rigidbody2D& body = Drop(c.id);
    body.transform().SetPosition({0.0f, Surface(), 0.0f});
    body.transform().SetRotation(platform::Quaternion::AboutViewAxis(30.0f));
    body.velocity = {};
    Frames(8 * 60);
    EXPECT_NEAR(body.transform().position().y, Surface() - c.depth, 0.01f);
    EXPECT_LT(std::hypot(body.velocity.x, body.velocity.y), 0.01f) << "still bobbing";
    if (Kind(c.id).shape == Catalogue::Shape::Cube) {
        const float tilt = std::remainder(Degrees(body.transform().rotation()), 90.0f);
        EXPECT_LT(std::abs(tilt), 2.0f) << "a floating cube lies flat";
    }
}

INSTANTIATE_TEST_SUITE_P(Liquid, FloatingToppingTest,
                         ::testing::Values(FloatCase{"CoconutJellyCube", 3, 0.3428571f},
                                           FloatCase{"PuddingCube", 5, 0.5428571f},
                                           FloatCase{"CheeseFoamHalfOut", 11, -0.0235674f},
                                           FloatCase{"PoppingStrawberryMostlyUnder", 2, 0.3652830f}),
                         [](const ::testing::TestParamInfo<FloatCase>& param) {
                             return std::string(param.param.name);
                         });

// A red bean dropped from the cup's top goes through the surface: the tea rings, calms within a
// few seconds, and its level reads exactly what the game set all along.
TEST_F(LiquidTest, AToppingThroughTheSurfaceMakesWavesThatDieDown) {
    ASSERT_NO_FATAL_FAILURE(FillCup());
    const float level = 12.3456f;
    liquid().height = level;
    Frames(3 * 60);
    ASSERT_LT(HighestWave(), 0.002f) << "calm before the drop";
    Drop(6);
    float highest = 0.0f;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Frames(1);
        ASSERT_EQ(liquid().height, level) << "frame " << frame;
        highest = std::max(highest, HighestWave());
    }
    EXPECT_GT(highest, 0.03f) << "the drop made no wave";
    EXPECT_LT(highest, 0.5f);
    EXPECT_LT(HighestWave(), 0.005f) << "still rippling 4 s later";
}

// The phone turned part way: the cup's walls sweep up and down through the tea and make waves
// (the tea itself stays level); held there, it calms down again.
TEST_F(LiquidTest, TurningTheCupMakesWavesThatDieDownOnceItIsHeld) {
    ASSERT_NO_FATAL_FAILURE(FillCup());
    Frames(3 * 60);
    Accelerate(-0.34f, -0.94f);  // about 30 degrees: the rims stay above the tea, so no drinking
    float highest = 0.0f;
    for (int frame = 0; frame < 2 * 60; ++frame) {
        Frames(1);
        highest = std::max(highest, HighestWave());
    }
    EXPECT_GT(Degrees(cup->transform().rotation()), 25.0f);
    EXPECT_EQ(liquid().height, WaterController::MAX_HEIGHT_WATER);
    EXPECT_GT(highest, 0.05f) << "the turn made no wave";
    EXPECT_LT(highest, 1.0f);
    Frames(5 * 60);
    EXPECT_LT(HighestWave(), 0.01f) << "still sloshing 5 s after the cup stopped";
}

// A topping at rest on the tea sleeps. The rings of a red bean dropped in 3 units away wake it:
// it bobs, and sleeps again where it was once the tea is calm.
TEST_F(LiquidTest, AFloatingToppingSleepsAtRestAndWakesToBobWhenWavesReachIt) {
    ASSERT_NO_FATAL_FAILURE(FillCup());
    const platform::Rigidbody2D& foam = FloatAsleep();
    const float resting = foam.transform().position().y;
    Drop(kRedBean);
    float lowest = resting;
    float highest = resting;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        Frames(1);
        lowest = std::min(lowest, foam.transform().position().y);
        highest = std::max(highest, foam.transform().position().y);
    }
    EXPECT_GT(highest - lowest, 0.002f) << "slept through the waves";
    Frames(8 * 60);
    EXPECT_TRUE(Asleep(foam)) << "still awake in calm tea";
    EXPECT_NEAR(foam.transform().position().y, resting, 0.01f);
}

// The level drops 3 units under a sleeping topping, as a drink does: it wakes and rides down
// with the surface rather than hang where the tea was. A red bean sunk on the floor, deep under
// the surface all along, sleeps on.
TEST_F(LiquidTest, ASleepingToppingRidesTheLevelDownOverOneSleepingOnTheFloor) {
    ASSERT_NO_FATAL_FAILURE(FillCup());
    const platform::Rigidbody2D& bean = Drop(kRedBean);
    const platform::Rigidbody2D& foam = FloatAsleep();
    ASSERT_TRUE(Asleep(bean)) << "still awake on the floor";
    const float depth = Surface() - foam.transform().position().y;
    liquid().height -= 3.0f;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Frames(1);
        ASSERT_TRUE(Asleep(bean)) << "woke at frame " << frame;
    }
    EXPECT_NEAR(foam.transform().position().y, Surface() - depth, 0.01f);
}

platform::ParticleEmitter& Bubbles(platform::WaterBody2D& liquid) {
    return *liquid.bubbleParticles;
}

// A full cup shows its bubbles: they start on the glass's floor, spread across it, rise, swell a
// little and pop as they reach the surface.
TEST_F(LiquidTest, BubblesRiseFromTheGlasssFloorAndPopAtTheSurface) {
    ASSERT_NO_FATAL_FAILURE(FillCup());
    platform::ParticleEmitter& bubbles = Bubbles(liquid());
    bubbles.count = 0;
    const float floorHalfWidth = GameScene::kCupFloorHalfWidth;
    float highest = Bottom();
    float left = floorHalfWidth;
    float right = -floorHalfWidth;
    for (int frame = 1; frame <= 10 * 60; ++frame) {
        Frames(1);
        ASSERT_LE(bubbles.count, platform::ParticleEmitter::kCapacity);
        for (std::size_t i = 0; i < bubbles.count; ++i) {
            const platform::ParticleEmitter::Particle& b = bubbles.particles[i];
            ASSERT_GE(b.position.y, Bottom()) << "born under the glass's floor";
            ASSERT_LT(b.position.y + b.radius, Surface() + 0.01f) << "not popped at the surface";
            ASSERT_LT(std::abs(b.position.x) + b.radius, floorHalfWidth) << "outside the glass";
            ASSERT_GE(b.radius, 0.03f);
            ASSERT_LE(b.radius, 0.12f) << "swelled too much";
            highest = std::max(highest, b.position.y);
            left = std::min(left, b.position.x);
            right = std::max(right, b.position.x);
        }
        if (frame == 60) {
            EXPECT_GT(highest, Bottom() + 2.0f) << "a second on, none has risen";
        }
    }
    EXPECT_GT(highest, Surface() - 0.3f) << "none reached the surface";
    EXPECT_LT(left, -0.8f * floorHalfWidth);
    EXPECT_GT(right, 0.8f * floorHalfWidth);
    // 200 were born in 10 s; the rest have popped.
    EXPECT_GT(bubbles.count, 0u);
    EXPECT_LT(bubbles.count, 150u);
}

// However fast they are asked for, an emitter holds its fixed number.
TEST_F(LiquidTest, BubblesNeverOutnumberTheEmittersRoom) {
    ASSERT_NO_FATAL_FAILURE(FillCup());
    platform::ParticleEmitter& bubbles = Bubbles(liquid());
    bubbles.rate = 10000.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        ASSERT_LE(bubbles.count, platform::ParticleEmitter::kCapacity);
    }
    EXPECT_EQ(bubbles.count, platform::ParticleEmitter::kCapacity);
}

// Drunk below the bubble level, the emitter hides and its bubbles go at once; filled again, a
// fresh stream starts from the bottom.
TEST_F(LiquidTest, HiddenBubblesVanishAndAFreshStreamStartsWhenShownAgain) {
    ASSERT_NO_FATAL_FAILURE(FillCup());
    platform::ParticleEmitter& bubbles = Bubbles(liquid());
    Frames(2 * 60);
    ASSERT_GT(bubbles.count, 10u);
    liquid().height = WaterController::BUBBLE_LEVEL - 0.5f;
    Frames(1);
    EXPECT_FALSE(bubbles.gameObject().activeInHierarchy());
    EXPECT_EQ(bubbles.count, 0u);
    Frames(60);
    EXPECT_EQ(bubbles.count, 0u);

    liquid().height = WaterController::MAX_HEIGHT_WATER;
    Frames(6);
    ASSERT_GT(bubbles.count, 0u);
    for (std::size_t i = 0; i < bubbles.count; ++i)
        EXPECT_LT(bubbles.particles[i].position.y, Bottom() + 0.5f) << "left over from before";
}

// The same drops into two fresh full cups: poses, waves and bubbles equal to the last bit.
std::vector<float> LiquidAfterDrops() {
    struct Run : LiquidTest {
        void TestBody() override {}
        std::vector<float> Play() {
            SetUp();
            FillCup();
            for (int i = 0; i < 12; ++i) {
                AddToppings(1, (i * 7) % kCatalogueToppings);
                Frames(12);
            }
            Frames(60);
            std::vector<float> out(liquid().surface.begin(), liquid().surface.end());
            const platform::ParticleEmitter& bubbles = Bubbles(liquid());
            for (std::size_t i = 0; i < bubbles.count; ++i)
                out.insert(out.end(), {bubbles.particles[i].position.x, bubbles.particles[i].position.y,
                                       bubbles.particles[i].radius});
            for (const auto& topping : gameplay->listTopping) {
                const platform::Vector3 p = topping->transform().position();
                out.insert(out.end(), {p.x, p.y, topping->transform().rotation().z});
            }
            return out;
        }
    };
    return Run().Play();
}

TEST(LiquidDeterminism, TheSameDropsGiveTheSameWavesBubblesAndPosesBitForBit) {
    const std::vector<float> first = LiquidAfterDrops();
    const std::vector<float> second = LiquidAfterDrops();
    ASSERT_GT(first.size(), platform::WaterBody2D::kSurfaceColumns + 12u * 3u);
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
