/*
 * Builds three lookup tables from the catalogue: kind to template, kind to record, and price to
 * kinds. Load rebuilds them in a fixed order, with the templates generated first because the
 * template table is filled by looking them up by name. The queries only read these tables, and the
 * numbers and the description go through Unit, so they share one way of failing.
 */
#include "battle/HorseFactory.h"

#include <stdexcept>

#include "engine/Log.h"
#include "engine/Resources.h"

void HorseFactory::Awake() {
    Service::Awake();
    Load();
}

void HorseFactory::Load(const std::string& name) {
    // 1. The catalogue, and the templates made from it.
    try {
        so = HorseAttriSO::Load(name);
    } catch (const std::exception& e) {
        engine::Log::Error("{0}", e.what());
        // The load goes on with zero records: prices 1 to 4 get empty lists and Unit throws for
        // every kind.
        so = HorseAttriSO{};
    }
    so.GenerateHorseTemplates();
    // 2, 3. The maps, with one empty bucket for each price.
    factoryDic.clear();
    horseAttriDic.clear();
    priceDic.clear();
    for (int price = 1; price <= 4; ++price) priceDic[price] = {};
    // 4. Every kind's template; a missing one is stored empty.
    for (int i = 1; i < kHorseKindCount; ++i) {
        auto kind = static_cast<EHorse>(i);
        factoryDic[kind] = engine::Resources::GetTemplate(std::string(ToText(kind)));
    }
    // 5. The records in list order. A bad record stops the load there: the earlier ones stay.
    for (std::size_t i = 0; i < so.horses.size(); ++i) {
        const horseUnit& unit = so.horses[i];
        std::string where = so.file + ": horses[" + std::to_string(i) + "] (" +
                            std::string(ToText(unit.type)) + ")";
        if (horseAttriDic.count(unit.type)) {
            engine::Log::Error(
                "{0}: field \"type\": the kind is listed twice; later records are not loaded",
                where);
            return;
        }
        // The buckets made above are the allowed prices, so this lookup is also the range check. A
        // kind enters both maps only after both checks, which keeps them in agreement.
        auto bucket = priceDic.find(unit.price);
        if (bucket == priceDic.end()) {
            engine::Log::Error(
                "{0}: field \"price\": {1} is outside 1 to 4; later records are not loaded", where,
                unit.price);
            return;
        }
        horseAttriDic.emplace(unit.type, unit);
        bucket->second.push_back(unit.type);
    }
}

std::shared_ptr<const engine::Template> HorseFactory::GetHorseObj(EHorse type) const {
    auto it = factoryDic.find(type);
    if (it == factoryDic.end())
        throw std::out_of_range("HorseFactory: no template entry for " + std::string(ToText(type)));
    return it->second;
}

// The reference points into horseAttriDic, so it holds only until the next Load clears that map.
const horseUnit& HorseFactory::Unit(EHorse type) const {
    auto it = horseAttriDic.find(type);
    if (it == horseAttriDic.end())
        throw std::out_of_range("HorseFactory: no catalogue record for " +
                                std::string(ToText(type)));
    return it->second;
}

int HorseFactory::GetHorseDamage(EHorse type) const {
    return Unit(type).damage;
}
int HorseFactory::GetHorseSpeed(EHorse type) const {
    return Unit(type).speed;
}
int HorseFactory::GetHorsePrice(EHorse type) const {
    return Unit(type).price;
}
const std::string& HorseFactory::GetHorseDesc(EHorse type) const {
    return Unit(type).description;
}

// Price 0 wraps to a huge value and 5 becomes 4, so both are refused; 1 to 4 become 0 to 3 and
// pass.
std::vector<EHorse> HorseFactory::GetHorsesByPrice(int price) const {
    // One unsigned comparison covers both ends (and never overflows).
    if (static_cast<unsigned>(price) - 1u >= 4u) throw std::out_of_range("价格超出范围");
    return priceDic.at(price);
}
