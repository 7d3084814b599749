#pragma once
// One end of a lane: its team, the horse put there (only by Road::SetHorse, never cleared during
// the match, a dead horse stays), the world position of the side's start marker and the marker's
// highlight.
#include "battle/BattleTypes.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

class Horse;

class RoadInfo {
  public:
    RoadInfo(Team team, engine::Vec2 startPoint) : team(team), startPoint(startPoint) {}

    Team team;
    engine::Ref<Horse> horse;
    engine::Vec2 startPoint;
    engine::Ref<engine::GameObject> halo;
};
