#pragma once
// The running engine: scenes, the behaviour registry, the frame loop, routines, time, input,
// resources, random, log and the backend. One world is current on each thread (the one made last
// there and still alive); the static facades (Time, Input, Log, Random, Resources, SceneManager)
// read it, so worlds on different threads never see each other. Tests make a world of their own.
//
// One frame (World::Step):
//   1. input (and the UI pointer events)   2. Start of components not started yet
//   3. the fixed steps of the frame's game time, physics and logic interleaved in time order
//      (capped per frame): a physics step is FixedUpdate, kinematic moves, routines waiting for a
//      physics step; a logic step is LogicStep, routines waiting for a logic step
//   4. Update; routines waiting for the next frame, for time, for a condition; delayed calls;
//      animators   5. LateUpdate, then the music follows   6. drawing   7. routines waiting for the
//      end of the frame
//   8. deferred destruction, then a pending scene switch
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Backend.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Music.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace engine {

class Rigidbody2D;
class UiDispatcher;
class AudioSource;

struct RoutineState {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::weak_ptr<const void> ownerToken;
    std::uint32_t epoch = 0;
    bool stopped = false;
    double wakeAt = 0;
    long enqueuedFrame = 0;  // waits after Update never resume in the frame they began
    std::function<bool()> until;
    ~RoutineState();
};

struct WorldConfig {
    std::filesystem::path assetsRoot;
    std::filesystem::path assetsOverlay;
    std::uint64_t seed = 5489u;
    bool consoleLog = false;
};

class World {
  public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the static facades use: the one made last on this thread and still alive.
    // Inline: the facades ask for it many times a frame.
    static World& current() {
        if (!current_) [[unlikely]]
            NoWorldRunning();
        return *current_;
    }
    static bool exists() { return current_ != nullptr; }

    // --- the frame ---
    void Step(double realDeltaTime);
    // One physics step and one logic step exactly as a frame runs them (the frame decides when
    // they are due); the benchmarks drive a fight step by step with them.
    void PhysicsStep();
    void LogicStep();
    void SetBackend(Backend* backend) { backend_ = backend; }
    Backend* backend() const { return backend_; }

    // --- scenes ---
    void SetBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    // Loads a scene at once (outside the frame), for start-up and tests.
    void LoadSceneNow(int index);
    // False (with the error logged) for an index outside the build list.
    bool RequestLoad(int index);
    std::shared_ptr<LoadOperation> RequestLoadAsync(int index);
    Scene* activeScene() const { return active_.get(); }
    // Counts scene switches; a new scene may reuse the old one's address, this never repeats.
    long sceneSwitches() const { return sceneSwitches_; }
    Scene* keptScene() const { return kept_.get(); }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- subsystems ---
    TimeState& time() { return time_; }
    InputState& input() { return input_; }
    // Input made by the game itself (a replay plays its moves through the pointer): taken in
    // the next frame after the backend's own.
    void QueueInput(InputEvent e) { injected_.push_back(std::move(e)); }
    RandomSource& random() { return random_; }
    ResourceStore& resources() { return resources_; }
    UiDispatcher& ui() { return *ui_; }
    // Music on/off and effects on/off, for the whole run.
    SoundSettings& sound() { return sound_; }
    MusicPlayer& music() { return music_; }
    // The piece the player hears now, "" when none: nothing asked for, music off, or the game
    // paused (time scale 0).
    std::string musicHeard() const;
    void AddLogSink(LogSink* sink);
    void RemoveLogSink(LogSink* sink);
    void WriteLog(const LogEntry& entry);

    // State that the layers above the engine keep per world (their registries, the service map,
    // the timer driver): one T per world, made on first use, freed after the world's objects.
    template <typename T>
    T& State() {
        const std::size_t i = StateSlot<T>();
        if (i >= states_.size()) states_.resize(i + 1);
        std::shared_ptr<void>& slot = states_[i];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // --- used by the object model ---
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    void Register(Component* component);
    void AwakeNowOrLater(Component* component);
    void MarkForDestroy(GameObject* obj);
    void MarkForDestroy(Component* component);
    void OnActivated(Component* component);
    void OnDeactivated(Component* component);
    // A behaviour was enabled: it may be due to start.
    void OnEnabled() { startsDue_ = true; }
    RoutineHandle Start(Behaviour* owner, Routine routine);
    void AddInvoke(Behaviour* owner, std::function<void()> fn, double seconds);
    void CancelInvokes(Behaviour* owner);
    void AddRigidbody(Component* body) { bodies_.push_back(Ref<Component>(body)); }
    void AddAnimator(Component* animator) { animators_.push_back(Ref<Component>(animator)); }
    // Plays an effect, unless effects are off.
    void PlaySound(const AudioClip& clip, float startTime, float volume);
    std::uint64_t NextSeq() { return ++seq_; }

    // Every behaviour alive, in dispatch order (execution order, then creation order). The
    // behaviours of a build (Instantiate, a scene's layout) are listed when it ends, before they
    // awake.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
    // The colliders among them, in the same order.
    const std::vector<Behaviour*>& colliders() const { return colliders_; }
    std::size_t routineCount() const;

  private:
    // Each thread runs its own world (or none): a world is current on the thread that made it.
    static inline thread_local World* current_ = nullptr;
    [[noreturn]] static void NoWorldRunning();
    struct Invocation {
        Behaviour* owner;
        std::weak_ptr<const void> token;
        std::function<void()> fn;
        double dueAt;
    };
    template <typename F>
    void Dispatch(Component::Callback which, F&& call);
    void RebuildPassLists();
    void RunStarts();
    void RunFixedSteps();
    std::vector<std::shared_ptr<RoutineState>>* QueueOf(WaitKind kind);
    void ResumeQueue(WaitKind kind);
    [[gnu::noinline]] void ResumeWaiting(WaitKind kind,
                                         std::vector<std::shared_ptr<RoutineState>>& queue);
    // Runs the routine's next segment; a routine that waits again is moved from `state` into
    // the queue of its wait (one that ended stays with the caller, whose copy frees it).
    void Resume(std::shared_ptr<RoutineState>& state);
    void Enqueue(std::shared_ptr<RoutineState>& state, WaitRequest& request);
    bool RoutineAlive(const RoutineState& s) const;
    void RunInvokes();
    void FlushDestroy();
    void DestroyObjectNow(GameObject* obj);
    void DestroyComponentNow(Component* component);
    // OnDisable and OnDestroy of a component being destroyed.
    void TearDown(Component* component);
    void Unregister(Component* component);
    // Takes the behaviours of a torn-down tree (its objects marked freeing) out of every list.
    void UnregisterFreed(const std::vector<GameObject*>& tree);
    void ListBuilt();
    void SwitchScene(int index);
    void AdvanceLoads();

    // Each type kept by State() has a small number of its own, the same in every world: its
    // slot in states_ (looked up several times a frame, so no hashing of type names).
    static std::size_t NewStateSlot();
    template <typename T>
    static std::size_t StateSlot() {
        static const std::size_t slot = NewStateSlot();
        return slot;
    }

    // First member, so the last freed: the objects' OnDestroy may still reach it.
    std::vector<std::shared_ptr<void>> states_;
    WorldConfig config_;
    World* previous_ = nullptr;
    Backend* backend_ = nullptr;
    std::vector<SceneEntry> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    int pendingLoad_ = -1;
    long sceneSwitches_ = 0;
    std::vector<std::shared_ptr<LoadOperation>> asyncLoads_;
    bool quitRequested_ = false;

    TimeState time_;
    InputState input_;
    std::vector<InputEvent> events_;
    std::vector<InputEvent> injected_;
    RandomSource random_;
    ResourceStore resources_;
    std::unique_ptr<UiDispatcher> ui_;
    SoundSettings sound_;
    MusicPlayer music_;
    std::vector<LogSink*> sinks_;
    std::unique_ptr<ConsoleSink> console_;

    std::uint64_t seq_ = 0;
    int buildDepth_ = 0;
    // Built behaviours waiting for the end of their build to be awoken; one freed meanwhile is
    // taken out when it is unregistered.
    std::vector<Behaviour*> pendingAwake_;
    // Behaviours registered while a build is open: listed all at once when it closes.
    std::vector<Behaviour*> building_;
    std::vector<Behaviour*> mergeScratch_;
    // Buffers kept for the next use: the awake batch of EndBuild, the tree walks of
    // MarkForDestroy and DestroyObjectNow.
    std::vector<Behaviour*> spareAwake_;
    std::vector<GameObject*> spareOrder_;
    std::vector<GameObject*> markStack_;
    std::vector<Behaviour*> behaviours_;
    // The behaviours not started yet, and per pass the ones whose class has that callback, each
    // in dispatch order. The pass lists are rebuilt from behaviours_ after a change, outside a
    // pass (a behaviour made during a pass has not started, so that pass would skip it anyway).
    std::vector<Behaviour*> unstarted_;
    // Something may start in the next frame: a behaviour was registered, awoken, activated or
    // enabled since the last look. Most unstarted behaviours sit on inactive objects (closed
    // panels), and a frame need not look at them again until one of those happens.
    bool startsDue_ = false;
    std::vector<Behaviour*> colliders_;
    std::vector<Behaviour*> fixedUpdates_, logicSteps_, updates_, lateUpdates_;
    bool passListsStale_ = true;
    int passDepth_ = 0;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<Ref<Component>> bodies_;
    std::vector<Ref<Component>> animators_;

    struct Queues {
        std::vector<std::shared_ptr<RoutineState>> nextFrame, physics, logic, endOfFrame, game,
            real, until;
    } queues_;
    // Per kind of wait: the buffer a pass over that queue works from (see ResumeQueue).
    static constexpr std::size_t kWaitKinds = static_cast<std::size_t>(WaitKind::Until) + 1;
    std::array<std::vector<std::shared_ptr<RoutineState>>, kWaitKinds> batches_;
    std::array<bool, kWaitKinds> batchBusy_{};
    std::vector<Invocation> invokes_;
};

}  // namespace engine
