#pragma once
// Horse: one piece on the board. It carries its kind, base and current numbers, team, skill and
// statuses; recomputes damage and speed from its statuses when the battle asks; shows the numbers
// on its labels; faces its direction of travel; fades out and in; flies away when it loses.
//
// Expected children: "Skill" (the kind's Skill), "Texts" with the labels "DamageText" and
// "SpeedText", "Sprite" with the renderers "Damage" and "Speed". The object itself has the icon
// SpriteRenderer and the AudioSource played on its death.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/Status.h"
#include "battle/StatusList.h"
#include "battle/Tracked.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"

class Skill;
class Road;
class RoadManager;
class StatusFactory;

class Horse : public engine::Behaviour {
  private:
    // Takes a new value at every change of the numbers, the hiding flag or the statuses.
    std::uint64_t changes_ = changestamps::Next();
    StatusList statusList_;

  public:
    EHorse type = EHorse::None;
    Tracked<std::int32_t> speed{changes_, 0};
    Tracked<std::int32_t> damage{changes_, 0};
    std::int32_t price = 0;
    std::int32_t score = 1;
    Team horseTeam = Team::None;
    engine::Ref<Skill> skill;
    engine::Ref<Road> locateRoad;
    Tracked<bool> ifHiding{changes_, false};
    engine::Ref<engine::Transform> attributeTransform;
    engine::Ref<engine::Transform> spriteTrans;
    engine::Ref<engine::Text> damageText;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::SpriteRenderer> iconSr;
    // Read-only: statuses change through AddStatus, RemoveStatus and ClearStatus.
    const StatusList& statuses = statusList_;
    engine::Ref<StatusFactory> statusFactory;
    Tracked<std::int32_t> oriDamage{changes_, 0};
    Tracked<std::int32_t> oriSpeed{changes_, 0};

    // The change stamp: a new value whenever damage, speed, oriDamage, oriSpeed or ifHiding takes
    // a different value or a status is added or removed. Stamps are never reused, by this horse
    // or any other, so a kept stamp that still equals this one means nothing of those changed.
    std::uint64_t changes() const { return changes_; }

    // The identifier text of `type`.
    std::string_view horseName() const { return ToText(type); }

    void Awake() override;

    // Finds the labels and icon if not yet known and writes damage and speed into the labels.
    // Every logic step asks this of every horse: when all are known and both labels still show
    // the numbers, it is answered here.
    void ResetText() {
        if (StillShown()) return;
        if (!(attributeTransform && iconSr && ShowsNumbers())) FindAndWriteLabels();
        RememberShown();
    }
    void Init(StatusFactory* factory, RoadManager* roadManager);
    void SetTeam(Team team) { horseTeam = team; }
    // Cuts the icon from the kind's texture with its pivot at the middle of the right edge, moves
    // the labels and number backgrounds by half its width towards the back, and mirrors it for B.
    void SetDir(Team team);

    bool HasStatus(EStatus tag) const { return (statusList_.held() & StatusBit(tag)) != 0; }
    // True if any held status is of one of the kinds in `kinds` (StatusBits).
    bool HasAnyStatus(std::uint32_t kinds) const { return (statusList_.held() & kinds) != 0; }
    // The kinds held, as StatusBits.
    std::uint32_t HeldStatuses() const { return statusList_.held(); }
    // Adds a new status unless a non-repeatable one of this kind is already held.
    bool AddStatus(EStatus status);
    // The same, with the new status's buffers replaced by `d` and `s`.
    bool AddStatus(EStatus status, int d, int s);
    // Removes every temporary status.
    void ClearStatus() {
        if (statusList_.mayClear()) ClearTemporary();
    }
    void RemoveStatus(EStatus type);
    // damage and speed from the base values and every held status (no limits); then ResetText.
    // Nothing to sum when neither the numbers nor the statuses changed since the last sum.
    void CalcDamageAndSpeed() {
        if (changes_ != summedAt_) Sum();
        ResetText();
    }

    // The death: Die, the death sound, and the fly-away routine. Once only.
    void LoseCG();
    // Fades out (no effect while already hiding).
    void HideSelf();
    // Fades in (only while hiding).
    void ShowSelf();

    // The renderers' and labels' common alpha, as the fades set it (for tests and the tooltip).
    float IconAlpha() const {
        const engine::SpriteRenderer* icon = iconSr.get();
        return icon ? icon->color.a : 1.0f;
    }

  private:
    // The change stamp when damage and speed were last summed from their inputs.
    std::uint64_t summedAt_ = 0;
    void Sum() {
        // Summed wide and held at the 32-bit bounds: extreme values saturate instead of wrapping.
        std::int64_t s = oriSpeed;
        std::int64_t d = oriDamage;
        for (const auto& status : statusList_) {
            s += status->speedBuffer;
            d += status->damageBuffer;
        }
        speed = SaturateToInt32(s);
        damage = SaturateToInt32(d);
        summedAt_ = changes_;
    }

    // What ResetText last wrote into a label, so that a step that changes no number writes none.
    struct Shown {
        const engine::Text* label = nullptr;
        unsigned version = 0;
        std::int32_t value = 0;
        // The label still holds what this wrote last (nobody has set it since).
        bool Holds(const engine::Text* l, std::int32_t v) const {
            return v == value && l == label && l->version() == version;
        }
    };
    static void Show(engine::Text* label, std::int32_t value, Shown& shown);
    Shown shownDamage_, shownSpeed_;
    // Both labels are known and show damage and speed as this wrote them.
    bool ShowsNumbers() const {
        const engine::Text* d = damageText.get();
        const engine::Text* s = speedText.get();
        return d && s && shownDamage_.Holds(d, damage) && shownSpeed_.Holds(s, speed);
    }
    void FindAndWriteLabels();
    void ClearTemporary();

    // The last time ResetText found every handle live and both labels showing the numbers: the
    // count of freed objects then and what the handles pointed at (0 freed + null: never).
    struct Checked {
        std::uint64_t freed = 0;
        const engine::Transform* texts = nullptr;
        const engine::SpriteRenderer* icon = nullptr;
    };
    Checked checked_;
    // Nothing watched was freed since that time and no handle was pointed elsewhere, so all are
    // still live; and both labels still hold what was written, for the same numbers.
    bool StillShown() const {
        return checked_.texts && checked_.freed == engine::Object::WatchedFreed() &&
               attributeTransform.MadeFrom(checked_.texts) && iconSr.MadeFrom(checked_.icon) &&
               damageText.MadeFrom(shownDamage_.label) && speedText.MadeFrom(shownSpeed_.label) &&
               shownDamage_.value == damage && shownSpeed_.value == speed &&
               shownDamage_.label->version() == shownDamage_.version &&
               shownSpeed_.label->version() == shownSpeed_.version;
    }
    void RememberShown() {
        const bool all = attributeTransform && iconSr && ShowsNumbers();
        checked_ =
            all ? Checked{engine::Object::WatchedFreed(), attributeTransform.get(), iconSr.get()}
                : Checked{};
    }

    engine::Routine IeLose();
    engine::Routine IeChangeAlpha(bool visible);
    void SetAlpha(float alpha, engine::SpriteRenderer* damageSr, engine::SpriteRenderer* speedSr);
};
