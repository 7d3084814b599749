#pragma once
// HorseFactory: the catalogue service of a match scene. On creation it loads "HorseSO", makes the
// per-kind templates from it and answers every question about a kind: its template, numbers,
// description, and which kinds cost a given price.
//
// A query for a kind without an entry (None, or a kind missing from the catalogue) throws
// std::out_of_range, as does GetHorsesByPrice outside 1 to 4 ("价格超出范围"): the calling
// operation is abandoned. Callers inside a frame must be prepared for it (the lane manager's
// logic step catches and logs it).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/HorseAttriSO.h"
#include "engine/GameObject.h"
#include "services/Service.h"

class HorseFactory : public Services::Service {
  public:
    // The kind's object template; null when no template of that name exists.
    std::shared_ptr<const engine::Template> GetHorseObj(EHorse type) const;
    int GetHorseDamage(EHorse type) const;
    int GetHorseSpeed(EHorse type) const;
    int GetHorsePrice(EHorse type) const;
    const std::string& GetHorseDesc(EHorse type) const;
    // A new list of the kinds costing `price`, in catalogue order.
    std::vector<EHorse> GetHorsesByPrice(int price) const;

    const HorseAttriSO& Catalogue() const { return so; }
    // Reloads from the data asset `name` (Awake loads "HorseSO").
    void Load(const std::string& name = "HorseSO");

  protected:
    void Awake() override;

  private:
    const horseUnit& Unit(EHorse type) const;

    std::map<EHorse, std::shared_ptr<const engine::Template>> factoryDic;
    std::map<EHorse, horseUnit> horseAttriDic;
    std::map<int, std::vector<EHorse>> priceDic;
    HorseAttriSO so;
};
