#pragma once
// The game's faces through SDL2_ttf: DejaVu Sans for Latin text, Noto Sans CJK JP (Debian's
// fonts-noto-cjk) for Japanese, each regular and bold. Metrics for layout, and glyphs rasterised on
// demand into one atlas of coverage, a byte a texel, that the renderer samples as a mask.
// Measuring needs no display and no renderer, so headless layout matches a rendered run.
// A family whose files are missing is logged once and its texts use the Latin family; a glyph the
// chosen family lacks is taken from the Latin one.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static constexpr const char* REGULAR_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BOLD_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* CJK_REGULAR_PATH = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr const char* CJK_BOLD_PATH = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    static constexpr int CJK_JP_FACE_INDEX = 0;  // the collection's faces: JP, KR, SC, TC, HK, then Mono
    static constexpr int MIN_PIXEL_SIZE = 4;
    static constexpr int MAX_PIXEL_SIZE = 400;

    // A family's files; faceIndex picks the face inside a collection (.ttc).
    struct FamilyFiles {
        const char* regular = nullptr;
        const char* bold = nullptr;
        int faceIndex = 0;
    };
    static constexpr int LATIN = 0;
    static constexpr int JAPANESE = 1;
    static constexpr int FAMILY_COUNT = 2;
    using Families = std::array<FamilyFiles, FAMILY_COUNT>;
    static constexpr Families SHIPPED_FAMILIES = {{
        {REGULAR_PATH, BOLD_PATH, 0},
        {CJK_REGULAR_PATH, CJK_BOLD_PATH, CJK_JP_FACE_INDEX},
    }};

    struct Metrics {
        int ascent = 0;
        int descent = 0;  // negative: below the baseline
        int lineSkip = 0;
    };

    struct Glyph {
        float advance = 0;
        bool provided = false;  // a font has it; a missing glyph draws nothing (no box)
        int family = 0;         // the family it is drawn from
        // Atlas placement, valid while atlasGeneration matches the cache's.
        uint32_t atlasGeneration = 0;
        bool hasInk = false;
        int atlasX = 0, atlasY = 0, width = 0, height = 0;
        int left = 0;  // ink box from the pen position, pixels
        int top = 0;   // ink box top above the baseline, pixels
    };

    // The families by LATIN, JAPANESE; tests name missing files to see the fallback.
    explicit FontCache(const Families& families = SHIPPED_FAMILIES);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // False when the Latin font files could not be opened (a warning is logged once); text is then empty.
    bool Available() const { return _available; }
    static int ClampPixelSize(float pixels);
    // The family that texts in `language` ("en", "ja") use: Japanese's when its files are there, else
    // the Latin family.
    int FamilyOf(std::string_view language) const;

    const Metrics& FontMetrics(int family, bool bold, int pixelSize);
    // Layout data; the atlas is not touched. A glyph `family` lacks comes from the Latin family.
    Glyph& GetGlyph(int family, bool bold, int pixelSize, uint32_t codepoint);
    float Kerning(int family, bool bold, int pixelSize, uint32_t previous, uint32_t codepoint);
    // Puts the glyph into the atlas when it is not there yet; false when it has nothing to draw.
    bool EnsureRasterised(Glyph& glyph, bool bold, int pixelSize, uint32_t codepoint);
    // The atlas's pixels in memory, bytes (0 before the first glyph is drawn).
    size_t AtlasBytes() const { return _atlas.size(); }

    // The atlas texture on this renderer, made on first use. Quads may name it before this frame's
    // new glyphs are uploaded: Upload, called once after the frame's text, sends them.
    TextureId TextureFor(Renderer& renderer);
    void Upload(Renderer& renderer);
    int AtlasSize() const { return _atlasSize; }
    uint32_t AtlasGeneration() const { return _generation; }

private:
    struct Face {
        int family = 0;
        bool bold = false;
        int pixelSize = 0;
        TTF_Font* font = nullptr;  // shared by every size of the family and weight: use through Sized
        Metrics metrics;
    };
    // The face's font set to the face's size, or null.
    TTF_Font* Sized(const Face& face);
    Face* GetFace(int family, bool bold, int pixelSize);
    void EnsureAtlas();
    bool Allocate(int width, int height, int& x, int& y);
    void GrowOrReset();

    // A deque: a face's address stays put while others open, so a glyph may look at two faces at once.
    std::deque<Face> _faces;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    std::vector<uint8_t> _atlas;
    int _atlasSize = 0;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    uint32_t _generation = 1;
    bool _dirty = false;
    bool _available = false;
    Families _families;
    std::array<std::array<TTF_Font*, 2>, FAMILY_COUNT> _shared{};  // by family, then regular and bold
    std::array<std::array<int, 2>, FAMILY_COUNT> _sharedSize{};     // the size each is set to now
    std::array<bool, FAMILY_COUNT> _familyUsable{};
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
