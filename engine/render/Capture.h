#pragma once
// Screen capture: the default framebuffer's current contents as an image
// (rows top-down), and as a PNG file written atomically.

#include "engine/render/Image.h"

#include <string>

namespace pw {

/// The current frame (before present); an empty image without graphics.
Image captureScreen();
/// Writes the current frame to `path` as PNG ("path.tmp" renamed over it).
/// False, with a log line naming the path, without graphics or on a failed write.
bool captureScreenPng(const std::string& path);

}  // namespace pw
