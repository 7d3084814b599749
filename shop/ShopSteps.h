#pragma once
// The steps that the shop of the standard match (ShopManager) and the random-mode repository
// (RepoManager) take alike: the slide of the card panel, the open button's shop and cancel modes,
// making a bought horse and handing it to the putter, and the computer's purchase. Each shop
// keeps its own fields and turn rules and calls these with them.
#include <string_view>
#include <vector>

#include "battle/BattleTypes.h"
#include "engine/Audio.h"
#include "engine/Callback.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class Horse;
class HorseFactory;
class PlayerInfo;
class RoadManager;
class StatusFactory;

namespace Shop {

class HorsePutter;

// The component T on the object at `path` under `root`, or null.
template <typename T>
T* ComponentAt(engine::Transform* root, std::string_view path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// Plays a shop sound from 0.2 s into its clip (the purchase and the slide-in sounds).
void PlayShopSound(engine::AudioSource* sound);

// The guard and flags of ShowShop (`show` true) and HideShop: false, changing nothing, when the
// panel already is in that state or a slide is running; otherwise sets `ifShow` to `show`, sets
// `ifAnim`, shows or hides the close buttons, and returns true: the caller starts the slide.
bool BeginSlide(bool show, bool& ifShow, bool& ifAnim,
                const std::vector<engine::Ref<engine::Button>>& hideShopButtons);

// One slide of the panel in `steps` physics steps, between -height (hidden) and 0 (shown); the
// slide in first plays `enter`. While the game is paused the steps run on real time instead, so a
// slide always finishes. The panel sliding out lets the pointer through to what lies under it
// (the open button and its undo). Clears `ifAnim` at the end. `ifAnim` belongs to the behaviour
// the routine runs on, which it never outlives.
engine::Routine SlidePanel(engine::Ref<engine::RectTransform> panel, float height, int steps,
                           bool in, engine::Ref<engine::AudioSource> enter, bool& ifAnim);

// The end of the shopping phase: the open button stops taking clicks and looks inactive.
void EndShopping(const engine::Ref<engine::Button>& openButton);

// The open button's picture holder, or null.
engine::Image* ButtonImage(const engine::Ref<engine::Button>& button);
// Shop mode: the run-time actions are removed, `showShop` becomes the only one, the picture is
// `shopTex`.
void SetShopMode(const engine::Ref<engine::Button>& button,
                 std::shared_ptr<const engine::Texture> shopTex, engine::Callback<> showShop);
// Cancel mode: the picture is `cancelTex` and `undo` runs after the actions already there.
void SetCancelMode(const engine::Ref<engine::Button>& button,
                   std::shared_ptr<const engine::Texture> cancelTex, engine::Callback<> undo);

// The services a bought horse is made with.
struct HorseMaker {
    HorseFactory* horseFactory;
    StatusFactory* statusFactory;
    RoadManager* roadManager;

    // A copy of the kind's template under the buyer's holder, with its team, the status factory
    // and its skill initialised. Throws std::runtime_error when the kind has no usable template.
    Horse* Make(EHorse type, PlayerInfo& buyer, Team team) const;
};

// Puts a freshly bought horse at the pointer and hands it to the putter, which hides it.
void HoldAtPointer(Horse* horse, HorsePutter* putter);
// Destroys the horse the putter holds, if any; the putter then holds nothing.
void DropHeldHorse(HorsePutter* putter);

// The computer's purchase: refused with its warning (and false) when the buyer's coins are below
// `price` or lane `num` does not exist or its end for `team` is taken, before anything is spent.
// Otherwise plays `buy` (when given), pays, notes the kind in ownHorses, logs the purchase and
// returns the lane's answer to the new horse.
bool AIPurchase(const HorseMaker& maker, PlayerInfo& buyer, Team team, EHorse type, int price,
                int num, engine::AudioSource* buy);

}  // namespace Shop
