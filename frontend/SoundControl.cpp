/*
 * Builds the music and effects buttons and keeps them showing the sound settings. The settings
 * live in the current World, not in the toggles, so LateUpdate reads them back every frame and a
 * change made elsewhere shows too. SoundControl wires each button's click to its SoundToggle.
 */
#include "frontend/SoundControl.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/Widgets.h"

namespace {
constexpr engine::Vec2 kToggleSize{220, 124};
constexpr float kGap = 16;
constexpr float kFontSize = 36;
// A sound that is off: its button is drawn dimmed (the caption keeps a 5:1 contrast on it).
constexpr engine::Rgba kDimmed{0.55f, 0.55f, 0.6f, 1};
}  // namespace

bool SoundToggle::IsOn(Setting setting) {
    const engine::SoundSettings& s = engine::World::current().sound();
    return setting == Setting::Music ? s.music : s.effects;
}

void SoundToggle::Set(Setting setting, bool on) {
    engine::SoundSettings& s = engine::World::current().sound();
    (setting == Setting::Music ? s.music : s.effects) = on;
}

const char* SoundToggle::Caption(Setting setting, bool on) {
    if (setting == Setting::Music) return on ? "音乐 开" : "音乐 关";
    return on ? "音效 开" : "音效 关";
}

void SoundToggle::LateUpdate() {
    const bool on = IsOn(setting);
    // The caption is looked at again only when the label, its text, the setting or its state has
    // changed. The creation number is compared as well as the pointer, since a new label may get
    // the address of a destroyed one.
    if (engine::Text* text = label.get();
        text && (text != captioned_ || text->creationSeq() != captionedSeq_ ||
                 text->version() != captionedVersion_ || setting != captionedSetting_ ||
                 on != captionedOn_)) {
        if (text->text() != Caption(setting, on)) text->SetText(Caption(setting, on));
        captioned_ = text;
        captionedSeq_ = text->creationSeq();
        // Read after SetText, so that this write does not count as a change in the next frame.
        captionedVersion_ = text->version();
        captionedSetting_ = setting;
        captionedOn_ = on;
    }
    if (engine::Image* image = picture.get()) image->color = on ? widgets::kClear : kDimmed;
}

namespace widgets {

engine::GameObject* SoundControl(engine::Transform* parent, engine::Vec2 anchor,
                                 engine::Vec2 position) {
    // 2 * 220 + 16 = 456 wide. The buttons' centres lie (220 + 16) / 2 = 118 to either side of the
    // middle, which leaves the gap of 16 between their edges.
    const engine::Vec2 size{2 * kToggleSize.x + kGap, kToggleSize.y};
    engine::GameObject* control = Rect("SoundControl", parent, anchor, position, size, anchor);
    const struct {
        const char* name;
        SoundToggle::Setting setting;
        float x;
    } toggles[] = {
        {"MusicToggle", SoundToggle::Setting::Music, -(kToggleSize.x + kGap) / 2},
        {"EffectsToggle", SoundToggle::Setting::Effects, (kToggleSize.x + kGap) / 2},
    };
    for (const auto& t : toggles) {
        // The caption is made from the present state, so it is right even before the first
        // LateUpdate.
        const bool on = SoundToggle::IsOn(t.setting);
        engine::Button* button =
            MakeButton(t.name, control->transform(), {0.5f, 0.5f}, {t.x, 0}, kToggleSize, "Button",
                       SoundToggle::Caption(t.setting, on), kFontSize, nullptr);
        auto* toggle = button->gameObject()->AddComponent<SoundToggle>();
        toggle->setting = t.setting;
        toggle->picture = button->GetComponent<engine::Image>();
        // Found by its name: without a child called "Text" the label stays empty and LateUpdate
        // leaves the caption alone.
        if (engine::Transform* text = button->transform()->Find("Text"))
            toggle->label = text->gameObject()->GetComponent<engine::Text>();
        // The listener holds a reference that is tested at each click, not a bare pointer to the
        // toggle.
        engine::Ref<SoundToggle> ref(toggle);
        button->onClick.AddPersistentListener([ref] {
            if (SoundToggle* s = ref.get()) s->Toggle();
        });
    }
    return control;
}

}  // namespace widgets
