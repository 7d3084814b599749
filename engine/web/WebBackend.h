#pragma once
// The browser backend: the page's pointer (touch, pen or mouse) and keys as input, the canvas
// for drawing, Web Audio for sound. WebApp drives a world with it, one frame per animation
// frame of the page, and stops the clock while the page is hidden.
#include <map>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/web/WebRenderer.h"

namespace engine::web {

class WebBackend : public Backend {
  public:
    void PollInput(std::vector<InputEvent>& out) override;
    void Draw(World& world) override;
    void PlaySound(const AudioClip& clip, float startTime, float volume) override;
    int StartVoice(const AudioClip& clip, float volume, bool loop) override;
    void SetVoiceVolume(int voice, float volume) override;
    void SetVoicePaused(int voice, bool paused) override;
    void StopVoice(int voice) override;

    void Queue(InputEvent e) { pending_.push_back(std::move(e)); }
    // Asks the browser to decode a sound ahead of its first use.
    void PreloadSound(const AudioClip& clip);
    WebRenderer& renderer() { return renderer_; }
    // Set by the page before each frame.
    float outputScale = 1;
    bool forceDraw = false;

  private:
    int SoundId(const AudioClip& clip);
    WebRenderer renderer_;
    std::vector<InputEvent> pending_;
    std::map<std::string, int> sounds_;
    int nextVoice_ = 1;
};

class WebApp {
  public:
    // Takes the world's backend for as long as the app lives.
    explicit WebApp(World& world);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Asks the browser for every picture and sound the manifest lists (the loading bar's
    // second half); returns how many pictures are on their way.
    int Preload();
    // Loads the first scene; frames follow.
    void Start(int scene);
    void Frame(double dt, float outputScale);
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    World& world() { return world_; }
    WebBackend& backend() { return backend_; }
    // The last frame's time in the engine (step and draw), in milliseconds.
    double lastFrameMs() const { return lastFrameMs_; }

    // The app the page's callbacks reach (one per page).
    static WebApp* current();

  private:
    World& world_;
    Backend* previous_;
    WebBackend backend_;
    bool started_ = false;
    bool paused_ = false;
    double lastFrameMs_ = 0;
};

}  // namespace engine::web
