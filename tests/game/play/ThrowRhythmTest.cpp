// Throws at a player's steady rhythm, not the bot's sure windows: the taps
// come every so often whatever the wheel shows, so pins go into held parts,
// into the gaps a removing wheel leaves and between obstacles. Whatever a
// pin meets, it lands or fails soon after the throw and the next pin comes.
#include "PlayFixture.h"

#include "game/core/WheelTemplates.h"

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
            const double now = play.world.clock().time;
            if (now >= nextTap) {
                play.tap();
                nextTap += rhythm;
            } else {
                play.frame();
            }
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

INSTANTIATE_TEST_SUITE_P(
    Kinds, ThrowRhythm,
    testing::Values(Wheel{"Kind1", ordinaryWheel(1, 30)}, Wheel{"Kind2", ordinaryWheel(2, 35)}, Wheel{"Kind3", ordinaryWheel(3, 40)},
                    Wheel{"Kind4", ordinaryWheel(4, 45)}, Wheel{"Kind5", ordinaryWheel(kFirstRemovingKind, 50)},
                    Wheel{"Kind6", ordinaryWheel(kHighestWheelKind, 55)}, Wheel{"Coloured", coloured()},
                    Wheel{"HitCount", hitCount()}, Wheel{"RingedKind2", ringed(2)},
                    Wheel{"RingedKind6", ringed(kHighestWheelKind)}),
    [](const testing::TestParamInfo<Wheel>& info) { return std::string(info.param.name); });
