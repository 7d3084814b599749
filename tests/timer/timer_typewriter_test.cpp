// The typewriter and its sentence pauses, stepped through frames of 1/8 s at 8 letters per
// second (one character per step, exact in binary floating point).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/TestRunner.h"
#include "tests/timer/TimerTestSupport.h"
#include "timer/TypeWriter.h"

namespace MyTimer {
namespace {

class TimerTypeWriter : public ::testing::Test {
  protected:
    TimerTypeWriter() { testing::StepsOf(runner, 0.125); }
    test_support::Runner runner{{}, 0.125};

    // Every text the typewriter showed when it paused, and how often it completed.
    struct Watch {
        std::vector<std::string> pausedAt;
        int completions = 0;
    };
    static void Record(TypeWriter& tw, Watch& w) {
        tw.OnPause.Add(engine::Callback<std::string>(
            [&w](std::string current) { w.pausedAt.push_back(current); }));
        tw.OnComplete.Add(engine::Callback<>([&w] { ++w.completions; }));
    }
};

TEST_F(TimerTypeWriter, RevealsAPrefixAtTheRateAndShowsItOnALabel) {
    TypeWriter tw;
    tw.Initialize("Hello", 10);
    EXPECT_EQ(tw.Duration(), 0.5f);
    auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    label->SetText("placeholder");
    tw.BindText(label);
    EXPECT_EQ(label->text(), "");
    runner.Frames(3);  // two steps: 0.25 s
    EXPECT_EQ(tw.Current(), "He");
    EXPECT_EQ(label->text(), "He");

    TypeWriter chinese;
    chinese.Initialize("你好，世界", 5);  // five UTF-16 units, not fifteen UTF-8 bytes
    EXPECT_EQ(chinese.Duration(), 1.0f);
}

TEST_F(TimerTypeWriter, PausesForTheIntervalAfterASentenceMarkThenContinues) {
    TypeWriter tw;
    TypeWriterExtend extend;
    extend.Initialize(&tw);
    std::vector<std::pair<long, std::string>> shown;
    tw.OnTick.Add(engine::Callback<std::string>([&](std::string s) {
        shown.push_back({engine::Time::frameCount(), s});
    }));
    tw.Initialize("Hi! you", 8);
    runner.Frames(14);
    const std::vector<std::pair<long, std::string>> expected{
        {2, "H"},    {3, "Hi"},     {4, "Hi!"},  // paused here for 0.5 s (frames 5 to 8)
        {9, "Hi! "}, {10, "Hi! y"}, {11, "Hi! yo"}, {12, "Hi! you"},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(tw.Completed());
}

// The pause lasts the interval given to the extension: 2 and 6 frames of 1/8 s.
TEST_F(TimerTypeWriter, ThePauseLastsTheGivenInterval) {
    for (float interval : {0.25f, 0.75f}) {
        SCOPED_TRACE(interval);
        TypeWriter tw;
        TypeWriterExtend extend;
        extend.Initialize(&tw, interval);
        std::vector<std::string> shown;
        tw.OnTick.Add(engine::Callback<std::string>([&](std::string s) { shown.push_back(s); }));
        tw.Initialize("Hi! you", 8);
        runner.Frames(4);  // H, Hi, Hi! and the pause begins
        ASSERT_EQ(shown.back(), "Hi!");
        const int pausedFrames = static_cast<int>(interval * 8);
        runner.Frames(pausedFrames);
        EXPECT_EQ(shown.back(), "Hi!");
        runner.Frame();
        EXPECT_EQ(shown.back(), "Hi! ");
    }
}

TEST_F(TimerTypeWriter, WhereThePausesFall) {
    struct Case {
        std::string text;
        std::optional<std::string> separator;
        std::vector<std::string> pausedAt;  // the last entry is the completion's own pause
    };
    const Case cases[] = {
        {"Hi! you", std::nullopt, {"Hi!", "Hi! you"}},
        {"Stop. Go", std::nullopt, {"Stop. Go"}},              // an ASCII full stop is no mark
        {"What?! No", std::nullopt, {"What?!", "What?! No"}},  // once, after the run
        {"!Hey", std::nullopt, {"!Hey"}},                      // one character is too short
        {"你好。再见…嗯", std::nullopt, {"你好。", "你好。再见…", "你好。再见…嗯"}},
        {"好！？吗", std::nullopt, {"好！？", "好！？吗"}},
        {"Stop. Go! Now", std::string("."), {"Stop.", "Stop. Go! Now"}},  // replaces the set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TypeWriter tw;
        TypeWriterExtend extend;
        extend.Initialize(&tw, 0.25f, c.separator);
        Watch w;
        Record(tw, w);
        tw.Initialize(c.text, 8);
        runner.Frames(40);
        EXPECT_EQ(w.pausedAt, c.pausedAt);
        EXPECT_EQ(w.completions, 1);
        EXPECT_EQ(tw.Current(), c.text);
    }
}

TEST_F(TimerTypeWriter, AMarkAsTheLastCharacterPausesAsItCompletesThenStopsAgain) {
    TypeWriter tw;
    TypeWriterExtend extend;
    extend.Initialize(&tw);
    Watch w;
    Record(tw, w);
    int resumes = 0;
    tw.OnResume.Add(engine::Callback<std::string>([&](std::string) { ++resumes; }));
    tw.Initialize("End!", 8);
    runner.Frames(5);  // the fourth step reveals "End!": paused by the mark, and completed
    EXPECT_EQ(w.pausedAt, std::vector<std::string>{"End!"});
    EXPECT_EQ(w.completions, 1);
    EXPECT_TRUE(tw.Completed());
    runner.Frames(4);  // after 0.5 s it is unpaused...
    EXPECT_EQ(resumes, 2);
    runner.Frames(3);  // ...takes one more step and stops, without a second completion
    EXPECT_EQ(w.pausedAt, (std::vector<std::string>{"End!", "End!"}));
    EXPECT_EQ(w.completions, 1);
    EXPECT_TRUE(tw.Paused());
}

TEST_F(TimerTypeWriter, AnExtensionAttachedToARunningTypewriterStillPauses) {
    TypeWriter tw;
    tw.Initialize("Hi! you", 8);
    runner.Frame();
    TypeWriterExtend extend;  // it never saw the typewriter resume
    extend.Initialize(&tw);
    Watch w;
    Record(tw, w);
    runner.Frames(20);
    EXPECT_EQ(w.pausedAt, (std::vector<std::string>{"Hi!", "Hi! you"}));
}

TEST_F(TimerTypeWriter, ReinitializingReleasesTheOldTypewriterAndCancelsAPendingPause) {
    TypeWriter first;
    TypeWriter second;
    TypeWriterExtend extend;
    extend.Initialize(&first);
    first.Initialize("Hi! you", 8);
    second.Initialize("Later! yes", 8, false);  // not to be started by anyone else
    runner.Frames(5);
    ASSERT_EQ(first.Current(), "Hi!");  // in the pause
    extend.Initialize(&second);
    runner.Frames(10);
    EXPECT_TRUE(first.Paused());
    EXPECT_EQ(first.Current(), "Hi!");
    EXPECT_TRUE(second.Paused());  // the cancelled pause does not start it
    EXPECT_EQ(second.Time(), 0.0f);

    second.Restart();
    runner.Frames(10);
    EXPECT_EQ(second.Current(), "Later!");  // the extension now works on the new one
}

TEST_F(TimerTypeWriter, TheTypewriterOutlivesItsExtension) {
    TypeWriter tw;
    auto extend = std::make_unique<TypeWriterExtend>();
    extend->Initialize(&tw);
    tw.Initialize("Hi! you! ok", 8);
    runner.Frames(5);  // paused after "Hi!"
    extend.reset();    // its pause timer goes with it: the typewriter stays held
    runner.Frames(10);
    EXPECT_EQ(tw.Current(), "Hi!");
    tw.SetPaused(false);
    runner.Frames(20);
    EXPECT_EQ(tw.Current(), "Hi! you! ok");  // no more pauses
}

}  // namespace
}  // namespace MyTimer
