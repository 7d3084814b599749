#include "app/MatchControls.h"

#include "app/MatchOverlays.h"

#include <array>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "frontend/GameManager.h"
#include "frontend/Widgets.h"
#include "shop/HorseDescDetector.h"

namespace fivelanes {
namespace {

using engine::Vec2;
constexpr Vec2 kTopRight{1, 1};
// Icon buttons a finger finds on a phone (44 points at a 390-point screen height), in a row
// along the top right corner.
constexpr Vec2 kIconSize{124, 124};
constexpr float kIconStep = 136;
constexpr float kRowY = -78;
constexpr float kPauseX = -78;
// A speed button that is not the chosen one is drawn dimmed.
constexpr engine::Rgba kDimmed{0.55f, 0.55f, 0.6f, 0.85f};

struct SpeedButton {
    const char* name;
    const char* texture;
    float scale;
    void (GameManager::*choose)();
};
constexpr std::array<SpeedButton, 3> kSpeeds = {{
    {"SpeedHalfButton", "SpeedHalf", 0.5f, &GameManager::SetTimeToHalf},
    {"SpeedNormalButton", "SpeedNormal", 1, &GameManager::SetTimeToNormal},
    {"SpeedDoubleButton", "SpeedDouble", 2, &GameManager::SetTimeToDouble},
}};

}  // namespace

void BuildMatchControls() {
    engine::GameObject::Create("HorseDescDetector")->AddComponent<HorseDescDetector>();

    engine::GameObject* canvas = widgets::OverlayCanvas("ControlCanvas", 5);
    auto* manager = canvas->AddComponent<GameManager>();
    engine::Ref<GameManager> ref(manager);

    // The speed buttons, left of the pause button; the chosen speed is drawn at full colour.
    auto images = std::make_shared<std::array<engine::Ref<engine::Image>, kSpeeds.size()>>();
    auto highlight = [ref, images] {
        GameManager* m = ref.get();
        if (!m) return;
        for (std::size_t i = 0; i < kSpeeds.size(); ++i)
            if (engine::Image* image = (*images)[i].get())
                image->color = kSpeeds[i].scale == m->timeScale ? widgets::kClear : kDimmed;
    };
    float x = kPauseX - kIconStep * static_cast<float>(kSpeeds.size());
    for (std::size_t i = 0; i < kSpeeds.size(); ++i) {
        const SpeedButton& speed = kSpeeds[i];
        engine::Button* button =
            widgets::MakeButton(speed.name, canvas->transform(), kTopRight, {x, kRowY}, kIconSize,
                                speed.texture, "", 0, [ref, choose = speed.choose, highlight] {
                                    if (GameManager* m = ref.get()) (m->*choose)();
                                    highlight();
                                });
        (*images)[i] = button->GetComponent<engine::Image>();
        x += kIconStep;
    }
    highlight();

    // The pause button shows "Pause" while the game runs and "Play" while it is paused.
    engine::Button* pause = widgets::MakeButton("PauseButton", canvas->transform(), kTopRight,
                                                {kPauseX, kRowY}, kIconSize, "Pause", "", 0, [ref] {
                                                    if (GameManager* m = ref.get())
                                                        m->PauseButton();
                                                });
    engine::Ref<engine::Image> pauseImage(pause->GetComponent<engine::Image>());
    auto show = [pauseImage](const char* texture) {
        return engine::Callback<>([pauseImage, texture] {
            if (engine::Image* image = pauseImage.get())
                image->texture = engine::Resources::LoadTexture(texture);
        });
    };
    manager->OnPause.Add(show("Play"));
    manager->OnResume.Add(show("Pause"));

    BuildMatchOverlays();
}

}  // namespace fivelanes
