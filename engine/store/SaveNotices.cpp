/*
 * Keeps one process-wide list of notices, where adding skips a text still waiting and taking hands
 * over the list and leaves it empty.
 */
#include "engine/store/SaveNotices.h"

#include <algorithm>
#include <utility>

namespace pw {
namespace {

std::vector<std::string>& pending() {
    static std::vector<std::string> notices;
    return notices;
}

}  // namespace

void addSaveNotice(std::string text) {
    auto& notices = pending();
    if (std::find(notices.begin(), notices.end(), text) == notices.end()) notices.push_back(std::move(text));
}

std::vector<std::string> takeSaveNotices() {
    return std::exchange(pending(), {});
}

}  // namespace pw
