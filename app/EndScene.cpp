#include "app/EndScene.h"

#include <string>
#include <vector>

#include "app/Layout.h"
#include "app/ReplayDirector.h"
#include "app/SceneServices.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Physics2D.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/ui/Canvas.h"
#include "frontend/EndAnimation.h"
#include "frontend/EndButton.h"
#include "frontend/EndChoices.h"
#include "frontend/MatchCodePanel.h"
#include "frontend/Widgets.h"

namespace fivelanes {
namespace {

using engine::Vec2;
using Prop = engine::AnimationTrack::Property;
constexpr Vec2 kCentre{0.5f, 0.5f};
// World-space canvases: 100 canvas units to a world unit, as the board's pictures.
constexpr float kCanvasScale = 0.01f;
constexpr engine::Rgba kTeamA = layout::kTeamAColour;
constexpr engine::Rgba kTeamB = layout::kTeamBColour;
constexpr engine::Vec3 kButtonPos{0, -4.4f, 0};
// The scores sit higher than the scene's middle, to leave the lower half to the lane summary.
constexpr float kScoresY = 2.0f;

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
    engine::GameObject* plate = widgets::Rect(name, canvas, kCentre, {x, 0}, {380, 360});
    widgets::Picture(plate, "", colour);
    widgets::Label(widgets::Rect("Caption", plate->transform(), kCentre, {0, 125}, {380, 90}),
                   caption, 64, widgets::kPaper);
    return widgets::Label(widgets::Rect("Score", plate->transform(), kCentre, {0, -35}, {380, 250}),
                          "-", 200, widgets::kPaper);
}

// The match code in the top left corner with its copy button, and "回放" at the left end of the
// button row.
void BuildMatchCode(engine::Transform* canvas, float rowY) {
    auto* panel = canvas->gameObject()->AddComponent<MatchCodePanel>();
    engine::Ref<MatchCodePanel> ref(panel);
    auto call = [ref](void (MatchCodePanel::*action)()) {
        return [ref, action] {
            if (MatchCodePanel* p = ref.get()) (p->*action)();
        };
    };
    // Above the team plates: the caption and the copy button on one row, the code in two lines.
    engine::GameObject* plate =
        widgets::Rect("MatchCode", canvas, {0, 1}, {12, -12}, {520, 140}, {0, 1});
    widgets::Picture(plate, "", widgets::kPlate)->raycastTarget = false;
    widgets::Label(
        widgets::Rect("Caption", plate->transform(), {0, 1}, {20, -8}, {200, 48}, {0, 1}), "比赛码",
        30, widgets::kGold, engine::TextAnchor::MiddleLeft);
    panel->codeLabel = widgets::Label(
        widgets::Rect("Code", plate->transform(), {0, 0}, {20, 6}, {480, 80}, {0, 0}), "", 32,
        widgets::kPaper, engine::TextAnchor::MiddleLeft);
    engine::Button* copy =
        widgets::MakeButton("CopyButton", plate->transform(), {1, 1}, {-88, -32}, {160, 52},
                            "Button", "复制", 30, call(&MatchCodePanel::Copy));
    panel->copyButton = copy->gameObject();
    if (engine::Transform* t = copy->transform()->Find("Text"))
        panel->copyCaption = t->gameObject()->GetComponent<engine::Text>();
    engine::Button* replay =
        widgets::MakeButton("ReplayButton", canvas, {0.5f, 0}, {-790, rowY}, {260, 120}, "Button",
                            "回放", 46, call(&MatchCodePanel::Replay));
    panel->replayButton = replay->gameObject();
    panel->onReplay = [](const MatchCodes::MatchCode& code) { ReplayDirector::Begin(code); };
}

// The verdict above the scores, the lane summary below them, and beside the return button the
// rematch (left) and, after a win in the random mode, the next level (right). The far ends of
// the button row stay free for more choices.
void BuildEndChoices(engine::SpriteRenderer* background, engine::Text* captionA,
                     engine::Text* captionB) {
    engine::GameObject* canvas = widgets::OverlayCanvas("EndChoices", 30);
    auto* choices = canvas->AddComponent<EndChoices>();
    engine::Ref<EndChoices> ref(choices);
    choices->background = background;
    choices->captionA = captionA;
    choices->captionB = captionB;

    engine::GameObject* verdict =
        widgets::Rect("Verdict", canvas->transform(), {0.5f, 1}, {0, -24}, {480, 150}, {0.5f, 1});
    widgets::Picture(verdict, "", widgets::kPlate)->raycastTarget = false;
    choices->verdict =
        widgets::Label(widgets::Fill("Text", verdict->transform()), "", 100, widgets::kGold);

    engine::GameObject* summary =
        widgets::Rect("Summary", canvas->transform(), kCentre, {0, -190}, {1300, 300});
    widgets::Picture(summary, "", widgets::kPlate)->raycastTarget = false;
    engine::GameObject* lines = widgets::Fill("Text", summary->transform());
    lines->GetComponent<engine::RectTransform>()->sizeDelta = {-60, -30};
    choices->summary =
        widgets::Label(lines, "", 30, widgets::kPaper, engine::TextAnchor::MiddleLeft);

    auto call = [ref](void (EndChoices::*action)()) {
        return [ref, action] {
            if (EndChoices* c = ref.get()) (c->*action)();
        };
    };
    // Level with the return button: its world height in screen pixels from the bottom.
    const float rowY = engine::kScreenHeight / 2 + kButtonPos.y / kCanvasScale;
    widgets::MakeButton("RematchButton", canvas->transform(), {0.5f, 0}, {-420, rowY}, {340, 120},
                        "Button", "再来一局", 46, call(&EndChoices::Rematch));
    engine::Button* next =
        widgets::MakeButton("NextButton", canvas->transform(), {0.5f, 0}, {440, rowY}, {440, 120},
                            "Button", "下一关", 40, call(&EndChoices::Next));
    choices->nextButton = next->gameObject();
    if (engine::Transform* t = next->transform()->Find("Text"))
        choices->nextCaption = t->gameObject()->GetComponent<engine::Text>();

    BuildMatchCode(canvas->transform(), rowY);
}

}  // namespace

void BuildEndScene(engine::Scene& /*scene*/) {
    BuildMainCamera();

    engine::SpriteRenderer* background =
        Sprite(engine::GameObject::Create("EndBackground"), "EndBackground", 0);

    // The closing animation works on the scores' canvas under the animator's object.
    engine::GameObject* end = engine::GameObject::Create("EndAnimation");
    end->transform()->SetLocalPosition({0, kScoresY, 0});
    engine::GameObject* scores = WorldCanvas("Scores", end->transform(), {1400, 500}, 20);
    engine::Text* a = TeamScore(scores->transform(), "TeamA", "A队", kTeamA, -450);
    engine::Text* b = TeamScore(scores->transform(), "TeamB", "B队", kTeamB, 450);
    auto caption = [&](const char* team) {
        engine::Transform* t = scores->transform()->Find(std::string(team) + "/Caption");
        return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    };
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

    BuildEndChoices(background, caption("TeamA"), caption("TeamB"));
}

}  // namespace fivelanes
