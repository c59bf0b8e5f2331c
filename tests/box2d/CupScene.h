#pragma once

#include <string>
#include <vector>

#include "gameplay/GameplayManager.h"
#include "gameplay/Spaceship.h"
#include "platform/Physics2D.h"
#include "platform/Resources.h"
#include "scene/GameScene.h"
#include "tests/support/SceneGame.h"

// The cup of the game's scene as the physics tests see it: the view's edges are its walls, floor
// and rim on the reference display.
namespace cupscene {

inline constexpr float kHalfHeight = GameScene::kOrthographicSize;
inline constexpr float kHalfWidth = kHalfHeight * 1080.0f / 1920.0f;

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

// Where a topping is in the cup's own frame: the cup's inside is |x| < kHalfWidth, |y| < kHalfHeight.
inline platform::Vector3 InCup(const Spaceship& cup, const platform::Rigidbody2D& body) {
    return cup.transform().InverseTransformPoint(body.transform().position());
}

}  // namespace cupscene
