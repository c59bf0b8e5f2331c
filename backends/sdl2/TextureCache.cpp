#include "backends/sdl2/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/WholeFile.h"
#include "render/RasterSizes.h"

namespace sdl2 {

namespace {

// Frames a texture may go undrawn before it is let go (about ten seconds at 60 frames a
// second), and how often the cache looks for such textures.
constexpr std::uint64_t kIdleFrames = 600;
constexpr std::uint64_t kSweepEvery = 120;
// Uploading a screen-sized picture takes a while on a software renderer: a few a frame keep the
// frames even.
constexpr int kUploadsPerFrame = 2;
// Small pictures (the toppings) are turned in steps.
constexpr int kLargestTurned = 256 * 256;
constexpr std::size_t kLargeTurnsPerPicture = 2;
// A large picture's visible parts are found in bands of rows; a clear gap narrower than this
// between two parts of a band is copied with them, for a copy of its own would cost more.
constexpr int kBandRows = 16;
constexpr int kClearGap = 32;
// Parts that leave less than this share of the picture clear are not worth the copies.
constexpr float kLeastClear = 0.25f;
// Smaller pictures draw in a few milliseconds: not worth a stand-in or a file.
constexpr int kSmallestKept = 256 * 256;

// Until the target's size is known, the reference display's.
constexpr int kReferenceWidth = 1080;
constexpr int kReferenceHeight = 1920;

bool Large(int width, int height) {
    return width * height > kLargestTurned;
}

std::size_t BudgetFor(int width, int height) {
    return TextureCache::kScreensKept * 4u * static_cast<std::size_t>(std::max(width, 1)) *
           static_cast<std::size_t>(std::max(height, 1));
}

std::size_t TextureBytes(SDL_Texture* texture) {
    int w = 0;
    int h = 0;
    if (texture == nullptr || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return 0;
    return 4u * static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
}

std::size_t SurfaceBytes(const SDL_Surface* surface) {
    return surface == nullptr
               ? 0
               : static_cast<std::size_t>(surface->h) * static_cast<std::size_t>(surface->pitch);
}

// Erases the rasters that `gone` picks, counting their bytes off `bytes`.
template <typename Rasters, typename Gone>
void EraseCounted(Rasters& rasters, std::size_t& bytes, const Gone& gone) {
    std::erase_if(rasters, [&](const auto& r) {
        if (!gone(r)) return false;
        bytes -= r.bytes;
        return true;
    });
}

template <typename Rasters>
void EraseCountedAt(Rasters& rasters, std::size_t& bytes, std::size_t index) {
    bytes -= rasters[index].bytes;
    rasters.erase(rasters.begin() + static_cast<std::ptrdiff_t>(index));
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Empty, and so no picture, when the file cannot be read.
std::vector<char> ReadFile(const std::string& path) {
    std::string unread;
    const std::optional<std::string> bytes = engine::WholeFile::Read(path, unread);
    if (!bytes) return {};
    return {bytes->begin(), bytes->end()};
}

// A picture file other than SVG (PNG), decoded from its bytes: SDL2_image would open any file of
// that name, a FIFO too.
Surface ReadPicture(const std::string& path) {
    const std::vector<char> bytes = ReadFile(path);
    if (bytes.empty()) return nullptr;
    return Surface(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
}

// SDL2_image's SVG reader loses a little memory on every file it cannot take for a picture, so a
// file that is plainly no SVG never reaches it.
bool LooksLikeSvg(const std::vector<char>& file) {
    if (file.empty()) return false;
    SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (source == nullptr) return false;
    const bool svg = IMG_isSVG(source) != 0;
    SDL_RWclose(source);
    return svg;
}

// Whether no pixel lets anything through. Most pictures have a see-through corner, so the look
// usually ends at the first pixel.
bool Opaque(SDL_Surface& surface) {
    if (surface.format->Amask == 0) return true;
    if (surface.format->BytesPerPixel != 4 || SDL_LockSurface(&surface) != 0) return false;
    const Uint32 mask = surface.format->Amask;
    bool opaque = true;
    for (int y = 0; y < surface.h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface.pitch);
        opaque = std::all_of(row, row + surface.w, [mask](Uint32 p) { return (p & mask) == mask; });
    }
    SDL_UnlockSurface(&surface);
    return opaque;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer& renderer, std::string resourceDir)
    : renderer_(renderer),
      resourceDir_(std::move(resourceDir)),
      budget_(BudgetFor(kReferenceWidth, kReferenceHeight)) {}

TextureCache::Found TextureCache::Find(std::string_view image, float width, float height) {
    Picture& picture = Load(image);
    if (picture.unreadable) return {};
    // A PNG has one size.
    if (!picture.vector) {
        if (Raster* png = Existing(picture, 0, 0)) return Use(*png);
        return Rasterise(picture, 0, 0);
    }
    const int w = render::RasterSizes::Exact(width);
    const int h = render::RasterSizes::Exact(height);
    const bool still = HoldsStill(picture, w, h);
    Raster* exact = Existing(picture, w, h);
    if (exact != nullptr && exact->texture) return Use(*exact);
    if (!HasReady(picture)) return FirstShown(image, picture, w, h);
    if (Raster* standIn = StandIn(picture, w, h)) return Use(*standIn);
    if (still && exact == nullptr) QueueOnWorker(image, picture, w, h);
    const int stepW = render::RasterSizes::Stepped(width);
    const int stepH = render::RasterSizes::Stepped(height);
    if (Raster* step = Existing(picture, stepW, stepH); step != nullptr && step->texture) return Use(*step);
    return Rasterise(picture, stepW, stepH);
}

const SDL_Surface* TextureCache::FindPixels(std::string_view image, float width, float height) {
    Picture& picture = Load(image);
    if (picture.unreadable) return nullptr;
    return Pixels(picture, picture.vector ? render::RasterSizes::Exact(width) : 0,
                  picture.vector ? render::RasterSizes::Exact(height) : 0);
}

const SDL_Surface* TextureCache::Pixels(Picture& picture, int width, int height) {
    picture.pixelsAsked = frame_;
    if (picture.pixels && (!picture.vector || (picture.pixels->w == width && picture.pixels->h == height)))
        return picture.pixels.get();
    Surface drawn =
        picture.vector ? RasterWorker::Rasterise(*picture.svg, width, height) : ReadPicture(picture.path);
    if (drawn) drawn.reset(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    // Tried once, as a texture would be.
    if (!drawn) picture.unreadable = true;
    KeepPixels(picture, std::move(drawn));
    return picture.pixels.get();
}

void TextureCache::KeepPixels(Picture& picture, Surface pixels) {
    bytes_ -= SurfaceBytes(picture.pixels.get());
    bytes_ += SurfaceBytes(pixels.get());
    picture.pixels = std::move(pixels);
}

TextureCache::Found TextureCache::FindTurned(std::string_view image, float width, float height,
                                             float degrees) {
    Picture& picture = Load(image);
    if (picture.unreadable || !picture.vector) return {};
    // Its turns are made from its pixels: while they are drawn, a new turn needs no new copy.
    picture.pixelsAsked = frame_;
    // Room for all it may keep at a size, so that its turns growing in number later move none.
    if (picture.turned.capacity() == 0) picture.turned.reserve(kTurnsKept + kLargeTurnsPerPicture);
    const int w = render::RasterSizes::Exact(width);
    const int h = render::RasterSizes::Exact(height);
    if (Large(w, h)) return FindLargeTurned(picture, w, h, degrees);
    if (picture.turnsFrame != frame_) {
        picture.turnsFrame = frame_;
        picture.turnsInFrame = 0;
    }
    ++picture.turnsInFrame;
    const float steps = degrees / 360.0f * kTurnSteps;
    const int turn = static_cast<int>(std::lround(steps)) % kTurnSteps;
    const int step = turn < 0 ? turn + kTurnSteps : turn;
    // A turn made for a step beside it serves too: a topping rocking across a step's edge would
    // otherwise make a raster each time it crosses.
    for (Raster& raster : picture.turned) {
        const float off =
            std::remainder(steps - static_cast<float>(raster.turn), static_cast<float>(kTurnSteps));
        if (raster.width == w && raster.height == h && raster.pixelWidth > 0 && std::abs(off) <= 1.0f)
            return Use(raster);
    }
    const SDL_Surface* upright = Pixels(picture, w, h);
    if (upright == nullptr) return {};
    Raster* raster = TurnSlot(picture, w, h);
    if (raster == nullptr) return {};
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(step) / kTurnSteps;
    const SDL_Point size = TurnedSize(*upright, angle);
    if (!MakeRoom(turning_, size.x, size.y)) return {};
    Turn(*upright, angle, *turning_, size);
    const SDL_Rect area{0, 0, size.x, size.y};
    if (SDL_UpdateTexture(raster->texture.get(), &area, turning_->pixels, turning_->pitch) != 0) return {};
    raster->pixelWidth = size.x;
    raster->pixelHeight = size.y;
    raster->turn = step;
    return Use(*raster);
}

// A small picture's turns at one size share one texture size, as large as its diagonal, each
// turn in its top left corner. Its textures are made together when more of its turns are drawn
// in a frame than before, a few more than twice as many: any one that holds no turn yet, or else
// the one least lately drawn, takes the new turn.
TextureCache::Raster* TextureCache::TurnSlot(Picture& picture, int w, int h) {
    const std::size_t wanted = std::min(kTurnsKept, 2 * picture.turnsInFrame + 2);
    const auto sameSize = [&](const Raster& r) { return r.width == w && r.height == h; };
    auto kept =
        static_cast<std::size_t>(std::count_if(picture.turned.begin(), picture.turned.end(), sameSize));
    const int side =
        static_cast<int>(std::ceil(std::hypot(static_cast<float>(w), static_cast<float>(h)))) + 3;
    for (; kept < wanted; ++kept) {
        Texture texture(
            SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side));
        if (!texture) break;
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
        Raster& raster = picture.turned.emplace_back();
        raster.width = w;
        raster.height = h;
        raster.lastDrawn = frame_;
        Hold(raster, std::move(texture));
    }
    Raster* oldest = nullptr;
    for (Raster& r : picture.turned) {
        if (!sameSize(r)) continue;
        if (r.pixelWidth == 0) return &r;
        if (oldest == nullptr || r.lastDrawn < oldest->lastDrawn) oldest = &r;
    }
    return oldest;
}

// A large picture (the cup) is turned at its exact angle, for it must meet what is drawn beside
// it, and only once it holds that angle: while it turns, a raster of its size for every frame's
// angle would cost more than its triangles. Two are kept, for a phone held still and then tipped
// back.
TextureCache::Found TextureCache::FindLargeTurned(Picture& picture, int w, int h, float degrees) {
    for (Raster& raster : picture.turned)
        if (raster.width == w && raster.height == h && raster.degrees == degrees) return Use(raster);
    const bool held = picture.lastLargeTurn == degrees && picture.lastLargeTurnFrame + 1 >= frame_;
    picture.lastLargeTurn = degrees;
    picture.lastLargeTurnFrame = frame_;
    if (!held) return {};
    const SDL_Surface* upright = Pixels(picture, w, h);
    if (upright == nullptr) return {};
    const float angle = degrees * std::numbers::pi_v<float> / 180.0f;
    const SDL_Point size = TurnedSize(*upright, angle);
    Surface turned(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!turned) return {};
    Turn(*upright, angle, *turned, size);
    bool opaque = false;
    Texture texture = ToTexture(turned, opaque);
    if (!texture) return {};
    Raster& raster = KeepLargeTurned(picture, w, h, std::move(texture), opaque);
    raster.degrees = degrees;
    return Use(raster);
}

// Keeps a large turned raster, letting go first of the least lately drawn of the picture's large
// turns when it has as many as it may keep.
TextureCache::Raster& TextureCache::KeepLargeTurned(Picture& picture, int w, int h, Texture texture,
                                                    bool opaque) {
    const auto large = [](const Raster& r) { return Large(r.width, r.height); };
    if (static_cast<std::size_t>(std::count_if(picture.turned.begin(), picture.turned.end(), large)) >=
        kLargeTurnsPerPicture) {
        auto oldest = picture.turned.end();
        for (auto r = picture.turned.begin(); r != picture.turned.end(); ++r)
            if (large(*r) && (oldest == picture.turned.end() || r->lastDrawn < oldest->lastDrawn)) oldest = r;
        bytes_ -= oldest->bytes;
        picture.turned.erase(oldest);
    }
    Raster& raster = picture.turned.emplace_back();
    raster.width = w;
    raster.height = h;
    SDL_QueryTexture(texture.get(), nullptr, nullptr, &raster.pixelWidth, &raster.pixelHeight);
    Hold(raster, std::move(texture));
    raster.opaque = opaque;
    return raster;
}

// The pixels a picture turned by `angle` covers, with a clear pixel round it.
SDL_Point TextureCache::TurnedSize(const SDL_Surface& upright, float angle) {
    const float c = std::abs(std::cos(angle));
    const float s = std::abs(std::sin(angle));
    const float w = static_cast<float>(upright.w);
    const float h = static_cast<float>(upright.h);
    return {static_cast<int>(std::ceil(w * c + h * s)) + 2, static_cast<int>(std::ceil(w * s + h * c)) + 2};
}

// A surface to turn pictures into, grown when a larger one is turned and kept for the next.
bool TextureCache::MakeRoom(Surface& surface, int w, int h) {
    if (surface && surface->w >= w && surface->h >= h) return true;
    const int side = std::max({w, h, surface ? surface->w : 0, surface ? surface->h : 0});
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
    return surface != nullptr;
}

// Each pixel of the turned picture, `size` of them in `out`'s top left corner, samples the
// upright one between its four nearest pixels, the colours weighted by their opacity so that the
// see-through edges do not darken.
void TextureCache::Turn(const SDL_Surface& upright, float angle, SDL_Surface& out, SDL_Point size) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float w = static_cast<float>(upright.w);
    const float h = static_cast<float>(upright.h);
    const int outW = size.x;
    const int outH = size.y;
    const auto at = [&](int x, int y) -> Uint32 {
        if (x < 0 || y < 0 || x >= upright.w || y >= upright.h) return 0;
        return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(upright.pixels) +
                                                static_cast<std::ptrdiff_t>(y) * upright.pitch +
                                                static_cast<std::ptrdiff_t>(x) * 4);
    };
    for (int y = 0; y < outH; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out.pixels) +
                                              static_cast<std::ptrdiff_t>(y) * out.pitch);
        for (int x = 0; x < outW; ++x) {
            // Turned clockwise on rows that run down: the upright place is turned back.
            const float dx = static_cast<float>(x) + 0.5f - 0.5f * static_cast<float>(outW);
            const float dy = static_cast<float>(y) + 0.5f - 0.5f * static_cast<float>(outH);
            const float sx = dx * c + dy * s + 0.5f * w - 0.5f;
            const float sy = -dx * s + dy * c + 0.5f * h - 0.5f;
            const int x0 = static_cast<int>(std::floor(sx));
            const int y0 = static_cast<int>(std::floor(sy));
            const float fx = sx - static_cast<float>(x0);
            const float fy = sy - static_cast<float>(y0);
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            const auto add = [&](Uint32 p, float weight) {
                const float a = static_cast<float>(p >> 24u) * weight;
                sum[0] += a;
                sum[1] += static_cast<float>((p >> 16u) & 0xffu) * a;
                sum[2] += static_cast<float>((p >> 8u) & 0xffu) * a;
                sum[3] += static_cast<float>(p & 0xffu) * a;
            };
            add(at(x0, y0), (1.0f - fx) * (1.0f - fy));
            add(at(x0 + 1, y0), fx * (1.0f - fy));
            add(at(x0, y0 + 1), (1.0f - fx) * fy);
            add(at(x0 + 1, y0 + 1), fx * fy);
            if (!(sum[0] > 0.0f)) {
                row[x] = 0;
                continue;
            }
            const auto channel = [&](float v) {
                return static_cast<Uint32>(std::clamp(v / sum[0] + 0.5f, 0.0f, 255.0f));
            };
            row[x] = static_cast<Uint32>(std::clamp(sum[0] + 0.5f, 0.0f, 255.0f)) << 24u |
                     channel(sum[1]) << 16u | channel(sum[2]) << 8u | channel(sum[3]);
        }
    }
}

void TextureCache::Prepare(std::string_view image, float width, float height) {
    Picture& picture = Load(image);
    if (picture.unreadable || !picture.vector) return;
    const int w = render::RasterSizes::Exact(width);
    const int h = render::RasterSizes::Exact(height);
    if (Existing(picture, w, h) == nullptr) QueueOnWorker(image, picture, w, h);
}

TextureCache::Picture& TextureCache::Load(std::string_view image) {
    if (auto found = pictures_.find(image); found != pictures_.end()) return found->second;
    Picture& picture = pictures_[std::string(image)];
    picture.path = resourceDir_ + "/" + std::string(image);
    picture.vector = EndsWith(image, ".svg");
    if (picture.vector) {
        auto svg = std::make_shared<std::vector<char>>(ReadFile(picture.path));
        picture.unreadable = !LooksLikeSvg(*svg);
        picture.svg = std::move(svg);
    }
    return picture;
}

bool TextureCache::HoldsStill(Picture& picture, int width, int height) const {
    Wanted* oldest = &picture.wanted.front();
    for (Wanted& wanted : picture.wanted) {
        if (wanted.width == width && wanted.height == height) {
            // Asked for twice in this frame, it still held since the last one.
            const bool still = wanted.frame + 1 >= frame_ && wanted.frame != 0;
            wanted.frame = std::max(wanted.frame, frame_);
            return still;
        }
        if (wanted.frame < oldest->frame) oldest = &wanted;
    }
    *oldest = {width, height, frame_};
    return false;
}

TextureCache::Raster* TextureCache::Existing(Picture& picture, int width, int height) {
    for (Raster& raster : picture.rasters)
        if (raster.width == width && raster.height == height) return &raster;
    return nullptr;
}

bool TextureCache::HasReady(const Picture& picture) {
    return std::any_of(picture.rasters.begin(), picture.rasters.end(),
                       [](const Raster& r) { return r.texture != nullptr; });
}

TextureCache::Found TextureCache::Use(Raster& raster) {
    raster.lastDrawn = frame_;
    return {raster.texture.get(), raster.pixelWidth, raster.pixelHeight, raster.opaque, raster.visible};
}

// Shown for the first time: drawn now, for exactly its size. A large picture of the first frame
// is read back from the folder that keeps them; one not there is drawn at half its size, a
// quarter of the work, and its exact raster is left to the worker, which keeps it in the folder.
TextureCache::Found TextureCache::FirstShown(std::string_view image, Picture& picture, int width,
                                             int height) {
    if (frame_ != 1 || width * height < kSmallestKept) return Rasterise(picture, width, height);
    if (folder_)
        if (Surface read = folder_->Read(*picture.svg, width, height))
            return Keep(picture, width, height, std::move(read));
    const int halfWidth = (width + 1) / 2;
    const int halfHeight = (height + 1) / 2;
    const Found found = Rasterise(picture, halfWidth, halfHeight);
    if (found.texture == nullptr) return {};
    Raster& standIn = *Existing(picture, halfWidth, halfHeight);
    standIn.standsForWidth = width;
    standIn.standsForHeight = height;
    QueueOnWorker(image, picture, width, height, folder_);
    return found;
}

TextureCache::Raster* TextureCache::StandIn(Picture& picture, int width, int height) {
    for (Raster& raster : picture.rasters)
        if (raster.standsForWidth == width && raster.standsForHeight == height) return &raster;
    return nullptr;
}

TextureCache::Found TextureCache::Rasterise(Picture& picture, int width, int height) {
    return Keep(
        picture, width, height,
        picture.vector ? RasterWorker::Rasterise(*picture.svg, width, height) : ReadPicture(picture.path));
}

TextureCache::Found TextureCache::Keep(Picture& picture, int width, int height, Surface surface) {
    const int pixelWidth = surface ? surface->w : 0;
    const int pixelHeight = surface ? surface->h : 0;
    bool opaque = false;
    Texture texture = ToTexture(surface, opaque);
    std::vector<SDL_Rect> visible = texture && !opaque ? VisibleParts(*surface) : std::vector<SDL_Rect>{};
    if (!texture) {
        // Its textures made before may be named in the frame's draw list: they are let go once
        // idle, as the picture is never found again.
        picture.unreadable = true;
        EraseCounted(picture.rasters, bytes_, [](const Raster& r) { return r.texture == nullptr; });
        return {};
    }
    // What the worker is drawing at this size is already here; its copy is dropped on arrival.
    Raster* raster = Existing(picture, width, height);
    if (raster == nullptr) raster = &picture.rasters.emplace_back();
    raster->width = width;
    raster->height = height;
    Hold(*raster, std::move(texture));
    raster->pixelWidth = pixelWidth;
    raster->pixelHeight = pixelHeight;
    raster->opaque = opaque;
    raster->visible = std::move(visible);
    return Use(*raster);
}

void TextureCache::QueueOnWorker(std::string_view image, Picture& picture, int width, int height,
                                 std::optional<RasterFolder> keepIn) {
    // The raster stands without a texture until the worker's arrives, so it is queued once.
    Raster& raster = picture.rasters.emplace_back();
    raster.width = width;
    raster.height = height;
    raster.lastDrawn = frame_;
    worker_.Queue({std::string(image), width, height, picture.svg, std::move(keepIn), nullptr});
}

void TextureCache::Upload(RasterWorker::Job& job) {
    const auto found = pictures_.find(job.image);
    if (found == pictures_.end()) return;
    Raster* raster = Existing(found->second, job.width, job.height);
    if (raster == nullptr || raster->texture) return;
    bool opaque = false;
    raster->pixelWidth = job.surface ? job.surface->w : 0;
    raster->pixelHeight = job.surface ? job.surface->h : 0;
    Hold(*raster, ToTexture(job.surface, opaque));
    raster->opaque = opaque;
    raster->visible = raster->texture && !opaque ? VisibleParts(*job.surface) : std::vector<SDL_Rect>{};
    raster->lastDrawn = frame_;
    // A size the worker could not draw is left to the frame that needs it; one it drew ends the
    // stand-in's turn.
    if (!raster->texture)
        std::erase_if(found->second.rasters, [](const Raster& r) { return r.texture == nullptr; });
    else
        EraseCounted(found->second.rasters, bytes_, [&](const Raster& r) {
            return r.standsForWidth == job.width && r.standsForHeight == job.height;
        });
}

void TextureCache::Hold(Raster& raster, Texture texture) {
    bytes_ -= raster.bytes;
    raster.bytes = TextureBytes(texture.get());
    bytes_ += raster.bytes;
    raster.texture = std::move(texture);
}

Texture TextureCache::ToTexture(const Surface& surface, bool& opaque) {
    if (!surface) return nullptr;
    opaque = Opaque(*surface);
    Texture texture(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    }
    return texture;
}

// In each band of rows, the runs of columns where some pixel is not fully clear, with the clear
// gaps too narrow to skip. None for a small picture, or one with too little clear to skip.
std::vector<SDL_Rect> TextureCache::VisibleParts(SDL_Surface& surface) {
    if (surface.w * surface.h < kLargestTurned || surface.format->BytesPerPixel != 4 ||
        surface.format->Amask == 0 || SDL_LockSurface(&surface) != 0)
        return {};
    const Uint32 mask = surface.format->Amask;
    std::vector<SDL_Rect> parts;
    std::vector<bool> shows(static_cast<std::size_t>(surface.w));
    long long covered = 0;
    for (int top = 0; top < surface.h; top += kBandRows) {
        const int rows = std::min(kBandRows, surface.h - top);
        std::fill(shows.begin(), shows.end(), false);
        for (int y = top; y < top + rows; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                              static_cast<std::ptrdiff_t>(y) * surface.pitch);
            for (int x = 0; x < surface.w; ++x)
                if ((row[x] & mask) != 0) shows[static_cast<std::size_t>(x)] = true;
        }
        int x = 0;
        while (x < surface.w) {
            if (!shows[static_cast<std::size_t>(x)]) {
                ++x;
                continue;
            }
            const int start = x;
            int end = x + 1;  // past the last column that shows
            for (int next = end; next < surface.w && next - end < kClearGap; ++next)
                if (shows[static_cast<std::size_t>(next)]) end = next + 1;
            parts.push_back({start, top, end - start, rows});
            covered += static_cast<long long>(end - start) * rows;
            x = end;
        }
    }
    SDL_UnlockSurface(&surface);
    const auto area = static_cast<long long>(surface.w) * surface.h;
    if (static_cast<float>(covered) > (1.0f - kLeastClear) * static_cast<float>(area)) return {};
    return parts;
}

void TextureCache::Resized(int width, int height) {
    budget_ = BudgetFor(width, height);
    resized_ = true;
    // What the worker was to draw for the old size is wanted no more: the rasters that wait for
    // it go with it.
    worker_.Forget();
    for (auto& [name, picture] : pictures_)
        std::erase_if(picture.rasters, [](const Raster& r) { return r.texture == nullptr; });
}

void TextureCache::EndFrame() {
    RasterWorker::Job job;
    for (int i = 0; i < kUploadsPerFrame && worker_.TakeFinished(job); ++i) Upload(job);
    // What the first frame queued, the exact rasters of its stand-ins first, is drawn from the
    // second frame on: while the first is being shown, the renderer has the machine's cores.
    if (frame_ > 1) worker_.Start();
    if (resized_) LetGoOfOldSize();
    resized_ = false;
    while (bytes_ > budget_)
        if (!LetGoOfLeastLatelyDrawn()) break;
    ++frame_;
    if (frame_ % kSweepEvery == 0) LetGoOfIdle();
}

// The first frame at a new size has drawn what it shows: the rest was drawn for the old one.
void TextureCache::LetGoOfOldSize() {
    const auto old = [this](const Raster& r) { return r.lastDrawn < frame_; };
    for (auto& [name, picture] : pictures_) {
        EraseCounted(picture.rasters, bytes_,
                     [&](const Raster& r) { return r.texture != nullptr && old(r); });
        EraseCounted(picture.turned, bytes_, old);
        if (picture.pixelsAsked < frame_) KeepPixels(picture, nullptr);
    }
}

void TextureCache::LetGoOfIdle() {
    const auto idle = [this](std::uint64_t lastDrawn) { return lastDrawn + kIdleFrames < frame_; };
    // A picture's small turns go together once none has been asked for a while: while it is
    // drawn, the textures its turns take stay, even those that hold no turn yet.
    for (auto& [name, picture] : pictures_) {
        EraseCounted(picture.rasters, bytes_,
                     [&](const Raster& r) { return r.texture != nullptr && idle(r.lastDrawn); });
        const bool turnsIdle = idle(picture.turnsFrame);
        EraseCounted(picture.turned, bytes_, [&](const Raster& r) {
            return Large(r.width, r.height) ? idle(r.lastDrawn) : turnsIdle;
        });
        if (idle(picture.pixelsAsked)) KeepPixels(picture, nullptr);
    }
}

// What may go is one of a picture's rasters, one of its large turns, all its small turns together,
// or its copy of its pixels.
bool TextureCache::LetGoOfLeastLatelyDrawn() {
    enum class Part { Upright, LargeTurn, SmallTurns, Pixels };
    Picture* owner = nullptr;
    Part part = Part::Upright;
    std::size_t index = 0;
    std::uint64_t oldest = frame_;
    const auto consider = [&](Picture& picture, Part what, std::size_t at, std::uint64_t drawn) {
        if (drawn >= oldest) return;
        owner = &picture;
        part = what;
        index = at;
        oldest = drawn;
    };
    for (auto& [name, picture] : pictures_) {
        for (std::size_t i = 0; i < picture.rasters.size(); ++i)
            if (picture.rasters[i].texture) consider(picture, Part::Upright, i, picture.rasters[i].lastDrawn);
        bool smallTurns = false;
        for (std::size_t i = 0; i < picture.turned.size(); ++i) {
            const Raster& turn = picture.turned[i];
            if (Large(turn.width, turn.height))
                consider(picture, Part::LargeTurn, i, turn.lastDrawn);
            else
                smallTurns = true;
        }
        if (smallTurns) consider(picture, Part::SmallTurns, 0, picture.turnsFrame);
        if (picture.pixels) consider(picture, Part::Pixels, 0, picture.pixelsAsked);
    }
    if (owner == nullptr) return false;
    switch (part) {
        case Part::Upright:
            EraseCountedAt(owner->rasters, bytes_, index);
            break;
        case Part::LargeTurn:
            EraseCountedAt(owner->turned, bytes_, index);
            break;
        case Part::SmallTurns:
            EraseCounted(owner->turned, bytes_, [](const Raster& r) { return !Large(r.width, r.height); });
            break;
        case Part::Pixels:
            KeepPixels(*owner, nullptr);
            break;
    }
    return true;
}

void TextureCache::TakeAllPrepared() {
    worker_.WaitUntilIdle();
    RasterWorker::Job job;
    while (worker_.TakeFinished(job)) Upload(job);
}

}  // namespace sdl2
