// The window module's entry: the game in a window, a screenshot of a scene, or a screenshot of a
// match where a script left it. Loaded by the executable only for these.
#include <cstdio>
#include <exception>
#include <sstream>
#include <variant>

#include "app/AppOptions.h"
#include "app/BuildList.h"
#include "app/ReplayDirector.h"
#include "app/Runner.h"
#include "battle/GameCore.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/sdl/FrameMeter.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlApp.h"
#include "frontend/MatchCode.h"
#include "services/ServiceLocator.h"

namespace {

// What the game is doing, for the frame costs: the scene, and in a match shopping or fighting.
std::string Phase(engine::World& world) {
    engine::Scene* scene = world.activeScene();
    std::string name = scene ? scene->name() : "none";
    if (auto* core = Services::ServiceLocator::TryGet<GameCore>())
        name += core->currentState == GameState::Fighting ? " fight" : " shop";
    return name;
}

// The game in a window; with --measure, what its frames cost, printed when it closes.
void RunGameWindow(const fivelanes::AppOptions& o, engine::World& world, int scene) {
    const long maxFrames = o.framesGiven ? o.frames : -1;
    engine::sdl::AppOptions window;
    window.window.preloadPictures = true;
    window.window.preloadSounds = true;
    if (!o.measure) {
        engine::sdl::RunWindow(world, scene, window, maxFrames);
        return;
    }
    window.window.vsync = false;  // the frames' own cost, not the wait for the display
    engine::sdl::FrameMeter meter(o.started);
    engine::sdl::RunWindow(world, scene, window, maxFrames,
                           [&](engine::sdl::SdlApp& app, engine::World& w) {
                               if (meter.firstFrameMs() < 0)
                                   meter.SetRenderer(app.backend().rendererName());
                               meter.FrameShown();
                               meter.Add(Phase(w), app.lastFrameSeconds());
                           });
    meter.Print(stderr);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int FiveLanesRunWindow(
    const fivelanes::AppOptions& o) {
    using namespace fivelanes;
    if (o.replayCode && !o.screenshot.empty()) {
        // A screenshot of where a replayed match stops.
        bool saved = false;
        const int extraFrames = o.framesGiven ? o.frames : 0;
        int result = PlayReplayCode(o, true, [&](engine::World& w) {
            for (int i = 0; i < extraFrames; ++i) w.Step(1.0 / o.fps);
            saved = engine::sdl::SaveScreenshot(w, o.screenshot);
        });
        if (result != kRunBadScript) result = saved ? kRunOk : kRunFailed;
        return result;
    }
    if (!o.scriptFile.empty()) {
        // A screenshot after a script: the picture of the match where the script left it.
        bool saved = false;
        const int extraFrames = o.framesGiven ? o.frames : 0;
        PlayScriptFile(o, [&](engine::World& w) {
            for (int i = 0; i < extraFrames; ++i) w.Step(1.0 / o.fps);
            saved = engine::sdl::SaveScreenshot(w, o.screenshot, o.shotWidth, o.shotHeight);
        });
        return saved ? kRunOk : kRunFailed;
    }
    try {
        engine::World world({FIVELANES_ASSETS_DIR, o.assets, o.seed.value_or(kDefaultSeed), true});
        world.SetBuildList(BuildList());
        if (!o.screenshot.empty())
            return engine::sdl::RunScreenshot(world, o.scene, o.frames, o.fps, o.screenshot,
                                              o.shotWidth, o.shotHeight)
                       ? kRunOk
                       : kRunFailed;
        int scene = o.scene;
        if (o.replayCode) {
            // A code is played in the window only once it has replayed headless without a
            // refusal: a bad code never starts a wrong replay.
            RunnerOptions check;
            check.assetsRoot = FIVELANES_ASSETS_DIR;
            check.assetsOverlay = o.assets;
            std::ostringstream discard, err;
            if (RunReplay(check, *o.replayCode, discard, err) == kRunBadScript) {
                std::fprintf(stderr, "fivelanes: %s", err.str().c_str());
                return kRunBadScript;
            }
            auto code = MatchCodes::Decode(*o.replayCode, MatchCodes::ContentDigest());
            ReplayDirector::Begin(std::get<MatchCodes::MatchCode>(code));
            scene = 0;
        }
        RunGameWindow(o, world, scene);
        return kRunOk;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fivelanes: %s\n", e.what());
        return kRunFailed;
    }
}
