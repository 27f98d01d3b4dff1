/*
 * Plays one keyed clip at a time by index into clips_, posing transforms from its curves. Control
 * runs from play(), which rewinds, or update(), which adds scaled frame time, into apply(), which
 * samples each curve at time_. The index in current_ stays valid because bindings are replaced in
 * place or appended, never removed.
 */
#include "engine/render/Animator.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/base/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <set>

namespace pw {

glm::vec3 AnimationCurve::sample(float t) const {
    if (keys.empty()) return glm::vec3(0);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The two returns above keep t strictly inside the key range, so next is neither begin nor end
    // and prev exists. Keys at 0 and 2 with t = 0.5 give f = 0.25. Of keys sharing a time, prev is
    // the last, which makes a jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const AnimationKey& k) { return v < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    const float f = span > 0 ? (t - prev->time) / span : 1.f;
    return glm::mix(prev->value, next->value, f);
}

float AnimationClip::length() const {
    float len = 0;
    for (const AnimationCurve& c : curves)
        if (!c.keys.empty()) len = std::max(len, c.keys.back().time);
    return len;
}

void Animator::addClip(const std::string& trigger, AnimationClip clip) {
    // sample() and length() need time order; the stable sort keeps keys of equal time as given.
    for (AnimationCurve& c : clip.curves)
        std::stable_sort(c.keys.begin(), c.keys.end(),
                         [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    for (Binding& b : clips_)
        if (b.trigger == trigger) {
            b.clip = std::move(clip);
            return;
        }
    clips_.push_back({trigger, std::move(clip)});
}

bool Animator::hasTrigger(const std::string& trigger) const {
    return std::any_of(clips_.begin(), clips_.end(), [&](const Binding& b) { return b.trigger == trigger; });
}

bool Animator::setTrigger(const std::string& trigger) {
    if (current_ >= 0 && clips_[size_t(current_)].trigger == trigger) return true;
    return play(trigger);
}

bool Animator::play(const std::string& trigger) {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].trigger == trigger) {
            current_ = int(i);
            time_ = 0;
            // Poses the first frame at once instead of waiting for the next update().
            apply();
            return true;
        }
    static std::set<std::string> reported;
    // The set is shared by all animators, so objects with the same name share one warning per
    // trigger.
    if (reported.insert(gameObject().name() + "\n" + trigger).second)
        log::warn("animator on {}: no clip for the trigger \"{}\"", gameObject().name(), trigger);
    return false;
}

std::string Animator::currentTrigger() const { return current_ >= 0 ? clips_[size_t(current_)].trigger : ""; }

bool Animator::finished() const { return current_ >= 0 && time_ >= clips_[size_t(current_)].clip.length(); }

void Animator::advance(float dt) {
    if (current_ < 0) return;
    const AnimationClip& clip = clips_[size_t(current_)].clip;
    // Clamping to the exact length is what lets finished() compare with >=. At speed 2 a 3-second
    // clip ends after 1.5 seconds.
    time_ = std::min(time_ + dt * clip.speed, clip.length());
    // Runs while holding too, so the last pose is written again on each advance.
    apply();
}

void Animator::update() { advance(Time::deltaTime()); }

void Animator::apply() {
    if (current_ < 0) return;
    const AnimationClip& clip = clips_[size_t(current_)].clip;
    for (const AnimationCurve& c : clip.curves) {
        Transform* t = c.path.empty() ? &transform() : transform().find(c.path);
        if (!t || c.keys.empty()) continue;
        const glm::vec3 v = c.sample(time_);
        switch (c.property) {
            case AnimationCurve::Property::Position: t->setLocalPosition(v); break;
            // Euler angles are mixed per component: keys at 350 and 10 turn back through 180.
            case AnimationCurve::Property::Rotation: t->setLocalEulerAngles(v); break;
            case AnimationCurve::Property::Scale: t->setLocalScale(v); break;
        }
    }
}

}  // namespace pw
