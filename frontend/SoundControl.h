#pragma once
// The sound control: two toggle buttons, music on/off and effects on/off. The settings belong to
// the world, so one choice holds for the whole run, across scenes, wherever the control is
// shown (the menu, the pause overlay); nothing is written to files. Each button shows the
// current state in its caption, and is dimmed while its sound is off.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"

class SoundToggle : public engine::Behaviour {
  public:
    enum class Setting { Music, Effects };
    Setting setting = Setting::Music;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> picture;

    static bool IsOn(Setting setting);
    static void Set(Setting setting, bool on);
    // The button's action.
    void Toggle() { Set(setting, !IsOn(setting)); }
    // The caption for a state, e.g. "音乐 开".
    static const char* Caption(Setting setting, bool on);

  protected:
    // Shown every frame: a script, or the same control in another place, may change it.
    void LateUpdate() override;

  private:
    // The label as last found showing its caption: while it is the same label (its attachment
    // number), at the same text version, for the same setting and state, it still does.
    const engine::Text* captioned_ = nullptr;
    std::uint64_t captionedSeq_ = 0;
    unsigned captionedVersion_ = 0;
    Setting captionedSetting_ = Setting::Music;
    bool captionedOn_ = false;
};

namespace widgets {

// The control under `parent`: "SoundControl" with "MusicToggle" and "EffectsToggle" side by
// side, placed at `position` from `anchor` (its pivot on the same corner).
engine::GameObject* SoundControl(engine::Transform* parent, engine::Vec2 anchor,
                                 engine::Vec2 position);

}  // namespace widgets
