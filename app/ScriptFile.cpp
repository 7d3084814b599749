/*
 * Plays a match without a window, either from a script file or from a replay code. Both entry
 * points fill a RunnerOptions from the application's options, hand it to the runner and return the
 * runner's result code. A std::exception thrown on the way becomes a message on stderr and the
 * code kRunFailed.
 */
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AppOptions.h"
#include "app/Runner.h"

namespace fivelanes {

int PlayScriptFile(const AppOptions& options, const std::function<void(engine::World&)>& atEnd) {
    std::ifstream in(options.scriptFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    RunnerOptions runner;
    runner.scriptText = text.str();
    runner.seed = options.seed;
    runner.fps = options.fps;
    runner.assetsRoot = FIVELANES_ASSETS_DIR;
    runner.assetsOverlay = options.assets;
    runner.atEnd = atEnd;
    runner.clipboard = static_cast<bool>(atEnd);  // a screenshot stands in for the window
    try {
        int code = RunScript(runner, std::cout);
        // Flushed before returning, as in the handler before it writes to stderr, so that the
        // match's lines come out ahead of any error message.
        std::cout.flush();
        return code;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::fprintf(stderr, "fivelanes: %s\n", e.what());
        return kRunFailed;
    }
}

int PlayReplayCode(const AppOptions& options, bool quiet,
                   const std::function<void(engine::World&)>& atEnd) {
    RunnerOptions runner;
    runner.fps = options.fps;
    runner.assetsRoot = FIVELANES_ASSETS_DIR;
    runner.assetsOverlay = options.assets;
    runner.atEnd = atEnd;
    runner.clipboard = static_cast<bool>(atEnd);
    std::ostringstream discard;
    // With quiet set, the match's output goes into a buffer that is dropped; errors are collected
    // separately in err and still reach stderr.
    std::ostream& out = quiet ? discard : std::cout;
    try {
        std::ostringstream err;
        int result = RunReplay(runner, options.replayCode.value_or(""), out, err);
        std::cout.flush();
        if (!err.str().empty()) std::fprintf(stderr, "fivelanes: %s", err.str().c_str());
        return result;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::fprintf(stderr, "fivelanes: %s\n", e.what());
        return kRunFailed;
    }
}

}  // namespace fivelanes
