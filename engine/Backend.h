#pragma once
// What a platform backend gives the world each frame: input events, drawing, sound.
// The headless backend scripts input and draws nothing; the SDL backend opens a window.
#include <string>
#include <vector>

#include "engine/Input.h"

namespace engine {

class World;
struct AudioClip;

class Backend {
  public:
    virtual ~Backend() = default;
    // Appends the input events that arrived since the last frame.
    virtual void PollInput(std::vector<InputEvent>& out) = 0;
    virtual void Draw(World& /*world*/) {}
    // Starts a sound from `startTime` seconds into the clip.
    virtual void PlaySound(const AudioClip& /*clip*/, float /*startTime*/, float /*volume*/) {}

    // Music voices: the engine starts one per piece and fades it by changing its volume each
    // frame; the backend only plays. A voice id is positive and never reused; -1 means the
    // voice could not start (no device, unreadable file), and the game goes on silent.
    virtual int StartVoice(const AudioClip& /*clip*/, float /*volume*/, bool /*loop*/) {
        return -1;
    }
    virtual void SetVoiceVolume(int /*voice*/, float /*volume*/) {}
    virtual void SetVoicePaused(int /*voice*/, bool /*paused*/) {}
    virtual void StopVoice(int /*voice*/) {}

    // The platform's clipboard, where it has one: text the player can paste elsewhere.
    virtual bool HasClipboard() const { return false; }
    virtual void SetClipboardText(const std::string& /*text*/) {}
};

}  // namespace engine
