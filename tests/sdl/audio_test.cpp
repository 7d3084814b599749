// Sound through SDL2_mixer on the dummy driver: starting a clip part-way in, what cannot play,
// and a machine without a sound device, which runs silent with one warning.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SdlTestSupport.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlAudio.h"
#include "tests/engine/TestRunner.h"

#include <SDL_mixer.h>

namespace {

using engine::sdl::ChunkOffset;

TEST(SdlAudio, PlaybackOffsetsAreWholeFramesInsideTheClip) {
    // 44100 Hz, 16-bit stereo: 4 bytes a frame; a clip of 1000 frames.
    struct Case {
        double seconds;
        std::size_t offset;
    } cases[] = {
        {0, 0},          {-1, 0},    {0.001, 44 * 4},  // 44.1 frames: the whole frame before
        {0.01, 441 * 4}, {10, 4000},                   // past the end: nothing left to play
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChunkOffset(c.seconds, 44100, 4, 4000), c.offset) << c.seconds;
    // A buffer that is not whole frames never yields a misaligned end.
    EXPECT_EQ(ChunkOffset(10, 44100, 4, 4002), 4000u);
}

TEST(SdlAudio, PlaysClipsFromAPositionAndSkipsWhatCannotPlay) {
    test_support::Runner runner{sdltest::GameAssets()};
    engine::sdl::SdlAudio audio;
    ASSERT_TRUE(audio.open());
    auto hit = runner.world().resources().LoadSound("hit");
    ASSERT_NE(hit, nullptr);

    EXPECT_GE(audio.Play(*hit, 0, 1), 0);
    EXPECT_GE(audio.Play(*hit, 0.05f, 0.5f), 0);  // two at once, on two channels
    EXPECT_TRUE(audio.Playing());
    EXPECT_EQ(audio.Play(*hit, 1000, 1), -1);  // starts after its end

    engine::AudioClip missing{"missing", "/nonexistent/missing.wav", 0};
    EXPECT_EQ(audio.Play(missing, 0, 1), -1);
    EXPECT_EQ(audio.Play(missing, 0, 1), -1);
    EXPECT_EQ(runner.log().entries.size(), 1u);  // one warning per unreadable file
}

TEST(SdlAudio, MusicVoicesHaveChannelsOfTheirOwnAndKeepTheGamesPause) {
    test_support::Runner runner{sdltest::GameAssets()};
    engine::sdl::SdlAudio audio;
    ASSERT_TRUE(audio.open());
    auto calm = runner.world().resources().LoadSound("calm");
    auto fight = runner.world().resources().LoadSound("fight");
    auto hit = runner.world().resources().LoadSound("hit");
    ASSERT_TRUE(calm && fight && hit);

    int a = audio.StartVoice(*calm, 0.5f, true);
    int b = audio.StartVoice(*fight, 0, true);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    // Effects filling every other channel never take a music channel.
    int effects = 0;
    while (audio.Play(*hit, 0, 1) >= 0) ++effects;
    EXPECT_EQ(effects, 16 - 3);
    EXPECT_TRUE(Mix_Playing(audio.VoiceChannel(a)));

    // The game pauses one voice; the app going to the background and back keeps it paused.
    audio.SetVoicePaused(a, true);
    audio.PauseAll();
    audio.ResumeAll();
    EXPECT_TRUE(Mix_Paused(audio.VoiceChannel(a)));
    EXPECT_FALSE(Mix_Paused(audio.VoiceChannel(b)));
    audio.SetVoicePaused(a, false);
    EXPECT_FALSE(Mix_Paused(audio.VoiceChannel(a)));

    audio.SetVoiceVolume(b, 1);
    EXPECT_EQ(Mix_Volume(audio.VoiceChannel(b), -1), MIX_MAX_VOLUME);

    // A stopped voice's id is dead for good: its channel goes to the next voice.
    const int channel = audio.VoiceChannel(a);
    audio.StopVoice(a);
    EXPECT_EQ(audio.VoiceChannel(a), -1);
    int c = audio.StartVoice(*calm, 1, false);
    EXPECT_EQ(audio.VoiceChannel(c), channel);
    audio.StopVoice(a);
    EXPECT_TRUE(Mix_Playing(channel)) << "stopping the old id leaves the new voice alone";
}

TEST(SdlAudio, PreloadedClipsPlayWithoutBeingDecodedAgain) {
    test_support::Runner runner{sdltest::GameAssets()};
    auto listed = runner.world().resources().ListedSounds();
    ASSERT_GE(listed.size(), 3u);
    auto fight = runner.world().resources().LoadSound("fight");
    ASSERT_NE(fight, nullptr);
    const auto missing = std::make_shared<const engine::AudioClip>(
        engine::AudioClip{"missing", "/nonexistent/x.wav"});
    auto clips = listed;
    clips.push_back(missing);
    {
        // Played at once, while the background thread may still be decoding it: taken from the
        // thread or waited for, never decoded twice.
        engine::sdl::SdlAudio audio;
        ASSERT_TRUE(audio.open());
        audio.Preload(clips);
        EXPECT_GT(audio.StartVoice(*fight, 1, true), 0);
        audio.FinishPreloading();
        EXPECT_EQ(audio.decodes(), clips.size());
        for (const auto& clip : listed) EXPECT_GE(audio.Play(*clip, 0, 1), 0) << clip->name;
        EXPECT_EQ(audio.decodes(), clips.size());
        // An unreadable file is reported when it is played, once, as without the preload.
        EXPECT_TRUE(runner.log().entries.empty());
        EXPECT_EQ(audio.Play(*missing, 0, 1), -1);
        EXPECT_EQ(audio.Play(*missing, 0, 1), -1);
        EXPECT_EQ(runner.log().entries.size(), 1u);
    }
    {
        // Closed while the thread still has work: it stops, and what it decoded is freed.
        engine::sdl::SdlAudio audio;
        audio.Preload(clips);
    }
}

TEST(SdlAudio, WithoutASoundDeviceTheGameRunsSilentWithOneWarning) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    test_support::Runner runner{sdltest::GameAssets()};
    {
        engine::sdl::SdlAudio audio;
        EXPECT_FALSE(audio.open());
        auto hit = runner.world().resources().LoadSound("hit");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(audio.Play(*hit, 0, 1), -1);
    }
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    ASSERT_EQ(runner.log().entries.size(), 1u);
    EXPECT_EQ(runner.log().entries[0].level, engine::LogLevel::Warning);
    EXPECT_NE(runner.log().entries[0].text.find("silent"), std::string::npos);
}

}  // namespace
