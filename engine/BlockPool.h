#pragma once
// Memory for the engine's small, short-lived blocks: objects, components and their lists.
// A scene builds and frees hundreds of them at once, which the general allocator serves slowly
// (its per-size caches hold a few blocks each). Here every thread keeps a free list per size
// class; a block freed on another thread simply joins that thread's list, and the memory behind
// the lists is kept for reuse, so a run's footprint is its busiest moment. Blocks above the
// largest class go to the general allocator.
//
// Under AddressSanitizer every block comes from the general allocator, so that a use after
// free of an engine object is still caught.
#include <cstddef>
#include <new>

namespace engine::blocks {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif
#else
inline constexpr bool kPooled = true;
#endif

// The largest block a size class serves.
inline constexpr std::size_t kLargest = 512;

namespace detail {
inline constexpr std::size_t kGranule = 16;  // the general allocator's alignment
inline constexpr std::size_t kClasses = kLargest / kGranule;
struct FreeBlock {
    FreeBlock* next;
};
// This thread's free list per class; a null head sends the call to the slow path, which refills
// it (and, once the thread has handed its lists over at its end, serves from the shared ones).
inline thread_local FreeBlock* t_heads[kClasses] = {};
void* AllocateSlow(std::size_t size);
void FreeSlow(void* p, std::size_t size) noexcept;
inline std::size_t ClassOf(std::size_t size) {
    return (size - 1) / kGranule;
}
}  // namespace detail

inline void* Allocate(std::size_t size) {
    if constexpr (!kPooled) {
        return ::operator new(size);
    } else {
        if (size > kLargest || size == 0) return ::operator new(size);
        detail::FreeBlock*& head = detail::t_heads[detail::ClassOf(size)];
        if (detail::FreeBlock* b = head) {
            head = b->next;
            return b;
        }
        return detail::AllocateSlow(size);
    }
}

// `size` must be the size the block was allocated with.
inline void Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if constexpr (!kPooled) {
        ::operator delete(p);
    } else {
        if (size > kLargest || size == 0) {
            ::operator delete(p);
            return;
        }
        detail::FreeBlock*& head = detail::t_heads[detail::ClassOf(size)];
        if (head) {
            auto* b = static_cast<detail::FreeBlock*>(p);
            b->next = head;
            head = b;
            return;
        }
        detail::FreeSlow(p, size);
    }
}

// A standard allocator over the pool, for the engine's small per-object lists.
template <typename T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine::blocks
