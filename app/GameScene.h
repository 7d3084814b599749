#pragma once
// The standard match scene (build index 1): two players at one device, or a player against the
// computer. Laid out for the 1920x1080 logical screen; the board's lanes run left to right,
// Road 1 at the top.
#include <array>

#include "battle/BattleTypes.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace fivelanes {

// Lane centres in world units (the camera's orthographic size is 5.4 at 100 pixels a unit).
inline constexpr std::array<float, 5> kLaneY = {2.72f, 1.36f, 0.0f, -1.36f, -2.72f};
// World x of the start markers: team A's at the left, team B's at the right.
inline constexpr float kLeftStartX = -8.36f;
inline constexpr float kRightStartX = 8.36f;

// The kinds on offer, one card each, in the order the panel shows them (cheapest first).
inline constexpr std::array<EHorse, 21> kShopKinds = {
    EHorse::初级骑士, EHorse::荒原豚,   EHorse::小孩,     EHorse::教官,     EHorse::中级骑士,
    EHorse::狂豚,     EHorse::淑女,     EHorse::救星,     EHorse::无面,     EHorse::蛇牙,
    EHorse::高级骑士, EHorse::堂吉诃德, EHorse::执旗手,   EHorse::刽子手,   EHorse::飓风,
    EHorse::影子凤凰, EHorse::暴风雨,   EHorse::灯笼圆盾, EHorse::超级骑士, EHorse::冠军,
    EHorse::魔山};

void BuildGameScene(engine::Scene& scene);

// Pieces shared with the other match layouts.
// The camera, the scene controller with the event bus, the factories, the road manager and the
// game core (its presets: two people, Easy, not random).
void BuildMatchServices();
// The board picture and the five lanes with their markers, halos, colliders and sounds.
void BuildBoard();
// "UICanvas" with "ScoreUI" (both teams' score labels) and the hidden "StartButton".
engine::Transform* BuildMatchCanvas();

}  // namespace fivelanes
