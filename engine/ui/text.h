#pragma once
// A text label in DejaVu Sans, laid out in its RectTransform's rect: lines break at '\n' and, with
// wrap on, between words that would overflow the width. Alignment places the block in the rect.
// The face follows the language of engine::Strings (DejaVu Sans for English, Noto Sans CJK JP for
// Japanese); a glyph neither has takes its advance and draws nothing.
// A label that shows a strings-table key (SetKey) looks its text up again after a language change.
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

    // A plain text; the label stops following a key.
    void SetText(std::string value) {
        text = std::move(value);
        _key.clear();
        _keyArgs.clear();
    }
    // The text of `key` in the current language, filled with `args` when given, now and after every
    // language change.
    void SetKey(std::string key, std::vector<std::string> args = {});
    const std::string& Key() const { return _key; }
    // Looks the key's text up again when the language changed since the last look.
    void RefreshKey();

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
        int family = 0;  // FontCache family of the language it was laid out in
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
    std::string _key;
    std::vector<std::string> _keyArgs;
    uint64_t _keyRevision = 0;
    Layout _layout;
    std::string _laidOutText;
    float _laidOutWidth = -1;
    float _laidOutScale = -1;
    float _laidOutSize = -1;
    float _laidOutSpacing = -1;
    bool _laidOutBold = false;
    bool _laidOutWrap = false;
    int _laidOutFamily = -1;
};

}  // namespace engine
