#pragma once
// BoardMarks: what the board shows about the fight beyond the horses themselves, so that it reads
// at a glance: a lock between two tied horses, status icons on a horse while a status lasts
// (frozen, silenced, buffed, rushing), numbers that a status changed in another colour with a
// pulse when they change and a small "+N" / "-N" floating beside the number, a hit flash and a
// floating "击杀" where a horse dies, a "+N" rising where a horse scores with its team's score
// plate pulsing, and the fade of a dead horse before its fly-away leaves its lane's band.
// When the two horses of a lane meet on one spot, their number badges move apart: A's pair in a
// row above the horses, B's in a row below, and back to their columns once the horses part.
//
// It only reads the battle (lanes, horses, scores) and draws; it changes nothing in the match.
// Every animation runs on scaled game time, so pausing freezes it and tests step it headless.
#include <array>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class Horse;
class Road;
class RoadManager;
class GameCore;

// The status icons, in the order they fill a horse's slots.
enum class EMark { Frozen, Silenced, Buffed, Rushing };
inline constexpr std::array<EMark, 4> kAllMarks = {EMark::Frozen, EMark::Silenced, EMark::Buffed,
                                                   EMark::Rushing};
// The picture of a mark ("MarkFrozen", …).
const char* MarkPicture(EMark mark);
// Whether the horse shows the mark now.
bool HasMark(const Horse& horse, EMark mark);

class BoardMarks : public engine::Behaviour {
  public:
    // The teams' score plates, pulsed when the team scores (set by the scene layout; may stay
    // empty).
    engine::Ref<engine::Transform> scorePlateA;
    engine::Ref<engine::Transform> scorePlateB;

    // After the lanes' and the road manager's frame work, so the marks show this frame's state.
    void LateUpdate() override;

    // Colours of a number that a status raised or lowered (the plain number is white).
    static constexpr engine::Rgba kRaised{1, 0.88f, 0.29f, 1};
    static constexpr engine::Rgba kLowered{0.85f, 0.78f, 1, 1};
    // How long the floating texts and the flash last, in game seconds.
    static constexpr float kPopSeconds = 1.1f;
    static constexpr float kFlashSeconds = 0.35f;
    static constexpr float kPulseSeconds = 0.4f;
    // How long two meeting horses' badges take to move apart (and back).
    static constexpr float kMeetSeconds = 0.2f;

    // What is on the board now, for tests: the lock on a lane (null when none shows) and the
    // floating texts and flashes alive.
    engine::GameObject* LockOf(const Road& road) const;
    struct Effect {
        enum class Kind { Flash, KillText, ScoreText, NumberText, PlatePulse } kind;
        engine::Ref<engine::GameObject> obj;
        // The plate a pulse scales, or the horse a floating number goes along with.
        engine::Ref<engine::Transform> target;
        float age = 0;
        float life = 0;
        engine::Vec3 start;
        engine::Vec3 targetStart;  // where the followed horse was at the start
    };
    const std::vector<Effect>& effects() const { return effects_; }
    // How far a horse's badges have moved towards their meeting rows (0 in their column, 1 in
    // the row), for tests.
    float MeetOf(const Horse& horse) const;

  private:
    struct Tracked {
        engine::Ref<Horse> horse;
        engine::Ref<engine::GameObject> marks;
        int damage = 0, speed = 0;
        float damagePulse = 0, speedPulse = 0;
        // A change not yet shown as a floating number, and the time until the next may show,
        // so that a number changing in several steps in a row floats once with the sum.
        int damageDue = 0, speedDue = 0;
        float damageWait = 0, speedWait = 0;
        // The meeting rows: how far towards them, where the lane wants the badges, and the
        // shifts applied to the two badges last frame (in the horse's local units).
        float meet = 0;
        bool meetWanted = false;
        engine::Vec2 damageShift{}, speedShift{};
        bool dead = false;
    };
    struct Lock {
        engine::Ref<Road> road;
        engine::Ref<engine::GameObject> obj;
    };

    engine::Ref<RoadManager> roadManager_;
    engine::Ref<GameCore> core_;
    std::vector<Tracked> horses_;
    std::vector<Lock> locks_;
    std::vector<Effect> effects_;
    std::array<int, 2> scores_{0, 0};
    bool scoresKnown_ = false;

    Tracked& Track(Horse* horse);
    void UpdateHorse(Tracked& t, float dt);
    void UpdateMeeting(Road& road);
    void MoveBadges(Tracked& t, float dt);
    void FloatNumbers(Tracked& t, float dt);
    void UpdateLock(Road& road);
    void UpdateScores();
    void StepEffects(float dt);
    engine::GameObject* FloatingText(const std::string& text, engine::Vec3 at, engine::Rgba colour,
                                     Effect::Kind kind);
    void Flash(engine::Vec3 at);
};
