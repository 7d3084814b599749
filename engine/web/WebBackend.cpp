#include "engine/web/WebBackend.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/PointerEvents.h"

// clang-format off
EM_JS(void, fl_js_load_sound, (int id, const char* path), {
    FiveLanesWeb.loadSound(id, UTF8ToString(path));
});
EM_JS(void, fl_js_play_sound, (int id, float start, float volume), {
    FiveLanesWeb.playSound(id, start, volume);
});
EM_JS(void, fl_js_start_voice, (int id, int sound, float volume, int loop), {
    FiveLanesWeb.startVoice(id, sound, volume, loop);
});
EM_JS(void, fl_js_set_voice_volume, (int id, float volume), {
    FiveLanesWeb.setVoiceVolume(id, volume);
});
EM_JS(void, fl_js_set_voice_paused, (int id, int paused), {
    FiveLanesWeb.setVoicePaused(id, paused);
});
EM_JS(void, fl_js_stop_voice, (int id), { FiveLanesWeb.stopVoice(id); });
// clang-format on

namespace engine::web {
namespace {
WebApp* g_app = nullptr;
}

void WebBackend::PollInput(std::vector<InputEvent>& out) {
    // A quick tap can bring its press and its release within one animation frame. The game
    // sees a press in one frame and the release in a later one, as from a window or the
    // headless runner: the events from a second press or release on wait for the next frame.
    std::size_t n = 0;
    int transitions = 0;
    for (; n < pending_.size(); ++n) {
        const auto type = pending_[n].type;
        if (type == InputEvent::Type::PointerDown || type == InputEvent::Type::PointerUp)
            if (++transitions > 1) break;
        // The pointer leaves after a tap only once the release has been seen where it was.
        if (type == InputEvent::Type::PointerMove && pending_[n].position == kPointerAway &&
            transitions > 0)
            break;
    }
    out.insert(out.end(), pending_.begin(), pending_.begin() + static_cast<long>(n));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(n));
}

void WebBackend::Draw(World& world) {
    renderer_.Draw(world, outputScale, forceDraw);
    forceDraw = false;
}

int WebBackend::SoundId(const AudioClip& clip) {
    auto [it, fresh] =
        sounds_.try_emplace(clip.file.string(), static_cast<int>(sounds_.size()) + 1);
    if (fresh) fl_js_load_sound(it->second, clip.file.string().c_str());
    return it->second;
}

void WebBackend::PreloadSound(const AudioClip& clip) {
    SoundId(clip);
}

void WebBackend::PlaySound(const AudioClip& clip, float startTime, float volume) {
    fl_js_play_sound(SoundId(clip), startTime, volume);
}

// A voice waits in the page until audio is unlocked by the first touch and its sound decoded.
int WebBackend::StartVoice(const AudioClip& clip, float volume, bool loop) {
    const int id = nextVoice_++;
    fl_js_start_voice(id, SoundId(clip), volume, loop ? 1 : 0);
    return id;
}

void WebBackend::SetVoiceVolume(int voice, float volume) {
    fl_js_set_voice_volume(voice, volume);
}

void WebBackend::SetVoicePaused(int voice, bool paused) {
    fl_js_set_voice_paused(voice, paused ? 1 : 0);
}

void WebBackend::StopVoice(int voice) {
    fl_js_stop_voice(voice);
}

WebApp::WebApp(World& world) : world_(world), previous_(world.backend()) {
    world_.SetBackend(&backend_);
    g_app = this;
}

WebApp::~WebApp() {
    world_.SetBackend(previous_);
    if (g_app == this) g_app = nullptr;
}

WebApp* WebApp::current() {
    return g_app;
}

int WebApp::Preload() {
    ResourceStore& store = world_.resources();
    std::ifstream in(store.Resolve("manifest.json"));
    nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    if (manifest.is_discarded()) return 0;
    if (manifest.contains("textures"))
        for (const auto& [name, entry] : manifest["textures"].items())
            if (auto texture = store.LoadTexture(name)) backend_.renderer().Preload(*texture);
    if (manifest.contains("sounds"))
        for (const auto& [name, entry] : manifest["sounds"].items())
            if (auto clip = store.LoadSound(name)) backend_.PreloadSound(*clip);
    return backend_.renderer().picturesPending();
}

void WebApp::Start(int scene) {
    world_.LoadSceneNow(scene);
    started_ = true;
}

void WebApp::Frame(double dt, float outputScale) {
    if (!started_ || paused_) return;
    auto t0 = std::chrono::steady_clock::now();
    backend_.outputScale = outputScale;
    world_.Step(dt);
    lastFrameMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace engine::web

// What the page calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE void fl_frame(double dt, float outputScale, int resized) {
    if (auto* app = engine::web::WebApp::current()) {
        if (resized) app->backend().forceDraw = true;
        app->Frame(dt, outputScale);
    }
}

EMSCRIPTEN_KEEPALIVE void fl_paused(int paused) {
    if (auto* app = engine::web::WebApp::current()) app->SetPaused(paused != 0);
}

// type: 0 move, 1 down, 2 up; logical screen pixels, y up from the bottom. 3: a finger has
// lifted after pressing for x seconds: after a short tap the pointer leaves the screen.
EMSCRIPTEN_KEEPALIVE void fl_pointer(int type, float x, float y) {
    auto* app = engine::web::WebApp::current();
    if (!app) return;
    using T = engine::InputEvent::Type;
    if (type == 3) {
        if (x < engine::kLongPressSeconds)
            app->backend().Queue({T::PointerMove, engine::kPointerAway, {}});
        return;
    }
    const T kinds[] = {T::PointerMove, T::PointerDown, T::PointerUp};
    if (type < 0 || type > 2) return;
    app->backend().Queue({kinds[type], {x, y}, {}});
}

EMSCRIPTEN_KEEPALIVE void fl_key(int down, const char* name) {
    auto* app = engine::web::WebApp::current();
    if (!app || !name) return;
    using T = engine::InputEvent::Type;
    app->backend().Queue({down ? T::KeyDown : T::KeyUp, {}, name});
}

EMSCRIPTEN_KEEPALIVE void fl_picture_loaded(int id, int width, int height, int ok) {
    if (auto* app = engine::web::WebApp::current())
        app->backend().renderer().PictureLoaded(id, width, height, ok != 0);
}

EMSCRIPTEN_KEEPALIVE int fl_pictures_pending() {
    auto* app = engine::web::WebApp::current();
    return app ? app->backend().renderer().picturesPending() : 0;
}

// Real seconds the running world has stepped through (it stands still while paused).
EMSCRIPTEN_KEEPALIVE double fl_real_time() {
    auto* app = engine::web::WebApp::current();
    return app ? app->world().time().unscaledTime : 0;
}

EMSCRIPTEN_KEEPALIVE double fl_last_frame_ms() {
    auto* app = engine::web::WebApp::current();
    return app ? app->lastFrameMs() : 0;
}
}
