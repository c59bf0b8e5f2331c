// Launch to the first frame with the sound: the audio device opened (SDL's dummy device, so the
// run needs no sound card), the content read and registered, the whole scene built, its first
// frame run with the menu music starting to stream, and drawn through SDL's software renderer.
// What the window itself costs to open is the display's and is left out. As the game does, the
// launches keep the first frame's large pictures in a folder (a fresh one here) and read them
// back, so only the first launch draws them. Goal: at most 200 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/headless/HeadlessPlatform.h"
#include "backends/sdl2/SceneRenderer.h"
#include "backends/sdl2/SdlAudio.h"
#include "backends/sdl2/SdlHandles.h"
#include "bench/BenchFolder.h"
#include "engine/Engine.h"
#include "scene/GameContent.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const sdl2::Surface target(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32));
    const sdl2::Renderer renderer(SDL_CreateSoftwareRenderer(target.get()));
    double audioSeconds = 0.0, buildSeconds = 0.0, frameSeconds = 0.0, drawSeconds = 0.0;
    const BenchFolder folder(state);
    if (!folder.made()) return;
    const std::filesystem::path rasters = folder / "rasters";
    for (auto _ : state) {
        const auto launch = std::chrono::steady_clock::now();
        sdl2::SdlAudio audio;
        if (!audio.Open(std::string(BUBBLETEA_RESOURCE_DIR) + "/sounds")) {
            state.SkipWithError("no dummy audio device");
            return;
        }
        const auto opened = std::chrono::steady_clock::now();
        std::string error;
        const auto content = GameContent::Load(BUBBLETEA_RESOURCE_DIR, error);
        if (!content) {
            state.SkipWithError(error.c_str());
            return;
        }
        headless::HeadlessPlatform platform;
        GameResources::Register(*content, platform.resources);
        engine::Engine engine(platform.services.BackendsWith(platform.clock, platform.input,
                                                             platform.preferences, audio, platform.device,
                                                             platform.physics, platform.resources));
        engine.Load([&](platform::Scene& scene) { GameScene::Build(scene, *content); });
        sdl2::SceneRenderer scene(*renderer, BUBBLETEA_RESOURCE_DIR);
        scene.KeepFirstRastersIn(rasters);
        const auto built = std::chrono::steady_clock::now();
        engine.Frame();
        const auto ran = std::chrono::steady_clock::now();
        scene.Draw(engine.scene());
        SDL_RenderFlush(renderer.get());
        // The launch ends here; closing the device and freeing the scene are not part of it.
        const auto drawn = std::chrono::steady_clock::now();
        state.SetIterationTime(Seconds(launch, drawn));
        // Where the time goes, averaged over the iterations.
        audioSeconds += Seconds(launch, opened);
        buildSeconds += Seconds(opened, built);
        frameSeconds += Seconds(built, ran);
        drawSeconds += Seconds(ran, drawn);
        // The worker keeps the exact rasters of the pictures the first frame drew at half size.
        scene.WaitForPictures();
    }
    const auto perIteration = [&](double seconds) {
        return benchmark::Counter(1000.0 * seconds / static_cast<double>(state.iterations()));
    };
    state.counters["audio_open_ms"] = perIteration(audioSeconds);
    state.counters["scene_build_ms"] = perIteration(buildSeconds);
    state.counters["first_frame_ms"] = perIteration(frameSeconds);
    state.counters["first_draw_ms"] = perIteration(drawSeconds);
    state.counters["goal_ms"] = 200;
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
