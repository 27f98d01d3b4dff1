#pragma once
// A tiny 5 × 7 pixel font (digits, capitals and a few signs) for labels
// drawn straight into generated images, such as the looks' contact sheet.
// Lower-case letters print as capitals; unknown characters as blanks.

#include "game/meta/assetgen/Pixmap.h"

#include <string_view>

namespace art {

/// Draws `text` with its top-left corner at `origin`, each font pixel
/// `scale` × `scale` image pixels. Returns the width drawn in pixels.
float drawText(Pixmap& target, glm::vec2 origin, std::string_view text, float scale, Col colour);
/// The width `text` would take.
float textWidth(std::string_view text, float scale);

}  // namespace art
