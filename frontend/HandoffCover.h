#pragma once
// HandoffCover: between two players at one device, a full-screen cover that hides the board
// whenever the turn passes to the other side, until that side taps it ("请把手机交给B队 ·
// 轻触继续"). A face-down horse stays under the cover for as long as any of it can be seen: a tap
// during its fade is remembered and the cover lifts once the fade is over. Against the computer the
// cover never shows. The component sits on an active object above the cover, so that it hears
// the turns while the cover is hidden and takes the taps on it.
#include <string>

#include "battle/BattleTypes.h"
#include "battle/GameCore.h"
#include "battle/RoadManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "services/EventSystem.h"

class HandoffCover : public engine::Behaviour, public engine::IPointerClickHandler {
  public:
    engine::Ref<engine::GameObject> cover;
    engine::Ref<engine::Text> label;
    // The cover's picture, tinted dark in the colour of the side that takes the device.
    engine::Ref<engine::Image> back;
    static constexpr engine::Rgba kTintA{0.04f, 0.07f, 0.2f, 1};
    static constexpr engine::Rgba kTintB{0.2f, 0.05f, 0.05f, 1};

    static std::string CoverText(Team next);

    bool shown() const;
    // The side the device goes to while the cover is up.
    Team next() const { return next_; }
    // What a tap on the cover does.
    void Tap();
    // A face-down horse on the board can still be seen (it is fading out).
    bool FaceDownVisible() const;

    void OnPointerClick(const engine::PointerEventData& e) override;

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnNextRound(Team team, int round);
    void Show(Team next);
    engine::Ref<Services::EventSystem> bus_;
    engine::Ref<GameCore> core_;
    engine::Ref<RoadManager> roads_;
    // The side whose turn it was when the last turn passed.
    Team current_ = Team::A;
    Team next_ = Team::None;
    bool tapped_ = false;
};
