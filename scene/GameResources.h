#pragma once

#include "engine/ResourceRegistry.h"
#include "scene/Catalogue.h"

// The packaged assets of the catalogue under the paths the game loads them by: tea pictures
// ("Drink/Drink 7/UI", ".../texture"), topping templates and pictures ("Topping/Topping 3/
// GameObject", ".../UI", ".../image"), backgrounds ("BG/BG5") and the liquid's sounds.
class GameResources {
public:
    static constexpr float kBackgroundWidth = 10.8f;  // the reference display in world units
    static constexpr float kBackgroundHeight = 19.2f;

    static void Register(const Catalogue& catalogue, engine::ResourceRegistry& registry);
    // Liquid-body template of a tea: the water body with its bubbles and its box collider.
    static platform::TemplateRef LiquidBody(const Catalogue::Tea& tea);
    static platform::TemplateRef ToppingTemplate(const Catalogue::Topping& topping);
};
