#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/GameplayManager.h"
#include "gameplay/Spaceship.h"
#include "platform/Physics2D.h"
#include "platform/Resources.h"
#include "scene/GameScene.h"
#include "tests/support/SceneGame.h"

// The cup of the game's scene as the physics tests see it: the inside of its glass, which the
// walls hold and the picture shows, turning about the view's centre on the reference display.
namespace cupscene {

inline constexpr float kHalfHeight = GameScene::kOrthographicSize;
inline constexpr float kHalfWidth = kHalfHeight * 1080.0f / 1920.0f;
inline constexpr float kFloor = GameScene::kCupFloorY;
// How far a topping may press into a wall for a moment (a falling one lands a sub-step's fall
// deep, a pile leans on a turning wall) and still be drawn inside the glass: the glass's outline
// runs from the wall's face to 0.2 past it, so a topping pressed that little in is hidden under
// the line.
inline constexpr float kWallGive = 0.1f;

// Toppings of every shape and size of the catalogue, one tap every 0.2 s.
inline void DropMixedToppings(platform::Scene& scene, GameplayManager& gameplay, SceneGame& game, int count) {
    for (int i = 0; i < count; ++i) {
        const int id = (i * 7) % 20;
        gameplay.InputTopping(
            scene.resources().LoadTemplate("Topping/Topping " + std::to_string(id) + "/GameObject"), id);
        game.Frames(12);
    }
}

inline std::vector<const platform::Rigidbody2D*> Bodies(const GameplayManager& gameplay) {
    std::vector<const platform::Rigidbody2D*> out;
    for (const auto& topping : gameplay.listTopping)
        if (topping) out.push_back(topping->GetComponent<platform::Rigidbody2D>());
    return out;
}

// Where a topping is in the cup's own frame.
inline platform::Vector3 InCup(const Spaceship& cup, const platform::Rigidbody2D& body) {
    return cup.transform().InverseTransformPoint(body.transform().position());
}

// The radius of the circle a topping's shape holds: a ball's own, half a cube's side.
inline float Reach(const platform::Rigidbody2D& body) {
    const platform::SceneObject& o = body.gameObject();
    if (const auto* circle = o.GetComponent<platform::CircleCollider2D>()) return circle->radius;
    if (const auto* box = o.GetComponent<platform::BoxCollider2D>())
        return 0.5f * std::min(box->size.x, box->size.y);
    return 0.0f;
}

// How far the topping's shape keeps off the glass's floor and sides: negative when it pokes
// through them, where the player would see it outside the glass.
inline float Clearance(const Spaceship& cup, const platform::Rigidbody2D& body) {
    const platform::Vector3 p = InCup(cup, body);
    return GameScene::DepthInGlass({p.x, p.y}) - Reach(body);
}

// Held by the glass: not through its floor or sides, and below its rim.
inline bool Held(const Spaceship& cup, const platform::Rigidbody2D& body) {
    return Clearance(cup, body) > -kWallGive && InCup(cup, body).y < GameScene::kCupRimY;
}

}  // namespace cupscene
