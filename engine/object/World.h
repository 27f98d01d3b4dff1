#pragma once
// The World: every live object, the frame loop, scenes, systems (physics,
// tweens, rendering plug in here), the clock, input, timed sequences and
// delayed calls. One World is current at a time; tests make their own.
//
// Frame loop (runFrame), in order:
//   input (set by the platform before the call) → start hooks →
//   fixed physics steps of 0.02 s, each followed by its contact reports →
//   start hooks → update → due sequences and delayed calls → lateUpdate →
//   systems' late step (tweens) → render → end-of-frame sequences →
//   deferred destroys → a pending scene load.

#include "engine/object/GameObject.h"
#include "engine/platform/base/Input.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace pw {

/// An engine service stepped by the frame loop (physics, tweens, renderer).
class System {
public:
    virtual ~System() = default;
    virtual void fixedStep(float /*dt*/) {}
    virtual void lateStep(float /*dt*/) {}
    virtual void render() {}
    /// Called after a scene's objects were destroyed, before the next is built.
    virtual void sceneUnloaded() {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world (the most recently constructed one still alive).
    static World& current();
    static bool exists();

    // ---- Objects -------------------------------------------------------
    /// A new active root object (or child of `parent`).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    /// A new template: an inactive root object kept only to be copied.
    GameObject& createTemplate(std::string name);
    /// Copies an object tree (a template or a live object). References held
    /// inside the tree to objects of the tree point at the copies; others
    /// are kept. The copy is named after the source plus "(Clone)" and is
    /// active when the source is a template or active itself.
    GameObject& instantiate(const GameObject& source, Transform* parent = nullptr, bool worldPositionStays = false);
    GameObject& instantiate(const GameObject& source, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);

    /// Destroys at the end of this frame, or `delay` seconds later.
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component, float delay = 0);
    /// Destroys now: hooks run and handles test false on return.
    void destroyImmediate(GameObject& object);
    void destroyImmediate(Component& component);

    /// An active object by name; "a/b" descends one level per part, a
    /// leading "/" starts at the roots.
    GameObject* find(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (GameObject* root : rootObjects())
            if (T* t = root->getComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (GameObject* root : rootObjects())
            for (T* t : root->getComponentsInChildren<T>(false)) out.push_back(t);
        return out;
    }
    /// Root objects in order, templates excluded.
    std::vector<GameObject*> rootObjects() const;
    size_t objectCount() const { return objects_.size(); }

    // ---- Scenes --------------------------------------------------------
    using SceneBuilder = std::function<void(World&)>;
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    /// The registered scene names, in alphabetical order.
    std::vector<std::string> sceneNames() const {
        std::vector<std::string> names;
        for (const auto& entry : scenes_) names.push_back(entry.first);
        return names;
    }
    /// Loads at the end of the frame: every root not marked to survive is
    /// destroyed, then the scene's builder runs.
    void loadScene(std::string name);
    /// Loads at once (start-up, tests).
    void loadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return pendingScene_.has_value(); }

    // ---- Frame loop ----------------------------------------------------
    /// Runs one frame of `realDelta` seconds.
    void runFrame(float realDelta);
    /// Draws the frame as it stands, advancing nothing (a paused window that
    /// lost its picture).
    void redraw();
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Input& input() { return input_; }
    Scheduler& scheduler() { return scheduler_; }
    /// Components with a live step slot (enabled in active objects).
    size_t liveComponentCount() const;
    /// Tells every live component that the app is quitting (onApplicationQuit).
    /// The app calls it once, when its loop has ended.
    void notifyQuit();
    /// Asks the app to end its loop after this frame (the game's own quit,
    /// like closing the window). The app then quits as it always does.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- Systems -------------------------------------------------------
    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systemIndex_[typeid(T)] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* system() const {
        auto it = systemIndex_.find(typeid(T));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    GameObject& cloneTree(const GameObject& source);
    void wakeClone(GameObject& root, const GameObject& source);
    GameObject& adopt(std::unique_ptr<GameObject> object, Transform* parent, int siblingIndex = -1);
    void activationChanged(GameObject& object);
    void activate(GameObject& object);
    void deactivate(GameObject& object);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void runStarts();
    void teardown(GameObject& object);
    void teardown(Component& c);
    void free(GameObject& object);
    void destroyNow(GameObject& object);
    void destroyNow(Component& c);
    void flushDestroys();
    void collectDueDestroys();
    void compactSteps();
    void doSceneLoad(const std::string& name);
    template <class Step>
    void stepAll(Step step);

    Clock clock_;
    Input input_;
    Scheduler scheduler_{clock_};

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> steps_;  // live components; nulls are compacted away
    bool stepsHaveHoles_ = false;
    std::vector<ObjectId> pendingStarts_;

    struct PendingDestroy {
        ObjectId id;
        bool isComponent;
        double due;
    };
    std::vector<PendingDestroy> delayedDestroys_;
    std::vector<PendingDestroy> destroyQueue_;
    double fixedAccumulator_ = 0;
    int stepDepth_ = 0;

    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::optional<std::string> pendingScene_;
    bool quitRequested_ = false;

    std::vector<std::unique_ptr<System>> systems_;
    std::map<std::type_index, System*> systemIndex_;

    World* previous_ = nullptr;
};

/// World::find(path) in the current World, kept from call to call while no
/// object anywhere is created, destroyed, re-parented, reordered, renamed,
/// activated or deactivated (Transform::hierarchyVersion and
/// GameObject::contentsVersion): for code that looks the same name up each
/// frame.
class FindCache {
  public:
    GameObject* find(std::string_view path);

  private:
    std::string path_;
    const World* world_ = nullptr;
    std::uint64_t hierarchy_ = 0, contents_ = 0;
    bool valid_ = false;
    Handle<GameObject> found_;
};

/// Marks the object to survive scene loads and claims `instance` for `self`.
/// When another instance already holds it, destroys self's object instead
/// and returns false.
template <class T>
bool claimPersistentSingleton(Handle<T>& instance, T& self) {
    self.gameObject().setSurvivesSceneLoad(true);
    if (!instance) {
        instance = Handle<T>(&self);
        return true;
    }
    World::current().destroy(self.gameObject());
    return false;
}

}  // namespace pw
