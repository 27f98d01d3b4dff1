#pragma once
// What the saved game's stores have to tell the player, in plain words: a
// damaged file that was repaired, a key file that is missing or wrong. The
// stores put a notice here when they find the trouble (the details go to the
// log); the main menu takes them once and shows them.

#include <string>
#include <vector>

namespace pw {

/// Adds a notice for the player; the same text is kept once.
void addSaveNotice(std::string text);

/// The notices so far, oldest first; taking them clears them.
std::vector<std::string> takeSaveNotices();

}  // namespace pw
