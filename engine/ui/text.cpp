#include "engine/ui/text.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

struct LayoutParams {
    const std::string& text;
    bool bold;
    float fontSize;
    float lineSpacing;
    bool wrap;
};

void BuildLayout(FontCache& fonts, const LayoutParams& p, float widthPx, float pixelsPerUnit, Text::Layout& out) {
    out.glyphs.clear();
    out.lineWidths.clear();
    out.height = 0;
    out.pixelsPerUnit = pixelsPerUnit;
    out.pixelSize = FontCache::ClampPixelSize(p.fontSize * pixelsPerUnit);
    const int px = out.pixelSize;
    const FontCache::Metrics& metrics = fonts.FontMetrics(p.bold, px);
    const float lineHeight = static_cast<float>(metrics.lineSkip) * p.lineSpacing;
    const bool wrapping = p.wrap && widthPx > 0;

    int line = 0;
    float penX = 0;
    size_t breakIndex = SIZE_MAX;  // first glyph of the word after the last space on this line
    float breakWidth = 0;          // line width up to that space
    uint32_t previous = 0;

    const auto endLine = [&](float width) {
        out.lineWidths.push_back(width);
        ++line;
        penX = 0;
        breakIndex = SIZE_MAX;
        previous = 0;
    };

    for (size_t i = 0; i < p.text.size();) {
        const uint32_t cp = NextCodepoint(p.text, i);
        if (cp == '\r') continue;
        if (cp == '\n') {
            endLine(penX);
            continue;
        }
        FontCache::Glyph& glyph = fonts.GetGlyph(p.bold, px, cp);
        penX += fonts.Kerning(p.bold, px, previous, cp);
        if (wrapping && cp != ' ' && penX + glyph.advance > widthPx && breakIndex < out.glyphs.size()) {
            // Carry the word that overflows to a new line.
            const float shift = out.glyphs[breakIndex].x;
            out.lineWidths.push_back(breakWidth);
            ++line;
            for (size_t k = breakIndex; k < out.glyphs.size(); ++k) {
                out.glyphs[k].x -= shift;
                out.glyphs[k].line = line;
            }
            penX -= shift;
            breakIndex = SIZE_MAX;
        }
        out.glyphs.push_back({cp, penX, 0.0f, line});
        if (cp == ' ') {
            breakWidth = penX;
            breakIndex = out.glyphs.size();
        }
        penX += glyph.advance;
        previous = cp;
    }
    out.lineWidths.push_back(penX);

    const float ascent = static_cast<float>(metrics.ascent);
    for (Text::PlacedGlyph& g : out.glyphs) g.baseline = ascent + static_cast<float>(g.line) * lineHeight;
    const int lines = static_cast<int>(out.lineWidths.size());
    out.height = static_cast<float>(lines - 1) * lineHeight + static_cast<float>(metrics.ascent - metrics.descent);
}

float PixelsPerUnitOf(const Component& c) {
    Canvas* canvas = nullptr;
    for (Transform* t = &c.transform(); t; t = t->Parent()) {
        if (Canvas* found = t->gameObject().GetComponent<Canvas>()) canvas = found;
    }
    if (!canvas) return 1.0f;
    return canvas->mode == CanvasMode::World ? canvas->worldTextResolution : canvas->ScaleFactor();
}

}  // namespace

void Text::OnEnable() {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Attach(*this);
}

void Text::OnDisable() {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Detach(*this);
}

const Text::Layout& Text::LayoutFor(FontCache& fonts, float width, float pixelsPerUnit) {
    const bool same = _laidOutWidth == width && _laidOutScale == pixelsPerUnit && _laidOutSize == fontSize &&
                      _laidOutSpacing == lineSpacing && _laidOutBold == bold && _laidOutWrap == wrap &&
                      _laidOutText == text;
    if (same) return _layout;
    BuildLayout(fonts, {text, bold, fontSize, lineSpacing, wrap}, width * pixelsPerUnit, pixelsPerUnit, _layout);
    _laidOutText = text;
    _laidOutWidth = width;
    _laidOutScale = pixelsPerUnit;
    _laidOutSize = fontSize;
    _laidOutSpacing = lineSpacing;
    _laidOutBold = bold;
    _laidOutWrap = wrap;
    return _layout;
}

Vector2 Text::PreferredSize() {
    UiSystem* ui = scene().GetSystem<UiSystem>();
    if (!ui) return {};
    const float ppu = PixelsPerUnitOf(*this);
    Layout layout;
    BuildLayout(ui->Fonts(), {text, bold, fontSize, lineSpacing, false}, 0.0f, ppu, layout);
    const float widest = layout.lineWidths.empty() ? 0.0f : *std::max_element(layout.lineWidths.begin(), layout.lineWidths.end());
    return {widest / ppu, layout.height / ppu};
}

}  // namespace engine
