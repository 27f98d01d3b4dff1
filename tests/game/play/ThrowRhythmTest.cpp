// Throws at a player's steady rhythm, not the bot's sure windows: the taps
// come every so often whatever the wheel shows, so pins go into held parts,
// into the gaps a removing wheel leaves and between obstacles. Whatever a
// pin meets, it lands or fails soon after the throw and the next pin comes.
#include "PlayFixture.h"

#include "game/core/WheelTemplates.h"
#include "game/scenes/PlayTemplates.h"

#include <algorithm>
#include <map>

using namespace playtest;

namespace {

struct Wheel {
    const char* name;
    WheelProprties definition;
};

WheelProprties coloured() {
    WheelProprties w = ordinaryWheel(2, 40);
    w.Colours = {{0.94f, 0.3f, 0.3f, 1}, {0.24f, 0.52f, 0.96f, 1}};
    return w;
}

WheelProprties hitCount() {
    WheelProprties w = ordinaryWheel(3, 40);
    w.PinHitCount = 6;
    w.PrePinsCount = 2;
    return w;
}

WheelProprties ringed(int id) {
    WheelProprties w = ordinaryWheel(id, 45);
    w._InnerObstacles.Obstacleid = 1;
    w._InnerObstacles._totalNumberofObs = 3;
    w._InnerObstacles.SpaceAmongObs = 120;
    w._InnerObstacles.ObstacleSpeedRange = "30-70";
    return w;
}

void PrintTo(const Wheel& wheel, std::ostream* out) {
    *out << wheel.name;
}

// One frame of a player who taps every `rhythm` seconds whatever the wheel
// shows: the tap when its time has come, a plain frame otherwise. Returns the
// clock as the frame began.
double tapAtRhythm(PlayScene& play, double& nextTap, float rhythm) {
    const double now = play.world.clock().time;
    if (now >= nextTap) {
        play.tap();
        nextTap += rhythm;
    } else {
        play.frame();
    }
    return now;
}

class ThrowRhythm : public testing::TestWithParam<Wheel> {};

}  // namespace

TEST_P(ThrowRhythm, EveryThrownPinLandsOrFailsWithinTwoSeconds) {
    const WheelProprties wheel = GetParam().definition;
    const LevelData level = levelOf({wheel, wheel, wheel});
    // Seconds between taps: a quick tapper, a steady one, a slow one.
    for (const float rhythm : {0.37f, 0.61f, 0.95f}) {
        SCOPED_TRACE(testing::Message() << "a tap every " << rhythm << " s");
        PlayScene play(7);
        play.start(level);
        std::map<uint64_t, std::pair<pw::Handle<pw::GameObject>, double>> flying;
        long thrown = 0;
        double nextTap = 0.5;
        for (int frame = 0; frame < 9 * 60; ++frame) {
            const double now = tapAtRhythm(play, nextTap, rhythm);
            if (Levelhandler::_Instance) {
                if (pw::GameObject* pin = play.flow().waitingPin())
                    if (auto* handler = pin->getComponent<PinHandler>(); handler && handler->enabled())
                        if (flying.emplace(pw::ObjectTable::key(pin->id()), std::pair{pw::Handle<pw::GameObject>(pin), now}).second)
                            ++thrown;
                // Won, failed or offered the revive: on to a fresh attempt.
                if (play.flow().gameOverHappened() || play.registry()._GameScreens.Revive->activeSelf())
                    play.start(level);
            }
            for (auto it = flying.begin(); it != flying.end();) {
                const pw::Handle<pw::GameObject>& pin = it->second.first;
                const auto* handler = pin ? pin->getComponent<PinHandler>() : nullptr;
                if (!pin || !handler || handler->collided()) {
                    it = flying.erase(it);
                    continue;
                }
                ASSERT_LT(play.world.clock().time - it->second.second, 2.0)
                    << "pin " << thrown << " has flown on unjudged";
                ++it;
            }
        }
        EXPECT_GE(thrown, long(9 / rhythm / 2)) << "throws kept coming";
    }
}

// A phone that cannot keep up draws at 24 to 60 frames a second, each frame
// as long as it happens to take; the physics keeps its fixed step under it.
TEST_P(ThrowRhythm, OnUnevenFramesEachPinSticksWhereItIsDrawnOrCostsOneHeart) {
    const WheelProprties wheel = GetParam().definition;
    const LevelData level = levelOf({wheel, wheel, wheel});
    const std::vector<float> uneven = {1 / 24.f, 1 / 48.f, 1 / 30.f, 1 / 60.f, 1 / 40.f, 1 / 36.f, 1 / 24.f, 1 / 55.f};
    for (const float rhythm : {0.45f, 0.7f, 0.9f, 1.1f}) {
        SCOPED_TRACE(testing::Message() << "a tap every " << rhythm << " s");
        PlayScene play(11);
        play.frameTimes = uneven;
        play.start(level);
        // Every pin thrown, by when, and whether it has been judged.
        struct Thrown {
            pw::Handle<pw::GameObject> pin;
            double at;
            bool judged;
        };
        std::vector<Thrown> thrown;
        int failed = 0, judged = 0, attempts = 1;
        double nextTap = 0.5;
        while (play.world.clock().time < 8) {
            const double now = tapAtRhythm(play, nextTap, rhythm);
            if (!Levelhandler::_Instance) continue;
            for (pw::GameObject* pin : play.world.findAllWithTag(kPinTag)) {
                const auto* handler = pin->getComponent<PinHandler>();
                if (!handler || !handler->enabled()) continue;  // waiting or placed before play
                auto it = std::find_if(thrown.begin(), thrown.end(), [&](const Thrown& t) { return t.pin.get() == pin; });
                if (it == thrown.end()) it = thrown.insert(thrown.end(), {pw::Handle<pw::GameObject>(pin), now, false});
                if (!handler->collided()) {
                    ASSERT_LT(now - it->at, 2.0) << "a pin has flown on unjudged";
                    continue;
                }
                if (it->judged) continue;
                it->judged = true;
                ++judged;
                pw::Transform* part = pin->transform().parent();
                if (!part) {
                    ++failed;
                    continue;
                }
                ASSERT_NE(part->gameObject().getComponent<RingPart>(), nullptr) << "it sticks in a part";
                // Its tip on the rim of that part's wheel, where the player saw it
                // strike (a part still growing in carries its pins with it).
                const auto* owner = part->gameObject().getComponentInParent<WheelController>();
                ASSERT_TRUE(owner && part->parent());
                const glm::vec3 centre = owner->transform().position();
                const pw::Transform& t = pin->transform();
                const glm::vec3 tip = t.position() + t.forward() * (t.lossyScale().z * playscene::kPinLength / 2);
                EXPECT_NEAR(glm::length(glm::vec2(tip.x - centre.x, tip.z - centre.z)),
                            playscene::kPartOuterRadius * part->parent()->localScale().x, 0.01f);
            }
            // Gone before it was seen judged: it landed in a part that vanishes with it.
            judged += int(std::erase_if(thrown, [](const Thrown& t) { return !t.pin && !t.judged; }));
            std::erase_if(thrown, [](const Thrown& t) { return !t.pin; });
            // Each failure has cost one heart, and the third one the attempt.
            const bool over = play.flow().gameOverHappened() || play.registry()._GameScreens.Revive->activeSelf();
            if (!over) {
                ASSERT_EQ(play.hud().PlayerHearts, std::min(failed, 2)) << failed << " failed throws";
                continue;
            }
            if (GameLevelState::currentSubLevel == 0 || play.registry()._GameScreens.Revive->activeSelf()) {
                ASSERT_EQ(failed, 3) << "the attempt failed";
            }
            play.start(level);
            failed = 0;
            ++attempts;
        }
        EXPECT_GE(judged, int(8 / rhythm / 2)) << "throws kept coming (" << attempts << " attempts)";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ThrowRhythm,
    testing::Values(Wheel{"Kind1", ordinaryWheel(1, 30)}, Wheel{"Kind2", ordinaryWheel(2, 35)}, Wheel{"Kind3", ordinaryWheel(3, 40)},
                    Wheel{"Kind4", ordinaryWheel(4, 45)}, Wheel{"Kind5", ordinaryWheel(kFirstRemovingKind, 50)},
                    Wheel{"Kind6", ordinaryWheel(kHighestWheelKind, 55)}, Wheel{"Coloured", coloured()},
                    Wheel{"HitCount", hitCount()}, Wheel{"RingedKind2", ringed(2)},
                    Wheel{"RingedKind6", ringed(kHighestWheelKind)}),
    [](const testing::TestParamInfo<Wheel>& info) { return std::string(info.param.name); });
