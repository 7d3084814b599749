#pragma once
// The generic horse template "BaseHorse" and what turns a copy of it into a horse of one kind.
#include "battle/BattleTypes.h"
#include "engine/GameObject.h"

// Pixels per world unit of the horse pictures: a 256 px picture is 1.12 units, so that the
// horse fills about three quarters of a lane's 1.36 units.
inline constexpr float kHorsePixelsPerUnit = 256 / 1.12f;

// Builds the generic horse under `parent`: the icon, the death sound, Horse, and the children
// "Skill" (a plain Skill), "Texts" ("DamageText", "SpeedText" on a world-space canvas) and
// "Sprite" ("Damage", "Speed" backgrounds) and "Base" (the team base, set when faced).
engine::GameObject* BuildBaseHorse(engine::Transform* parent);
// Turns the team's parts of a faced horse `width` units long: the number badges at its
// tail and its team base under the hooves (team A blue and round, B red and square).
void PlaceTeamParts(engine::GameObject* horse, Team team, float width);
// Registers BuildBaseHorse as "BaseHorse" unless a template of that name exists already.
void EnsureBaseHorseTemplate();
// Names the copy after the kind, sets its Horse's kind and numbers, shows the kind's picture and
// puts the kind's skill class on "Skill". Run inside the copy's build (before its Awake).
void ApplyKind(engine::GameObject* obj, const horseUnit& unit);
