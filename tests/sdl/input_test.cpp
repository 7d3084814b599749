// Mouse, touch and keys through SDL's own event queue into a letterboxed window: a click and a
// tap on a button each run its action once; a finger lifted from a tap leaves nothing hovered;
// the window pausing stops the game's clock.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <functional>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::GameObject;

// A 960x720 window shows the 1920x1080 screen at half size with 90-pixel bars above and
// below, so window (480, 360) is the screen's centre, where a 200x100 button sits.
class WindowInput : public ::testing::Test {
  public:
    void SetUp() override {
        world.SetBackend(&backend);
        sdltest::MakeCamera();
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* obj = GameObject::Create("Button", canvas->transform());
        // On the 1920x1080 screen the button covers x 860 to 1060 and y 490 to 590, which in the
        // window is x 430 to 530 and y 335 to 385.
        obj->AddComponent<engine::RectTransform>()->Set({0.5f, 0.5f}, {0, 0}, {200, 100});
        obj->AddComponent<engine::Image>();
        obj->AddComponent<engine::Button>()->onClick.AddPersistentListener([this] { ++clicks; });
    }
    // The backend member is destroyed before the world, so the world has to let go of it first.
    void TearDown() override { world.SetBackend(nullptr); }

    // SDL copies the event into its queue, so a local one is enough. A failed ASSERT leaves only
    // this function, and the calling test goes on.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Takes window pixels, bars included. `which` is 0 for an ordinary mouse; SDL_TOUCH_MOUSEID
    // marks events that stand for a touch.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = backend.windowId();
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // SDL gives touch positions as fractions of the whole window, bars included, so (0.5, 0.5) is
    // window pixel (480, 360). The id tells fingers apart and must match between down and up.
    void Finger(Uint32 type, float x, float y, SDL_FingerID id = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.windowID = backend.windowId();
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        Push(e);
    }
    // Fills both the key symbol and its scancode, as a real key event would. `repeat` marks the
    // extra key-downs sent while a key is held.
    void Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = backend.windowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        Push(e);
    }
    // Pushed events wait in SDL's queue until the world steps, so tests push first and then call
    // this.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0 / 60);
    }

    // Declared before the backend and therefore destroyed after it.
    engine::World world;
    engine::sdl::SdlBackend backend{sdltest::OffscreenWindow(960, 720)};
    int clicks = 0;
};

TEST_F(WindowInput, ClickAndTapOnAButtonRunItsActionOnce) {
    struct Case {
        const char* name;
        std::function<void(WindowInput&)> push;
        int clicks;
    } cases[] = {
        {"mouse click at the button",
         [](WindowInput& t) {
             t.Mouse(SDL_MOUSEBUTTONDOWN, 480, 360);
             t.Mouse(SDL_MOUSEBUTTONUP, 480, 360);
         },
         1},
        {"tap, with the mouse events SDL makes up for it",
         [](WindowInput& t) {
             // SDL makes mouse events only from touches its driver reports, not from pushed ones,
             // so both sets are pushed by hand. A count of 2 would mean the made-up pair was taken
             // as a second click.
             t.Finger(SDL_FINGERDOWN, 0.5f, 0.5f);
             t.Finger(SDL_FINGERUP, 0.5f, 0.5f);
             t.Mouse(SDL_MOUSEBUTTONDOWN, 480, 360, SDL_TOUCH_MOUSEID);
             t.Mouse(SDL_MOUSEBUTTONUP, 480, 360, SDL_TOUCH_MOUSEID);
         },
         1},
        {"a second finger does not click while the first is down",
         [](WindowInput& t) {
             // The first finger is at window x 96, screen x 192, well off the button; only the
             // second is on it, so any click counted would be the second finger's.
             t.Finger(SDL_FINGERDOWN, 0.1f, 0.5f, 1);
             t.Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 2);
             t.Finger(SDL_FINGERUP, 0.5f, 0.5f, 2);
             t.Finger(SDL_FINGERUP, 0.1f, 0.5f, 1);
         },
         0},
        {"two clicks before one frame are two clicks",
         [](WindowInput& t) {
             // Both pairs are queued before a step runs, so keeping just the last state of the
             // button would lose one click.
             for (int i = 0; i < 2; ++i) {
                 t.Mouse(SDL_MOUSEBUTTONDOWN, 480, 360);
                 t.Mouse(SDL_MOUSEBUTTONUP, 480, 360);
             }
         },
         2},
        // In a 1920x1080 window this point would be off the button; letterboxed it is on it.
        {"the letterbox maps window pixels to the screen",
         [](WindowInput& t) {
             // Window (520, 380) is screen (520 * 2, (380 - 90) * 2) = (1040, 580) from the top,
             // just inside the button's corner. Read without the bars and scaling, x 520 would be
             // left of its edge at 860.
             t.Mouse(SDL_MOUSEBUTTONDOWN, 520, 380);
             t.Mouse(SDL_MOUSEBUTTONUP, 520, 380);
         },
         1},
        {"a click in the bar above the screen misses",
         [](WindowInput& t) {
             // Row 40 is inside the 90-pixel bar and maps to (40 - 90) * 2 = -100, above the
             // screen, though x is in line with the button.
             t.Mouse(SDL_MOUSEBUTTONDOWN, 480, 40);
             t.Mouse(SDL_MOUSEBUTTONUP, 480, 40);
         },
         0},
        {"the right button does not click",
         [](WindowInput& t) {
             // Built by hand because Mouse sends the left button only. The same event is pushed
             // again with its type changed for the release.
             SDL_Event e{};
             e.type = SDL_MOUSEBUTTONDOWN;
             e.button.windowID = t.backend.windowId();
             e.button.button = SDL_BUTTON_RIGHT;
             e.button.x = 480;
             e.button.y = 360;
             t.Push(e);
             e.type = SDL_MOUSEBUTTONUP;
             t.Push(e);
         },
         0},
    };
    // The cases share one world and one button, so the count restarts each time, and the steps use
    // up a case's events before the next one pushes its own.
    for (const auto& c : cases) {
        clicks = 0;
        c.push(*this);
        Frames(3);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

// Window x 240 doubles to 480. Window y 225 less the 90-pixel bar is 135, doubled 270 from the
// top, which is 1080 - 270 = 810 from the bottom.
TEST_F(WindowInput, PointerPositionIsInScreenPixelsFromTheBottomLeft) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = backend.windowId();
    e.motion.x = 240;  // a quarter across, a quarter down the screen part of the window
    e.motion.y = 90 + 135;
    Push(e);
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 480);
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, 810);
}

// A finger that has lifted from a tap points at nothing, a frame after its release was seen where
// it was (so the tap still clicks, and nothing stays hovered under it); after a long press, and
// after a mouse click, the pointer stays where it was.
TEST_F(WindowInput, AfterATapThePointerLeavesAfterALongPressOrAClickItStays) {
    const engine::Vec2 centre{960, 540};
    Finger(SDL_FINGERDOWN, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 0.5f, 0.5f);
    // Down and up arrive in the same frame, and the pointer must still be on the button in it, or
    // the release would miss and the click be lost.
    Frames(1);
    EXPECT_EQ(engine::Input::mousePosition(), centre);
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    EXPECT_EQ(clicks, 1);
    Frames(1);
    EXPECT_EQ(engine::Input::mousePosition(), engine::kPointerAway);

    Finger(SDL_FINGERDOWN, 0.5f, 0.5f);
    Frames(1);
    // Waits in real time, because the one step above moves the game's clock by just 1/60 s. The
    // extra 100 ms keeps the press clear of the limit.
    SDL_Delay(static_cast<Uint32>(engine::kLongPressSeconds * 1000) + 100);
    Finger(SDL_FINGERUP, 0.5f, 0.5f);
    Frames(3);
    EXPECT_EQ(engine::Input::mousePosition(), centre);

    Mouse(SDL_MOUSEBUTTONDOWN, 480, 360);
    Mouse(SDL_MOUSEBUTTONUP, 480, 360);
    Frames(3);
    EXPECT_EQ(engine::Input::mousePosition(), centre);
}

TEST_F(WindowInput, KeysByNameWentDownOnceDespiteRepeats) {
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Frames(1);
    EXPECT_TRUE(engine::Input::GetKeyDown("Space"));
    EXPECT_TRUE(engine::Input::anyKeyDown());
    // A held key sends further key-downs flagged as repeats. They must not count as a new press,
    // while GetKey stays true until the key is released.
    Key(SDL_KEYDOWN, SDLK_SPACE, true);
    Frames(1);
    EXPECT_FALSE(engine::Input::GetKeyDown("Space"));
    EXPECT_TRUE(engine::Input::GetKey("Space"));
    // A release and another key's press in the same frame must both be seen.
    Key(SDL_KEYUP, SDLK_SPACE);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(engine::Input::GetKey("Space"));
    EXPECT_TRUE(engine::Input::GetKeyDown("Escape"));
}

// SDL calls this on its timer thread, from which SDL_PushEvent may be used. The pointer is no
// address but two numbers: the window id above the low 8 bits and the event in them, so 265 means
// window 1, event 9. Returning 0 stops the timer after one shot.
Uint32 PushWindowEvent(Uint32 interval, void* param) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(param) >> 8);
    e.window.event = static_cast<Uint8>(reinterpret_cast<std::uintptr_t>(param) & 0xFF);
    SDL_PushEvent(&e);
    (void)interval;
    return 0;
}

TEST(WindowApp, TheClockStopsWhileTheWindowIsMinimisedAndCloseEndsTheRun) {
    engine::World world;
    engine::sdl::AppOptions options;
    options.window = sdltest::OffscreenWindow(640, 360);
    engine::sdl::SdlApp app(options);
    const unsigned id = app.backend().windowId();
    // Packs the id and event the way PushWindowEvent unpacks them. Nothing is allocated, so
    // nothing has to outlive the timer.
    auto param = [id](Uint8 event) {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id) << 8 | event);
    };

    SDL_Event minimise{};
    minimise.type = SDL_WINDOWEVENT;
    minimise.window.windowID = id;
    minimise.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // Queued before Run, so the run starts out minimised.
    SDL_PushEvent(&minimise);
    // Run occupies this thread until its frames are done, so the restore has to come from the
    // timer.
    SDL_AddTimer(400, PushWindowEvent, param(SDL_WINDOWEVENT_RESTORED));

    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(app.Run(world, 3), 3);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Slightly under the timer's 400 ms to allow for rounding. Together with the next check it
    // shows that the wait took place but did not reach the game's clock, which would otherwise
    // pass 0.2 s.
    EXPECT_GE(wall, 0.39);
    EXPECT_LT(world.time().unscaledTime, 0.2);  // three frames, not the time spent minimised

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = id;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    // No frame count is given, so the close event has to end the run, and it does so after one
    // frame.
    EXPECT_EQ(app.Run(world), 1);

    // The same app can run again after a close, and a quit asked for by the game ends that run
    // after one frame too.
    world.RequestQuit();
    EXPECT_EQ(app.Run(world), 1);
}

}  // namespace
