#pragma once
// Tracked<T>: a number or flag of the battle (a horse's numbers and hiding flag, a skill's silence)
// that reports its changes. It reads as the plain value; assigning a different value gives the
// owner's change stamp a new value, so that whoever redraws or recomputes from it can skip what
// did not change.
#include <cstdint>
#include <ostream>

#include <fmt/format.h>

namespace changestamps {

// A stamp no change has taken before (one count for the whole process: two owners never share a
// stamp, whatever thread they live on).
std::uint64_t Next();
// The stamp given last on this thread (0 before the first). A world and its objects live on one
// thread: while this stays the same, nothing tracked in that world changed.
std::uint64_t Latest();

}  // namespace changestamps

template <typename T>
class Tracked {
  public:
    // `stamp` is the owner's change stamp; it outlives this field (both are members of the owner).
    Tracked(std::uint64_t& stamp, T value) : stamp_(&stamp), value_(value) {}
    // A copy would report to the wrong owner; assigning one field from another copies the value.
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked& other) { return *this = other.value_; }

    Tracked& operator=(T value) {
        if (value != value_) {
            value_ = value;
            *stamp_ = changestamps::Next();
        }
        return *this;
    }
    Tracked& operator+=(T d) { return *this = static_cast<T>(value_ + d); }
    Tracked& operator-=(T d) { return *this = static_cast<T>(value_ - d); }

    operator T() const { return value_; }
    T get() const { return value_; }

    friend std::ostream& operator<<(std::ostream& os, const Tracked& v) { return os << v.value_; }

  private:
    std::uint64_t* stamp_;
    T value_;
};

template <typename T>
struct fmt::formatter<Tracked<T>> : fmt::formatter<T> {
    auto format(const Tracked<T>& v, fmt::format_context& ctx) const {
        return fmt::formatter<T>::format(v.get(), ctx);
    }
};
