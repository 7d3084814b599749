// Every button a player touches, in every scene and phase (the menu with its level panel, both
// match scenes while shopping, with their card panels open, and fighting, the pause overlay,
// the end scene), is at least 44
// points tall and wide on a phone 390 points tall held sideways: a finger finds it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "frontend/MenuLogic.h"
#include "services/ServiceLocator.h"
#include "shop/Repo/RepoManager.h"
#include "shop/ShopManager.h"

namespace {

// 44 points in the 1080 rows of the logical screen, which a 390-point phone shows whole.
constexpr float kMinTouch = 44.0f * 1080 / 390;

// Walks from the object up to its root and puts each parent's name in front, so the path reads
// root first, as in A/B/C for a button C under B under A.
std::string PathOf(const engine::GameObject* obj) {
    std::string path = obj->name();
    for (const engine::Transform* t = obj->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// The shown, usable buttons that fall short, with their sizes on the logical screen.
void CheckButtons(engine::World& world, const std::string& phase, int& seen,
                  std::vector<std::string>& faults) {
    // Either scene may be null. The kept scene is measured along with the active one, so that
    // buttons shown from it count too.
    for (engine::Scene* scene : {world.activeScene(), world.keptScene()}) {
        if (!scene) continue;
        std::vector<engine::Button*> buttons;
        // Starts from root objects only, since the search goes down through the children; starting
        // from every object would find a nested button once for each of its ancestors.
        for (const auto& obj : scene->objects())
            if (obj->transform()->parent() == nullptr) obj->GetComponentsInChildren(buttons, false);
        for (engine::Button* b : buttons) {
            // Hidden or disabled buttons are neither measured nor counted in seen.
            if (!b->interactable || !b->gameObject()->activeInHierarchy()) continue;
            auto* rt = b->gameObject()->GetComponent<engine::RectTransform>();
            if (!rt) continue;
            engine::Vec3 c[4];
            rt->GetWorldCorners(c);
            // Corners 0 and 2 are diagonal opposites, lower left and upper right, so their
            // differences give the width and the height.
            const float w = c[2].x - c[0].x, h = c[2].y - c[0].y;
            ++seen;
            // The limit is 44 * 1080 / 390, about 121.8: a side of 121 fails and one of 122
            // passes. One short side is enough for a fault.
            if (w < kMinTouch || h < kMinTouch)
                faults.push_back(phase + ": " + PathOf(b->gameObject()) + " is " +
                                 std::to_string(static_cast<int>(w)) + "x" +
                                 std::to_string(static_cast<int>(h)));
        }
    }
}

// 90 steps of 1/60 s let 1.5 seconds of game time pass, so that panels in motion come to rest
// before they are measured.
void Settle(engine::World& world) {
    for (int i = 0; i < 90; ++i) world.Step(1.0 / 60);
}

// Phases below are cut out of this text by searching for its start and end lines, so each must
// keep its place and first appear there.
constexpr const char* kWholeMatch =
    "seed 3\nmode two-players\nbuy A 高级骑士 1\nbuy B 狂豚 1\nbuy A 灯笼圆盾 2\nbuy B 中级骑士 "
    "2\nbuy A 淑女 3\nbuy B 飓风 3\nbuy A 荒原豚 4\nbuy B 刽子手 4\nstart\nend\n";

TEST(TouchTargets, EveryShownButtonIsAFingersSizeOnAPhone) {
    enum class Open { Nothing, AIPanel, Shop, Repo };
    struct Phase {
        std::string name, script;
        Open open = Open::Nothing;
    };
    const std::string whole = kWholeMatch;
    // Keeps everything up to and including the start line, which leaves the match fighting;
    // cutting at the start line as well leaves the shopping just finished.
    const std::string beforeEnd = whole.substr(0, whole.find("end\n"));
    // Entries without a third value keep Open::Nothing and are measured just as their script
    // leaves them.
    const std::vector<Phase> phases = {
        {"menu", whole + "menu\n"},
        {"menu, the level panel", whole + "menu\n", Open::AIPanel},
        {"match, shopping", "seed 3\nmode two-players\nbuy A 高级骑士 1\n"},
        {"match, a horse held", "seed 3\nmode ai Easy\npick A 高级骑士\n"},
        {"match, the start button", beforeEnd.substr(0, beforeEnd.find("start\n"))},
        {"match, fighting", beforeEnd + "wait 1\n"},
        {"match, paused", "seed 3\nmode ai Easy\nbuy A 高级骑士 1\npause\n"},
        {"match, the shop open", "seed 3\nmode ai Easy\nbuy A 高级骑士 1\n", Open::Shop},
        {"random match, shopping", "seed 21\nmode random\n"},
        {"random match, the repository open", "seed 21\nmode random\n", Open::Repo},
        {"end scene", whole},
    };
    // Shared by all phases, while seen starts again at zero for each one.
    std::vector<std::string> faults;
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        fivelanes::RunnerOptions o;
        o.scriptText = phase.script;
        o.assetsRoot = FIVELANES_ASSETS_DIR;
        o.clipboard = true;
        int seen = 0;
        // The runner hands over its world here once the script has run, so opening a panel and
        // measuring both happen inside this callback.
        o.atEnd = [&](engine::World& world) {
            Settle(world);
            // The shop and repository cases only choose a button, which is pressed once after the
            // switch; the level panel is opened by a direct call and leaves this null.
            engine::Button* open = nullptr;
            switch (phase.open) {
                case Open::Nothing:
                    break;
                case Open::AIPanel:
                    for (const auto& obj : world.activeScene()->objects())
                        if (auto* menu = obj->GetComponent<MenuLogic>()) menu->OpenAIModePanel();
                    break;
                case Open::Shop:
                    if (auto* shop = Services::ServiceLocator::Get<Shop::ShopManager>())
                        open = shop->openButton.get();
                    break;
                case Open::Repo:
                    if (auto* repo = Services::ServiceLocator::Get<Shop::Repo::RepoManager>())
                        open = repo->openButton.get();
                    break;
            }
            // Invoking the handler directly opens the panel without depending on where the button
            // lies on the screen.
            if (open) open->onClick.Invoke();
            // The second wait lets the panel just opened finish moving, since its buttons are
            // measured next.
            Settle(world);
            CheckButtons(world, phase.name, seen, faults);
        };
        std::ostringstream out;
        fivelanes::RunScript(o, out);
        // Without this a phase that shows no button at all would pass with an empty fault list.
        EXPECT_GT(seen, 0) << "no button was shown; the script said:\n" << out.str();
    }
    // Faults are reported once after the last phase, so a single run lists every short button
    // together with its phase, path and size.
    std::string all;
    for (const auto& f : faults) all += "  " + f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " buttons are too small:\n" << all;
}

}  // namespace
