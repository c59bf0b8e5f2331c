#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/Resources.h"

namespace engine {

// Assets by path, registered once when the game's resource tree is read. Lookups never
// allocate: keys compare as string views.
class ResourceRegistry final : public platform::Resources {
public:
    void Add(std::string path, platform::SpriteRef sprite) { sprites_[std::move(path)] = std::move(sprite); }
    void Add(std::string path, platform::TemplateRef recipe) {
        templates_[std::move(path)] = std::move(recipe);
    }
    void Add(std::string path, platform::AudioClipRef clip) { clips_[std::move(path)] = std::move(clip); }

    platform::SpriteRef LoadSprite(std::string_view path) const override { return Find(sprites_, path); }
    platform::TemplateRef LoadTemplate(std::string_view path) const override {
        return Find(templates_, path);
    }
    platform::AudioClipRef LoadAudioClip(std::string_view path) const override { return Find(clips_, path); }
    // Every registered asset stays referenced by the registry for the whole run; there is
    // nothing to release.
    void UnloadUnusedAssets() override {}

private:
    template <class Map>
    static typename Map::mapped_type Find(const Map& map, std::string_view path) {
        auto it = map.find(path);
        return it != map.end() ? it->second : nullptr;
    }

    std::map<std::string, platform::SpriteRef, std::less<>> sprites_;
    std::map<std::string, platform::TemplateRef, std::less<>> templates_;
    std::map<std::string, platform::AudioClipRef, std::less<>> clips_;
};

}  // namespace engine
