/*
 * Turns picture files into renderer textures and keeps them by file and raster size. A lookup
 * becomes a Job, Rasterise decodes it into a surface on whichever thread calls it, and Upload
 * alone turns that surface into an Entry, so it must run on the renderer's thread. entries_,
 * byTexture_ and the byte totals are touched without a lock for that reason; mutex_ guards just
 * the queue, the current key and the finished list shared with the preload thread. FrameDrawn
 * advances the frame count that ages copies, while Trim works on lookup ticks and frees whole
 * entries.
 */
#include "engine/sdl/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <iterator>

#include "engine/Log.h"
#include "engine/sdl/SizedCopy.h"

namespace engine::sdl {

// The width and height matter for SVG alone; other formats come back at the file's own size. The
// caller owns the surface.
SDL_Surface* LoadPictureSurface(const std::string& file, int width, int height) {
    auto dot = file.rfind('.');
    std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
    // tolower is undefined for negative values other than EOF, so a char above 127 has to pass
    // through unsigned char first.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "svg") {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (!rw) return nullptr;
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
        // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not the
        // picture was read.
        SDL_RWclose(rw);
        return s;
    }
    return IMG_Load(file.c_str());
}

namespace {

constexpr unsigned kMaxLoaders = 4;  // threads rasterising one frame's new pictures

bool IsSvg(const std::string& file) {
    // Without this test the subtraction below would wrap around for a short name and substr would
    // throw.
    if (file.size() < 4) return false;
    std::string ext = file.substr(file.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

// Whether every pixel of `s` is fully opaque. An opaque picture is given back as ARGB8888, which
// the software renderer copies without converting onto an ARGB8888 target and converts fastest
// for the others; the same pixels, and drawn faded or tinted they blend exactly as before.
bool MakeOpaqueArgb(SDL_Surface*& s) {
    if (!s->format->Amask) return true;
    // If the conversion fails, `s` is left as it was and the picture counts as not opaque, which
    // costs blending but draws correctly.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    bool opaque = true;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h && opaque; ++y) {
        // The pitch is in bytes and may include padding, so rows are stepped in bytes before the
        // cast to pixels.
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                    y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(argb);
    // `s` is replaced only by an opaque result. With one translucent pixel found, the converted
    // surface is discarded and the caller keeps its original.
    if (opaque) {
        SDL_FreeSurface(s);
        s = argb;
    } else {
        SDL_FreeSurface(argb);
    }
    return opaque;
}

// Whether the renderer holds textures of this format as they are (no conversion behind them).
bool RendererTakes(SDL_Renderer* renderer, Uint32 format) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == format) return true;
    return false;
}

}  // namespace

TextureCache::~TextureCache() {
    // The preload thread is joined first, so finished_ can then be read without the lock and
    // nothing is added to it any more.
    StopPreloading();
    for (Done& d : finished_)
        if (d.surface) SDL_FreeSurface(d.surface);
    for (auto& [key, e] : entries_) {
        DropCopies(e, true);
        if (e.solid) SDL_DestroyTexture(e.solid);
        // Failed entries share the one placeholder texture, which is destroyed once, after the
        // loop.
        if (e.texture && !e.placeholder) SDL_DestroyTexture(e.texture);
    }
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

// Made at the first failed load and shared from then on. If it cannot be made, placeholder_ stays
// null and the next failure tries again.
SDL_Texture* TextureCache::Placeholder() {
    if (placeholder_) return placeholder_;
    constexpr int kCells = 8, kCell = 8, kSide = kCells * kCell;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    // Cells of 8 pixels alternate by the parity of column plus row: pixel (9, 3) is in cell (1,
    // 0), sum 1, magenta; pixel (9, 9) is in cell (1, 1), sum 2, grey.
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSide; ++x)
            row[x] = ((x / kCell + y / kCell) % 2) ? 0xFFFF00FFu : 0xFF404040u;
    }
    SDL_UnlockSurface(s);
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (placeholder_) {
        SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    }
    return placeholder_;
}

void TextureCache::DropCopies(Entry& e, bool all) {
    std::erase_if(e.copies, [&](Entry::Copy& c) {
        // A wish not repeated in the frame after it was seen goes too.
        const long idle = c.texture ? kCopyIdleFrames : 1;
        // FrameDrawn has already counted the current frame, so a copy drawn in it has age 1. A
        // made copy reaches age 4 and goes after three frames without a draw; a wish reaches age 2
        // and goes after one.
        if (!all && frames_ - c.lastFrame <= idle) return false;
        if (c.texture) {
            SDL_DestroyTexture(c.texture);
            copyBytes_ -= static_cast<std::size_t>(c.width) * c.height * 4;
        }
        return true;
    });
}

// A solid's bytes are part of both the entry's count and the cache's total, so both shrink here.
// Forget relies on this when it later subtracts what is left in the entry.
void TextureCache::DropSolid(Entry& e) {
    if (!e.solid) return;
    SDL_DestroyTexture(e.solid);
    e.solid = nullptr;
    e.bytes -= e.solidBytes;
    bytes_ -= e.solidBytes;
    e.solidBytes = 0;
}

void TextureCache::FrameDrawn() {
    ++frames_;
    // Copies and solids are made for readable entries only, so walking byTexture_ reaches all of
    // them. Nothing in the loop adds or removes keys of this map.
    for (auto& [texture, e] : byTexture_) {
        if (!e->copies.empty()) DropCopies(*e, false);
        if (e->solid && frames_ - e->solidFrame > kSolidIdleFrames) DropSolid(*e);
    }
}

// The order matters: copies and the solid settle their own byte counts first, and the byTexture_
// key goes before the entry it points to is erased. Any Entry pointer or texture handle for this
// picture is dead afterwards.
void TextureCache::Forget(std::map<std::string, Entry>::iterator it) {
    DropCopies(it->second, true);
    DropSolid(it->second);
    if (it->second.readable) byTexture_.erase(it->second.texture);
    if (it->second.texture && !it->second.placeholder) SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes;
    entries_.erase(it);
}

void TextureCache::Trim() {
    while (bytes_ > budget_) {
        // Each pass searches all entries for the smallest lastUse. Placeholders are skipped, as
        // they hold no bytes of their own and freeing them would only repeat the failed load.
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (!it->second.placeholder && it->second.texture &&
                (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        // What the last frame drew stays, even over the budget.
        if (oldest == entries_.end() || oldest->second.lastUse > frameTick_) break;
        Forget(oldest);
    }
    frameTick_ = tick_;
}

TextureCache::Job TextureCache::JobFor(const Texture& texture) const {
    Job job;
    // The job carries its own copy of the limits, so Rasterise reads nothing from the cache while
    // another thread runs it.
    job.limits = limits_;
    job.name = texture.name;
    job.file = texture.file.string();
    if (IsSvg(job.file) && texture.width > 0 && texture.height > 0) {
        // A listed 100x50 at scale 0.667 is rasterised at 67x33 and keeps 100x50 for layout. The
        // lower bound of 1 keeps a tiny picture from rounding to 0, which would mean the file's
        // own size.
        job.rasterW = std::max(1, static_cast<int>(std::lround(float(texture.width) * scale_)));
        job.rasterH = std::max(1, static_cast<int>(std::lround(float(texture.height) * scale_)));
        job.layoutW = texture.width;
        job.layoutH = texture.height;
        job.scale = scale_;
    } else {
        job.rasterW = texture.width;
        job.rasterH = texture.height;
    }
    // The raster size is part of the key, so the same SVG shown at two scales gives two different
    // entries.
    job.key = job.file + '@' + std::to_string(job.rasterW) + 'x' + std::to_string(job.rasterH);
    return job;
}

// Static and free of cache state, so several threads can run it at once. It makes no renderer
// call, and the surface it returns belongs to whoever holds the Done.
TextureCache::Done TextureCache::Rasterise(Job job) {
    Done done;
    if (auto why = RefusePicture(job.file, job.rasterW, job.rasterH, job.limits)) {
        done.refused = true;
        done.error = *why;
        done.job = std::move(job);
        return done;
    }
    done.surface = LoadPictureSurface(job.file, job.rasterW, job.rasterH);
    // SDL keeps its error text per thread, so the message is copied here, on the thread that
    // failed, and travels with the result.
    if (done.surface)
        done.opaque = MakeOpaqueArgb(done.surface);
    else
        done.error = IMG_GetError();
    done.job = std::move(job);
    return done;
}

// Takes over the surface and frees it on each path. Returns nullptr for a result of an outdated
// scale, or when not even the placeholder exists.
const TextureCache::Entry* TextureCache::Upload(Done done) {
    if (done.job.scale != 0 && done.job.scale != scale_) {
        // Made for a scale the output no longer has.
        if (done.surface) SDL_FreeSurface(done.surface);
        return nullptr;
    }
    auto [it, fresh] = entries_.try_emplace(done.job.key);
    // The same picture can arrive twice, from the preload thread and from a direct load. The first
    // one stays, since its texture may already be in use.
    if (!fresh) {
        if (done.surface) SDL_FreeSurface(done.surface);
        return it->second.texture ? &it->second : nullptr;
    }
    Entry& e = it->second;
    e.scaled = done.job.scale != 0;
    e.lastUse = ++tick_;
    ++loads_;
    const Job& job = done.job;
    // The entry stays in the map after a failure, so the file is neither read nor logged again at
    // each draw. The checkerboard takes the listed size, else the requested raster size, else 64.
    auto fallBack = [&]() -> const Entry* {
        e.texture = Placeholder();
        e.placeholder = true;
        e.opaque = true;
        e.width = job.layoutW > 0 ? job.layoutW : (job.rasterW > 0 ? job.rasterW : 64);
        e.height = job.layoutH > 0 ? job.layoutH : (job.rasterH > 0 ? job.rasterH : 64);
        return e.texture ? &e : nullptr;
    };
    SDL_Surface* surface = done.surface;
    if (!surface) {
        if (done.refused)
            Log::Warning("picture {0} ({1}) is not drawn: {2}", job.name, job.file, done.error);
        else
            Log::Warning("cannot load picture {0} ({1}): {2}", job.name, job.file, done.error);
        return fallBack();
    }
    e.opaque = done.opaque;
    e.readable = readable_ && surface->format->BytesPerPixel == 4 &&
                 RendererTakes(renderer_, surface->format->format);
    if (e.readable) {
        // A streaming texture of the surface's own format: the same pixels as a static one, and
        // the software renderer hands them out when it is locked.
        e.texture = SDL_CreateTexture(renderer_, surface->format->format,
                                      SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
        // SDL_UpdateTexture returns nonzero on failure. The picture then falls back to a static
        // texture below, without copies or a solid.
        if (e.texture && SDL_UpdateTexture(e.texture, nullptr, surface->pixels, surface->pitch)) {
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
        if (!e.texture) e.readable = false;
    }
    if (!e.texture) e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.width = job.layoutW > 0 ? job.layoutW : surface->w;
    e.height = job.layoutH > 0 ? job.layoutH : surface->h;
    e.bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    SDL_FreeSurface(surface);
    if (!e.texture) {
        Log::Warning("cannot upload picture {0}: {1}", job.name, SDL_GetError());
        // Placeholders must count 0 bytes, because Forget subtracts e.bytes from a total that this
        // picture was never added to.
        e.bytes = 0;
        return fallBack();
    }
    // Nodes of a std::map do not move when others are added or erased, so this pointer holds until
    // Forget removes it.
    if (e.readable) byTexture_[e.texture] = &e;
    bytes_ += e.bytes;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    return &e;
}

// Placeholders and static textures are not in this map, so Solid and SizedCopy answer nullptr for
// them.
TextureCache::Entry* TextureCache::Readable(const SDL_Texture* picture) {
    auto found = byTexture_.find(picture);
    return found == byTexture_.end() ? nullptr : found->second;
}

namespace {

// The pixels of a readable texture, for as long as it lives.
class LockedPicture {
  public:
    explicit LockedPicture(SDL_Texture* texture) : texture_(texture) {
        Uint32 format = 0;
        int w = 0, h = 0, pitch = 0;
        void* pixels = nullptr;
        // On failure surface() stays null and the destructor has nothing to undo.
        if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0 ||
            SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
            return;
        // Set before the surface is wrapped, so the texture is unlocked even when the wrapper
        // cannot be created.
        locked_ = true;
        surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
    }
    ~LockedPicture() {
        // The surface only borrows the locked pixels, so it goes before the unlock that ends their
        // validity.
        if (surface_) SDL_FreeSurface(surface_);
        if (locked_) SDL_UnlockTexture(texture_);
    }
    LockedPicture(const LockedPicture&) = delete;
    LockedPicture& operator=(const LockedPicture&) = delete;
    SDL_Surface* surface() const { return surface_; }

  private:
    SDL_Texture* texture_;
    bool locked_ = false;
    SDL_Surface* surface_ = nullptr;
};

}  // namespace

SDL_Texture* TextureCache::Solid(SDL_Texture* picture) {
    Entry* e = Readable(picture);
    if (!e || !e->opaque || solidFormat_ == 0) return nullptr;
    // Noted before the early return, so each draw of an existing solid puts off its removal in
    // FrameDrawn.
    e->solidFrame = frames_;
    if (e->solid) return e->solid;
    SDL_Surface* converted = nullptr;
    {
        // The scope unlocks the picture as soon as its pixels are converted, before the renderer
        // is used again.
        LockedPicture locked(picture);
        if (locked.surface())
            converted = SDL_ConvertSurfaceFormat(locked.surface(), solidFormat_, 0);
    }
    if (!converted) {
        e->opaque = false;  // not tried again
        return nullptr;
    }
    e->solid = SDL_CreateTextureFromSurface(renderer_, converted);
    const std::size_t b = static_cast<std::size_t>(converted->w) * converted->h * 4;
    SDL_FreeSurface(converted);
    if (!e->solid) {
        e->opaque = false;
        return nullptr;
    }
    // Counted in the entry as well as in the total, so Trim sees the picture and its solid as one
    // cost and frees them together.
    e->solidBytes = b;
    e->bytes += b;
    bytes_ += b;
    return e->solid;
}

// A size first seen in frame 10 is only noted; if asked for again in frame 11 it is made and
// returned. Repeats within frame 10 still get nullptr, so a picture drawn twice in one frame does
// not count as lasting.
SDL_Texture* TextureCache::SizedCopy(SDL_Texture* picture, const SDL_Rect& rect, int width,
                                     int height, bool mirrorX, bool mirrorY, bool now) {
    Entry* found = Readable(picture);
    if (!found) return nullptr;
    Entry& e = *found;
    auto same = [&](const Entry::Copy& c) {
        return c.width == width && c.height == height && c.mirrorX == mirrorX &&
               c.mirrorY == mirrorY && c.rect.x == rect.x && c.rect.y == rect.y &&
               c.rect.w == rect.w && c.rect.h == rect.h;
    };
    auto it = std::find_if(e.copies.begin(), e.copies.end(), same);
    if (it == e.copies.end()) {
        e.copies.push_back({rect, width, height, mirrorX, mirrorY, nullptr, frames_});
        if (!now) return nullptr;
        it = std::prev(e.copies.end());
    }
    Entry::Copy& copy = *it;
    // Has to be read before lastFrame is overwritten on the next line, or each request would look
    // like the first.
    const bool seenBefore = copy.lastFrame < frames_;
    copy.lastFrame = frames_;
    if (copy.texture || (!now && !seenBefore)) return copy.texture;
    const std::size_t b = static_cast<std::size_t>(width) * height * 4;
    // The wish stays noted and is tried again at the next request, when idle copies may have made
    // room. Two full 1920x1080 copies of 8,294,400 bytes each fit in the 16 MB; a third does not.
    if (copyBytes_ + b > kCopyBudget) return nullptr;
    SDL_Surface* sized = nullptr;
    {
        LockedPicture locked(picture);
        sized = MakeSizedCopy(locked.surface(), rect, width, height, mirrorX, mirrorY);
    }
    if (!sized) {
        Log::Warning("cannot make a {0}x{1} copy of a picture: {2}", width, height, SDL_GetError());
        // Erasing the record makes a later request start over as a new wish.
        e.copies.erase(it);
        return nullptr;
    }
    copy.texture = SDL_CreateTextureFromSurface(renderer_, sized);
    SDL_FreeSurface(sized);
    if (!copy.texture) {
        e.copies.erase(it);
        return nullptr;
    }
    copyBytes_ += b;
    ++copiesMade_;
    return copy.texture;
}

void TextureCache::SetScale(float scale) {
    if (scale == scale_) return;
    scale_ = scale;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Forget erases the entry, which invalidates `it`, so the next position is taken first.
        auto next = std::next(it);
        if (it->second.scaled) Forget(it);
        it = next;
    }
    std::lock_guard lock(mutex_);
    // A job already being rasterised, or finished but not taken, cannot be withdrawn here; Upload
    // discards it by its scale.
    std::erase_if(queue_, [](const Job& j) { return j.scale != 0; });
}

const TextureCache::Entry* TextureCache::Get(const Texture& texture) {
    Job job = JobFor(texture);
    // Has to come before the lookup: a picture the background thread has finished becomes an entry
    // here, and would otherwise be rasterised a second time.
    ClaimFromPreload(job.key);
    auto it = entries_.find(job.key);
    if (it != entries_.end()) {
        it->second.lastUse = ++tick_;
        return it->second.texture ? &it->second : nullptr;
    }
    return Upload(Rasterise(std::move(job)));
}

// Never decodes or waits, so it can be called for each picture of a frame before LoadWanted loads
// the missing ones together.
const TextureCache::Entry* TextureCache::Find(const Texture& texture) {
    Job job = JobFor(texture);
    auto it = entries_.find(job.key);
    if (it != entries_.end()) {
        it->second.lastUse = ++tick_;
        return it->second.texture ? &it->second : nullptr;
    }
    // A picture used several times in a frame is noted once, so LoadWanted does not hand the same
    // job to two threads.
    if (std::none_of(wanted_.begin(), wanted_.end(),
                     [&](const Job& w) { return w.key == job.key; }))
        wanted_.push_back(std::move(job));
    return nullptr;
}

bool TextureCache::LoadWanted() {
    if (wanted_.empty()) return false;
    std::vector<Job> jobs;
    for (Job& job : wanted_) {
        ClaimFromPreload(job.key);
        // The claim may have just uploaded this picture, or others that finished with it, so only
        // those still missing are loaded.
        if (!entries_.count(job.key)) jobs.push_back(std::move(job));
    }
    wanted_.clear();
    std::vector<Done> done(jobs.size());
    // The calling thread is one of these: 3 jobs on 8 cores give 3 threads, of which 2 are
    // started. hardware_concurrency may return 0, hence the inner maximum.
    const unsigned threads = std::min({static_cast<unsigned>(jobs.size()), kMaxLoaders,
                                       std::max(1u, std::thread::hardware_concurrency())});
    if (threads <= 1) {
        for (std::size_t i = 0; i < jobs.size(); ++i) done[i] = Rasterise(jobs[i]);
    } else {
        // The largest pictures first, so that no thread is left with a big one at the end.
        std::vector<std::size_t> order(jobs.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            // Pictures without a listed size have area 0 here and come last, since their real size
            // is unknown until decoded.
            return long(jobs[a].rasterW) * jobs[a].rasterH >
                   long(jobs[b].rasterW) * jobs[b].rasterH;
        });
        std::atomic<std::size_t> next{0};
        // fetch_add hands each index to one thread, and each writes its own element of `done`, so
        // no lock is needed. The joins below make the results visible before they are uploaded.
        auto work = [&] {
            for (std::size_t k; (k = next.fetch_add(1)) < order.size();)
                done[order[k]] = Rasterise(jobs[order[k]]);
        };
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (auto& t : pool) t.join();
    }
    for (Done& d : done) Upload(std::move(d));
    return true;
}

void TextureCache::Preload(const std::vector<std::shared_ptr<const Texture>>& textures) {
    std::vector<Job> jobs;
    for (const auto& t : textures)
        if (t && !t->file.empty()) {
            Job job = JobFor(*t);
            // entries_ belongs to the renderer's thread, so this check is made here and not by the
            // background thread.
            if (!entries_.count(job.key)) jobs.push_back(std::move(job));
        }
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return long(a.rasterW) * a.rasterH > long(b.rasterW) * b.rasterH;
    });
    std::lock_guard lock(mutex_);
    for (Job& job : jobs) {
        // A picture is in one of three places while in the background: waiting, being rasterised,
        // or finished. All are checked under one lock, so it is not rasterised twice.
        bool queued = job.key == current_ ||
                      std::any_of(queue_.begin(), queue_.end(),
                                  [&](const Job& q) { return q.key == job.key; }) ||
                      std::any_of(finished_.begin(), finished_.end(),
                                  [&](const Done& d) { return d.job.key == job.key; });
        if (!queued) queue_.push_back(std::move(job));
    }
    // One thread is started at the first real need and then waits for more work until
    // StopPreloading.
    if (!queue_.empty() && !worker_.joinable()) worker_ = std::thread([this] { PreloadLoop(); });
    changed_.notify_all();
}

void TextureCache::PreloadLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the removal from the queue, so a job is never invisible to
        // ClaimFromPreload or Preload.
        current_ = job.key;
        // Decoding runs unlocked, so the renderer's thread can queue or take pictures meanwhile.
        lock.unlock();
        Done done = Rasterise(std::move(job));
        lock.lock();
        finished_.push_back(std::move(done));
        current_.clear();
        // The same condition variable serves the waits for new work and the waits for a finished
        // picture, so all waiters are woken to test their own condition.
        changed_.notify_all();
    }
}

void TextureCache::ClaimFromPreload(const std::string& key) {
    std::vector<Done> taken;
    {
        std::unique_lock lock(mutex_);
        if (!worker_.joinable() && finished_.empty()) return;
        // A job not yet started is withdrawn, and the caller rasterises it itself instead of
        // waiting for its turn in the queue.
        std::erase_if(queue_, [&](const Job& j) { return j.key == key; });
        changed_.wait(lock, [&] { return current_ != key; });
        // Everything finished is taken, not just `key`. The uploads happen after the lock is
        // released, so the background thread can go on.
        taken.swap(finished_);
    }
    for (Done& d : taken) Upload(std::move(d));
}

std::size_t TextureCache::TakePreloaded() {
    std::vector<Done> taken;
    {
        std::lock_guard lock(mutex_);
        taken.swap(finished_);
    }
    for (Done& d : taken) Upload(std::move(d));
    // The moved-from elements are still in the vector, so this counts every result taken,
    // including those Upload discards.
    return taken.size();
}

void TextureCache::FinishPreloading() {
    {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough, as the last picture may still be in work under current_.
        changed_.wait(lock, [this] { return queue_.empty() && current_.empty(); });
    }
    TakePreloaded();
}

// Waits for at most the picture in work and drops the rest. stop_ is not reset, so a thread
// started later would end at once; this belongs to the end of the cache's life.
void TextureCache::StopPreloading() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

}  // namespace engine::sdl
