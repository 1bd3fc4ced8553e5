#pragma once
// A text label in DejaVu Sans, laid out in its RectTransform's rect: lines break at '\n' and, with
// wrap on, between words that would overflow the width. Alignment places the block in the rect.
// Glyphs the font does not have (DejaVu has no CJK) take their advance and draw nothing.
// An outline or a shadow keeps light text readable over a busy 3D scene.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

class FontCache;

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };
enum class TextEffect { None, Outline, Shadow };

class Text : public Component {
public:
    std::string text;
    float fontSize = 48.0f;  // canvas units (em height)
    bool bold = false;
    Color color = Color::White();
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    bool wrap = true;
    float lineSpacing = 1.0f;
    TextEffect effect = TextEffect::None;
    Color effectColor{0.0f, 0.0f, 0.0f, 0.55f};
    float effectDistance = 3.0f;  // canvas units
    bool raycastTarget = false;

    void SetText(std::string value) { text = std::move(value); }

    // One glyph of the laid-out block, in rasterised pixels: x from the line's left edge, the
    // baseline measured down from the block's top.
    struct PlacedGlyph {
        uint32_t codepoint = 0;
        float x = 0;
        float baseline = 0;
        int line = 0;
    };
    struct Layout {
        std::vector<PlacedGlyph> glyphs;
        std::vector<float> lineWidths;
        float height = 0;  // pixels
        int pixelSize = 0;
        float pixelsPerUnit = 1;
    };

    // Lays the text out for a rect of `width` canvas units at `pixelsPerUnit`; reuses the last
    // layout when nothing changed, so a steady label costs no allocation.
    const Layout& LayoutFor(FontCache& fonts, float width, float pixelsPerUnit);
    // The size the text needs without wrapping, in canvas units (headless too).
    Vector2 PreferredSize();

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    Layout _layout;
    std::string _laidOutText;
    float _laidOutWidth = -1;
    float _laidOutScale = -1;
    float _laidOutSize = -1;
    float _laidOutSpacing = -1;
    bool _laidOutBold = false;
    bool _laidOutWrap = false;
};

}  // namespace engine
