#pragma once
// The generic horse template "BaseHorse" and what turns a copy of it into a horse of one kind.
#include "battle/BattleTypes.h"
#include "engine/GameObject.h"

// Pixels per world unit of the horse pictures (256 pixels: one unit).
inline constexpr float kHorsePixelsPerUnit = 256;

// Builds the generic horse under `parent`: the icon, the death sound, Horse, and the children
// "Skill" (a plain Skill), "Texts" ("DamageText", "SpeedText" on a world-space canvas) and
// "Sprite" ("Damage", "Speed" backgrounds).
engine::GameObject* BuildBaseHorse(engine::Transform* parent);
// Registers BuildBaseHorse as "BaseHorse" unless a template of that name exists already.
void EnsureBaseHorseTemplate();
// Names the copy after the kind, sets its Horse's kind and numbers, shows the kind's picture and
// puts the kind's skill class on "Skill". Run inside the copy's build (before its Awake).
void ApplyKind(engine::GameObject* obj, const horseUnit& unit);
