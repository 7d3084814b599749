/*
 * Builds the help panel from fixed text pages and the horse catalogue. Each page gets a tab whose
 * HelpButton holds the page object, heading and picture; a click calls SetTexture, which fills the
 * shared widgets and swaps the visible page. Text pages come first, then the price pages, and the
 * order of creation is the order of the tabs. Placing the tab row and opening the first page wait
 * until all pages exist.
 */
#include "frontend/HelpPanel.h"

#include <exception>
#include <string>
#include <vector>

#include "battle/HorseAttriSO.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "frontend/HelpButton.h"
#include "frontend/Widgets.h"
#include "shop/HorseDesc.h"

namespace {

using engine::Vec2;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kPanelSize{1720, 980};
constexpr Vec2 kPageSize{1600, 620};
// Heights from the panel's centre, up being positive. The pages, 620 high around -50, span 260 to
// -360: below the heading row and above the close button, whose top is at -383.
constexpr float kTabY = 420;
constexpr float kHeadingY = 330;
constexpr float kPageY = -50;

// One fixed page. The heading and picture go to the panel's shared widgets through HelpButton,
// while the body gets a label of its own inside the page.
struct TextPage {
    const char* tab;
    const char* heading;
    const char* picture;
    const char* body;
};

// The numbers in these texts are written by hand, so a change to the coins, rounds or scoring has
// to be repeated here.
const TextPage kTextPages[] = {
    {"规则", "回合与购买", "shop",
     "A队在棋盘左端，B队在右端，A队先手。每回合一方用金币买一匹马，放在自己一端空着的一路上，"
     "然后轮到对方。\n双方开局各有<color=yellow>10</color>枚金币（电脑的金币由难度决定），最多"
     "<color=yellow>5</color>回合；一方拥有5匹马或金币用完就不再购买。\n双方都不能再买时出现"
     "<color=orange>开始对战</color>按钮，按下后五路同时开战。\n购买阶段按住场上的马，可以查看它"
     "的技能。"},
    {"对战", "五路齐发", "Damage",
     "开战后每一路的两匹马相向奔跑。相遇时<color=yellow>只比攻击力</color>：攻击力高的马击杀对手并"
     "继续前进，攻击力相同则双方僵持。\n马抵达对面终点，为本队得<color=yellow>1</color>分"
     "（冠军得2分）。\n所有路都结束后比赛结束：得分多的一方获胜，得分相同为平局。\n技能和状态会在"
     "战斗中改变攻击力、速度和得分。右上角的按钮可以暂停，或以½×、1×、2×的速度观战。"},
    {"模式", "三种玩法", "deck",
     "<color=orange>双人对战</color>：两人共用一台设备。A队放下的马背面朝上，花掉的金币也被遮住，"
     "直到B队行动后才揭晓。\n<color=orange>人机对战</color>：电脑操控B队，有简单、普通、困难、极难"
     "四个难度。\n<color=orange>随机模式</"
     "color>：你只能从每局随机进货的仓库中购买，电脑则自由购买；"
     "你每赢一局，电脑的难度提升一级，最高为极难。"},
};

// Raw pointers for use while the panel is being built; the click listener, which lives longer,
// keeps a Ref instead.
struct Page {
    engine::GameObject* obj;
    HelpButton* button;
};

// One horse of the catalogue: picture, name, numbers and skill text.
void BuildHorseCard(engine::Transform* page, const horseUnit& unit, Vec2 position) {
    std::string kind(ToText(unit.type));
    engine::GameObject* card = widgets::Rect(kind, page, kCentre, position, {780, 150});
    widgets::Picture(card, "", {0, 0, 0, 0.25f});
    // The icon covers x 10 to 140 of the card, so the texts start at 150.
    widgets::Picture(widgets::Rect("Icon", card->transform(), {0, 0.5f}, {75, 0}, {130, 130}), kind,
                     widgets::kClear, true);
    // Offsets run down from the card's top left corner: the name takes 8 to 52, the description 54
    // to 146 of the card's 150.
    widgets::Label(widgets::Rect("Name", card->transform(), {0, 1}, {150, -8}, {610, 44}, {0, 1}),
                   kind + "<size=85%><color=#d8c49a>    攻击 " + std::to_string(unit.damage) +
                       "   速度 " + std::to_string(unit.speed) + "   价格 " +
                       std::to_string(unit.price) + "</color>",
                   34, widgets::kGold, engine::TextAnchor::MiddleLeft);
    widgets::Label(widgets::Rect("Desc", card->transform(), {0, 1}, {150, -54}, {615, 92}, {0, 1}),
                   unit.description.empty() ? HorseDesc::kNoSkill : unit.description, 28,
                   widgets::kPaper, engine::TextAnchor::UpperLeft);
}

std::vector<horseUnit> LoadCatalogue() {
    try {
        return HorseAttriSO::Load().horses;
    } catch (const std::exception& e) {
        // A catalogue that fails to load costs only the price pages; the text pages are still
        // built.
        engine::Log::Error("{0}", e.what());
        return {};
    }
}

}  // namespace

engine::GameObject* BuildHelpPanel(engine::Transform* canvas, std::function<void()> onClose) {
    engine::GameObject* panel = widgets::Rect("HelpPanel", canvas, kCentre, {0, 0}, kPanelSize);
    widgets::OpaquePanel(panel);
    engine::Transform* p = panel->transform();

    engine::Image* picture =
        widgets::Picture(widgets::Rect("Picture", p, kCentre, {-770, kHeadingY}, {96, 96}), "",
                         widgets::kClear, true);
    engine::Text* heading = widgets::Label(
        widgets::Rect("Heading", p, kCentre, {-700, kHeadingY}, {1400, 80}, {0, 0.5f}), "", 44,
        widgets::kGold, engine::TextAnchor::MiddleLeft);
    // Pages and tabs need separate parents: SetTexture deactivates every sibling of the page it
    // shows, which would hide the tabs if they shared one.
    engine::GameObject* pages = widgets::Rect("Pages", p, kCentre, {0, kPageY}, kPageSize);
    engine::GameObject* tabs = widgets::Fill("Tabs", p);

    std::vector<Page> all;
    auto addPage = [&](const std::string& tab, const std::string& title,
                       const std::string& texture) {
        engine::GameObject* obj =
            widgets::Fill("Page" + std::to_string(all.size() + 1), pages->transform());
        engine::GameObject* tabObj =
            widgets::Rect("Tab" + std::to_string(all.size() + 1), tabs->transform(), kCentre,
                          {0, kTabY}, {196, 76});
        widgets::Picture(tabObj, "Button");
        widgets::Label(widgets::Fill("Text", tabObj->transform()), tab, 32, widgets::kInk);
        auto* help = tabObj->AddComponent<HelpButton>();
        // An empty name gives a null picture, which SetTexture also copies, so the last page's
        // picture does not stay behind.
        help->Sprite = texture.empty() ? nullptr : engine::Resources::LoadTexture(texture);
        help->texturePanel = picture;
        help->textPanel = heading;
        help->pageText = title;
        help->page = obj;
        engine::Ref<HelpButton> ref(help);
        // Clicks come after this function has returned, so the listener captures the Ref by value
        // and none of the locals.
        tabObj->AddComponent<engine::Button>()->onClick.AddPersistentListener([ref] {
            if (HelpButton* h = ref.get()) h->SetTexture();
        });
        all.push_back({obj, help});
        return obj;
    };

    for (const TextPage& t : kTextPages) {
        engine::GameObject* page = addPage(t.tab, t.heading, t.picture);
        widgets::Label(widgets::Fill("Body", page->transform()), t.body, 34, widgets::kPaper,
                       engine::TextAnchor::UpperLeft);
    }

    std::vector<horseUnit> horses = LoadCatalogue();
    // Only prices in this range get a page; a horse with a new, higher price needs the bound
    // raised.
    for (int price = 1; price <= 4; ++price) {
        std::vector<const horseUnit*> kinds;
        for (const horseUnit& u : horses)
            if (u.price == price) kinds.push_back(&u);
        // Eight cards to a page: two columns of four.
        for (std::size_t first = 0; first < kinds.size(); first += 8) {
            std::string tab = std::to_string(price) + "金币";
            // Ten horses at price 2 give the tabs "2金币" and "2金币 (2)"; a price without horses gets
            // none.
            if (first > 0) tab += " (" + std::to_string(first / 8 + 1) + ")";
            engine::GameObject* page =
                addPage(tab, "价格为 " + std::to_string(price) + " 枚金币的马", "Coin");
            for (std::size_t i = first; i < kinds.size() && i < first + 8; ++i) {
                std::size_t slot = i - first;
                // Even slots go left, odd ones right. Slot 5 lands at 400, -78; rows are 155 apart
                // for cards 150 high.
                Vec2 pos{slot % 2 == 0 ? -400.0f : 400.0f,
                         232.0f - 155.0f * static_cast<float>(slot / 2)};
                BuildHorseCard(page->transform(), *kinds[i], pos);
            }
        }
    }

    // The tab row, centred across the panel.
    const float step = 214;
    // The number of tabs is known only now. Seven tabs run from -642 to 642, with 18 between
    // neighbours of width 196.
    float x = -step * (static_cast<float>(all.size()) - 1) / 2;
    for (Page& page : all) {
        if (auto* rt = page.button->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({x, kTabY});
        x += step;
    }
    // SetTexture hides only the siblings that exist when it runs, so this has to follow the last
    // addPage.
    if (!all.empty()) all.front().button->SetTexture();

    widgets::MakeButton("CloseButton", p, kCentre, {0, -425}, {260, 84}, "Button", "关闭", 36,
                        std::move(onClose));
    panel->SetActive(false);
    return panel;
}
