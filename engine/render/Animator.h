#pragma once
// Named-trigger animation of transforms. A clip is a set of curves, each
// moving one property (local position, local rotation as Euler degrees, or
// local scale) of the animator's object or of a descendant found by path,
// through keys interpolated linearly. setTrigger(name) starts the clip bound
// to that trigger; the clip plays to its end and holds its last pose. A
// trigger for the clip already playing (or holding) is ignored, so a caller
// may set it every frame. A disabled animator does not advance.

#include "engine/object/Component.h"
#include "engine/object/RunState.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace pw {

struct AnimationKey {
    float time = 0;
    glm::vec3 value{0};
};

struct AnimationCurve {
    enum class Property { Position, Rotation, Scale };
    std::string path;  // "" for the animator's own object, else a child path ("Lid", "Box/Lid")
    Property property = Property::Position;
    std::vector<AnimationKey> keys;  // in time order

    glm::vec3 sample(float time) const;
};

struct AnimationClip {
    std::string name;
    std::vector<AnimationCurve> curves;
    float speed = 1;
    float length() const;
};

/// The clip playing; a copy has the clips and starts with none playing.
struct AnimatorState {
protected:
    int current_ = -1;
    float time_ = 0;
};

class Animator : public Behaviour<Animator>, private RunState<AnimatorState> {
public:
    /// Binds `clip` to a trigger name (replacing any clip bound to it).
    void addClip(const std::string& trigger, AnimationClip clip);
    bool hasTrigger(const std::string& trigger) const;
    /// Starts the clip bound to `trigger`; false (and a log line, once) when
    /// none is bound.
    bool setTrigger(const std::string& trigger);
    /// Starts the trigger's clip from its beginning even if already playing.
    bool play(const std::string& trigger);
    void stop() { current_ = -1; }

    /// The trigger of the clip playing or holding ("" when none).
    std::string currentTrigger() const;
    float clipTime() const { return time_; }
    /// True once the current clip reached its end (false when none started).
    bool finished() const;
    bool playing() const { return current_ >= 0 && !finished(); }
    /// Advances the clip and poses the transforms (the frame step calls it).
    void advance(float dt);

    void update() override;

private:
    void apply();
    struct Binding {
        std::string trigger;
        AnimationClip clip;
    };
    std::vector<Binding> clips_;
};

}  // namespace pw
