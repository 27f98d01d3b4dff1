// A template copy of each play component keeps the fields its scene builder
// set, and starts its run-time state afresh even when copied from a live
// object that has been running.
#include "engine/object/World.h"
#include "engine/render/Animator.h"
#include "game/play/InfiniteLevelScoreHandler.h"
#include "game/play/InfiniteWheelHandler.h"
#include "game/play/Levelhandler.h"
#include "game/play/ObstacleController.h"
#include "game/play/OstacleCreator.h"
#include "game/play/PinHandler.h"
#include "game/play/RingPart.h"
#include "game/play/WheelController.h"
#include "game/screens/AutoRotation.h"
#include "game/screens/CameraZoom.h"

#include <gtest/gtest.h>

#include <functional>

using pw::GameObject;
using pw::World;

namespace {

// A table drives one parameterised test: each row names a component, fills it on a source object
// and then inspects the copy that World::instantiate makes. The source has one child, and the
// check receives the copy's own child, so comparing a reference with it proves that the reference
// was redirected into the copied tree. Fields set up by a scene builder must survive, while lists,
// counters and progress gathered during play must be back at their defaults. Filling has to come
// before copying, and no frame runs in between or afterwards. A new component is covered by adding
// a row.
struct CopyCase {
    const char* component;
    // Adds the component to `source` with every authored field set away from
    // its default, and checks that `copy` (of `source`) has them.
    std::function<void(GameObject& source, GameObject& inner)> author;
    std::function<void(GameObject& copy, GameObject& copiedInner)> check;
};

// The table is a function-local static, built on the first call, so it is ready whenever the
// suite's registration asks for it.
const std::vector<CopyCase>& cases() {
    static const std::vector<CopyCase> all = {
        {"WheelController",
         [](GameObject& s, GameObject& inner) {
             auto& w = s.addComponent<WheelController>();
             w._Parts = {&inner};
             w.Wheels = {&inner, &inner};
             w._Treasure = &inner;
             // This list and the hit count below stand for a wheel in play, and the copy must drop
             // both. The three fields above are authored and must be kept.
             w._EXistingWheels = {&inner};
             w._WheelPinHitCount = 4;
         },
         [](GameObject& c, GameObject& inner) {
             auto* w = c.getComponent<WheelController>();
             // Here inner is the copy's child, so a reference still pointing at the source's child
             // would fail. Using at() makes an empty list throw instead of being read out of
             // range.
             EXPECT_EQ(w->_Parts.at(0).get(), &inner);
             EXPECT_EQ(w->Wheels.size(), 2u);
             EXPECT_EQ(w->_Treasure.get(), &inner);
             EXPECT_TRUE(w->_EXistingWheels.empty()) << "run-time state starts afresh";
             EXPECT_EQ(w->_WheelPinHitCount, 0);
         }},
        {"RingPart",
         [](GameObject& s, GameObject&) {
             auto& r = s.addComponent<RingPart>();
             r._HasCollided = true;
             r.fadeSpeed = 3;
         },
         [](GameObject& c, GameObject&) {
             auto* r = c.getComponent<RingPart>();
             // Unlike the hit count of a wheel, this flag is kept by a copy, so a part copied
             // after it was struck still counts as struck.
             EXPECT_TRUE(r->_HasCollided);
             EXPECT_EQ(r->fadeSpeed, 3);
         }},
        {"AutoRotation",
         [](GameObject& s, GameObject&) {
             auto& a = s.addComponent<AutoRotation>();
             a.Xpeed = 1;
             a.Yspeed = 2;
             a.Zspeed = 3;
             // A raw pointer to the source's own transform. If it were copied as it is, the copy
             // would hold on to another object's transform, so it must come out null.
             a.mTransform = &s.transform();
         },
         [](GameObject& c, GameObject&) {
             auto* a = c.getComponent<AutoRotation>();
             EXPECT_EQ(glm::vec3(a->Xpeed, a->Yspeed, a->Zspeed), glm::vec3(1, 2, 3));
             EXPECT_EQ(a->mTransform, nullptr) << "never the source's transform";
         }},
        {"CameraZoom",
         [](GameObject& s, GameObject&) { s.addComponent<CameraZoom>()._CanZoom = true; },
         [](GameObject& c, GameObject&) {
             EXPECT_TRUE(c.getComponent<CameraZoom>()->_CanZoom);
             // Permission to zoom is authored and kept, but having arrived belongs to a run and
             // must not be.
             EXPECT_FALSE(c.getComponent<CameraZoom>()->arrived());
         }},
        {"Levelhandler",
         [](GameObject& s, GameObject&) {
             auto& l = s.addComponent<Levelhandler>();
             l.PinCount = 5;
             l.WheelArray = {1, 2};
         },
         [](GameObject& c, GameObject&) {
             auto* l = c.getComponent<Levelhandler>();
             // Both fields are filled during play, so nothing set on the source may survive.
             EXPECT_EQ(l->PinCount, 0);
             EXPECT_TRUE(l->WheelArray.empty());
         }},
        {"ObstacleController",
         [](GameObject& s, GameObject&) {
             auto& o = s.addComponent<ObstacleController>();
             o.ObstacleID = 2;
             o._SpeedRange = "10-20";
             o.RepeatingTime = "3";
             o.WaitingTime = "1-2";
             o.RepeatingIntervalsWaitTime = "4";
             // The same range as the text in _SpeedRange, but as numbers. The copy keeps the text
             // and starts with this list empty.
             o.SpeedRangeList = {10, 20};
         },
         [](GameObject& c, GameObject&) {
             auto* o = c.getComponent<ObstacleController>();
             EXPECT_EQ(o->ObstacleID, 2);
             EXPECT_EQ(o->_SpeedRange, "10-20");
             EXPECT_EQ(o->RepeatingTime, "3");
             EXPECT_EQ(o->WaitingTime, "1-2");
             EXPECT_EQ(o->RepeatingIntervalsWaitTime, "4");
             EXPECT_TRUE(o->SpeedRangeList.empty());
         }},
        {"OstacleCreator",
         [](GameObject& s, GameObject& inner) {
             auto& o = s.addComponent<OstacleCreator>();
             o._ListOfObstacles = {&inner, &inner, &inner};
             o.PathIndicator = &inner;
         },
         [](GameObject& c, GameObject& inner) {
             auto* o = c.getComponent<OstacleCreator>();
             EXPECT_EQ(o->_ListOfObstacles.size(), 3u);
             EXPECT_EQ(o->PathIndicator.get(), &inner);
             // No frame has run since the copy was made, so it must not have a set yet, and it
             // must not refer to one of the source's.
             EXPECT_EQ(o->innerSet(), nullptr);
         }},
        {"PinHandler",
         [](GameObject& s, GameObject&) {
             auto& p = s.addComponent<PinHandler>();
             p.Speed = 42;
             p._NormalWheelhitMaterial = std::make_shared<pw::Material>();
             // Both fields share one material, which lets the check see whether the copy keeps
             // them pointing at the same object.
             p._SkullWheelhitMaterial = p._NormalWheelhitMaterial;
             p.setEnabled(false);  // a waiting pin
         },
         [](GameObject& c, GameObject&) {
             auto* p = c.getComponent<PinHandler>();
             EXPECT_EQ(p->Speed, 42);
             // Checked before the comparison below, which two null pointers would also pass.
             EXPECT_NE(p->_NormalWheelhitMaterial, nullptr);
             EXPECT_EQ(p->_SkullWheelhitMaterial, p->_NormalWheelhitMaterial) << "materials are shared";
             // The enabled flag is part of what is copied: a template with a waiting pin must
             // yield pins that are waiting too.
             EXPECT_FALSE(p->enabled());
             EXPECT_FALSE(p->collided());
         }},
        {"InfiniteWheelHandler",
         [](GameObject& s, GameObject& inner) {
             auto& w = s.addComponent<InfiniteWheelHandler>();
             w._Colours = {glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 1)};
             w.Direction = -1;
             w.PinHolder = &inner;
             w._Parts = {&inner};
             // From here on the fields describe a run in progress. The colours, direction, holder
             // and parts above are set up once and belong to the template.
             w.CurrentColors = {glm::vec4(1, 0, 0, 1)};
             w.CurrentPins = {&inner};
             w.angles = {90};
             w.Speed = 40;
             w.CurrentLevel = 3;
             w.HasReviveUsed = true;
         },
         [](GameObject& c, GameObject& inner) {
             auto* w = c.getComponent<InfiniteWheelHandler>();
             EXPECT_EQ(w->_Colours.size(), 2u);
             EXPECT_EQ(w->Direction, -1);
             EXPECT_EQ(w->PinHolder.get(), &inner);
             EXPECT_EQ(w->_Parts.at(0).get(), &inner);
             EXPECT_TRUE(w->CurrentColors.empty()) << "a copy starts a run afresh";
             EXPECT_TRUE(w->CurrentPins.empty());
             EXPECT_TRUE(w->angles.empty());
             EXPECT_EQ(w->Speed, 0);
             EXPECT_EQ(w->CurrentLevel, 0);
             EXPECT_FALSE(w->HasReviveUsed);
         }},
        {"InfiniteLevelScoreHandler",
         [](GameObject& s, GameObject& inner) {
             auto& h = s.addComponent<InfiniteLevelScoreHandler>();
             h.NormalWheel = &inner;
             h.TutorialText = &inner;
             h.Score = 17;
         },
         [](GameObject& c, GameObject& inner) {
             auto* h = c.getComponent<InfiniteLevelScoreHandler>();
             EXPECT_EQ(h->NormalWheel.get(), &inner);
             EXPECT_EQ(h->TutorialText.get(), &inner);
             EXPECT_EQ(h->Score, 0);
             // The threshold has to start over together with the score. With the source's 17
             // points carried along, a new run would begin beyond its first change at 5.
             EXPECT_EQ(h->nextScoreToChangeLevel(), 5);
         }},
        {"Animator",
         [](GameObject& s, GameObject&) {
             pw::AnimationClip clip;
             clip.name = "open";
             clip.curves.push_back({"", pw::AnimationCurve::Property::Scale, {{0, {1, 1, 1}}, {1, {2, 2, 2}}}});
             auto& a = s.addComponent<pw::Animator>();
             a.addClip("Open", clip);
             a.setTrigger("Open");
             // The curve has keys at 0 and 1, so advancing by 0.5 leaves the source halfway
             // through its clip when it is copied.
             a.advance(0.5f);
         },
         [](GameObject& c, GameObject&) {
             auto* a = c.getComponent<pw::Animator>();
             // The clip itself is authored and stays available under its trigger, although the
             // playback is dropped.
             EXPECT_TRUE(a->hasTrigger("Open"));
             EXPECT_EQ(a->currentTrigger(), "") << "a copy starts with no clip playing";
         }},
    };
    return all;
}

// The fixture adds nothing of its own; it only carries the table row to the test.
class ComponentCopy : public testing::TestWithParam<CopyCase> {};

}  // namespace

TEST_P(ComponentCopy, KeepsAuthoredFieldsAndStartsRunTimeStateAfresh) {
    const CopyCase& c = GetParam();
    World world;
    // Built as a live object, not a template: its state is set as if it had
    // been running, and the copy must not take that along.
    GameObject& source = world.createObject(c.component);
    // Switched off before the row adds its component, so the component joins an inactive object.
    source.setActive(false);
    // Inner must hang under the source: only then is it copied along with it, giving references to
    // it a counterpart to be redirected to.
    GameObject& inner = world.createObject("Inner", &source.transform());
    c.author(source, inner);
    GameObject& copy = world.instantiate(source);
    // Inner is the first child the source gets, so its counterpart is child 0 of the copy.
    c.check(copy, copy.transform().child(0)->gameObject());
}

// Each test is named after its component. GoogleTest accepts only unique names made of letters,
// digits and underscores, so a second row for the same component needs a different name.
INSTANTIATE_TEST_SUITE_P(PlayComponents, ComponentCopy, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.component); });
