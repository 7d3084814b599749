#pragma once
// What a window run measures about itself: when its first frame was shown (from the moment the
// process started), the cost of each frame by phase, the renderer, and the peak memory. Printed
// as one line per phase for `fivelanes --measure`.
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace engine::sdl {

class FrameMeter {
  public:
    using Clock = std::chrono::steady_clock;
    explicit FrameMeter(Clock::time_point processStart) : start_(processStart) {}

    // One frame's work in seconds (logic, drawing and presenting; not the wait for the next one),
    // under a phase name ("menu", "fight", ...).
    void Add(const std::string& phase, double seconds);
    // Called after every frame: the first call marks the first frame.
    void FrameShown();
    void SetRenderer(std::string name) { renderer_ = std::move(name); }

    // Milliseconds from the process start to the first frame; negative before it.
    double firstFrameMs() const { return firstFrameMs_; }
    // The q-quantile (0..1, nearest rank) of a phase's frame costs in milliseconds; 0 if none.
    double QuantileMs(const std::string& phase, double q) const;
    std::size_t Frames(const std::string& phase) const;

    // "measure: ..." lines: the start, then each phase's median, p99 and worst frame.
    void Print(std::FILE* out) const;

  private:
    Clock::time_point start_;
    double firstFrameMs_ = -1;
    std::string renderer_;
    std::map<std::string, std::vector<double>> costs_;  // by phase, in milliseconds
};

// The process's peak resident memory in MiB (from the kernel's accounting).
double PeakMemoryMiB();

}  // namespace engine::sdl
