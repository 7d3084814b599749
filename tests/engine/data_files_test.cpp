// Data files shared across the worlds of one process: a file rewritten between two worlds is read
// again even when its size and clock tick stay the same, an overlay still wins over the shared
// listing of the assets folder, and a file that failed is tried again once it is mended.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/DataFiles.h"
#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
  public:
    TempDir() {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("fivelanes_data_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(dir_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path Write(const std::string& relative, const std::string& text) const {
        fs::path file = dir_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file;
    }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
};

TEST(SharedData, ARewrittenFileIsReadAgainAndAnUnchangedOneIsShared) {
    TempDir d;
    const fs::path file = d.Write("data/HorseSO.json", R"({"coins": 10})");
    auto first = engine::SharedDataJson(file);
    EXPECT_EQ(engine::SharedDataJson(file), first) << "the same text is parsed once";
    // Same size, written at once: the modification time may well read the same.
    d.Write("data/HorseSO.json", R"({"coins": 99})");
    auto second = engine::SharedDataJson(file);
    EXPECT_EQ((*second)["coins"], 99);
    EXPECT_EQ((*first)["coins"], 10) << "what a world holds does not change under it";
}

TEST(SharedData, AFailureIsNotKept) {
    TempDir d;
    const fs::path file = d.Write("data/AIConfigs.json", R"({"coins": )");
    EXPECT_THROW(engine::SharedDataJson(file), engine::ResourceError);
    EXPECT_THROW(engine::SharedDataJson(file), engine::ResourceError);
    d.Write("data/AIConfigs.json", R"({"coins": 3})");
    EXPECT_EQ((*engine::SharedDataJson(file))["coins"], 3);
    fs::remove(file);
    EXPECT_THROW(engine::SharedDataJson(file), engine::ResourceError);
}

TEST(SharedData, WorldsShareTheListingUntilTheManifestChangesAndAnOverlayStillWins) {
    TempDir root;
    TempDir overlay;
    root.Write("manifest.json",
               R"({"textures": {"board": "board.svg"}, "data": {"HorseSO": "data/a.json"}})");
    root.Write("data/a.json", R"({"from": "root"})");
    overlay.Write("data/a.json", R"({"from": "overlay"})");

    engine::ResourceStore one(root.dir());
    engine::ResourceStore two(root.dir());
    auto board = one.LoadTexture("board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(two.LoadTexture("board"), board) << "one listing for both worlds";
    EXPECT_EQ((*two.LoadSharedData("HorseSO"))["from"], "root");

    engine::ResourceStore modded(root.dir(), overlay.dir());
    EXPECT_EQ((*modded.LoadSharedData("HorseSO"))["from"], "overlay");
    EXPECT_EQ(modded.DataFile("HorseSO"), (overlay.dir() / "data/a.json").string());
    EXPECT_EQ((*engine::ResourceStore(root.dir()).LoadSharedData("HorseSO"))["from"], "root")
        << "the overlay's file stays out of the plain listing";

    // The manifest rewritten at the same size: the next world sees the new entry.
    root.Write("manifest.json",
               R"({"textures": {"track": "board.svg"}, "data": {"HorseSO": "data/a.json"}})");
    engine::ResourceStore three(root.dir());
    EXPECT_EQ(three.LoadTexture("board"), nullptr);
    EXPECT_NE(three.LoadTexture("track"), nullptr);
    EXPECT_NE(one.LoadTexture("board"), nullptr) << "an earlier world keeps what it read";
}

TEST(SharedData, ASoundReplacedUnderTheSameManifestIsMeasuredAgain) {
    TempDir root;
    root.Write("manifest.json", R"({"sounds": {"hit": "sounds/hit.wav"}})");
    auto wav = [](std::uint32_t bytes) {
        auto u32 = [](std::uint32_t v) {
            std::string s(4, '\0');
            for (int i = 0; i < 4; ++i)
                s[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
            return s;
        };
        // 8000 Hz, 16-bit mono: 16000 bytes a second.
        const std::string fmt("\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00",
                              16);
        return "RIFF" + u32(0) + "WAVEfmt " + u32(16) + fmt + "data" + u32(bytes) +
               std::string(bytes, '\0');
    };
    root.Write("sounds/hit.wav", wav(4000));
    EXPECT_FLOAT_EQ(engine::ResourceStore(root.dir()).LoadSound("hit")->length, 0.25f);
    root.Write("sounds/hit.wav", wav(8000));
    EXPECT_FLOAT_EQ(engine::ResourceStore(root.dir()).LoadSound("hit")->length, 0.5f);
}

}  // namespace
