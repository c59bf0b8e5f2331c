#pragma once

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "render/Art.h"

// Art as a test declares it: every picture readable unless named unreadable, rasterised at the
// nearest whole pixels asked for, opaque only where named so; a label's raster a quarter of its
// pixel size wide per letter and its pixel size high. It keeps what it was asked for.
class FakeArt final : public render::Art {
public:
    struct Asked {
        std::string name;
        platform::Vector2 pixels;
    };

    std::set<std::string, std::less<>> unreadable;
    std::set<std::string, std::less<>> opaque;
    std::vector<Asked> pictures;
    std::vector<Asked> teaPictures;
    std::vector<Asked> prepared;
    std::vector<LabelStyle> labels;

    Found FindPicture(std::string_view image, platform::Vector2 pixels) override {
        pictures.push_back({std::string(image), pixels});
        return Raster(image, pixels);
    }
    Found FindTeaPicture(std::string_view image, platform::Vector2 pixels) override {
        teaPictures.push_back({std::string(image), pixels});
        return Raster(image, pixels);
    }
    Found FindLabel(std::string_view text, const LabelStyle& style) override {
        labels.push_back(style);
        return {next_++, static_cast<int>(text.size()) * style.pixelSize / 4, style.pixelSize, false};
    }
    void Prepare(std::string_view image, platform::Vector2 pixels) override {
        prepared.push_back({std::string(image), pixels});
    }

private:
    Found Raster(std::string_view image, platform::Vector2 pixels) {
        if (unreadable.contains(image)) return {};
        return {next_++, static_cast<int>(std::lround(pixels.x)), static_cast<int>(std::lround(pixels.y)),
                opaque.contains(image)};
    }

    int next_ = 0;
};
