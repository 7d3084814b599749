// The static facades over the current world.
#include <algorithm>
#include <cstdio>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

// The step length follows the phase being run: a fixed step wins over a logic step, and outside
// both it is the frame's own delta. Code that scales by deltaTime() therefore works unchanged in
// FixedUpdate, LogicStep and Update.
float Time::deltaTime() {
    auto& t = World::current().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.inLogicStep ? t.logicDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return World::current().time().unscaledDeltaTime;
}
float Time::timeScale() {
    return World::current().time().timeScale;
}
// A negative scale is stored as 0, so -1 stops time and does not reverse it. The argument order
// matters: for NaN the comparison 0 < NaN is false and std::max returns its first argument, 0.
void Time::SetTimeScale(float scale) {
    World::current().time().timeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return World::current().time().fixedDeltaTime;
}
float Time::logicDeltaTime() {
    return World::current().time().logicDeltaTime;
}
// Tests the same flags in the same order as deltaTime(). Keep the two alike, or a step would read
// the time of one clock and the delta of another.
double Time::time() {
    auto& t = World::current().time();
    return t.inFixedStep ? t.fixedTime : t.inLogicStep ? t.logicTime : t.time;
}
double Time::unscaledTime() {
    return World::current().time().unscaledTime;
}
long Time::frameCount() {
    return World::current().time().frameCount;
}

// Rebuilds the one-frame flags from this frame's events, while pointer, pointerHeld and keysHeld
// carry over from earlier frames. It has to run for a frame without events too, or the last
// presses would be reported again. Events apply in list order: a press and a release in one list
// set both pointerDown and pointerUp and leave pointerHeld false.
void InputState::BeginFrame(const std::vector<InputEvent>& events) {
    pointerDown = pointerUp = anyKeyDown = false;
    keysDown.clear();
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::PointerMove:
                pointer = e.position;
                break;
            case InputEvent::Type::PointerDown:
                pointer = e.position;
                pointerDown = true;
                pointerHeld = true;
                // A pointer press counts as a key here, but it adds nothing to keysDown, so
                // GetKeyDown does not see it.
                anyKeyDown = true;
                break;
            case InputEvent::Type::PointerUp:
                pointer = e.position;
                pointerUp = true;
                pointerHeld = false;
                break;
            case InputEvent::Type::KeyDown:
                // A repeated KeyDown for a key still held is dropped, so holding a key reports one
                // press. Down, up, down within one frame enters the key in keysDown twice, which
                // the searches below don't mind.
                if (std::find(keysHeld.begin(), keysHeld.end(), e.key) == keysHeld.end()) {
                    keysHeld.push_back(e.key);
                    keysDown.push_back(e.key);
                    anyKeyDown = true;
                }
                break;
            case InputEvent::Type::KeyUp:
                // Only the held list loses the key. A key tapped within a single frame stays in
                // keysDown, so GetKeyDown is true while GetKey is already false.
                std::erase(keysHeld, e.key);
                break;
        }
    }
}

Vec2 Input::mousePosition() {
    return World::current().input().pointer;
}
// One pointer is tracked, as button 0; other button numbers give false without asking the world.
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && World::current().input().pointerDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && World::current().input().pointerUp;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && World::current().input().pointerHeld;
}
bool Input::anyKeyDown() {
    return World::current().input().anyKeyDown;
}
// Stays true for every caller until the next BeginFrame clears the list; asking does not use the
// press up.
bool Input::GetKeyDown(const std::string& key) {
    auto& k = World::current().input().keysDown;
    return std::find(k.begin(), k.end(), key) != k.end();
}
bool Input::GetKey(const std::string& key) {
    auto& k = World::current().input().keysHeld;
    return std::find(k.begin(), k.end(), key) != k.end();
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // A value that matches no case still gets a name, so callers can hand the result to %s without
    // a null test.
    return "info";
}

// The text goes in as an argument, not as the format, so percent signs in a message are printed as
// they are.
void ConsoleSink::Write(const LogEntry& entry) {
    std::fprintf(out_, "%s: %s\n", LevelName(entry.level), entry.text.c_str());
}

std::vector<std::string> MemorySink::Texts() const {
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.text);
    return out;
}

bool MemorySink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Compares whole texts, not parts: with one entry "load failed", Count("load") is 0 and
// Count("load failed") is 1. Contains() follows the same rule.
std::size_t MemorySink::Count(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [&](auto& e) { return e.text == text; }));
}

// Usable before a world exists and after it is gone: the line then goes straight to stderr, in the
// layout ConsoleSink uses. Past the first line the message lives in entry.text, since text has
// been moved from.
void Log::Write(LogLevel level, std::string text) {
    LogEntry entry{level, std::move(text)};
    if (World::exists()) {
        World::current().WriteLog(entry);
    } else {
        std::fprintf(stderr, "%s: %s\n", LevelName(level), entry.text.c_str());
    }
}
// Sinks are registered with the world that is current at the call, so RemoveSink must run while
// that same world is current. Unlike Write, neither checks that a world exists.
void Log::AddSink(LogSink* sink) {
    World::current().AddLogSink(sink);
}
void Log::RemoveSink(LogSink* sink) {
    World::current().RemoveLogSink(sink);
}

// Seeds the current world's generator, which both Range overloads share; a reseed therefore
// affects integer and float results alike.
void Random::InitState(std::uint64_t seed) {
    World::current().random().Seed(seed);
}
int Random::Range(int min, int max) {
    return World::current().random().Range(min, max);
}
float Random::Range(float min, float max) {
    return World::current().random().Range(min, max);
}

std::optional<nlohmann::json> Resources::LoadData(const std::string& name) {
    return World::current().resources().LoadData(name);
}
std::shared_ptr<const nlohmann::json> Resources::LoadSharedData(const std::string& name) {
    return World::current().resources().LoadSharedData(name);
}
std::string Resources::DataFile(const std::string& name) {
    return World::current().resources().DataFile(name);
}
std::shared_ptr<const Texture> Resources::LoadTexture(const std::string& name) {
    return World::current().resources().LoadTexture(name);
}
std::shared_ptr<const AudioClip> Resources::LoadSound(const std::string& name) {
    return World::current().resources().LoadSound(name);
}
std::shared_ptr<const Template> Resources::GetTemplate(const std::string& name) {
    return World::current().resources().GetTemplate(name);
}
void Resources::RegisterTemplate(const std::string& name,
                                 std::function<GameObject*(Transform*)> build) {
    World::current().resources().RegisterTemplate(name, std::move(build));
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(World::current().buildList().size());
}
// An index outside the build list gives an empty path instead of an error. With three scenes, 0 to
// 2 are valid, and -1 and 3 return "". The negative test comes first, so the cast to size_t below
// only sees valid indices.
std::string SceneManager::ScenePathByBuildIndex(int index) {
    auto& list = World::current().buildList();
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)].path;
}
Scene* SceneManager::activeScene() {
    return World::current().activeScene();
}
long SceneManager::sceneSwitchCount() {
    return World::current().sceneSwitches();
}
namespace {
// Only single loads exist: an additive load would keep the active scene alongside the new one,
// which the engine has no model of. Refused loudly rather than quietly loaded as single.
bool RefuseAdditive(int index, LoadSceneMode mode) {
    // True means refused and already logged, so the callers return at once and no load is
    // requested from the world.
    if (mode == LoadSceneMode::Single) return false;
    Log::Error(
        "Scene with build index {0} couldn't be loaded: additive loading is not supported, only "
        "single",
        index);
    return true;
}
}  // namespace
// False covers an additive request as well as whatever RequestLoad turns down; the index is passed
// on unchecked.
bool SceneManager::LoadScene(int index, LoadSceneMode mode) {
    if (RefuseAdditive(index, mode)) return false;
    return World::current().RequestLoad(index);
}
// The result is null for an additive request, so test it before following the operation's
// progress.
std::shared_ptr<LoadOperation> SceneManager::LoadSceneAsync(int index, LoadSceneMode mode) {
    if (RefuseAdditive(index, mode)) return nullptr;
    return World::current().RequestLoadAsync(index);
}
void SceneManager::Quit() {
    World::current().RequestQuit();
}

}  // namespace engine
