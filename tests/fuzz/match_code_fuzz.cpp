// Match codes as `--replay CODE` reads them: any text is either refused with a reason, or a
// match that encodes back to a code reading as the same match, and that the headless runner
// replays to an end, to an unfinished fight, or to one line saying which move it refuses.
#include <cstdint>
#include <sstream>
#include <string>
#include <variant>

#include "FuzzCheck.h"
#include "app/Runner.h"
#include "engine/World.h"
#include "frontend/MatchCode.h"

namespace {

// The digest of the shipped catalogue and tables, which a replay checks codes against.
std::uint16_t ShippedDigest() {
    static const std::uint16_t digest = [] {
        engine::WorldConfig config;
        config.assetsRoot = FIVELANES_ASSETS_DIR;
        engine::World world(config);
        return MatchCodes::ContentDigest();
    }();
    return digest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const std::uint16_t digest = ShippedDigest();
    auto decoded = MatchCodes::Decode(text, digest);
    if (auto* error = std::get_if<MatchCodes::CodeError>(&decoded)) {
        FUZZ_CHECK(!error->why.empty(), "a refusal without a reason");
        return 0;
    }
    const MatchCodes::MatchCode& code = std::get<MatchCodes::MatchCode>(decoded);
    const std::string again = MatchCodes::Encode(code, digest);
    auto back = MatchCodes::Decode(again, digest);
    FUZZ_CHECK(std::holds_alternative<MatchCodes::MatchCode>(back),
               "the code's own encoding is refused: %s", again.c_str());
    FUZZ_CHECK(std::get<MatchCodes::MatchCode>(back) == code,
               "the code's own encoding reads as another match: %s", again.c_str());
    FUZZ_CHECK(MatchCodes::Encode(std::get<MatchCodes::MatchCode>(back), digest) == again,
               "encoding is not stable: %s", again.c_str());

    fivelanes::RunnerOptions options;
    options.assetsRoot = FIVELANES_ASSETS_DIR;
    std::ostringstream out, err;
    const int result = fivelanes::RunReplay(options, text, out, err);
    const std::string said = err.str();
    if (result == fivelanes::kRunBadScript) {
        FUZZ_CHECK(out.str().empty(), "a refused code printed part of a match");
        FUZZ_CHECK(!said.empty() && said.find('\n') == said.size() - 1,
                   "a refusal that is not one line: %s", said.c_str());
    } else {
        FUZZ_CHECK(result == fivelanes::kRunOk || result == fivelanes::kRunUnfinished,
                   "replay exit %d: %s", result, said.c_str());
        FUZZ_CHECK(said.empty(), "a replay that played also said: %s", said.c_str());
        const std::string shown = out.str();
        FUZZ_CHECK(shown.find("result: ") != std::string::npos, "a replay without a result");
        FUZZ_CHECK(shown.find("error: ") == std::string::npos, "a replay that logged an error");
    }
    return 0;
}
