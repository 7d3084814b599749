#pragma once
// Sound through SDL2_mixer: clips (WAV) are loaded once and kept; a clip started from a playback
// position plays a tail of the loaded samples (no copy). Without a sound device the game runs
// silent and says so once.
//
// Decoding a clip into the mixer's format takes a while (about 17 ms for a piece of music), so
// a window hands the listed clips to Preload: a background thread decodes them, and a clip
// played meanwhile is taken from it, or waited for when it is being decoded right then.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

    // Starts decoding these clips on a background thread, largest file first (the music, which
    // starts with a scene), skipping those already loaded or queued.
    void Preload(const std::vector<std::shared_ptr<const AudioClip>>& clips);
    // Waits until the background thread has decoded everything it was given (for tests).
    void FinishPreloading();
    // How many files have been decoded, on either thread (each should be once).
    std::size_t decodes() const { return decodes_; }

  private:
    struct Clip;
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::string error;  // why the chunk is null
    };
    Clip* Load(const AudioClip& clip);
    Decoded Decode(const std::string& file);
    // Takes the file from the background thread's queue, or waits for it while it is being
    // decoded; what the thread finished is taken in.
    void ClaimFromPreload(const std::string& file);
    void Adopt(const std::string& file, Decoded decoded);
    void PreloadLoop();
    void StopPreloading();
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

    // The background thread and what it shares with the game's thread.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;  // files to decode
    std::string current_;            // the file being decoded
    std::map<std::string, Decoded> finished_;
    bool stop_ = false;
    std::thread worker_;
    std::atomic<std::size_t> decodes_{0};
};

}  // namespace engine::sdl
