#include "app/EndScene.h"

#include <vector>

#include "app/SceneServices.h"
#include "engine/Animator.h"
#include "engine/Physics2D.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/ui/Canvas.h"
#include "frontend/EndAnimation.h"
#include "frontend/EndButton.h"
#include "frontend/Widgets.h"

namespace fivelanes {
namespace {

using engine::Vec2;
using Prop = engine::AnimationTrack::Property;
constexpr Vec2 kCentre{0.5f, 0.5f};
// World-space canvases: 100 canvas units to a world unit, as the board's pictures.
constexpr float kCanvasScale = 0.01f;
constexpr engine::Rgba kTeamA{0.25f, 0.45f, 0.95f, 0.92f};
constexpr engine::Rgba kTeamB{0.92f, 0.3f, 0.26f, 0.92f};
constexpr engine::Vec3 kButtonPos{0, -4.3f, 0};

engine::SpriteRenderer* Sprite(engine::GameObject* obj, const char* texture, int order) {
    auto tex = engine::Resources::LoadTexture(texture);
    float w = tex && tex->width > 0 ? static_cast<float>(tex->width) : 100;
    float h = tex && tex->height > 0 ? static_cast<float>(tex->height) : 100;
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::Create(tex, {0, 0, w, h}, {0.5f, 0.5f}, 100);
    sr->sortingOrder = order;
    return sr;
}

engine::GameObject* WorldCanvas(const char* name, engine::Transform* parent, Vec2 size, int order) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent);
    obj->transform()->SetLocalScale({kCanvasScale, kCanvasScale, 1});
    obj->AddComponent<engine::RectTransform>()->sizeDelta = size;
    auto* canvas = obj->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas->sortingOrder = order;
    return obj;
}

// One team's plate: its caption and its score, which shows "-" until the match core is read.
engine::Text* TeamScore(engine::Transform* canvas, const char* name, const char* caption,
                        engine::Rgba colour, float x) {
    engine::GameObject* plate = widgets::Rect(name, canvas, kCentre, {x, 0}, {380, 440});
    widgets::Picture(plate, "", colour);
    widgets::Label(widgets::Rect("Caption", plate->transform(), kCentre, {0, 160}, {380, 90}),
                   caption, 64, widgets::kPaper);
    return widgets::Label(widgets::Rect("Score", plate->transform(), kCentre, {0, -40}, {380, 300}),
                          "-", 230, widgets::kPaper);
}

}  // namespace

void BuildEndScene(engine::Scene& /*scene*/) {
    BuildMainCamera();

    Sprite(engine::GameObject::Create("EndBackground"), "EndBackground", 0);

    // The closing animation works on the scores' canvas under the animator's object.
    engine::GameObject* end = engine::GameObject::Create("EndAnimation");
    end->transform()->SetLocalPosition({0, 2.2f, 0});
    engine::GameObject* scores = WorldCanvas("Scores", end->transform(), {1400, 500}, 20);
    engine::Text* a = TeamScore(scores->transform(), "TeamA", "A队", kTeamA, -450);
    engine::Text* b = TeamScore(scores->transform(), "TeamB", "B队", kTeamB, 450);
    widgets::Label(widgets::Rect("Colon", scores->transform(), kCentre, {0, -20}, {200, 260}), ":",
                   200, widgets::kInk);

    // Hidden as the animation's first key has them, until "EndAnim" brings them in.
    scores->transform()->SetLocalScale({0.004f, 0.004f, 1});
    std::vector<engine::Graphic*> graphics;
    scores->GetComponentsInChildren(graphics, true);
    for (engine::Graphic* g : graphics) g->color.a = 0;

    auto* animator = end->AddComponent<engine::Animator>();
    engine::AnimationClip clip;
    clip.length = 0.6f;
    clip.tracks = {
        {"Scores", Prop::ScaleX, {{0, 0.004f}, {0.45f, 0.0115f}, {0.6f, kCanvasScale}}},
        {"Scores", Prop::ScaleY, {{0, 0.004f}, {0.45f, 0.0115f}, {0.6f, kCanvasScale}}},
        {"Scores", Prop::Alpha, {{0, 0}, {0.3f, 1}}},
    };
    animator->AddState("EndAnim", clip);
    auto* anim = end->AddComponent<EndAnimation>();
    anim->teamAScore = a;
    anim->teamBScore = b;

    engine::GameObject* button = engine::GameObject::Create("EndButton");
    button->transform()->SetLocalPosition(kButtonPos);
    engine::SpriteRenderer* picture = Sprite(button, "Button", 5);
    auto* collider = button->AddComponent<engine::BoxCollider2D>();
    collider->size = picture->sprite ? picture->sprite->size() : Vec2{3.2f, 1.2f};
    widgets::Label(
        widgets::Fill("Text",
                      WorldCanvas("Label", button->transform(), {320, 120}, 6)->transform()),
        "返回菜单", 46, widgets::kInk);
    button->AddComponent<EndButton>();
}

}  // namespace fivelanes
