// Animator states stepped by the world's frames: tracks on the object and its children, the end
// function, looping, and unknown states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/TestRunner.h"

namespace engine {
namespace {

using Prop = AnimationTrack::Property;

// Records the animation events it receives and answers with `handles`.
class EventReceiver : public Behaviour {
  public:
    EventReceiver(std::vector<std::string>* log, std::string tag, bool handles)
        : log_(log), tag_(std::move(tag)), handles_(handles) {}
    // The tag tells which receiver was asked. The result says whether the event is taken, so a
    // receiver that answers false is logged and the next one is still asked.
    bool OnAnimationEvent(std::string_view function) override {
        log_->push_back(tag_ + ":" + std::string(function));
        return handles_;
    }

  private:
    std::vector<std::string>* log_;
    std::string tag_;
    bool handles_;
};

class AnimatorTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        // The world is stepped directly, so game time is counted in frames of 1/60 s: 15 frames
        // are 0.25 s.
        for (int i = 0; i < n; ++i) world.Step(1.0 / 60);
    }
    World world;
    std::vector<std::string> events;
};

TEST_F(AnimatorTest, FadeAppliesToChildrenAndCallsTheEndFunctionOnce) {
    GameObject* root = GameObject::Create("Popup");
    GameObject* body = GameObject::Create("Body", root->transform());
    auto* sprite = body->AddComponent<SpriteRenderer>();
    GameObject* label = GameObject::Create("Label", body->transform());
    auto* text = label->AddComponent<Text>();
    GameObject* badge = GameObject::Create("Badge", root->transform());
    badge->SetActive(false);
    // The image sits below an inactive object, to show that the root's alpha track reaches it all
    // the same.
    auto* hiddenImage = GameObject::Create("Icon", badge->transform())->AddComponent<Image>();

    root->AddComponent<EventReceiver>(&events, "first", false);
    root->AddComponent<EventReceiver>(&events, "second", true);
    root->AddComponent<EventReceiver>(&events, "third", true);
    auto* animator = root->AddComponent<Animator>();
    // The state lasts 0.5 s. One track fades the root, and the others address children by name:
    // Body moves between 0.1 s and 0.3 s, and Badge is switched on by the end.
    animator->AddState("FadeOut", {0.5f,
                                   {{"", Prop::Alpha, {{0, 1}, {0.5f, 0}}},
                                    {"Body", Prop::PositionX, {{0.1f, 0}, {0.3f, 10}}},
                                    {"Badge", Prop::Active, {{0, 0}, {0.5f, 1}}}},
                                   "OnFadeDone"});
    animator->Play("FadeOut");

    Frames(15);  // 0.25 s: halfway through the alpha, past the middle of the position keys
    // Alpha runs from 1 to 0 in 0.5 s, so at 0.25 s it is 0.5.
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(text->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(hiddenImage->color.a, 0.5f, 0.02f);  // inactive children fade too
    // Values between keys are interpolated linearly: (0.25 - 0.1) / (0.3 - 0.1) * 10 = 7.5.
    EXPECT_NEAR(body->transform()->localPosition().x, 7.5f, 0.1f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(animator->playing());

    // 45 frames are 0.75 s, well past the 0.5 s length. The tracks must rest exactly on their last
    // keys, so alpha and position are compared with 0 and 10 without a wide tolerance.
    Frames(30);  // past the end
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
    EXPECT_FLOAT_EQ(text->color.a, 0);
    // The last position key is at 0.3 s; its value is held from there to the end of the state.
    EXPECT_FLOAT_EQ(body->transform()->localPosition().x, 10);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_FALSE(animator->playing());
    // Offered to the object's behaviours in order until one takes it.
    EXPECT_EQ(events, (std::vector<std::string>{"first:OnFadeDone", "second:OnFadeDone"}));

    // Played again, it starts from the beginning.
    animator->Play("FadeOut");
    Frames(1);
    // One frame into the replay alpha is about 1 - 0.0167 / 0.5 = 0.97, no longer the 0 that the
    // first run left behind.
    EXPECT_GT(sprite->color.a, 0.9f);
}

TEST_F(AnimatorTest, LoopingStateCallsTheEndFunctionEveryLoop) {
    GameObject* go = GameObject::Create("Blink");
    go->AddComponent<EventReceiver>(&events, "r", true);
    auto* animator = go->AddComponent<Animator>();
    AnimationClip clip{0.1f, {{"", Prop::ScaleX, {{0, 1}, {0.1f, 2}}}}, "OnBlink"};
    // Without this the state would stop at its end, as FadeOut does above.
    clip.loop = true;
    animator->AddState("Blink", clip);
    animator->Play("Blink");

    // 0.35 s hold three full loops of 0.1 s and half of a fourth. Stopping in the middle of a loop
    // keeps rounding in the summed frame times from changing the count.
    Frames(21);  // 0.35 s
    EXPECT_EQ(events.size(), 3u);
    EXPECT_TRUE(animator->playing());
    EXPECT_EQ(animator->currentState(), "Blink");
}

TEST_F(AnimatorTest, UnknownStateWarnsAndKeepsTheCurrentOne) {
    MemorySink sink;
    world.AddLogSink(&sink);
    GameObject* go = GameObject::Create("Door");
    auto* animator = go->AddComponent<Animator>();
    animator->AddState("Open", {1, {{"", Prop::Rotation, {{0, 0}, {1, 90}}}}, ""});
    animator->Play("Open");
    // An unknown name is only warned about. The running state is neither stopped nor restarted,
    // which the finished rotation below confirms.
    animator->Play("Slam");
    EXPECT_TRUE(sink.Contains("Animator has no state Slam"));
    EXPECT_EQ(animator->currentState(), "Open");
    // 70 frames are about 1.17 s, past the one-second length, so the door rests at its last key.
    Frames(70);
    EXPECT_FLOAT_EQ(go->transform()->localRotation(), 90);
    // The sink is a local and dies before the fixture's world does, so it has to be taken out
    // first or the world would keep a dangling pointer.
    world.RemoveLogSink(&sink);
}

}  // namespace
}  // namespace engine

namespace {

TEST(AnimatorTime, AnUnscaledAnimatorPlaysWhileTheGameIsPaused) {
    test_support::Runner runner;
    auto* obj = engine::GameObject::Create("anim");
    // The control: it plays the same clip on game time, and its standing still shows that the
    // pause really is in force.
    auto* scaled = obj->AddComponent<engine::Animator>();
    auto* real = engine::GameObject::Create("real")->AddComponent<engine::Animator>();
    real->unscaledTime = true;
    engine::AnimationClip clip;
    clip.length = 0.5f;
    clip.tracks.push_back({"", engine::AnimationTrack::Property::PositionX, {{0, 0}, {0.5f, 1}}});
    scaled->AddState("Move", clip);
    real->AddState("Move", clip);
    scaled->Play("Move");
    real->Play("Move");
    runner.world().time().timeScale = 0;
    // 40 frames are about 0.67 s of real time, longer than the 0.5 s clip, so the unscaled
    // animator finishes.
    runner.Frames(40);
    EXPECT_FALSE(real->playing());
    EXPECT_FLOAT_EQ(real->transform()->localPosition().x, 1);
    // With game time stopped the state cannot reach its end: it stays at its first key and still
    // counts as playing.
    EXPECT_TRUE(scaled->playing());
    EXPECT_FLOAT_EQ(scaled->transform()->localPosition().x, 0);
}

}  // namespace
