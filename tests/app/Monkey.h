#pragma once
// A monkey player: the whole game in a headless world, from the menu, fed random pointer
// gestures (taps, long presses, drags, taps outside the screen, two presses at once) that favour
// what can be touched (buttons, cards, lane markers, the end scene's button), with pauses that
// let fights run to their end. After every frame it checks what must always hold; the first rule
// broken stops it with the seed, the gesture and the gestures that led there.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/TestRunner.h"

namespace monkey {

// What a run of the monkey did, summed over its seeds.
struct Tally {
    long gestures = 0;
    long pointerEvents = 0;
    long frames = 0;
    // Matches whose end scene showed.
    long matchesEnded = 0;
    // Scene changes seen, as (from, to) build indices.
    std::set<std::pair<int, int>> changes;
    void Add(const Tally& other);
};

// Something that takes a touch: its centre and half size in screen pixels, and its name.
struct Target {
    engine::Vec2 centre;
    engine::Vec2 half;
    std::string name;
    // How often the monkey picks it, against the others.
    double weight = 1;
};

class Monkey {
  public:
    explicit Monkey(std::uint64_t seed);
    // Plays `gestures` gestures; false (see failure()) once a rule is broken.
    bool Play(long gestures);
    const std::string& failure() const { return failure_; }
    const Tally& tally() const { return tally_; }
    test_support::Runner& runner() { return runner_; }

    // The first rule the world breaks now, if any (also used by the focused tests).
    std::optional<std::string> Broken();
    // Everything that takes a touch in the world now.
    std::vector<Target> Targets();
    // One frame, then the rules; false once one is broken.
    bool Step();

  private:
    struct Panel {
        engine::Ref<engine::RectTransform> rect;
        engine::Vec2 at;
    };

    bool Gesture();
    bool Tap(engine::Vec2 p);
    bool LongPress(engine::Vec2 p);
    bool Drag(engine::Vec2 from, engine::Vec2 to);
    bool TwoFingers(engine::Vec2 a, engine::Vec2 b);
    bool Idle(int frames);
    bool Key(const char* key);
    engine::Vec2 Somewhere();
    engine::Vec2 Outside();
    engine::Vec2 PointOn(const Target& t);
    std::optional<Target> PickTarget();
    void Queue(int type, engine::Vec2 p);
    void Note(std::string what);
    bool Fail(const std::string& why);
    std::optional<std::string> PanelsBroken();

    std::uint64_t seed_;
    test_support::Runner runner_;
    std::mt19937_64 rng_;
    Tally tally_;
    std::string failure_;
    std::deque<std::string> recent_;
    std::size_t logSeen_ = 0;
    int scene_ = -1;
    long switches_ = -1;
    bool endSeen_ = false;
    std::vector<Panel> panels_;
};

}  // namespace monkey
