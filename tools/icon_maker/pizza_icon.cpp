#include "icon_maker/pizza_icon.h"

#include <algorithm>
#include <cmath>

namespace icon_maker {

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied while drawing
};

constexpr Rgba Opaque(uint32_t hex) {
    return {((hex >> 16u) & 0xFFu) / 255.0f, ((hex >> 8u) & 0xFFu) / 255.0f, (hex & 0xFFu) / 255.0f, 1.0f};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Over(Rgba top, Rgba bottom) {
    const float k = 1.0f - top.a;
    return {top.r + bottom.r * k, top.g + bottom.g * k, top.b + bottom.b * k, top.a + bottom.a * k};
}

struct Point {
    float x = 0, y = 0;
};

float Length(Point p) { return std::sqrt(p.x * p.x + p.y * p.y); }

constexpr float PI = 3.14159265358979f;
constexpr float RADIUS = 0.84f;  // of the pizza, in units where the icon spans -1..1
// The pulled-out slice: between these angles (radians, counter-clockwise from the right), moved
// outward along its middle.
constexpr float SLICE_FROM = 0.40f;
constexpr float SLICE_TO = SLICE_FROM + PI / 4.0f;  // one of eight
constexpr float SLICE_PULL = 0.12f;

const Rgba CRUST_RIM = Opaque(0x7A4419);
const Rgba CRUST = Opaque(0xDE9A45);
const Rgba CRUST_LIGHT = Opaque(0xF3C67A);
const Rgba SAUCE = Opaque(0xB8321C);
const Rgba CHEESE = Opaque(0xF7CB4D);
const Rgba CHEESE_LIGHT = Opaque(0xFCE58C);
const Rgba PEPPERONI = Opaque(0xB0261B);
const Rgba PEPPERONI_RIM = Opaque(0x7E1710);
const Rgba BASIL = Opaque(0x3C8A35);
const Rgba CUT = Opaque(0x9C5A22);

// Pepperoni centres and basil leaves, in pizza radii; large and few, so they survive at 16 px.
constexpr Point PEPPERONI_AT[] = {{-0.40f, 0.36f}, {0.06f, -0.48f}, {-0.50f, -0.22f}, {0.44f, -0.16f},
                                  {-0.04f, 0.02f}, {0.40f, 0.44f},  {0.10f, 0.62f}};
constexpr float PEPPERONI_RADIUS = 0.16f;
struct Leaf {
    Point at;
    float angle;
};
constexpr Leaf LEAVES[] = {{{-0.14f, -0.20f}, 0.6f}, {{0.30f, 0.14f}, -0.9f}, {{-0.26f, 0.62f}, 0.2f}};

bool InSlice(Point p) {
    float angle = std::atan2(p.y, p.x);
    if (angle < 0) angle += 2 * PI;
    return angle >= SLICE_FROM && angle <= SLICE_TO;
}

// The whole pizza at `p` (y up), before any slice is pulled out.
Rgba Pizza(Point p) {
    const float r = Length(p) / RADIUS;
    if (r > 1.0f) return {};
    // Light falls from the top left.
    const float light = std::clamp(0.5f + 0.5f * (-p.x + p.y) * 0.7071f, 0.0f, 1.0f);
    if (r > 0.955f) return CRUST_RIM;
    if (r > 0.80f) return Mix(CRUST, CRUST_LIGHT, light * light);
    if (r > 0.755f) return SAUCE;
    const Point q{p.x / RADIUS, p.y / RADIUS};
    for (const Point at : PEPPERONI_AT) {
        const float d = Length({q.x - at.x, q.y - at.y});
        if (d < PEPPERONI_RADIUS * 0.78f) return PEPPERONI;
        if (d < PEPPERONI_RADIUS) return PEPPERONI_RIM;
    }
    for (const Leaf& leaf : LEAVES) {
        const float c = std::cos(leaf.angle), s = std::sin(leaf.angle);
        const float dx = q.x - leaf.at.x, dy = q.y - leaf.at.y;
        const float u = (dx * c + dy * s) / 0.13f, v = (-dx * s + dy * c) / 0.06f;
        if (u * u + v * v < 1.0f) return BASIL;
    }
    return Mix(CHEESE, CHEESE_LIGHT, light * 0.6f);
}

// The pizza with the cut lines between slices, and the pulled slice moved out.
Rgba Icon(Point p) {
    const float middle = 0.5f * (SLICE_FROM + SLICE_TO);
    // Half the pull the other way, so the pizza and its slice sit in the middle of the icon together.
    p = {p.x + 0.5f * SLICE_PULL * std::cos(middle), p.y + 0.5f * SLICE_PULL * std::sin(middle)};
    const Point pulled{p.x - SLICE_PULL * std::cos(middle), p.y - SLICE_PULL * std::sin(middle)};
    Rgba colour{};
    if (!InSlice(p)) colour = Pizza(p);
    if (InSlice(pulled)) colour = Over(Pizza(pulled), colour);
    // Faint cuts between the other slices.
    if (!InSlice(p) && colour.a > 0 && Length(p) < RADIUS * 0.8f) {
        for (int i = 2; i < 8; ++i) {
            const float angle = SLICE_FROM + static_cast<float>(i) * (PI / 4.0f);
            const float distance = std::abs(-std::sin(angle) * p.x + std::cos(angle) * p.y);
            const bool ahead = std::cos(angle) * p.x + std::sin(angle) * p.y > 0;
            if (ahead && distance < 0.012f) colour = Mix(colour, CUT, 0.55f);
        }
    }
    return colour;
}

}  // namespace

std::vector<uint8_t> DrawPizzaIcon(int size) {
    if (size < 1) return {};
    constexpr int SAMPLES = 8;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba sum{};
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / SAMPLES) / size;
                    const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / SAMPLES) / size;
                    const Rgba c = Icon({u * 2.0f - 1.0f, 1.0f - v * 2.0f});
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            }
            constexpr float N = SAMPLES * SAMPLES;
            const float a = sum.a / N;
            uint8_t* out = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            const auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
            if (a > 0) {
                out[0] = byte(sum.r / N / a);
                out[1] = byte(sum.g / N / a);
                out[2] = byte(sum.b / N / a);
            }
            out[3] = byte(a);
        }
    }
    return rgba;
}

}  // namespace icon_maker
