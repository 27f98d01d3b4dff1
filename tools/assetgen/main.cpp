// assetgen OUTDIR [--contact-sheet PNG]: writes the game's procedural art and
// sound under OUTDIR (the build's assets folder) with a manifest of every
// file written; with --contact-sheet, also the sheet of every pin and wheel
// look drawn from what was written.

#include "game/meta/ContactSheet.h"
#include "game/meta/assetgen/AssetGenerator.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--contact-sheet")) {
        std::fprintf(stderr, "usage: assetgen OUTDIR [--contact-sheet PNG]\n");
        return 2;
    }
    const art::GenerateResult result = art::generateAssets(argv[1]);
    if (!result.ok) {
        std::fprintf(stderr, "assetgen: %s\n", result.error.c_str());
        return 1;
    }
    std::printf("assetgen: %zu files in %s\n", result.paths.size(), argv[1]);
    if (argc == 4) return ContactSheet::renderContactSheet(argv[1], argv[3]);
    return 0;
}
