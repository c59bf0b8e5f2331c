#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/sdl2/RasterFolder.h"
#include "backends/sdl2/RasterPrefetch.h"
#include "backends/sdl2/RasterWorker.h"
#include "backends/sdl2/SdlHandles.h"

namespace sdl2 {

// The game's pictures as textures. An SVG is drawn by SDL2_image at the size it is shown at, so it
// stays sharp at any window size. A picture that keeps its size is drawn for exactly the pixels
// it covers, so that it can be copied pixel for pixel; one whose size changes (an animation) is
// drawn at sizes rounded up to steps of half an octave, a handful of times rather than every
// frame, until it holds still again (stops animating). A picture asked for ahead of time, and the exact size
// of one that has held still, are drawn on a worker thread and taken a few a frame. The first frame's large
// pictures are drawn at half their size, stand-ins (placeholders) until their exact rasters come from the
// worker, so that the game is on screen sooner. A PNG is read once at its own size. A file that is missing or
// unreadable is tried once and then reads as none, and the caller draws its flat colour. Textures not drawn
// for a while are let go, and so are those drawn for the window's old size once it has another; beyond
// kScreensKept screens' worth of pixels, those drawn least lately go first.
class TextureCache {
public:
    struct Found {
        SDL_Texture* texture = nullptr;
        // The picture's pixels, from the texture's top left corner: a turned one's texture has
        // room for any of its turns.
        int width = 0;
        int height = 0;
        bool opaque = false;  // every pixel fully covers what is under it
        // For a large picture that is mostly clear (the glass), the parts of its pixels that show
        // anything, so that a copy pixel for pixel can leave the rest alone; none when it is
        // copied whole. Good, as the texture is, until the cache's frame ends (EndFrame).
        std::span<const SDL_Rect> visible;
    };

    TextureCache(SDL_Renderer& renderer, std::string resourceDir);

    // The picture `image` (a path in the resource tree) for drawing over about `width` x `height`
    // pixels; no texture when there is none.
    Found Find(std::string_view image, float width, float height);
    // The picture's pixels (ARGB8888) for about `width` x `height` pixels, for drawing it into
    // something else; none when there is no readable art. Kept for the latest size asked.
    const SDL_Surface* FindPixels(std::string_view image, float width, float height);
    // The picture for `width` x `height` pixels turned clockwise by `degrees`, in steps of
    // 360 / kTurnSteps: the texture holds the turned picture pixel for pixel, centred in the
    // found width and height. A software renderer's own turned copy makes a new surface on every
    // call; these are made once per step into textures kept for the picture at its size, as many
    // as twice the turns of it a frame draws (kTurnsKept at most), made together when it is
    // first drawn that many times; a new step takes the texture of the turn least lately drawn,
    // so a topping rolling on makes no texture. A picture larger than a topping is turned at its
    // exact angle, once it holds it. No texture for a picture that is no SVG, nor for a large one
    // that is turning.
    Found FindTurned(std::string_view image, float width, float height, float degrees);
    static constexpr int kTurnSteps = 256;
    // The most a picture keeps at a size: enough for every topping of a full cup to be of one
    // kind, each at its own angle.
    static constexpr std::size_t kTurnsKept = 64;
    // Has the picture drawn for that size on the worker, ready for a later frame.
    void Prepare(std::string_view image, float width, float height);
    // The large pictures the first frame shows are kept in `folder` once drawn at their exact
    // size and read back from there at the next launch (the loading screen's backdrop takes
    // longer to draw than the rest of the launch); set before the first frame.
    // `prefetched`, when given, has read them already.
    void KeepFirstRastersIn(std::filesystem::path folder,
                            std::shared_ptr<RasterPrefetch> prefetched = nullptr) {
        folder_.emplace(std::move(folder), std::move(prefetched));
    }
    // Called at the start of the first frame drawn over a target of another size than the frame
    // before (the window was resized), with the target's new size in pixels: what was drawn for
    // the old size goes at the end of that frame, but what the frame draws too, and so does what
    // the worker had still to draw (but what it keeps in the folder for the next launch).
    void Resized(int width, int height);
    // Called once a frame: takes what the worker finished and lets go of textures that have not
    // been drawn for a while, were drawn for an old size, or are more than the cache keeps.
    void EndFrame();
    // The bytes of pixels in the cache's textures and its copies of pictures' pixels, and the
    // most it keeps past a frame (but what that frame drew): kScreensKept times the target's.
    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    static constexpr std::size_t kScreensKept = 12;
    // Waits for the worker and takes everything it drew.
    void TakeAllPrepared();

private:
    struct Raster {
        int width = 0;  // the size it was drawn for (none for a PNG)
        int height = 0;
        Texture texture;  // none while the worker draws it
        int pixelWidth = 0;
        int pixelHeight = 0;  // none while the worker draws it
        bool opaque = false;
        std::vector<SDL_Rect> visible;
        std::uint64_t lastDrawn = 0;
        std::size_t bytes = 0;  // of its texture
        int turn = 0;           // in steps, for a small turned one
        float degrees = 0.0f;   // exactly, for a large one
        // For one of the first frame's drawn at half size, the exact size it stands in for
        // until the worker has drawn that.
        int standsForWidth = 0;
        int standsForHeight = 0;
    };
    struct Wanted {
        int width = 0;
        int height = 0;
        std::uint64_t frame = 0;
    };
    struct Picture {
        std::string path;
        bool unreadable = false;
        bool vector = false;
        std::shared_ptr<const std::vector<char>> svg;  // the file, read once, drawn at each size
        std::vector<Raster> rasters;
        // The exact sizes it was asked for lately, and in which frame: a size asked for in two
        // frames running holds still. A few, for a picture shown at several sizes at once.
        std::array<Wanted, 4> wanted{};
        Surface pixels;  // the copy FindPixels hands out, and that turned ones are made from
        std::uint64_t pixelsAsked = 0;
        std::vector<Raster> turned;
        // The turn a large picture was last asked for, and in which frame.
        float lastLargeTurn = 0.0f;
        std::uint64_t lastLargeTurnFrame = 0;
        // How many of its small turns were asked for in the frame they were last asked in.
        std::uint64_t turnsFrame = 0;
        std::size_t turnsInFrame = 0;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Picture& Load(std::string_view image);
    const SDL_Surface* Pixels(Picture& picture, int width, int height);
    void KeepPixels(Picture& picture, Surface pixels);
    Found FindLargeTurned(Picture& picture, int w, int h, float degrees);
    Raster* TurnSlot(Picture& picture, int w, int h);
    Raster& KeepLargeTurned(Picture& picture, int w, int h, Texture texture, bool opaque);
    static SDL_Point TurnedSize(const SDL_Surface& upright, float angle);
    static bool MakeRoom(Surface& surface, int w, int h);
    static void Turn(const SDL_Surface& upright, float angle, SDL_Surface& out, SDL_Point size);
    // Notes that the picture is wanted at that size now; true when it was in the frame before.
    bool HoldsStill(Picture& picture, int width, int height) const;
    static Raster* Existing(Picture& picture, int width, int height);
    static bool HasReady(const Picture& picture);
    Found Use(Raster& raster);
    Found FirstShown(std::string_view image, Picture& picture, int width, int height);
    static Raster* StandIn(Picture& picture, int width, int height);
    Found Rasterise(Picture& picture, int width, int height);
    Found Keep(Picture& picture, int width, int height, Surface surface);
    void QueueOnWorker(std::string_view image, Picture& picture, int width, int height,
                       std::optional<RasterFolder> keepIn = std::nullopt);
    void Upload(RasterWorker::Job& job);
    Texture ToTexture(const Surface& surface, bool& opaque);
    static std::vector<SDL_Rect> VisibleParts(SDL_Surface& surface);
    // Gives `raster` its texture, counting its bytes.
    void Hold(Raster& raster, Texture texture);
    void LetGoOfOldSize();
    void LetGoOfIdle();
    // Lets go of what was drawn least lately, but not in this frame; false when nothing is left.
    bool LetGoOfLeastLatelyDrawn();

    SDL_Renderer& renderer_;
    std::string resourceDir_;
    std::unordered_map<std::string, Picture, NameHash, std::equal_to<>> pictures_;
    std::uint64_t frame_ = 1;
    std::size_t bytes_ = 0;
    std::size_t budget_;
    bool resized_ = false;  // this frame is the first at the target's size
    Surface turning_;       // where small pictures are turned before they go into their texture
    std::optional<RasterFolder> folder_;
    RasterWorker worker_;  // last: it stops before the pictures it reads go
};

}  // namespace sdl2
