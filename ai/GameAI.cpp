/*
 * Decides and places the computer's purchase for each of its turns. AIAction receives the round
 * event: round 1 and round 5 have fixed moves, and the rounds between draw one of four moves by
 * the level's weights. A move that finds nothing to buy hands over to a simpler one, from
 * countering to following to a random purchase; no move hands back to an earlier one, so the chain
 * ends. The moves pick lanes with the Get...Roads filters and send their choice through Buy. The
 * constructor must have loaded the config before a move runs, and SetEnabled must be called before
 * events arrive.
 */
#include "ai/GameAI.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <set>

#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "battle/IShop.h"
#include "battle/PlayerInfo.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "battle/Utilities.h"
#include "services/EventSystem.h"

namespace AI {

GameAI::GameAI(std::shared_ptr<PlayerInfo> playerInfo, AIMode difficulty,
               Services::EventSystem* eventSystem, RoadManager* roadManager, Shop::IShop* shop,
               HorseFactory* horseFactory)
    : aiInfo(std::move(playerInfo)),
      difficulty(difficulty),
      eventSystem(eventSystem),
      roadManager(roadManager),
      shop(shop),
      horseFactory(horseFactory) {
    // Reads through aiInfo because the parameter has already been moved from. The player info must
    // not be null.
    aiTeam = aiInfo->team;
    playerTeam = Utilities::Opponent(aiTeam);
    asset = AIConfig::Load();
    // Points into the map owned by the asset, so it is valid only while this object holds that
    // asset; config below is a copy of its own.
    againstDic = &asset->againstDic;
    config = asset->configDic.at(difficulty);
    aiInfo->SetCoins(config.coin);
    engine::Log::Info("{0}", config.coin);
}

GameAI::~GameAI() {
    // Inside a destructor this call binds to GameAI's own SetEnabled, even when the object was a
    // derived opponent. It returns at once if the opponent is already disabled.
    SetEnabled(false);
}

void GameAI::SetEnabled(bool value) {
    // Keeps adding and removing strictly in pairs, so a second enable cannot register the listener
    // twice.
    if (value == enabled) return;
    enabled = value;
    // Both branches use the same pair of object and method, so the removal names the very listener
    // that was added.
    engine::Callback<Team, int> callback(this, &GameAI::AIAction);
    auto* bus = eventSystem.get();
    // The flag has already changed at this point: without a bus the object still counts as enabled
    // or disabled, but no listener is touched.
    if (!bus) return;
    if (value)
        bus->AddListener(Services::EEvent::OnNextRound, callback);
    else
        bus->RemoveListener(Services::EEvent::OnNextRound, callback);
}

int GameAI::coins() const {
    return aiInfo->Coins();
}

void GameAI::AIAction(Team team, int round) {
    if (team != aiTeam) return;
    if (round == 1) {
        BeginAction();
        return;
    }
    if (round == 5) {
        FinalAction();
        return;
    }
    // RandomChoose gives a 1-based position, so the weights must stand in the order of the enum
    // values 1 to 4. Position 2, for instance, is pressFollow and casts to PressFollow. A result
    // that matches no enumerator ends in Run's error log.
    int k = Utilities::RandomChoose(
        {config.against, config.pressFollow, config.stalemateFollow, config.random});
    Run(static_cast<EAIAction>(k));
}

void GameAI::Run(EAIAction action) {
    switch (action) {
        case EAIAction::Against:
            AgainstAction();
            return;
        case EAIAction::PressFollow:
            PressFollowAction();
            return;
        case EAIAction::StalemateFollow:
            StalemateFollowAction();
            return;
        case EAIAction::Random:
            RandomAction();
            return;
        case EAIAction::Beginning:
            BeginAction();
            return;
        case EAIAction::Final:
            FinalAction();
            return;
    }
    engine::Log::Error("未实现{0}对应的处理函数", static_cast<std::int32_t>(action));
}

std::vector<Road*> GameAI::GetVisibleRoads(std::string& log) {
    std::vector<Road*> visible;
    for (const auto& ref : roadManager->GetRoads()) {
        Road* road = ref.get();
        if (!road) continue;
        Horse* player = road->GetHorse(playerTeam);
        // Callers rely on this test: in a returned lane GetHorse(playerTeam) is not null, so they
        // dereference it without asking again.
        if (!player || player->ifHiding || road->GetHorse(aiTeam)) continue;
        log += fmt::format("\t发现玩家已揭示卡牌道路：Road {0}\n", road->num());
        visible.push_back(road);
    }
    return visible;
}

std::vector<Road*> GameAI::GetAgainstRoads(std::string& log) {
    std::vector<Road*> lanes = GetVisibleRoads(log);
    // Kinds without a counter go first: prices are looked up only for real counter kinds.
    std::erase_if(
        lanes, [&](Road* r) { return CounterOf(r->GetHorse(playerTeam)->type) == EHorse::None; });
    // A counter that costs exactly the coins left stays: with 3 coins a price of 3 is kept and a
    // price of 4 is dropped.
    std::erase_if(lanes, [&](Road* r) {
        return horseFactory->GetHorsePrice(CounterOf(r->GetHorse(playerTeam)->type)) > coins();
    });
    return lanes;
}

// The player's side is not looked at, so lanes with a hidden horse, or with none, count too.
std::vector<Road*> GameAI::GetPutableRoads(bool disturb) {
    std::vector<Road*> lanes;
    for (const auto& ref : roadManager->GetRoads())
        if (Road* road = ref.get(); road && !road->GetHorse(aiTeam)) lanes.push_back(road);
    if (disturb) Utilities::Disturb(lanes);
    return lanes;
}

void GameAI::BeginAction() {
    // The upper bound is exclusive, as the index draw over the four openings below also requires,
    // so the lane is 1 to 5. Lane 3 keeps the fixed kind; any other lane draws one of the four.
    int lane = engine::Random::Range(1, 6);
    EHorse kind = EHorse::荒原豚;
    if (lane != 3) {
        static constexpr std::array<EHorse, 4> kOpening = {EHorse::初级骑士, EHorse::淑女,
                                                           EHorse::狂豚, EHorse::中级骑士};
        kind = kOpening[static_cast<std::size_t>(engine::Random::Range(0, 4))];
    }
    Buy(kind, lane);
}

void GameAI::AgainstAction() {
    std::string log = "AI针对行为开始：\n";
    std::vector<Road*> lanes = GetAgainstRoads(log);
    if (!lanes.empty()) {
        log += "\t移除无针对卡牌或与买不起的道路后剩余:Road ";
        for (Road* r : lanes) log += fmt::format(" {0}", r->num());
        // The shuffle comes after the log line, which therefore lists the lanes in road order;
        // taking the front afterwards picks a random lane.
        Utilities::Disturb(lanes);
        log += "\n";
        Road* target = lanes.front();
        EHorse kind = CounterOf(target->GetHorse(playerTeam)->type);
        log += fmt::format("\t最终决策：在Road {0}购买{1}", target->num(), kind);
        engine::Log::Info(log);
        Buy(kind, target->num());
        return;
    }
    log += "\t金币不足或未发现可针对道路,采用其他行为";
    engine::Log::Info(log);
    // These positions are not EAIAction values: 1 is random, 2 press and 3 stalemate, so the
    // result must not be passed to Run. The weight of countering is left out because that move has
    // just failed, and the other three keep their proportions.
    switch (Utilities::RandomChoose({config.random, config.pressFollow, config.stalemateFollow})) {
        case 1:
            RandomAction();
            break;
        case 2:
            PressFollowAction();
            break;
        case 3:
            StalemateFollowAction();
            break;
        default:
            break;
    }
}

void GameAI::PressFollowAction() {
    FollowAction("开始压制跟牌行为\n", true, "\t无法购买可压制Road {0}的马匹，尝试进行僵持跟牌",
                 &GameAI::StalemateFollowAction);
}

void GameAI::StalemateFollowAction() {
    FollowAction("开始僵持跟牌行为\n", false, "\t无法购买可压制Road {0}的马匹，尝试进行随机跟牌",
                 &GameAI::RandomAction);
}

void GameAI::FollowAction(std::string log, bool stronger, std::string_view giveUp,
                          void (GameAI::*fallback)()) {
    std::vector<Road*> lanes = GetVisibleRoads(log);
    Utilities::Disturb(lanes);
    // Skips the given fallback: the stalemate move would search the same lanes and find none
    // either.
    if (lanes.empty()) {
        log += "\t无可跟牌道路,进行随机行为";
        engine::Log::Info(log);
        RandomAction();
        return;
    }
    Road* target = lanes.front();
    // Only the press-follow writes how many kinds passed its test.
    std::vector<EHorse> candidates = FollowCandidates(target, stronger, stronger);
    // Testing the front is enough, since the candidates share the lowest price: if it is too dear,
    // so are the others.
    if (!candidates.empty() && coins() >= horseFactory->GetHorsePrice(candidates.front())) {
        log += fmt::format("\t最终决策：在Road {0} 购买{1}", target->num(), candidates.front());
        engine::Log::Info(log);
        Buy(candidates.front(), target->num());
        return;
    }
    // The text arrives as a parameter, so fmt cannot check it at compile time and needs runtime();
    // it must hold no more than the one placeholder for the lane. A stalemate fallback shuffles
    // the lanes again and may choose another one.
    log += fmt::format(fmt::runtime(giveUp), target->num());
    engine::Log::Info(log);
    (this->*fallback)();
}

void GameAI::RandomAction() {
    std::string log = "AI随机行为开始：\n";
    std::vector<float> weights;
    // With 2 coins only the weights of prices 1 and 2 go in; if they are 0.3 and 0.1, price 1
    // comes up three times in four.
    for (int p = 1; p <= 4; ++p)
        if (p <= coins()) weights.push_back(config.randomBuyPossibility.at(p));
    // The affordable prices are always 1 to k, so the 1-based position is the price itself.
    int price = Utilities::RandomChoose(weights);
    log += fmt::format("\t随机价格：{0}\n", price);
    // Zero is no valid position; it comes back when the list of weights is empty, which happens
    // with less than 1 coin.
    if (price == 0) {
        engine::Log::Warning("GameAI: no coins to buy with, the turn is skipped");
        return;
    }
    std::vector<EHorse> kinds = horseFactory->GetHorsesByPrice(price);
    if (kinds.empty()) return;
    EHorse kind =
        kinds[static_cast<std::size_t>(Utilities::RandomChoose(DamageWeights(kinds)) - 1)];
    log += fmt::format("\t随机马匹：{0}\n", kind);
    std::vector<Road*> lanes = GetPutableRoads(true);
    if (lanes.empty()) return;
    log += fmt::format("\t随机道路编号：{0}", lanes.front()->num());
    engine::Log::Info(log);
    Buy(kind, lanes.front()->num());
}

void GameAI::FinalAction() {
    std::string log = "开始最后一回合行为:\n";
    std::vector<Road*> lanes = GetAgainstRoads(log);
    auto counterPrice = [&](Road* r) {
        return horseFactory->GetHorsePrice(CounterOf(r->GetHorse(playerTeam)->type));
    };
    // The stable sort keeps lanes with equally priced counters in road order, so the front is the
    // first of the cheapest.
    std::stable_sort(lanes.begin(), lanes.end(),
                     [&](Road* a, Road* b) { return counterPrice(a) < counterPrice(b); });
    // With the price filter of GetAgainstRoads this holds only when the cheapest counter costs
    // exactly the coins left.
    if (!lanes.empty() && counterPrice(lanes.front()) >= coins()) {
        Road* target = lanes.front();
        EHorse kind = CounterOf(target->GetHorse(playerTeam)->type);
        log += fmt::format("\t采用针对策略\n\t最终决策：在Road {0}购买{1}", target->num(), kind);
        engine::Log::Info(log);
        Buy(kind, target->num());
        return;
    }
    log += "\t采用随机或是跟牌\n";
    std::vector<Road*> free = GetPutableRoads(false);
    // Spends as much as one kind can cost: 7 coins give price 4, 2 coins give price 2.
    int price = std::min(coins(), 4);
    if (free.empty() || price < 1) return;
    Road* lane = free.front();
    std::vector<EHorse> kinds = horseFactory->GetHorsesByPrice(price);
    engine::Log::Info("{0}", price);
    if (kinds.empty()) return;
    std::vector<int> weights = DamageWeights(kinds);
    // Of several kinds with the same top weight, max_element returns the first. This index stands
    // unless the draw below chooses the random branch.
    auto strongest = static_cast<std::size_t>(std::max_element(weights.begin(), weights.end()) -
                                              weights.begin());
    std::size_t index = strongest;
    // The press weight counts double here: with random 0.2 and pressFollow 0.4 the draw is 0.2
    // against 0.8, so the damage-weighted pick is made one time in five and the strongest kind is
    // taken otherwise.
    if (Utilities::RandomChoose({config.random, 2 * config.pressFollow}) == 1) {
        log += "\t采用随机决策\n";
        index = static_cast<std::size_t>(Utilities::RandomChoose(weights) - 1);
    } else {
        log += "\t采用跟牌决策\n";
    }
    EHorse kind = kinds[index];
    log += fmt::format("\t最终决策：在Road {0}购买{1}", lane->num(), kind);
    engine::Log::Info(log);
    Buy(kind, lane->num());
}

EHorse GameAI::CounterOf(EHorse kind) const {
    auto it = againstDic->find(kind);
    if (it != againstDic->end()) return it->second;
    engine::Log::Error("AIConfigs: againstDic has no entry for {0}", kind);
    return EHorse::None;
}

std::vector<EHorse> GameAI::FollowCandidates(Road* target, bool stronger, bool logCount) {
    // The threshold is the damage of the horse standing on the lane, while the candidates are
    // measured by their catalogue damage.
    int against = target->GetHorse(playerTeam)->damage;
    // Every kind in enumeration order; a kind the catalogue lacks has no numbers to compare.
    std::set<EHorse> catalogued;
    for (const horseUnit& unit : horseFactory->Catalogue().horses) catalogued.insert(unit.type);
    std::vector<EHorse> kinds;
    for (EHorse kind : catalogued) {
        if (kind == EHorse::None) continue;
        int d = horseFactory->GetHorseDamage(kind);
        // Against a horse of damage 3, the press test takes kinds of 4 and more, the stalemate
        // test only those of exactly 3.
        if (stronger ? d > against : d == against) kinds.push_back(kind);
    }
    if (logCount) engine::Log::Info("{0}", kinds.size());
    if (kinds.empty()) return kinds;
    // Sorting brings the lowest price to the front, where it is read as the limit for the cut:
    // prices 2, 2 and 3 leave the two kinds of price 2.
    std::stable_sort(kinds.begin(), kinds.end(), [&](EHorse a, EHorse b) {
        return horseFactory->GetHorsePrice(a) < horseFactory->GetHorsePrice(b);
    });
    int cheapest = horseFactory->GetHorsePrice(kinds.front());
    std::erase_if(kinds, [&](EHorse k) { return horseFactory->GetHorsePrice(k) > cheapest; });
    Utilities::Disturb(kinds);
    return kinds;
}

std::vector<int> GameAI::DamageWeights(const std::vector<EHorse>& kinds) const {
    std::vector<int> weights;
    weights.reserve(kinds.size());
    for (EHorse k : kinds) {
        int d = horseFactory->GetHorseDamage(k);
        // A zero weight would keep the kind from being drawn. Damages 0, 2 and 3 become weights 1,
        // 2 and 3, which give chances of 1/6, 2/6 and 3/6.
        weights.push_back(d == 0 ? 1 : d);
    }
    return weights;
}

void GameAI::Buy(EHorse kind, int num) {
    // Without a shop the request is dropped silently.
    if (auto* s = shop.get()) s->AIShopRequest(kind, num);
}

}  // namespace AI
