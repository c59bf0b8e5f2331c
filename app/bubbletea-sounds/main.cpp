// Makes the game's sounds from their recipes, each as long as the art list says.
//   bubbletea-sounds ART_LIST OUT_FOLDER
//   bubbletea-sounds --loops ART_LIST
// Writes OUT_FOLDER/<clip>.wav for every sound line of the art list; with --loops it prints the
// names of the clips the game plays as loops instead, one a line, for the check of their seams.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "scene/ArtManifest.h"
#include "tools/sounds/SoundRecipes.h"
#include "tools/sounds/WavFile.h"

namespace {

std::string ClipName(const ArtManifest::Sound& sound) {
    return sound.path.substr(sound.path.rfind('/') + 1);
}

int MakeClips(const ArtManifest& manifest, const std::string& folder) {
    std::string error;
    for (const ArtManifest::Sound& sound : manifest.sounds()) {
        const std::string name = ClipName(sound);
        const auto clip = SoundRecipes::Make(name, static_cast<double>(sound.seconds));
        if (!clip) {
            std::fprintf(stderr, "bubbletea-sounds: no recipe for the sound \"%s\"\n", sound.path.c_str());
            return 1;
        }
        if (!WavFile::Write(*clip, folder + "/" + name + ".wav", error)) {
            std::fprintf(stderr, "bubbletea-sounds: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

int PrintLoops(const ArtManifest& manifest) {
    for (const ArtManifest::Sound& sound : manifest.sounds()) {
        const std::string name = ClipName(sound);
        if (SoundRecipes::Loops(name)) std::printf("%s\n", name.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool loops = argc == 3 && std::string_view(argv[1]) == "--loops";
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: bubbletea-sounds ART_LIST OUT_FOLDER\n"
                     "       bubbletea-sounds --loops ART_LIST\n");
        return 2;
    }
    std::string error;
    const std::optional<ArtManifest> manifest = ArtManifest::Load(argv[loops ? 2 : 1], error);
    if (!manifest) {
        std::fprintf(stderr, "bubbletea-sounds: %s\n", error.c_str());
        return 1;
    }
    return loops ? PrintLoops(*manifest) : MakeClips(*manifest, argv[2]);
}
