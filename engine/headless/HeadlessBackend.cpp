/*
 * Stands in for a real platform: scripted input goes in, sounds and voices are recorded in memory.
 * The runner's pointer and key calls only queue events, which wait until a stepped frame polls
 * them in the order they were queued.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/Camera.h"
#include "engine/Resources.h"

namespace engine::headless {

void HeadlessBackend::PollInput(std::vector<InputEvent>& out) {
    for (auto& e : pending_) out.push_back(std::move(e));
    pending_.clear();
}

void HeadlessBackend::PlaySound(const AudioClip& clip, float, float) {
    playedSounds.push_back(clip.name);
}

// Ids count up from 1 and are not reused after StopVoice, so a late call with an old id finds
// nothing and changes nothing.
int HeadlessBackend::StartVoice(const AudioClip& clip, float volume, bool loop) {
    voices[++voicesStarted] = {clip.name, volume, loop, false};
    return voicesStarted;
}

void HeadlessBackend::SetVoiceVolume(int voice, float volume) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.volume = volume;
}

void HeadlessBackend::SetVoicePaused(int voice, bool paused) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.paused = paused;
}

void HeadlessBackend::StopVoice(int voice) {
    voices.erase(voice);
}

HeadlessRunner::HeadlessRunner(WorldConfig config, double frameTime)
    : world_(std::move(config)), frameTime_(frameTime) {
    world_.SetBackend(&backend_);
    world_.AddLogSink(&log_);
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& cond, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (cond()) return true;
        Frame();
    }
    // Catches a condition that the last allowed frame made true.
    return cond();
}

bool HeadlessRunner::RunSeconds(double gameSeconds, int maxFrames) {
    double end = world_.time().time + gameSeconds;
    // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost
    // an extra frame. If game time stands still, maxFrames ends the wait with false.
    return RunUntil([&] { return world_.time().time >= end - 1e-9; }, maxFrames);
}

void HeadlessRunner::PointerDown(Vec2 screen) {
    backend_.Queue({InputEvent::Type::PointerDown, screen, {}});
}
void HeadlessRunner::PointerUp(Vec2 screen) {
    backend_.Queue({InputEvent::Type::PointerUp, screen, {}});
}
void HeadlessRunner::MovePointer(Vec2 screen) {
    backend_.Queue({InputEvent::Type::PointerMove, screen, {}});
}
void HeadlessRunner::PressKey(const std::string& key) {
    backend_.Queue({InputEvent::Type::KeyDown, {}, key});
}
void HeadlessRunner::ReleaseKey(const std::string& key) {
    backend_.Queue({InputEvent::Type::KeyUp, {}, key});
}

void HeadlessRunner::Click(Vec2 screen) {
    // Queued ahead of the press, so one frame sees both in that order.
    MovePointer(screen);
    PointerDown(screen);
    Frame();
    PointerUp(screen);
    Frame();
}

void HeadlessRunner::ClickWorld(Vec3 world) {
    // Needs a main camera; the depth in s.z is dropped.
    Vec3 s = Camera::main()->WorldToScreenPoint(world);
    Click({s.x, s.y});
}

}  // namespace engine::headless
