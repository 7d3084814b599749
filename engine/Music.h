#pragma once
// Music: one piece at a time, with a crossfade between pieces, played on the backend's voices.
// Asking again for the piece that plays lets it go on (it does not restart). A looping piece
// plays until another is asked for; a one-shot piece (a sting) plays once and is then over.
// Music follows the game's pause (time scale 0) but not its speed: fades and one-shots run on
// real time. The world owns the player and updates it once a frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"

namespace engine {

class Backend;

// What the player chose to hear. Kept by the world for the whole run; nothing is written to
// files.
struct SoundSettings {
    bool music = true;
    bool effects = true;
};

class MusicPlayer {
  public:
    static constexpr float kCrossfadeSeconds = 0.5f;
    // At most this many pieces fade out at once; an older one is cut.
    static constexpr std::size_t kMaxFading = 2;

    // Asks for `clip` at `volume` (0 to 1). A null clip is the same as Stop.
    void Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    // Fades the music out.
    void Stop();
    // The piece asked for and not over yet ("" when none), whether or not it can be heard.
    const std::string& wanted() const;
    // Pieces with a voice on the backend, the one asked for and those fading out.
    std::size_t voices() const;

    // Once a frame: fades move by `realDeltaTime` unless `paused`; with `enabled` false every
    // voice stops (a one-shot is then over, a loop starts again when music is enabled).
    void Update(Backend* backend, float realDeltaTime, bool paused, bool enabled);

  private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;  // the piece's full volume
        bool loop = true;
        float level = 0;    // 0 to 1 of `volume`: where the fade stands
        double played = 0;  // seconds heard, for a one-shot's end
        int id = -1;        // the backend's voice, -1 while not started
        bool paused = false;
    };
    void StopVoice(Voice& v);
    // Advances one voice; false once it is over (faded out, or a one-shot played through).
    bool Advance(Voice& v, float dt, bool fadingIn);

    std::unique_ptr<Voice> current_;
    std::vector<Voice> fading_;
    Backend* backend_ = nullptr;  // the backend the voices play on
};

}  // namespace engine
