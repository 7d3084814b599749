#pragma once
// PauseMenu: the overlay of a paused match ("已暂停" with 继续, 重新开始 and 返回菜单). It shows
// while the GameManager is paused, whichever control paused it; Escape and the phone's back key
// pause and resume. 重新开始 plays the same match scene again, 返回菜单 goes to the menu, both
// through the scene controller, leaving nothing of the match behind.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "frontend/GameManager.h"

class PauseMenu : public engine::Behaviour {
  public:
    // The keys that open and close the overlay: Escape, and the back key of a phone.
    static constexpr const char* kKeys[] = {"Escape", "AC Back"};

    engine::Ref<GameManager> manager;
    engine::Ref<engine::GameObject> overlay;

    bool shown() const;
    void Toggle();
    void Resume();
    void Restart();
    void Quit();

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Show(bool on);
    void OnPaused() { Show(true); }
    void OnResumed() { Show(false); }
};
