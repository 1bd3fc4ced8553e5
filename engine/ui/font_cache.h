#pragma once
// DejaVu Sans (regular and bold) through SDL2_ttf: metrics for layout, and glyphs rasterised on
// demand into one RGBA atlas (white, coverage in alpha) that the renderer samples as a mask.
// Measuring needs no display and no renderer, so headless layout matches a rendered run.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static constexpr const char* REGULAR_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BOLD_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int MIN_PIXEL_SIZE = 4;
    static constexpr int MAX_PIXEL_SIZE = 400;

    struct Metrics {
        int ascent = 0;
        int descent = 0;  // negative: below the baseline
        int lineSkip = 0;
    };

    struct Glyph {
        float advance = 0;
        bool provided = false;  // the font has it; a missing glyph draws nothing (no box)
        // Atlas placement, valid while atlasGeneration matches the cache's.
        uint32_t atlasGeneration = 0;
        bool hasInk = false;
        int atlasX = 0, atlasY = 0, width = 0, height = 0;
        int left = 0;  // ink box from the pen position, pixels
        int top = 0;   // ink box top above the baseline, pixels
    };

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // False when the font files could not be opened (a warning is logged once); text is then empty.
    bool Available() const { return _available; }
    static int ClampPixelSize(float pixels);

    const Metrics& FontMetrics(bool bold, int pixelSize);
    // Layout data; the atlas is not touched.
    Glyph& GetGlyph(bool bold, int pixelSize, uint32_t codepoint);
    float Kerning(bool bold, int pixelSize, uint32_t previous, uint32_t codepoint);
    // Puts the glyph into the atlas when it is not there yet; false when it has nothing to draw.
    bool EnsureRasterised(Glyph& glyph, bool bold, int pixelSize, uint32_t codepoint);

    // The atlas texture on this renderer, made on first use. Quads may name it before this frame's
    // new glyphs are uploaded: Upload, called once after the frame's text, sends them.
    TextureId TextureFor(Renderer& renderer);
    void Upload(Renderer& renderer);
    int AtlasSize() const { return _atlasSize; }
    uint32_t AtlasGeneration() const { return _generation; }

private:
    struct Face {
        bool bold = false;
        int pixelSize = 0;
        TTF_Font* font = nullptr;
        Metrics metrics;
    };
    Face* GetFace(bool bold, int pixelSize);
    void EnsureAtlas();
    bool Allocate(int width, int height, int& x, int& y);
    void GrowOrReset();

    std::vector<Face> _faces;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    std::vector<uint8_t> _atlas;
    int _atlasSize = 0;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    uint32_t _generation = 1;
    bool _dirty = false;
    bool _available = false;
    bool _ttfStarted = false;
    Renderer* _textureOwner = nullptr;
    TextureId _texture = 0;
    int _textureSize = 0;
    Metrics _noMetrics;
    Glyph _noGlyph;
};

// Decodes one code point and advances `i`; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace engine
