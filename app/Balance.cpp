#include "app/Balance.h"

#include "ai/GameTester.h"
#include "battle/HorseFactory.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"

namespace fivelanes {
namespace {
class StreamSink : public engine::LogSink {
  public:
    explicit StreamSink(std::ostream& out) : out_(out) {}
    void Write(const engine::LogEntry& entry) override {
        out_ << engine::LevelName(entry.level) << ": " << entry.text << '\n';
    }

  private:
    std::ostream& out_;
};
}  // namespace

int RunBalance(const std::filesystem::path& assetsRoot, const std::filesystem::path& overlay,
               std::uint64_t seed, std::ostream& out) {
    engine::headless::HeadlessRunner runner({assetsRoot, overlay, seed, false});
    StreamSink sink(out);
    runner.world().AddLogSink(&sink);
    engine::GameObject::Create("Factories")->AddComponent<HorseFactory>();
    auto* tester = engine::GameObject::Create("GameTester")->AddComponent<AI::GameTester>();
    runner.Frame();  // the tester fetches the catalogue before its first frame
    tester->TestRandom();
    runner.world().RemoveLogSink(&sink);
    return 0;
}

}  // namespace fivelanes
