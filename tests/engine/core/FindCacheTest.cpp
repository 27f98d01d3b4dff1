/*
 * Holds every answer of a kept look-up against what World::find gives at the same moment, so that
 * a caller could not tell the two apart. One scene is walked through a table of changes, with the
 * cache asked before and after each, so an answer kept too long shows up at once. The other tests
 * take moments when an old answer is easily kept by mistake: while a parent is still waking, and
 * after one world has been replaced by another.
 */
#include "engine/object/World.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

// A small scene: two panels, the icon under the second; a kept look-up must
// give what World::find gives after any change to the objects.
struct Scene {
    World world;
    GameObject* first = &world.createObject("First");
    GameObject* second = &world.createObject("Second");
    GameObject* icon = &world.createObject("Icon", &second->transform());
};

TEST(FindCache, GivesWhatFindGivesAfterEachChangeOfTheObjects) {
    struct Case {
        const char* what;
        void (*change)(Scene&);
        bool found;
    };
    // The rows share one Scene and run in order, each starting from what the rows before it left.
    // "Old icon", for one, exists only because of the rename row, so moving or dropping a row
    // changes the later ones.
    const Case cases[] = {
        {"nothing", [](Scene&) {}, true},
        {"its parent deactivated", [](Scene& s) { s.second->setActive(false); }, false},
        {"its parent active again", [](Scene& s) { s.second->setActive(true); }, true},
        {"renamed", [](Scene& s) { s.icon->setName("Old icon"); }, false},
        {"another takes the name",
         [](Scene& s) { s.world.createObject("Other", &s.first->transform()).setName("Icon"); }, true},
        {"the old one moved to the front and named again",
         [](Scene& s) {
             GameObject* old = s.world.find("Old icon");
             old->transform().setParent(nullptr);
             old->transform().setSiblingIndex(0);
             old->setName("Icon");
         },
         true},
        {"that one put last", [](Scene& s) { s.world.find("Icon")->transform().setSiblingIndex(99); }, true},
        {"destroyed now", [](Scene& s) { s.world.destroyImmediate(*s.world.find("Icon")); }, true},
        {"one made inside a parent that wakes later",
         [](Scene& s) {
             // The new object is made while its parent is inactive, so it can be found only once
             // the parent is active again. A cache that noticed creation but not activation would
             // miss it.
             s.first->setActive(false);
             s.world.createObject("Icon", &s.first->transform());
             s.first->setActive(true);
         },
         true},
    };
    Scene s;
    FindCache cache;
    for (const Case& c : cases) {
        (void)cache.find("Icon");  // kept from before the change
        c.change(s);
        EXPECT_EQ(cache.find("Icon"), s.world.find("Icon")) << c.what;
        EXPECT_EQ(cache.find("Icon") != nullptr, c.found) << c.what;
    }
    // The first icon left Second when it was moved to the root, so this path leads to nothing by
    // now, and a path look-up must agree on that too.
    EXPECT_EQ(cache.find("Second/Icon"), s.world.find("Second/Icon"));
}

// Looks its child up as it wakes: the child wakes after it.
class Looker : public Behaviour<Looker> {
  public:
    // Static, so the test can ask the very cache that awake() used.
    static inline FindCache cache;
    static inline GameObject* seen = nullptr;
    void awake() override { seen = cache.find("Child"); }
};

TEST(FindCache, ALookUpWhileAParentWakesSeesTheChildrenThatWakeAfterIt) {
    World world;
    GameObject& parent = world.createObject("Parent");
    // Inactive until the child is attached; otherwise Looker would wake as it is added, before
    // there is a child to look for.
    parent.setActive(false);
    parent.addComponent<Looker>();
    GameObject& child = world.createObject("Child", &parent.transform());
    parent.setActive(true);
    EXPECT_EQ(Looker::seen, nullptr);  // not awake yet when its parent's hooks ran
    // The null answer from inside awake() must not be kept, though nothing but the waking itself
    // has gone on since.
    EXPECT_EQ(Looker::cache.find("Child"), &child);
}

TEST(FindCache, AskedInAnotherWorldLooksAgain) {
    FindCache cache;
    auto one = std::make_unique<World>();
    GameObject* first = &one->createObject("Icon");
    EXPECT_EQ(cache.find("Icon"), first);
    // The cache still holds an answer from this world when it goes; find() takes no world, so the
    // cache has to notice the change itself.
    one.reset();
    World two;
    EXPECT_EQ(cache.find("Icon"), nullptr);
    GameObject& again = two.createObject("Icon");
    EXPECT_EQ(cache.find("Icon"), &again);
}

}  // namespace
