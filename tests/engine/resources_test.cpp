// The resource manifest's limits: a texture size the renderer could not hold, or of the wrong
// type, is refused with the file, the texture and the field named; so is a file outside the
// assets folder. A data file's text beyond what JSON numbers hold is a data error too.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <unistd.h>

#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;

// Owns one temporary folder holding just a manifest.json and deletes it when destroyed. The tests
// declare it before the ResourceStore that reads it, so the store is destroyed first.
class ManifestDir {
  public:
    explicit ManifestDir(const std::string& manifest) {
        // The process id keeps test processes running side by side apart, and the counter keeps
        // the folders of one process apart.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() / ("fivelanes_manifest_" + std::to_string(::getpid()) +
                                            "_" + std::to_string(counter++));
        fs::create_directories(dir_);
        // The unnamed stream is closed at the end of this statement, so the text is written out
        // before a store opens the file.
        std::ofstream(dir_ / "manifest.json") << manifest;
    }
    ~ManifestDir() {
        // With an error code, remove_all reports a filesystem failure without throwing; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
};

// Loading the manifest throws a ResourceError whose message holds every one of `parts`.
void ExpectRefused(engine::ResourceStore& store, std::initializer_list<const char*> parts) {
    try {
        store.LoadTexture("board");
        ADD_FAILURE() << "accepted";
    } catch (const engine::ResourceError& e) {
        // Each missing part is reported on its own, along with the full message.
        const std::string msg = e.what();
        for (const char* part : parts) EXPECT_NE(msg.find(part), std::string::npos) << msg;
    }
}

TEST(Manifest, TextureSizesMustBeWholePixelsTheRendererCanHold) {
    struct Case {
        const char* size;
        bool accepted;
    };
    const Case cases[] = {
        {"[256, 256]", true},    {"[1, 4096]", true}, {"[30000, 30000]", false},
        {"[0, 10]", false},      {"[-5, 10]", false}, {"[\"256\", 256]", false},
        {"[256.5, 256]", false}, {"[256]", false},    {"\"big\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The size is pasted in as raw JSON, so a case can have the wrong type as well as a wrong
        // value: "[256]" yields "size": [256], an array one element short.
        ManifestDir d(std::string(R"({"textures": {"board": {"file": "board.svg", "size": )") +
                      c.size + "}}}");
        engine::ResourceStore store(d.dir());
        if (c.accepted) {
            // No board.svg is ever written to the folder, so a manifest that passes must not throw
            // even though the image is absent.
            EXPECT_NO_THROW(store.LoadTexture("board"));
            continue;
        }
        ExpectRefused(store, {"manifest.json", "\"board\"", "\"size\""});
    }
}

TEST(Manifest, FilesMustStayInsideTheAssetsFolder) {
    struct Case {
        const char* path;
        bool accepted;
    };
    // "textures/../../x" goes down one folder and up two, ending above the root. The doubled
    // backslash puts the JSON escape for a zero character into the manifest, not a raw zero byte.
    const Case cases[] = {
        {"board.svg", true},
        {"textures/a/board.svg", true},
        {"./board.svg", true},
        {"/etc/passwd", false},
        {"../board.svg", false},
        {"textures/../../x", false},
        {"", false},
        {"a\\u0000b", false},
    };
    for (const char* section : {"textures", "sounds", "data"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(section) + ": " + c.path);
            ManifestDir d(std::string("{\"") + section + "\": {\"board\": \"" + c.path + "\"}}");
            engine::ResourceStore store(d.dir());
            if (c.accepted) {
                // In the "sounds" and "data" rounds the manifest has no texture called board, so
                // this also requires that asking for an unlisted texture does not throw.
                EXPECT_NO_THROW(store.LoadTexture("board"));
                continue;
            }
            ExpectRefused(store, {"manifest.json", "\"board\"", "inside the assets folder"});
        }
    }
}

TEST(DataJson, NumbersNoNumberTypeHoldsAreADataError) {
    // The largest double is about 1.8e308, so 2e308 is just past it; the cases also cover a
    // negative number and one nested in an array.
    for (const char* text : {"{\"coin\": 1e400}", "[-1e99999]", "{\"a\": [1, 2e308]}"}) {
        SCOPED_TRACE(text);
        try {
            engine::ParseDataJson(text, "AIConfigs.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find("AIConfigs.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
