#pragma once
// A clickable picture. Click actions are persistent (authored with the scene) or added at run
// time; RemoveAllListeners removes only the run-time ones.
#include <functional>
#include <vector>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class ButtonClickedEvent {
  public:
    void AddPersistentListener(std::function<void()> action) {
        persistent_.push_back(std::move(action));
    }
    void AddListener(Callback<> action) { runtime_.Add(std::move(action)); }
    void RemoveListener(const Callback<>& action) { runtime_.Remove(action); }
    void RemoveAllListeners() { runtime_.Clear(); }
    std::size_t runtimeCount() const { return runtime_.Size(); }
    std::size_t persistentCount() const { return persistent_.size(); }
    // Persistent actions first, then the run-time ones.
    void Invoke() const;

  private:
    std::vector<std::function<void()>> persistent_;
    CallbackList<> runtime_;
};

class Button : public Behaviour,
               public IPointerClickHandler,
               public IPointerDownHandler,
               public IPointerUpHandler {
  public:
    ButtonClickedEvent onClick;
    bool interactable = true;
    bool pressed() const { return pressed_; }
    void OnPointerClick(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

  private:
    bool pressed_ = false;
};

}  // namespace engine
