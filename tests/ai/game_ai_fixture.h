#pragma once
// The opponent's tests on the one match board: five lanes, the shipped catalogue with its skills,
// horses made from the catalogue's templates and a shop that records what the opponent asks to
// buy (and buys nothing, so every lane the opponent names stays free). Player horses are put with
// Put; the opponent plays team B with its own record.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "ai/GameAI.h"
#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "battle/IShop.h"
#include "battle/PlayerInfo.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "battle/StatusFactory.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "services/EventSystem.h"
#include "skills/SkillTable.h"
#include "tests/battle/Board.h"
#include "tests/engine/TestRunner.h"

namespace game_ai_test {

using battle_test::Purchase;

// The shipped catalogue with some records changed, laid over the assets in a directory of its own.
class CatalogueOverlay {
  public:
    // `edit` receives the parsed catalogue and changes it.
    template <typename Edit>
    explicit CatalogueOverlay(Edit edit) {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("fivelanes_ai_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir_ / "data");
        std::ifstream in(std::filesystem::path(FIVELANES_ASSETS_DIR) / "data" / "HorseSO.json");
        nlohmann::json so = nlohmann::json::parse(in);
        edit(so);
        std::ofstream(dir_ / "data" / "HorseSO.json") << so.dump();
    }
    ~CatalogueOverlay() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

class AIBoard : public battle_test::Board {
  public:
    explicit AIBoard(AI::AIMode mode = AI::AIMode::Easy, std::uint64_t seed = 7,
                     const std::filesystem::path& overlay = {})
        : battle_test::Board(battle_test::BoardOptions{.lanes = 5,
                                                       .seed = seed,
                                                       .overlay = overlay,
                                                       .registerSkills = &RegisterSkillTable,
                                                       .faceDownA = false}) {
        aiInfo = std::make_shared<PlayerInfo>(10, Team::B, holderB->transform(), nullptr, nullptr);
        ai = std::make_unique<AI::GameAI>(aiInfo, mode, bus, manager, shop, horseFactory);
    }

    // The opponent's weights: only the named move (or moves) can be drawn.
    void Weights(float against, float pressFollow, float stalemateFollow, float random) {
        ai->config.against = against;
        ai->config.pressFollow = pressFollow;
        ai->config.stalemateFollow = stalemateFollow;
        ai->config.random = random;
    }

    std::shared_ptr<PlayerInfo> aiInfo;
    std::unique_ptr<AI::GameAI> ai;
};

}  // namespace game_ai_test
