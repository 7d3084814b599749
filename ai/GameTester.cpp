/*
 * Draws kinds of one price many times, counts them and logs each measured share beside the
 * expected one. Start has to fetch the factory first; without it TestRandom only warns.
 */
#include "ai/GameTester.h"

#include <map>
#include <vector>

#include "battle/Utilities.h"
#include "engine/Log.h"
#include "services/ServiceLocator.h"

namespace AI {

namespace {
constexpr int kDraws = 10000;
constexpr int kPrice = 3;
}  // namespace

void GameTester::Start() {
    horseFactory = Services::ServiceLocator::Get<HorseFactory>();
}

void GameTester::TestRandom() {
    HorseFactory* factory = horseFactory.get();
    if (!factory) {
        engine::Log::Warning("GameTester: no HorseFactory to test");
        return;
    }
    std::map<EHorse, int> counts;
    for (int v = 1; v < kHorseKindCount; ++v) counts[static_cast<EHorse>(v)] = 0;

    // Must follow the same rule as GameAI::DamageWeights, or the test would measure a different
    // choice.
    auto weightOf = [&](EHorse kind) {
        int d = factory->GetHorseDamage(kind);
        return d == 0 ? 1 : d;
    };
    for (int i = 0; i < kDraws; ++i) {
        std::vector<EHorse> kinds = factory->GetHorsesByPrice(kPrice);
        // With no kind of this price there is nothing to draw, and the report loop below is empty
        // too, so the zero sum is not used as a divisor.
        if (kinds.empty()) break;
        std::vector<int> weights;
        for (EHorse k : kinds) weights.push_back(weightOf(k));
        ++counts[kinds[static_cast<std::size_t>(Utilities::RandomChoose(weights) - 1)]];
    }

    std::vector<EHorse> kinds = factory->GetHorsesByPrice(kPrice);
    int sum = 0;
    for (EHorse k : kinds) sum += weightOf(k);
    for (EHorse k : kinds) {
        float share = static_cast<float>(weightOf(k)) / static_cast<float>(sum) * 100.0f;
        // Of 10000 draws, count / 100 is the percentage in whole numbers: 3349 prints as 33, while
        // the expected share keeps its fraction.
        engine::Log::Info("{0}:{1}% 价格占比:{2}%", k, counts[k] / 100, share);
    }
}

}  // namespace AI
