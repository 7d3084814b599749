#pragma once
// Board lookups the special skills share: the owner's lane and its neighbours by lane number, the
// ally or opponent on a lane, and horizontal distances in world units and lane units. Every lookup
// reads an absent lane, horse or manager as empty, so a skill on a horse that is not (or no longer)
// on the board does nothing instead of failing.
#include "battle/BattleTypes.h"

class Horse;
class Road;
class RoadManager;

namespace SkillBoard {

// The number of the lane the horse stands on; 0 when it stands on none.
int LaneNum(const Horse* horse);
// The lane numbered `num` (1 to the number of lanes), or null.
Road* LaneAt(RoadManager* manager, int num);
// The horse of `team` on `road`, or null (also for team None or no lane).
Horse* HorseOn(const Road* road, Team team);
// The horse of the owner's side on `road`, and the one of the other side.
Horse* AllyOn(const Road* road, const Horse* owner);
Horse* OpponentOn(const Road* road, const Horse* owner);
// Calls `fn(ally, n)` for the owner's ally on the lane before `lane` (when `lane` is 2 or higher),
// then for the one on the lane after it (when `lane` is 4 or lower); n is that lane's number.
template <typename Fn>
void ForNeighbourAllies(RoadManager* manager, int lane, const Horse* owner, Fn&& fn) {
    if (lane >= 2)
        if (Horse* ally = AllyOn(LaneAt(manager, lane - 1), owner)) fn(ally, lane - 1);
    if (lane <= 4)
        if (Horse* ally = AllyOn(LaneAt(manager, lane + 1), owner)) fn(ally, lane + 1);
}
// World x of the horse.
float X(const Horse* horse);
// |x of the horse's start point on its own lane - its current x|; 0 when it is on no lane.
float DistanceRun(const Horse* horse);
// One twentieth of lane 1's horizontal length; 0 when there is no lane 1.
float LaneUnit(RoadManager* manager);

}  // namespace SkillBoard
