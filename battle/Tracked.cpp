/*
 * Hands out process-wide change numbers and remembers the last one given on each thread.
 */
#include "battle/Tracked.h"

#include <atomic>

namespace {
thread_local std::uint64_t latestHere = 0;
}  // namespace

std::uint64_t changestamps::Next() {
    static std::atomic<std::uint64_t> latest{0};
    // fetch_add returns the old count, so the first stamp is 1 and 0 stays free for "no change
    // yet".
    latestHere = latest.fetch_add(1, std::memory_order_relaxed) + 1;
    return latestHere;
}

std::uint64_t changestamps::Latest() {
    return latestHere;
}
