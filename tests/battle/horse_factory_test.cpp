// The catalogue: loading order, price buckets, lookups that fail, malformed catalogues, and the
// per-kind templates made from it.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>

#include "BattleFixture.h"
#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "battle/Skill.h"
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/TestRunner.h"

using battle_test::Assets;
using battle_test::CatalogueOverlay;

namespace {

// Runs the horse catalogue's loader and factory against small catalogues written as JSON text.
// Record and Catalogue build the text, and FactoryWorld lays it over the assets and makes a
// factory in a fresh world, whose answers and log the tests then inspect. Load errors reach the
// HorseFactory tests as log lines, with the factory still there to be asked, while the
// HorseAttriSO tests call the loader directly and catch a CatalogueError.
std::string Record(const char* type, int damage, int speed, int price) {
    // The type is pasted in without escaping, so it must hold no quote or backslash. Skill and
    // description are left out, which the loader accepts.
    return std::string(R"({"type": ")") + type + R"(", "damage": )" + std::to_string(damage) +
           R"(, "speed": )" + std::to_string(speed) + R"(, "price": )" + std::to_string(price) +
           "}";
}

// Joins the records as raw text, so a malformed one reaches the loader unchanged. Their order is
// kept: the record at position i is the one that error messages call horses[i], counted from 0.
std::string Catalogue(std::initializer_list<std::string> records) {
    std::string out = R"({"baseHorse": "BaseHorse", "horses": [)";
    bool first = true;
    for (const auto& r : records) {
        if (!first) out += ",";
        out += r;
        first = false;
    }
    return out + "]}";
}

// A world whose "HorseSO" is the given catalogue (or the shipped one), with a HorseFactory.
class FactoryWorld {
  public:
    // Without an argument no overlay is made and the shipped catalogue is read. The factory is
    // created in the body because it needs the runner's world, and it has loaded its catalogue by
    // the time the constructor returns.
    explicit FactoryWorld(const std::string& catalogue = "")
        : overlay_(catalogue.empty() ? nullptr : std::make_unique<CatalogueOverlay>(catalogue)),
          runner_(Assets(overlay_ ? overlay_->dir() : std::filesystem::path{})) {
        factory = battle_test::MakeService<HorseFactory>("HorseFactory");
    }
    engine::MemorySink& log() { return runner_.log(); }
    void ExpectError(std::string part) { runner_.ExpectError(std::move(part)); }
    // Empty when the shipped catalogue is in use, so it names a file only for tests that pass
    // their own.
    std::string file() const { return overlay_ ? overlay_->file() : std::string{}; }
    HorseFactory* factory = nullptr;

  private:
    // Must stay declared before runner_: members are initialised in this order and runner_ is
    // built from the overlay's directory. Destruction runs the other way, so the overlay outlives
    // the world that reads it.
    std::unique_ptr<CatalogueOverlay> overlay_;
    test_support::Runner runner_;
};

// True only if a single log entry holds all the parts. Parts spread over several entries do not
// count, which ties the file, the record and the field to the same message.
bool AnyLogContains(engine::MemorySink& log, std::initializer_list<std::string> parts) {
    for (const auto& e : log.entries) {
        bool all = true;
        for (const auto& p : parts) all = all && e.text.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

}  // namespace

TEST(HorseFactory, PriceBucketsKeepCatalogueOrderAndHandOutCopies) {
    FactoryWorld w(
        Catalogue({Record("狂豚", 2, 4, 2), Record("初级骑士", 2, 2, 1), Record("淑女", 1, 3, 2),
                   Record("中级骑士", 3, 2, 2), Record("灯笼圆盾", 6, 2, 4)}));
    HorseFactory& f = *w.factory;
    const std::vector<EHorse> twos{EHorse::狂豚, EHorse::淑女, EHorse::中级骑士};
    EXPECT_EQ(f.GetHorsesByPrice(2), twos);  // list order, not EHorse order
    EXPECT_TRUE(f.GetHorsesByPrice(3).empty());

    auto first = f.GetHorsesByPrice(2);
    auto second = f.GetHorsesByPrice(2);
    // Shrinking one returned list must leave the other list and the factory's own bucket as they
    // were.
    first.erase(first.begin());
    EXPECT_EQ(second, twos);
    EXPECT_EQ(f.GetHorsesByPrice(2), twos);

    EXPECT_EQ(f.GetHorseDamage(EHorse::中级骑士), 3);
    EXPECT_EQ(f.GetHorseSpeed(EHorse::狂豚), 4);
    EXPECT_EQ(f.GetHorsePrice(EHorse::灯笼圆盾), 4);
}

TEST(HorseFactory, PricesOutsideOneToFourFail) {
    FactoryWorld w;
    // 0 and 5 are the nearest values outside the range. INT_MIN would overflow in a check that
    // subtracts one before comparing.
    for (int price : {0, 5, -1, INT_MIN, INT_MAX}) {
        // Caught by hand rather than with EXPECT_THROW because the message is compared too. An
        // exception of another type escapes the handler and fails the test.
        try {
            w.factory->GetHorsesByPrice(price);
            ADD_FAILURE() << "price " << price << " was accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "价格超出范围");
        }
    }
}

TEST(HorseFactory, KindsWithoutAnEntryFail) {
    FactoryWorld w(Catalogue({Record("初级骑士", 2, 2, 1)}));
    HorseFactory& f = *w.factory;
    // None lacks even a template entry, so GetHorseObj throws here, whereas for a real kind
    // missing from the catalogue it returns null.
    EXPECT_THROW(f.GetHorseObj(EHorse::None), std::out_of_range);
    EXPECT_THROW(f.GetHorseDamage(EHorse::None), std::out_of_range);
    // A kind missing from the catalogue: its template entry is empty and it has no numbers.
    EXPECT_EQ(f.GetHorseObj(EHorse::魔山), nullptr);
    EXPECT_THROW(f.GetHorsePrice(EHorse::魔山), std::out_of_range);
    EXPECT_THROW(f.GetHorseDesc(EHorse::魔山), std::out_of_range);
    EXPECT_NE(f.GetHorseObj(EHorse::初级骑士), nullptr);
}

TEST(HorseFactory, ABadRecordStopsTheLoadThere) {
    struct Case {
        const char* name;
        std::string bad;
        const char* field;
    };
    // Both records are well formed and fail only when they are entered: a price of 5 has no
    // bucket, and a repeated kind already has its numbers.
    const Case cases[] = {
        {"price outside 1-4", Record("魔山", 5, 1, 5), "price"},
        {"kind listed twice", Record("初级骑士", 9, 9, 1), "type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad record sits at index 2, between two good ones before it and one after, so the
        // test can tell stopping from skipping and from dropping everything.
        FactoryWorld w(Catalogue({Record("初级骑士", 2, 2, 1), Record("狂豚", 2, 4, 2), c.bad,
                                  Record("淑女", 1, 3, 2)}));
        w.ExpectError("later records are not loaded");
        // In the duplicate case the second entry says 9, so 2 shows that it did not overwrite the
        // first.
        EXPECT_EQ(w.factory->GetHorseDamage(EHorse::初级骑士), 2);  // the first record stays
        EXPECT_EQ(w.factory->GetHorsePrice(EHorse::狂豚), 2);
        EXPECT_THROW(w.factory->GetHorsePrice(EHorse::淑女), std::out_of_range);
        // 淑女 also costs 2 and would stand in this bucket if the loader had skipped the bad record
        // and gone on.
        EXPECT_EQ(w.factory->GetHorsesByPrice(2), std::vector<EHorse>{EHorse::狂豚});
        EXPECT_TRUE(AnyLogContains(w.log(), {w.file(), "horses[2]", c.field}));
    }
}

TEST(HorseAttriSO, MalformedRecordsNameFileRecordAndField) {
    engine::World world;  // the skill names are checked against its registry
    struct Case {
        std::string record;
        // The kind is quoted as the record writes it, even when it is unknown. Without a type
        // there is nothing to quote and the index stands alone.
        std::string where;
        std::string field;
    };
    // The very large numbers fit JSON but not the allowed ranges; 9223372036854775807 does not
    // even fit 32 bits, so it must be refused before it is narrowed.
    const Case cases[] = {
        {R"({"type": "狂豚", "damage": "3", "speed": 1, "price": 1})", "horses[1] (狂豚)",
         "\"damage\""},
        {R"({"type": "狂豚", "damage": 3, "price": 1})", "horses[1] (狂豚)", "\"speed\""},
        {R"({"type": "狂豚", "damage": 3, "speed": 1, "price": 1.5})", "horses[1] (狂豚)",
         "\"price\""},
        // Damage and speed lie within 0 to 99.
        {R"({"type": "狂豚", "damage": 100, "speed": 1, "price": 1})", "horses[1] (狂豚)",
         "\"damage\": 100 is outside 0 to 99"},
        {R"({"type": "狂豚", "damage": -1, "speed": 1, "price": 1})", "horses[1] (狂豚)",
         "\"damage\""},
        {R"({"type": "狂豚", "damage": 2147483647, "speed": 1, "price": 1})", "horses[1] (狂豚)",
         "\"damage\""},
        {R"({"type": "狂豚", "damage": 3, "speed": 100, "price": 1})", "horses[1] (狂豚)",
         "\"speed\""},
        {R"({"type": "狂豚", "damage": 3, "speed": -2147483648, "price": 1})", "horses[1] (狂豚)",
         "\"speed\""},
        {R"({"type": "狂豚", "damage": 3, "speed": 1, "price": 9223372036854775807})",
         "horses[1] (狂豚)", "\"price\""},
        {R"({"type": "独角兽", "damage": 3, "speed": 1, "price": 1})", "horses[1] (独角兽)",
         "\"type\""},
        {R"({"type": "None", "damage": 3, "speed": 1, "price": 1})", "horses[1] (None)",
         "\"type\""},
        {R"({"damage": 3, "speed": 1, "price": 1})", "horses[1]", "\"type\""},
        {R"({"type": "狂豚", "damage": 3, "speed": 1, "price": 1, "skill": "StromSkill"})",
         "horses[1] (狂豚)", "\"skill\""},
        {R"({"type": "狂豚", "damage": 3, "speed": 1, "price": 1, "description": 7})",
         "horses[1] (狂豚)", "\"description\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Parsed outside the try block, since each case is valid JSON and only its content is
        // wrong. The good record in front puts the bad one at index 1.
        auto json = nlohmann::json::parse(Catalogue({Record("初级骑士", 2, 2, 1), c.record}));
        try {
            HorseAttriSO::FromJson(json, "data/HorseSO.json");
            ADD_FAILURE() << "accepted";
        } catch (const CatalogueError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("data/HorseSO.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.where), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.field), std::string::npos) << msg;
        }
    }
}

// Catalogues that could bring the game down are refused with the file named, and nothing loads:
// a base template named after a kind (each kind is built from it), values nested far too deep,
// a file far too large.
TEST(HorseFactory, CataloguesThatCouldBringTheGameDownAreRefused) {
    const std::string record = Record("初级骑士", 2, 2, 1);
    struct Case {
        const char* name;
        std::string json;
        const char* says;
    };
    // The record itself is good in each case, so the refusal comes from the rest of the file. The
    // trailing spaces are legal JSON whitespace: 5 * 1,048,576 = 5,242,880 of them leave size as
    // the only objection.
    const Case cases[] = {
        {"base template is a kind", R"({"baseHorse": "初级骑士", "horses": [)" + record + "]}",
         "field \"baseHorse\""},
        {"nested 100,000 deep",
         R"({"baseHorse": "BaseHorse", "horses": [)" + record + R"(], "notes": )" +
             std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested more than"},
        {"5 MiB", Catalogue({record}) + std::string(5u << 20, ' '), "bytes, more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FactoryWorld w(c.json);
        // The load ran inside the constructor above, so its error is already in the log when it is
        // declared as expected here.
        w.ExpectError(c.says);
        EXPECT_TRUE(AnyLogContains(w.log(), {w.file(), c.says}));
        EXPECT_TRUE(w.factory->GetHorsesByPrice(1).empty());
    }
}

TEST(HorseFactory, AMalformedCatalogueLoadsNothingAndSaysWhy) {
    FactoryWorld w(Catalogue({Record("初级骑士", 2, 2, 1), R"({"type": "狂豚", "damage": 2})"}));
    w.ExpectError("horses[1] (狂豚)");
    EXPECT_TRUE(AnyLogContains(w.log(), {w.file(), "horses[1] (狂豚)", "\"speed\""}));
    // A missing field rejects the whole catalogue, so the good first record is lost too. A bad
    // price or a repeated kind, by contrast, keeps the records before it.
    EXPECT_TRUE(w.factory->GetHorsesByPrice(1).empty());
    EXPECT_THROW(w.factory->GetHorseDamage(EHorse::初级骑士), std::out_of_range);
}

// Worlds share one reading of an unchanged catalogue, but the skill classes are each world's
// own: a world that lacks a class the catalogue names refuses the record, whatever an earlier
// world read, and a later world that has it reads the catalogue again.
TEST(HorseAttriSO, ASharedReadingHoldsOnlyWhereEverySkillIsKnown) {
    // Made once, outside the loop, so all three worlds find the same unchanged file and could
    // share its reading.
    CatalogueOverlay overlay(Catalogue({Record("初级骑士", 2, 2, 1),
                                        R"({"type": "狂豚", "damage": 2, "speed": 4, "price": 2,
                                            "skill": "Stampede"})"}));
    struct Step {
        const char* name;
        bool registered;
    };
    // The order matters: the first world leaves a reading to share, the second must not profit
    // from it, and the third shows that the refusal does not stick.
    for (const Step& s : {Step{"known", true}, Step{"unknown", false}, Step{"known again", true}}) {
        SCOPED_TRACE(s.name);
        test_support::Runner runner(Assets(overlay.dir()));
        if (s.registered) {
            // Has to come after the runner, whose world holds the registry, and before Load, which
            // checks the skill names against it.
            SkillRegistry::Register<Skill>("Stampede");
            HorseAttriSO so = HorseAttriSO::Load();
            // An assertion, because the next line indexes the second record.
            ASSERT_EQ(so.horses.size(), 2u);
            EXPECT_EQ(so.horses[1].skill, "Stampede");
            EXPECT_EQ(so.file, overlay.file());
        } else {
            try {
                HorseAttriSO::Load();
                ADD_FAILURE() << "a catalogue naming an unknown skill class was accepted";
            } catch (const CatalogueError& e) {
                EXPECT_NE(std::string(e.what()).find("unknown skill class \"Stampede\""),
                          std::string::npos)
                    << e.what();
            }
        }
    }
}
