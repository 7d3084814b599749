// The dispatcher's list of raycast targets against the walk over the whole hierarchy, on random
// boards: overlay and world-space canvases, nested and disabled canvases, turned, scaled and
// flattened rectangles, inactive objects, disabled graphics and non-targets, changed between
// the queries by moves, resizes, reparenting, reordering, switching and destruction. Both must
// name the same target at every point, including points on the rectangles' edges and corners,
// and the hover of a still pointer must follow the walk's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RaycastTargets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDispatcher.h"

namespace engine {
namespace {

class StillPointer : public Backend {
  public:
    void PollInput(std::vector<InputEvent>& out) override {
        out.insert(out.end(), queued.begin(), queued.end());
        queued.clear();
    }
    std::vector<InputEvent> queued;
};

// Every widget handles enter and leave itself, so the hovered object is the hit element.
class Hover : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler {
  public:
    void OnPointerEnter(const PointerEventData&) override {}
    void OnPointerExit(const PointerEventData&) override {}
};

class Board {
  public:
    explicit Board(std::uint64_t seed) : rng_(seed) {
        world_.SetBackend(&input_);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({Float(-2, 2), Float(-1, 1), -10});
        cam->AddComponent<Camera>()->orthographicSize = Float(3, 7);
        const int canvases = Int(1, 4);
        for (int i = 0; i < canvases; ++i) {
            GameObject* c = GameObject::Create("Canvas" + std::to_string(i));
            c->AddComponent<RectTransform>();
            auto* canvas = c->AddComponent<Canvas>();
            canvas->sortingOrder = Int(0, 3);
            if (Chance(0.4f)) {
                canvas->renderMode = Canvas::RenderMode::WorldSpace;
                c->transform()->SetPosition({Float(-3, 3), Float(-2, 2), Float(-1, 1)});
                c->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
                c->GetComponent<RectTransform>()->SetSizeDelta({Float(0, 800), Float(0, 600)});
            } else {
                canvas->Awake();  // takes the screen
            }
            objects_.push_back(c);
        }
        GameObject::Create("Loose")->AddComponent<RectTransform>();  // no canvas above
        objects_.push_back(GameObject::Find("Loose"));
        for (int i = 0; i < 30; ++i) AddWidget();
    }

    void AddWidget() {
        GameObject* parent = Pick();
        GameObject* go =
            GameObject::Create("W" + std::to_string(objects_.size()), parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->Set({Float(0, 1), Float(0, 1)}, {Float(-300, 300), Float(-300, 300)},
                {Float(0, 400), Float(0, 300)}, {Float(0, 1), Float(0, 1)});
        if (Chance(0.3f)) rt->SetAnchors({0, 0}, {1, 1});  // stretched over its parent
        if (Chance(0.2f)) go->transform()->SetLocalRotation(Chance(0.5f) ? 90.0f : Float(-45, 45));
        if (Chance(0.2f)) go->transform()->SetLocalScale({Float(0.5f, 2), Float(0.5f, 2), 1});
        if (Chance(0.05f)) go->transform()->SetLocalScale({0, 1, 1});
        if (Chance(0.8f)) go->AddComponent<Image>()->SetRaycastTarget(Chance(0.85f));
        if (Chance(0.2f)) go->AddComponent<Text>();
        if (Chance(0.1f)) go->AddComponent<Image>();  // a second graphic on the object
        if (Chance(0.08f)) go->AddComponent<Canvas>()->sortingOrder = Int(0, 3);  // nested
        go->AddComponent<Hover>();
        objects_.push_back(go);
    }

    // One random change of the kind the game makes between hit tests. `tellsAtOnce` leaves out
    // the changes that count only from the next hit test (a graphic's raycastTarget, a canvas's
    // sorting order, the camera's size).
    void Change(bool tellsAtOnce = false) {
        GameObject* go = Pick();
        auto* rt = go->GetComponent<RectTransform>();
        switch (Int(0, 12)) {
            case 0:
                go->transform()->Translate({Float(-80, 80), Float(-80, 80), 0});
                break;
            case 1:
                rt->SetSizeDelta({Float(0, 500), Float(0, 400)});
                break;
            case 2:
                rt->SetPivot({Float(0, 1), Float(0, 1)});
                break;
            case 3:
                go->SetActive(!go->activeSelf());
                break;
            case 4:
                if (auto* g = go->GetComponent<Graphic>()) g->SetEnabled(!g->enabled());
                break;
            case 5:
                if (auto* g = go->GetComponent<Graphic>(); g && !tellsAtOnce)
                    g->SetRaycastTarget(!g->raycastTarget());
                break;
            case 6:
                go->transform()->SetParent(Pick()->transform(), Chance(0.5f));
                break;
            case 7:
                go->transform()->SetAsFirstSibling();
                break;
            case 8:
                if (auto* c = go->GetComponent<Canvas>()) {
                    if (Chance(0.5f) || tellsAtOnce)
                        c->SetEnabled(!c->enabled());
                    else
                        c->sortingOrder = Int(0, 3);
                }
                break;
            case 9:
                go->transform()->Rotate(Float(-30, 30));
                break;
            case 10:
                if (Chance(0.3f) && go->name()[0] == 'W')
                    GameObject::Destroy(go);
                else
                    AddWidget();
                break;
            default: {
                // The camera pans or zooms.
                GameObject* cam = GameObject::Find("Main Camera");
                cam->transform()->Translate({Float(-0.5f, 0.5f), Float(-0.5f, 0.5f), 0});
                if (!tellsAtOnce) cam->GetComponent<Camera>()->orthographicSize = Float(3, 7);
            }
        }
    }

    // Random points, and the corners and edge midpoints of live rectangles on screen.
    std::vector<Vec2> Points() {
        std::vector<Vec2> out;
        for (int i = 0; i < 40; ++i) out.push_back({Float(-50, 1970), Float(-50, 1130)});
        const Camera* cam = Camera::main();
        for (const auto& ref : objects_) {
            GameObject* go = ref.get();
            if (!go || go->destroyed() || !go->activeInHierarchy() || !Chance(0.3f)) continue;
            const auto* rt = go->GetComponent<RectTransform>();
            if (!rt) continue;
            const Canvas* canvas = Canvas::Of(go);
            Vec3 c[4];
            rt->GetWorldCorners(c);
            for (int k = 0; k < 4; ++k) {
                Vec3 mid = (c[k] + c[(k + 1) % 4]) * 0.5f;
                for (Vec3 p : {c[k], mid}) {
                    if (canvas && canvas->renderMode == Canvas::RenderMode::WorldSpace)
                        p = cam->WorldToScreenPoint(p);
                    out.push_back(p.xy());
                }
            }
        }
        return out;
    }

    World& world() { return world_; }
    StillPointer& input() { return input_; }
    float Float(float a, float b) { return rng_.Range(a, b); }

  private:
    int Int(int a, int b) { return rng_.Range(a, b); }
    bool Chance(float p) { return rng_.Range(0.0f, 1.0f) < p; }
    // A random object still alive (the canvases never go).
    GameObject* Pick() {
        while (true) {
            auto i = static_cast<std::size_t>(Int(0, static_cast<int>(objects_.size())));
            if (GameObject* go = objects_[i].get(); go && !go->destroyed()) return go;
        }
    }

    World world_;
    StillPointer input_;
    RandomSource rng_;
    std::vector<Ref<GameObject>> objects_;  // freed ones read as empty
};

std::string NameOf(const Graphic* g) {
    return g ? g->gameObject()->name() : "nothing";
}

TEST(RaycastTargetsTest, TheListNamesTheSameTargetAsTheWalkOnRandomBoards) {
    int hits = 0, checked = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Board board(seed);
        World& w = board.world();
        for (int round = 0; round < 12; ++round) {
            for (int k = 0; k < 3; ++k) board.Change();
            if (round % 4 == 3) w.Step(1.0 / 60);  // destruction takes effect at the frame's end
            for (Vec2 p : board.Points()) {
                Graphic* walked = RaycastByWalk(w, p);
                Graphic* listed = w.ui().Raycast(w, p);
                ASSERT_EQ(NameOf(listed), NameOf(walked))
                    << "seed " << seed << " round " << round << " at " << p.x << ", " << p.y;
                hits += walked != nullptr;
                ++checked;
            }
        }
    }
    // The boards are not empty: a good share of the points lands on a target.
    EXPECT_GT(hits, checked / 5);
}

// A still pointer: after changes of every kind, frames alone must leave the hover where the walk
// says the pointer is, whether the dispatcher ran a whole hit test or only checked the boxes.
TEST(RaycastTargetsTest, HoverUnderAStillPointerFollowsTheWalk) {
    for (std::uint64_t seed = 100; seed < 130; ++seed) {
        Board board(seed);
        World& w = board.world();
        const Vec2 p{board.Float(200, 1700), board.Float(150, 950)};
        board.input().queued = {{InputEvent::Type::PointerMove, p, {}}};
        w.Step(1.0 / 60);
        for (int round = 0; round < 25; ++round) {
            board.Change(true);
            w.Step(1.0 / 60);
            w.Step(1.0 / 60);  // a destroyed widget is gone by now
            Graphic* walked = RaycastByWalk(w, p);
            GameObject* expected = walked ? walked->gameObject() : nullptr;
            ASSERT_EQ(w.ui().hovered(), expected) << "seed " << seed << " round " << round;
        }
    }
}

}  // namespace
}  // namespace engine
