#include "engine/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {
namespace {
std::vector<const Camera*>& Cameras() {
    static std::vector<const Camera*> cams;
    return cams;
}
}  // namespace

void Camera::Awake() { Cameras().push_back(this); }
void Camera::OnDestroy() { std::erase(Cameras(), this); }

const Camera* Camera::main() {
    for (const Camera* c : Cameras())
        if (!c->destroyed() && c->gameObject()->activeInHierarchy()) return c;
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
