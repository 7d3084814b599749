#pragma once
// Callback: a receiver and a handler, equal when both are equal (a freshly built callback for the
// same receiver and method equals the one registered earlier). CallbackList: invoked in order of
// addition on a snapshot taken when the invocation begins; removal takes the last occurrence.
// A callback whose receiver is an engine object that has been freed is skipped, never called.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/Object.h"

namespace engine {

template <typename... Args>
class Callback {
  public:
    Callback() = default;

    // A member function of a receiver.
    template <typename R>
    Callback(R* receiver, void (R::*method)(Args...))
        : receiver_(receiver), handlerType_(&typeid(method)) {
        static_assert(sizeof(method) <= sizeof(handlerKey_));
        std::memcpy(handlerKey_.data(), &method, sizeof(method));
        fn_ = [receiver, method](Args... args) { (receiver->*method)(args...); };
        Watch(receiver);
    }

    // A free function.
    Callback(void (*fn)(Args...)) : handlerType_(&typeid(fn)) {
        std::memcpy(handlerKey_.data(), &fn, sizeof(fn));
        fn_ = fn;
    }

    // Any callable, identified by its receiver and a key chosen by the caller.
    template <typename R, typename F>
    static Callback Bind(R* receiver, std::size_t key, F&& f) {
        Callback c;
        c.receiver_ = receiver;
        c.handlerType_ = &typeid(std::size_t);
        std::memcpy(c.handlerKey_.data(), &key, sizeof(key));
        c.fn_ = std::forward<F>(f);
        c.Watch(receiver);
        return c;
    }

    // A lambda with no identity: equal only to copies of itself.
    template <typename F>
    requires(std::is_invocable_v<F, Args...> && !std::is_pointer_v<std::decay_t<F>> &&
             !std::is_same_v<std::decay_t<F>, Callback>) explicit Callback(F&& f)
        : fn_(std::forward<F>(f)) {
        static int uniqueTag;
        receiver_ = &uniqueTag;
        handlerType_ = &typeid(F);
        auto id = nextAnonymousId();
        std::memcpy(handlerKey_.data(), &id, sizeof(id));
    }

    void operator()(Args... args) const {
        if (watching_ && receiverToken_.expired()) return;
        if (fn_) fn_(args...);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* receiver() const { return receiver_; }

    bool operator==(const Callback& o) const {
        return receiver_ == o.receiver_ && handlerType_ && o.handlerType_ &&
               *handlerType_ == *o.handlerType_ && handlerKey_ == o.handlerKey_;
    }

  private:
    static std::size_t nextAnonymousId() {
        static std::atomic<std::size_t> next{0};
        return ++next;
    }
    template <typename R>
    void Watch(R* receiver) {
        if constexpr (std::is_base_of_v<Object, R>) {
            if (receiver) {
                receiverToken_ = static_cast<const Object*>(receiver)->LifeToken();
                watching_ = true;
            }
        } else if constexpr (std::is_polymorphic_v<R>) {
            if (auto* o = dynamic_cast<const Object*>(receiver)) {
                receiverToken_ = o->LifeToken();
                watching_ = true;
            }
        }
    }

    const void* receiver_ = nullptr;
    const std::type_info* handlerType_ = nullptr;
    std::array<unsigned char, 16> handlerKey_{};
    std::function<void(Args...)> fn_;
    std::weak_ptr<const void> receiverToken_;
    bool watching_ = false;
};

template <typename... Args>
class CallbackList {
  public:
    void Add(Callback<Args...> cb) { list_.push_back(std::move(cb)); }
    // Removes the last occurrence of an equal callback; true if one was removed.
    bool Remove(const Callback<Args...>& cb) {
        for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
            if (*it == cb) {
                list_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    void Clear() { list_.clear(); }
    bool Empty() const { return list_.empty(); }
    std::size_t Size() const { return list_.size(); }
    bool Contains(const Callback<Args...>& cb) const {
        return std::find(list_.begin(), list_.end(), cb) != list_.end();
    }
    void Append(const CallbackList& other) {
        list_.insert(list_.end(), other.list_.begin(), other.list_.end());
    }
    // Calls the callbacks present when the call begins, in order of addition.
    void Invoke(Args... args) const {
        if (list_.empty()) return;
        auto snapshot = list_;
        for (const auto& cb : snapshot) cb(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    std::vector<Callback<Args...>> list_;
};

}  // namespace engine
