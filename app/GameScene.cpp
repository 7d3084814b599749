#include "app/GameScene.h"

#include <string>

#include "app/Layout.h"
#include "app/MatchControls.h"
#include "app/SceneServices.h"
#include "app/ShopLayout.h"
#include "battle/GameCore.h"
#include "battle/HorseFactory.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "battle/StatusFactory.h"
#include "engine/Camera.h"
#include "engine/Physics2D.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "frontend/BoardMarks.h"
#include "services/SceneController.h"

namespace fivelanes {
namespace {

using engine::GameObject;
using engine::Vec2;

// A lane end: the pad the player clicks (a touch-sized collider) and its highlight. Team B's
// pad at the right end is mirrored so that its arrow points along its direction of travel.
void Marker(const char* name, float x, engine::Transform* road) {
    GameObject* marker = GameObject::Create(name, road);
    marker->transform()->SetLocalPosition({x, 0, 0});
    layout::BoardSprite(marker, "LaneStart", 100, 1)->flipX = x > 0;
    auto* collider = marker->AddComponent<engine::BoxCollider2D>();
    collider->size = {1.3f, 1.3f};
    GameObject* halo = GameObject::Create("halo", marker->transform());
    layout::BoardSprite(halo, "Halo", 100, 0);
    halo->SetActive(false);
}

bool KeptSceneController() {
    for (const auto& obj : engine::World::current().keptScene()->objects())
        if (!obj->destroyed() && obj->GetComponent<Services::SceneController>()) return true;
    return false;
}

}  // namespace

void BuildMatchServices() {
    // The camera's default orthographic size, 5.4, shows the board at 100 pixels a unit.
    BuildMainCamera();

    // Coming from the menu, the menu's controller and bus are kept and serve the match (the end
    // scene destroys them); only a match opened on its own brings a pair of its own.
    if (!KeptSceneController()) BuildSceneController();

    GameObject* factories = GameObject::Create("Factories");
    factories->AddComponent<HorseFactory>();
    factories->AddComponent<StatusFactory>();

    BuildSoundService();

    GameObject::Create("RoadManager")->AddComponent<RoadManager>();
    GameObject::Create("GameCore")->AddComponent<GameCore>();
}

void BuildBoard() {
    layout::BoardSprite(GameObject::Create("Board"), "Board", 100, -100);
    for (int i = 0; i < 5; ++i) {
        GameObject* obj = GameObject::Create("Road " + std::to_string(i + 1));
        obj->transform()->SetPosition({0, kLaneY[static_cast<std::size_t>(i)], 0});
        auto* road = obj->AddComponent<Road>();
        Marker("LeftStart", kLeftStartX, obj->transform());
        Marker("RightStart", kRightStartX, obj->transform());
        road->onwin = layout::Sound("WinSound", "win", obj->transform());
        road->onput = layout::Sound("PutSound", "put", obj->transform());
        road->onhit = layout::Sound("HitSound", "hit", obj->transform());
    }
}

engine::Transform* BuildMatchCanvas() {
    GameObject* canvasObj = GameObject::Create("UICanvas");
    canvasObj->AddComponent<engine::RectTransform>()->SetSizeDelta(
        {engine::kScreenWidth, engine::kScreenHeight});
    canvasObj->AddComponent<engine::Canvas>();
    engine::Transform* canvas = canvasObj->transform();

    // Both scores at the top: team A (left, blue) and team B (right, red).
    GameObject* scoreUI =
        layout::Rect("ScoreUI", canvas, {0.5f, 1}, {0, -16}, {760, 120}, {0.5f, 1});
    auto teamScore = [&](const char* bg, float x, engine::Rgba colour) {
        GameObject* back = layout::Rect(bg, scoreUI->transform(), {0.5f, 0.5f}, {x, 0}, {200, 110});
        layout::Picture(back, "", colour);
        layout::Label(
            layout::Rect("ScoreText", back->transform(), {0.5f, 0.5f}, {0, 0}, {200, 110}), "0",
            72);
        return back;
    };
    GameObject* plateA = teamScore("TeamABg", -280, layout::kTeamAColour);
    GameObject* plateB = teamScore("TeamBBg", 280, layout::kTeamBColour);

    // The marks on the board: ties, statuses, kills and scores (pulsing the plates above).
    auto* marks = GameObject::Create("BoardMarks")->AddComponent<BoardMarks>();
    marks->scorePlateA = plateA->transform();
    marks->scorePlateB = plateB->transform();

    // The start button: in the middle of the board, shown once nobody can buy any more.
    GameObject* start = layout::Rect("StartButton", canvas, {0.5f, 0.5f}, {0, 0}, {420, 160});
    layout::Picture(start, "Button");
    start->AddComponent<engine::Button>();
    layout::Label(layout::Rect("Text", start->transform(), {0.5f, 0.5f}, {0, 6}, {420, 160}),
                  "开始对战", 60, {0.2f, 0.12f, 0.05f, 1});
    return canvas;
}

void BuildGameScene(engine::Scene&) {
    BuildMatchServices();
    BuildBoard();
    BuildMatchCanvas();
    BuildShopCanvas();
    BuildMatchControls();
}

}  // namespace fivelanes
