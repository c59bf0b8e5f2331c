#include "backends/sdl2/SceneRenderer.h"

#include <gtest/gtest.h>

#include "tests/sdl2/RenderedGame.h"

namespace {

TEST(SceneRendererLook, Screens) {
    RenderedGame r;
    r.BuildOnMenu();
    r.game.Frames(1);
    r.Snapshot("menu");
    r.Click("ButtonPlay");
    r.game.Frames(8);
    r.Snapshot("carousel");
    r.Click("ButtonDrink");
    r.game.Frames(24);
    r.Snapshot("pouring");
    r.game.Frames(40);
    r.Snapshot("poured");
}

}  // namespace
