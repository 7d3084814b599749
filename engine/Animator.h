#pragma once
// An animator plays named states: small keyframe clips on the local position, scale, alpha or
// active flag of the object or of a child path. A clip may name a function that is called on the
// object's behaviours (OnAnimationEvent) when it ends.
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct Keyframe {
    float time;
    float value;
};

struct AnimationTrack {
    enum class Property {
        PositionX,
        PositionY,
        PositionZ,
        ScaleX,
        ScaleY,
        Rotation,
        Alpha,
        Active
    };
    std::string path;  // child path from the animator's object; empty = the object itself
    Property property;
    std::vector<Keyframe> keys;  // sorted by time; values interpolate linearly (Active: >= 0.5)
};

struct AnimationClip {
    float length = 1;
    std::vector<AnimationTrack> tracks;
    std::string endFunction;  // called when the clip reaches its end; empty for none
    bool loop = false;
};

class Animator : public Behaviour {
  public:
    // Play on real time, unaffected by pause and game speed (menus, transitions).
    bool unscaledTime = false;
    // Registers with the world, which advances live animators after Update.
    void Awake() override;
    void AddState(std::string name, AnimationClip clip) {
        states_[std::move(name)] = std::move(clip);
    }
    // Starts the state from its beginning; unknown names log a warning.
    void Play(const std::string& state);
    const std::string& currentState() const { return current_; }
    bool playing() const { return playing_; }
    // Stepped by the world after Update with the frame's game (or real) time.
    void Advance(float dt);

  private:
    void Apply(const AnimationClip& clip, float t);
    std::map<std::string, AnimationClip> states_;
    std::string current_;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace engine
