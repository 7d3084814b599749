/*
 * Turns the computer opponent's data asset into typed tables and stops at the first field that
 * breaks a rule. Load fetches the asset and passes its JSON to FromJson, which reads the counter
 * table, then each level through ReadLevel, and last checks that the four levels are present.
 * Errors go through Fail, so they name the file and the path of the field, such as
 * configDic.Easy.coin. A field missing from a level is an error rather than a default, so a caller
 * gets fully read levels or an exception.
 */
#include "ai/AIConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Resources.h"

namespace AI {

namespace {

using nlohmann::json;

// The computer's starting coins: a side starts with 10, a level may give it a few more.
constexpr std::int64_t kMaxCoins = 99;

// Being noreturn, it lets callers use a value right after its check, with no else branch.
[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& why) {
    throw engine::ResourceError(file + ": " + field + ": " + why);
}

float ReadWeight(const json& obj, const std::string& key, const std::string& file,
                 const std::string& path) {
    std::string field = path + "." + key;
    if (!obj.contains(key)) Fail(file, field, "missing");
    const json& v = obj.at(key);
    if (!v.is_number()) Fail(file, field, "must be a number");
    double w = v.get<double>();
    // The range test is negated so that NaN, which fails both comparisons, is refused as well.
    if (!(w >= 0 && w <= 1)) Fail(file, field, "must be from 0 to 1, got " + v.dump());
    return static_cast<float>(w);
}

DifficultyConfig ReadLevel(const json& rec, const std::string& file, const std::string& path) {
    if (!rec.is_object()) Fail(file, path, "must be an object");
    DifficultyConfig c;
    if (!rec.contains("coin")) Fail(file, path + ".coin", "missing");
    if (!rec.at("coin").is_number_integer()) Fail(file, path + ".coin", "must be an integer");
    // Read wide: a huge number must not wrap into a small one.
    const auto coin = rec.at("coin").get<std::int64_t>();
    // With 4294967297 a 32-bit read would give 1 and pass; the 64-bit value is refused here. An
    // unsigned number too large even for 64 signed bits turns negative and fails the lower bound.
    if (coin < 1 || coin > kMaxCoins)
        Fail(file, path + ".coin",
             "must be from 1 to " + std::to_string(kMaxCoins) + ", got " + rec.at("coin").dump());
    c.coin = static_cast<std::int32_t>(coin);
    c.against = ReadWeight(rec, "against", file, path);
    c.pressFollow = ReadWeight(rec, "pressFollow", file, path);
    c.stalemateFollow = ReadWeight(rec, "stalemateFollow", file, path);
    c.random = ReadWeight(rec, "random", file, path);
    std::string rbp = path + ".randomBuyPossibility";
    if (!rec.contains("randomBuyPossibility")) Fail(file, rbp, "missing");
    const json& prices = rec.at("randomBuyPossibility");
    if (!prices.is_object()) Fail(file, rbp, "must be an object");
    // This loop refuses extra keys and the next one refuses missing keys, so the map ends up with
    // exactly the prices 1 to 4. RandomAction relies on that when it calls at() for a price.
    for (auto& [key, value] : prices.items()) {
        if (key != "1" && key != "2" && key != "3" && key != "4")
            Fail(file, rbp + "." + key, "prices are 1 to 4");
    }
    for (int p = 1; p <= 4; ++p)
        c.randomBuyPossibility[p] = ReadWeight(prices, std::to_string(p), file, rbp);
    return c;
}

}  // namespace

AIConfig AIConfig::FromJson(const json& data, const std::string& file) {
    if (!data.is_object()) Fail(file, "(root)", "must be an object");
    AIConfig cfg;

    if (!data.contains("againstDic")) Fail(file, "againstDic", "missing");
    const json& against = data.at("againstDic");
    if (!against.is_object()) Fail(file, "againstDic", "must be an object");
    for (auto& [key, value] : against.items()) {
        std::string field = "againstDic." + key;
        auto kind = ParseHorse(key);
        // None is refused as a key but accepted below as a value, where it says that the kind has
        // no counter. A kind left out of the table is not an error here; GameAI::CounterOf deals
        // with it.
        if (!kind || *kind == EHorse::None) Fail(file, field, "unknown horse kind");
        if (!value.is_string()) Fail(file, field, "must be a horse kind or \"None\"");
        auto counter = ParseHorse(value.get<std::string>());
        if (!counter) Fail(file, field, "unknown horse kind \"" + value.get<std::string>() + "\"");
        cfg.againstDic[*kind] = *counter;
    }

    if (!data.contains("configDic")) Fail(file, "configDic", "missing");
    const json& levels = data.at("configDic");
    if (!levels.is_object()) Fail(file, "configDic", "must be an object");
    for (auto& [key, value] : levels.items()) {
        auto mode = ParseAIMode(key);
        if (!mode)
            Fail(file, "configDic." + key, "unknown level (Easy, Normal, Hard, ExtremeHard)");
        cfg.configDic[*mode] = ReadLevel(value, file, "configDic." + key);
    }
    // The loop above only sees levels that are in the file, so absent ones have to be looked for
    // by name. GameAI's constructor calls at() on this map and depends on the result.
    for (AIMode m : {AIMode::Easy, AIMode::Normal, AIMode::Hard, AIMode::ExtremeHard})
        if (!cfg.configDic.contains(m))
            Fail(file, "configDic." + std::string(ToText(m)), "missing");
    return cfg;
}

std::shared_ptr<const AIConfig> AIConfig::Load() {
    auto data = engine::Resources::LoadSharedData("AIConfigs");
    if (!data) throw engine::ResourceError("AIConfigs: no data asset of this name in the manifest");
    return std::make_shared<const AIConfig>(
        FromJson(*data, engine::Resources::DataFile("AIConfigs")));
}

}  // namespace AI
