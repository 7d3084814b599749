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
#include "frontend/ButtonRow.h"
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
// The button row: every button 140 pixels tall, about 50 points on a phone held sideways; the
// return button's picture (120 pixels tall) is scaled up to match.
constexpr float kButtonHeight = 140;
constexpr float kReturnScale = kButtonHeight / 120;
constexpr float kButtonFont = 48;
constexpr float kReplayWidth = 260, kRematchWidth = 340, kReturnWidth = 320 * kReturnScale,
                kNextWidth = 440;
// Top to bottom: the verdict and the match code, the team plates, the lane summary, the buttons.
// The scores sit higher than the scene's middle, to leave the lower half to the lane summary;
// the plates' centre is the emblem's place in the background pictures.
constexpr float kScoresY = 1.7f;
constexpr float kPlateHeight = 330;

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
    obj->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    auto* canvas = obj->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas->sortingOrder = order;
    return obj;
}

// One team's plate: its caption and its score, which shows "-" until the match core is read.
engine::Text* TeamScore(engine::Transform* canvas, const char* name, const char* caption,
                        engine::Rgba colour, float x) {
    engine::GameObject* plate = widgets::Rect(name, canvas, kCentre, {x, 0}, {380, kPlateHeight});
    widgets::Picture(plate, "", colour);
    widgets::Label(widgets::Rect("Caption", plate->transform(), kCentre, {0, 112}, {380, 90}),
                   caption, 64, widgets::kPaper);
    return widgets::Label(widgets::Rect("Score", plate->transform(), kCentre, {0, -42}, {380, 240}),
                          "-", 200, widgets::kPaper);
}

// The match code in the top left corner with its copy button beside it, and "回放" at the left
// end of the button row.
engine::GameObject* BuildMatchCode(engine::Transform* canvas, float rowY) {
    auto* panel = canvas->gameObject()->AddComponent<MatchCodePanel>();
    engine::Ref<MatchCodePanel> ref(panel);
    auto call = [ref](void (MatchCodePanel::*action)()) {
        return [ref, action] {
            if (MatchCodePanel* p = ref.get()) (p->*action)();
        };
    };
    // Above the team plates: the caption over the code's two lines, the copy button (a full
    // touch target) at the right.
    engine::GameObject* plate =
        widgets::Rect("MatchCode", canvas, {0, 1}, {16, -16}, {640, 172}, {0, 1});
    widgets::Picture(plate, "", widgets::kPlate)->SetRaycastTarget(false);
    panel->plate = plate;
    widgets::Label(
        widgets::Rect("Caption", plate->transform(), {0, 1}, {24, -10}, {300, 50}, {0, 1}),
        "比赛码", 32, widgets::kGold, engine::TextAnchor::MiddleLeft);
    panel->codeLabel = widgets::Label(
        widgets::Rect("Code", plate->transform(), {0, 0}, {24, 14}, {420, 96}, {0, 0}), "",
        MatchCodePanel::kCodeFont, widgets::kPaper, engine::TextAnchor::MiddleLeft);
    engine::Button* copy =
        widgets::MakeButton("CopyButton", plate->transform(), {1, 0.5f}, {-101, 0}, {170, 136},
                            "Button", "复制", 40, call(&MatchCodePanel::Copy));
    panel->copyButton = copy->gameObject();
    if (engine::Transform* t = copy->transform()->Find("Text"))
        panel->copyCaption = t->gameObject()->GetComponent<engine::Text>();
    engine::Button* replay = widgets::MakeButton("ReplayButton", canvas, {0.5f, 0}, {0, rowY},
                                                 {kReplayWidth, kButtonHeight}, "Button", "回放",
                                                 kButtonFont, call(&MatchCodePanel::Replay));
    panel->replayButton = replay->gameObject();
    panel->onReplay = [](const MatchCodes::MatchCode& code) { ReplayDirector::Begin(code); };
    return replay->gameObject();
}

// The verdict above the scores, the lane summary below them, and one row of buttons centred at
// the bottom: the replay, the rematch, the return to the menu and, after a win in the random
// mode, the next level.
void BuildEndChoices(engine::SpriteRenderer* background, engine::Text* captionA,
                     engine::Text* captionB, engine::GameObject* returnButton) {
    engine::GameObject* canvas = widgets::OverlayCanvas("EndChoices", 30);
    auto* choices = canvas->AddComponent<EndChoices>();
    engine::Ref<EndChoices> ref(choices);
    choices->background = background;
    choices->captionA = captionA;
    choices->captionB = captionB;

    engine::GameObject* verdict =
        widgets::Rect("Verdict", canvas->transform(), {0.5f, 1}, {0, -24}, {480, 150}, {0.5f, 1});
    widgets::Picture(verdict, "", widgets::kPlate)->SetRaycastTarget(false);
    choices->verdictBox = verdict;
    choices->verdict =
        widgets::Label(widgets::Fill("Text", verdict->transform()), "", 100, widgets::kGold);

    engine::GameObject* summary =
        widgets::Rect("Summary", canvas->transform(), kCentre, {0, -180}, {1300, 300});
    widgets::OpaquePanel(summary);
    choices->summaryBox = summary;
    summary->GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::GameObject* lines = widgets::Fill("Text", summary->transform());
    lines->GetComponent<engine::RectTransform>()->SetSizeDelta({-60, -30});
    choices->summary =
        widgets::Label(lines, "", 30, widgets::kPaper, engine::TextAnchor::MiddleLeft);

    auto call = [ref](void (EndChoices::*action)()) {
        return [ref, action] {
            if (EndChoices* c = ref.get()) (c->*action)();
        };
    };
    // Level with the return button: its world height in screen pixels from the bottom.
    const float rowY = engine::kScreenHeight / 2 + kButtonPos.y / kCanvasScale;
    engine::Button* rematch = widgets::MakeButton(
        "RematchButton", canvas->transform(), {0.5f, 0}, {0, rowY}, {kRematchWidth, kButtonHeight},
        "Button", "再来一局", kButtonFont, call(&EndChoices::Rematch));
    choices->rematchButton = rematch->gameObject();
    engine::Button* next = widgets::MakeButton("NextButton", canvas->transform(), {0.5f, 0},
                                               {0, rowY}, {kNextWidth, kButtonHeight}, "Button",
                                               "下一关", 44, call(&EndChoices::Next));
    choices->nextButton = next->gameObject();
    if (engine::Transform* t = next->transform()->Find("Text"))
        choices->nextCaption = t->gameObject()->GetComponent<engine::Text>();

    engine::GameObject* replay = BuildMatchCode(canvas->transform(), rowY);
    auto* row = canvas->AddComponent<ButtonRow>();
    row->worldUnitsPerPixel = kCanvasScale;
    row->buttons = {{replay, kReplayWidth},
                    {rematch->gameObject(), kRematchWidth},
                    {returnButton, kReturnWidth},
                    {next->gameObject(), kNextWidth}};
    row->Layout();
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
    button->transform()->SetLocalScale({kReturnScale, kReturnScale, 1});
    engine::SpriteRenderer* picture = Sprite(button, "Button", 5);
    auto* collider = button->AddComponent<engine::BoxCollider2D>();
    collider->size = picture->sprite ? picture->sprite->size() : Vec2{3.2f, 1.2f};
    widgets::Label(
        widgets::Fill("Text",
                      WorldCanvas("Label", button->transform(), {320, 120}, 6)->transform()),
        "返回菜单", kButtonFont / kReturnScale, widgets::kInk);
    button->AddComponent<EndButton>();

    BuildEndChoices(background, caption("TeamA"), caption("TeamB"), button);
}

}  // namespace fivelanes
