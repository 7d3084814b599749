#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/sdl/SdlLibraries.h"

namespace engine::sdl {
namespace {
constexpr int kChannels = 16;
// The first channels are the music's: a crossfade has two pieces playing, and a quick change
// of mind a third still fading.
constexpr int kMusicChannels = 3;
int Volume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
constexpr std::size_t kTailsPerClip = 32;
}  // namespace

struct SdlAudio::Clip {
    Mix_Chunk* chunk = nullptr;  // null: the file could not be loaded (already reported)
    // Views into chunk's samples from a start offset; owned here, never freed by the mixer.
    std::map<std::size_t, std::unique_ptr<Mix_Chunk>> tails;
};

std::size_t ChunkOffset(double seconds, int frequency, int frameBytes, std::size_t length) {
    if (!(seconds > 0) || frequency <= 0 || frameBytes <= 0) return 0;
    double frames = std::floor(seconds * frequency);
    double bytes = frames * frameBytes;
    if (bytes >= static_cast<double>(length))
        return length - length % static_cast<std::size_t>(frameBytes);
    return static_cast<std::size_t>(bytes);
}

SdlAudio::SdlAudio() : libs_(std::make_unique<SdlLibraries>(SdlLibraries::kAudio)) {
    if (!libs_->audioStarted()) {
        Log::Warning("no sound device, the game runs silent: {0}", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("no sound device, the game runs silent: {0}", Mix_GetError());
        return;
    }
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency_, &format, &channels);
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannels);
    voices_.resize(kMusicChannels);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [file, clip] : clips_) {
        clip->tails.clear();
        if (clip->chunk) Mix_FreeChunk(clip->chunk);
    }
    Mix_CloseAudio();
}

SdlAudio::Clip* SdlAudio::Load(const AudioClip& clip) {
    std::string file = clip.file.string();
    auto& slot = clips_[file];
    if (slot) return slot.get();
    slot = std::make_unique<Clip>();
    slot->chunk = Mix_LoadWAV(file.c_str());
    if (!slot->chunk)
        Log::Warning("cannot load sound {0} ({1}): {2}", clip.name, file, Mix_GetError());
    return slot.get();
}

Mix_Chunk* SdlAudio::Tail(Clip& clip, std::size_t offset) {
    if (offset == 0) return clip.chunk;
    auto it = clip.tails.find(offset);
    if (it != clip.tails.end()) return it->second.get();
    if (clip.tails.size() >= kTailsPerClip) {
        // Drop the views no channel is playing any more.
        std::erase_if(clip.tails, [](const auto& entry) {
            for (int ch = 0; ch < kChannels; ++ch)
                if (Mix_Playing(ch) && Mix_GetChunk(ch) == entry.second.get()) return false;
            return true;
        });
    }
    auto tail = std::make_unique<Mix_Chunk>();
    tail->allocated = 0;
    tail->abuf = clip.chunk->abuf + offset;
    tail->alen = clip.chunk->alen - static_cast<Uint32>(offset);
    tail->volume = clip.chunk->volume;
    return clip.tails.emplace(offset, std::move(tail)).first->second.get();
}

int SdlAudio::Play(const AudioClip& clip, float startTime, float volume) {
    if (!open_) return -1;
    Clip* c = Load(clip);
    if (!c->chunk) return -1;
    std::size_t offset = ChunkOffset(startTime, frequency_, frameBytes_, c->chunk->alen);
    if (offset >= c->chunk->alen) return -1;
    // The volume is set on a free channel before it starts, so no sample plays too loud.
    for (int ch = kMusicChannels; ch < kChannels; ++ch) {
        if (Mix_Playing(ch)) continue;
        Mix_Volume(ch, Volume(volume));
        return Mix_PlayChannel(ch, Tail(*c, offset), 0);
    }
    return -1;
}

int SdlAudio::StartVoice(const AudioClip& clip, float volume, bool loop) {
    if (!open_) return -1;
    Clip* c = Load(clip);
    if (!c->chunk) return -1;
    for (int ch = 0; ch < kMusicChannels; ++ch) {
        VoiceSlot& slot = voices_[ch];
        // A one-shot voice that has played out frees its channel.
        if (slot.id != 0 && (Mix_Playing(ch) || slot.paused)) continue;
        Mix_Volume(ch, Volume(volume));
        if (Mix_PlayChannel(ch, c->chunk, loop ? -1 : 0) < 0) return -1;
        slot = {++lastVoice_, false};
        return slot.id;
    }
    return -1;
}

int SdlAudio::VoiceChannel(int voice) const {
    if (voice <= 0) return -1;
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch)
        if (voices_[ch].id == voice) return ch;
    return -1;
}

void SdlAudio::SetVoiceVolume(int voice, float volume) {
    if (int ch = VoiceChannel(voice); ch >= 0) Mix_Volume(ch, Volume(volume));
}

void SdlAudio::SetVoicePaused(int voice, bool paused) {
    int ch = VoiceChannel(voice);
    if (ch < 0 || voices_[ch].paused == paused) return;
    voices_[ch].paused = paused;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void SdlAudio::StopVoice(int voice) {
    int ch = VoiceChannel(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    voices_[ch] = {};
}

void SdlAudio::PauseAll() {
    if (open_) Mix_Pause(-1);
}

void SdlAudio::ResumeAll() {
    if (!open_) return;
    Mix_Resume(-1);
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch)
        if (voices_[ch].paused) Mix_Pause(ch);
}

bool SdlAudio::Playing() const {
    return open_ && Mix_Playing(-1) > 0;
}

}  // namespace engine::sdl
