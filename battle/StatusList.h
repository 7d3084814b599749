#pragma once
// StatusList: the statuses a horse holds, in the order they were added. Anyone reads it; only
// the horse changes it (its AddStatus, RemoveStatus and ClearStatus), so that every change is
// counted in the horse's change stamp and the kinds held are known without a walk.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Status.h"

class StatusList {
  public:
    using Item = std::shared_ptr<const Status>;
    using const_iterator = std::vector<Item>::const_iterator;

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const Item& operator[](std::size_t i) const { return items_[i]; }

    // The kinds held, as StatusBits.
    std::uint32_t held() const { return held_; }
    // Some status is temporary, or has a lifetime that may make it temporary.
    bool mayClear() const { return clearable_ > 0; }

  private:
    friend class Horse;
    void Add(std::shared_ptr<Status> status) {
        held_ |= StatusBit(status->statusTag);
        if (status->ifTmp || status->Timer()) ++clearable_;
        items_.push_back(std::move(status));
    }
    // Removes every status for which `drop` holds; true if any went.
    template <typename Pred>
    bool RemoveIf(Pred drop) {
        const std::size_t before = items_.size();
        std::erase_if(items_, drop);
        if (items_.size() == before) return false;
        Recount();
        return true;
    }
    void Recount() {
        held_ = 0;
        clearable_ = 0;
        for (const Item& s : items_) {
            held_ |= StatusBit(s->statusTag);
            if (s->ifTmp || s->Timer()) ++clearable_;
        }
    }

    std::vector<Item> items_;
    std::uint32_t held_ = 0;
    std::uint32_t clearable_ = 0;
};
