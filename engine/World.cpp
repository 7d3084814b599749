#include "engine/World.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Physics2D.h"
#include "engine/ui/UiDispatcher.h"

namespace engine {
namespace {
// A failing callback abandons only itself, as a script error would: it is logged with the
// object and the callback, and the frame goes on with the next one.
template <typename F>
void Guarded(const Component* where, const char* callback, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{0} ({1}.{2})", e.what(), where ? where->gameObject()->name() : "?", callback);
    }
}
}  // namespace

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

bool RoutineHandle::running() const {
    auto s = state_.lock();
    return s && !s->stopped && s->handle && !s->handle.done();
}

void RoutineHandle::Stop() const {
    if (auto s = state_.lock()) s->stopped = true;
}

World::World(WorldConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      resources_(config_.assetsRoot, config_.assetsOverlay),
      ui_(std::make_unique<UiDispatcher>()) {
    previous_ = current_;
    current_ = this;
    kept_ = std::make_unique<Scene>("KeptAcrossLoads", -1);
    active_ = std::make_unique<Scene>("Untitled", -1);
    if (config_.consoleLog) {
        console_ = std::make_unique<ConsoleSink>(stdout);
        sinks_.push_back(console_.get());
    }
}

World::~World() {
    // Tear the scenes down as a quit would: every object gets OnDisable/OnDestroy while this
    // world is still current, then everything is freed.
    current_ = this;
    queues_ = {};
    invokes_.clear();
    pendingLoad_ = -1;
    asyncLoads_.clear();
    for (Scene* s : {active_.get(), kept_.get()}) {
        if (!s) continue;
        for (GameObject* g : s->RootObjects()) MarkForDestroy(g);
    }
    FlushDestroy();
    queues_ = {};
    invokes_.clear();
    pendingAwake_.clear();
    behaviours_.clear();
    unstarted_.clear();
    colliders_.clear();
    fixedUpdates_.clear();
    logicSteps_.clear();
    updates_.clear();
    lateUpdates_.clear();
    active_.reset();
    kept_.reset();
    current_ = previous_;
}

void World::NoWorldRunning() {
    throw std::logic_error("no engine::World is running");
}

std::size_t World::NewStateSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// ---------------------------------------------------------------- log

void World::AddLogSink(LogSink* sink) {
    sinks_.push_back(sink);
}

void World::RemoveLogSink(LogSink* sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void World::WriteLog(const LogEntry& entry) {
    for (LogSink* s : sinks_) s->Write(entry);
}

// ---------------------------------------------------------------- object model

namespace {
// Dispatch order: execution order, then creation order.
bool RunsBefore(const Behaviour* x, const Behaviour* y) {
    if (x->executionOrderValue() != y->executionOrderValue())
        return x->executionOrderValue() < y->executionOrderValue();
    return x->creationSeq() < y->creationSeq();
}

void InsertInOrder(std::vector<Behaviour*>& list, Behaviour* b) {
    list.insert(std::upper_bound(list.begin(), list.end(), b, RunsBefore), b);
}

// Orders behaviours made in creation order by execution order, keeping creation order within
// one. A build holds a few distinct orders, so each is gathered in turn.
void SortByOrder(std::vector<Behaviour*>& list, std::vector<Behaviour*>& scratch) {
    constexpr std::size_t kMost = 8;
    std::array<int, kMost> orders{};
    std::size_t distinct = 0;
    bool sorted = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int o = list[i]->executionOrderValue();
        if (i > 0) {
            const int before = list[i - 1]->executionOrderValue();
            if (o == before) continue;  // mostly runs of one order
            if (o < before) sorted = false;
        }
        if (std::find(orders.begin(), orders.begin() + distinct, o) != orders.begin() + distinct)
            continue;
        if (distinct == kMost) {
            std::stable_sort(list.begin(), list.end(), [](const Behaviour* a, const Behaviour* b) {
                return a->executionOrderValue() < b->executionOrderValue();
            });
            return;
        }
        orders[distinct++] = o;
    }
    if (sorted) return;
    for (std::size_t i = 1; i < distinct; ++i)  // a handful: insertion
        for (std::size_t j = i; j > 0 && orders[j] < orders[j - 1]; --j)
            std::swap(orders[j], orders[j - 1]);
    // Counted by order, then each put after the ones of lower orders, in list order.
    auto slotOf = [&orders, distinct](int o) {
        return static_cast<std::size_t>(std::find(orders.begin(), orders.begin() + distinct, o) -
                                        orders.begin());
    };
    std::array<std::size_t, kMost + 1> start{};
    for (const Behaviour* b : list) ++start[slotOf(b->executionOrderValue()) + 1];
    for (std::size_t k = 1; k <= distinct; ++k) start[k] += start[k - 1];
    scratch.resize(list.size());
    for (Behaviour* b : list) scratch[start[slotOf(b->executionOrderValue())]++] = b;
    list.swap(scratch);
}

void EraseFrom(std::vector<Behaviour*>& list, const Behaviour* b) {
    auto it = std::find(list.begin(), list.end(), b);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void World::Register(Component* component) {
    if (!component->Is(Component::kBehaviour)) return;
    auto* b = static_cast<Behaviour*>(component);
    b->executionOrder_ = b->ExecutionOrder();
    startsDue_ = true;
    passListsStale_ = true;
    if (buildDepth_ > 0) {
        // Listed with the rest of its build, before any of them awakes.
        building_.push_back(b);
        return;
    }
    InsertInOrder(behaviours_, b);
    InsertInOrder(unstarted_, b);
    if (b->Is(Component::kCollider)) InsertInOrder(colliders_, b);
}

void World::ListBuilt() {
    if (building_.empty()) return;
    // Made in creation order; a build may mix execution orders.
    SortByOrder(building_, mergeScratch_);
    // A large build joins each list in one merge instead of one insertion (and shift of the
    // list) per behaviour.
    auto merge = [this](std::vector<Behaviour*>& list, const std::vector<Behaviour*>& batch) {
        if (batch.empty()) return;
        if (list.empty() || RunsBefore(list.back(), batch.front())) {
            list.insert(list.end(), batch.begin(), batch.end());
            return;
        }
        if (batch.size() < 16) {
            for (Behaviour* b : batch) InsertInOrder(list, b);
            return;
        }
        mergeScratch_.resize(list.size() + batch.size());
        std::merge(list.begin(), list.end(), batch.begin(), batch.end(), mergeScratch_.begin(),
                   RunsBefore);
        list.swap(mergeScratch_);
    };
    merge(behaviours_, building_);
    merge(unstarted_, building_);
    std::vector<Behaviour*> colliders;
    for (Behaviour* b : building_)
        if (b->Is(Component::kCollider)) colliders.push_back(b);
    merge(colliders_, colliders);
    building_.clear();
}

void World::Unregister(Component* component) {
    if (!component->Is(Component::kBehaviour)) return;
    auto* b = static_cast<Behaviour*>(component);
    // A behaviour freed while its build is still open must not be awoken.
    if (!pendingAwake_.empty()) std::erase(pendingAwake_, b);
    if (!building_.empty()) std::erase(building_, b);
    EraseFrom(behaviours_, b);
    if (!b->started_) EraseFrom(unstarted_, b);
    if (b->Is(Component::kCollider)) EraseFrom(colliders_, b);
    passListsStale_ = true;
}

void World::RebuildPassLists() {
    fixedUpdates_.clear();
    logicSteps_.clear();
    updates_.clear();
    lateUpdates_.clear();
    for (Behaviour* b : behaviours_) {
        // Most behaviours (pictures, labels, handlers) take no part in any of the passes.
        if (b->callbacks_ == 0) continue;
        if (b->Has(Component::kFixedUpdate)) fixedUpdates_.push_back(b);
        if (b->Has(Component::kLogicStep)) logicSteps_.push_back(b);
        if (b->Has(Component::kUpdate)) updates_.push_back(b);
        if (b->Has(Component::kLateUpdate)) lateUpdates_.push_back(b);
    }
    passListsStale_ = false;
}

void World::AwakeNowOrLater(Component* component) {
    if (buildDepth_ > 0) {
        // Only behaviours have an Awake.
        if (component->Is(Component::kBehaviour))
            pendingAwake_.push_back(static_cast<Behaviour*>(component));
        return;
    }
    OnActivated(component);
}

void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    ListBuilt();
    // Awake the built objects in execution order, then creation order.
    while (!pendingAwake_.empty()) {
        // The batch is taken out; the list keeps collecting into the spare buffer (a build
        // inside an Awake finds none and makes its own).
        std::vector<Behaviour*> pending = std::move(spareAwake_);
        pending.clear();
        pending.swap(pendingAwake_);
        SortByOrder(pending, mergeScratch_);
        // Awake may free nothing before the end of the frame, so the pointers hold.
        for (Behaviour* b : pending)
            if (b->gameObject()->activeInHierarchy()) OnActivated(b);
        pending.clear();
        // The larger buffer collects the next build, the other is the spare.
        if (pendingAwake_.empty() && pending.capacity() > pendingAwake_.capacity())
            pendingAwake_.swap(pending);
        if (pending.capacity() > spareAwake_.capacity()) spareAwake_.swap(pending);
    }
}

void World::OnActivated(Component* component) {
    if (!component->Is(Component::kBehaviour) || component->destroyed_) return;
    auto* b = static_cast<Behaviour*>(component);
    if (buildDepth_ > 0 && !b->awoken_) {
        pendingAwake_.push_back(b);
        return;
    }
    if (!b->started_) startsDue_ = true;
    if (!b->awoken_) {
        b->awoken_ = true;
        Guarded(b, "Awake", [b] { b->Awake(); });
    }
    if (b->enabled_ && !b->enableNotified_ && b->gameObject()->activeInHierarchy() &&
        !b->destroyed_) {
        b->enableNotified_ = true;
        Guarded(b, "OnEnable", [b] { b->OnEnable(); });
    }
}

void World::OnDeactivated(Component* component) {
    if (!component->Is(Component::kBehaviour)) return;
    auto* b = static_cast<Behaviour*>(component);
    ++b->routineEpoch_;  // routines end with their object's deactivation
    if (b->enableNotified_) {
        b->enableNotified_ = false;
        Guarded(b, "OnDisable", [b] { b->OnDisable(); });
    }
}

void World::MarkForDestroy(GameObject* obj) {
    if (obj->destroyed_) return;
    if (Scene* s = obj->scene()) s->TouchLayout();
    std::vector<GameObject*>& stack = markStack_;  // no callback runs here
    stack.assign(1, obj);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyed_ = true;
        for (Transform* c : g->transform_.children_) stack.push_back(c->gameObject());
    }
    destroyQueue_.push_back(Ref<GameObject>(obj));
}

void World::MarkForDestroy(Component* component) {
    if (component->destroyed_) return;
    component->destroyed_ = true;
    if (Scene* s = component->gameObject()->scene()) s->TouchLayout();
    if (component->Is(Component::kCanvas)) ui_->CanvasesChanged();
    if (component->Is(Component::kRectTransform)) component->transform()->Moved();
    destroyComponentQueue_.push_back(Ref<Component>(component));
}

void World::DestroyComponentNow(Component* component) {
    TearDown(component);
    Unregister(component);
}

void World::TearDown(Component* component) {
    auto* b = component->Is(Component::kBehaviour) ? static_cast<Behaviour*>(component) : nullptr;
    if (b && b->awoken_) {
        ++b->routineEpoch_;
        if (b->enableNotified_) {
            b->enableNotified_ = false;
            Guarded(b, "OnDisable", [b] { b->OnDisable(); });
        }
        Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
    }
}

void World::UnregisterFreed(const std::vector<GameObject*>& tree) {
    std::size_t count = 0;
    for (GameObject* g : tree)
        for (auto& c : g->components_) count += c->Is(Component::kBehaviour) ? 1 : 0;
    if (count < 8) {
        for (GameObject* g : tree)
            for (auto& c : g->components_) Unregister(c.get());
        return;
    }
    // A large tree (a scene's root going with the scene) leaves each list in one pass instead of
    // one shift of the list per behaviour.
    auto freed = [](const Behaviour* b) { return b->gameObject_->freeing_; };
    if (!pendingAwake_.empty()) std::erase_if(pendingAwake_, freed);
    if (!building_.empty()) std::erase_if(building_, freed);
    std::erase_if(behaviours_, freed);
    std::erase_if(unstarted_, freed);
    std::erase_if(colliders_, freed);
    passListsStale_ = true;
}

void World::DestroyObjectNow(GameObject* obj) {
    // Parent first, then children; then the tree is freed at once. The walk's buffers are
    // reused (an OnDestroy that destroys at once again finds none and makes its own).
    std::vector<GameObject*> order = std::move(spareOrder_);
    order.clear();
    std::vector<GameObject*>& stack = markStack_;
    stack.assign(1, obj);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.push_back(g);
        auto& ch = g->transform_.children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (GameObject* g : order) {
        g->destroyed_ = true;
        for (auto& c : g->components_) {
            c->destroyed_ = true;
            TearDown(c.get());
        }
    }
    if (Transform* p = obj->transform_.parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj->transform_), sib.end());
        obj->transform_.parent_ = nullptr;
    }
    for (GameObject* g : order) g->freeing_ = true;
    // Every OnDestroy of the tree has run: its behaviours leave the lists before it is freed.
    UnregisterFreed(order);
    obj->scene_->FreeTornDown();
    order.clear();
    if (order.capacity() > spareOrder_.capacity()) spareOrder_.swap(order);
}

void World::FlushDestroy() {
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            DestroyComponentNow(c);
            GameObject* owner = c->gameObject_;
            auto& list = owner->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);  // frees the component
            if (Scene* s = owner->scene()) s->TouchLayout();
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyObjectNow(g);
    }
}

// ---------------------------------------------------------------- routines and delayed calls

RoutineHandle World::Start(Behaviour* owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->owner = owner;
    state->ownerToken = owner->LifeToken();
    state->epoch = owner->routineEpoch_;
    if (!state->handle) return {};
    RoutineHandle handle{std::weak_ptr<RoutineState>(state)};
    Resume(state);
    return handle;
}

// Inline where the queues are walked: they ask it of every waiting routine every frame.
[[gnu::always_inline]] inline bool World::RoutineAlive(const RoutineState& s) const {
    return !s.stopped && !s.ownerToken.expired() && s.owner->routineEpoch_ == s.epoch &&
           !s.owner->destroyed_ && !s.owner->gameObject_->destroyed_;
}

void World::Resume(std::shared_ptr<RoutineState>& state) {
    auto& promise = state->handle.promise();
    promise.wait.kind = WaitKind::None;
    promise.wait.seconds = 0;
    if (promise.wait.until) promise.wait.until = nullptr;
    state->handle.resume();
    if (promise.error) {
        // The routine has ended; its failure is reported like a callback's.
        auto err = promise.error;
        promise.error = nullptr;
        Guarded(state->owner, "routine", [&err] { std::rethrow_exception(err); });
        return;
    }
    if (state->handle.done()) return;  // the last reference frees the frame
    Enqueue(state, promise.wait);
}

[[gnu::always_inline]] inline void World::Enqueue(std::shared_ptr<RoutineState>& state,
                                                  WaitRequest& request) {
    state->enqueuedFrame = time_.frameCount;
    switch (request.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            queues_.nextFrame.push_back(std::move(state));
            break;
        case WaitKind::NextPhysicsStep:
            queues_.physics.push_back(std::move(state));
            break;
        case WaitKind::NextLogicStep:
            queues_.logic.push_back(std::move(state));
            break;
        case WaitKind::EndOfFrame:
            queues_.endOfFrame.push_back(std::move(state));
            break;
        case WaitKind::GameSeconds:
            state->wakeAt = time_.time + request.seconds;
            queues_.game.push_back(std::move(state));
            break;
        case WaitKind::RealSeconds:
            state->wakeAt = time_.unscaledTime + request.seconds;
            queues_.real.push_back(std::move(state));
            break;
        case WaitKind::Until:
            state->until = std::move(request.until);
            queues_.until.push_back(std::move(state));
            break;
    }
}

inline std::vector<std::shared_ptr<RoutineState>>* World::QueueOf(WaitKind kind) {
    switch (kind) {
        case WaitKind::NextFrame:
            return &queues_.nextFrame;
        case WaitKind::NextPhysicsStep:
            return &queues_.physics;
        case WaitKind::NextLogicStep:
            return &queues_.logic;
        case WaitKind::EndOfFrame:
            return &queues_.endOfFrame;
        case WaitKind::GameSeconds:
            return &queues_.game;
        case WaitKind::RealSeconds:
            return &queues_.real;
        case WaitKind::Until:
            return &queues_.until;
        case WaitKind::None:
            break;
    }
    return nullptr;
}

// Most queues are empty in most frames: that is seen without entering the pass itself.
inline void World::ResumeQueue(WaitKind kind) {
    std::vector<std::shared_ptr<RoutineState>>* queue = QueueOf(kind);
    if (queue && !queue->empty()) ResumeWaiting(kind, *queue);
}

void World::ResumeWaiting(WaitKind kind, std::vector<std::shared_ptr<RoutineState>>& queue) {
    // The batch is taken out of the queue into a buffer kept for this kind, so that a routine
    // that keeps waiting costs no allocation per frame; a nested pass of the same kind (a
    // routine stepping the world) takes a buffer of its own.
    const auto slot = static_cast<std::size_t>(kind);
    std::vector<std::shared_ptr<RoutineState>> local;
    const bool nested = batchBusy_[slot];
    std::vector<std::shared_ptr<RoutineState>>& batch = nested ? local : batches_[slot];
    batchBusy_[slot] = true;
    batch.swap(queue);
    struct Done {
        std::vector<std::shared_ptr<RoutineState>>& batch;
        bool& busy;
        bool nested;
        ~Done() {
            batch.clear();  // the routines resumed are let go here, as before
            busy = nested;
        }
    } done{batch, batchBusy_[slot], nested};
    for (auto& s : batch) {
        if (!RoutineAlive(*s)) continue;
        // The waits checked after Update count from the next frame on, wherever they began.
        bool due = kind == WaitKind::NextPhysicsStep || kind == WaitKind::NextLogicStep ||
                   kind == WaitKind::EndOfFrame || s->enqueuedFrame < time_.frameCount;
        if (due && kind == WaitKind::GameSeconds) due = time_.time >= s->wakeAt - 1e-9;
        if (due && kind == WaitKind::RealSeconds) due = time_.unscaledTime >= s->wakeAt - 1e-9;
        if (due && kind == WaitKind::Until) due = !s->until || s->until();
        if (!due) {
            // Still waiting: back into the queue, in its place (the batch is dropped anyway).
            queue.push_back(std::move(s));
            continue;
        }
        Resume(s);
    }
}

std::size_t World::routineCount() const {
    std::size_t n = 0;
    for (auto* q : {&queues_.nextFrame, &queues_.physics, &queues_.logic, &queues_.endOfFrame,
                    &queues_.game, &queues_.real, &queues_.until})
        for (auto& s : *q) n += RoutineAlive(*s) ? 1 : 0;
    return n;
}

void World::AddInvoke(Behaviour* owner, std::function<void()> fn, double seconds) {
    invokes_.push_back({owner, owner->LifeToken(), std::move(fn), time_.time + seconds});
}

void World::CancelInvokes(Behaviour* owner) {
    std::erase_if(invokes_, [owner](const Invocation& i) { return i.owner == owner; });
}

void World::RunInvokes() {
    if (invokes_.empty()) return;
    auto batch = std::move(invokes_);
    invokes_.clear();
    std::vector<Invocation> later;
    for (auto& inv : batch) {
        if (inv.token.expired() || inv.owner->destroyed_ || inv.owner->gameObject_->destroyed_)
            continue;
        if (time_.time >= inv.dueAt - 1e-9) {
            Guarded(inv.owner, "Invoke", [&inv] { inv.fn(); });
        } else {
            later.push_back(std::move(inv));
        }
    }
    // Calls added while running come after the ones that were waiting.
    later.insert(later.end(), std::make_move_iterator(invokes_.begin()),
                 std::make_move_iterator(invokes_.end()));
    invokes_ = std::move(later);
}

// ---------------------------------------------------------------- the frame

// A behaviour takes part in the frame while enabled on an active object that no Destroy has
// marked; a marked one only gets OnDisable/OnDestroy at the end of the frame.
static bool Live(const Behaviour* b) {
    return !b->destroyed() && b->enabled() && b->gameObject()->activeInHierarchy() &&
           !b->gameObject()->destroyed();
}

template <typename F>
void World::Dispatch(Component::Callback which, F&& call) {
    if (passListsStale_ && passDepth_ == 0) RebuildPassLists();
    const std::vector<Behaviour*>& list = which == Component::kFixedUpdate ? fixedUpdates_
                                          : which == Component::kLogicStep ? logicSteps_
                                          : which == Component::kUpdate    ? updates_
                                                                           : lateUpdates_;
    // The list does not change during the pass: new behaviours only mark it stale, and nothing
    // is freed before the end of the frame.
    ++passDepth_;
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Behaviour* b = list[i];
        if (!b->started_ || !Live(b)) continue;
        call(b);
    }
    --passDepth_;
}

void World::RunStarts() {
    if (!startsDue_ || unstarted_.empty()) return;
    startsDue_ = false;
    auto snapshot = unstarted_;
    bool any = false;
    for (Behaviour* b : snapshot) {
        if (b->started_ || !b->awoken_ || !Live(b)) continue;
        b->started_ = true;
        any = true;
        Guarded(b, "Start", [b] { b->Start(); });
    }
    if (any) std::erase_if(unstarted_, [](const Behaviour* b) { return b->started_; });
}

void World::PhysicsStep() {
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    Dispatch(Component::kFixedUpdate,
             [](Behaviour* b) { Guarded(b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
    if (!bodies_.empty()) {
        std::erase_if(bodies_, [](const Ref<Component>& r) { return !r; });
        auto bodies = bodies_;
        for (auto& r : bodies)
            if (auto* body = static_cast<Rigidbody2D*>(r.get());
                body && !body->destroyed() && body->gameObject()->activeInHierarchy())
                body->Step(time_.fixedDeltaTime);
    }
    ResumeQueue(WaitKind::NextPhysicsStep);
    time_.inFixedStep = false;
}

void World::LogicStep() {
    time_.inLogicStep = true;
    time_.logicTime += time_.logicDeltaTime;
    ++time_.logicStepCount;
    Dispatch(Component::kLogicStep,
             [](Behaviour* b) { Guarded(b, "LogicStep", [b] { b->LogicStep(); }); });
    ResumeQueue(WaitKind::NextLogicStep);
    time_.inLogicStep = false;
}

void World::RunFixedSteps() {
    TimeState& t = time_;
    t.physicsAccumulator += t.deltaTime;
    t.logicAccumulator += t.deltaTime;
    int logicSteps = 0;
    while (t.timeScale > 0) {
        // Which clock is next is decided by the steps' times since the restart, never by the
        // frame: a physics step due with a logic step goes first, so the rules see the moves.
        const double physicsAt = t.physicsSince + t.fixedDeltaTime;
        const double logicAt = t.logicSince + t.logicDeltaTime;
        if (physicsAt <= logicAt + 1e-9 * logicAt) {
            if (t.physicsAccumulator < t.fixedDeltaTime - 1e-7) break;
            t.physicsAccumulator -= t.fixedDeltaTime;
            t.physicsSince = physicsAt;
            ++t.physicsIndex;
            PhysicsStep();
        } else {
            if (t.logicAccumulator < t.logicDeltaTime - 1e-7 || logicSteps >= t.maximumLogicSteps)
                break;
            t.logicAccumulator -= t.logicDeltaTime;
            t.logicSince = logicAt;
            ++t.logicIndex;
            ++logicSteps;
            LogicStep();
        }
    }
    // A frame that could not catch up keeps at most one more frame's worth of logic steps; the
    // time beyond is dropped from both clocks alike.
    const double kept = t.maximumLogicSteps * static_cast<double>(t.logicDeltaTime);
    if (t.logicAccumulator > kept) {
        const double dropped = t.logicAccumulator - kept;
        t.logicAccumulator = kept;
        t.physicsAccumulator -= dropped;
    }
    if (t.physicsAccumulator < 0) t.physicsAccumulator = 0;
    if (t.logicAccumulator < 0) t.logicAccumulator = 0;
}

void World::Step(double realDeltaTime) {
    World* saved = current_;
    current_ = this;

    // Time.
    float realDt = static_cast<float>(realDeltaTime);
    time_.unscaledDeltaTime = realDt;
    time_.unscaledTime += realDeltaTime;
    float clamped = std::min(realDt, time_.maximumDeltaTime);
    time_.deltaTime = clamped * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // 1. Input and UI pointer events.
    events_.clear();
    if (backend_) backend_->PollInput(events_);
    for (InputEvent& e : injected_) events_.push_back(std::move(e));
    injected_.clear();
    input_.BeginFrame(events_);
    Guarded(nullptr, "pointer event", [this] { ui_->Process(*this, input_); });

    // 2. Start.
    RunStarts();

    // 3. Physics and logic steps.
    RunFixedSteps();

    // 4. Update, then routines and delayed calls, then animators.
    Dispatch(Component::kUpdate, [](Behaviour* b) { Guarded(b, "Update", [b] { b->Update(); }); });
    ResumeQueue(WaitKind::NextFrame);
    ResumeQueue(WaitKind::GameSeconds);
    ResumeQueue(WaitKind::RealSeconds);
    ResumeQueue(WaitKind::Until);
    RunInvokes();
    std::erase_if(animators_, [](const Ref<Component>& r) { return !r; });
    // The animators there are now, by place: one made during the pass is appended (and waits
    // for the next frame), and nothing takes one out of the list before the next pass.
    for (std::size_t i = 0, n = animators_.size(); i < n; ++i)
        if (auto* a = static_cast<Animator*>(animators_[i].get());
            a && !a->destroyed() && a->isActiveAndEnabled())
            Guarded(a, "Animator", [a, this] {
                a->Advance(a->unscaledTime ? time_.unscaledDeltaTime : time_.deltaTime);
            });

    // 5. LateUpdate.
    Dispatch(Component::kLateUpdate,
             [](Behaviour* b) { Guarded(b, "LateUpdate", [b] { b->LateUpdate(); }); });
    // Music runs on real time and stops while the game is paused.
    music_.Update(backend_, realDt, time_.timeScale <= 0, sound_.music);

    // 6. Drawing.
    if (backend_) backend_->Draw(*this);

    // 7. End of frame.
    ResumeQueue(WaitKind::EndOfFrame);

    // 8. Destruction, then a scene switch.
    FlushDestroy();
    AdvanceLoads();

    current_ = saved ? saved : this;
}

// ---------------------------------------------------------------- scenes

bool World::RequestLoad(int index) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        Log::Error(
            "Scene with build index {0} couldn't be loaded because it is not in the build list",
            index);
        return false;
    }
    pendingLoad_ = index;
    return true;
}

std::shared_ptr<LoadOperation> World::RequestLoadAsync(int index) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        Log::Error(
            "Scene with build index {0} couldn't be loaded because it is not in the build list",
            index);
        return nullptr;
    }
    auto op = std::make_shared<LoadOperation>();
    op->index_ = index;
    asyncLoads_.push_back(op);
    return op;
}

void World::AdvanceLoads() {
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        pendingLoad_ = -1;
        SwitchScene(index);
        return;
    }
    if (asyncLoads_.empty()) return;
    // One load at a time: it "loads" over a few frames, then waits at 0.9 for activation.
    auto op = asyncLoads_.front();
    if (op->progress_ < 0.9f) {
        op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
        return;
    }
    if (!op->allowSceneActivation_) return;
    asyncLoads_.erase(asyncLoads_.begin());
    SwitchScene(op->index_);
    op->progress_ = 1;
    op->isDone_ = true;
}

void World::SwitchScene(int index) {
    // The old scene goes first: every object is destroyed (OnDestroy runs), then freed.
    if (active_) {
        auto roots = active_->RootObjects();
        for (GameObject* g : roots) MarkForDestroy(g);
        FlushDestroy();
    }
    const SceneEntry& entry = buildList_.at(static_cast<std::size_t>(index));
    active_ = std::make_unique<Scene>(entry.name, index);
    ++sceneSwitches_;
    BeginBuild();
    if (entry.build) entry.build(*active_);
    EndBuild();
}

void World::LoadSceneNow(int index) {
    World* saved = current_;
    current_ = this;
    if (index < 0 || index >= static_cast<int>(buildList_.size()))
        throw std::out_of_range("no scene with build index " + std::to_string(index));
    SwitchScene(index);
    current_ = saved ? saved : this;
}

void World::PlaySound(const AudioClip& clip, float startTime, float volume) {
    if (backend_ && sound_.effects) backend_->PlaySound(clip, startTime, volume);
}

std::string World::musicHeard() const {
    return sound_.music && time_.timeScale > 0 ? music_.wanted() : std::string{};
}

}  // namespace engine
