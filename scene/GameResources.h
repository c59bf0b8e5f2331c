#pragma once

#include "engine/ResourceRegistry.h"
#include "scene/Catalogue.h"
#include "scene/GameContent.h"

// The resource tree's assets under the paths the game loads them by: from the catalogue the tea
// pictures ("Drink/Drink 7/UI", ".../texture"), topping templates and pictures ("Topping/Topping
// 3/GameObject", ".../UI", ".../image") and backgrounds ("BG/BG5"); from the art list the
// screens' art, the cup, the steam and the sounds.
class GameResources {
public:
    static constexpr float kBackgroundWidth = 10.8f;  // the reference display in world units
    static constexpr float kBackgroundHeight = 19.2f;
    // The tea seen in the cup: wider than the glass and, where the level puts it, always reaching
    // from the glass's floor to the surface, since it is shown only inside the liquid.
    static constexpr float kDrinkPictureWidth = 12.0f;
    static constexpr float kDrinkPictureHeight = 13.0f;
    // The world's drawing order in the cup, back to front: the tea's picture behind the liquid,
    // the toppings in it, the liquid's veil over them (what is under the surface looks
    // submerged) and the glass over everything.
    static constexpr int kDrinkPictureOrder = 1;
    static constexpr int kLiquidOrder = 2;
    static constexpr int kToppingOrder = 3;
    static constexpr int kLiquidFrontOrder = 4;
    static constexpr int kCupOrder = 5;

    static void Register(const GameContent& content, engine::ResourceRegistry& registry);
    // Liquid-body template of a tea: the water body with its bubbles and its box collider, poured
    // into `glass` (the cup's transform; none: a liquid with no glass around it).
    static platform::TemplateRef LiquidBody(const Catalogue::Tea& tea,
                                            platform::Ref<platform::Transform> glass);
    static platform::TemplateRef ToppingTemplate(const Catalogue::Topping& topping);
};
