#pragma once
// Places rectangles in a fixed page, row by row: each shelf is as tall as
// the first rectangle put on it and takes later ones of about that height
// until its width runs out. Nothing is ever taken out; a page that has
// filled up is cleared as a whole.

#include <glm/vec2.hpp>

#include <optional>
#include <vector>

namespace pw {

class ShelfPacker {
public:
    explicit ShelfPacker(glm::ivec2 pageSize) : page_(pageSize) {}

    /// The bottom-left corner given to a `size` rectangle, or nothing when
    /// the page has no room left for it.
    std::optional<glm::ivec2> place(glm::ivec2 size);
    void clear() {
        shelves_.clear();
        top_ = 0;
    }
    glm::ivec2 pageSize() const { return page_; }

private:
    struct Shelf {
        int y, height, used;
    };
    glm::ivec2 page_;
    std::vector<Shelf> shelves_;
    int top_ = 0;  // the first row no shelf holds
};

}  // namespace pw
