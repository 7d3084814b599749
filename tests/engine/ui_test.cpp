// UI widgets driven through real frames: pointer events go to the topmost widget under the
// pointer, clicks need a press and a release on the same button, and rectangles follow anchors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDispatcher.h"

namespace engine {
namespace {

class ScriptedInput : public Backend {
  public:
    void PollInput(std::vector<InputEvent>& out) override {
        out.insert(out.end(), queued.begin(), queued.end());
        queued.clear();
    }
    std::vector<InputEvent> queued;
};

// Writes "name:event" for every pointer event its object receives.
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerClickHandler {
  public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerEnter(const PointerEventData&) override { Write("enter"); }
    void OnPointerExit(const PointerEventData&) override { Write("exit"); }
    void OnPointerClick(const PointerEventData&) override { Write("click"); }

  private:
    void Write(const char* what) { log_->push_back(gameObject()->name() + ":" + what); }
    std::vector<std::string>* log_;
};

class UiTest : public ::testing::Test {
  protected:
    UiTest() { world.SetBackend(&input); }

    GameObject* MakeCanvas(const char* name, Canvas::RenderMode mode, int order = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        c->renderMode = mode;
        c->sortingOrder = order;
        return go;
    }
    // A clickable, recorded widget centred at `pos` (anchored to the parent's bottom left).
    GameObject* MakeWidget(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* go = GameObject::Create(name, parent->transform());
        go->AddComponent<RectTransform>()->Set({0, 0}, pos, size);
        go->AddComponent<Image>();
        go->AddComponent<Recorder>(&events);
        return go;
    }
    void Frame(std::vector<InputEvent> in = {}) {
        input.queued = std::move(in);
        world.Step(1.0 / 60);
    }
    void Move(Vec2 p) { Frame({{InputEvent::Type::PointerMove, p, {}}}); }
    void Down(Vec2 p) { Frame({{InputEvent::Type::PointerDown, p, {}}}); }
    void Up(Vec2 p) { Frame({{InputEvent::Type::PointerUp, p, {}}}); }
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
    GameObject* TopAt(Vec2 p) {
        Graphic* g = world.ui().Raycast(world, p);
        return g ? g->gameObject() : nullptr;
    }

    World world;
    ScriptedInput input;
    std::vector<std::string> events;
};

TEST_F(UiTest, EnterExitAndClickGoToTheTopmostWidget) {
    GameObject* canvas = MakeCanvas("Canvas", Canvas::RenderMode::ScreenSpaceOverlay);
    GameObject* a = MakeWidget("A", canvas, {300, 300}, {200, 200});  // 200..400
    MakeWidget("B", canvas, {450, 300}, {200, 200});                  // 350..550, above A
    MakeWidget("C", a, {50, 50}, {60, 60});  // child of A: 220..280 on screen

    Move({375, 300});  // A and B overlap: the later sibling is on top
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"B:enter"}));
    Move({250, 350});  // only A
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"B:exit", "A:enter"}));
    Move({250, 250});  // C lies inside A and is drawn above its parent
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"A:exit", "C:enter"}));
    Move({250, 250});  // no change, no events
    EXPECT_TRUE(TakeEvents().empty());

    Move({375, 300});
    TakeEvents();
    Down({375, 300});
    Up({375, 300});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"B:click"}));

    Move({1000, 1000});  // nothing there
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"B:exit"}));
}

TEST_F(UiTest, HoverFollowsWidgetsThatAppearUnderAStillPointer) {
    GameObject* canvas = MakeCanvas("Canvas", Canvas::RenderMode::ScreenSpaceOverlay);
    GameObject* w = MakeWidget("W", canvas, {500, 500}, {100, 100});
    w->SetActive(false);
    Move({500, 500});
    EXPECT_TRUE(TakeEvents().empty());

    w->SetActive(true);
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"W:enter"}));

    w->GetComponent<RectTransform>()->SetAnchoredPosition({800, 500});  // moves away
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"W:exit"}));
}

// Under a pointer that does not move, hover follows whatever moves the widget: its own
// transform, an ancestor's, the camera looking at a world-space board, a reparenting, a cover
// put over it, its graphic switched off or destroyed, its destruction.
TEST_F(UiTest, HoverStaysRightWhenAWidgetMovesUnderAStillPointer) {
    struct Case {
        const char* what;
        std::function<void(GameObject* widget, GameObject* holder, GameObject* board)> away;
    };
    const std::vector<Case> cases = {
        {"its own transform",
         [](GameObject* w, GameObject*, GameObject*) {
             w->transform()->Translate({0, 300, 0});
         }},
        {"the holder's transform",
         [](GameObject*, GameObject* h, GameObject*) {
             h->transform()->SetLocalPosition({-400, 0, 0});
         }},
        {"the holder's scale",
         [](GameObject*, GameObject* h, GameObject*) {
             h->transform()->SetLocalScale({0.1f, 0.1f, 1});
         }},
        {"the holder's scale to nothing",
         [](GameObject*, GameObject* h, GameObject*) {
             h->transform()->SetLocalScale({0, 0, 1});
         }},
        {"the holder's rotation",
         [](GameObject*, GameObject* h, GameObject*) { h->transform()->Rotate(90); }},
        {"the camera",
         [](GameObject*, GameObject*, GameObject*) {
             GameObject::Find("Main Camera")->transform()->Translate({5, 0, 0});
         }},
        {"a reparenting",
         [](GameObject* w, GameObject*, GameObject* board) {
             w->transform()->SetParent(board->transform(), false);
         }},
        {"a cover on top",
         [](GameObject*, GameObject*, GameObject* board) {
             GameObject* cover = GameObject::Create("Cover", board->transform());
             cover->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0, 0}, {1000, 1000});
             cover->AddComponent<Image>();
         }},
        {"its graphic off", [](GameObject* w, GameObject*,
                               GameObject*) { w->GetComponent<Image>()->SetEnabled(false); }},
        {"its graphic destroyed",
         [](GameObject* w, GameObject*, GameObject*) {
             GameObject::Destroy(w->GetComponent<Image>());
         }},
        {"its destruction",
         [](GameObject* w, GameObject*, GameObject*) { GameObject::Destroy(w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.SetBackend(&input);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        // A world-space board, 100 px to a unit (its centre at screen 960, 540), with a holder one
        // unit right of the centre and the widget one unit right of the holder (screen 1160).
        GameObject* board = MakeCanvas("Board", Canvas::RenderMode::WorldSpace);
        board->transform()->SetPosition({0, 0, 0});
        board->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        board->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
        GameObject* holder = GameObject::Create("Holder", board->transform());
        holder->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {100, 0}, {0, 0});
        GameObject* widget = GameObject::Create("W", holder->transform());
        widget->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {100, 0}, {100, 100});
        widget->AddComponent<Image>();
        widget->AddComponent<Recorder>(&events);
        input.queued = {{InputEvent::Type::PointerMove, {1160, 540}, {}}};
        w.Step(1.0 / 60);
        EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"W:enter"}));

        c.away(widget, holder, board);
        w.Step(1.0 / 60);
        EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"W:exit"}));
        w.Step(1.0 / 60);
        EXPECT_TRUE(TakeEvents().empty());
    }
}

// A still pointer over a board where only things without raycast targets move (sprites, labels)
// needs no hit test; a move of a widget or of the pointer does. A press and a release where
// nothing changed go to what the last hit test found.
TEST_F(UiTest, HitTestsRunOnlyWhenSomethingTheyDependOnChanged) {
    GameObject* canvas = MakeCanvas("Canvas", Canvas::RenderMode::ScreenSpaceOverlay);
    GameObject* w = MakeWidget("W", canvas, {500, 500}, {100, 100});
    GameObject* label = GameObject::Create("Label", canvas->transform());
    label->AddComponent<RectTransform>()->Set({0, 0}, {100, 100}, {100, 40});
    label->AddComponent<Text>()->SetText("3");
    GameObject* runner = GameObject::Create("Runner");
    Move({500, 500});
    Frame();
    const long before = world.ui().hitTests();
    for (int i = 0; i < 5; ++i) {
        runner->transform()->Translate({0.1f, 0, 0});
        label->transform()->Translate({1, 0, 0});
        Frame();
    }
    EXPECT_EQ(world.ui().hitTests(), before);

    w->transform()->Translate({1, 0, 0});
    Frame();
    EXPECT_EQ(world.ui().hitTests(), before + 1);
    Move({501, 500});
    EXPECT_EQ(world.ui().hitTests(), before + 2);
    Down({501, 500});
    Up({501, 500});
    EXPECT_EQ(world.ui().hitTests(), before + 2);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"W:enter", "W:click"}));

    // A press and a release that come with a move, or after the widget moved, look again.
    Down({502, 500});
    w->transform()->Translate({1, 0, 0});
    Up({502, 500});
    EXPECT_EQ(world.ui().hitTests(), before + 4);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"W:click"}));
}

// The answer a press reuses is the one for the targets as they are: a graphic switched off as a
// target under a still pointer takes no press, and one switched on again takes the next.
TEST_F(UiTest, APressAfterATargetSwitchLooksAgain) {
    GameObject* canvas = MakeCanvas("Canvas", Canvas::RenderMode::ScreenSpaceOverlay);
    GameObject* w = MakeWidget("W", canvas, {500, 500}, {100, 100});
    Move({500, 500});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"W:enter"}));

    w->GetComponent<Image>()->SetRaycastTarget(false);
    Frame();
    Down({500, 500});
    Up({500, 500});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"W:exit"}));

    w->GetComponent<Image>()->SetRaycastTarget(true);
    Down({500, 500});
    Up({500, 500});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"W:enter", "W:click"}));
}

// A graphic switched off and on as a target in a frame in which another target moved under the
// still pointer: the pointer leaves it and comes back to it.
TEST_F(UiTest, ATargetSwitchedWhileAnotherMovesCountsAtOnce) {
    GameObject* canvas = MakeCanvas("Canvas", Canvas::RenderMode::ScreenSpaceOverlay);
    GameObject* w = MakeWidget("W", canvas, {500, 500}, {100, 100});
    GameObject* other = MakeWidget("O", canvas, {1500, 500}, {100, 100});
    Move({500, 500});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"W:enter"}));
    for (int round = 0; round < 2; ++round) {
        w->GetComponent<Image>()->SetRaycastTarget(false);
        other->transform()->Translate({1, 0, 0});
        Frame();
        EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"W:exit"})) << "round " << round;

        w->GetComponent<Image>()->SetRaycastTarget(true);
        other->transform()->Translate({1, 0, 0});
        Frame();
        EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"W:enter"})) << "round " << round;
    }
}

TEST_F(UiTest, RaycastOrdersOverlayThenSortingOrderThenHierarchy) {
    // Created first but with the higher sorting order; then a plain overlay; then a world-space
    // canvas with a high order that must still lose to both overlays.
    GameObject* high = MakeCanvas("High", Canvas::RenderMode::ScreenSpaceOverlay, 1);
    GameObject* p = MakeWidget("P", high, {1160, 640}, {100, 100});
    GameObject* low = MakeCanvas("Low", Canvas::RenderMode::ScreenSpaceOverlay, 0);
    GameObject* q = MakeWidget("Q", low, {1160, 640}, {100, 100});
    GameObject* board = MakeCanvas("Board", Canvas::RenderMode::WorldSpace, 5);
    board->transform()->SetPosition({2, 1, 0});
    board->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 px = 1 unit
    board->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    GameObject* w = GameObject::Create("W", board->transform());
    w->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0, 0}, {100, 100});
    w->AddComponent<Image>();

    // The default camera stands at (0, 0, -10) showing 100 px per unit, so W covers world
    // x 1.5..2.5, y 0.5..1.5, which is screen x 1110..1210, y 590..690.
    const Vec2 spot{1160, 640};
    EXPECT_EQ(TopAt(spot), p);
    p->SetActive(false);
    EXPECT_EQ(TopAt(spot), q);
    q->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(TopAt(spot), w);
    EXPECT_EQ(TopAt({1200, 680}), w);
    EXPECT_EQ(TopAt({1220, 640}), nullptr);
    w->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(TopAt(spot), nullptr);
}

TEST_F(UiTest, AClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    GameObject* canvas = MakeCanvas("Canvas", Canvas::RenderMode::ScreenSpaceOverlay);
    auto makeButton = [&](const char* name, Vec2 pos) {
        GameObject* go = GameObject::Create(name, canvas->transform());
        go->AddComponent<RectTransform>()->Set({0, 0}, pos, {100, 100});
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener(Callback<>([this, name] { events.push_back(name); }));
        return b;
    };
    Button* one = makeButton("one", {100, 100});
    Button* two = makeButton("two", {300, 100});
    // A label on top of the button does not take the pointer: raycastTarget is off for text.
    GameObject* label = GameObject::Create("Label", one->transform());
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->SetText("OK");

    Down({100, 100});
    EXPECT_TRUE(one->pressed());
    Up({300, 100});  // released over the other button
    EXPECT_FALSE(one->pressed());
    EXPECT_TRUE(TakeEvents().empty());

    Down({100, 100});
    Up({100, 100});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"one"}));

    two->interactable = false;
    Down({300, 100});
    EXPECT_FALSE(two->pressed());
    Up({300, 100});
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(UiTest, RemoveAllListenersKeepsPersistentActions) {
    GameObject* canvas = MakeCanvas("Canvas", Canvas::RenderMode::ScreenSpaceOverlay);
    GameObject* go = GameObject::Create("Buy", canvas->transform());
    go->AddComponent<RectTransform>()->Set({0, 0}, {100, 100}, {100, 100});
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    button->onClick.AddListener(Callback<>([&] {
        events.push_back("runtime 1");
        button->onClick.RemoveAllListeners();  // takes effect from the next click
    }));
    button->onClick.AddListener(Callback<>([&] { events.push_back("runtime 2"); }));
    button->onClick.AddPersistentListener([&] { events.push_back("persistent"); });

    Down({100, 100});
    Up({100, 100});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"persistent", "runtime 1", "runtime 2"}));
    EXPECT_EQ(button->onClick.runtimeCount(), 0u);

    Down({100, 100});
    Up({100, 100});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"persistent"}));
}

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndTheOverlayScreen) {
    GameObject* canvas = MakeCanvas("Canvas", Canvas::RenderMode::ScreenSpaceOverlay);
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    auto* prt = panel->AddComponent<RectTransform>();
    prt->SetAnchors({0.5f, 0}, {1, 1});
    prt->SetPivot({0, 0});
    prt->SetSizeDelta({-40, -80});
    prt->SetAnchoredPosition({20, 40});
    EXPECT_EQ(prt->size(), (Vec2{920, 1000}));
    Vec3 corners[4];
    prt->GetWorldCorners(corners);
    EXPECT_EQ(corners[0], (Vec3{980, 40, 0}));
    EXPECT_EQ(corners[2], (Vec3{1900, 1040, 0}));

    // Moving the transform and setting the anchored position are the same thing.
    GameObject* icon = GameObject::Create("Icon", panel->transform());
    auto* irt = icon->AddComponent<RectTransform>()->Set({1, 1}, {-10, -10}, {50, 50}, {1, 1});
    irt->GetWorldCorners(corners);
    EXPECT_EQ(corners[2], (Vec3{1890, 1030, 0}));
    icon->transform()->Translate({-5, 0, 0});
    EXPECT_EQ(irt->anchoredPosition(), (Vec2{-15, -10}));
    EXPECT_TRUE(irt->ContainsWorldPoint({1870, 1010}));
    EXPECT_FALSE(irt->ContainsWorldPoint({1888, 1000}));
}

TEST_F(UiTest, OverlayCanvasAwokenLateKeepsChildPlacement) {
    // Scene builds run Awake after the whole layout is built: children are placed while the
    // canvas still has its default size, or the screen's size with another pivot.
    for (bool screenSizedOffCentre : {false, true}) {
        SCOPED_TRACE(screenSizedOffCentre ? "screen-sized, pivot at a corner" : "default size");
        world.BeginBuild();
        GameObject* canvas = MakeCanvas("Canvas", Canvas::RenderMode::ScreenSpaceOverlay);
        if (screenSizedOffCentre) {
            auto* crt = canvas->GetComponent<RectTransform>();
            crt->SetSizeDelta({engine::kScreenWidth, engine::kScreenHeight});
            crt->SetPivot({0, 0});
        }
        GameObject* top = GameObject::Create("TopRight", canvas->transform());
        auto* rt = top->AddComponent<RectTransform>()->Set({1, 1}, {-100, -50}, {200, 100});
        world.EndBuild();

        EXPECT_EQ(canvas->transform()->position(), (Vec3{960, 540, 0}));
        EXPECT_EQ(rt->anchoredPosition(), (Vec2{-100, -50}));
        EXPECT_EQ(top->transform()->position(), (Vec3{1820, 1030, 0}));
        GameObject::Destroy(canvas);
    }
}

}  // namespace
}  // namespace engine
