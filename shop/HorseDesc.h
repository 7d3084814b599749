#pragma once
// HorseDesc: the tooltip box of one horse (beside its Horse on every horse template): the kind's
// name and the description of its ability, shown next to the horse while the pointer rests on
// its lane marker in the shopping phase. Face-down horses show nothing.
#include <memory>
#include <string>

#include "battle/BattleTypes.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class Horse;
class HorseFactory;

class HorseDesc : public engine::Behaviour {
  public:
    // Name of the box template ("Root" with "Bg/Text", on a world-space canvas).
    static constexpr const char* kTemplateName = "HorseDescCanvas";
    // Shown when a kind has no description.
    static constexpr const char* kNoSkill = "无特殊技能";

    // The box template; set by the horse template's layout (see BoxTemplate).
    std::shared_ptr<const engine::Template> descCanvas;
    engine::Ref<engine::RectTransform> root;
    engine::Ref<engine::Text> text;
    engine::Ref<HorseFactory> factory;
    engine::Ref<Horse> horse;
    EHorse type = EHorse::None;

    // The horse's side (None without a horse).
    Team team() const;

    // Shows the box next to the horse, unless the horse is face down. Team B's box extends to
    // the left, towards the board's centre.
    void EnableDesc();
    void DisableDesc();

    // The rich text of the box for a kind and its description.
    static std::string DescText(EHorse type, const std::string& description);
    // The box template, registered under kTemplateName on first use in the running world.
    static std::shared_ptr<const engine::Template> BoxTemplate();

  protected:
    void Awake() override;
    void Start() override;
};
