/*
 * Runs a fixed scripted match up to its fight and copies the board into plain numbers for the
 * kernel. WithFightStarted hands control to the caller's function while the match's world exists,
 * and ReadSetup is meant to be called inside it, since it finds the lanes through the service
 * locator. The setup it returns holds only values and stays usable after the match.
 */
#include "FightScript.h"

#include <fstream>
#include <sstream>

#include "app/Runner.h"
#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Time.h"
#include "services/ServiceLocator.h"

namespace bench {

const char* const kFightScript = R"(seed 11
mode two-players
buy A 初级骑士 1
buy B 荒原豚 1
buy A 荒原豚 2
buy B 初级骑士 2
buy A 中级骑士 3
buy B 狂豚 3
buy A 狂豚 4
buy B 中级骑士 4
buy A 初级骑士 5
buy B 荒原豚 5
start
)";

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, with no error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WithFightStarted(const std::function<void(engine::World&)>& fight) {
    fivelanes::RunnerOptions options;
    options.scriptText = kFightScript;
    options.assetsRoot = FIVELANES_ASSETS_DIR;
    options.atEnd = fight;
    std::ostringstream discarded;
    fivelanes::RunScript(options, discarded);
}

KernelSetup ReadSetup() {
    KernelSetup setup;
    auto* manager = Services::ServiceLocator::Get<RoadManager>();
    setup.dt = engine::Time::fixedDeltaTime();
    for (int lane = 0; lane < kKernelLanes; ++lane) {
        Road* road = manager ? manager->GetRoad(lane + 1) : nullptr;
        // A lane that is not found keeps its horses absent, which the kernel counts as ended.
        if (!road) continue;
        setup.left[lane] = road->leftPos().x;
        setup.right[lane] = road->rightPos().x;
        for (int side = 0; side < 2; ++side) {
            const Horse* h = road->GetHorse(side == 0 ? Team::A : Team::B);
            if (!h) continue;
            KernelHorse& k = setup.horses[lane][side];
            k.present = true;
            // The base values are read, not the current ones, because the kernel knows no
            // statuses.
            k.baseDamage = h->oriDamage;
            k.baseSpeed = h->oriSpeed;
            k.score = h->score;
            k.passesThrough = h->type == EHorse::淑女;
        }
    }
    return setup;
}

}  // namespace bench
