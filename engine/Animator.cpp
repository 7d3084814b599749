/*
 * Steps keyframe clips and writes their sampled values into transforms, colours and active flags.
 * Play only selects a state and rewinds it; the pose changes at the next Advance, which moves the
 * clock, has Apply sample the tracks in order and, at the end, offers the clip's function to the
 * object's behaviours. Clock and playing flag are settled before that offer, so a Play made by a
 * receiver sticks.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Linear between neighbouring keys, held at the first and last key outside them.
float Sample(const std::vector<Keyframe>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The early returns leave a key on both sides of t, so next is not the end and prev exists.
    // Keys (0, 0) and (2, 10) at t = 0.5 give 0 + 10 * (0.5 / 2) = 2.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float x, const Keyframe& k) { return x < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    if (span <= 0) return next->value;
    return prev->value + (next->value - prev->value) * ((t - prev->time) / span);
}

// Overwrites the children's own alpha values instead of scaling them.
void SetAlpha(GameObject* target, float alpha) {
    std::vector<SpriteRenderer*> sprites;
    target->GetComponentsInChildren(sprites, true);
    for (auto* s : sprites) s->color.a = alpha;
    std::vector<Graphic*> graphics;
    target->GetComponentsInChildren(graphics, true);
    for (auto* g : graphics) g->color.a = alpha;
}

}  // namespace

void Animator::Awake() {
    World::current().AddAnimator(this);
}

void Animator::Play(const std::string& state) {
    // A failed lookup leaves the running state and its clock untouched.
    if (!states_.contains(state)) {
        Log::Warning("Animator has no state {0}", state);
        return;
    }
    current_ = state;
    time_ = 0;
    playing_ = true;
}

void Animator::Advance(float dt) {
    if (!playing_) return;
    auto it = states_.find(current_);
    if (it == states_.end()) {
        playing_ = false;
        return;
    }
    const AnimationClip& clip = it->second;
    time_ += dt;
    if (time_ < clip.length) {
        Apply(clip, time_);
        return;
    }

    // A step that overshoots the end still shows the exact final pose.
    Apply(clip, clip.length);
    if (clip.loop && clip.length > 0) {
        // The overshoot carries into the next pass: length 1 and time 1.25 leave 0.25. A step
        // spanning several passes reports the end once.
        time_ = std::fmod(time_, clip.length);
    } else {
        time_ = clip.length;
        playing_ = false;
    }
    // Copied: a receiver may play another state or replace this clip.
    std::string function = clip.endFunction;
    if (function.empty()) return;
    // The first behaviour to return true consumes the event.
    for (Behaviour* b : gameObject()->GetComponents<Behaviour>())
        if (b->OnAnimationEvent(function)) break;
}

void Animator::Apply(const AnimationClip& clip, float t) {
    for (const AnimationTrack& track : clip.tracks) {
        if (track.keys.empty()) continue;
        Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
        if (!target) continue;
        float v = Sample(track.keys, t);
        // Read afresh for each track, so X and Y tracks on one target combine.
        Vec3 p = target->localPosition();
        Vec3 s = target->localScale();
        using P = AnimationTrack::Property;
        switch (track.property) {
            case P::PositionX:
                target->SetLocalPosition({v, p.y, p.z});
                break;
            case P::PositionY:
                target->SetLocalPosition({p.x, v, p.z});
                break;
            case P::PositionZ:
                target->SetLocalPosition({p.x, p.y, v});
                break;
            case P::ScaleX:
                target->SetLocalScale({v, s.y, s.z});
                break;
            case P::ScaleY:
                target->SetLocalScale({s.x, v, s.z});
                break;
            case P::Rotation:
                target->SetLocalRotation(v);
                break;
            case P::Alpha:
                SetAlpha(target->gameObject(), v);
                break;
            case P::Active:
                target->gameObject()->SetActive(v >= 0.5f);
                break;
        }
    }
}

}  // namespace engine
