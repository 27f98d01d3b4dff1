#pragma once
// What the web build asks of the page it runs in (Emscripten): the frame loop
// on the browser's animation frames, the saved game copied to the browser's
// lasting storage (IndexedDB) after each save, the size of the page, and the
// word that the game has ended. The page itself is web/index.html.

#include <glm/vec2.hpp>

#include <functional>
#include <string>

namespace pw::browser {

/// Calls `frame` on every animation frame of the browser (about 60 a
/// second, none while the page is hidden) until it returns false. Returns at
/// once: the browser drives the loop after main() has returned.
void runFrames(std::function<bool()> frame);

/// Copies the saved game's folder to the browser's storage. Requests made
/// while a copy is under way are folded into one more copy after it.
void persistSavedGame();

/// True when the saved game stored in the browser could not be read when the
/// page opened: it is left as it is and nothing is stored this time.
bool savedGameUnreadable();

/// The page's inner size in CSS pixels.
glm::ivec2 pageSize();

/// Tells the page the game has ended (the player quit, or it failed with
/// `message`), so that it can say so.
void pageEnded(int exitCode, const std::string& message);

}  // namespace pw::browser
