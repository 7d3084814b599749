/*
 * Finds lanes, allies and opponents for the skills and measures horizontal distances. AllyOn and
 * OpponentOn derive the wanted team from the owner and pass it to HorseOn, which answers null for
 * anything but the two sides.
 */
#include "skills/SkillBoard.h"

#include <cmath>

#include "battle/Horse.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"

namespace SkillBoard {

int LaneNum(const Horse* horse) {
    const Road* road = horse ? horse->locateRoad.get() : nullptr;
    return road ? road->num() : 0;
}

Road* LaneAt(RoadManager* manager, int num) {
    return manager ? manager->GetRoad(num) : nullptr;
}

Horse* HorseOn(const Road* road, Team team) {
    if (!road || (team != Team::A && team != Team::B)) return nullptr;
    return road->GetHorse(team);
}

Horse* AllyOn(const Road* road, const Horse* owner) {
    return owner ? HorseOn(road, owner->horseTeam) : nullptr;
}

Horse* OpponentOn(const Road* road, const Horse* owner) {
    return owner ? HorseOn(road, OpponentTeam(owner->horseTeam)) : nullptr;
}

// Unlike the other lookups, this one needs a horse that is not null.
float X(const Horse* horse) {
    return horse->transform()->position().x;
}

float DistanceRun(const Horse* horse) {
    const Road* road = horse ? horse->locateRoad.get() : nullptr;
    if (!road || (horse->horseTeam != Team::A && horse->horseTeam != Team::B)) return 0;
    // A start at x -8 and a position of -5 give 3, as do a start at 8 and a position of 5.
    return std::fabs(road->GetInfo(horse->horseTeam)->startPoint.x - X(horse));
}

// Callers must test for 0 before dividing by the result.
float LaneUnit(RoadManager* manager) {
    const Road* first = LaneAt(manager, 1);
    return first ? first->unitLength() : 0;
}

}  // namespace SkillBoard
