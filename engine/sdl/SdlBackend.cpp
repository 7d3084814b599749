/*
 * Opens the window and renderer, turns SDL's events into state flags and queued input, and puts
 * the world on screen. Events go through Impl::Take, which either sets a flag such as close or
 * hidden, or has the translator append to pending; PollInput later hands pending out in portions.
 * Draw lets the scene renderer decide whether anything changed, unless redraw forces the frame.
 * Drivers and hints must be set before SDL starts, and the scene, texture, renderer and window are
 * torn down in that order, while SDL is still running.
 */
#include "engine/sdl/SdlBackend.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/sdl/RendererChoice.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlLibraries.h"

namespace engine::sdl {
namespace {

constexpr int kLogicalW = static_cast<int>(kScreenWidth);
constexpr int kLogicalH = static_cast<int>(kScreenHeight);

// Chooses the drivers before SDL starts; a driver the user chose is kept.
void PrepareDrivers(const SdlOptions& o) {
    // The last argument 0 makes setenv leave an existing value alone, which is how a driver the
    // user chose survives.
    if (o.offscreen) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // SDL reads this hint when a texture is created, so it has to be set before the first one is
    // made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A fullscreen window stays up when another window takes the focus, instead of minimising
    // itself.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // synthesised ones are dropped by which
}

}  // namespace

struct SdlBackend::Impl {
    SdlOptions options;
    // Declared before the scene and the audio, and destroyed with Impl after the backend's
    // destructor body has run, so SDL's video part outlives the window and renderer.
    std::unique_ptr<SdlLibraries> libs;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* captureTarget = nullptr;
    std::string rendererChoice;  // how the renderer was chosen
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<SdlAudio> audio;
    InputTranslator input;
    // Translated events not yet handed to the engine. PollInput may leave some here for a later
    // frame, so their order must be kept.
    std::vector<InputEvent> pending;
    bool close = false;
    // Kept apart from background: paused() is true while either is set, so a window shown again
    // does not resume an app that is still in the background.
    bool hidden = false;
    bool background = false;
    bool fullscreen = false;
    // What the renderer reports, which may differ from what the options asked for.
    bool vsync = false;
    bool redraw = true;  // the window's contents were lost or resized: draw even if unchanged
    bool soundsPreloaded = false;
    long frames = 0;
    long presented = 0;

    // Application and window events end here with a return; the rest fall through to the
    // translator at the bottom.
    void Take(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                close = true;
                return;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                background = true;
                return;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                background = false;
                return;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        close = true;
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        hidden = true;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        hidden = false;
                        redraw = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The display lost what it showed, or the surface is new: frames are
                        // sent in parts only onto a whole one.
                        redraw = true;
                        break;
                    default:
                        break;
                }
                return;
            case SDL_KEYDOWN:
                // Key repeats are ignored, so holding F11 switches once. The break, not a return,
                // lets the key reach the translator too, so the game also sees F11.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
                break;
            default:
                break;
        }
        input.Translate(e, pending);
    }

    void ToggleFullscreen() {
        if (!window) return;
        bool want = !fullscreen;
        // SDL returns 0 on success. The flag changes only then, so a refused switch leaves
        // fullscreen() telling the truth and the next attempt asks for the same mode again.
        if (SDL_SetWindowFullscreen(window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
            fullscreen = want;
            redraw = true;
        }
    }
};

SdlBackend::SdlBackend(SdlOptions options) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.options = std::move(options);
    const char* chosenDriver = std::getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as no choice. This is worked out before PrepareDrivers,
    // which may set the variable itself.
    const bool driverChosen = m.options.offscreen || (chosenDriver && *chosenDriver);
    PrepareDrivers(m.options);
    FontChoice font = FindChineseFont(m.options.font);  // fails early, before a window opens
    m.libs = std::make_unique<SdlLibraries>(SdlLibraries::kVideo);
    // Without a display SDL falls back on a driver that draws nowhere: a window nobody sees
    // and nobody can close. Only a run that asked for one gets it.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !driverChosen && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        throw std::runtime_error(
            "no display to open the window on (DISPLAY or WAYLAND_DISPLAY names none that "
            "answers); --screenshot OUT.png draws the game without one");

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m.options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m.window = SDL_CreateWindow(m.options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, m.options.width, m.options.height, flags);
    if (!m.window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    m.fullscreen = m.options.fullscreen;

    // Offscreen runs never ask for vsync, as there is no display to wait for.
    RendererRequest request{m.options.offscreen, m.options.vsync && !m.options.offscreen};
    m.renderer = CreateRenderer(m.window, request, &m.rendererChoice);
    if (!m.renderer) {
        // The message is copied first because destroying the window may replace SDL's error text.
        std::string error = SDL_GetError();
        SDL_DestroyWindow(m.window);
        throw std::runtime_error("cannot create a renderer: " + error);
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m.renderer, &info) == 0)
        m.vsync = info.flags & SDL_RENDERER_PRESENTVSYNC;
    // From here on SDL scales and letterboxes drawing, and reports mouse positions in logical
    // pixels, which the input translator relies on.
    SDL_RenderSetLogicalSize(m.renderer, kLogicalW, kLogicalH);
    m.scene = std::make_unique<SceneRenderer>(m.renderer, std::move(font));
    m.scene->SetPreload(m.options.preloadPictures);
    // With audio off the pointer stays null: sound calls then do nothing and StartVoice returns
    // -1.
    if (m.options.audio) m.audio = std::make_unique<SdlAudio>();
}

// The scene draws through the renderer and the capture texture belongs to it, so both go before
// it; the renderer in turn goes before its window.
SdlBackend::~SdlBackend() {
    Impl& m = *impl_;
    m.audio.reset();
    m.scene.reset();
    if (m.captureTarget) SDL_DestroyTexture(m.captureTarget);
    if (m.renderer) SDL_DestroyRenderer(m.renderer);
    if (m.window) SDL_DestroyWindow(m.window);
}

void SdlBackend::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->Take(e);
}

// SDL_WaitEventTimeout removes the event it returns from SDL's queue, so that one must be taken
// here or it would be lost. Input that arrives meanwhile stays in pending until PollInput.
void SdlBackend::WaitEvents(int ms) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms)) impl_->Take(e);
    PumpEvents();
}

void SdlBackend::PollInput(std::vector<InputEvent>& out) {
    PumpEvents();
    // A second press waits for the next frame, so that each press is seen going down once.
    auto& pending = impl_->pending;
    // Counts the events that belong to this frame. Two quick clicks queued as move, down, up,
    // move, down, up are split after the fourth: this call hands out the first click and the
    // second move, the next call the second down and up. Since released starts false on each call,
    // the event that stopped one call always passes in the next, so the queue cannot get stuck.
    std::size_t n = 0;
    bool released = false;
    for (; n < pending.size(); ++n) {
        if (pending[n].type == InputEvent::Type::PointerDown && released) break;
        // The pointer leaves after a tap only once the release has been seen where it was.
        if (pending[n].type == InputEvent::Type::PointerMove &&
            pending[n].position == kPointerAway && released)
            break;
        if (pending[n].type == InputEvent::Type::PointerUp) released = true;
    }
    // Exactly the first n events are moved out and then erased; the rest keep their order at the
    // front of the queue.
    out.insert(out.end(), std::make_move_iterator(pending.begin()),
               std::make_move_iterator(pending.begin() + static_cast<std::ptrdiff_t>(n)));
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n));
}

void SdlBackend::Draw(World& world) {
    Impl& m = *impl_;
    // Counts every request, including frames that turn out unchanged, so framesPresented can lag
    // behind framesDrawn.
    ++m.frames;
    // A frame that looks like the one on screen is neither drawn nor shown again.
    if (m.redraw) {
        m.scene->Draw(world);
        // Cleared only after the scene has drawn, so an exception from Draw leaves the forced
        // redraw pending.
        m.redraw = false;
    } else if (!m.scene->DrawIfChanged(world)) {
        return;
    }
    m.scene->Present();
    ++m.presented;
    // Comes after Present so that the first frame is not held up by it. The flag makes this happen
    // once, and a frame skipped as unchanged returns before getting here.
    if (m.options.preloadSounds && m.audio && !m.soundsPreloaded) {
        m.soundsPreloaded = true;
        m.audio->Preload(world.resources().ListedSounds());
    }
}

void SdlBackend::Redraw(World& world) {
    // Setting the flag makes Draw skip the comparison with the last frame; Draw clears it again.
    impl_->redraw = true;
    Draw(world);
}

void SdlBackend::PlaySound(const AudioClip& clip, float startTime, float volume) {
    if (impl_->audio) impl_->audio->Play(clip, startTime, volume);
}

int SdlBackend::StartVoice(const AudioClip& clip, float volume, bool loop) {
    return impl_->audio ? impl_->audio->StartVoice(clip, volume, loop) : -1;
}
void SdlBackend::SetVoiceVolume(int voice, float volume) {
    if (impl_->audio) impl_->audio->SetVoiceVolume(voice, volume);
}
void SdlBackend::SetVoicePaused(int voice, bool paused) {
    if (impl_->audio) impl_->audio->SetVoicePaused(voice, paused);
}
void SdlBackend::StopVoice(int voice) {
    if (impl_->audio) impl_->audio->StopVoice(voice);
}

void SdlBackend::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Log::Warning("cannot copy to the clipboard: {0}", SDL_GetError());
}

bool SdlBackend::closeRequested() const {
    return impl_->close;
}
// Two separate reasons to pause; both must be gone before the app runs on.
bool SdlBackend::paused() const {
    return impl_->hidden || impl_->background;
}
void SdlBackend::ToggleFullscreen() {
    impl_->ToggleFullscreen();
}
bool SdlBackend::fullscreen() const {
    return impl_->fullscreen;
}
bool SdlBackend::vsync() const {
    return impl_->vsync;
}
std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->renderer, &info) != 0 || !info.name) return "unknown";
    return std::string(info.name) + " (" + impl_->rendererChoice + ")";
}
long SdlBackend::framesDrawn() const {
    return impl_->frames;
}
long SdlBackend::framesPresented() const {
    return impl_->presented;
}
unsigned SdlBackend::windowId() const {
    return SDL_GetWindowID(impl_->window);
}
SceneRenderer& SdlBackend::scene() {
    return *impl_->scene;
}
SdlAudio* SdlBackend::audio() {
    return impl_->audio.get();
}

// Draws into a texture of the logical size, so the picture does not depend on the window's size.
// Nothing is presented, and neither frame counter moves.
Picture SdlBackend::Capture(World& world) {
    Impl& m = *impl_;
    // Made on the first capture and reused by later ones; the destructor frees it.
    if (!m.captureTarget) {
        m.captureTarget = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, kLogicalW, kLogicalH);
        if (!m.captureTarget)
            throw std::runtime_error(std::string("cannot draw off the window: ") + SDL_GetError());
    }
    SDL_SetRenderTarget(m.renderer, m.captureTarget);
    // The renderer's last frame is now the capture, not what the window shows.
    m.redraw = true;
    Picture p;
    try {
        m.scene->Draw(world);
        p = ReadPicture(m.renderer, kLogicalW, kLogicalH);
    } catch (...) {
        // The window must be the render target again before the exception leaves, or later frames
        // would be drawn into the capture texture.
        SDL_SetRenderTarget(m.renderer, nullptr);
        throw;
    }
    SDL_SetRenderTarget(m.renderer, nullptr);
    return p;
}

}  // namespace engine::sdl
