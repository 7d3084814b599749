#pragma once
// The tables of the event bus. Each event id carries one callback signature, fixed by its first
// use (registration, removal or raise); a call with another signature is refused with a warning.
// A raise calls the listeners present when it began, in order of registration.
#include <any>
#include <map>
#include <typeindex>

#include "engine/Callback.h"
#include "engine/Log.h"
#include "services/EEvent.h"
#include "services/TypeName.h"

namespace Services {

namespace detail {
template <typename T>
struct IsCallback : std::false_type {};
template <typename... Args>
struct IsCallback<engine::Callback<Args...>> : std::true_type {
    using List = engine::CallbackList<Args...>;
};
}  // namespace detail

class EventSystemCore {
  public:
    // The declared signature of each id: the exact engine::Callback<...> type.
    std::map<EEvent, std::type_index> typeDict;
    // The listeners of each id: an engine::CallbackList of the declared signature.
    std::map<EEvent, std::any> eventDict;

    // Declares the id with Signature if it is undeclared; true if Signature is the declared one.
    template <typename Signature>
    bool Check(EEvent eEvent) {
        auto it = typeDict.find(eEvent);
        if (it == typeDict.end()) {
            CreateEvent<Signature>(eEvent);
            return true;
        }
        if (it->second != std::type_index(typeid(Signature))) {
            engine::Log::Warning("响应方法的类型不符合事件所要求的类型,事件名为{0}", eEvent);
            return false;
        }
        return true;
    }

    // Declares the id with Signature, which must be an engine::Callback type.
    template <typename Signature>
    void CreateEvent(EEvent eEvent) {
        if constexpr (!detail::IsCallback<Signature>::value) {
            engine::Log::Warning("{0}不是Delegate的子类",
                                 QualifiedName(std::type_index(typeid(Signature))));
        } else {
            if (eventDict.contains(eEvent)) {
                engine::Log::Warning("名为{0}的事件已存在", eEvent);
                return;
            }
            typeDict.insert_or_assign(eEvent, std::type_index(typeid(Signature)));
            eventDict.insert_or_assign(eEvent,
                                       std::any(typename detail::IsCallback<Signature>::List{}));
        }
    }

    template <typename... Args>
    void AddListener(EEvent eEvent, engine::Callback<Args...> callBack) {
        if (auto* list = Listeners<Args...>(eEvent)) list->Add(std::move(callBack));
    }

    // Removes the last registration equal to callBack; nothing happens if there is none.
    template <typename... Args>
    void RemoveListener(EEvent eEvent, const engine::Callback<Args...>& callBack) {
        if (auto* list = Listeners<Args...>(eEvent)) list->Remove(callBack);
    }

    template <typename... Args>
    void Invoke(EEvent eEvent, Args... args) {
        // CallbackList::Invoke works on a copy: listeners may change the list during the raise.
        if (auto* list = Listeners<Args...>(eEvent)) list->Invoke(args...);
    }

  private:
    // The id's list after a successful Check, or null.
    template <typename... Args>
    engine::CallbackList<Args...>* Listeners(EEvent eEvent) {
        if (!Check<engine::Callback<Args...>>(eEvent)) return nullptr;
        auto it = eventDict.find(eEvent);
        if (it == eventDict.end()) return nullptr;
        return std::any_cast<engine::CallbackList<Args...>>(&it->second);
    }
};

}  // namespace Services
