// levelcheck: checks the level and endless definitions against every limit
// the game's code puts on them. One line per problem; exit 1 on any.
//   levelcheck [assets-folder] [--levels N]     (default: assets, 180 levels)

#include "game/core/LevelCheck.h"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string root = "assets";
    int levels = kAuthoredLevelCount;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--levels" && i + 1 < argc) {
            levels = std::atoi(argv[++i]);
            if (levels < 1) {
                std::cerr << "levelcheck: --levels needs a number of 1 or more\n";
                return 2;
            }
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: levelcheck [assets-folder] [--levels N]\n";
            return 0;
        } else {
            root = arg;
        }
    }
    const std::vector<std::string> problems = checkLevels(root, levels);
    for (const std::string& line : problems) std::cout << line << "\n";
    if (!problems.empty()) {
        std::cerr << "levelcheck: " << problems.size() << " problem(s)\n";
        return 1;
    }
    std::cout << "levelcheck: " << levels << " levels and the endless definition are sound\n";
    return 0;
}
