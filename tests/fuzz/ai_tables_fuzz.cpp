// The computer's tables as the game loads them (data/AIConfigs.json through an assets overlay):
// either an error naming the file, or tables with every level and numbers in their ranges.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzWorld.h"
#include "ai/AIConfig.h"
#include "engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One world for the whole run: Load reads the file again each time.
    static engine::headless::HeadlessRunner runner(fuzz::OverlayWorld());
    fuzz::SharedOverlay().Write("data/AIConfigs.json", fuzz::Text(data, size));
    std::shared_ptr<const AI::AIConfig> config;
    try {
        config = AI::AIConfig::Load();
    } catch (const engine::ResourceError& e) {
        const std::string why = e.what();
        FUZZ_CHECK(why.find("AIConfigs.json") != std::string::npos,
                   "an error that does not name the file: %s", why.c_str());
        return 0;
    }
    FUZZ_CHECK(config != nullptr, "no tables and no error");
    for (const auto& [kind, counter] : config->againstDic) {
        FUZZ_CHECK(kind != EHorse::None && !ToText(kind).empty(), "a counter for no kind");
        FUZZ_CHECK(!ToText(counter).empty(), "a counter that is no kind");
    }
    FUZZ_CHECK(config->configDic.size() == 4, "%zu levels", config->configDic.size());
    auto weight = [](float w) { return w >= 0 && w <= 1; };
    for (const auto& [level, c] : config->configDic) {
        FUZZ_CHECK(!AI::ToText(level).empty(), "a level that is none");
        FUZZ_CHECK(c.coin >= 1 && c.coin <= 99, "coin %d", c.coin);
        FUZZ_CHECK(weight(c.against) && weight(c.pressFollow) && weight(c.stalemateFollow) &&
                       weight(c.random),
                   "a weight outside 0 to 1");
        FUZZ_CHECK(c.randomBuyPossibility.size() == 4, "%zu prices", c.randomBuyPossibility.size());
        for (const auto& [price, w] : c.randomBuyPossibility)
            FUZZ_CHECK(price >= 1 && price <= 4 && weight(w), "price %d weight %g", price,
                       static_cast<double>(w));
    }
    return 0;
}
