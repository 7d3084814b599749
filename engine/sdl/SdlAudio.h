#pragma once
// Sound through SDL2_mixer: clips (WAV) are loaded once and kept; a clip started from a playback
// position plays a tail of the loaded samples (no copy). Without a sound device the game runs
// silent and says so once.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"

struct Mix_Chunk;

namespace engine::sdl {

class SdlLibraries;

// Where in a buffer of `length` bytes playback `seconds` in starts: whole sample frames, clamped
// to the buffer (so a start past the end plays nothing, and a negative start plays from 0).
std::size_t ChunkOffset(double seconds, int frequency, int frameBytes, std::size_t length);

class SdlAudio {
  public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return open_; }
    // Starts the clip `startTime` seconds in, at `volume` (0 to 1). The mixer channel, or -1 when
    // nothing plays (no device, unreadable file, start past the end, all channels busy).
    int Play(const AudioClip& clip, float startTime, float volume);
    bool Playing() const;

    // Music voices, on channels of their own (effects never take them). StartVoice returns the
    // voice's id (positive, never reused) or -1 when it cannot play.
    int StartVoice(const AudioClip& clip, float volume, bool loop);
    void SetVoiceVolume(int voice, float volume);
    void SetVoicePaused(int voice, bool paused);
    void StopVoice(int voice);
    // The channel a voice plays on, or -1 (for tests).
    int VoiceChannel(int voice) const;

    // The app went to the background and came back: every channel stops, then starts again,
    // except the music voices the game itself has paused.
    void PauseAll();
    void ResumeAll();

  private:
    struct Clip;
    Clip* Load(const AudioClip& clip);
    Mix_Chunk* Tail(Clip& clip, std::size_t offset);

    std::unique_ptr<SdlLibraries> libs_;
    bool open_ = false;
    int frequency_ = 0;
    int frameBytes_ = 0;
    std::map<std::string, std::unique_ptr<Clip>> clips_;
    struct VoiceSlot {
        int id = 0;  // 0: free
        bool paused = false;
    };
    std::vector<VoiceSlot> voices_;  // one per music channel
    int lastVoice_ = 0;
};

}  // namespace engine::sdl
