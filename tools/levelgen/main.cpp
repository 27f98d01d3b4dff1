// levelgen: writes the 180 authored levels and the endless definition into
// <assets>/levels/, the same files every run, and checks them.
//   levelgen [assets-folder]      (default: assets)

#include "Curve.h"

#include "game/core/DefinitionFiles.h"
#include "game/core/LevelCheck.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::cerr << "levelgen: cannot write " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : "assets";
    std::error_code ec;
    std::filesystem::create_directories(root + "/levels", ec);
    if (ec) {
        std::cerr << "levelgen: cannot create " << root << "/levels: " << ec.message() << "\n";
        return 1;
    }
    for (int n = 1; n <= kAuthoredLevelCount; ++n)
        if (!writeFile(definitionFile(root, levelAssetPath(n)), definitionText(toJson(designLevel(n)))))
            return 1;
    if (!writeFile(definitionFile(root, kEndlessAssetPath), definitionText(toJson(designEndless()))))
        return 1;

    const std::vector<std::string> problems = checkLevels(root);
    for (const std::string& line : problems) std::cerr << line << "\n";
    if (!problems.empty()) return 1;
    std::cout << "levelgen: wrote " << kAuthoredLevelCount << " levels and the endless definition to " << root
              << "/levels\n";
    return 0;
}
