#pragma once
// Tracked<T>: a horse's number or flag that reports its changes. It reads as the plain value;
// assigning a different value gives the owner's change stamp a new value, so that whoever
// redraws or recomputes from the horse can skip a horse that did not change.
#include <cstdint>
#include <ostream>

#include <fmt/format.h>

namespace horsechanges {

// A stamp no change of any horse has taken before (one count for the whole process: two horses
// never share a stamp, whatever thread they live on).
std::uint64_t NextStamp();

}  // namespace horsechanges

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
            *stamp_ = horsechanges::NextStamp();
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
