// The horse catalogue as the game loads it (the HorseFactory reading data/HorseSO.json through
// an assets overlay): either an error line naming the file, or a catalogue whose every record
// holds numbers the game can play with and whose templates build horses carrying them.
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzWorld.h"
#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "battle/Skill.h"
#include "engine/GameObject.h"
#include "skills/SkillTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One world for the whole run (a new one for each input is far slower); each input gets a
    // fresh HorseFactory, which reads the file again, and a fresh log.
    static engine::headless::HeadlessRunner runner(fuzz::OverlayWorld());
    static const bool registered = (RegisterSkillTable(), true);
    (void)registered;
    runner.log().entries.clear();
    fuzz::SharedOverlay().Write("data/HorseSO.json", fuzz::Text(data, size));
    engine::GameObject* holder = engine::GameObject::Create("HorseFactory");
    auto* factory = holder->AddComponent<HorseFactory>();

    bool refused = false;
    for (const engine::LogEntry& e : runner.log().entries) {
        if (e.level != engine::LogLevel::Error) continue;
        refused = true;
        FUZZ_CHECK(e.text.find("HorseSO.json") != std::string::npos,
                   "an error that does not name the file: %s", e.text.c_str());
    }

    const HorseAttriSO& so = factory->Catalogue();
    std::size_t loaded = 0;
    for (int price = 1; price <= 4; ++price) loaded += factory->GetHorsesByPrice(price).size();
    // Without an error line, every record is in the game.
    FUZZ_CHECK(refused || loaded == so.horses.size(), "%zu of %zu records loaded without an error",
               loaded, so.horses.size());
    FUZZ_CHECK(!ParseHorse(so.baseHorse) || *ParseHorse(so.baseHorse) == EHorse::None,
               "the generic template is a kind: %s", so.baseHorse.c_str());
    for (int price = 1; price <= 4; ++price) {
        for (EHorse kind : factory->GetHorsesByPrice(price)) {
            const horseUnit& u = *std::find_if(so.horses.begin(), so.horses.end(),
                                               [&](const horseUnit& r) { return r.type == kind; });
            FUZZ_CHECK(factory->GetHorsePrice(kind) == price && u.price == price,
                       "a kind of price %d in bucket %d", u.price, price);
            FUZZ_CHECK(u.damage >= 0 && u.damage <= 99, "damage %d", u.damage);
            FUZZ_CHECK(u.speed >= 0 && u.speed <= 99, "speed %d", u.speed);
            FUZZ_CHECK(SkillRegistry::Has(u.skill), "unknown skill %s", u.skill.c_str());
            // The kind's template builds a horse with the record's numbers.
            auto tpl = factory->GetHorseObj(kind);
            FUZZ_CHECK(tpl != nullptr, "no template for a kind in the catalogue");
            engine::GameObject* obj = engine::GameObject::Instantiate(*tpl);
            if (!obj) {
                // Only when the generic template is missing, and that is said.
                bool said = false;
                for (const engine::LogEntry& e : runner.log().entries)
                    said = said || (e.level == engine::LogLevel::Error &&
                                    e.text.find(so.baseHorse) != std::string::npos);
                FUZZ_CHECK(said, "a template built nothing without saying why");
                continue;
            }
            Horse* h = obj->GetComponent<Horse>();
            FUZZ_CHECK(h != nullptr, "a horse template without a Horse");
            FUZZ_CHECK(h->type == kind && h->damage == u.damage && h->speed == u.speed &&
                           h->price == u.price,
                       "the template's horse does not carry the record's numbers");
            engine::GameObject::Destroy(obj);
        }
    }
    engine::GameObject::Destroy(holder);
    runner.Frame();
    return 0;
}
