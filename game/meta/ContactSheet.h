#pragma once
// The looks' contact sheet: every pin look and every wheel look drawn from
// the assets the game loads for it, labelled, in one PNG, so the whole
// catalogue can be checked at a glance (`pinwheel --contact-sheet PATH`).
// Drawn on the CPU, so it needs no window or GL context.

#include "game/meta/assetgen/Pixmap.h"

#include <string>
#include <vector>

namespace ContactSheet {

struct LookCell {
    std::string label;  // "PIN 7", "WHEEL 17"
    art::Pixmap image;  // the look alone, without its label
    bool complete;      // every asset of the look was found
};

/// Pin looks 1 to 27: the pin's 2D images (head on tail) beside its 3D head
/// and tail meshes, shaded, seated as in play.
std::vector<LookCell> pinCells(const std::string& assetsDir);
/// Wheel looks 0 (the grey locked look) to 24: the centre and part textures
/// on a wheel of eight parts, beside the shop's button image.
std::vector<LookCell> wheelCells(const std::string& assetsDir);

/// The six paintings, each put together from its nine parts.
std::vector<LookCell> paintingCells(const std::string& assetsDir);

/// All cells in a labelled grid.
art::Pixmap compose(const std::vector<LookCell>& pins, const std::vector<LookCell>& wheels,
                    const std::vector<LookCell>& paintings = {});

/// Writes the sheet of the assets in `assetsDir` to `path`. Returns 0, or 1
/// with a log line when an asset is missing or the file cannot be written
/// (the sheet is still written when only assets are missing).
int renderContactSheet(const std::string& assetsDir, const std::string& path);

}  // namespace ContactSheet
