#pragma once
// RoadManager: owns the lanes of the board ("RoadManager" in the scene) and drives the fight:
// movement in every physics step, the lanes' rules in every step of the fixed logic clock, and
// the end of the match once every lane has ended. Also the lane lookups and the board-wide show and
// highlight calls.
#include <vector>

#include "battle/BattleTypes.h"
#include "engine/Object.h"
#include "services/Service.h"

class GameCore;
class Road;

class RoadManager : public Services::Service {
  public:
    // Lanes register on their creation, which may come before the manager's.
    void RegisterRoad(Road* road);

    void LogicStep() override;
    void FixedUpdate() override;

    void OnStart();
    void LogicUpdate();
    void PhysicsUpdate();
    void CheckWin();

    // The manager's own list, in lane order (position i holds lane i + 1).
    std::vector<engine::Ref<Road>>& GetRoads() { return roads; }
    // Lane `num` counted from 1, or null when out of range.
    Road* GetRoad(int num) const;
    void ShowAllHorses();
    void ShowAllHalo(Team team);
    void HideAllHalo(Team team);

    bool IfStart() const { return ifStart; }

  protected:
    void Start() override;

  private:
    // Every lane has ended: the fight stops and the game core ends the match.
    void EndFight();
    std::vector<engine::Ref<Road>> roads;
    bool ifStart = false;
    engine::Ref<GameCore> core;
};
