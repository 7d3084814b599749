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
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {
class Scene;
class Graphic;
class SpriteRenderer;
class Text;
}  // namespace engine
class Horse;
class Road;
class RoadInfo;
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
        // What it fades: a flash's picture, a floating text's plate and text.
        engine::Ref<engine::SpriteRenderer> picture;
        engine::Ref<engine::Graphic> plate, text;
    };
    const std::vector<Effect>& effects() const { return effects_; }
    // How far a horse's badges have moved towards their meeting rows (0 in their column, 1 in
    // the row), for tests.
    float MeetOf(const Horse& horse) const;

  private:
    // What lies under an object: its components and its children's, counted.
    struct Census {
        std::size_t count = 0;
        std::uint64_t seqSum = 0;
        bool operator==(const Census&) const = default;
    };
    static Census CensusOf(const engine::GameObject& obj);
    // The marks a horse shows (bits in kAllMarks order, counted only when it shows its face)
    // and whether it is dead, from one pass over its statuses.
    struct Marks {
        int bits = 0;
        bool dead = false;
    };
    static Marks MarksOf(const Horse& horse, bool withIcons);
    struct Tracked {
        engine::Ref<Horse> horse;
        // The horse as a plain pointer and its attachment number (no other horse has it, even
        // one made later at the same address).
        const Horse* raw = nullptr;
        std::uint64_t seq = 0;
        engine::Ref<engine::GameObject> marks;
        // Looked up once and kept while they live: the number badges, the team base and the
        // mark icons (in kAllMarks order).
        engine::Ref<engine::SpriteRenderer> damageBadge, speedBadge, base;
        std::array<engine::Ref<engine::Transform>, kAllMarks.size()> icons;
        // The same and the horse's labels as plain pointers, checked again only once the horse's
        // scene has changed its structure (objects or components made, destroyed, reparented,
        // (de)activated; moves do not count), so that a frame that changes nothing reads each
        // only once.
        struct Parts {
            engine::SpriteRenderer* damageBadge = nullptr;
            engine::SpriteRenderer* speedBadge = nullptr;
            engine::SpriteRenderer* base = nullptr;
            engine::Text* damageLabel = nullptr;
            engine::Text* speedLabel = nullptr;
            std::array<engine::Transform*, kAllMarks.size()> icons{};
            const engine::Scene* scene = nullptr;
            std::uint64_t stamp = 0;
            bool complete = false;
        } parts;
        // What the icons show now (the marks on, in bits, and the side), or -1 when unknown; the
        // numbers the labels' colours were set for; whether the badges rest at their plain size.
        // All three are forgotten when the parts are looked up again.
        int iconsShown = -1;
        std::array<int, 4> colouredFor{};
        bool coloured = false;
        bool atRest = false;
        // Everything shown is settled (no pulse, floating number, meeting or fade under way) for
        // this alpha, these marks, this side and the horse at this change stamp (its numbers and
        // statuses): a frame that brings no change needs nothing.
        bool settled = false;
        float settledAlpha = 0;
        int settledBits = 0;
        Team settledTeam = Team::None;
        std::uint64_t settledChanges = 0;
        // The marks as last read, and what they were read from: the horse's change stamp (its
        // statuses), whether its face showed and, if it did, its skill's silencing.
        Marks marksRead;
        bool marksKnown = false;
        bool marksWithIcons = false;
        bool marksSilenced = false;
        std::uint64_t marksAt = 0;
        // A dead horse's pictures and labels, collected again when, after a change of its
        // scene's structure, the components under it are others; and the alpha last given to them
        // (-1 before the first).
        std::vector<engine::Ref<engine::SpriteRenderer>> sprites;
        std::vector<engine::Ref<engine::Text>> labels;
        const engine::Scene* collectedIn = nullptr;
        std::uint64_t collectedAt = 0;
        Census census;
        float fadedTo = -1;
        // The alpha of its fade as last worked out, for the horse's and its lane's placements.
        struct FadeFrom {
            bool known = false;
            const engine::Transform* road = nullptr;
            std::uint64_t horseStamp = 0, roadStamp = 0;
            float alpha = 1;
        } fadeFrom;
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
        // Where it was placed last: for these two horses and this lane (their transforms), at
        // these chain stamps of theirs and of the lock.
        bool placed = false;
        std::array<const engine::Transform*, 3> placedFor{};
        std::array<std::uint64_t, 4> placedAt{};
    };
    // A lane as this last saw it: its two ends (which the lane makes once), the horses tracked
    // for them (indices into horses_) and its lock (an index into locks_).
    struct Lane {
        // The lane and its attachment number (a lane made later at its address has another).
        const Road* road = nullptr;
        std::uint64_t seq = 0;
        std::array<std::shared_ptr<RoadInfo>, 2> ends;
        std::array<std::size_t, 2> tracked{kNone, kNone};
        std::size_t lock = kNone;
        // The distance between the two badge columns as last measured, and what it was
        // measured from: per end the transform read, its chain stamp and the shift taken off.
        struct Column {
            const engine::Transform* from = nullptr;
            std::uint64_t stamp = 0;
            std::uint32_t shift = 0;
            bool operator==(const Column&) const = default;
        };
        std::array<Column, 2> apartFrom{};
        float apart = 0;
        bool apartKnown = false;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    engine::Ref<RoadManager> roadManager_;
    engine::Ref<GameCore> core_;
    std::vector<Tracked> horses_;
    std::vector<Lock> locks_;
    std::vector<Lane> lanes_;
    std::vector<Effect> effects_;
    std::array<int, 2> scores_{0, 0};
    bool scoresKnown_ = false;

    Lane& LaneAt(std::size_t i, Road& road);
    std::size_t TrackedIndex(Lane& lane, int end, Horse* horse);
    static Marks MarksFor(Tracked& t, const Horse& horse, bool withIcons);
    std::size_t Track(Horse* horse);
    static bool PartsStand(const Tracked& t, const Horse& horse);
    void Refresh(Tracked& t, Horse& horse);
    void Step(Tracked& t, Horse& horse, float alpha, Marks marks, float dt);
    void UpdateHorse(Tracked& t, Horse& horse, float alpha, Marks marks, float dt);
    void UpdateMeeting(Lane& lane, Horse* a, Tracked* ta, bool aDead, Horse* b, Tracked* tb,
                       bool bDead);
    void MoveBadges(Tracked& t, Horse& horse, float dt);
    void FloatNumbers(Tracked& t, Horse& horse, bool quiet, float dt);
    static float FadeAlpha(Tracked& t, const Horse& horse);
    void Fade(Tracked& t, Horse& horse);
    void UpdateLock(Lane& lane, Road& road, Horse* a, Horse* b);
    void UpdateScores();
    void StepEffects(float dt);
    engine::GameObject* FloatingText(const std::string& text, engine::Vec3 at, engine::Rgba colour,
                                     Effect::Kind kind);
    void Flash(engine::Vec3 at);
};
