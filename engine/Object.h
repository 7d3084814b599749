#pragma once
// Base of everything the engine frees on its own schedule (objects, transforms, components),
// and Ref<T>, the weak handle that reads as empty once its target has been freed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>

#include "engine/BlockPool.h"

namespace engine {

class Object {
  public:
    Object() = default;
    virtual ~Object() {
        if (token_) ++watchedFreed_;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects and components come and go by the hundred with every scene: they live in the
    // engine's block pool. The delete of an object passes the size of its own class.
    static void* operator new(std::size_t size) { return blocks::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { blocks::Free(p, size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(p, align);
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }

    // Expires when this object is freed; Ref and Callback watch it. Made on first use: most
    // objects of a scene are never watched, and a scene has hundreds.
    std::weak_ptr<const void> LifeToken() const {
        if (!token_) token_ = std::allocate_shared<char>(blocks::Allocator<char>{}, 0);
        return token_;
    }

    // Watched objects (those that gave out a life token) freed on this thread so far. A world
    // and its objects live on one thread: while this stays the same, every handle that read as
    // live still does, and one look replaces a check of each.
    static std::uint64_t WatchedFreed() { return watchedFreed_; }

  private:
    static inline thread_local std::uint64_t watchedFreed_ = 0;
    mutable std::shared_ptr<char> token_;
};

namespace detail {
// Debug builds: reports "engine::Ref<T> dereferenced while empty" with T's name and aborts.
[[noreturn]] void EmptyRefDereferenced(const std::type_info& pointerType);

template <typename T>
const Object* AsObject(T* p) {
    if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
        return static_cast<const Object*>(p);
    } else {
        static_assert(std::is_polymorphic_v<T>, "Ref<T> of a non-Object needs a polymorphic T");
        return dynamic_cast<const Object*>(p);
    }
}
}  // namespace detail

// A weak handle to an engine object (or to an interface an engine object implements).
// Reads as empty once the target is freed; never dangles.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            if (const Object* o = detail::AsObject(p)) {
                ptr_ = p;
                token_ = o->LifeToken();
            }
        }
    }
    template <typename U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    // An empty handle must not be dereferenced; debug builds stop there, naming the type.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    // A live token is only ever taken with a non-null pointer: the token alone answers.
    explicit operator bool() const { return !token_.expired(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // The handle was made from `p` (live or not): for telling whether it was pointed elsewhere.
    bool MadeFrom(const T* p) const { return ptr_ == p; }

  private:
    T* Checked() const {
        T* p = get();
#ifndef NDEBUG
        if (!p) detail::EmptyRefDereferenced(typeid(T*));
#endif
        return p;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace engine
