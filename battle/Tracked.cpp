#include "battle/Tracked.h"

#include <atomic>

std::uint64_t horsechanges::NextStamp() {
    static std::atomic<std::uint64_t> latest{0};
    return latest.fetch_add(1, std::memory_order_relaxed) + 1;
}
