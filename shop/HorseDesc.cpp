#include "shop/HorseDesc.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "battle/Horse.h"
#include "battle/HorseFactory.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeepOnScreen.h"
#include "services/ServiceLocator.h"

namespace {

// The box in canvas units (about 67 to a world unit, so the 20 unit body text is drawn 30 px
// tall at 1080p and the kind's name 37 px); team A's pivot is its left middle, so the box
// extends to the right of the horse, towards the board's centre.
constexpr engine::Vec2 kBoxSize{440, 160};
constexpr float kCanvasScale = 0.015f;
constexpr int kBoxSortingOrder = 50;

engine::GameObject* BuildBox(engine::Transform* parent) {
    engine::World& world = engine::World::current();
    world.BeginBuild();
    engine::GameObject* canvasObj = engine::GameObject::Create(HorseDesc::kTemplateName, parent);
    canvasObj->transform()->SetLocalScale({kCanvasScale, kCanvasScale, 1});
    canvasObj->AddComponent<engine::RectTransform>()->SetSizeDelta({0, 0});
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas->sortingOrder = kBoxSortingOrder;

    engine::GameObject* root = engine::GameObject::Create("Root", canvasObj->transform());
    root->AddComponent<engine::RectTransform>()->Set({0.5f, 0.5f}, {0, 0}, kBoxSize, {0, 0.5f});
    engine::GameObject* bg = engine::GameObject::Create("Bg", root->transform());
    bg->AddComponent<engine::RectTransform>()->Stretch();
    auto* image = bg->AddComponent<engine::Image>();
    image->texture = engine::Resources::LoadTexture("TooltipBox");
    // The light box darkened, so that the descriptions' coloured words stand out.
    image->color = {0.17f, 0.15f, 0.22f, 1};
    image->SetRaycastTarget(false);
    engine::GameObject* label = engine::GameObject::Create("Text", bg->transform());
    auto* rt = label->AddComponent<engine::RectTransform>();
    rt->Stretch();
    rt->SetSizeDelta({-44, -36});
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 20;
    text->color = {1, 0.97f, 0.9f, 1};
    text->alignment = engine::TextAnchor::UpperLeft;
    root->SetActive(false);
    world.EndBuild();
    return canvasObj;
}

}  // namespace

std::shared_ptr<const engine::Template> HorseDesc::BoxTemplate() {
    if (auto tpl = engine::Resources::GetTemplate(kTemplateName)) return tpl;
    engine::Resources::RegisterTemplate(kTemplateName, &BuildBox);
    return engine::Resources::GetTemplate(kTemplateName);
}

std::string HorseDesc::DescText(EHorse type, const std::string& description) {
    return engine::Log::Format(
               "<align=center><size=25><color=orange>{0}</color></size></align><size=30%>\n"
               "<size=100%>",
               type) +
           (description.empty() ? std::string(kNoSkill) : description);
}

Team HorseDesc::team() const {
    const Horse* h = horse.get();
    return h ? h->horseTeam : Team::None;
}

void HorseDesc::Awake() {
    horse = GetComponent<Horse>();
    if (Horse* h = horse.get()) type = h->type;
    if (!descCanvas) {
        engine::Log::Warning("{0}: 没有提示框模板", type);
        return;
    }
    engine::GameObject* box = engine::GameObject::Instantiate(*descCanvas, transform());
    engine::Transform* rootTrans = box ? box->transform()->Find("Root") : nullptr;
    if (!rootTrans) {
        engine::Log::Warning("{0}: 提示框模板没有Root", type);
        return;
    }
    root = rootTrans->gameObject()->GetComponent<engine::RectTransform>();
    if (engine::Transform* t = rootTrans->Find("Bg/Text"))
        text = t->gameObject()->GetComponent<engine::Text>();
}

void HorseDesc::Start() {
    factory = Services::ServiceLocator::Get<HorseFactory>();
    std::string description;
    if (HorseFactory* f = factory.get()) {
        // A kind missing from the catalogue has no description: it shows "no special skill".
        try {
            description = f->GetHorseDesc(type);
        } catch (const std::out_of_range&) {
        }
    }
    if (engine::Text* t = text.get()) t->SetText(DescText(type, description));
    DisableDesc();
}

void HorseDesc::EnableDesc() {
    Horse* h = horse.get();
    engine::RectTransform* box = root.get();
    if (!h || !box || h->ifHiding) return;
    if (h->horseTeam == Team::B && box->pivot() != engine::Vec2{1, 0.5f}) {
        // Children keep their local placement when a rectangle changes: place them again
        // against the moved rectangle, as they were anchored.
        std::vector<std::pair<engine::RectTransform*, engine::Vec2>> children;
        for (engine::Transform* c : box->transform()->children())
            if (auto* rt = c->gameObject()->GetComponent<engine::RectTransform>())
                children.emplace_back(rt, rt->anchoredPosition());
        box->SetPivot({1, 0.5f});
        for (auto& [rt, pos] : children) rt->SetAnchoredPosition(pos);
    }
    engine::Vec3 at = transform()->position();
    box->transform()->SetPosition({at.x, at.y, box->transform()->position().z});
    box->gameObject()->SetActive(true);
    engine::KeepOnScreen(*box);
}

void HorseDesc::DisableDesc() {
    if (engine::RectTransform* box = root.get()) box->gameObject()->SetActive(false);
}
