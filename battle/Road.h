#pragma once
// Road: one lane of the board, named "Road N", with team A's start "LeftStart" on the left and
// team B's "RightStart" on the right (each with a child "halo"). Each end holds at most one horse
// for the whole match. In the fight the lane moves its horses towards each other, settles a
// meeting by damage alone, lets the winner run on and scores a horse that reaches the far end.
// The RoadManager calls it in fixed passes.
#include <array>
#include <cstdint>
#include <memory>

#include "battle/BattleTypes.h"
#include "battle/IShop.h"
#include "battle/RoadInfo.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "timer/Timers.h"

class GameCore;
class Horse;
class RoadManager;

class Road : public engine::Behaviour {
  public:
    // True while the two horses stand locked in a tie.
    bool stalemated = false;
    engine::Ref<engine::AudioSource> onwin;
    engine::Ref<engine::AudioSource> onput;
    engine::Ref<engine::AudioSource> onhit;

    // Before the first frame this reads the shop the game core chooses in its own.
    int ExecutionOrder() const override { return 10; }
    void Awake() override;
    void Start() override;

    engine::Vec2 leftPos() const;
    engine::Vec2 rightPos() const;
    float roadLength() const {
        if (measured_.valid && measured_.at == engine::Transform::WatchedChanges())
            return measured_.length;
        return MeasureLength();
    }
    float unitLength() const { return roadLength() / 20; }
    // The number after "Road " in the object name; throws std::invalid_argument for another name.
    int num() const;
    // Tied, or a horse has arrived, or neither end holds a horse.
    bool end() const { return stalemated || hasHorseWin_ || (!HorseAt(0) && !HorseAt(1)); }
    bool hasHorseWin() const { return hasHorseWin_; }
    const MyTimer::TimerOnly* RoadTimer() const { return roadTimer.get(); }

    // Puts the horse on its team's end; false if that end is taken. Throws std::out_of_range for a
    // horse of team None.
    bool SetHorse(Horse* horse);
    // The horse on that team's end, or null. Throws std::out_of_range for team None.
    Horse* GetHorse(Team team) const {
        const std::size_t i = team == Team::A ? 0 : 1;
        if ((team == Team::A || team == Team::B) && infoDic[i]) return infoDic[i]->horse.get();
        return InfoOf(team).horse.get();
    }
    std::shared_ptr<RoadInfo> GetInfo(Team team) const;
    void ShowHalo(Team team);
    void HideHalo(Team team);
    void ShowHorses();

    void OnStart();
    void ClearTempStatus();
    void TickSkill();
    void CalcAttribute();
    void LogicUpdate();
    void MoveHorses(float dt);
    bool CheckHit();
    Team HorseFight();
    void CheckWin();
    engine::Vec2 CalcVec(Team team, float dt, int speed) const;

  private:
    engine::Ref<engine::Transform> leftTrans;
    engine::Ref<engine::Transform> rightTrans;
    // A's end then B's: the order of every per-horse pass.
    std::array<std::shared_ptr<RoadInfo>, 2> infoDic;
    engine::Ref<GameCore> core;
    engine::Ref<RoadManager> roadManager;
    engine::Ref<Shop::IShop> shop;
    std::unique_ptr<MyTimer::TimerOnly> roadTimer;
    bool hasHorseWin_ = false;

    // The two horses and their world x as the hit test read them, for the arrival test of the
    // same step when nothing has run in between (no fight).
    struct Seen {
        bool valid = false;
        float x[2] = {0, 0};
        Horse* horse[2] = {nullptr, nullptr};
    };
    // The lane's length as last measured, with the count of changes to watched transforms
    // then: both markers and their parents are watched, so it holds while that count stays.
    struct Measured {
        std::uint64_t at = 0;
        float length = 0;
        bool valid = false;
    };
    mutable Measured measured_;
    float MeasureLength() const;
    // A horse's world x as the arrival test last read it, and the latest stamp then: still its x
    // while no transform on its chain has a later stamp (a tie holds both horses in place).
    struct Still {
        const Horse* horse = nullptr;
        float x = 0;
        std::uint64_t at = 0;
    };
    std::array<Still, 2> still_{};
    float ArrivalX(std::size_t i, const Horse& horse);

    RoadInfo& InfoOf(Team team) const;
    // The horse on end i (0 = A, 1 = B), or null.
    Horse* HorseAt(std::size_t i) const { return infoDic[i] ? infoDic[i]->horse.get() : nullptr; }
    // The hit test; `a` and `b` are the two horses it found (null when it did not look).
    bool Hit(Seen* seen, Horse** a = nullptr, Horse** b = nullptr);
    Team Fight(Horse* a, Horse* b);
    void Arrivals(Seen seen);
};
