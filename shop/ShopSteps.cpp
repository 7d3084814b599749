#include "shop/ShopSteps.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "battle/PlayerInfo.h"
#include "battle/Road.h"
#include "battle/RoadManager.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "shop/HorsePutter.h"

namespace Shop {

void PlayShopSound(engine::AudioSource* sound) {
    if (!sound) return;
    sound->time = 0.2f;
    sound->Play();
}

bool BeginSlide(bool show, bool& ifShow, bool& ifAnim,
                const std::vector<engine::Ref<engine::Button>>& hideShopButtons) {
    if (ifShow == show || ifAnim) return false;
    ifShow = show;
    ifAnim = true;
    for (const auto& b : hideShopButtons)
        if (auto* button = b.get()) button->gameObject()->SetActive(show);
    return true;
}

namespace {

// Lets the pointer through every graphic under a panel for as long as it lives: the panel sliding
// out no longer covers the open button, whose click then still undoes the purchase.
class PointerPass {
  public:
    explicit PointerPass(engine::RectTransform* panel) {
        std::vector<engine::Graphic*> graphics;
        if (panel) panel->gameObject()->GetComponentsInChildren(graphics, true);
        for (engine::Graphic* g : graphics)
            if (g->raycastTarget()) {
                g->SetRaycastTarget(false);
                passed_.emplace_back(g);
            }
    }
    PointerPass(const PointerPass&) = delete;
    PointerPass& operator=(const PointerPass&) = delete;
    ~PointerPass() {
        for (auto& g : passed_)
            if (auto* graphic = g.get()) graphic->SetRaycastTarget(true);
    }

  private:
    std::vector<engine::Ref<engine::Graphic>> passed_;
};

// Waits for the next physics step and yields the number of steps taken (a frame may catch up on
// more than one). While the game is paused there are no physics steps: then one step's length of
// real time counts as a step, so a slide finishes instead of resting part-way until the game
// resumes, whether the pause came before or during the slide.
struct SlideStep {
    const engine::TimeState& time = engine::World::current().time();
    double fixedAt = time.fixedTime;
    double realAt = time.unscaledTime;

    bool await_ready() const noexcept { return false; }
    void await_suspend(engine::Routine::Handle h) {
        engine::WaitUntil([this] {
            return time.fixedTime > fixedAt ||
                   (time.timeScale == 0 &&
                    time.unscaledTime >= realAt + time.fixedDeltaTime - 1e-9);
        }).await_suspend(h);
    }
    int await_resume() const noexcept {
        auto steps = std::lround((time.fixedTime - fixedAt) / time.fixedDeltaTime);
        return steps > 0 ? static_cast<int>(steps) : 1;
    }
};

}  // namespace

engine::Routine SlidePanel(engine::Ref<engine::RectTransform> panel, float height, int steps,
                           bool in, engine::Ref<engine::AudioSource> enter, bool& ifAnim) {
    if (in) PlayShopSound(enter.get());
    std::optional<PointerPass> pass;
    if (!in) pass.emplace(panel.get());
    // The panel is read through its handle in every step: one destroyed mid-slide stops moving.
    float x = panel ? panel->anchoredPosition().x : 0;
    for (int i = 1; i <= steps;) {
        float y = in ? height / static_cast<float>(steps) * static_cast<float>(i) - height
                     : -(height / static_cast<float>(steps)) * static_cast<float>(i);
        if (auto* p = panel.get()) p->SetAnchoredPosition({x, y});
        i += co_await SlideStep();
    }
    ifAnim = false;
    if (auto* p = panel.get()) p->SetAnchoredPosition({x, in ? 0 : -height});
}

void EndShopping(const engine::Ref<engine::Button>& openButton) {
    if (auto* b = openButton.get()) b->interactable = false;
}

engine::Image* ButtonImage(const engine::Ref<engine::Button>& button) {
    auto* b = button.get();
    return b ? b->GetComponent<engine::Image>() : nullptr;
}

void SetShopMode(const engine::Ref<engine::Button>& button,
                 std::shared_ptr<const engine::Texture> shopTex, engine::Callback<> showShop) {
    if (auto* b = button.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(showShop));
    }
    if (auto* image = ButtonImage(button)) image->texture = std::move(shopTex);
}

void SetCancelMode(const engine::Ref<engine::Button>& button,
                   std::shared_ptr<const engine::Texture> cancelTex, engine::Callback<> undo) {
    if (auto* image = ButtonImage(button)) image->texture = std::move(cancelTex);
    if (auto* b = button.get()) b->onClick.AddListener(std::move(undo));
}

Horse* HorseMaker::Make(EHorse type, PlayerInfo& buyer, Team team) const {
    if (!horseFactory) throw std::runtime_error("the shop has no HorseFactory");
    auto tpl = horseFactory->GetHorseObj(type);
    if (!tpl) throw std::runtime_error("no object template for " + std::string(ToText(type)));
    engine::GameObject* obj = engine::GameObject::Instantiate(*tpl, buyer.trans.get());
    Horse* horse = obj ? obj->GetComponent<Horse>() : nullptr;
    if (!horse)
        throw std::runtime_error("the template of " + std::string(ToText(type)) + " has no Horse");
    horse->horseTeam = team;
    horse->Init(statusFactory, roadManager);
    return horse;
}

void HoldAtPointer(Horse* horse, HorsePutter* putter) {
    engine::Vec2 mouse = engine::Input::mousePosition();
    horse->transform()->SetPosition(
        engine::Camera::main()->ScreenToWorldPoint({mouse.x, mouse.y, 10}));
    if (putter) putter->SetHorse(horse);
}

void DropHeldHorse(HorsePutter* putter) {
    if (!putter) return;
    if (Horse* held = putter->HeldHorse()) engine::GameObject::Destroy(held->gameObject());
    putter->cacheHorse = nullptr;
}

bool AIPurchase(const HorseMaker& maker, PlayerInfo& buyer, Team team, EHorse type, int price,
                int num, engine::AudioSource* buy) {
    if (buyer.Coins() < price) {
        engine::Log::Warning("AI购买{0}失败,AI所持有金币:{1},目标价格:{2}", type, buyer.Coins(),
                             price);
        return false;
    }
    // A lane that does not exist, or whose end is taken, is refused before anything is spent.
    Road* road = maker.roadManager ? maker.roadManager->GetRoad(num) : nullptr;
    if (!road || road->GetHorse(team)) {
        engine::Log::Warning("AI购买{0}失败,Road {1}不可放置", type, num);
        return false;
    }
    PlayShopSound(buy);
    buyer.SetCoins(buyer.Coins() - price);
    buyer.ownHorses.push_back(type);
    engine::Log::Info("AI购买{0}成功,剩余金币{1}", type, buyer.Coins());
    return road->SetHorse(maker.Make(type, buyer, team));
}

}  // namespace Shop
