#pragma once
// The headless backend: a fixed frame time, scripted pointer and key input at screen points,
// nothing drawn, sounds and music voices recorded. HeadlessRunner owns a world and steps it frame
// by frame.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/World.h"

namespace engine::headless {

class HeadlessBackend : public Backend {
  public:
    void PollInput(std::vector<InputEvent>& out) override;
    void PlaySound(const AudioClip& clip, float startTime, float volume) override;
    int StartVoice(const AudioClip& clip, float volume, bool loop) override;
    void SetVoiceVolume(int voice, float volume) override;
    void SetVoicePaused(int voice, bool paused) override;
    void StopVoice(int voice) override;
    bool HasClipboard() const override { return clipboard; }
    void SetClipboardText(const std::string& text) override { clipboardText = text; }

    // Input queued for the next frame.
    void Queue(InputEvent e) { pending_.push_back(std::move(e)); }
    std::vector<std::string> playedSounds;
    // The music voices playing now, by id.
    struct Voice {
        std::string clip;
        float volume = 0;
        bool loop = false;
        bool paused = false;
    };
    std::map<int, Voice> voices;
    int voicesStarted = 0;
    // A clipboard only where a test gives the backend one.
    bool clipboard = false;
    std::string clipboardText;

  private:
    std::vector<InputEvent> pending_;
};

class HeadlessRunner {
  public:
    explicit HeadlessRunner(WorldConfig config = {}, double frameTime = 1.0 / 60.0);
    // The backend is destroyed before the world: the world's teardown must not reach it.
    ~HeadlessRunner() { world_.SetBackend(nullptr); }
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    World& world() { return world_; }
    HeadlessBackend& backend() { return backend_; }
    MemorySink& log() { return log_; }
    double frameTime() const { return frameTime_; }
    void SetFrameTime(double t) { frameTime_ = t; }

    void Frame() { world_.Step(frameTime_); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Steps until the condition holds (checked before each frame); false if it never did.
    bool RunUntil(const std::function<bool()>& cond, int maxFrames);
    bool RunSeconds(double gameSeconds, int maxFrames = 1000000);

    // A press in one frame and the release in the next, at a screen point.
    void Click(Vec2 screen);
    // Converts a world point through the main camera and clicks it.
    void ClickWorld(Vec3 world);
    void PointerDown(Vec2 screen);
    void PointerUp(Vec2 screen);
    void MovePointer(Vec2 screen);
    void PressKey(const std::string& key);
    void ReleaseKey(const std::string& key);

  private:
    World world_;
    HeadlessBackend backend_;
    MemorySink log_;
    double frameTime_;
};

}  // namespace engine::headless
