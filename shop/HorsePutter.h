#pragma once
// Holds a bought horse, invisible, until the player clicks the start marker of one of the own
// side's lanes, then asks that lane to take it. The shops hand the horse over and destroy it on
// undo; a held horse that has been destroyed counts as empty.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class Horse;

namespace Shop {

class HorsePutter : public engine::Behaviour {
  public:
    engine::Ref<Horse> cacheHorse;
    engine::Vec3 cacheScale{1, 1, 1};

    // Holds the horse and shrinks it to nothing so that it is not drawn.
    void SetHorse(Horse* horse);
    // The held horse, or null when nothing is held (or the held one has been destroyed).
    Horse* HeldHorse() const;

    // The placement check: only the frame in which the primary button goes down counts.
    void Update() override;
};

}  // namespace Shop
