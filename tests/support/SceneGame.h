#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scene/GameContent.h"
#include "scene/GameDefinition.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"
#include "tests/support/HeadlessGame.h"

// The game's own scene on a headless engine, built by the scene's builders from a definition the
// test adjusts first: by default the shipped content and every part, as the game runs.
struct SceneGame : HeadlessGame {
    // The shipped catalogue, art, settings and remote template, read once.
    static const GameContent& Shipped() {
        static const GameContent content = [] {
            std::string error;
            auto loaded = GameContent::Load(BUBBLETEA_RESOURCE_DIR, error);
            if (!loaded) ADD_FAILURE() << error;
            return loaded ? *loaded : GameContent();
        }();
        return content;
    }

    // A catalogue of `teas` teas named "tea 0" on, `toppings` toppings named "topping 0" on and
    // `backgrounds` backgrounds named "BG1" on.
    static Catalogue SmallCatalogue(int teas, int toppings, int backgrounds) {
        std::string text;
        for (int i = 0; i < teas; ++i)
            text += "tea " + std::to_string(i) + " \"tea " + std::to_string(i) + "\" #C8A27C\n";
        for (int i = 0; i < toppings; ++i)
            text +=
                "topping " + std::to_string(i) + " \"topping " + std::to_string(i) + "\" #2B1A12 round 0.3\n";
        for (int id = 1; id <= backgrounds; ++id)
            text += "background " + std::to_string(id) + " \"BG" + std::to_string(id) + "\" #FFF3E0\n";
        std::string error;
        auto catalogue = Catalogue::Parse(text, "test catalogue", error);
        if (!catalogue) ADD_FAILURE() << error;
        return catalogue ? *catalogue : Catalogue();
    }

    // What the resource tree holds; its catalogue may differ from the definition's, to leave
    // some of the definition's assets out.
    GameContent content = Shipped();
    GameDefinition definition = GameDefinition::Defaults(content);
    GameScene::Built built;

    // The same catalogue for the resources and the scene.
    void UseCatalogue(const Catalogue& catalogue) {
        content.catalogue = catalogue;
        definition.catalogue = catalogue;
    }

    // Registers the content's resources and builds the scene from the definition; `adjust` then
    // changes what it needs before any component is created.
    void Build(const std::function<void(platform::Scene&)>& adjust = {}) {
        RegisterResources();
        LoadScene(adjust);
    }
    void RegisterResources() { GameResources::Register(content, platform.resources); }
    // Builds the scene on the resources registered so far.
    void LoadScene(const std::function<void(platform::Scene&)>& adjust = {}) {
        Load([&](platform::Scene& s) {
            BuildInto(s);
            if (adjust) adjust(s);
        });
    }
    // Builds the scene from the definition into `s`, inside a load of the test's own.
    void BuildInto(platform::Scene& s) { built = GameScene::Build(s, definition); }
};
