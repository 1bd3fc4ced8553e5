/*
 * Places a string's glyphs on lines in device pixels, with optional wrapping, for text set
 * directly or looked up in Strings by key. LayoutFor refreshes keyed text, compares its inputs
 * with those of the last layout and calls BuildLayout only when one differs. PreferredSize runs
 * the same BuildLayout without wrapping into a local layout, so the cached one stays as it was.
 * While enabled, the component is attached to the UiSystem.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/resources/strings.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Holds a reference to the text, so it must not outlive that string; both callers build it for a
// single call.
struct LayoutParams {
    const std::string& text;
    int family;
    bool bold;
    float fontSize;
    float lineSpacing;
    bool wrap;
};

// Japanese is written without spaces: a line may break between two characters when either is
// CJK, except before closing punctuation and small kana and after opening brackets (kinsoku).
bool IsCjk(uint32_t cp) {
    // Covers CJK punctuation, kana, ideographs and full-width forms, but not Hangul syllables.
    return (cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

bool MayNotStartLine(uint32_t cp) {
    static constexpr char32_t NO_START[] = U"、。，．・：；？！ー～…‥）」』】〕〉》”’ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ"
                                           U",.!?:;)]}%";
    // The minus one leaves out the literal's closing zero, so code point 0 does not match.
    return std::char_traits<char32_t>::find(NO_START, std::size(NO_START) - 1, static_cast<char32_t>(cp)) != nullptr;
}

bool MayNotEndLine(uint32_t cp) {
    static constexpr char32_t NO_END[] = U"（「『【〔〈《“‘([{";
    return std::char_traits<char32_t>::find(NO_END, std::size(NO_END) - 1, static_cast<char32_t>(cp)) != nullptr;
}

bool MayBreakBetween(uint32_t previous, uint32_t cp) {
    // Zero marks the start of a line; BuildLayout records the breaks at spaces itself.
    if (previous == 0 || previous == ' ' || cp == ' ') return false;
    return (IsCjk(previous) || IsCjk(cp)) && !MayNotStartLine(cp) && !MayNotEndLine(previous);
}

void BuildLayout(FontCache& fonts, const LayoutParams& p, float widthPx, float pixelsPerUnit, Text::Layout& out) {
    out.glyphs.clear();
    out.lineWidths.clear();
    out.height = 0;
    out.pixelsPerUnit = pixelsPerUnit;
    out.pixelSize = FontCache::ClampPixelSize(p.fontSize * pixelsPerUnit);
    out.family = p.family;
    const int px = out.pixelSize;
    const int family = p.family;
    const FontCache::Metrics& metrics = fonts.FontMetrics(family, p.bold, px);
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
        // Skipped so that CR LF counts as one line end.
        if (cp == '\r') continue;
        if (cp == '\n') {
            endLine(penX);
            continue;
        }
        FontCache::Glyph& glyph = fonts.GetGlyph(family, p.bold, px, cp);
        if (wrapping && MayBreakBetween(previous, cp)) {
            breakIndex = out.glyphs.size();
            breakWidth = penX;
        }
        penX += fonts.Kerning(family, p.bold, px, previous, cp);
        // A space never wraps and may hang past the edge. With no break point breakIndex is
        // SIZE_MAX and the test fails, so a word wider than the line runs over.
        if (wrapping && cp != ' ' && penX + glyph.advance > widthPx && breakIndex <= out.glyphs.size()) {
            // Carry the word (or, in Japanese, the characters) that overflows to a new line.
            const float shift = breakIndex < out.glyphs.size() ? out.glyphs[breakIndex].x : penX;
            out.lineWidths.push_back(breakWidth);
            ++line;
            for (size_t k = breakIndex; k < out.glyphs.size(); ++k) {
                out.glyphs[k].x -= shift;
                out.glyphs[k].line = line;
            }
            // When the break lies just before the new glyph nothing moves and shift equals penX,
            // so that glyph starts at 0.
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
    // Pushed even for empty text or after a final newline, so there is at least one line.
    out.lineWidths.push_back(penX);

    const float ascent = static_cast<float>(metrics.ascent);
    for (Text::PlacedGlyph& g : out.glyphs) g.baseline = ascent + static_cast<float>(g.line) * lineHeight;
    const int lines = static_cast<int>(out.lineWidths.size());
    // Descent is negative, so subtracting it adds: ascent 15, descent -4, lineHeight 20 and three
    // lines give 2 * 20 + 19 = 59.
    out.height = static_cast<float>(lines - 1) * lineHeight + static_cast<float>(metrics.ascent - metrics.descent);
}

float PixelsPerUnitOf(const Component& c) {
    Canvas* canvas = nullptr;
    // Climbs to the root without stopping, so the outermost canvas decides when canvases nest.
    for (Transform* t = &c.transform(); t; t = t->Parent()) {
        if (Canvas* found = t->gameObject().GetComponent<Canvas>()) canvas = found;
    }
    if (!canvas) return 1.0f;
    return canvas->mode == CanvasMode::World ? canvas->worldTextResolution : canvas->ScaleFactor();
}

}  // namespace

void Text::SetKey(std::string key, std::vector<std::string> args) {
    _key = std::move(key);
    _keyArgs = std::move(args);
    _keyRevision = Strings::Revision() - 1;  // differs: looked up now
    RefreshKey();
}

void Text::RefreshKey() {
    // Directly assigned text stays while the key is empty; with a key it is overwritten once the
    // revision changes.
    if (_key.empty() || _keyRevision == Strings::Revision()) return;
    _keyRevision = Strings::Revision();
    text = _keyArgs.empty() ? Strings::Get(_key) : Strings::FormatList(_key, _keyArgs);
}

void Text::OnEnable() {
    RefreshKey();
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Attach(*this);
}

void Text::OnDisable() {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Detach(*this);
}

// The returned reference is to the cached layout, whose contents change at the next call with
// different inputs.
const Text::Layout& Text::LayoutFor(FontCache& fonts, float width, float pixelsPerUnit) {
    RefreshKey();
    const int family = fonts.FamilyOf(Strings::Language());
    // The string comparison comes last, so a changed number or flag settles the matter without it.
    const bool same = _laidOutWidth == width && _laidOutScale == pixelsPerUnit && _laidOutSize == fontSize &&
                      _laidOutSpacing == lineSpacing && _laidOutBold == bold && _laidOutWrap == wrap &&
                      _laidOutFamily == family && _laidOutText == text;
    if (same) return _layout;
    BuildLayout(fonts, {text, family, bold, fontSize, lineSpacing, wrap}, width * pixelsPerUnit, pixelsPerUnit,
                _layout);
    _laidOutFamily = family;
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
    RefreshKey();
    UiSystem* ui = scene().GetSystem<UiSystem>();
    if (!ui) return {};
    // Measured at the canvas's pixel scale and divided back: 300 pixels at 1.5 per unit gives 200
    // units.
    const float ppu = PixelsPerUnitOf(*this);
    Layout layout;
    FontCache& fonts = ui->Fonts();
    BuildLayout(fonts, {text, fonts.FamilyOf(Strings::Language()), bold, fontSize, lineSpacing, false}, 0.0f, ppu,
                layout);
    const float widest = layout.lineWidths.empty() ? 0.0f : *std::max_element(layout.lineWidths.begin(), layout.lineWidths.end());
    return {widest / ppu, layout.height / ppu};
}

}  // namespace engine
