#pragma once
// Pictures in the renderer, loaded the first time they are drawn and kept. An SVG with a listed
// size is rasterised at the size it is shown: the listed size (the picture's size on the
// 1920x1080 screen) times the output's pixels per screen pixel, so a smaller window rasterises
// fewer pixels and draws them without scaling. Anything else is loaded as it is.
//
// The pictures a frame needs are rasterised together, on several threads, before the frame is
// drawn; the uploads stay on the renderer's thread. Pictures can also be loaded ahead of their
// first use on a background thread (Preload), so that a scene that needs them later does not
// wait: a picture that is asked for meanwhile is taken from it, or waited for when it is
// already being rasterised.
//
// For the software renderer, whose textures are pictures in memory that can be read back, the cache
// also makes copies of a picture at the size and mirroring it is drawn with (SizedCopy): drawing
// those is a plain blit instead of a stretch in every frame. A copy is made once a draw of that
// size is seen in two frames running (at once when mirrored), and given back when not drawn for a
// while. An opaque picture drawn into a window without alpha gets a copy in the window's own
// format (Solid), which is copied there without converting a pixel.
//
// A picture that cannot be read, or that would cost too much to decode (PictureLimits), is drawn
// as a placeholder: a magenta and grey checkerboard where the picture should be, so that it is
// seen and not silently missing. The cache keeps at most a budget of pixels; past it, the
// pictures drawn longest ago are given back between frames (and loaded again when next drawn).
#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Resources.h"
#include "engine/sdl/PictureLimits.h"

namespace engine::sdl {

class TextureCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;  // the picture's size for layout: the listed size, else its pixels
        int height = 0;
        bool opaque = false;  // every pixel fully opaque: drawn without blending when not faded
        bool scaled = false;  // rasterised for the output's scale
        bool placeholder = false;
        std::size_t bytes = 0;  // the texture's pixels (and its window-format copy's)
        long lastUse = 0;
        bool readable = false;         // the texture can be locked and read (software renderer)
        SDL_Texture* solid = nullptr;  // the opaque picture in the window's format, once drawn
        long solidFrame = 0;           // the frame it was last drawn in
        std::size_t solidBytes = 0;
        struct Copy {
            SDL_Rect rect{};  // of the picture
            int width = 0, height = 0;
            bool mirrorX = false, mirrorY = false;
            SDL_Texture* texture = nullptr;  // null: seen once, not made yet
            long lastFrame = 0;
        };
        std::vector<Copy> copies;
    };

    explicit TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes = kDefaultBudget)
        : renderer_(renderer), budget_(budgetBytes) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Output pixels per screen pixel, which listed SVGs are rasterised for. A new scale drops
    // the pictures made for the old one (they are made again as they are drawn).
    void SetScale(float scale);
    float scale() const { return scale_; }

    // The picture or its placeholder (a failure is logged once per file and size), loaded now if
    // it is not there yet; nullptr only when not even a placeholder can be made.
    const Entry* Get(const Texture& texture);
    // The picture (or placeholder) if it is loaded; else nullptr, and it is noted for LoadWanted.
    const Entry* Find(const Texture& texture);
    // Loads every picture Find noted, on several threads at once; true if any was noted.
    bool LoadWanted();
    // Starts loading these pictures on a background thread (those not loaded or noted yet),
    // largest first; they are taken in as they are asked for, or by TakePreloaded.
    void Preload(const std::vector<std::shared_ptr<const Texture>>& textures);
    // Uploads what the background thread has finished; returns how many.
    std::size_t TakePreloaded();
    // Waits until the background thread has finished everything it was given.
    void FinishPreloading();

    // Between frames: gives back the pictures drawn longest ago while over the budget, never one
    // drawn in the frame just finished. Handles from earlier calls may be freed by it.
    void Trim();
    std::size_t loads() const { return loads_; }
    // Pictures held now (placeholders included), and their pixels' bytes.
    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    void SetBudget(std::size_t bytes) { budget_ = bytes; }

    // Whether the renderer's textures hold their pixels in memory where they can be read back
    // (SDL's software renderer), which SizedCopy and Solid need: pictures loaded from now on are
    // made readable.
    void SetReadable(bool readable) { readable_ = readable; }
    // Opaque pictures drawn unfaded into the window get a copy in this pixel format (0: none).
    void SetSolidFormat(Uint32 format) { solidFormat_ = format; }
    // `picture` (an opaque one) in the solid format, made now if need be; nullptr if it cannot.
    SDL_Texture* Solid(SDL_Texture* picture);
    // `picture`'s `rect` at `width` x `height`, mirrored as asked, when such a copy has been made
    // or is made now: at once if `now`, else when the same copy was asked for in an earlier
    // frame too. nullptr when there is none (draw the picture itself).
    SDL_Texture* SizedCopy(SDL_Texture* picture, const SDL_Rect& rect, int width, int height,
                           bool mirrorX, bool mirrorY, bool now);
    std::size_t copiesMade() const { return copiesMade_; }
    // The sized copies' pixels, counted apart from bytes() and kept under kCopyBudget.
    std::size_t copyBytes() const { return copyBytes_; }
    // After each drawn frame: gives back the copies not drawn in the last few drawn frames (an
    // animated size leaves a trail of them otherwise), and window-format pictures not drawn for
    // longer.
    void FrameDrawn();
    // A copy not drawn for this many drawn frames is given back; a window-format picture after
    // kSolidIdleFrames. Copies are not made past kCopyBudget bytes.
    static constexpr long kCopyIdleFrames = 3;
    static constexpr long kSolidIdleFrames = 30;
    static constexpr std::size_t kCopyBudget = 16u << 20;
    PictureLimits& limits() { return limits_; }

    // All of the game's pictures take about 40 MB at 1920x1080.
    static constexpr std::size_t kDefaultBudget = 96u << 20;

  private:
    struct Job {
        std::string key;
        std::string name;
        std::string file;
        int rasterW = 0, rasterH = 0;  // 0: the file's own size
        int layoutW = 0, layoutH = 0;  // 0: the picture's pixels
        float scale = 0;               // the output scale it is rasterised for; 0: none
        PictureLimits limits;
    };
    struct Done {
        Job job;
        SDL_Surface* surface = nullptr;
        bool opaque = false;
        bool refused = false;  // over the limits: not decoded
        std::string error;
    };

    Job JobFor(const Texture& texture) const;
    static Done Rasterise(Job job);
    const Entry* Upload(Done done);
    void PreloadLoop();
    // Takes a job out of the background queue, or waits for it if it is being rasterised; the
    // finished picture (if the background thread had it) is uploaded.
    void ClaimFromPreload(const std::string& key);
    void StopPreloading();
    SDL_Texture* Placeholder();
    void Forget(std::map<std::string, Entry>::iterator it);
    void DropCopies(Entry& e, bool all);
    void DropSolid(Entry& e);
    // The readable entry of `picture`, or nullptr.
    Entry* Readable(const SDL_Texture* picture);

    SDL_Renderer* renderer_;
    std::size_t budget_;
    PictureLimits limits_;
    SDL_Texture* placeholder_ = nullptr;
    std::size_t bytes_ = 0;
    long tick_ = 0;       // counts lookups
    long frameTick_ = 0;  // tick_ at the last Trim
    float scale_ = 1;
    std::map<std::string, Entry> entries_;  // by file and raster size; a failed load stays empty
    std::unordered_map<const SDL_Texture*, Entry*> byTexture_;  // the readable entries
    bool readable_ = false;
    Uint32 solidFormat_ = 0;
    long frames_ = 0;  // frames drawn
    std::size_t copyBytes_ = 0;
    std::size_t copiesMade_ = 0;
    std::vector<Job> wanted_;
    std::size_t loads_ = 0;

    // The background thread and what it shares with the renderer's thread.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::string current_;  // the key being rasterised in the background
    std::vector<Done> finished_;
    bool stop_ = false;
    std::thread worker_;
};

// Reads a picture file into a new surface: SVG at width x height (0 keeps the picture's own size),
// anything else through SDL_image. nullptr on failure, with IMG_GetError() set.
SDL_Surface* LoadPictureSurface(const std::string& file, int width, int height);

}  // namespace engine::sdl
