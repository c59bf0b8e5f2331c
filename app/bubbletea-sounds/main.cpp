// Makes the game's sounds from their recipes, each as long as the art list says.
//   bubbletea-sounds ART_LIST OUT_FOLDER
// Writes OUT_FOLDER/<clip>.wav for every sound line of the art list.
#include <cstdio>
#include <string>

#include "scene/ArtManifest.h"
#include "tools/sounds/SoundRecipes.h"
#include "tools/sounds/WavFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bubbletea-sounds ART_LIST OUT_FOLDER\n");
        return 2;
    }
    std::string error;
    const auto manifest = ArtManifest::Load(argv[1], error);
    if (!manifest) {
        std::fprintf(stderr, "bubbletea-sounds: %s\n", error.c_str());
        return 1;
    }
    const std::string folder = argv[2];
    for (const ArtManifest::Sound& sound : manifest->sounds()) {
        const std::string name = sound.path.substr(sound.path.rfind('/') + 1);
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
