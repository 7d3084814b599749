/*
 * Keeps one wanted piece and a short queue of pieces fading out, and turns them into voice calls
 * on the backend. Play and Stop mostly just move pieces between the two; voices start, change
 * volume and pause in Update, which runs Advance on each piece. A voice id above 0 means the
 * backend is playing it, so a piece can be wanted before it has a voice.
 */
#include "engine/Music.h"

#include <algorithm>

#include "engine/Backend.h"

namespace engine {

void MusicPlayer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip) {
        Stop();
        return;
    }
    // Pieces are matched by clip name, not by pointer. A repeat request changes only the volume;
    // the `loop` passed with it is ignored.
    if (current_ && current_->clip->name == clip->name) {
        current_->volume = volume;
        return;
    }
    if (current_) fading_.push_back(std::move(*current_));
    current_.reset();
    // A piece that was just left and is still fading out comes back from where it is.
    auto back = std::find_if(fading_.begin(), fading_.end(),
                             [&](const Voice& v) { return v.clip->name == clip->name; });
    if (back != fading_.end()) {
        current_ = std::make_unique<Voice>(std::move(*back));
        fading_.erase(back);
    } else {
        current_ = std::make_unique<Voice>();
        current_->clip = std::move(clip);
        current_->loop = loop;
    }
    current_->volume = volume;
    // Trimmed only after the search above, so a returning piece is not cut first. The front is the
    // piece left longest ago.
    while (fading_.size() > kMaxFading) {
        StopVoice(fading_.front());
        fading_.erase(fading_.begin());
    }
}

void MusicPlayer::Stop() {
    if (current_) fading_.push_back(std::move(*current_));
    current_.reset();
}

const std::string& MusicPlayer::wanted() const {
    static const std::string none;
    return current_ ? current_->clip->name : none;
}

std::size_t MusicPlayer::voices() const {
    std::size_t n = current_ && current_->id > 0 ? 1 : 0;
    for (const Voice& v : fading_) n += v.id > 0 ? 1 : 0;
    return n;
}

void MusicPlayer::StopVoice(Voice& v) {
    if (v.id > 0 && backend_) backend_->StopVoice(v.id);
    v.id = -1;
}

bool MusicPlayer::Advance(Voice& v, float dt, bool fadingIn) {
    if (!fadingIn && v.id <= 0) return false;  // never heard: nothing to fade out
    // With a 0.5 s crossfade, a frame of 0.1 s moves the level by 0.2, so a full fade takes five
    // such frames.
    const float step = dt / kCrossfadeSeconds;
    v.level = fadingIn ? std::min(1.0f, v.level + step) : std::max(0.0f, v.level - step);
    v.played += dt;
    // A one-shot whose clip length is 0 never ends by time here.
    const bool over = (!fadingIn && v.level <= 0) ||
                      (!v.loop && v.clip->length > 0 && v.played >= v.clip->length);
    if (over) {
        StopVoice(v);
        return false;
    }
    if (!backend_) return true;
    if (v.id <= 0) {
        // Started at the level it reaches in this frame, so no sample plays louder.
        v.id = backend_->StartVoice(*v.clip, v.volume * v.level, v.loop);
        // A loop that got no voice stays wanted and tries again at the next update.
        if (v.id <= 0 && !v.loop) return false;  // a sting that cannot play is over
    } else {
        if (v.paused) backend_->SetVoicePaused(v.id, false);
        backend_->SetVoiceVolume(v.id, v.volume * v.level);
    }
    v.paused = false;
    return true;
}

void MusicPlayer::Update(Backend* backend, float realDeltaTime, bool paused, bool enabled) {
    if (backend != backend_) {
        // The voices belonged to the backend that is gone; the pieces start again on this one.
        if (current_) current_->id = -1;
        fading_.clear();
        backend_ = backend;
    }
    if (!enabled) {
        for (Voice& v : fading_) StopVoice(v);
        fading_.clear();
        if (current_) {
            StopVoice(*current_);
            // A loop stays wanted at level 0, so it fades in from silence once enabled.
            if (current_->loop) {
                current_->level = 0;
                current_->played = 0;
            } else {
                current_.reset();
            }
        }
        return;
    }
    if (paused) {
        auto pause = [this](Voice& v) {
            if (v.id > 0 && !v.paused && backend_) backend_->SetVoicePaused(v.id, true);
            v.paused = true;
        };
        if (current_) pause(*current_);
        for (Voice& v : fading_) pause(v);
        return;
    }
    if (current_ && !Advance(*current_, realDeltaTime, true)) current_.reset();
    std::erase_if(fading_, [&](Voice& v) { return !Advance(v, realDeltaTime, false); });
}

}  // namespace engine
