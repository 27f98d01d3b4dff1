// The headless back end: no window, no GL, no events of its own (a script or
// the bot feeds the input), and a fixed frame time of 1/60 s so that a run
// under one seed is the same tap for tap.

#include "engine/platform/base/Platform.h"

namespace pw {
namespace {

class HeadlessPlatform final : public Platform {
  public:
    explicit HeadlessPlatform(glm::ivec2 size) : size_(size) {}

    bool pollEvents(Input& input) override {
        input.setScreenSize(glm::vec2(size_));
        return true;
    }
    float frameDelta() override { return 1.f / 60.f; }
    void present(int) override {}
    glm::ivec2 drawableSize() const override { return size_; }
    bool hasGraphics() const override { return false; }
    std::string name() const override { return "headless"; }

  private:
    glm::ivec2 size_;
};

}  // namespace

std::unique_ptr<Platform> makeHeadlessPlatform(glm::ivec2 screenSize) {
    return std::make_unique<HeadlessPlatform>(screenSize);
}

}  // namespace pw
