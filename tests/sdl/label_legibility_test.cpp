// Every text label a player reads, in every scene and phase (the menu, each help page, both
// match scenes while shopping with a card panel and a tooltip open and while fighting, and the
// end scene), drawn by the software renderer at 1920x1080: its font is at least 28 pixels and
// its colours reach a contrast of 4.5:1 against what is drawn under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frontend/HelpButton.h"
#include "frontend/MenuLogic.h"
#include "services/ServiceLocator.h"
#include "shop/Repo/RepoManager.h"
#include "shop/ShopManager.h"

namespace {

using engine::Rgba;

constexpr float kMinPixels = 28;
constexpr double kMinContrast = 4.5;
// The share of a label's inked pixels that may fall short of the contrast (antialiased edges
// of the picture under it, a thin outline crossing the text).
constexpr double kShortShare = 0.1;

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(Rgba c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Contrast(Rgba a, Rgba b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgba PixelAt(const engine::sdl::Picture& p, int x, int y) {
    std::uint32_t v = p.At(x, y);
    return {static_cast<float>((v >> 16) & 255) / 255, static_cast<float>((v >> 8) & 255) / 255,
            static_cast<float>(v & 255) / 255, 1};
}

// A pixel the label's ink covers: it changed clearly when the labels were drawn.
bool Inked(const engine::sdl::Picture& drawn, const engine::sdl::Picture& under, int x, int y) {
    const Rgba a = PixelAt(drawn, x, y), b = PixelAt(under, x, y);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.25f;
}

const engine::Canvas* OuterCanvas(const engine::Transform* t) {
    const engine::Canvas* outer = nullptr;
    for (; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) outer = c;
    return outer;
}

// Screen pixels per unit of the label's rectangle, where it ends up on the 1920x1080 screen.
float PixelsPerUnit(const engine::Text& text) {
    auto* rt = text.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = OuterCanvas(text.transform());
    if (!rt || !canvas) return 0;
    const bool overlay = canvas->renderMode == engine::Canvas::RenderMode::ScreenSpaceOverlay;
    auto screen = [&](engine::Vec3 p) {
        return overlay ? p : engine::Camera::main()->WorldToScreenPoint(p);
    };
    engine::Rect r = rt->rect();
    if (r.width <= 0) return 0;
    engine::Vec3 a = screen(text.transform()->TransformPoint({r.x, r.y, 0}));
    engine::Vec3 b = screen(text.transform()->TransformPoint({r.xMax(), r.y, 0}));
    return std::hypot(b.x - a.x, b.y - a.y) / r.width;
}

// A label on a button that cannot be pressed now (the shop's button during the fight, a card
// the side cannot pay for) is drawn dimmed on purpose; like WCAG, the contrast rule exempts
// inactive controls.
bool OnInactiveControl(const engine::Transform* t) {
    for (; t; t = t->parent())
        if (auto* b = t->gameObject()->GetComponent<engine::Button>();
            b && b->isActiveAndEnabled() && !b->interactable)
            return true;
    return false;
}

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || c == '\t'; });
}

std::vector<engine::Text*> AllLabels(engine::World& world) {
    std::vector<engine::Text*> out;
    for (engine::Scene* scene : {world.activeScene(), world.keptScene()})
        if (scene)
            for (const auto& obj : scene->objects())
                if (auto* t = obj->GetComponent<engine::Text>()) out.push_back(t);
    return out;
}

// Checks every label drawn on screen now; returns how many were measured and adds a line for
// each one that falls short.
int CheckLabels(engine::World& world, const std::string& where, std::vector<std::string>& faults) {
    engine::sdl::OffscreenRenderer offscreen;
    offscreen.Render(world);
    const std::vector<engine::render::Quad> quads = offscreen.scene().list().quads;

    const engine::sdl::Picture drawn = offscreen.Render(world);
    // FIVELANES_SHOTS=DIR keeps each measured frame as a picture, to look at what failed.
    if (const char* dir = std::getenv("FIVELANES_SHOTS")) {
        std::string file = where;
        std::replace_if(
            file.begin(), file.end(), [](char c) { return c == ' ' || c == ','; }, '_');
        engine::sdl::SavePng(drawn, std::filesystem::path(dir) / (file + ".png"));
    }
    // What lies under the labels: the same frame without any of them.
    std::vector<std::pair<engine::Text*, float>> hidden;
    for (engine::Text* t : AllLabels(world)) {
        hidden.push_back({t, t->color.a});
        t->color.a = 0;
    }
    const engine::sdl::Picture under = offscreen.Render(world);
    for (auto [t, a] : hidden) t->color.a = a;
    if (const char* dir = std::getenv("FIVELANES_SHOTS")) {
        std::string file = where;
        std::replace_if(
            file.begin(), file.end(), [](char c) { return c == ' ' || c == ','; }, '_');
        engine::sdl::SavePng(under, std::filesystem::path(dir) / (file + "_under.png"));
    }

    struct Area {
        int x0, y0, x1, y1;
        bool Has(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
        bool Meets(const Area& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    auto areaOf = [&](const engine::render::Quad& q) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& c : q.corners) {
            x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
        }
        return Area{std::max(0, static_cast<int>(x0)), std::max(0, static_cast<int>(y0)),
                    std::min(under.width, static_cast<int>(x1)),
                    std::min(under.height, static_cast<int>(y1))};
    };

    int measured = 0;
    for (std::size_t k = 0; k < quads.size(); ++k) {
        const auto& q = quads[k];
        const engine::Text* text = q.text;
        if (!text || q.color.a <= 0.05f) continue;
        const Area box = areaOf(q);
        if (box.x1 - box.x0 < 2 || box.y1 - box.y0 < 2) continue;  // off screen

        // The label's own ink: pixels it changed that nothing drawn later covers and no other
        // label's box shares.
        std::vector<Area> others;
        for (std::size_t j = 0; j < quads.size(); ++j) {
            if (j == k || (j < k && !quads[j].text)) continue;
            const Area a = areaOf(quads[j]);
            if (a.Meets(box)) others.push_back(a);
        }
        std::vector<std::pair<int, int>> ink;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                if (Inked(drawn, under, x, y) &&
                    std::none_of(others.begin(), others.end(),
                                 [&](const Area& a) { return a.Has(x, y); }))
                    ink.push_back({x, y});
        if (ink.size() < 8) continue;  // covered by what is drawn over it
        ++measured;
        const std::string name = where + ": \"" + text->text().substr(0, 60) + "\" (" +
                                 text->gameObject()->name() + " at " + std::to_string(box.x0) +
                                 "," + std::to_string(box.y0) + ")";

        const float scale = PixelsPerUnit(*text);
        for (const auto& run : text->runs()) {
            if (Blank(run.text)) continue;
            const float px = run.size * scale;
            if (px < kMinPixels - 0.01f) {
                faults.push_back(name + " is drawn at " + std::to_string(px) + " px");
                break;
            }
        }

        std::vector<Rgba> colours;
        if (!OnInactiveControl(text->transform()))
            for (const auto& run : text->runs())
                if (!Blank(run.text)) colours.push_back(run.color.value_or(text->color));
        for (Rgba c : colours) {
            const Rgba tinted{c.r * q.color.r, c.g * q.color.g, c.b * q.color.b, 1};
            const float a = q.color.a;
            std::vector<double> ratios;
            for (auto [x, y] : ink) {
                const Rgba bg = PixelAt(under, x, y);
                const Rgba fg{a * tinted.r + (1 - a) * bg.r, a * tinted.g + (1 - a) * bg.g,
                              a * tinted.b + (1 - a) * bg.b, 1};
                ratios.push_back(Contrast(fg, bg));
            }
            std::sort(ratios.begin(), ratios.end());
            const double low = ratios[static_cast<std::size_t>(
                static_cast<double>(ratios.size() - 1) * kShortShare)];
            if (low < kMinContrast) {
                std::ostringstream out;
                out << name << " has a contrast of " << low << ":1 (colour " << tinted.r << ","
                    << tinted.g << "," << tinted.b << ")";
                faults.push_back(out.str());
            }
        }
    }
    return measured;
}

template <class T>
T* FindInScene(engine::World& world) {
    for (engine::Scene* scene : {world.activeScene(), world.keptScene()})
        if (scene)
            for (const auto& obj : scene->objects())
                if (auto* c = obj->GetComponent<T>()) return c;
    return nullptr;
}

void Settle(engine::World& world, int frames = 90) {
    for (int i = 0; i < frames; ++i) world.Step(1.0 / 60);
}

struct Phase {
    const char* name;
    const char* script;
    // What to open before looking (in the world the script left), then look.
    enum class Then { Look, OpenShop, OpenRepo, Help } then;
};

// Standard match: shopping with the tooltip of a horse on the board, then its card panel open;
// the fight; the end scene; back in the menu with every help page.
const Phase kPhases[] = {
    {"match, shopping with a tooltip",
     "seed 3\nmode two-players\nbuy A 高级骑士 1\nbuy B 狂豚 1\npoint B 1\n", Phase::Then::Look},
    {"match, shopping with the shop open", "seed 3\nmode ai Easy\nbuy A 高级骑士 1\n",
     Phase::Then::OpenShop},
    {"match, a card held for its description",
     "seed 3\nmode ai Easy\nbuy A 高级骑士 1\ninspect card 飓风\n", Phase::Then::Look},
    {"match, a horse held for its description", "seed 3\nmode ai Easy\nbuy A 飓风 1\ninspect A 1\n",
     Phase::Then::Look},
    {"match, the hand-off cover", "seed 3\nmode two-players\npick A 高级骑士\nplace A 1\n",
     Phase::Then::Look},
    {"match, paused", "seed 3\nmode ai Easy\nbuy A 高级骑士 1\npause\n", Phase::Then::Look},
    {"match, fighting",
     "seed 3\nmode two-players\nbuy A 高级骑士 1\nbuy B 狂豚 1\nbuy A 淑女 2\nbuy B 中级骑士 "
     "2\nbuy A 荒原豚 3\nbuy B 飓风 3\nbuy A 灯笼圆盾 4\nbuy B 刽子手 4\nstart\nwait 2.5\n",
     Phase::Then::Look},
    {"random match, shopping with the repository open", "seed 21\nmode random\n",
     Phase::Then::OpenRepo},
    {"random match, fighting",
     "seed 21\nmode random\nbuy A cheapest 1\nbuy A cheapest 2\nbuy A cheapest 3\nstart\nwait "
     "2\n",
     Phase::Then::Look},
    {"end scene",
     "seed 3\nmode two-players\nbuy A 高级骑士 1\nbuy B 狂豚 1\nbuy A 灯笼圆盾 2\nbuy B 中级骑士 "
     "2\nbuy A 淑女 3\nbuy B 飓风 3\nbuy A 荒原豚 4\nbuy B 刽子手 4\nstart\nend\n",
     Phase::Then::Look},
    {"menu",
     "seed 3\nmode two-players\nbuy A 高级骑士 1\nbuy B 狂豚 1\nbuy A 灯笼圆盾 2\nbuy B 中级骑士 "
     "2\nbuy A 淑女 3\nbuy B 飓风 3\nbuy A 荒原豚 4\nbuy B 刽子手 4\nstart\nend\nmenu\n",
     Phase::Then::Help},
};

TEST(LabelLegibility, EveryLabelInEverySceneIsLargeEnoughAndStandsOutFromWhatIsUnderIt) {
    std::vector<std::string> faults;
    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.name);
        fivelanes::RunnerOptions o;
        o.scriptText = phase.script;
        o.assetsRoot = FIVELANES_ASSETS_DIR;
        int measured = -1;
        o.atEnd = [&](engine::World& world) {
            Settle(world);
            switch (phase.then) {
                case Phase::Then::Look:
                    measured = CheckLabels(world, phase.name, faults);
                    break;
                case Phase::Then::OpenShop:
                case Phase::Then::OpenRepo: {
                    engine::Button* open = nullptr;
                    if (phase.then == Phase::Then::OpenShop) {
                        if (auto* s = Services::ServiceLocator::Get<Shop::ShopManager>())
                            open = s->openButton.get();
                    } else if (auto* r = Services::ServiceLocator::Get<Shop::Repo::RepoManager>()) {
                        open = r->openButton.get();
                    }
                    ASSERT_NE(open, nullptr);
                    open->onClick.Invoke();
                    Settle(world);
                    measured = CheckLabels(world, phase.name, faults);
                    break;
                }
                case Phase::Then::Help: {
                    measured = CheckLabels(world, phase.name, faults);
                    auto* menu = FindInScene<MenuLogic>(world);
                    ASSERT_NE(menu, nullptr);
                    menu->OpenHelpPanel();
                    Settle(world);
                    std::vector<HelpButton*> tabs;
                    for (const auto& obj : world.activeScene()->objects())
                        if (auto* tab = obj->GetComponent<HelpButton>()) tabs.push_back(tab);
                    ASSERT_GE(tabs.size(), 4u);
                    for (std::size_t i = 0; i < tabs.size(); ++i) {
                        tabs[i]->SetTexture();
                        Settle(world, 5);
                        measured +=
                            CheckLabels(world, "help page " + std::to_string(i + 1), faults);
                    }
                    break;
                }
            }
        };
        std::ostringstream out;
        fivelanes::RunScript(o, out);
        EXPECT_GT(measured, 0) << "nothing was measured; the script said:\n" << out.str();
    }
    std::string all;
    for (const auto& f : faults) all += "  " + f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " labels fall short:\n" << all;
}

}  // namespace
