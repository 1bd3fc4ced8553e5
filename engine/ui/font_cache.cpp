/*
 * Measures glyphs for layout and rasterises them on demand into one coverage atlas. GetGlyph looks
 * a glyph up by family, weight, size and code point, and on a miss asks GetFace for the face and
 * stores the metrics; EnsureRasterised later gives that same record a place in the atlas. Sizes of
 * one family and weight share one open font, so font calls go through Sized, which sets the size
 * first. TextureFor and Upload carry the atlas to the renderer, with _dirty marking texels not yet
 * sent and _generation telling which placements still hold.
 */
#include "engine/ui/font_cache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr int INITIAL_ATLAS = 1024;
// GrowOrReset goes straight to this size, so the atlas grows once, from 1 MiB to 4 MiB, and is
// emptied and refilled after that.
constexpr int MAX_ATLAS = 2048;
constexpr int PADDING = 1;  // keeps bilinear sampling from bleeding a neighbour into a glyph edge

// Packs the four values into separate bits: code point in 0-31, size in 32-47, bold in 48, family
// from 49 up. Code point 0x41 at 32 px, bold, family 1 gives 0x0003002000000041. Sizes must stay
// below 65536 or they would run into the bold bit; ClampPixelSize keeps them far under that.
uint64_t GlyphKey(int family, bool bold, int pixelSize, uint32_t codepoint) {
    return static_cast<uint64_t>(codepoint) | (static_cast<uint64_t>(pixelSize) << 32) |
           (static_cast<uint64_t>(bold ? 1 : 0) << 48) | (static_cast<uint64_t>(family) << 49);
}

bool FileReadable(const char* path) {
    SDL_RWops* probe = SDL_RWFromFile(path, "rb");
    if (!probe) return false;
    SDL_RWclose(probe);
    return true;
}

}  // namespace

// Needs i < text.size(), as the first byte is read unchecked. The lead byte gives the length and
// the top bits, and each continuation byte adds six more: E3 81 82 starts at 0x3, becomes 0xC1,
// then 0x3042.
uint32_t NextCodepoint(const std::string& text, size_t& i) {
    constexpr uint32_t REPLACEMENT = 0xFFFD;
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b0 = byte(i);
    int length = 0;
    uint32_t cp = 0;
    if (b0 < 0x80) { ++i; return b0; }
    if ((b0 & 0xE0) == 0xC0) { length = 2; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { length = 3; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { length = 4; cp = b0 & 0x07; }
    else { ++i; return REPLACEMENT; }
    // A sequence cut off by the end of the text, or broken by a wrong continuation byte below,
    // skips only its lead byte, so decoding resumes at the very next byte and a valid character
    // there is not lost.
    if (i + static_cast<size_t>(length) > text.size()) { ++i; return REPLACEMENT; }
    for (int k = 1; k < length; ++k) {
        const uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) { ++i; return REPLACEMENT; }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(length);
    static constexpr uint32_t MIN_FOR_LENGTH[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values beyond Unicode and surrogates. C0 80 decodes to 0, below the
    // 0x80 that two bytes must reach. The index has already passed the whole sequence, so it
    // yields one replacement, not one per byte.
    if (cp < MIN_FOR_LENGTH[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return REPLACEMENT;
    return cp;
}

FontCache::FontCache(const Families& families) : _families(families) {
    // SDL_ttf counts its initialisations, so each cache may start and stop it on its own.
    if (TTF_Init() != 0) {
        log::Warning("text: SDL_ttf did not start ({}); labels stay empty", TTF_GetError());
        return;
    }
    _ttfStarted = true;
    for (int family = 0; family < FAMILY_COUNT; ++family) {
        // A family counts only with both its regular and bold files present; the loop goes on
        // after a miss so that each missing file is logged.
        bool usable = true;
        for (const char* path : {_families[family].regular, _families[family].bold}) {
            if (path && FileReadable(path)) continue;
            usable = false;
            if (family == LATIN) {
                log::Warning("text: font {} is missing; labels stay empty", path ? path : "(none)");
            } else {
                log::Warning("text: font {} is missing; its language is shown in {}", path ? path : "(none)",
                             _families[LATIN].regular);
            }
        }
        _familyUsable[static_cast<size_t>(family)] = usable;
    }
    // Latin alone decides, because it is the fallback: without it GetFace returns null even for a
    // Japanese face whose files are there.
    _available = _familyUsable[LATIN];
}

int FontCache::FamilyOf(std::string_view language) const {
    return language == "ja" && _familyUsable[JAPANESE] ? JAPANESE : LATIN;
}

// Fonts are closed through _shared, which owns them; the entries in _faces only copy those
// pointers. Closing has to come before TTF_Quit.
FontCache::~FontCache() {
    for (auto& weights : _shared) {
        for (TTF_Font* font : weights) {
            if (font) TTF_CloseFont(font);
        }
    }
    if (_ttfStarted) TTF_Quit();
}

int FontCache::ClampPixelSize(float pixels) {
    const int rounded = static_cast<int>(std::lround(pixels));
    return std::clamp(rounded, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
}

// Finds or makes the record for one family, weight and size. An unusable or out-of-range family is
// replaced by Latin before the search, so both requests share a record. Failures are recorded too,
// with a null font, so a size that failed is neither retried nor logged again here.
FontCache::Face* FontCache::GetFace(int family, bool bold, int pixelSize) {
    if (family < 0 || family >= FAMILY_COUNT || !_familyUsable[static_cast<size_t>(family)]) family = LATIN;
    if (!_available) return nullptr;
    for (Face& face : _faces) {
        if (face.family == family && face.bold == bold && face.pixelSize == pixelSize) return face.font ? &face : nullptr;
    }
    const FamilyFiles& files = _families[static_cast<size_t>(family)];
    Face face;
    face.family = family;
    face.bold = bold;
    face.pixelSize = pixelSize;
    // One open font per family and weight, sized on use: a CJK face holds tables for tens of
    // thousands of glyphs, and a font opened for every size the UI uses held them once per size.
    TTF_Font*& shared = _shared[static_cast<size_t>(family)][bold ? 1 : 0];
    if (!shared) {
        shared = TTF_OpenFontIndex(bold ? files.bold : files.regular, pixelSize, files.faceIndex);
        if (shared) {
            TTF_SetFontHinting(shared, TTF_HINTING_LIGHT);
            TTF_SetFontKerning(shared, 1);
            _sharedSize[static_cast<size_t>(family)][bold ? 1 : 0] = pixelSize;
        }
    }
    face.font = shared;
    if (!face.font) {
        log::Warning("text: cannot open font {} at {} px: {}", bold ? files.bold : files.regular, pixelSize,
                     TTF_GetError());
    } else if (TTF_Font* sized = Sized(face)) {
        face.metrics.ascent = TTF_FontAscent(sized);
        face.metrics.descent = TTF_FontDescent(sized);
        face.metrics.lineSkip = TTF_FontLineSkip(sized);
    } else {
        // Only this size is given up; the shared font stays open for the others.
        face.font = nullptr;
    }
    _faces.push_back(face);
    return _faces.back().font ? &_faces.back() : nullptr;
}

// The returned font keeps this size only until Sized is called for another size of the same family
// and weight, so call it right before use and do not hold the pointer across such calls. With the
// font at 32 px, a 24 px face resizes it once, and further 24 px calls cost one comparison.
TTF_Font* FontCache::Sized(const Face& face) {
    if (!face.font) return nullptr;
    int& size = _sharedSize[static_cast<size_t>(face.family)][face.bold ? 1 : 0];
    if (size != face.pixelSize) {
        if (TTF_SetFontSize(face.font, face.pixelSize) != 0) {
            log::Warning("text: cannot size the font to {} px: {}", face.pixelSize, TTF_GetError());
            // 0 matches no clamped size, so the next call sets the size again instead of relying
            // on an unknown one.
            size = 0;
            return nullptr;
        }
        size = face.pixelSize;
    }
    return face.font;
}

const FontCache::Metrics& FontCache::FontMetrics(int family, bool bold, int pixelSize) {
    Face* face = GetFace(family, bold, pixelSize);
    return face ? face->metrics : _noMetrics;
}

// The key holds the requested family, while glyph.family holds the one that supplied it. An arrow
// borrowed from Latin by Japanese text is therefore a separate entry from the Latin text's own
// arrow. References stay valid as the map grows, since unordered_map does not move its elements.
FontCache::Glyph& FontCache::GetGlyph(int family, bool bold, int pixelSize, uint32_t codepoint) {
    const uint64_t key = GlyphKey(family, bold, pixelSize, codepoint);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    Face* face = GetFace(family, bold, pixelSize);
    if (!face) return _noGlyph;
    if (TTF_GlyphIsProvided32(Sized(*face), codepoint) == 0 && face->family != LATIN) {
        // Signs the Japanese face lacks (arrows, some symbols) are DejaVu's.
        if (Face* latin = GetFace(LATIN, bold, pixelSize); latin && TTF_GlyphIsProvided32(Sized(*latin), codepoint)) {
            face = latin;
        }
    }
    Glyph glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    glyph.family = face->family;
    TTF_Font* font = Sized(*face);
    glyph.provided = font && TTF_GlyphIsProvided32(font, codepoint) != 0;
    if (font && TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        glyph.advance = static_cast<float>(advance);
    }
    // _generation starts at 1, so 0 marks a glyph not yet placed.
    glyph.atlasGeneration = 0;
    return _glyphs.emplace(key, glyph).first->second;
}

// A previous of 0 means there is no character before this one, hence no adjustment.
float FontCache::Kerning(int family, bool bold, int pixelSize, uint32_t previous, uint32_t codepoint) {
    if (previous == 0) return 0.0f;
    Face* face = GetFace(family, bold, pixelSize);
    if (!face) return 0.0f;
    TTF_Font* font = Sized(*face);
    return font ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint)) : 0.0f;
}

// Fills the atlas in shelves, left to right, each as tall as its tallest padded glyph. At _shelfX
// 1010 in a 1024 atlas, a glyph 20 wide needs 22, and 1032 does not fit, so a new shelf opens
// below. The position returned is that of the ink, inside the padding.
bool FontCache::Allocate(int width, int height, int& x, int& y) {
    EnsureAtlas();
    const int w = width + PADDING * 2;
    const int h = height + PADDING * 2;
    if (w > _atlasSize || h > _atlasSize) return false;
    if (_shelfX + w > _atlasSize) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + h > _atlasSize) return false;
    x = _shelfX + PADDING;
    y = _shelfY + PADDING;
    _shelfX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

void FontCache::GrowOrReset() {
    if (_atlasSize < MAX_ATLAS) {
        // Doubling keeps every placed glyph where it is: coordinates are in pixels, not UVs.
        const int oldSize = _atlasSize;
        // Rows are copied one at a time because the row stride changes with the size.
        std::vector<uint8_t> grown(static_cast<size_t>(MAX_ATLAS) * MAX_ATLAS, 0);
        for (int row = 0; row < oldSize; ++row) {
            std::memcpy(&grown[static_cast<size_t>(row) * MAX_ATLAS], &_atlas[static_cast<size_t>(row) * oldSize],
                        static_cast<size_t>(oldSize));
        }
        _atlas.swap(grown);
        _atlasSize = MAX_ATLAS;
        // The old shelves stay full; new glyphs start below them.
        _shelfY = oldSize;
        _shelfX = 0;
        _shelfHeight = 0;
    } else {
        // Every glyph is placed again when next drawn.
        std::fill(_atlas.begin(), _atlas.end(), uint8_t{0});
        _shelfX = _shelfY = _shelfHeight = 0;
        // Makes every stored atlasGeneration stale, which is what sends glyphs back through
        // rasterising. Growing leaves the number alone, since old placements still hold.
        ++_generation;
    }
    _dirty = true;
}

// Pass the weight, size and code point the glyph was fetched with; the record itself holds only
// its family.
bool FontCache::EnsureRasterised(Glyph& glyph, bool bold, int pixelSize, uint32_t codepoint) {
    if (!glyph.provided) return false;
    if (glyph.atlasGeneration == _generation) return glyph.hasInk;
    Face* face = GetFace(glyph.family, bold, pixelSize);
    if (!face) return false;
    // Stamped before the work, so a blank glyph or a failed render is answered from hasInk and not
    // tried again until the atlas is reset.
    glyph.atlasGeneration = _generation;
    glyph.hasInk = false;

    TTF_Font* font = Sized(*face);
    if (!font) return false;
    // Rendered in white, so coverage is all in the alpha channel; RGBA32 then puts alpha in the
    // fourth byte on any byte order.
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return false;

    const auto alphaAt = [&](int x, int y) {
        return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    };
    // The box starts inside out; if no texel has ink, x1 stays -1, as for a space.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            if (alphaAt(x, y) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {
        SDL_FreeSurface(rgba);
        return false;
    }
    const int w = x1 - x0 + 1;
    const int h = y1 - y0 + 1;
    int ax = 0, ay = 0;
    if (!Allocate(w, h, ax, ay)) {
        GrowOrReset();
        // A reset has just raised _generation; with the old stamp this glyph would be placed a
        // second time on its next draw.
        glyph.atlasGeneration = _generation;
        if (!Allocate(w, h, ax, ay)) {
            SDL_FreeSurface(rgba);
            return false;
        }
    }
    for (int y = 0; y < h; ++y) {
        // Taken after allocation, because growing replaces the buffer and changes its stride.
        uint8_t* dst = &_atlas[static_cast<size_t>(ay + y) * _atlasSize + static_cast<size_t>(ax)];
        for (int x = 0; x < w; ++x) dst[x] = alphaAt(x0 + x, y0 + y);
    }
    // SDL_ttf puts the ascent line on the surface's first row and starts the pen at the left
    // edge, moved right by any overhang of the glyph to the left of the pen.
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    // With minx -2 and ink from column 0, left is -2; with minx 3 the surface starts at the pen,
    // the ink at column 3, and left is 3.
    glyph.left = std::min(0, minx) + x0;
    // Measured from the baseline in the glyph's own face, so a sign taken from the Latin family sits
    // on the same baseline as the Japanese around it.
    glyph.top = face->metrics.ascent - y0;
    glyph.atlasX = ax;
    glyph.atlasY = ay;
    glyph.width = w;
    glyph.height = h;
    glyph.hasInk = true;
    _dirty = true;
    SDL_FreeSurface(rgba);
    return true;
}

// Size 0 means no atlas yet, so code that only measures never pays for one. The zero fill also
// keeps the padding blank.
void FontCache::EnsureAtlas() {
    if (_atlasSize != 0) return;
    _atlasSize = INITIAL_ATLAS;
    _atlas.assign(static_cast<size_t>(_atlasSize) * static_cast<size_t>(_atlasSize), 0);
    _dirty = true;
}

TextureId FontCache::TextureFor(Renderer& renderer) {
    EnsureAtlas();
    // After the atlas grew a new texture is made: the renderer may keep texture sizes fixed, and
    // quads already queued this frame still read the old one correctly.
    if (_textureOwner != &renderer || _texture == 0 || _textureSize != _atlasSize) {
        _texture = renderer.CreateTexture(_atlasSize, _atlasSize, TexelFormat::Coverage8, _atlas.data());
        _textureOwner = &renderer;
        _textureSize = _atlasSize;
        // Creation has already sent the whole atlas, so Upload has nothing left to do.
        _dirty = false;
    }
    return _texture;
}

// If the atlas grew after the texture was made, the sizes differ and nothing is sent; _dirty stays
// set until TextureFor makes a texture of the new size.
void FontCache::Upload(Renderer& renderer) {
    if (!_dirty || _texture == 0 || _textureOwner != &renderer || _textureSize != _atlasSize) return;
    renderer.UpdateTexture(_texture, _atlasSize, _atlasSize, _atlas.data());
    _dirty = false;
}

}  // namespace engine
