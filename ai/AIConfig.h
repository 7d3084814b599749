#pragma once
// The computer opponent's tunable data: the record of one difficulty level and the
// asset "AIConfigs" that holds every level and the counter table. The asset is read-only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "battle/AIMode.h"
#include "battle/BattleTypes.h"
#include "engine/Log.h"

namespace AI {

// The record of one level. The four action weights are relative; they need not sum to 1.
struct DifficultyConfig {
    std::int32_t coin = 0;
    float against = 0;
    float pressFollow = 0;
    float stalemateFollow = 0;
    float random = 0;
    // Weight of buying at each price 1 to 4 in the random move.
    std::map<std::int32_t, float> randomBuyPossibility;
};

// The asset "AIConfigs": for each kind the kind that counters it (None: no counter), and the
// record of each level.
class AIConfig {
  public:
    std::map<EHorse, EHorse> againstDic;
    std::map<AIMode, DifficultyConfig> configDic;

    // Loads the data asset "AIConfigs". Throws engine::ResourceError naming the file and the
    // field when the asset is missing or malformed.
    static std::shared_ptr<const AIConfig> Load();
    // Reads an already parsed asset; `file` names it in error messages.
    static AIConfig FromJson(const nlohmann::json& data, const std::string& file);
};

}  // namespace AI
