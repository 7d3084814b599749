#pragma once
// A sound source: a clip, played from a playback position. The backend makes the sound; the
// source counts its plays so that tests can see them.
#include <memory>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {

class AudioSource : public Behaviour {
  public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    // Playback position in seconds for the next Play.
    float time = 0;
    bool playOnAwake = false;
    void Awake() override;
    void Play();
    int playCount() const { return playCount_; }

  private:
    int playCount_ = 0;
};

}  // namespace engine
