#include "engine/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {
namespace {
// Weak handles: a camera freed without OnDestroy (or with its world) never dangles here.
std::vector<Ref<Camera>>& Cameras() {
    static std::vector<Ref<Camera>> cams;
    return cams;
}
}  // namespace

void Camera::Awake() {
    Cameras().push_back(Ref<Camera>(this));
}
void Camera::OnDestroy() {
    std::erase_if(Cameras(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

const Camera* Camera::main() {
    std::erase_if(Cameras(), [](const Ref<Camera>& c) { return !c; });
    for (const Ref<Camera>& r : Cameras())
        if (const Camera* c = r.get(); !c->destroyed() && c->gameObject()->activeInHierarchy())
            return c;
    static Camera fallback;  // never attached: stands at (0, 0, -10)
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
