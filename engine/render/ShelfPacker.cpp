#include "engine/render/ShelfPacker.h"

namespace pw {

std::optional<glm::ivec2> ShelfPacker::place(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0 || size.x > page_.x || size.y > page_.y) return std::nullopt;
    // The lowest shelf it fits on without wasting more than a third of the
    // shelf's height.
    for (Shelf& s : shelves_)
        if (size.y <= s.height && size.y * 3 >= s.height * 2 && s.used + size.x <= page_.x) {
            const glm::ivec2 at{s.used, s.y};
            s.used += size.x;
            return at;
        }
    if (top_ + size.y > page_.y) return std::nullopt;
    shelves_.push_back({top_, size.y, size.x});
    const glm::ivec2 at{0, top_};
    top_ += size.y;
    return at;
}

}  // namespace pw
