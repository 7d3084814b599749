/*
 * Installs the function with which a match gets its computer opponent, built from the parts in the
 * request.
 */
#include "ai/OpponentSeam.h"

#include "ai/GameAI.h"
#include "battle/MatchSeams.h"
#include "battle/PlayerInfo.h"
#include "engine/Log.h"

namespace AI {

void WireOpponent() {
    MatchSeams::Current().makeOpponent = [](const OpponentRequest& r) -> std::shared_ptr<Opponent> {
        auto ai = std::make_shared<GameAI>(r.player, r.difficulty, r.eventSystem, r.roadManager,
                                           r.shop, r.horseFactory);
        // A new GameAI starts disabled; without this call it would hear no round event and make no
        // purchase.
        ai->SetEnabled(true);
        engine::Log::Info("AI模式开始了:{0}", ai->ToString());
        engine::Log::Info("{0}    {1}     {2}", r.player->ToString(), ai->aiTeam, ai->difficulty);
        return ai;
    };
}

}  // namespace AI
