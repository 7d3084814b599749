#include "app/ProcessStart.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace fivelanes {
namespace {

// Seconds the process has been running, from /proc/self/stat's start time (in clock ticks since
// boot) against the boot clock; negative when it cannot be read.
double SecondsSinceStart() {
#ifdef __linux__
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = stat.rfind(')');  // the command name may hold spaces and parentheses
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Field 3 (the state) comes first; the start time is field 22.
    for (int i = 3; i < 22 && fields >> field;) ++i;
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return -1;
    long hz = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    double up = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    double since = up - static_cast<double>(ticks) / static_cast<double>(hz);
    return since >= 0 && since < 3600 ? since : -1;
#else
    return -1;
#endif
}

}  // namespace

std::chrono::steady_clock::time_point ProcessStart() {
    static const std::chrono::steady_clock::time_point start = [] {
        auto now = std::chrono::steady_clock::now();
        double since = SecondsSinceStart();
        if (since < 0) return now;
        return now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(since));
    }();
    return start;
}

}  // namespace fivelanes
