// Every text the game reads (the resource tree's catalogue, art list, settings and remote
// template, and a scenario named on the command line) refuses a place that holds no regular file,
// or one far too large, with the usual one line and before parsing anything: a directory once
// played as an empty scenario, and /dev/zero was read until the memory ran out.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/scenario/ScenarioParser.h"
#include "engine/WholeFile.h"
#include "scene/ArtManifest.h"
#include "scene/BuildSettings.h"
#include "scene/Catalogue.h"
#include "scene/RemoteTemplate.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using Reader = std::function<bool(const std::string& path, std::string& error)>;

template <class Loaded>
Reader ReaderOf(Loaded (*load)(const std::string&, std::string&)) {
    return [load](const std::string& path, std::string& error) { return load(path, error).has_value(); };
}

TEST(UnreadableFile, EveryTextReaderRefusesWhatIsNoRegularFileOrTooLarge) {
    const TempFolder folder;
    fs::create_directory(folder / "directory");
    const Fifo fifo(folder / "fifo");
    const fs::path large = folder / "large";
    TempFolder::Write(large, "");
    fs::resize_file(large, engine::WholeFile::kLargest + 1);

    const std::vector<std::pair<const char*, Reader>> readers = {
        {"catalogue", ReaderOf(&Catalogue::Load)},
        {"art list", ReaderOf(&ArtManifest::Load)},
        {"build settings", ReaderOf(&BuildSettings::Load)},
        {"remote template", ReaderOf(&RemoteTemplate::Load)},
        {"scenario", ReaderOf(&ScenarioParser::Load)},
    };
    struct Place {
        const char* name;
        std::string path;
        const char* said;
    };
    const std::vector<Place> places = {
        {"missing", (folder / "missing").string(), ": cannot be read"},
        {"a directory", (folder / "directory").string(), ": cannot be read"},
        {"a FIFO", fifo.path().string(), ": cannot be read"},
        {"a device that never ends", "/dev/zero", ": cannot be read"},
        {"too large", large.string(), ": cannot be read: larger than 16 MiB"},
    };
    for (const auto& [reader, read] : readers)
        for (const Place& place : places) {
            SCOPED_TRACE(std::string(reader) + ", " + place.name);
            std::string error;
            EXPECT_FALSE(fifo.WithoutHanging([&] { return read(place.path, error); }));
            EXPECT_EQ(error, place.path + place.said);
        }
}

}  // namespace
