/*
 * Turns a script held in memory back into its text form, one command per line. PrintScript writes
 * the settings first and then passes each command to ScriptLine, which returns the line without
 * its newline. The wording of mode and sound lines sits in two helpers, because these lines occur
 * both as settings and as commands.
 */
#include <fmt/format.h>

#include "app/Script.h"

namespace fivelanes {
namespace {

// mode two-players · mode ai LEVEL · mode random [LEVEL]
std::string ModeLine(PlayMode mode, std::optional<AI::AIMode> level) {
    switch (mode) {
        case PlayMode::TwoPlayers:
            return "mode two-players";
        case PlayMode::Computer:
            // A computer match names a level in every case, Easy when none is given, whereas a
            // random match leaves a missing level out of its line.
            return fmt::format("mode ai {}", AI::ToText(level.value_or(AI::AIMode::Easy)));
        case PlayMode::Random:
            return level ? fmt::format("mode random {}", AI::ToText(*level)) : "mode random";
    }
    return {};
}

std::string SoundLine(bool music, bool on) {
    return fmt::format("sound {} {}", music ? "music" : "effects", on ? "on" : "off");
}

}  // namespace

std::string ScriptLine(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    // A command without a horse prints "cheapest" in its place: a Buy for lane 3 with no horse set
    // becomes "buy TEAM cheapest 3".
    auto kind = [&] { return c.horse ? std::string(ToText(*c.horse)) : std::string("cheapest"); };
    switch (c.kind) {
        case K::Pick:
            return fmt::format("pick {} {}", ToText(c.team), kind());
        case K::Place:
            return fmt::format("place {} {}", ToText(c.team), c.lane);
        case K::Buy:
            return fmt::format("buy {} {} {}", ToText(c.team), kind(), c.lane);
        case K::Undo:
            return fmt::format("undo {}", ToText(c.team));
        case K::Point:
            return fmt::format("point {} {}", ToText(c.team), c.lane);
        case K::Start:
            return "start";
        case K::Wait:
            // The shortest text that reads back as the same number.
            return fmt::format("wait {}", c.seconds);
        case K::End:
            return "end";
        case K::Menu:
            return "menu";
        case K::Mode:
            return ModeLine(c.mode, c.level);
        case K::Handoff:
            return "handoff";
        case K::Pause:
            return "pause";
        case K::Resume:
            return "resume";
        case K::Restart:
            return "restart";
        case K::Quit:
            return "quit";
        case K::Inspect:
            return fmt::format("inspect {} {}", ToText(c.team), c.lane);
        case K::InspectCard:
            return fmt::format("inspect card {}", kind());
        case K::Rematch:
            return "rematch";
        case K::Next:
            return "next";
        case K::ExpectBanner:
            return "expect banner " + c.text;
        case K::ExpectEnd:
            return "expect end " + c.text;
        case K::Sound:
            return SoundLine(c.music, c.on);
        case K::ExpectMusic:
            // An empty piece is written as "none", so the line keeps its last word.
            return fmt::format("expect music {}", c.piece.empty() ? "none" : c.piece);
        case K::Code:
            return "code";
        case K::ReplayMatch:
            return "replay";
    }
    return "# unsupported";
}

std::string PrintScript(const Script& script) {
    std::string out;
    // These tests ask whether a setting is present, not whether it is on. With seed 7, musicOn
    // false and a single Start command the result is "seed 7", "sound music off" and "start", each
    // on its own line. A level without a mode is not printed.
    if (script.seed) out += fmt::format("seed {}\n", *script.seed);
    if (script.mode) out += ModeLine(*script.mode, script.level) + "\n";
    if (script.musicOn) out += SoundLine(true, *script.musicOn) + "\n";
    if (script.effectsOn) out += SoundLine(false, *script.effectsOn) + "\n";
    for (const ScriptCommand& c : script.commands) out += ScriptLine(c) + "\n";
    return out;
}

}  // namespace fivelanes
