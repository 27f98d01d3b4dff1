/*
 * Checks what a copy made by instantiate shares with its source and what it gets of its own.
 * Handles to objects inside the copied tree must lead to their counterparts in the copy, while
 * handles to outside objects stay as they were. Wiring tests this for single handles, lists and
 * components, and its counter shows when copies wake. Counter keeps authored fields apart from
 * run-time state, which must start afresh in a copy.
 */
#include "Recorder.h"

#include "engine/object/RunState.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {
constexpr float kCloneFrame = 1.f / 60.f;
}

namespace {
// A component that points at objects inside and outside its own tree.
class Wiring : public Behaviour<Wiring> {
public:
    Handle<GameObject> inner;
    Handle<GameObject> outer;
    std::vector<Handle<GameObject>> list;
    Handle<Wiring> sibling;
    int value = 0;
    // An ordinary field, so it is copied too: a copy starts from its source's count and adds its
    // own wake.
    int awakeCount = 0;
    void awake() override { ++awakeCount; }
};
}  // namespace

TEST(Clone, CopiedTemplateRepointsInnerReferencesAndKeepsOuterOnes) {
    World world;
    GameObject& screen = world.createObject("Screen");
    GameObject& tmpl = world.createTemplate("Wheel");
    tmpl.setTag("wheel");
    GameObject& part = world.createObject("Part", &tmpl.transform());
    part.transform().setLocalPosition({0, 0, 1});
    auto& w = tmpl.addComponent<Wiring>();
    auto& partWiring = part.addComponent<Wiring>();
    w.inner = &part;
    w.outer = &screen;
    // Mixes an inner object, an outer one and the root itself, so handles within a container are
    // checked for both outcomes.
    w.list = {&part, &screen, &tmpl};
    w.sibling = &partWiring;
    w.value = 7;
    // Components added to a template don't wake, so the copy starts from a count of zero.
    EXPECT_EQ(w.awakeCount, 0);

    // The quaternion takes w first, so this is no rotation.
    GameObject& copy = world.instantiate(tmpl, {3, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* cw = copy.getComponent<Wiring>();
    ASSERT_NE(cw, nullptr);
    GameObject* copiedPart = &copy.transform().child(0)->gameObject();
    EXPECT_EQ(copy.name(), "Wheel(Clone)");
    EXPECT_EQ(copiedPart->name(), "Part") << "only the root gets (Clone)";
    EXPECT_EQ(copy.tag(), "wheel");
    EXPECT_TRUE(copy.activeInHierarchy());
    // Zero copied from the template plus the copy's own wake.
    EXPECT_EQ(cw->awakeCount, 1);
    EXPECT_EQ(cw->value, 7);
    EXPECT_EQ(cw->inner.get(), copiedPart);
    EXPECT_EQ(cw->outer.get(), &screen);
    EXPECT_EQ(cw->list[0].get(), copiedPart);
    EXPECT_EQ(cw->list[1].get(), &screen);
    EXPECT_EQ(cw->list[2].get(), &copy);
    EXPECT_EQ(cw->sibling.get(), copiedPart->getComponent<Wiring>());
    // The template is untouched and still points into itself.
    EXPECT_EQ(w.inner.get(), &part);
    EXPECT_FALSE(tmpl.activeInHierarchy());
    // The part sits at x 0 within the wheel, so the copy's root at x 3 puts it at 3.
    EXPECT_NEAR(copiedPart->transform().position().x, 3.f, 1e-5f);
}

TEST(Clone, LiveObjectsCanBeCopiedUnderAParent) {
    World world;
    GameObject& holder = world.createObject("Holder");
    holder.transform().setLocalPosition({0, 5, 0});
    GameObject& pin = world.createObject("Pin");
    auto& w = pin.addComponent<Wiring>();
    w.inner = &pin;
    GameObject& off = world.createObject("Off", &pin.transform());
    off.setActive(false);

    GameObject& copy = world.instantiate(pin, &holder.transform());
    EXPECT_EQ(copy.name(), "Pin(Clone)");
    EXPECT_EQ(copy.transform().parent(), &holder.transform());
    EXPECT_EQ(copy.getComponent<Wiring>()->inner.get(), &copy);
    EXPECT_FALSE(copy.transform().child(0)->gameObject().activeSelf()) << "active flags are copied";
    // The pin has no offset of its own, so under the holder at height 5 it ends up at 5.
    EXPECT_NEAR(copy.transform().position().y, 5.f, 1e-5f);
    // A copy of a copy works the same way.
    GameObject& again = world.instantiate(copy);
    // The suffix is added to the source's current name, even if that already has one.
    EXPECT_EQ(again.name(), "Pin(Clone)(Clone)");
    EXPECT_EQ(again.getComponent<Wiring>()->inner.get(), &again);
}

TEST(Clone, InactiveSourceGivesAnInactiveCopy) {
    World world;
    GameObject& a = world.createObject("a");
    a.addComponent<Wiring>();
    // Switched off only after the component has woken, which leaves a count of one to copy.
    a.setActive(false);
    GameObject& copy = world.instantiate(a);
    EXPECT_FALSE(copy.activeSelf());
    // The field was copied (the source woke once); the copy has not woken yet.
    EXPECT_EQ(copy.getComponent<Wiring>()->awakeCount, 1);
    copy.setActive(true);
    // One copied from the source plus the copy's first wake on activation.
    EXPECT_EQ(copy.getComponent<Wiring>()->awakeCount, 2);
}

namespace {
// What changes during play lives here, apart from the authored fields, so that a copy can reset it
// as a whole.
struct CounterState {
    int counted = 0;
    Handle<GameObject> last;
};
// Authored fields and run-time state side by side.
class Counter : public Behaviour<Counter>, public RunState<CounterState> {
public:
    int step = 1;
    std::string label = "counter";
    Handle<GameObject> target;
    void update() override {
        counted += step;
        // Gives the source a non-empty handle, so an empty one in the copy shows a real reset.
        last = target;
    }
};
}  // namespace

TEST(Clone, ACopyKeepsAuthoredFieldsAndStartsItsRunTimeStateAfresh) {
    World world;
    GameObject& source = world.createObject("Counter");
    auto& counter = source.addComponent<Counter>();
    counter.step = 3;
    counter.label = "pins";
    counter.target = &source;
    world.runFrame(kCloneFrame);
    world.runFrame(kCloneFrame);
    // Two frames at step 3.
    ASSERT_EQ(counter.counted, 6);

    GameObject& copy = world.instantiate(source);
    auto* copied = copy.getComponent<Counter>();
    EXPECT_EQ(copied->step, 3);
    EXPECT_EQ(copied->label, "pins");
    // The source targets itself, so the copy must target itself as well.
    EXPECT_EQ(copied->target.get(), &copy) << "authored handles are re-pointed";
    EXPECT_EQ(copied->counted, 0);
    EXPECT_FALSE(copied->last);
    world.runFrame(kCloneFrame);
    EXPECT_EQ(copied->counted, 3);
    // The shared frame adds 3 to each: the copy goes from 0 to 3 and the source from 6 to 9, so
    // their states are separate.
    EXPECT_EQ(counter.counted, 9);
}
