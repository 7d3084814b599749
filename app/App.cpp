/*
 * Reads the command line and sends the run to the one mode it asks for: lab, version list, balance
 * check, replay, headless script or window. Parse fills a CommandLine and returns an exit code if
 * the run ends there. RunApp then tests the modes in a fixed order, in which the first match wins
 * and combinations that make no sense are refused with a message. The lab has its own step, which
 * checks the level and turns exceptions into an exit code.
 */
#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>

#include "app/AppOptions.h"
#include "app/Balance.h"
#include "app/BuildList.h"
#include "app/ProcessStart.h"
#include "app/Runner.h"
#include "app/WindowModule.h"
#include "app/lab/Lab.h"

namespace fivelanes {
namespace {

int PrintVersion() {
    std::printf("Five Lanes 0.1.0\n");
    auto list = BuildList();
    for (std::size_t i = 0; i < list.size(); ++i)
        std::printf("scene %zu: %s (%s)\n", i, list[i].name.c_str(), list[i].path.c_str());
    return 0;
}

// Everything the command line can ask for.
struct CommandLine {
    AppOptions app;
    bool version = false;
    bool headless = false;
    bool balance = false;
    bool lab = false;
    // The level stays text during parsing; RunLabCommand turns it into a mode and reports an
    // unknown name.
    std::string labCommand, labLevel = "ExtremeHard", labPicture;
    lab::LabOptions labOptions;
};

// Parses the command line; an exit code when the run ends here (help, a parse error).
std::optional<int> Parse(int argc, char** argv, CommandLine& c) {
    AppOptions& o = c.app;
    CLI::App cli{"Five Lanes: a two-sided lane-battle strategy game"};
    cli.add_flag("--version", c.version, "print the version and the scene build list");
    cli.add_flag("--headless", c.headless,
                 "play a scripted match without a window and print its log");
    cli.add_option("--script", o.scriptFile,
                   "the match script (with --headless, or played before --screenshot)")
        ->check(CLI::ExistingFile);
    cli.add_flag("--balance", c.balance,
                 "draw 10000 price-3 kinds as the computer does and print each kind's share");
    // Read as text and checked like the script's `seed` line: a negative or too large value is
    // refused, not clamped.
    std::string seedText;
    cli.add_option("--seed", seedText, "the random seed (overrides the script's seed line)");
    cli.add_option("--fps", o.fps, "frames per second of the headless clock")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--assets", o.assets, "a folder whose files replace the shipped assets")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", o.screenshot,
                   "render offscreen (no display needed) and save the last frame as a PNG");
    // The option object is kept because the value alone cannot tell a given --frames from the
    // default; count() below can.
    auto* framesOpt =
        cli.add_option("--frames", o.frames,
                       "frames to run before the screenshot (after the script, if any); in "
                       "the window, frames until it closes")
            ->check(CLI::Range(1, 1000000));
    cli.add_flag("--measure", o.measure,
                 "in the window: print the time to the first frame, each phase's frame costs, "
                 "the renderer and the peak memory when it closes");
    cli.add_option("--scene", o.scene, "the build index of the scene to start in");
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
            // Exactly three fields must be read. The fourth catches trailing text: 844x390 gives
            // 3, 844x390p gives 4 and 844x gives 2, so the last two are refused.
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 ||
                h < 16 || w > 8192 || h > 8192)
                return std::string("expected WxH, each 16 to 8192 pixels");
            return std::string();
        });
    lab::LabOptions& labOptions = c.labOptions;
    // Set before parsing, so that it stands as the default and --jobs overwrites it.
    labOptions.workers = lab::DefaultWorkers();
    auto* labCli = cli.add_subcommand(
        "lab", "the balance lab: batches of whole headless matches, with 95% intervals");
    labCli
        ->add_option(
            "command", c.labCommand,
            "levels (the computer at each level against reference players), kinds "
            "(the lane duel matrix and the neighbour setups), search (the best builds against "
            "--level), "
            "first-mover (two players with the same policy), matches (each match of the first "
            "--player against --level: its result and replay script)")
        ->required();
    labCli
        ->add_option("--seeds", labOptions.seeds,
                     "matches per row (kinds: per cell and seat; search: its last round)")
        ->check(CLI::Range(1, 1000000));
    labCli->add_option("--seed0", labOptions.seed0, "the first match seed (seeds are paired)");
    labCli
        ->add_option("--jobs", labOptions.workers,
                     "threads that play the matches (default: one per core)")
        ->check(CLI::Range(1, 256));
    labCli->add_option("--player", labOptions.players,
                       "greedy, random, mixed, build:KIND[@LANE],... or answer:KIND[@LANE],... "
                       "(levels: added to the reference players; first-mover: the policy)");
    labCli->add_option("--level", c.labLevel, "the level the search (and matches) plays against");
    labCli->add_option("--candidates", labOptions.candidates, "builds in the search's first round")
        ->check(CLI::Range(1, 100000));
    labCli->add_option("--top", labOptions.top, "builds the search prints")
        ->check(CLI::Range(1, 1000));
    labCli->add_option("--picture", c.labPicture, "write the table's picture here (SVG)");
    // Declared a second time so that the option is also accepted after the word lab; both write
    // the same field.
    labCli->add_option("--assets", o.assets, "a folder whose files replace the shipped assets")
        ->check(CLI::ExistingDirectory);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a help request as a ParseError too. exit() prints the help or the error
        // and returns the matching code, which is 0 for help.
        return cli.exit(e);
    }
    // Without the option the text stays empty and o.seed stays unset, so that later code can tell
    // "no seed" from a seed of 0.
    if (!seedText.empty()) {
        o.seed = ParseSeed(seedText);
        if (!o.seed) {
            std::fprintf(stderr, "--seed: \"%s\" is not a seed (a non-negative integer)\n",
                         seedText.c_str());
            return kRunBadScript;
        }
    }
    // The result needs no test: the text is either the default or has passed the check above.
    std::sscanf(size.c_str(), "%dx%d", &o.shotWidth, &o.shotHeight);
    o.framesGiven = framesOpt->count() > 0;
    if (replayOpt->count()) o.replayCode = replayCode;
    // Tells whether the lab subcommand was used; RunApp looks at this before the other modes.
    c.lab = labCli->parsed();
    return std::nullopt;
}

int RunLabCommand(CommandLine& c) {
    auto level = AI::ParseAIMode(c.labLevel);
    if (!level) {
        std::fprintf(stderr, "fivelanes lab: unknown level %s\n", c.labLevel.c_str());
        return kRunBadScript;
    }
    c.labOptions.level = *level;
    c.labOptions.assetsRoot = FIVELANES_ASSETS_DIR;
    // The folder from --assets goes in as an overlay over the shipped assets, not in their place
    // as the root.
    c.labOptions.assetsOverlay = c.app.assets;
    c.labOptions.picture = c.labPicture;
    try {
        return lab::RunLab(c.labCommand, c.labOptions, std::cout);
    } catch (const std::exception& e) {
        // Pushes out the rows already written before the error message, so that the two appear in
        // order.
        std::cout.flush();
        std::fprintf(stderr, "fivelanes lab: %s\n", e.what());
        return kRunFailed;
    }
}

}  // namespace

int RunApp(int argc, char** argv) {
    CommandLine c;
    // Taken before parsing, so that a time measured from it includes the work on the command line.
    c.app.started = ProcessStart();
    if (auto code = Parse(argc, argv, c)) return *code;
    const AppOptions& o = c.app;

    // The lab comes first, so a --version or --balance given along with it has no effect.
    if (c.lab) return RunLabCommand(c);
    if (c.version) return PrintVersion();
    if (c.balance)
        return RunBalance(FIVELANES_ASSETS_DIR, o.assets, o.seed.value_or(kDefaultSeed), std::cout);
    // Asked before the other screenshot combinations are checked, so a build without the window
    // module gives that reason first.
    if (!o.screenshot.empty() && !HasWindowModule()) return RunWithWindow(o);  // says why not
    if (o.replayCode && !o.scriptFile.empty()) {
        std::fprintf(stderr, "--replay and --script cannot be used together\n");
        return kRunBadScript;
    }
    // Has to come before the test that --headless needs a script, which would refuse a replay. It
    // also wins over --screenshot: with both given, the replay is printed and no picture is made.
    if (o.replayCode && c.headless) return PlayReplayCode(o, false, nullptr);
    if (o.replayCode && !o.screenshot.empty()) return RunWithWindow(o);
    // A script has no use in a plain window. A replay in the window passes this test, because
    // --replay together with --script was refused above.
    if (!c.headless && !o.scriptFile.empty() && o.screenshot.empty()) {
        std::fprintf(stderr, "--script needs --headless or --screenshot OUT.png\n");
        return kRunBadScript;
    }
    if (c.headless && o.scriptFile.empty()) {
        std::fprintf(stderr, "--headless needs --script FILE\n");
        return kRunBadScript;
    }
    // Headless runs stay in this process, which maps no window, font or sound library.
    if (c.headless && o.screenshot.empty()) return PlayScriptFile(o, nullptr);
    // What is left is the plain window, a replay in it, and screenshots of a scene or a script. A
    // script with both --headless and --screenshot ends up here too, since the line above takes
    // headless runs only when no picture is wanted.
    return RunWithWindow(o);
}

}  // namespace fivelanes
