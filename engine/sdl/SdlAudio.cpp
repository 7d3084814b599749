/*
 * Plays sound effects and music through SDL_mixer, with the low channels kept for music voices and
 * the rest for one-shot effects. Load turns a file into a cached Clip, decoding it on the spot or
 * taking it from the worker thread that Preload starts. The worker hands its results over through
 * finished_ under mutex_, and the calling thread moves them into clips_ with Adopt. clips_ and
 * voices_ have no lock, so the public calls belong on one thread. Without a sound device open_
 * stays false and starting a sound returns -1.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/sdl/SdlLibraries.h"

namespace engine::sdl {
namespace {
constexpr int kChannels = 16;
// The first channels are the music's: a crossfade has two pieces playing, and a quick change
// of mind a third still fading.
constexpr int kMusicChannels = 3;
// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64; values outside the range are clamped.
int Volume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
// When a clip has this many views, Tail drops the idle ones before adding another.
constexpr std::size_t kTailsPerClip = 32;
}  // namespace

// A failed load is cached too, with a null chunk, so the file is not decoded again on each play.
struct SdlAudio::Clip {
    Mix_Chunk* chunk = nullptr;  // null: the file could not be loaded
    std::string error;           // why not
    bool reported = false;
    // Views into chunk's samples from a start offset; owned here, never freed by the mixer.
    std::map<std::size_t, std::unique_ptr<Mix_Chunk>> tails;
};

// Rounds down to a whole sample frame, since starting inside one would mix up the channels. Half a
// second at 44100 Hz with 4-byte frames gives 22050 * 4 = 88200. The negated test also sends NaN
// to 0, and the comparison with length is made in double, before a huge value could overflow the
// cast.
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
    // The device may have opened with other settings than asked for, so offsets use the real ones;
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame.
    Mix_QuerySpec(&frequency_, &format, &channels);
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannels);
    voices_.resize(kMusicChannels);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    // The worker must be joined first: the loop below reads finished_ without the lock, and a
    // decode still running could add to it.
    StopPreloading();
    for (auto& [file, decoded] : finished_)
        if (decoded.chunk) Mix_FreeChunk(decoded.chunk);
    if (!open_) return;
    // Channels stop before their samples are freed, and chunks are freed before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [file, clip] : clips_) {
        clip->tails.clear();
        if (clip->chunk) Mix_FreeChunk(clip->chunk);
    }
    Mix_CloseAudio();
}

// Runs on the caller's thread or the worker's, so it leaves clips_ alone. The error is fetched at
// once, on the thread where the load failed.
SdlAudio::Decoded SdlAudio::Decode(const std::string& file) {
    Decoded d;
    ++decodes_;
    d.chunk = Mix_LoadWAV(file.c_str());
    if (!d.chunk) d.error = Mix_GetError();
    return d;
}

// Tries the cache, then the preloader, then decodes here. The result is never null, but its chunk
// is when loading failed, so callers check that.
SdlAudio::Clip* SdlAudio::Load(const AudioClip& clip) {
    const std::string file = clip.file.string();
    auto it = clips_.find(file);
    if (it == clips_.end()) {
        ClaimFromPreload(file);
        it = clips_.find(file);
    }
    if (it == clips_.end()) {
        Adopt(file, Decode(file));
        it = clips_.find(file);
    }
    Clip& c = *it->second;
    if (!c.chunk && !c.reported) {
        c.reported = true;  // one warning per file
        Log::Warning("cannot load sound {0} ({1}): {2}", clip.name, file, c.error);
    }
    return &c;
}

// Takes over the decoded chunk: it ends up in clips_ or is freed.
void SdlAudio::Adopt(const std::string& file, Decoded decoded) {
    auto& slot = clips_[file];
    if (slot) {  // loaded meanwhile: the second decoding is not needed
        if (decoded.chunk) Mix_FreeChunk(decoded.chunk);
        return;
    }
    slot = std::make_unique<Clip>();
    slot->chunk = decoded.chunk;
    slot->error = std::move(decoded.error);
}

void SdlAudio::Preload(const std::vector<std::shared_ptr<const AudioClip>>& clips) {
    if (!open_) return;
    std::vector<std::pair<std::uintmax_t, std::string>> files;
    for (const auto& clip : clips) {
        if (!clip || clip->file.empty()) continue;
        std::string file = clip->file.string();
        if (clips_.count(file)) continue;
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(clip->file, ec);
        files.emplace_back(ec ? 0 : size, std::move(file));
    }
    // Largest files are decoded first. A file whose size cannot be read counts as 0 and goes last,
    // and equal sizes keep the caller's order.
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::lock_guard lock(mutex_);
    // Skips files being decoded, already finished or queued, including duplicates pushed earlier
    // in this loop.
    for (auto& [size, file] : files)
        if (file != current_ && !finished_.count(file) &&
            std::find(queue_.begin(), queue_.end(), file) == queue_.end())
            queue_.push_back(std::move(file));
    if (!queue_.empty() && !worker_.joinable()) worker_ = std::thread([this] { PreloadLoop(); });
    changed_.notify_all();
}

void SdlAudio::PreloadLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        // current_ names the file while the lock is released, so Preload does not queue it twice
        // and ClaimFromPreload knows to wait for it.
        current_ = std::move(queue_.front());
        queue_.pop_front();
        const std::string file = current_;
        lock.unlock();
        Decoded decoded = Decode(file);
        lock.lock();
        // The result is stored and current_ cleared under one lock, so a waiter that sees the name
        // gone also finds the result.
        finished_[file] = std::move(decoded);
        current_.clear();
        changed_.notify_all();
    }
}

void SdlAudio::ClaimFromPreload(const std::string& file) {
    std::map<std::string, Decoded> taken;
    {
        std::unique_lock lock(mutex_);
        if (!worker_.joinable()) return;
        // A file still queued is withdrawn and left for Load to decode; one in progress is waited
        // for. Other finished files are taken along in the same go.
        std::erase(queue_, file);
        changed_.wait(lock, [&] { return current_ != file; });
        taken.swap(finished_);
    }
    for (auto& [name, decoded] : taken) Adopt(name, std::move(decoded));
}

void SdlAudio::FinishPreloading() {
    std::map<std::string, Decoded> taken;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return queue_.empty() && current_.empty(); });
        taken.swap(finished_);
    }
    for (auto& [name, decoded] : taken) Adopt(name, std::move(decoded));
}

void SdlAudio::StopPreloading() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss the wake-up between testing its condition
        // and going to sleep. A decode in progress still runs to its end before the join returns.
        stop_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Gives a chunk that starts offset bytes into the clip without copying samples. The offset must
// lie below the clip's length, which Play checks, and views are reused by offset.
Mix_Chunk* SdlAudio::Tail(Clip& clip, std::size_t offset) {
    if (offset == 0) return clip.chunk;
    auto it = clip.tails.find(offset);
    if (it != clip.tails.end()) return it->second.get();
    if (clip.tails.size() >= kTailsPerClip) {
        // Drop the views no channel is playing any more.
        std::erase_if(clip.tails, [](const auto& entry) {
            // The mixer still reports a channel's last chunk after it has stopped, so Mix_Playing
            // is needed as well.
            for (int ch = 0; ch < kChannels; ++ch)
                if (Mix_Playing(ch) && Mix_GetChunk(ch) == entry.second.get()) return false;
            return true;
        });
    }
    auto tail = std::make_unique<Mix_Chunk>();
    // Zero marks the samples as not owned by this view; the clip's own chunk keeps them.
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
    // With every effect channel busy the new sound is dropped and none is cut off.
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
        // Filled in only once playback has started. Each voice gets a new number, so an old id
        // does not match a later voice on the same channel.
        slot = {++lastVoice_, false};
        return slot.id;
    }
    return -1;
}

// A one-shot voice that has ended is still found until its channel is reused or it is stopped.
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
    // Clearing the slot makes the id stale and the channel free for StartVoice.
    voices_[ch] = {};
}

void SdlAudio::PauseAll() {
    if (open_) Mix_Pause(-1);
}

void SdlAudio::ResumeAll() {
    if (!open_) return;
    Mix_Resume(-1);
    // PauseAll leaves the slots' paused flags alone, so a voice paused on its own before the app
    // went away is paused again here.
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch)
        if (voices_[ch].paused) Mix_Pause(ch);
}

bool SdlAudio::Playing() const {
    // Paused channels count as playing to the mixer, so this stays true during PauseAll.
    return open_ && Mix_Playing(-1) > 0;
}

}  // namespace engine::sdl
