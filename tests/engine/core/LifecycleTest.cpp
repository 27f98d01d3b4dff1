/*
 * Pins down the order in which a World calls component hooks, and when objects die, by comparing
 * the lines that Recorders write into a shared HookLog. Most tests build a few objects, run a
 * frame to get the first start() out of the way, clear the log, make one change and compare what
 * follows. Helper components destroy, move or create objects from inside their own hooks, where
 * the world is still walking its objects. Handles are taken before a destroy, since plain
 * references dangle afterwards.
 */
#include "Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pw;
using pw::test::HookLog;
using pw::test::Recorder;
using Lines = std::vector<std::string>;

namespace {
constexpr float kFrame = 1.f / 60.f;

// Spawns a copy of a template from inside its update, once.
class Spawner : public Behaviour<Spawner> {
public:
    Handle<GameObject> source;
    HookLog* log = nullptr;
    Handle<GameObject> spawned;
    void update() override {
        // The handle doubles as the "done" flag: it is empty until the first spawn and tests true
        // while the copy lives.
        if (spawned || !source) return;
        log->add("spawner", "before-spawn");
        // The lines before and after this call bracket whatever hooks run inside it, which is how
        // the test sees that the copy wakes before instantiate returns.
        spawned = &World::current().instantiate(*source);
        log->add("spawner", "after-spawn");
    }
};
}  // namespace

TEST(Lifecycle, HooksRunInOrderAcrossTheFirstFrames) {
    HookLog log;
    World world;
    GameObject& a = world.createObject("a");
    a.addComponent<Recorder>(&log, "a");
    // Adding a component to an active object wakes and enables it inside addComponent; start() is
    // left for the first frame.
    EXPECT_EQ(log.lines, (Lines{"a.awake", "a.onEnable"}));
    log.clear();
    world.runFrame(kFrame);
    world.runFrame(kFrame);
    EXPECT_EQ(log.lines, (Lines{"a.start", "a.update", "a.lateUpdate", "a.update", "a.lateUpdate"}));
}

TEST(Lifecycle, CopySpawnedDuringAFrameWakesBeforeTheSpawnReturnsAndStartsBeforeItsFirstStep) {
    HookLog log;
    World world;
    GameObject& tmpl = world.createTemplate("Coin");
    tmpl.addComponent<Recorder>(&log, "coin");
    EXPECT_TRUE(log.lines.empty()) << "a template never wakes";
    GameObject& spawner = world.createObject("spawner");
    auto& s = spawner.addComponent<Spawner>();
    s.source = &tmpl;
    s.log = &log;

    world.runFrame(kFrame);
    // The copy gets neither start() nor lateUpdate() in the frame that made it, although it was
    // made during update, before the late step.
    EXPECT_EQ(log.lines, (Lines{"spawner.before-spawn", "coin.awake", "coin.onEnable", "spawner.after-spawn"}));
    log.clear();
    world.runFrame(kFrame);
    EXPECT_EQ(log.lines, (Lines{"coin.start", "coin.update", "coin.lateUpdate"}));
    EXPECT_EQ(s.spawned->name(), "Coin(Clone)");
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    HookLog log;
    World world;
    GameObject& a = world.createObject("a");
    a.addComponent<Recorder>(&log, "a");
    GameObject& child = world.createObject("child", &a.transform());
    child.addComponent<Recorder>(&log, "child");
    world.runFrame(kFrame);
    log.clear();

    // Taken while both objects live: after the next frame `a` and `child` are dangling references,
    // and only the handles can be asked.
    Handle<GameObject> ha(&a), hc(&child);
    world.destroy(a);
    EXPECT_TRUE(ha) << "still alive until the frame ends";
    world.runFrame(kFrame);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hc) << "children go with their parent";
    // The frame still stepped it, then tore the whole tree down.
    EXPECT_EQ(log.lines, (Lines{"a.update", "child.update", "a.lateUpdate", "child.lateUpdate", "a.onDisable",
                                "a.onDestroy", "child.onDisable", "child.onDestroy"}));
    // Counts what the handles can't show: nothing is left in the world once the tree is gone.
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Lifecycle, DelayedAndImmediateDestroy) {
    World world;
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b");
    Handle<GameObject> ha(&a), hb(&b);
    world.destroy(a, 0.1f);
    // Unlike destroy(), this has freed `b` by the time it returns, so its handle is checked before
    // any frame runs.
    world.destroyImmediate(b);
    EXPECT_FALSE(hb);
    for (int i = 0; i < 5; ++i) world.runFrame(kFrame);  // 0.083 s
    EXPECT_TRUE(ha);
    world.runFrame(kFrame);  // 0.1 s
    EXPECT_FALSE(ha);
}

TEST(Lifecycle, DeactivatingDisablesTheSubtreeAndReactivatingEnablesItAgain) {
    HookLog log;
    World world;
    GameObject& parent = world.createObject("p");
    GameObject& child = world.createObject("c", &parent.transform());
    child.addComponent<Recorder>(&log, "c");
    world.runFrame(kFrame);
    log.clear();

    // Only the parent's own flag changes. The child keeps activeSelf and loses activeInHierarchy,
    // which is what decides whether its hooks run.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    world.runFrame(kFrame);
    parent.setActive(true);
    world.runFrame(kFrame);
    // The frame run while inactive adds no line, and coming back brings onEnable without a second
    // awake or start.
    EXPECT_EQ(log.lines, (Lines{"c.onDisable", "c.onEnable", "c.update", "c.lateUpdate"}));
}

TEST(Lifecycle, ObjectCreatedInactiveWakesWhenFirstActivated) {
    HookLog log;
    World world;
    GameObject& parent = world.createObject("p");
    parent.setActive(false);
    GameObject& child = world.createObject("c", &parent.transform());
    auto& rec = child.addComponent<Recorder>(&log, "c");
    EXPECT_TRUE(log.lines.empty());
    // Disabled before it has ever woken, so no onDisable is due: that hook answers an earlier
    // onEnable.
    rec.setEnabled(false);
    parent.setActive(true);
    EXPECT_EQ(log.lines, (Lines{"c.awake"})) << "a disabled component wakes but is not enabled";
    rec.setEnabled(true);
    EXPECT_EQ(log.lines, (Lines{"c.awake", "c.onEnable"}));
}

TEST(Handles, TestFalseOnceTheObjectOrComponentIsGone) {
    World world;
    GameObject& a = world.createObject("a");
    HookLog log;
    Recorder& r = a.addComponent<Recorder>(&log, "a");
    Handle<GameObject> ho(&a);
    Handle<Recorder> hr(&r);
    // A handle to a base class made from one to the derived class; both must turn false together.
    Handle<Component> hbase = hr;
    EXPECT_EQ(ho.get(), &a);
    EXPECT_EQ(hbase.get(), &r);
    // Destroys the component alone. Its object has to live on, with the component gone from its
    // look-ups as well as from the handles.
    world.destroy(r);
    world.runFrame(kFrame);
    EXPECT_FALSE(hr);
    EXPECT_FALSE(hbase);
    EXPECT_TRUE(ho);
    EXPECT_EQ(a.getComponent<Recorder>(), nullptr);

    world.destroyImmediate(a);
    EXPECT_FALSE(ho);
    // A new object may reuse the slot; the old handle must not see it.
    GameObject& b = world.createObject("b");
    // Asked again on purpose: the check above ran while the slot was still free, this one runs
    // after a new object may have taken it.
    EXPECT_FALSE(ho);
    EXPECT_EQ(Handle<GameObject>(&b).get(), &b);
    EXPECT_FALSE(Handle<GameObject>());
}

TEST(Find, ByNamePathTagAndTypeSeeActiveObjectsOnly) {
    HookLog log;
    World world;
    GameObject& hud = world.createObject("Canvas");
    GameObject& back = world.createObject("Back", &hud.transform());
    back.setTag("button");
    GameObject& hidden = world.createObject("Hidden", &hud.transform());
    hidden.setTag("button");
    hidden.addComponent<Recorder>(&log, "h");
    hidden.setActive(false);
    // Shares its name with an active object and carries a Recorder, so a search that looked at
    // templates would have something wrong to find.
    world.createTemplate("Back").addComponent<Recorder>(&log, "t");

    EXPECT_EQ(world.find("Back"), &back);
    EXPECT_EQ(world.find("Canvas/Back"), &back);
    // A leading slash ties the path to a root object, while the same name without it is found at
    // any depth.
    EXPECT_EQ(world.find("/Back"), nullptr) << "not a root";
    EXPECT_EQ(world.find("Hidden"), nullptr);
    EXPECT_EQ(world.findWithTag("button"), &back);
    EXPECT_EQ(world.findAllWithTag("button").size(), 1u);
    EXPECT_EQ(world.findObjectOfType<Recorder>(), nullptr) << "inactive objects and templates are not found";
    // Searching from a transform follows other rules than searching the world: a caller holding
    // the parent can reach a child that is switched off.
    EXPECT_EQ(hud.transform().find("Hidden"), &hidden.transform()) << "children look-ups see inactive ones";
    EXPECT_EQ(hud.getComponentInChildren<Recorder>(true), hidden.getComponent<Recorder>());
    hidden.setActive(true);
    EXPECT_EQ(world.findObjectOfType<Recorder>(), hidden.getComponent<Recorder>());
}

namespace {
// Destroys itself at once while waking, as a duplicate singleton might.
class SelfDestroyer : public Behaviour<SelfDestroyer> {
public:
    bool wholeObject = false;
    void awake() override {
        if (wholeObject) {
            // Frees this component along with its object while the world is still waking that
            // object's components, so nothing of this object may be touched after the call.
            World::current().destroyImmediate(gameObject());
        } else {
            // Takes one entry out of the object's components while they are being woken; the ones
            // after it must still get their turn.
            World::current().destroyImmediate(*this);
        }
    }
};
}  // namespace

TEST(Lifecycle, AComponentDestroyedAtOnceWhileWakingLeavesTheOthersIntact) {
    HookLog log;
    World world;
    GameObject& tmpl = world.createTemplate("t");
    tmpl.addComponent<Recorder>(&log, "first");
    tmpl.addComponent<SelfDestroyer>();
    tmpl.addComponent<Recorder>(&log, "last");
    GameObject& copy = world.instantiate(tmpl);
    // The copy's components are woken and enabled one at a time, not all woken first. "last" sits
    // behind the destroyed one, so a walk that lost its place would skip it.
    EXPECT_EQ(log.lines, (Lines{"first.awake", "first.onEnable", "last.awake", "last.onEnable"}));
    EXPECT_EQ(copy.getComponent<SelfDestroyer>(), nullptr);

    GameObject& t2 = world.createTemplate("t2");
    // Set on the template, which doesn't wake, so nothing is destroyed yet; the copy carries the
    // value and acts on it.
    t2.addComponent<SelfDestroyer>().wholeObject = true;
    t2.addComponent<Recorder>(&log, "never");
    log.clear();
    world.instantiate(t2);
    // "never" comes after the destroyer, so it had not woken when the object went. A component
    // that has not woken gets no onDestroy either, hence an empty log.
    EXPECT_TRUE(log.lines.empty());
    // One more frame would step whatever the world had still queued for the freed copy.
    world.runFrame(1 / 60.f);
}

namespace {
// On quitting, destroys another object at once.
class QuitDestroyer : public Behaviour<QuitDestroyer> {
public:
    Handle<GameObject> victim;
    void onApplicationQuit() override {
        // The handle guards against a victim that is already gone, and the victim may well stand
        // later in the very walk that is calling this hook.
        if (victim) World::current().destroyImmediate(*victim);
    }
};
}  // namespace

TEST(Lifecycle, QuittingReachesEachLiveComponentOnce) {
    HookLog log;
    World world;
    world.createObject("live").addComponent<Recorder>(&log, "live");
    world.createObject("disabled").addComponent<Recorder>(&log, "disabled").setEnabled(false);
    GameObject& inactive = world.createObject("inactive");
    inactive.addComponent<Recorder>(&log, "inactive");
    inactive.setActive(false);
    world.createTemplate("template").addComponent<Recorder>(&log, "template");
    // A quit hook that destroys a later component: that one hears nothing, and nothing dangles.
    GameObject& destroyer = world.createObject("destroyer");
    auto& quitter = destroyer.addComponent<QuitDestroyer>();
    GameObject& victim = world.createObject("victim");
    victim.addComponent<Recorder>(&log, "victim");
    quitter.victim = &victim;
    // Gets every start() out of the way, so the log below holds quit hooks and the teardown they
    // cause, nothing else.
    world.runFrame(kFrame);
    log.clear();

    world.notifyQuit();
    // "disabled", "inactive" and "template" stay silent. "victim" was made after the destroyer and
    // is gone before its turn: it is torn down with the usual two hooks but hears no quit.
    EXPECT_EQ(log.lines, (Lines{"live.onApplicationQuit", "victim.onDisable", "victim.onDestroy"}));
    log.clear();
    world.runFrame(kFrame);
    EXPECT_EQ(log.lines, (Lines{"live.update", "live.lateUpdate"})) << "quitting is no frame of its own";
}

namespace {
// A part whose hook moves an object out of the tree being destroyed, or adds
// one to it: `moved` is moved under `shelter` when this part is disabled, and
// a child named "late" is attached to `into` when it is destroyed.
class Rehomer : public Behaviour<Rehomer> {
public:
    Handle<GameObject> moved;
    Handle<GameObject> shelter;
    Handle<GameObject> into;
    HookLog* log = nullptr;
    void onDisable() override {
        // Runs in the middle of a teardown, so it changes the list of children that the teardown
        // is working through.
        if (moved && shelter) moved->transform().setParent(&shelter->transform());
    }
    void onDestroy() override {
        // Only a test that sets `into` gets the extra child; such a test must set `log` too, since
        // the new Recorder writes to it as soon as it wakes.
        if (!into) return;
        GameObject& late = World::current().createObject("late", &into->transform());
        late.addComponent<Recorder>(log, "late");
    }
};

// Plain pointers, good only until the tree is destroyed. Tests that look at a child afterwards
// take a Handle to it first.
struct TreeOfThree {
    GameObject* shelter;
    GameObject* parent;
    std::vector<GameObject*> children;  // "a", "b", "c", each with a Recorder
};

TreeOfThree makeTree(World& world, HookLog& log) {
    TreeOfThree t;
    t.shelter = &world.createObject("shelter");
    t.parent = &world.createObject("parent");
    for (const char* name : {"a", "b", "c"}) {
        GameObject& child = world.createObject(name, &t.parent->transform());
        child.addComponent<Recorder>(&log, name);
        t.children.push_back(&child);
    }
    return t;
}
}  // namespace

TEST(Lifecycle, DestroyingATreeTearsDownAChildThatTriesToMoveItselfOut) {
    HookLog log;
    World world;
    TreeOfThree t = makeTree(world, log);
    auto& rehomer = t.children[0]->addComponent<Rehomer>();
    // "a" tries to move itself, so its turn has already come when the hook runs and the move must
    // not save it.
    rehomer.moved = t.children[0];
    rehomer.shelter = t.shelter;
    // One handle per child, built from the plain pointers while these are still valid.
    std::vector<Handle<GameObject>> handles(t.children.begin(), t.children.end());
    world.runFrame(kFrame);
    log.clear();

    world.destroy(*t.parent);
    world.runFrame(kFrame);
    for (const char* name : {"a", "b", "c"}) {
        // Searches for the line instead of comparing the whole log, since the order of hooks among
        // the children is not the point here.
        EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), std::string(name) + ".onDestroy"), log.lines.end())
            << name << " was freed without its hooks";
    }
    for (auto& h : handles) EXPECT_FALSE(h) << "a torn-down child lives on";
    // The shelter must not be left with a pointer to the child that tried to move there.
    EXPECT_TRUE(t.shelter->transform().children().empty());
    log.clear();
    world.runFrame(kFrame);  // nothing freed is stepped
    EXPECT_TRUE(log.lines.empty());
}

TEST(Lifecycle, DestroyingATreeSparesASiblingMovedOutAndTearsDownAChildAddedByAHook) {
    HookLog log;
    World world;
    TreeOfThree t = makeTree(world, log);
    auto& rehomer = t.children[0]->addComponent<Rehomer>();
    // The children are torn down in order, so disabling "a" moves "c" while "c" is still
    // untouched. That is the difference from the test above, where the moved object is the one
    // being torn down.
    rehomer.moved = t.children[2];  // "c" is moved to safety before its turn
    rehomer.shelter = t.shelter;
    rehomer.into = t.parent;  // and "late" is attached to the dying parent
    rehomer.log = &log;
    Handle<GameObject> c(t.children[2]);
    world.runFrame(kFrame);
    log.clear();

    world.destroy(*t.parent);
    world.runFrame(kFrame);
    // An assertion that stops the test, because the next lines go through the handle and a stale
    // one would end the whole program.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->transform().parent(), &t.shelter->transform());
    EXPECT_TRUE(c->activeInHierarchy());
    // "late" joined a parent already being destroyed. It must be torn down with its hooks like the
    // other children, not left behind or freed silently.
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "late.onDestroy"), log.lines.end());
    EXPECT_EQ(std::find(log.lines.begin(), log.lines.end(), "c.onDestroy"), log.lines.end());
    EXPECT_EQ(world.find("late"), nullptr);
    log.clear();
    world.runFrame(kFrame);
    // No onDisable or onEnable shows up for "c": it steps as if it had always been under the
    // shelter.
    EXPECT_EQ(log.lines, (Lines{"c.update", "c.lateUpdate"})) << "the sibling moved out steps on";
}

TEST(Handles, DereferencingAStaleHandleStopsWithTheTypeNamed) {
    // With this style the death test starts the test program afresh for each dying statement
    // instead of only forking, which is sounder when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    World world;
    HookLog log;
    GameObject& a = world.createObject("a");
    Handle<Recorder> recorder(&a.addComponent<Recorder>(&log, "a"));
    Handle<GameObject> object(&a);
    world.destroyImmediate(a);
    EXPECT_DEATH((void)*recorder, "Handle<Recorder> was dereferenced after its object was destroyed");
    EXPECT_DEATH((void)object->name(), "Handle<GameObject>");
    // An empty handle stops in the same way as a stale one, naming its type.
    EXPECT_DEATH((void)Handle<GameObject>()->name(), "Handle<GameObject>");
}
