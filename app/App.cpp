#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <variant>

#include "app/Balance.h"
#include "app/BuildList.h"
#include "app/ReplayDirector.h"
#include "app/Runner.h"
#include "app/lab/Lab.h"
#include "frontend/MatchCode.h"
#ifdef FIVELANES_HAVE_SDL
#include "engine/World.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlApp.h"
#endif

namespace fivelanes {
namespace {

int PrintVersion() {
    std::printf("Five Lanes 0.1.0\n");
    auto list = BuildList();
    for (std::size_t i = 0; i < list.size(); ++i)
        std::printf("scene %zu: %s (%s)\n", i, list[i].name.c_str(), list[i].path.c_str());
    return 0;
}

// A match code replayed as the runner plays a script: its output, or (with a screenshot file)
// the picture of where the replay stops.
int ReplayHeadless(const std::string& code, const std::string& screenshot, int fps, int frames,
                   bool framesGiven, const std::string& assets) {
    RunnerOptions options;
    options.fps = fps;
    options.assetsRoot = FIVELANES_ASSETS_DIR;
    options.assetsOverlay = assets;
    std::ostringstream discard;
    std::ostream& out = screenshot.empty() ? std::cout : discard;
#ifdef FIVELANES_HAVE_SDL
    bool saved = false;
    if (!screenshot.empty()) {
        const int extraFrames = framesGiven ? frames : 0;
        options.atEnd = [&saved, &screenshot, fps, extraFrames](engine::World& w) {
            for (int i = 0; i < extraFrames; ++i) w.Step(1.0 / fps);
            saved = engine::sdl::SaveScreenshot(w, screenshot);
        };
        options.clipboard = true;
    }
#else
    (void)frames;
    (void)framesGiven;
#endif
    try {
        std::ostringstream err;
        int result = RunReplay(options, code, out, err);
        std::cout.flush();
        if (!err.str().empty()) std::fprintf(stderr, "fivelanes: %s", err.str().c_str());
#ifdef FIVELANES_HAVE_SDL
        if (!screenshot.empty() && result != kRunBadScript) result = saved ? kRunOk : kRunFailed;
#endif
        return result;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::fprintf(stderr, "fivelanes: %s\n", e.what());
        return kRunFailed;
    }
}

}  // namespace

int RunApp(int argc, char** argv) {
    CLI::App cli{"Five Lanes: a two-sided lane-battle strategy game"};
    bool version = false;
    bool headless = false;
    bool balance = false;
    std::string scriptFile;
    std::optional<std::uint64_t> seed;
    int fps = 60;
    std::string assets;
    std::string screenshot;
    int frames = 60;
    int scene = 0;
    cli.add_flag("--version", version, "print the version and the scene build list");
    cli.add_flag("--headless", headless,
                 "play a scripted match without a window and print its log");
    cli.add_option("--script", scriptFile,
                   "the match script (with --headless, or played before --screenshot)")
        ->check(CLI::ExistingFile);
    cli.add_flag("--balance", balance,
                 "draw 10000 price-3 kinds as the computer does and print each kind's share");
    cli.add_option("--seed", seed, "the random seed (overrides the script's seed line)");
    cli.add_option("--fps", fps, "frames per second of the headless clock")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--assets", assets, "a folder whose files replace the shipped assets")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", screenshot,
                   "render offscreen (no display needed) and save the last frame as a PNG");
    auto* framesOpt =
        cli.add_option("--frames", frames,
                       "frames to run before the screenshot (after the script, if any)")
            ->check(CLI::Range(1, 1000000));
    cli.add_option("--scene", scene, "the build index of the scene to start in");
    std::string replayCode;
    auto* replayOpt = cli.add_option(
        "--replay", replayCode,
        "replay a match from its match code: in the window, or with --headless print the "
        "runner's output for it");
    std::string size = "1920x1080";
    cli.add_option("--size", size,
                   "the screenshot's size WxH: the screen letterboxed as a window of that size "
                   "shows it (844x390 for a phone)")
        ->check([](const std::string& v) {
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 ||
                h < 16 || w > 8192 || h > 8192)
                return std::string("expected WxH, each 16 to 8192 pixels");
            return std::string();
        });
    lab::LabOptions labOptions;
    labOptions.workers = lab::DefaultWorkers();
    std::string labCommand, labLevel = "ExtremeHard", labPicture;
    auto* labCli = cli.add_subcommand(
        "lab", "the balance lab: batches of whole headless matches, with 95% intervals");
    labCli
        ->add_option("command", labCommand,
                     "levels (the computer at each level against reference players), kinds "
                     "(the lane duel matrix), search (the best builds against --level), "
                     "first-mover (two players with the same policy)")
        ->required();
    labCli
        ->add_option("--seeds", labOptions.seeds,
                     "matches per row (kinds: per cell and seat; search: its last round)")
        ->check(CLI::Range(1, 1000000));
    labCli->add_option("--seed0", labOptions.seed0, "the first match seed (seeds are paired)");
    labCli->add_option("--jobs", labOptions.workers, "workers (default: one per core)")
        ->check(CLI::Range(1, 256));
    labCli->add_option("--player", labOptions.players,
                       "greedy, random, mixed, build:KIND[@LANE],... or answer:KIND[@LANE],... "
                       "(levels: added to the reference players; first-mover: the policy)");
    labCli->add_option("--level", labLevel, "the level the search plays against");
    labCli->add_option("--candidates", labOptions.candidates, "builds in the search's first round")
        ->check(CLI::Range(1, 100000));
    labCli->add_option("--top", labOptions.top, "builds the search prints")
        ->check(CLI::Range(1, 1000));
    labCli->add_option("--picture", labPicture, "write the table's picture here (SVG)");
    labCli->add_option("--assets", assets, "a folder whose files replace the shipped assets")
        ->check(CLI::ExistingDirectory);
    CLI11_PARSE(cli, argc, argv);

    int shotW = 1920, shotH = 1080;
    std::sscanf(size.c_str(), "%dx%d", &shotW, &shotH);

    if (labCli->parsed()) {
        auto level = AI::ParseAIMode(labLevel);
        if (!level) {
            std::fprintf(stderr, "fivelanes lab: unknown level %s\n", labLevel.c_str());
            return kRunBadScript;
        }
        labOptions.level = *level;
        labOptions.assetsRoot = FIVELANES_ASSETS_DIR;
        labOptions.assetsOverlay = assets;
        labOptions.picture = labPicture;
        try {
            return lab::RunLab(labCommand, labOptions, std::cout);
        } catch (const std::exception& e) {
            std::cout.flush();
            std::fprintf(stderr, "fivelanes lab: %s\n", e.what());
            return kRunFailed;
        }
    }

    if (version) return PrintVersion();
    if (balance)
        return RunBalance(FIVELANES_ASSETS_DIR, assets, seed.value_or(kDefaultSeed), std::cout);
#ifndef FIVELANES_HAVE_SDL
    if (!screenshot.empty()) {
        std::fprintf(stderr, "This build has no window, so it cannot draw a screenshot.\n");
        return kRunFailed;
    }
#endif
    if (replayOpt->count() && !scriptFile.empty()) {
        std::fprintf(stderr, "--replay and --script cannot be used together\n");
        return kRunBadScript;
    }
    if (replayOpt->count() && (headless || !screenshot.empty()))
        return ReplayHeadless(replayCode, headless ? "" : screenshot, fps, frames,
                              framesOpt->count() > 0, assets);
    if (!headless && !scriptFile.empty() && screenshot.empty()) {
        std::fprintf(stderr, "--script needs --headless or --screenshot OUT.png\n");
        return kRunBadScript;
    }
    if (headless || !scriptFile.empty()) {
        if (scriptFile.empty()) {
            std::fprintf(stderr, "--headless needs --script FILE\n");
            return kRunBadScript;
        }
        std::ifstream in(scriptFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        RunnerOptions options;
        options.scriptText = text.str();
        options.seed = seed;
        options.fps = fps;
        options.assetsRoot = FIVELANES_ASSETS_DIR;
        options.assetsOverlay = assets;
#ifdef FIVELANES_HAVE_SDL
        // A screenshot after a script: the picture of the match where the script left it.
        bool saved = false;
        if (!screenshot.empty()) {
            const int extraFrames = framesOpt->count() ? frames : 0;
            options.atEnd = [&saved, &screenshot, fps, extraFrames, shotW,
                             shotH](engine::World& w) {
                for (int i = 0; i < extraFrames; ++i) w.Step(1.0 / fps);
                saved = engine::sdl::SaveScreenshot(w, screenshot, shotW, shotH);
            };
            options.clipboard = true;
        }
#endif
        try {
            int code = RunScript(options, std::cout);
#ifdef FIVELANES_HAVE_SDL
            if (!screenshot.empty()) code = saved ? kRunOk : kRunFailed;
#endif
            std::cout.flush();
            return code;
        } catch (const std::exception& e) {
            std::cout.flush();
            std::fprintf(stderr, "fivelanes: %s\n", e.what());
            return kRunFailed;
        }
    }
#ifdef FIVELANES_HAVE_SDL
    try {
        engine::World world({FIVELANES_ASSETS_DIR, assets, seed.value_or(kDefaultSeed), true});
        world.SetBuildList(BuildList());
        if (!screenshot.empty())
            return engine::sdl::RunScreenshot(world, scene, frames, fps, screenshot, shotW, shotH)
                       ? kRunOk
                       : kRunFailed;
        if (replayOpt->count()) {
            // A code is played in the window only once it has replayed headless without a
            // refusal: a bad code never starts a wrong replay.
            RunnerOptions check;
            check.assetsRoot = FIVELANES_ASSETS_DIR;
            check.assetsOverlay = assets;
            std::ostringstream discard, err;
            if (RunReplay(check, replayCode, discard, err) == kRunBadScript) {
                std::fprintf(stderr, "fivelanes: %s", err.str().c_str());
                return kRunBadScript;
            }
            auto code = MatchCodes::Decode(replayCode, MatchCodes::ContentDigest());
            ReplayDirector::Begin(std::get<MatchCodes::MatchCode>(code));
            scene = 0;
        }
        engine::sdl::RunWindow(world, scene);
        return kRunOk;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fivelanes: %s\n", e.what());
        return kRunFailed;
    }
#else
    std::fprintf(
        stderr, "This build has no window; play a scripted match with --headless --script FILE.\n");
    return kRunFailed;
#endif
}

}  // namespace fivelanes
