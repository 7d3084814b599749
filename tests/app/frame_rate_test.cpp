// The frame rate decides nothing: random legal scripts (two players and against the computer,
// with waits and pauses during the fight) print the same log and the same result at 30, 60, 120
// and 144 frames per second, and the codes of their matches replay the same at every rate.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Runner.h"
#include "app/lab/LabPlayers.h"

namespace {

using fivelanes::lab::Draws;

constexpr int kRates[] = {30, 120, 144};

fivelanes::RunnerOptions Options(int fps) {
    fivelanes::RunnerOptions options;
    options.assetsRoot = FIVELANES_ASSETS_DIR;
    options.fps = fps;
    return options;
}

// A whole match made by random legal players, with a few lines for the fight (waits and pauses)
// drawn from the same generator, and sometimes the match code at the end.
std::string MakeScript(std::uint64_t seed, const fivelanes::lab::Catalogue& catalogue) {
    Draws draws(seed);
    fivelanes::Script setup;
    setup.seed = draws.Next() % 100000;
    setup.mode =
        draws.Below(2) == 0 ? fivelanes::PlayMode::TwoPlayers : fivelanes::PlayMode::Computer;
    setup.level = static_cast<AI::AIMode>(draws.Below(4));
    fivelanes::lab::PlayerPlan random;
    random.kind = fivelanes::lab::PlayerPlan::Kind::Random;
    fivelanes::MovePolicy policy = fivelanes::lab::MakePlayer(random, Team::A, seed, catalogue);
    if (setup.mode == fivelanes::PlayMode::TwoPlayers)
        policy = fivelanes::lab::BothSides(
            policy, fivelanes::lab::MakePlayer(random, Team::B, seed, catalogue));
    std::ostringstream ignored;
    fivelanes::MatchOutcome match = PlayMatch(Options(60), setup, policy, ignored);
    std::string script = match.script;
    // The played script ends with "start" and "end": the fight lines go between them.
    const std::string end = "end\n";
    if (!match.finished || !script.ends_with(end)) return script;
    script.resize(script.size() - end.size());
    std::string fight;
    for (int n = draws.Below(4); n > 0; --n) {
        if (draws.Below(2) == 0)
            fight += fmt::format("wait {:.2f}\n", 0.05 * (1 + draws.Below(120)));
        else
            fight += fmt::format("pause\nwait {:.1f}\nresume\n", 0.1 * (1 + draws.Below(10)));
    }
    return script + fight + end + (draws.Below(2) == 0 ? "code\n" : "");
}

std::string Play(const std::string& script, int fps) {
    fivelanes::RunnerOptions options = Options(fps);
    options.scriptText = script;
    std::ostringstream out;
    fivelanes::RunScript(options, out);
    return out.str();
}

// The replay of a match code at that rate, or why it was refused.
std::string Replay(const std::string& code, int fps) {
    std::ostringstream out, err;
    fivelanes::RunReplay(Options(fps), code, out, err);
    return out.str() + err.str();
}

// The code a script printed, or "".
std::string CodeOf(const std::string& output) {
    const auto at = output.rfind("code: ");
    return at == std::string::npos ? "" : output.substr(at + 6, output.find('\n', at) - at - 6);
}

std::string ResultLine(const std::string& output) {
    const auto at = output.rfind("result: ");
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

// The first line where two outputs part.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(x, l));
        const bool moreR = static_cast<bool>(std::getline(y, r));
        if (!more && !moreR) return "";
        if (!more || !moreR || l != r)
            return fmt::format("line {}: \"{}\" vs \"{}\"", line, more ? l : "", moreR ? r : "");
    }
}

TEST(FrameRate, RandomLegalScriptsPlayTheSameAtEveryFrameRate) {
    // FIVELANES_FRAME_RATE_SCRIPTS sets how many (200 by default; 40 under the sanitizers, which
    // make a match some twenty times slower).
#if defined(__SANITIZE_ADDRESS__)
    int count = 40;
#else
    int count = 200;
#endif
    if (const char* env = std::getenv("FIVELANES_FRAME_RATE_SCRIPTS")) count = std::atoi(env);
    const auto catalogue = fivelanes::lab::Catalogue::Load(FIVELANES_ASSETS_DIR, {});

    struct Outcome {
        std::string script, at60, replay60;
        std::vector<std::string> at, replays;  // by kRates
    };
    std::vector<Outcome> outcomes(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i; (i = next++) < count;) {
            Outcome& o = outcomes[static_cast<std::size_t>(i)];
            o.script = MakeScript(0x5eed0000u + static_cast<std::uint64_t>(i), catalogue);
            o.at60 = Play(o.script, 60);
            for (int fps : kRates) o.at.push_back(Play(o.script, fps));
            if (const std::string code = CodeOf(o.at60); !code.empty()) {
                o.replay60 = Replay(code, 60);
                for (int fps : kRates) o.replays.push_back(Replay(code, fps));
            }
        }
    };
    // Each match has a world of its own, so the scripts play on several threads at once.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();

    int finished = 0;
    for (const Outcome& o : outcomes) finished += o.at60.find("result: A=") != std::string::npos;
    // The generator makes whole matches, not scripts the runner refuses.
    EXPECT_EQ(finished, count);
    for (const Outcome& o : outcomes)
        if (o.at60.find("result: A=") == std::string::npos)
            ADD_FAILURE() << "unfinished:\n" << o.script << "\n" << o.at60;
    for (std::size_t r = 0; r < std::size(kRates); ++r) {
        int results = 0, logs = 0, codes = 0, replays = 0;
        const Outcome* first = nullptr;
        for (const Outcome& o : outcomes) {
            results += ResultLine(o.at[r]) != ResultLine(o.at60);
            if (o.at[r] != o.at60) {
                ++logs;
                if (!first) first = &o;
            }
            if (o.replays.empty()) continue;
            ++codes;
            replays += o.replays[r] != o.replay60;
            EXPECT_EQ(o.replays[r], o.replay60) << kRates[r] << " fps, " << CodeOf(o.at60);
        }
        std::cout << fmt::format(
            "{} fps: {} of {} results and {} of {} logs differ from 60 fps; {} of {} match codes "
            "replay otherwise\n",
            kRates[r], results, count, logs, count, replays, codes);
        EXPECT_EQ(results, 0) << kRates[r] << " fps";
        EXPECT_EQ(logs, 0) << kRates[r] << " fps, first at "
                           << (first ? FirstDifference(first->at60, first->at[r]) : "") << "\n"
                           << (first ? first->script : "");
    }
}

}  // namespace
