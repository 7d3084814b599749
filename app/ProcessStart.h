#pragma once
// When this process started, on the steady clock: from the kernel's record of the process (so
// that the dynamic loader's work counts too), else the first call.
#include <chrono>

namespace fivelanes {

std::chrono::steady_clock::time_point ProcessStart();

}  // namespace fivelanes
