// Toppings in the game's own glass under the Box2D world: they land, pile and stay inside, a turned
// cup keeps them, a thrown one bounces off the walls and out of the corners, one that appears
// inside the pile is eased out of it, round ones roll, bouncy ones spring back, the same drops
// give the same poses bit for bit, and a pooled topping comes back at rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/SmartPool.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Spaceship.h"
#include "platform/Physics2D.h"
#include "scene/GameScene.h"
#include "tests/box2d/CupScene.h"
#include "tests/gameplay/GameplayFixture.h"
#include "tests/support/SceneGame.h"

namespace {

using cupscene::Bodies;
using cupscene::Clearance;
using cupscene::DropMixedToppings;
using cupscene::Held;
using cupscene::InCup;
using cupscene::kFloor;
using cupscene::Reach;

class CupPhysicsTest : public gameplaytest::GameplayTest {};

bool AllAtRest(const std::vector<const platform::Rigidbody2D*>& bodies) {
    return std::all_of(bodies.begin(), bodies.end(), [](const platform::Rigidbody2D* body) {
        return std::hypot(body->velocity.x, body->velocity.y) < 0.05f;
    });
}

TEST_F(CupPhysicsTest, ToppingsDroppedIntoAnEmptyCupComeToRestOnItsFloorInsideTheGlass) {
    DropMixedToppings(game.scene(), *gameplay, game, 30);
    const auto bodies = Bodies(*gameplay);
    ASSERT_EQ(bodies.size(), 30u);
    // A pearl left rolling on the open floor slows by its angular drag alone, by a third of its
    // speed a second (a rolling ball keeps two thirds of its energy in its run): from 1 unit/s
    // it takes some 9 s to stop. Whether one is left rolling depends on how the pile fell.
    for (int frame = 0; frame < 15 * 60 && !AllAtRest(bodies); ++frame) Frames(1);

    float lowest = GameScene::kCupRimY;
    float left = GameScene::kCupRimHalfWidth;
    float right = -GameScene::kCupRimHalfWidth;
    for (const platform::Rigidbody2D* body : bodies) {
        const platform::Vector3 p = body->transform().position();
        SCOPED_TRACE(body->gameObject().name());
        EXPECT_TRUE(Held(*cup, *body)) << "outside the glass by " << -Clearance(*cup, *body);
        // Thirty toppings of at most 1.26 across lie in three or four layers on a 9-unit floor.
        EXPECT_LT(p.y, kFloor + 4.0f) << "not on the pile";
        EXPECT_LT(std::hypot(body->velocity.x, body->velocity.y), 0.05f) << "still moving";
        lowest = std::min(lowest, p.y - Reach(*body));
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    // They lie side by side across the floor, not in one point.
    EXPECT_GT(right - left, 0.6f * 2.0f * GameScene::kCupFloorHalfWidth);
    EXPECT_LT(lowest, kFloor + 0.05f) << "the bottom layer touches the floor";
}

TEST_F(CupPhysicsTest, APooledToppingComesBackAtTheDropPointWithNoLeftoverVelocity) {
    AddToppings(1, 5);
    Frames(30);
    platform::SceneObject& topping = *gameplay->listTopping.front();
    const auto* body = topping.GetComponent<platform::Rigidbody2D>();
    ASSERT_LT(body->velocity.y, -3.0f) << "falling fast before it is returned";

    SmartPool::Instance()->Despawn(&topping);
    EXPECT_EQ(body->velocity, (platform::Vector2{})) << "left the world at rest";
    gameplay->listTopping.clear();
    AddToppings(1, 5);
    ASSERT_EQ(gameplay->listTopping.front().get(), &topping) << "the pool hands the same one out";
    Frames(1);

    // One frame of falling from rest: v = g t, and d = g t^2 as the world moves a body by its new
    // velocity; a leftover fall of 3 units/s would have taken it 0.05 further.
    const float t = 1.0f / 60.0f;
    EXPECT_NEAR(body->velocity.y, -9.8f * t, 0.05f);
    EXPECT_NEAR(topping.transform().position().y, GameScene::kToppingInput.y, 1.01f * 9.8f * t * t);
    EXPECT_NEAR(topping.transform().position().x, GameScene::kToppingInput.x, 1e-4f);
}

// The cup turned to `degrees` as the game turns it toward the phone's tilt: each frame a share of
// the way left (its `smooth` per second), fastest at the start, easing in over three seconds.
class TurnedCupTest : public CupPhysicsTest, public ::testing::WithParamInterface<float> {
protected:
    void TurnCupTo(float degrees) {
        float angle = 0.0f;
        for (int i = 0; i < 3 * 60; ++i) {
            angle += (degrees - angle) * cup->smooth / 60.0f;
            cup->transform().SetRotation(platform::Quaternion::AboutViewAxis(angle));
            Frames(1);
        }
    }
};

TEST_P(TurnedCupTest, KeepsItsToppingsAndTheyGatherAgainstTheLowSide) {
    const float degrees = GetParam();
    DropMixedToppings(game.scene(), *gameplay, game, 30);
    Frames(60);
    TurnCupTo(degrees);
    float sideSum = 0.0f;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        Frames(1);
        for (const platform::Rigidbody2D* body : Bodies(*gameplay))
            ASSERT_TRUE(Held(*cup, *body)) << body->gameObject().name() << " left the glass at frame "
                                           << frame << " by " << -Clearance(*cup, *body);
    }
    for (const platform::Rigidbody2D* body : Bodies(*gameplay)) sideSum += InCup(*cup, *body).x;
    // A cup turned anticlockwise has its left wall low, and the pile slides there. Thirty
    // toppings nearly fill the floor's row, and a full row can wedge between the walls and hold
    // while only the layers above it slide: which way a pile falls turns on the last bit of a
    // sine, and between 54 and 66 degrees its mean lies from 0.18 to 0.52 of the half-width low.
    const float meanSide = sideSum / 30.0f;
    if (degrees > 0.0f)
        EXPECT_LT(meanSide, -0.15f * GameScene::kCupFloorHalfWidth);
    else
        EXPECT_GT(meanSide, 0.15f * GameScene::kCupFloorHalfWidth);
}

INSTANTIATE_TEST_SUITE_P(CupPhysics, TurnedCupTest, ::testing::Values(60.0f, -60.0f));

struct ThrowCase {
    const char* name;
    platform::Vector3 from;
    platform::Vector2 velocity;
};

void PrintTo(const ThrowCase& c, std::ostream* os) {
    *os << c.name;
}

class ThrownToppingTest : public CupPhysicsTest, public ::testing::WithParamInterface<ThrowCase> {};

// A small topping thrown at 50 units/s crosses more than its own size in a frame; it must still
// meet the wall, bounce off and stay in.
TEST_P(ThrownToppingTest, StaysInsideTheCup) {
    const ThrowCase& c = GetParam();
    AddToppings(1, 16);  // Sago, the smallest topping
    platform::Rigidbody2D& body = *gameplay->listTopping.front()->GetComponent<platform::Rigidbody2D>();
    body.transform().SetPosition(c.from);
    body.velocity = c.velocity;
    float nearest = GameScene::kCupRimY;
    for (int frame = 0; frame < 2 * 60; ++frame) {
        Frames(1);
        ASSERT_TRUE(Held(*cup, body))
            << "out of the glass at frame " << frame << " by " << -Clearance(*cup, body);
        nearest = std::min(nearest, Clearance(*cup, body));
    }
    EXPECT_LT(nearest, 0.05f) << "it never reached a wall";
}

INSTANTIATE_TEST_SUITE_P(
    CupPhysics, ThrownToppingTest,
    ::testing::Values(ThrowCase{"AtTheLeftWall", {0.0f, kFloor + 2.0f, 0.0f}, {-50.0f, 0.0f}},
                      ThrowCase{"AtTheRightWall", {0.0f, kFloor + 2.0f, 0.0f}, {50.0f, 0.0f}},
                      ThrowCase{"AtTheFloor", {0.0f, 5.0f, 0.0f}, {0.0f, -50.0f}},
                      ThrowCase{"IntoTheRightCorner", {0.0f, 0.0f, 0.0f}, {35.4f, -35.4f}},
                      ThrowCase{"IntoTheLeftCorner", {0.0f, 0.0f, 0.0f}, {-35.4f, -35.4f}}),
    [](const ::testing::TestParamInfo<ThrowCase>& param) { return std::string(param.param.name); });

// A topping that appears inside a settled pile (the DIY toppings drop back in at one point, and
// a pooled one comes back wherever it is put) is pushed out gently: a player accepts a pile that
// shifts, not a topping that shoots off at more than a hand's gentle flick.
TEST_F(CupPhysicsTest, AToppingSpawnedInsideASettledPileIsPushedOutWithoutAnythingFlyingOff) {
    constexpr float kGentle = 5.0f;  // units per second: a quarter of the view's height
    DropMixedToppings(game.scene(), *gameplay, game, 30);
    Frames(5 * 60);
    // A round topping of the bottom layer nearest the middle has neighbours on every side.
    const platform::Rigidbody2D* buried = nullptr;
    for (const platform::Rigidbody2D* body : Bodies(*gameplay)) {
        const platform::Vector3 p = body->transform().position();
        if (body->gameObject().GetComponent<platform::CircleCollider2D>() == nullptr ||
            p.y - Reach(*body) > kFloor + 0.05f)
            continue;
        if (buried == nullptr || std::abs(p.x) < std::abs(buried->transform().position().x)) buried = body;
    }
    ASSERT_NE(buried, nullptr);
    AddToppings(1, 0);
    platform::Rigidbody2D& pearl = *gameplay->listTopping.back()->GetComponent<platform::Rigidbody2D>();
    // Nearly on its centre: two shapes on one centre have no side to part to, which a drop into the
    // cup never makes (the DIY toppings come back a tenth of a second apart, a little lower each).
    pearl.transform().SetPosition(buried->transform().position() + platform::Vector3{0.05f, 0.05f, 0.0f});

    float fastest = 0.0f;
    for (int frame = 0; frame < 2 * 60; ++frame) {
        Frames(1);
        for (const platform::Rigidbody2D* body : Bodies(*gameplay))
            fastest = std::max(fastest, std::hypot(body->velocity.x, body->velocity.y));
    }
    EXPECT_LT(fastest, kGentle);
    const platform::Vector3 apart = pearl.transform().position() - buried->transform().position();
    const float touching = pearl.gameObject().GetComponent<platform::CircleCollider2D>()->radius +
                           buried->gameObject().GetComponent<platform::CircleCollider2D>()->radius;
    EXPECT_GT(std::hypot(apart.x, apart.y), touching - 0.02f) << "still inside the one it appeared in";
    for (const platform::Rigidbody2D* body : Bodies(*gameplay))
        EXPECT_TRUE(Held(*cup, *body)) << body->gameObject().name();
}

class ToppingMaterialTest : public CupPhysicsTest {
protected:
    platform::Rigidbody2D& Place(int id, platform::Vector3 from, platform::Vector2 velocity = {}) {
        AddToppings(1, id);
        platform::Rigidbody2D& body = *gameplay->listTopping.back()->GetComponent<platform::Rigidbody2D>();
        body.transform().SetPosition(from);
        // Upright, so a cube lands flat and its centre tells its bounce.
        body.transform().SetRotation(platform::Quaternion::identity());
        body.velocity = velocity;
        return body;
    }
    // How far above where it lies on the floor the topping climbs after its first bounce, dropped
    // from 5 units above the floor at `x`.
    float ReboundHeight(int id, float x) {
        platform::Rigidbody2D& body = Place(id, {x, kFloor + 5.0f, 0.0f});
        bool bounced = false;
        float peak = kFloor;
        for (int frame = 0; frame < 3 * 60; ++frame) {
            Frames(1);
            if (!bounced) {
                bounced = body.velocity.y > 0.0f;
                continue;
            }
            peak = std::max(peak, body.transform().position().y);
        }
        EXPECT_TRUE(bounced) << "topping " << id << " never left the floor";
        return peak - (kFloor + Reach(body));
    }
};

// A round topping sent along the floor rolls: it turns clockwise as it goes right.
TEST_F(ToppingMaterialTest, ARoundToppingTurnsAsItRollsAlongTheFloor) {
    platform::Rigidbody2D& pearl = Place(0, {-3.0f, kFloor + 0.51f, 0.0f}, {3.0f, 0.0f});
    const platform::Quaternion start = pearl.transform().rotation();
    Frames(20);
    EXPECT_GT(pearl.transform().position().x, -2.5f);
    EXPECT_LT(pearl.angularVelocity, -90.0f) << "a pearl of 1.02 rolling at about 2 units/s turns "
                                                "at about 220 degrees/s";
    EXPECT_GT(platform::Quaternion::Angle(start, pearl.transform().rotation()), 30.0f);
}

// The catalogue's bounciness: popping strawberry (0.45) springs back higher than pudding (0.05).
TEST_F(ToppingMaterialTest, ABouncierToppingReboundsHigher) {
    const float popping = ReboundHeight(2, -3.0f);
    const float pudding = ReboundHeight(5, 3.0f);
    // From 5 units, a bounce that keeps a share e of the speed climbs 5 e^2: about 1 and 0.0125.
    EXPECT_GT(popping, 0.5f);
    EXPECT_LT(pudding, 0.1f);
}

// The same drops on two fresh games: every pose and velocity equal to the last bit.
std::vector<float> PosesAfterDrops() {
    auto game = std::make_unique<SceneGame>();
    game->Build();
    game->Frames(1);
    GameplayManager& gameplay = *game->built.gameplay;
    DropMixedToppings(game->scene(), gameplay, *game, 25);
    game->Frames(120);
    std::vector<float> out;
    for (const platform::Rigidbody2D* body : Bodies(gameplay)) {
        const platform::Vector3 p = body->transform().position();
        const platform::Quaternion q = body->transform().rotation();
        out.insert(out.end(),
                   {p.x, p.y, q.z, q.w, body->velocity.x, body->velocity.y, body->angularVelocity});
    }
    return out;
}

TEST(CupPhysicsDeterminism, TheSameDropsGiveTheSamePosesBitForBit) {
    const std::vector<float> first = PosesAfterDrops();
    const std::vector<float> second = PosesAfterDrops();
    ASSERT_EQ(first.size(), 25u * 7u);
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
