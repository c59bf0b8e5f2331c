#include "app/bubbletea-fuzz/ReaderTargets.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/scenario/ScenarioParser.h"
#include "backends/sdl2/RasterFolder.h"
#include "backends/sdl2/RasterWorker.h"
#include "engine/WholeFile.h"
#include "scene/ArtManifest.h"
#include "scene/BuildSettings.h"
#include "scene/Catalogue.h"
#include "scene/RemoteTemplate.h"

namespace {

// Far past any sensible coordinate or reading, yet far from where float arithmetic on it (a
// shake's swing added, a drag's steps) runs out of range.
constexpr double kRoomy = 1e6;

bool Positive(float value) {
    return std::isfinite(value) && value > 0.0f;
}
bool Roomy(double value) {
    return std::isfinite(value) && std::abs(value) <= kRoomy;
}

std::string CatalogueNonsense(const Catalogue& catalogue) {
    if (catalogue.teas().empty() || catalogue.toppings().empty() || catalogue.backgrounds().empty())
        return "an empty list of teas, toppings or backgrounds";
    for (const Catalogue::Topping& topping : catalogue.toppings())
        if (!Positive(topping.size)) return "topping " + std::to_string(topping.id) + " has no usable size";
    return {};
}

std::string ArtNonsense(const ArtManifest& art) {
    for (const ArtManifest::Picture& picture : art.pictures())
        if (!Positive(picture.size.x) || !Positive(picture.size.y))
            return picture.path + " has no usable size";
    for (const ArtManifest::Sound& sound : art.sounds())
        if (!Positive(sound.seconds)) return sound.path + " has no usable length";
    return {};
}

std::string SettingsNonsense(const BuildSettings& settings) {
    if (settings.adMediationAppKey.empty() || settings.appOpenAdUnitId.empty() ||
        settings.attributionLevelStartToken.empty())
        return "an empty service identifier";
    if (settings.notificationDays < 0 || settings.notificationDays > 366)
        return "a reminder day count out of range";
    // The reminders draw one text for every time of every day.
    if (settings.notificationDays > 0 && !settings.notificationTimes.empty() &&
        settings.notifications.empty())
        return "reminder times without a reminder text";
    return {};
}

std::string RemoteNonsense(const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : values)
        if (key.empty()) return "an empty key";
    return {};
}

std::string ScenarioNonsense(const Scenario& scenario) {
    using Kind = ScenarioStep::Kind;
    for (const ScenarioStep& step : scenario.steps) {
        const std::string where = "line " + std::to_string(step.line) + " ";
        if (!Roomy(step.amount)) return where + "holds an amount out of range";
        for (const platform::Vector3& v : {step.vector, step.to})
            if (!Roomy(v.x) || !Roomy(v.y) || !Roomy(v.z))
                return where + "holds a point or reading out of range";
        // The trace recorder catches up on every probe due in a frame, one by one.
        if (step.kind == Kind::Probe && step.amount != 0.0 && step.amount < 0.001)
            return where + "probes more often than a thousand times a second";
        if (step.count < 0) return where + "holds a negative count";
    }
    return {};
}

// A reader from memory, and the checks of what it loaded.
template <auto Parse, auto Nonsense>
ReadOutcome Read(std::string_view text, std::string_view fileName) {
    std::string error;
    const auto value = Parse(text, fileName, error);
    if (!value) return ReadOutcome{false, std::move(error), {}};
    return ReadOutcome{true, {}, Nonsense(*value)};
}

// The rasters are small, so that most damage lands in the header, and not square, so that a width
// and a height taken for each other show.
constexpr int kRasterWidth = 6;
constexpr int kRasterHeight = 4;
// A shipped picture, as the game keeps it drawn.
constexpr const char* kRasterPicture = "art/cup/loading-cup.svg";

// The reader takes a raster only in the exact form the game writes: what it loads, written
// again, gives the bytes it was read from.
ReadOutcome ReadRaster(std::string_view bytes, std::string_view) {
    const sdl2::Surface raster = sdl2::RasterFolder::Decode(bytes, kRasterWidth, kRasterHeight);
    if (!raster) return ReadOutcome{false, {}, {}};
    const bool same = sdl2::RasterFolder::Encode(*raster) == bytes;
    return ReadOutcome{true, {}, same ? "" : "a raster it would not have written"};
}

std::optional<FuzzTarget::Sample> RasterSample(const std::string& resourceDir, std::string& error) {
    const std::string path = resourceDir + "/" + kRasterPicture;
    const std::optional<std::string> svg = engine::WholeFile::Read(path, error);
    if (!svg) return std::nullopt;
    const sdl2::Surface raster = sdl2::RasterWorker::Rasterise(std::vector<char>(svg->begin(), svg->end()),
                                                               kRasterWidth, kRasterHeight);
    std::string bytes = raster ? sdl2::RasterFolder::Encode(*raster) : std::string();
    if (bytes.empty()) {
        error = path + ": cannot be drawn as a raster to keep";
        return std::nullopt;
    }
    return FuzzTarget::Sample{"rasters/loading-cup.raster", std::move(bytes)};
}

std::optional<FuzzTarget::Sample> Sample(const std::string& resourceDir, const std::string& name,
                                         std::string& error) {
    const std::optional<std::string> text = engine::WholeFile::Read(resourceDir + "/" + name, error);
    if (!text) return std::nullopt;
    return FuzzTarget::Sample{name, *text};
}

std::optional<std::vector<FuzzTarget::Sample>> Scenarios(const std::string& resourceDir, std::string& error) {
    std::vector<std::string> names;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(resourceDir + "/scenarios", failed))
        if (entry.path().extension() == ".txt")
            names.push_back("scenarios/" + entry.path().filename().string());
    if (failed || names.empty()) {
        error = resourceDir + "/scenarios: holds no scenario";
        return std::nullopt;
    }
    // The directory's order differs between machines; a seed must give the same run everywhere.
    std::sort(names.begin(), names.end());
    std::vector<FuzzTarget::Sample> samples;
    for (const std::string& name : names) {
        auto sample = Sample(resourceDir, name, error);
        if (!sample) return std::nullopt;
        samples.push_back(std::move(*sample));
    }
    return samples;
}

}  // namespace

std::optional<std::vector<FuzzTarget>> ReaderTargets(const std::string& resourceDir, std::string& error) {
    const auto catalogue = Sample(resourceDir, "catalogue.txt", error);
    const auto art = catalogue ? Sample(resourceDir, "art.txt", error) : std::nullopt;
    const auto settings = art ? Sample(resourceDir, "settings.txt", error) : std::nullopt;
    const auto remote = settings ? Sample(resourceDir, "remote-config.txt", error) : std::nullopt;
    const auto scenarios = remote ? Scenarios(resourceDir, error) : std::nullopt;
    const auto raster = scenarios ? RasterSample(resourceDir, error) : std::nullopt;
    if (!raster) return std::nullopt;

    std::vector<FuzzTarget> targets;
    targets.push_back({"catalogue", {*catalogue}, Read<Catalogue::Parse, CatalogueNonsense>});
    targets.push_back({"art", {*art}, Read<ArtManifest::Parse, ArtNonsense>});
    targets.push_back({"settings", {*settings}, Read<BuildSettings::Parse, SettingsNonsense>});
    targets.push_back({"remote", {*remote}, Read<RemoteTemplate::Parse, RemoteNonsense>});
    targets.push_back({"scenario", *scenarios, Read<ScenarioParser::Parse, ScenarioNonsense>});
    targets.push_back({"raster", {*raster}, ReadRaster, false});
    return targets;
}
