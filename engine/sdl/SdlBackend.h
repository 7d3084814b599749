#pragma once
// The SDL2 backend: a resizable window showing the logical 1920x1080 screen letterboxed, mouse,
// touch and keys as engine input events, sound through SDL2_mixer. SDL types stay inside
// engine/sdl; this header is safe to include anywhere.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/sdl/Picture.h"

namespace engine::sdl {

class SceneRenderer;
class SdlAudio;

struct SdlOptions {
    int width = 1280;  // window size in screen pixels
    int height = 720;
    // No display: SDL's offscreen video driver, the dummy audio driver, the software renderer
    // (reproducible pictures). Set before SDL starts; an already chosen driver is kept.
    bool offscreen = false;
    bool vsync = true;
    bool audio = true;
    bool fullscreen = false;
    // Load every listed picture on a background thread once the first frame is shown, so that
    // entering a scene does not wait for its pictures.
    bool preloadPictures = false;
    // Decode every listed sound on a background thread once the first frame is shown, so that
    // a piece of music or an effect does not hold up the frame it first plays in.
    bool preloadSounds = false;
    std::string title = "Five Lanes";
    // "/path/to/font[:faceIndex]"; empty: FIVELANES_FONT, then fontconfig.
    std::string font;
};

class SdlBackend : public Backend {
  public:
    // Throws std::runtime_error (FontError for a missing Chinese font) naming what is missing.
    explicit SdlBackend(SdlOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollInput(std::vector<InputEvent>& out) override;
    // Draws the frame and shows it (unless it looks exactly like the one on screen).
    void Draw(World& world) override;
    // Draws and shows the frame even if it looks like the last one.
    void Redraw(World& world);
    void PlaySound(const AudioClip& clip, float startTime, float volume) override;
    int StartVoice(const AudioClip& clip, float volume, bool loop) override;
    void SetVoiceVolume(int voice, float volume) override;
    void SetVoicePaused(int voice, bool paused) override;
    void StopVoice(int voice) override;
    bool HasClipboard() const override { return true; }
    void SetClipboardText(const std::string& text) override;

    // Takes in the events waiting in SDL's queue (PollInput does this too).
    void PumpEvents();
    // Waits up to `ms` for an event, then takes the queue in; for an app that is paused.
    void WaitEvents(int ms);
    bool closeRequested() const;
    // Hidden, minimised or sent to the background: the app stops its clock.
    bool paused() const;
    void ToggleFullscreen();
    bool fullscreen() const;
    bool vsync() const;
    // The SDL renderer in use and how it was chosen: "software (software renderer: no GPU
    // device)", "opengl (accelerated renderer on ...)".
    std::string rendererName() const;
    // Frames the world asked to draw, and those that were shown (a frame that looks like the
    // last one is not shown again).
    long framesDrawn() const;
    long framesPresented() const;
    // SDL's id of the window (events pushed for it must carry it).
    unsigned windowId() const;

    // The world's current frame at 1920x1080, drawn off the window.
    Picture Capture(World& world);
    SceneRenderer& scene();
    SdlAudio* audio();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
