// The runner's script language: any bytes give a script or an error naming a line of the input,
// and a script printed back reads as the same script.
#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>

#include "FuzzCheck.h"
#include "app/Script.h"

namespace {

using fivelanes::Script;

// The script without its commands' line numbers, which printing renumbers.
Script Unnumbered(Script script) {
    for (auto& c : script.commands) c.line = 0;
    return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    auto parsed = fivelanes::ParseScript(text);
    if (auto* error = std::get_if<fivelanes::ScriptError>(&parsed)) {
        const long lines = std::count(text.begin(), text.end(), '\n') + 1;
        FUZZ_CHECK(!error->why.empty(), "an error without a reason");
        FUZZ_CHECK(error->line >= 0 && error->line <= lines, "error on line %d of %ld", error->line,
                   lines);
        return 0;
    }
    const Script& script = std::get<Script>(parsed);
    int previous = 0;
    for (const auto& c : script.commands) {
        FUZZ_CHECK(c.line > previous, "command lines out of order: %d after %d", c.line, previous);
        previous = c.line;
        FUZZ_CHECK(c.seconds >= 0 && c.seconds <= fivelanes::kMaxWaitSeconds, "wait %g", c.seconds);
        FUZZ_CHECK(c.lane >= 0 && c.lane <= fivelanes::kLaneCount, "lane %d", c.lane);
    }

    const std::string printed = fivelanes::PrintScript(script);
    auto again = fivelanes::ParseScript(printed);
    if (auto* error = std::get_if<fivelanes::ScriptError>(&again))
        FUZZ_CHECK(false, "the printed script does not read back: line %d: %s\n%s", error->line,
                   error->why.c_str(), printed.c_str());
    FUZZ_CHECK(Unnumbered(std::get<Script>(again)) == Unnumbered(script),
               "the printed script reads back as another script:\n%s", printed.c_str());
    FUZZ_CHECK(fivelanes::PrintScript(std::get<Script>(again)) == printed,
               "printing the script again gives another text:\n%s", printed.c_str());
    return 0;
}
