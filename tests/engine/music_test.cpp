// The music player on the headless backend, whose voices record what the engine asked for:
// crossfades, a piece that goes on instead of restarting, the pause, the mute, one-shot pieces,
// and the effects switch.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/headless/HeadlessBackend.h"

using namespace engine;

namespace {

std::shared_ptr<const AudioClip> Clip(const std::string& name, float length = 0) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

class MusicTest : public ::testing::Test {
  protected:
    // 50 frames a second: 25 frames are one crossfade.
    headless::HeadlessRunner run{{}, 0.02};
    MusicPlayer& music() { return run.world().music(); }
    headless::HeadlessBackend& backend() { return run.backend(); }

    // The volume of the playing voice of `clip`, or -1 when it has none.
    float Volume(const std::string& clip) {
        for (const auto& [id, v] : backend().voices)
            if (v.clip == clip) return v.volume;
        return -1;
    }
};

TEST_F(MusicTest, CrossfadesOverHalfASecondAndThenStopsTheOldPiece) {
    music().Play(Clip("calm"), 0.5f, true);
    run.Frames(25);
    EXPECT_FLOAT_EQ(Volume("calm"), 0.5f);

    music().Play(Clip("fight"), 0.8f, true);
    run.Frames(12);
    // Halfway: the old piece at about half its volume, the new one at about half of its own.
    EXPECT_NEAR(Volume("calm"), 0.5f * 13 / 25, 1e-4);
    EXPECT_NEAR(Volume("fight"), 0.8f * 12 / 25, 1e-4);
    run.Frames(13);
    EXPECT_FLOAT_EQ(Volume("fight"), 0.8f);
    EXPECT_EQ(Volume("calm"), -1) << "the faded piece's voice is stopped";
    EXPECT_EQ(music().wanted(), "fight");
    EXPECT_EQ(backend().voicesStarted, 2);
}

TEST_F(MusicTest, ThePieceThatPlaysGoesOnWhenAskedForAgain) {
    music().Play(Clip("calm"), 0.5f, true);
    run.Frames(40);
    music().Play(Clip("calm"), 0.5f, true);
    run.Frames(40);
    EXPECT_EQ(backend().voicesStarted, 1);
    EXPECT_FLOAT_EQ(Volume("calm"), 0.5f);

    // Left and taken back while still fading out: it comes back from where it was.
    music().Play(Clip("fight"), 0.5f, true);
    run.Frames(5);
    music().Play(Clip("calm"), 0.5f, true);
    run.Frames(30);
    EXPECT_EQ(backend().voicesStarted, 2) << "only the fight was started";
    EXPECT_FLOAT_EQ(Volume("calm"), 0.5f);
    EXPECT_EQ(Volume("fight"), -1);
}

TEST_F(MusicTest, PausesWithTheGameAndIsNotSpedUp) {
    music().Play(Clip("calm"), 1, true);
    run.Frames(10);
    const float before = Volume("calm");
    run.world().time().timeScale = 0;
    run.Frames(30);
    ASSERT_EQ(backend().voices.size(), 1u);
    EXPECT_TRUE(backend().voices.begin()->second.paused);
    EXPECT_FLOAT_EQ(Volume("calm"), before) << "the fade waits while paused";
    EXPECT_EQ(run.world().musicHeard(), "");

    // At double speed the fade still takes half a second of real time.
    run.world().time().timeScale = 2;
    run.Frame();
    EXPECT_FALSE(backend().voices.begin()->second.paused);
    EXPECT_EQ(run.world().musicHeard(), "calm");
    run.Frames(13);
    EXPECT_NEAR(Volume("calm"), 24.0f / 25, 1e-4);
    EXPECT_EQ(backend().voicesStarted, 1);
}

TEST_F(MusicTest, MuteStopsEveryVoiceAndALoopStartsAgainWhenUnmuted) {
    music().Play(Clip("calm"), 1, true);
    run.Frames(30);
    music().Play(Clip("fight"), 1, true);
    run.Frames(5);
    ASSERT_EQ(backend().voices.size(), 2u);

    run.world().sound().music = false;
    run.Frame();
    EXPECT_TRUE(backend().voices.empty());
    EXPECT_EQ(run.world().musicHeard(), "");
    EXPECT_EQ(music().wanted(), "fight");

    run.world().sound().music = true;
    run.Frame();
    EXPECT_EQ(run.world().musicHeard(), "fight");
    ASSERT_EQ(backend().voices.size(), 1u);
    EXPECT_NEAR(Volume("fight"), 1.0f / 25, 1e-4) << "it fades in again from silence";
}

TEST_F(MusicTest, AOneShotPlaysOnceAndIsOver) {
    music().Play(Clip("sting", 0.3f), 1, false);
    run.Frame();
    ASSERT_EQ(backend().voices.size(), 1u);
    EXPECT_FALSE(backend().voices.begin()->second.loop);
    run.Frames(15);
    EXPECT_TRUE(backend().voices.empty());
    EXPECT_EQ(music().wanted(), "");
    EXPECT_EQ(backend().voicesStarted, 1);

    // Muted while it plays, it is over too, and not heard when music comes back.
    music().Play(Clip("sting", 0.3f), 1, false);
    run.Frame();
    run.world().sound().music = false;
    run.Frame();
    run.world().sound().music = true;
    run.Frames(3);
    EXPECT_EQ(music().wanted(), "");
    EXPECT_TRUE(backend().voices.empty());
}

TEST_F(MusicTest, StopFadesOutAndQuickChangesKeepFewVoices) {
    for (const char* piece : {"a", "b", "c", "d", "e"}) {
        music().Play(Clip(piece), 1, true);
        run.Frame();
    }
    EXPECT_LE(backend().voices.size(), 1 + MusicPlayer::kMaxFading);
    music().Stop();
    EXPECT_EQ(run.world().musicHeard(), "");
    run.Frames(26);
    EXPECT_TRUE(backend().voices.empty());
}

TEST_F(MusicTest, WithoutABackendOrAVoiceTheGameGoesOnSilent) {
    World world;
    world.music().Play(Clip("calm"), 1, true);
    world.Step(0.02);
    EXPECT_EQ(world.musicHeard(), "calm");
    EXPECT_EQ(world.music().voices(), 0u);

    // A backend that cannot start a voice (no device): a one-shot is over at once.
    struct NoDevice : Backend {
        void PollInput(std::vector<InputEvent>&) override {}
    } silent;
    world.SetBackend(&silent);
    world.music().Play(Clip("sting", 2), 1, false);
    world.Step(0.02);
    EXPECT_EQ(world.music().wanted(), "");
    world.SetBackend(nullptr);
}

TEST_F(MusicTest, EffectsOffSilencesSoundSourcesButNotTheMusic) {
    GameObject* obj = GameObject::Create("Source");
    auto* source = obj->AddComponent<AudioSource>();
    source->clip = Clip("hit");
    source->Play();
    run.world().sound().effects = false;
    source->Play();
    music().Play(Clip("calm"), 1, true);
    run.Frame();
    EXPECT_EQ(backend().playedSounds, std::vector<std::string>{"hit"});
    EXPECT_EQ(source->playCount(), 2);
    EXPECT_EQ(backend().voices.size(), 1u);
}

TEST(SoundLength, ReadFromTheWavHeader) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("fivelanes_wav_" + std::to_string(getpid()));
    fs::create_directories(dir / "sounds");
    // 0.25 s of 8000 Hz 16-bit mono, with an extra chunk before the data, and a file that is no
    // WAV at all.
    auto put32 = [](std::ofstream& f, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f.put(static_cast<char>(v >> (8 * i) & 0xff));
    };
    {
        std::ofstream f(dir / "sounds/a.wav", std::ios::binary);
        f.write("RIFF", 4);
        put32(f, 0);
        f.write("WAVEfmt ", 8);
        put32(f, 16);
        const unsigned char fmt[16] = {1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0x80, 0x3e, 0, 0, 2, 0, 16, 0};
        f.write(reinterpret_cast<const char*>(fmt), 16);
        f.write("LIST", 4);
        put32(f, 3);
        f.write("abc\0", 4);  // odd size, padded
        f.write("data", 4);
        put32(f, 4000);
        f << std::string(4000, '\0');
    }
    std::ofstream(dir / "sounds/b.wav") << "not a sound";
    std::ofstream(dir / "manifest.json")
        << R"({"sounds": {"a": "sounds/a.wav", "b": "sounds/b.wav", "c": "sounds/none.wav"}})";
    ResourceStore store(dir, {});
    EXPECT_FLOAT_EQ(store.LoadSound("a")->length, 0.25f);
    EXPECT_EQ(store.LoadSound("b")->length, 0);
    EXPECT_EQ(store.LoadSound("c")->length, 0);
    fs::remove_all(dir);
}

}  // namespace
