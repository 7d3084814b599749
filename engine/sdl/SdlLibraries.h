#pragma once
// Start-up and shut-down of SDL and its helper libraries (fonts, pictures). SDL counts its own
// subsystems; this guard pairs every start with a stop, so a window backend, a screenshot
// renderer and tests can each hold what they need at the same time.

namespace engine::sdl {

class SdlLibraries {
  public:
    enum Part : unsigned {
        kFontsAndPictures = 0,  // always started
        kVideo = 1,             // video and events
        kAudio = 2,
    };
    // Throws std::runtime_error naming the library that failed. Audio failing is reported by
    // audioStarted() instead, since the game runs silent without a sound device.
    explicit SdlLibraries(unsigned parts = kFontsAndPictures);
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;

    bool audioStarted() const { return audio_; }

  private:
    bool video_ = false;
    bool audio_ = false;
};

}  // namespace engine::sdl
