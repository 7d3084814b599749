/*
 * Runs the four registrations in one go; BuildList calls it ahead of each scene layout.
 */
#include "app/GameWiring.h"

#include "ai/OpponentSeam.h"
#include "frontend/BGM.h"
#include "shop/ShopSeams.h"
#include "skills/SkillTable.h"

namespace fivelanes {

void WireGame() {
    RegisterSkillTable();
    Shop::WireShopSeams();
    AI::WireOpponent();
    WireWinSound();
}

}  // namespace fivelanes
