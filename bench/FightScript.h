#pragma once
// The scripted matches the benchmarks play: the fight script (both sides buy horses without
// abilities for all five lanes and start; the fight is left to the caller) and a file's text.
#include <functional>
#include <string>

#include "FightKernel.h"

namespace engine {
class World;
}

namespace bench {

// Ten purchases in turns, then the start of the fight.
extern const char* const kFightScript;

std::string ReadFile(const std::string& path);

// Plays kFightScript headless and calls `fight` in the first frame of the fight, with the
// match's world (the runner's output is discarded).
void WithFightStarted(const std::function<void(engine::World&)>& fight);

// The board as the fight starts, read from the match's lanes and horses.
KernelSetup ReadSetup();

}  // namespace bench
