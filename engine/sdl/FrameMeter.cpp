/*
 * Collects frame costs by phase and the time to the first frame, and prints them as a summary.
 * Costs arrive in seconds and are kept unsorted in milliseconds, so each quantile is worked out
 * from the raw list when asked for.
 */
#include "engine/sdl/FrameMeter.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

void FrameMeter::Add(const std::string& phase, double seconds) {
    costs_[phase].push_back(seconds * 1000.0);
}

void FrameMeter::FrameShown() {
    // The initial -1 means no frame yet; later calls must not move the mark.
    if (firstFrameMs_ >= 0) return;
    firstFrameMs_ = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
}

double FrameMeter::QuantileMs(const std::string& phase, double q) const {
    auto it = costs_.find(phase);
    if (it == costs_.end() || it->second.empty()) return 0;
    // A copy, because nth_element reorders its input and this method is const.
    std::vector<double> v = it->second;
    // Nearest rank, counted from 1: with 10 costs, q 0.5 gives rank 5 and index 4, while q 0.99
    // gives ceil(9.9) = 10 and index 9, the worst. Rank 0, from q 0, is taken as the smallest
    // cost.
    auto rank = static_cast<std::size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * double(v.size())));
    std::size_t k = rank == 0 ? 0 : rank - 1;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

std::size_t FrameMeter::Frames(const std::string& phase) const {
    auto it = costs_.find(phase);
    return it == costs_.end() ? 0 : it->second.size();
}

void FrameMeter::Print(std::FILE* out) const {
    std::fprintf(out,
                 "measure: renderer %s, first frame %.1f ms after start, peak memory %.1f MiB\n",
                 renderer_.empty() ? "?" : renderer_.c_str(), firstFrameMs_, PeakMemoryMiB());
    for (const auto& [phase, costs] : costs_)
        std::fprintf(out, "measure: %s: %zu frames, median %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                     phase.c_str(), costs.size(), QuantileMs(phase, 0.5), QuantileMs(phase, 0.99),
                     QuantileMs(phase, 1.0));
}

double PeakMemoryMiB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace engine::sdl
