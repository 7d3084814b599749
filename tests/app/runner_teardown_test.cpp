// The runner's output stays safe to write while its world is torn down: objects still being
// destroyed after the script has run may log, and their lines come last, in order.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Runner.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace {

class LogsWhenDestroyed : public engine::Behaviour {
  protected:
    void OnDestroy() override { engine::Log::Info("torn down"); }
};

TEST(RunnerTeardownTest, LinesLoggedWhileTheWorldIsTornDownArePrintedLast) {
    fivelanes::RunnerOptions o;
    o.assetsRoot = FIVELANES_ASSETS_DIR;
    o.atEnd = [](engine::World&) {
        engine::GameObject::Create("Witness")->AddComponent<LogsWhenDestroyed>();
    };
    std::ostringstream out;
    EXPECT_EQ(fivelanes::RunScript(o, out), fivelanes::kRunUnfinished);
    const std::string text = out.str();
    EXPECT_TRUE(text.ends_with("result: unfinished\ninfo: torn down\n")) << text;
}

}  // namespace
