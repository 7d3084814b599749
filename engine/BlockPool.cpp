#include "engine/BlockPool.h"

#include <array>
#include <mutex>

namespace engine::blocks::detail {
namespace {

// Fresh blocks are cut from chunks of this size (at least one block each).
constexpr std::size_t kChunkBytes = 16 * 1024;

using Heads = std::array<FreeBlock*, kClasses>;

// The lists of threads that have ended, for the threads after them. Never destroyed: a block
// may still be freed while the process exits.
struct Orphans {
    std::mutex mutex;
    Heads heads{};
};

Orphans& orphans() {
    static Orphans* const o = new Orphans;
    return *o;
}

thread_local bool t_ended = false;

void Splice(FreeBlock*& into, FreeBlock* list) {
    if (!list) return;
    FreeBlock* tail = list;
    while (tail->next) tail = tail->next;
    tail->next = into;
    into = list;
}

// Hands this thread's lists over when the thread ends; from then on its calls take the slow
// path (every head is null) and use the shared lists.
struct EndOfThread {
    bool armed = false;
    ~EndOfThread() {
        Orphans& o = orphans();
        std::lock_guard<std::mutex> lock(o.mutex);
        for (std::size_t c = 0; c < kClasses; ++c) {
            Splice(o.heads[c], t_heads[c]);
            t_heads[c] = nullptr;
        }
        t_ended = true;
    }
};
thread_local EndOfThread t_guard;

// Refills an empty list: the ended threads' blocks of this class first, else a fresh chunk.
FreeBlock* Refill(std::size_t c) {
    {
        Orphans& o = orphans();
        std::lock_guard<std::mutex> lock(o.mutex);
        if (FreeBlock* list = o.heads[c]) {
            o.heads[c] = nullptr;
            return list;
        }
    }
    const std::size_t block = (c + 1) * kGranule;
    const std::size_t count = kChunkBytes / block;
    auto* chunk = static_cast<unsigned char*>(::operator new(block* count));
    FreeBlock* list = nullptr;
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * block);
        b->next = list;
        list = b;
    }
    return list;
}

}  // namespace

void* AllocateSlow(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (t_ended) {
        // A thread-local's destructor allocating after the hand-over: served from the
        // shared lists.
        Orphans& o = orphans();
        std::lock_guard<std::mutex> lock(o.mutex);
        if (FreeBlock* b = o.heads[c]) {
            o.heads[c] = b->next;
            return b;
        }
        return ::operator new((c + 1) * kGranule);
    }
    t_guard.armed = true;  // makes sure the hand-over runs when this thread ends
    FreeBlock* b = Refill(c);
    t_heads[c] = b->next;
    return b;
}

void FreeSlow(void* p, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    auto* b = static_cast<FreeBlock*>(p);
    if (t_ended) {
        Orphans& o = orphans();
        std::lock_guard<std::mutex> lock(o.mutex);
        b->next = o.heads[c];
        o.heads[c] = b;
        return;
    }
    t_guard.armed = true;  // a thread that only frees hands its lists over too
    b->next = nullptr;
    t_heads[c] = b;
}

}  // namespace engine::blocks::detail
