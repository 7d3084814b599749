#include "engine/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {
namespace {
// The world's cameras, as weak handles: a camera freed without OnDestroy never dangles here.
struct CameraList {
    std::vector<Ref<Camera>> cams;
};
std::vector<Ref<Camera>>& Cameras() {
    return World::current().State<CameraList>().cams;
}
}  // namespace

void Camera::Awake() {
    Cameras().push_back(Ref<Camera>(this));
}
void Camera::OnDestroy() {
    std::erase_if(Cameras(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

const Camera* Camera::main() {
    std::vector<Ref<Camera>>& cams = Cameras();
    for (const Ref<Camera>& r : cams) {
        const Camera* c = r.get();
        if (!c) {
            // A camera freed without OnDestroy: its handle goes, and the search starts again.
            std::erase_if(cams, [](const Ref<Camera>& h) { return !h; });
            return main();
        }
        if (!c->destroyed() && c->gameObject()->activeInHierarchy()) return c;
    }
    // Never attached, so it stands at (0, 0, -10); it only reads, so all threads share it.
    static const Camera fallback;
    return &fallback;
}

Vec3 Camera::position() const {
    return gameObject() ? gameObject()->transform()->position() : Vec3{0, 0, -10};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 p = position();
    float ppu = PixelsPerUnit();
    return {p.x + (screen.x - kScreenWidth / 2) / ppu, p.y + (screen.y - kScreenHeight / 2) / ppu,
            p.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 p = position();
    float ppu = PixelsPerUnit();
    return {(world.x - p.x) * ppu + kScreenWidth / 2, (world.y - p.y) * ppu + kScreenHeight / 2,
            world.z - p.z};
}

}  // namespace engine
