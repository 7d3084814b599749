#pragma once
// Shared pieces of the front-end tests: a headless world on the shipped assets, clicks on
// interface widgets by their path, and counts of live components across both scenes.
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/TestRunner.h"

namespace frontend_test {

inline engine::WorldConfig Assets() {
    engine::WorldConfig c;
    c.assetsRoot = FIVELANES_ASSETS_DIR;
    return c;
}

// The object at `path` ("MenuCanvas/Buttons/StartButton") in the active or the kept scene,
// active or not; nullptr when absent.
inline engine::GameObject* At(engine::World& world, const std::string& path) {
    auto slash = path.find('/');
    std::string root = path.substr(0, slash);
    for (engine::Scene* s : {world.activeScene(), world.keptScene()}) {
        engine::GameObject* obj = s ? s->FindObject(root, true) : nullptr;
        if (!obj) continue;
        if (slash == std::string::npos) return obj;
        if (engine::Transform* t = obj->transform()->Find(path.substr(slash + 1)))
            return t->gameObject();
    }
    return nullptr;
}

// Centre of an overlay widget in screen pixels.
inline engine::Vec2 ScreenCentre(engine::GameObject* widget) {
    engine::Vec3 c[4];
    widget->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// Clicks the widget at `path` (press and release) and lets the release frame run.
inline void ClickWidget(test_support::Runner& runner, const std::string& path) {
    engine::GameObject* widget = At(runner.world(), path);
    ASSERT_NE(widget, nullptr) << path;
    runner.Click(ScreenCentre(widget));
    runner.Frames(2);
}

// Live (not destroyed) components of type T in the active and the kept scene.
template <typename T>
int CountLive(engine::World& world) {
    int n = 0;
    for (engine::Scene* s : {world.activeScene(), world.keptScene()})
        for (auto& obj : s->objects())
            if (!obj->destroyed())
                for (T* c : obj->GetComponents<T>()) n += c->destroyed() ? 0 : 1;
    return n;
}

}  // namespace frontend_test
