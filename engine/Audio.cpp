/*
 * Counts every play, even without a clip, before asking the world for sound.
 */
#include "engine/Audio.h"

#include "engine/World.h"

namespace engine {

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    ++playCount_;
    if (clip) World::current().PlaySound(*clip, time, volume);
}

}  // namespace engine
