#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

Letterbox::Size AtLeastOne(Letterbox::Size size) { return {std::max(1, size.width), std::max(1, size.height)}; }

}  // namespace

Letterbox Letterbox::Fit(Size window, Size drawable) {
    Letterbox box;
    box.window = AtLeastOne(window);
    box.drawable = AtLeastOne(drawable);
    const int64_t w = box.drawable.width;
    const int64_t h = box.drawable.height;
    // Compared in integers so that an exact 9:16 drawable is the whole area, with no bar of one pixel.
    int areaWidth = 0;
    int areaHeight = 0;
    if (w * DESIGN_HEIGHT <= h * DESIGN_WIDTH) {
        // Narrower than the design (or exactly it): full width, bars above and below.
        areaWidth = static_cast<int>(w);
        areaHeight = static_cast<int>(std::min<int64_t>(h, (w * DESIGN_HEIGHT + DESIGN_WIDTH / 2) / DESIGN_WIDTH));
    } else {
        areaHeight = static_cast<int>(h);
        areaWidth = static_cast<int>(std::min<int64_t>(w, (h * DESIGN_WIDTH + DESIGN_HEIGHT / 2) / DESIGN_HEIGHT));
    }
    areaWidth = std::max(1, areaWidth);
    areaHeight = std::max(1, areaHeight);
    box.area = {static_cast<int>((w - areaWidth) / 2), static_cast<int>((h - areaHeight) / 2), areaWidth, areaHeight};
    return box;
}

Letterbox Letterbox::Whole(Size size) {
    Letterbox box;
    box.window = AtLeastOne(size);
    box.drawable = box.window;
    box.area = {0, 0, box.drawable.width, box.drawable.height};
    return box;
}

Vector2 Letterbox::PixelsPerPoint() const {
    return {static_cast<float>(drawable.width) / static_cast<float>(window.width),
            static_cast<float>(drawable.height) / static_cast<float>(window.height)};
}

Letterbox::Pointer Letterbox::MapPointer(float x, float y) const {
    const Vector2 scale = PixelsPerPoint();
    // SDL counts rows from the top; the engine from the bottom.
    const float px = (x + 0.5f) * scale.x - static_cast<float>(area.x);
    const float py = static_cast<float>(drawable.height) - (y + 0.5f) * scale.y - static_cast<float>(area.y);
    const float w = static_cast<float>(area.width);
    const float h = static_cast<float>(area.height);
    Pointer pointer;
    pointer.inside = px >= 0.0f && px < w && py >= 0.0f && py < h;
    pointer.pixels = {std::clamp(px, 0.0f, w), std::clamp(py, 0.0f, h)};
    return pointer;
}

}  // namespace engine
