/*
 * Plays one seeded endless run with the bot and draws the results of many runs as a bar chart.
 * Each pass of the loop lets the bot press, runs a frame, lets the bot release, and then checks
 * for an end. Score and stage are read from the scene's own handlers after the loop, so the scene
 * must still be loaded then.
 */
#include "game/bot/EndlessRun.h"

#include "engine/object/World.h"
#include "engine/platform/base/Log.h"
#include "engine/render/Image.h"
#include "engine/time/Random.h"
#include "game/bot/EndlessBot.h"
#include "game/play/InfiniteLevelScoreHandler.h"
#include "game/play/InfiniteWheelHandler.h"
#include "game/scenes/InfiniteModeScene.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdlib>

namespace {

/// A run with no landing for this long has stalled.
constexpr double kStallSeconds = 40;

// The handle is tested first, so a screen that is not there counts as not shown.
bool shown(const pw::Handle<pw::GameObject>& screen) {
    return screen && screen->activeSelf();
}

}  // namespace

EndlessResult playEndless(pw::World& world, const std::function<bool()>& frame, uint32_t seed, float maxSeconds) {
    // Seeding comes before the load, so random draws made while the scene loads follow the seed
    // too.
    pw::Random::seed(seed);
    world.loadSceneNow(kInfiniteModeSceneName);
    EndlessBot bot(world);
    // Every throw in the log, for tuning the bot.
    bot.verbose = std::getenv("PINWHEEL_BOT_VERBOSE") != nullptr;
    // Taken after the load, so that both time limits and the reported seconds are measured from
    // here.
    const double start = world.clock().time;
    double lastLanding = start;
    long landings = 0;
    EndlessResult result;
    for (;;) {
        bot.beforeFrame();
        if (!frame()) break;
        bot.afterFrame();
        const InfiniteWheelHandler* wheel = InfiniteWheelHandler::Instance.get();
        // The revive offer ends the run just as the failed screen does. Only this exit sets
        // `failed`; a stall, the time limit or a closed window leaves it false.
        if (wheel && (shown(wheel->Revive) || shown(wheel->LevelFailed))) {
            result.failed = true;
            break;
        }
        const double now = world.clock().time;
        // Only a landing restarts the stall timer; throws that fail do not.
        if (bot.stats().landings != landings) {
            landings = bot.stats().landings;
            lastLanding = now;
        }
        if (now - lastLanding > kStallSeconds) {
            pw::log::warn("bot: the endless run stalled: no landing for {} s", kStallSeconds);
            break;
        }
        // Checked after the frame, so even a limit of zero plays one frame.
        if (now - start > double(maxSeconds)) break;
    }
    // Either handler may be missing, and its field then keeps the default.
    if (const InfiniteLevelScoreHandler* score = InfiniteLevelScoreHandler::_instance.get()) result.score = score->Score;
    if (const InfiniteWheelHandler* wheel = InfiniteWheelHandler::Instance.get()) result.stage = wheel->CurrentLevel;
    result.throws = bot.stats().throws;
    result.seconds = world.clock().time - start;
    return result;
}

pw::Image plotEndlessRuns(const std::vector<EndlessResult>& runs) {
    constexpr int W = EndlessChart::kWidth, H = EndlessChart::kHeight, margin = 20;
    pw::Image image;
    image.width = W;
    image.height = H;
    image.rgba.assign(size_t(W) * size_t(H) * 4, 255);
    // Fills a rectangle clipped to the image; x1 and y1 are exclusive, so a bar of no height draws
    // nothing.
    const auto fill = [&](int x0, int y0, int x1, int y1, glm::vec3 c) {
        for (int y = std::max(0, y0); y < std::min(H, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(W, x1); ++x) {
                uint8_t* p = &image.rgba[(size_t(y) * size_t(W) + size_t(x)) * 4];
                p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = 255;
            }
    };
    // The floor of 100 keeps low scores from filling the chart and keeps the division in yOf away
    // from zero.
    int top = 100;
    for (const EndlessResult& r : runs) top = std::max(top, r.score);
    const float plotHeight = float(H - 2 * margin);
    // Rows count downwards: a score of 0 lies on the axis at H - margin, and the top score reaches
    // row `margin`.
    const auto yOf = [&](int score) { return H - margin - int(plotHeight * float(score) / float(top)); };
    // The stage thresholds, and the axis.
    for (int s = 5; s <= top; s += 10) fill(margin, yOf(s), W - margin, yOf(s) + 1, glm::vec3(0.82f));
    fill(margin, H - margin, W - margin, H - margin + 2, glm::vec3(0.2f));
    // At least one slot, so an empty list still yields the grid and the axis without dividing by
    // zero.
    const int n = std::max(1, int(runs.size()));
    const float slot = float(W - 2 * margin) / float(n);
    for (int k = 0; k < int(runs.size()); ++k) {
        // The colour shifts from blue to orange with the stage: stage 5 is halfway, and 10 or more
        // is fully orange.
        const float t = float(std::min(runs[size_t(k)].stage, 10)) / 10.f;
        const glm::vec3 colour = glm::mix(glm::vec3(0.0f, 0.45f, 0.70f), glm::vec3(0.84f, 0.37f, 0.0f), t);
        // Leaves 15 % of the slot free on each side: with a slot of 10, the first bar runs from 21
        // up to 28.
        const int x0 = margin + int(slot * float(k) + slot * 0.15f), x1 = margin + int(slot * float(k + 1) - slot * 0.15f);
        fill(x0, yOf(runs[size_t(k)].score), x1, H - margin, colour);
    }
    return image;
}
