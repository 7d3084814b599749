#include "app/Balance.h"

#include "ai/GameTester.h"
#include "app/GameWiring.h"
#include "app/StreamSink.h"
#include "battle/HorseFactory.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"

namespace fivelanes {

int RunBalance(const std::filesystem::path& assetsRoot, const std::filesystem::path& overlay,
               std::uint64_t seed, std::ostream& out) {
    // The sink outlives the runner: the world's teardown may still log.
    StreamSink sink(out);
    engine::headless::HeadlessRunner runner({assetsRoot, overlay, seed, false});
    runner.world().AddLogSink(&sink);
    WireGame();
    engine::GameObject::Create("Factories")->AddComponent<HorseFactory>();
    auto* tester = engine::GameObject::Create("GameTester")->AddComponent<AI::GameTester>();
    runner.Frame();  // the tester fetches the catalogue before its first frame
    tester->TestRandom();
    runner.world().RemoveLogSink(&sink);
    // A data file that was refused (with its error line) leaves nothing worth a share table.
    return sink.errors() > 0 ? 1 : 0;
}

}  // namespace fivelanes
