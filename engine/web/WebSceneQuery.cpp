// What the page can ask about the running scene: every active object with where it is on the
// logical screen and the text it shows. Test drivers use it to tap widgets as a player would,
// by what they are rather than by coordinates that move with the layout.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/web/WebBackend.h"

namespace engine::web {
namespace {

nlohmann::json Describe(GameObject* obj, bool overlay) {
    if (auto* c = obj->GetComponent<Canvas>())
        overlay = c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
    nlohmann::json node{{"n", obj->name()}};
    const Camera* camera = Camera::main();
    auto toScreen = [&](Vec3 p) { return overlay || !camera ? p : camera->WorldToScreenPoint(p); };
    if (auto* rt = obj->GetComponent<RectTransform>()) {
        Vec3 c[4];
        rt->GetWorldCorners(c);
        Vec3 a = toScreen(c[0]), b = toScreen(c[2]);
        node["x"] = (a.x + b.x) / 2;
        node["y"] = (a.y + b.y) / 2;
        node["w"] = std::abs(b.x - a.x);
        node["h"] = std::abs(b.y - a.y);
    } else if (camera) {
        Vec3 p = camera->WorldToScreenPoint(obj->transform()->position());
        node["x"] = p.x;
        node["y"] = p.y;
    }
    if (auto* text = obj->GetComponent<Text>(); text && text->isActiveAndEnabled())
        node["t"] = text->text();
    nlohmann::json children = nlohmann::json::array();
    for (Transform* child : obj->transform()->children())
        if (child->gameObject()->activeInHierarchy() && !child->gameObject()->destroyed())
            children.push_back(Describe(child->gameObject(), overlay));
    if (!children.empty()) node["c"] = std::move(children);
    return node;
}

std::string g_tree;

}  // namespace
}  // namespace engine::web

extern "C" {

// The active scene (and what is kept across loads) as JSON: [{n, x, y, w, h, t, c: [...]}],
// positions in logical screen pixels with y up from the bottom.
EMSCRIPTEN_KEEPALIVE const char* fl_scene_tree() {
    nlohmann::json roots = nlohmann::json::array();
    if (auto* app = engine::web::WebApp::current()) {
        engine::World& world = app->world();
        for (engine::Scene* scene : {world.activeScene(), world.keptScene()}) {
            if (!scene) continue;
            for (engine::GameObject* root : scene->RootObjects())
                if (root->activeInHierarchy() && !root->destroyed())
                    roots.push_back(engine::web::Describe(root, false));
        }
    }
    engine::web::g_tree = roots.dump();
    return engine::web::g_tree.c_str();
}
}
