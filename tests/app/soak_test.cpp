// Thousands of whole matches in one run, each chosen in the menu and left for the menu again, as
// the runner plays them through a player's clicks: at every return the menu holds the same
// objects, behaviours, routines and services, and the process's memory stays flat.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/Runner.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers make a match some twenty times slower and hold freed memory back on purpose:
// a bounded run checks the counts, and the memory is measured in the normal build.
constexpr int kMatches = 300;
constexpr bool kMeasureMemory = false;
#else
constexpr int kMatches = 10000;
constexpr bool kMeasureMemory = true;
#endif
// Returns after which memory has settled: the caches of pictures and sounds are full.
constexpr int kWarmMatches = 200;
// What the resident size and its peak may grow by after that.
constexpr long kMemorySlackKiB = 8 * 1024;

// A field of /proc/self/status, in KiB ("VmRSS", "VmHWM"); -1 where there is none.
long StatusKiB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// The runner's output, kept only as far as the soak reads it: each `menu:` line with the memory
// at the moment it was printed, every refused move or error line, and the result lines.
class Observer : public std::streambuf {
  public:
    struct Return {
        std::string holdings;
        long rssKiB = 0;
        long peakKiB = 0;
    };
    std::vector<Return> returns;
    std::vector<std::string> problems;
    long results = 0;

  protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return 0;
        if (c != '\n') {
            line_.push_back(static_cast<char>(c));
            return c;
        }
        if (line_.rfind("menu: ", 0) == 0)
            returns.push_back({line_, StatusKiB("VmRSS"), StatusKiB("VmHWM")});
        else if (line_.rfind("result: ", 0) == 0)
            ++results;
        else if (line_.rfind("error: ", 0) == 0 || line_.find(": refused: ") != std::string::npos)
            if (problems.size() < 20) problems.push_back(line_);
        line_.clear();
        return c;
    }

  private:
    std::string line_;
};

// One match of each kind in turn: the computer at its four levels, the random mode (its level
// rises after a win), two players; each played to its end and left for the menu.
std::string SoakScript(int matches) {
    const char* modes[] = {"ai Easy", "ai Normal",      "random",
                           "ai Hard", "ai ExtremeHard", "two-players"};
    std::string s = "seed 3\n";
    for (int i = 0; i < matches; ++i) {
        const std::string mode = modes[i % std::size(modes)];
        s += "mode " + mode + "\n";
        for (int lane = 1; lane <= 5; ++lane) {
            s += "buy A cheapest " + std::to_string(lane) + "\n";
            if (mode == "two-players") s += "buy B cheapest " + std::to_string(lane) + "\n";
        }
        s += "start\nend\nmenu\n";
    }
    return s;
}

TEST(SoakTest, ManyMatchesWithMenuReturnsKeepTheMenuAndTheMemoryFlat) {
    fivelanes::RunnerOptions o;
    o.assetsRoot = FIVELANES_ASSETS_DIR;
    o.scriptText = SoakScript(kMatches);
    // A phone that manages 30 frames a second: half the frames of a match at 60, so that ten
    // thousand of them stay within two minutes on one core.
    o.fps = 30;
    Observer observer;
    std::ostream out(&observer);
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(fivelanes::RunScript(o, out), fivelanes::kRunOk)
        << "first problems: " << ::testing::PrintToString(observer.problems);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    EXPECT_TRUE(observer.problems.empty()) << ::testing::PrintToString(observer.problems);
    EXPECT_EQ(observer.results, kMatches);
    ASSERT_EQ(observer.returns.size(), static_cast<std::size_t>(kMatches));
    const Observer::Return& first = observer.returns.front();
    for (std::size_t i = 1; i < observer.returns.size(); ++i)
        ASSERT_EQ(observer.returns[i].holdings, first.holdings) << "after match " << i + 1;

    const Observer::Return& last = observer.returns.back();
    if (kMeasureMemory) {
        const Observer::Return& warm = observer.returns[kWarmMatches - 1];
        EXPECT_LE(last.rssKiB, warm.rssKiB + kMemorySlackKiB)
            << "resident KiB after " << kWarmMatches << " matches " << warm.rssKiB << ", after "
            << kMatches << " " << last.rssKiB;
        EXPECT_LE(last.peakKiB, warm.peakKiB + kMemorySlackKiB)
            << "peak KiB after " << kWarmMatches << " matches " << warm.peakKiB << ", after "
            << kMatches << " " << last.peakKiB;
    }
    std::printf(
        "soak: %d matches in %.1f s; %s; resident %ld KiB after the first, %ld after the "
        "last, peak %ld KiB\n",
        kMatches, seconds, first.holdings.c_str(), first.rssKiB, last.rssKiB, last.peakKiB);
}

}  // namespace
