// Five Lanes in a browser: what the page calls to boot the game, or, in the page's runner mode,
// to play a runner script exactly as the native --headless runner does.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/BuildList.h"
#include "app/Runner.h"
#include "engine/World.h"
#include "engine/web/WebBackend.h"

namespace {

std::unique_ptr<engine::World> g_world;
std::unique_ptr<engine::web::WebApp> g_app;
std::string g_output;
int g_exitCode = 0;

}  // namespace

extern "C" {

// Creates the world and asks the browser for every picture and sound; returns how many
// pictures are on their way (the page waits for them before fl_start).
EMSCRIPTEN_KEEPALIVE int fl_boot(double seed) {
    g_world = std::make_unique<engine::World>(
        engine::WorldConfig{FIVELANES_ASSETS_DIR, {}, static_cast<std::uint64_t>(seed), true});
    g_world->SetBuildList(fivelanes::BuildList());
    g_app = std::make_unique<engine::web::WebApp>(*g_world);
    return g_app->Preload();
}

EMSCRIPTEN_KEEPALIVE void fl_start(int scene) {
    if (g_app) g_app->Start(scene);
}

// Plays a runner script and returns what the runner printed (its exit code follows from
// fl_run_exit_code). seed < 0: the script's own seed line (or the default).
EMSCRIPTEN_KEEPALIVE const char* fl_run_script(const char* script, double seed) {
    fivelanes::RunnerOptions options;
    options.scriptText = script ? script : "";
    if (seed >= 0) options.seed = static_cast<std::uint64_t>(seed);
    options.assetsRoot = FIVELANES_ASSETS_DIR;
    std::ostringstream out;
    int code = fivelanes::kRunFailed;
    try {
        code = fivelanes::RunScript(options, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fivelanes: %s\n", e.what());
    }
    g_output = out.str();
    g_exitCode = code;
    return g_output.c_str();
}

EMSCRIPTEN_KEEPALIVE int fl_run_exit_code() {
    return g_exitCode;
}

EMSCRIPTEN_KEEPALIVE double fl_default_seed() {
    return static_cast<double>(fivelanes::kDefaultSeed);
}
}

int main() {
    // The page boots the game or runs a script once the module is ready.
    return 0;
}
