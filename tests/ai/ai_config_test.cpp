// The opponent's tables: the shipped asset loads by name and meets the opponent's needs, and
// malformed data fails with a message that names the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "ai/AIConfig.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace {

namespace fs = std::filesystem;
using AI::AIConfig;
using AI::AIMode;

fs::path AssetsDir() {
    return FIVELANES_ASSETS_DIR;
}

struct Catalogue {
    std::map<EHorse, int> damage, price;
};

// Reads the shipped horse catalogue directly from its JSON, so the opponent's tables are checked
// against the data itself. A missing or mistyped field throws and thereby fails the test.
Catalogue ReadCatalogue() {
    std::ifstream in(AssetsDir() / "data" / "HorseSO.json");
    auto data = nlohmann::json::parse(in);
    Catalogue c;
    for (auto& h : data.at("horses")) {
        EHorse kind = *ParseHorse(h.at("type").get<std::string>());
        c.damage[kind] = h.at("damage").get<int>();
        c.price[kind] = h.at("price").get<int>();
    }
    return c;
}

// Whether each counter wins its lane is measured by the balance lab (tests/app/lab_test.cpp):
// a counter may win by damage, by speed against the lady or by silencing.
TEST(AIConfigTest, ShippedTablesCoverEveryKindWithACounter) {
    // Load takes no path: the world made here supplies the asset folder, so it must exist first.
    engine::World world({AssetsDir(), {}, 1, false});
    auto cfg = AIConfig::Load();
    Catalogue cat = ReadCatalogue();
    // With an empty catalogue the loop below would pass without checking a single kind.
    ASSERT_FALSE(cat.price.empty());

    for (auto& [kind, price] : cat.price) {
        SCOPED_TRACE(std::string(ToText(kind)));
        // ASSERT rather than EXPECT, because at() below would throw for a missing kind.
        ASSERT_TRUE(cfg->againstDic.contains(kind))
            << "every kind the player can put needs an entry";
        EHorse counter = cfg->againstDic.at(kind);
        // None means that the table names no counter for this kind, so there is no price to look
        // up.
        if (counter == EHorse::None) continue;
        ASSERT_TRUE(cat.price.contains(counter)) << "a counter needs a catalogue price";
        EXPECT_NE(counter, kind);
    }

    // The opening buys one of these without checking the coins.
    const EHorse opening[] = {EHorse::初级骑士, EHorse::淑女, EHorse::狂豚, EHorse::中级骑士,
                              EHorse::荒原豚};
    for (AIMode m : {AIMode::Easy, AIMode::Normal, AIMode::Hard, AIMode::ExtremeHard}) {
        SCOPED_TRACE(std::string(AI::ToText(m)));
        ASSERT_TRUE(cfg->configDic.contains(m));
        const auto& level = cfg->configDic.at(m);
        // The coins of each level must cover the dearest of the five opening kinds, whichever one
        // is bought.
        for (EHorse k : opening) EXPECT_GE(level.coin, cat.price.at(k)) << ToText(k);
        for (int p = 1; p <= 4; ++p) EXPECT_TRUE(level.randomBuyPossibility.contains(p));
        // A single weight may be 0, but at least one must be positive or there would be nothing to
        // choose by.
        EXPECT_GT(level.against + level.pressFollow + level.stalemateFollow + level.random, 0);
    }
    // These values pin the shipped Easy level, so a deliberate change to the asset must be
    // repeated here.
    const auto& easy = cfg->configDic.at(AIMode::Easy);
    EXPECT_EQ(easy.coin, 9);
    EXPECT_FLOAT_EQ(easy.random, 0.6f);
    EXPECT_FLOAT_EQ(easy.randomBuyPossibility.at(4), 0.05f);
}

// Starts from a small valid table, makes one change per case and expects a ResourceError whose
// message contains both the file name and the dotted path of the field.
TEST(AIConfigTest, MalformedDataNamesTheFileAndTheField) {
    const nlohmann::json level = {
        {"coin", 10},
        {"against", 0.1},
        {"pressFollow", 0.2},
        {"stalemateFollow", 0.2},
        {"random", 0.5},
        {"randomBuyPossibility", {{"1", 0.4}, {"2", 0.3}, {"3", 0.2}, {"4", 0.1}}}};
    const nlohmann::json good = {
        {"againstDic", {{"初级骑士", "中级骑士"}, {"淑女", "None"}}},
        {"configDic",
         {{"Easy", level}, {"Normal", level}, {"Hard", level}, {"ExtremeHard", level}}}};
    // Shows that the unchanged table is accepted, so a rejection below comes from the case's own
    // change.
    EXPECT_NO_THROW(AIConfig::FromJson(good, "t.json"));

    struct Case {
        const char* pointer;   // JSON pointer of the value to change
        nlohmann::json value;  // null removes it
        const char* field;     // expected in the message
    };
    // A pointer to an absent key adds an entry, which is how the unknown mode Expert gets in. The
    // large coin values catch narrowing before the range check: 4294967301 is 2^32 + 5 and would
    // pass as 5 if cut to 32 bits.
    const std::vector<Case> cases = {
        {"/againstDic", nullptr, "againstDic"},
        {"/againstDic/骑士", "None", "againstDic.骑士"},
        {"/againstDic/淑女", "Nobody", "againstDic.淑女"},
        {"/againstDic/淑女", 3, "againstDic.淑女"},
        {"/configDic/Hard", nullptr, "configDic.Hard"},
        {"/configDic/Expert", level, "configDic.Expert"},
        {"/configDic/Easy/coin", nullptr, "configDic.Easy.coin"},
        {"/configDic/Easy/coin", "ten", "configDic.Easy.coin"},
        {"/configDic/Normal/random", -1, "configDic.Normal.random"},
        // Numbers out of range, none of them wrapped into a small one.
        {"/configDic/Easy/coin", 4294967301LL, "configDic.Easy.coin"},
        {"/configDic/Easy/coin", 0, "configDic.Easy.coin"},
        {"/configDic/Easy/coin", 100, "configDic.Easy.coin"},
        {"/configDic/Easy/coin", 18446744073709551615ULL, "configDic.Easy.coin"},
        {"/configDic/Hard/against", 1.5, "configDic.Hard.against"},
        {"/configDic/Hard/randomBuyPossibility/2", 2, "configDic.Hard.randomBuyPossibility.2"},
        {"/configDic/Normal/randomBuyPossibility/3", nullptr,
         "configDic.Normal.randomBuyPossibility.3"},
        {"/configDic/Normal/randomBuyPossibility/5", 0.1,
         "configDic.Normal.randomBuyPossibility.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A fresh copy for each case keeps the changes from adding up.
        nlohmann::json bad = good;
        nlohmann::json::json_pointer ptr(c.pointer);
        // Removal works through the parent: for /configDic/Easy/coin, the key coin is erased from
        // the object at /configDic/Easy.
        if (c.value.is_null())
            bad[ptr.parent_pointer()].erase(ptr.back());
        else
            bad[ptr] = c.value;
        // Only ResourceError is caught, so a raw JSON exception escaping from FromJson also fails
        // the test.
        try {
            AIConfig::FromJson(bad, "t.json");
            // Reached when nothing was thrown; it records a failure but lets the remaining cases
            // run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ResourceError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("t.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.field), std::string::npos) << msg;
        }
    }
}

// The world is built outside EXPECT_THROW, so it has to accept the absent folder; the error is
// expected from Load.
TEST(AIConfigTest, AMissingAssetIsReported) {
    engine::World world({AssetsDir() / "no-such-folder", {}, 1, false});
    EXPECT_THROW(AIConfig::Load(), engine::ResourceError);
}

}  // namespace
