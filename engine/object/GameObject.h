#pragma once
// A GameObject: a name, a tag, an active flag, a Transform and an ordered
// list of components. Objects are created, copied, found and destroyed
// through the World (engine/object/World.h); game code keeps Handles to them.

#include "engine/object/Component.h"
#include "engine/object/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace pw {

class GameObject : public Object {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs awake (first time) and onEnable of every enabled
    /// component in the subtree that becomes active; deactivating runs
    /// onDisable and stops their sequences.
    void setActive(bool active);

    /// A template: an inactive tree kept to be copied, never found or shown.
    bool isTemplate() const { return isTemplate_; }
    /// Roots marked so are kept when a scene loads.
    bool survivesSceneLoad() const { return survives_; }
    void setSurvivesSceneLoad(bool survive) { survives_ = survive; }
    bool isBeingDestroyed() const { return destroying_; }
    /// Active in the hierarchy, or active inside a template (whose root is
    /// inactive only because it is a template).
    bool visibleToLookups() const;

    /// Counts every change, in any object, of which objects are active or
    /// being destroyed, which components they hold and which of those are
    /// enabled, of the order of siblings and of names. With Transform::hierarchyVersion
    /// it tells a cache of what a tree holds that it is still true.
    static std::uint64_t contentsVersion() { return contentsVersion_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        attachComponent(std::move(owned));
        return c;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (T* t = componentAs<T>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    /// The first T for which `pred` holds, or nullptr.
    template <class T, class Pred>
    T* findComponent(Pred&& pred) const {
        for (auto& c : components_)
            if (T* t = componentAs<T>(c.get()); t && !c->destroying_ && pred(*t)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (T* t = componentAs<T>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    /// This object or its first descendant (pre-order) with a T.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !visibleToLookups()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;
    friend class Transform;
    explicit GameObject(std::string name);
    GameObject(std::string name, ReservedId id);
    void attachComponent(std::unique_ptr<Component> c);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !visibleToLookups()) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.children()) c->gameObject().collectInChildren(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool survives_ = false;
    bool destroying_ = false;
    size_t worldIndex_ = 0;  // position in World::objects_
    static inline std::uint64_t contentsVersion_ = 0;
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace pw
