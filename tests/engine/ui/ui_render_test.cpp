// What the UI hands the renderer: pixel rects in draw order, button feedback, text glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/recording_renderer.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/ui_scene.h"

namespace engine {
namespace {

using testing::CENTRE_ANCHOR;
using testing::SCREEN_CENTRE;

// Calls the UI's Contribute straight into a recording renderer, so a test can change a component
// and inspect the resulting quads without running a frame.
struct UiDrawing : testing::UiScene {
    testing::RecordingRenderer renderer;

    void Draw() {
        renderer.Clear();
        ui.Contribute(renderer, CameraView{}, input.ScreenWidth(), input.ScreenHeight());
    }
    // Returns copies, so a set of glyphs can still be compared after the next Draw has cleared the
    // renderer.
    std::vector<UiQuad> Glyphs() const {
        std::vector<UiQuad> out;
        for (const UiQuad& q : renderer.screenQuads) {
            if (q.alphaTexture) out.push_back(q);
        }
        return out;
    }
    // Makes a centred label under Root. Its font size of 60 canvas units comes to 30 pixels at the
    // fixture's scale of 0.5.
    GameObject& Label(const char* text, Vector2 size, TextAlign align = TextAlign::Center) {
        GameObject& go = scene.CreateGameObject("Label", &Root());
        go.AddComponent<RectTransform>().Place(CENTRE_ANCHOR, size);
        Text& t = go.AddComponent<Text>();
        t.text = text;
        t.fontSize = 60;
        t.alignment = align;
        return go;
    }
};

struct Bounds {
    // Starts inside out, so the first quad replaces all four values. With no quads it stays that
    // way, and the position checks then fail by a wide margin.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Bounds BoundsOf(const std::vector<UiQuad>& quads) {
    Bounds b;
    for (const UiQuad& q : quads) {
        b.x0 = std::min(b.x0, q.x0);
        b.y0 = std::min(b.y0, q.y0);
        b.x1 = std::max(b.x1, q.x1);
        b.y1 = std::max(b.y1, q.y1);
    }
    return b;
}

TEST_F(UiDrawing, ImagesArriveInPixelsParentsFirst) {
    // In canvas units the panel spans 100..500 x 100..300; at scale 0.5 that is 50..250 x 50..150
    // pixels, and the corner radius of 24 becomes 12.
    GameObject& panel = Element("Panel", Root(), {0, 0}, {400, 200}, {100, 100});
    panel.GetComponent<Image>()->cornerRadius = 24;
    panel.GetComponent<Image>()->color = Color::Hex(0x336699);
    Element("Badge", panel.transform(), {1, 1}, {40, 40});
    Draw();
    ASSERT_EQ(renderer.screenQuads.size(), 2u);
    const UiQuad& p = renderer.screenQuads[0];
    EXPECT_FLOAT_EQ(p.x0, 50);
    EXPECT_FLOAT_EQ(p.y0, 50);
    EXPECT_FLOAT_EQ(p.x1, 250);
    EXPECT_FLOAT_EQ(p.y1, 150);
    EXPECT_FLOAT_EQ(p.cornerRadius, 12);
    EXPECT_EQ(p.color, Color::Hex(0x336699));
    EXPECT_FLOAT_EQ(renderer.screenQuads[1].x1, 250);  // the badge, in the panel's top right corner
    EXPECT_FLOAT_EQ(renderer.screenQuads[1].y1, 150);
}

TEST_F(UiDrawing, InactiveObjectsAndDisabledImagesAreNotDrawn) {
    Element("Hidden", Root(), CENTRE_ANCHOR, {100, 100}).SetActive(false);
    GameObject& off = Element("Off", Root(), CENTRE_ANCHOR, {100, 100});
    off.GetComponent<Image>()->SetEnabled(false);
    Element("Child", off.transform(), CENTRE_ANCHOR, {10, 10});  // its children still draw
    Draw();
    // Just the child is left, 10 units or 5 pixels wide: disabling an image hides that image
    // alone, while SetActive(false) hides the object.
    ASSERT_EQ(renderer.screenQuads.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.screenQuads[0].x1 - renderer.screenQuads[0].x0, 5);
}

TEST_F(UiDrawing, ASoftShadowDrawsUnderAndBelowThePanel) {
    Image& image = *Element("Panel", Root(), CENTRE_ANCHOR, {400, 200}).GetComponent<Image>();
    image.shadow = true;
    Draw();
    // More than two quads means the shadow has at least two layers besides the panel.
    ASSERT_GT(renderer.screenQuads.size(), 2u);
    // The panel comes last because later quads cover earlier ones; everything before it must be
    // shadow.
    const UiQuad& panel = renderer.screenQuads.back();
    for (size_t i = 0; i + 1 < renderer.screenQuads.size(); ++i) {
        const UiQuad& s = renderer.screenQuads[i];
        EXPECT_LT(s.color.a, 0.5f);
        // Pixel y grows upwards, so a smaller y0 reaches further down.
        EXPECT_LT(s.y0, panel.y0);  // offset downwards and spread
        EXPECT_LT(s.x0, panel.x0);
    }
}

TEST_F(UiDrawing, AHeldButtonDarkensAndShrinksUntilReleased) {
    int clicks = 0;
    MakeButton("Play", Root(), CENTRE_ANCHOR, {300, 150}, &clicks);
    Draw();
    // Copied, not referenced, because the next Draw clears the list it comes from.
    const UiQuad rest = renderer.screenQuads.at(0);

    Frame([](Input& in) { in.PointerDown(SCREEN_CENTRE); });
    Draw();
    const UiQuad held = renderer.screenQuads.at(0);
    EXPECT_LT(held.color.r, rest.color.r);
    EXPECT_LT(held.x1 - held.x0, rest.x1 - rest.x0);
    // The middle must stay put: the button shrinks about its centre and not towards a corner.
    EXPECT_FLOAT_EQ((held.x0 + held.x1) * 0.5f, (rest.x0 + rest.x1) * 0.5f);

    Frame([](Input& in) { in.PointerUp(); });
    // One more frame passes after the release before the button is expected back at its resting
    // look.
    Frame();
    Draw();
    EXPECT_EQ(renderer.screenQuads.at(0).color, rest.color);
    EXPECT_FLOAT_EQ(renderer.screenQuads.at(0).x0, rest.x0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiDrawing, ANonInteractableButtonIsGreyedWithItsChildren) {
    int clicks = 0;
    Button& b = MakeButton("Buy", Root(), CENTRE_ANCHOR, {300, 150}, &clicks);
    Element("Icon", b.transform(), CENTRE_ANCHOR, {50, 50});
    b.interactable = false;
    Draw();
    ASSERT_EQ(renderer.screenQuads.size(), 2u);
    // The icon has no button of its own, so its fading must come from the parent.
    for (const UiQuad& q : renderer.screenQuads) EXPECT_LT(q.color.a, 1.0f);
}

TEST_F(UiDrawing, TextIsGlyphQuadsFromOneAtlasCentredInItsRect) {
    Label("Pizza 42", {800, 200});
    Draw();
    const std::vector<UiQuad> glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 7u);  // the space has no ink
    const Bounds b = BoundsOf(glyphs);
    // The rect is 400 x 100 px around the screen centre.
    EXPECT_NEAR((b.x0 + b.x1) * 0.5f, 270.0f, 3.0f);
    // Looser than across, since the ink's middle depends on which letters rise or hang while the
    // line box is what gets centred.
    EXPECT_NEAR((b.y0 + b.y1) * 0.5f, 480.0f, 8.0f);
    EXPECT_GT(b.x1 - b.x0, 60.0f);
    for (const UiQuad& g : glyphs) {
        // All glyphs share a texture, so one label needs no texture change between its quads.
        EXPECT_EQ(g.texture, glyphs[0].texture);
        EXPECT_NE(g.texture, 0u);
        EXPECT_GE(g.u0, 0.0f);
        EXPECT_LE(g.u1, 1.0f);
        EXPECT_LT(g.u0, g.u1);
    }

    // A steady label rasterises nothing more and makes no new texture.
    Draw();
    // The counters are taken once the text has been drawn before, so a rise in the next Draw could
    // only come from repeated work.
    const int created = renderer.texturesCreated;
    const int updates = renderer.textureUpdates;
    Draw();
    EXPECT_EQ(renderer.texturesCreated, created);
    EXPECT_EQ(renderer.textureUpdates, updates);
    EXPECT_EQ(created, 1);
}

TEST_F(UiDrawing, AlignmentPutsTheLineAgainstTheNamedEdge) {
    Text& text = *Label("Coins", {800, 200}, TextAlign::Left).GetComponent<Text>();
    Draw();
    // The few pixels of slack allow for the blank margin a glyph has beside its ink.
    EXPECT_NEAR(BoundsOf(Glyphs()).x0, 70.0f, 4.0f);  // rect spans 70..470 px
    text.alignment = TextAlign::Right;
    Draw();
    EXPECT_NEAR(BoundsOf(Glyphs()).x1, 470.0f, 4.0f);
    text.verticalAlignment = TextVerticalAlign::Top;
    Draw();
    EXPECT_NEAR(BoundsOf(Glyphs()).y1, 530.0f, 10.0f);  // rect top at 530 px
    // The check before allows a gap either way; this one makes sure the ink does not stick out
    // above the rect.
    EXPECT_LT(BoundsOf(Glyphs()).y1, 530.5f);
}

TEST_F(UiDrawing, AnOutlineDrawsEightCopiesUnderTheText) {
    Text& text = *Label("Go", {400, 200}).GetComponent<Text>();
    text.effect = TextEffect::Outline;
    text.effectColor = Color::Black();
    Draw();
    const std::vector<UiQuad> glyphs = Glyphs();
    // Two letters, each drawn eight times for the outline and once for itself: 2 x 9 = 18.
    ASSERT_EQ(glyphs.size(), 18u);
    EXPECT_EQ(glyphs[0].color, Color::Black());
    // The fill comes last so that it covers the outline copies; white is the label's untouched
    // colour.
    EXPECT_EQ(glyphs.back().color, Color::White());
}

TEST_F(UiDrawing, GlyphsTheFontLacksDrawNothing) {
    Label("日本", {800, 200});
    Label("A日B", {800, 200});
    Draw();
    // The first label gives nothing and the second its A and B: a missing character is skipped
    // without a placeholder box.
    EXPECT_EQ(Glyphs().size(), 2u);
}

// A language's own name in a picker is drawn in its own face whatever language the game shows.
TEST_F(UiDrawing, ALabelNamingItsLanguageDrawsInThatLanguagesFace) {
    // FamilyOf falls back to the Latin family when the Japanese face could not be opened, so the
    // test is skipped on such a machine.
    if (ui.Fonts().FamilyOf("ja") != engine::FontCache::JAPANESE) GTEST_SKIP() << "no Japanese face here";
    Label("日本語", {800, 200}).GetComponent<Text>()->language = "ja";
    Draw();
    EXPECT_EQ(Glyphs().size(), 3u) << "with the game in English";
}

// Big glyphs of distinct letters (Latin-1, Latin Extended-A, Greek, Cyrillic): enough of them fill
// the text atlas, which is then cleared to make room.
std::string DistinctLetters(size_t from, size_t count) {
    // The four ranges hold 192 + 25 + 25 + 64 = 306 codepoints, enough for two separate runs of
    // 150.
    std::vector<uint32_t> codepoints;
    for (uint32_t c = 0xC0; c <= 0x17F; ++c) codepoints.push_back(c);
    for (uint32_t c = 0x391; c <= 0x3A9; ++c) codepoints.push_back(c);
    for (uint32_t c = 0x3B1; c <= 0x3C9; ++c) codepoints.push_back(c);
    for (uint32_t c = 0x410; c <= 0x44F; ++c) codepoints.push_back(c);
    std::string utf8;
    // Stops at the end of the list, so a range reaching past it gives a shorter string.
    for (size_t i = from; i < std::min(codepoints.size(), from + count); ++i) {
        const uint32_t c = codepoints[i];  // all below U+0800: two bytes
        // Two-byte UTF-8: the upper bits go into the lead byte and the lower six into the next.
        // U+00C0 becomes C3 80, and U+044F becomes D1 8F.
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    return utf8;
}

// The atlas fills up while a frame's text is placed: the glyphs drawn before that moment must not
// be left pointing at cleared (and then reused) places, but come out as a steady frame draws them.
TEST_F(UiDrawing, TextDrawnBeforeTheAtlasFillsUpInTheSameFrameKeepsItsGlyphs) {
    // Loads the atlas with glyphs 150 pixels high, so that the second batch finds too little room
    // left.
    GameObject& filler = Label(DistinctLetters(0, 150).c_str(), {1080, 1900});
    filler.GetComponent<Text>()->fontSize = 300;
    Draw();
    // The generation changes when the atlas is cleared, which is how the test can tell that it
    // happened.
    const uint32_t generation = ui.Fonts().AtlasGeneration();
    // Hidden, so its glyphs take up room in the atlas but are not needed in the next frame.
    filler.SetActive(false);
    Label("Pizza", {800, 200});  // drawn first: made before the label that overflows the atlas
    GameObject& overflow = Label(DistinctLetters(150, 150).c_str(), {1080, 1900});
    overflow.GetComponent<Text>()->fontSize = 300;
    Draw();
    // If the atlas were not cleared here, the comparison below would pass without testing
    // anything.
    ASSERT_NE(ui.Fonts().AtlasGeneration(), generation) << "the second frame should have cleared the atlas";
    const std::vector<UiQuad> filling = Glyphs();
    const uint32_t refilled = ui.Fonts().AtlasGeneration();
    Draw();
    // The second draw serves as the reference, so it must not clear the atlas again and move the
    // glyphs.
    ASSERT_EQ(ui.Fonts().AtlasGeneration(), refilled) << "one frame's text should fit the atlas";
    const std::vector<UiQuad> steady = Glyphs();
    ASSERT_EQ(filling.size(), steady.size());
    for (size_t i = 0; i < steady.size(); ++i) {
        // Texture coordinates are compared exactly: the same glyph in an unchanged atlas has the
        // same place.
        EXPECT_EQ(filling[i].texture, steady[i].texture) << "glyph " << i;
        EXPECT_EQ(filling[i].u0, steady[i].u0) << "glyph " << i;
        EXPECT_EQ(filling[i].v0, steady[i].v0) << "glyph " << i;
        EXPECT_EQ(filling[i].u1, steady[i].u1) << "glyph " << i;
    }
}

TEST_F(UiDrawing, LongTextWrapsWithinItsWidth) {
    Text& text = *Label("Upgrade the oven to bake faster", {400, 600}).GetComponent<Text>();
    // The width goes in as canvas units and line widths come out in pixels, so 400 at scale 0.5
    // allows 200.
    const Text::Layout& layout = text.LayoutFor(ui.Fonts(), 400, canvas->ScaleFactor());
    ASSERT_GE(layout.lineWidths.size(), 2u);
    for (float w : layout.lineWidths) EXPECT_LE(w, 200.0f);  // pixels
    Draw();
    const Bounds b = BoundsOf(Glyphs());
    // The rect covers 170..370 pixels; the extra pixel leaves room for rounding and for ink at a
    // glyph's edge.
    EXPECT_GE(b.x0, 170.0f - 1);
    EXPECT_LE(b.x1, 370.0f + 1);

    text.wrap = false;
    // The same label is laid out again right after the change, so a layout kept from before must
    // not be returned.
    EXPECT_EQ(text.LayoutFor(ui.Fonts(), 400, canvas->ScaleFactor()).lineWidths.size(), 1u);
}

TEST_F(UiDrawing, TextIsMeasuredWithoutARenderer) {
    Text& wide = *Label("WWWW", {100, 100}).GetComponent<Text>();
    Text& narrow = *Label("iiii", {100, 100}).GetComponent<Text>();
    const Vector2 w = wide.PreferredSize();
    const Vector2 n = narrow.PreferredSize();
    // Shows that real glyph widths are used; counting four characters would give both labels the
    // same width.
    EXPECT_GT(w.x, n.x * 2);
    EXPECT_NEAR(w.y, 60.0f * 1.17f, 6.0f);  // one DejaVu line is about 1.17 em
    // Measuring goes through the fonts alone and uploads nothing.
    EXPECT_EQ(renderer.texturesCreated, 0);
    wide.text = "WWWW\nWWWW";
    EXPECT_NEAR(wide.PreferredSize().y, 2 * w.y, 4.0f);
}

TEST_F(UiDrawing, AWorldCanvasDrawsInItsObjectsSpace) {
    GameObject& balloon = scene.CreateGameObject("Balloon");
    balloon.transform().SetPosition({3, 2, 1});
    Canvas& world = balloon.AddComponent<Canvas>();
    world.mode = CanvasMode::World;
    // The 200 x 100 canvas is centred on its object, so the stretched bubble spans -100..100 x
    // -50..50. The scale of 0.01 goes into the model matrix, making it 2 x 1 in the world.
    world.worldSize = {200, 100};
    world.worldScale = 0.01f;
    GameObject& bubble = scene.CreateGameObject("Bubble", &balloon.transform());
    bubble.AddComponent<RectTransform>().Stretch();
    bubble.AddComponent<Image>();
    Draw();
    // World canvases go to a list of their own and must not also appear on the screen.
    EXPECT_TRUE(renderer.screenQuads.empty());
    ASSERT_EQ(renderer.worldQuads.size(), 1u);
    const auto& q = renderer.worldQuads[0];
    EXPECT_FLOAT_EQ(q.quad.x0, -100);
    EXPECT_FLOAT_EQ(q.quad.y1, 50);
    EXPECT_FLOAT_EQ(q.model.m[0], 0.01f);
    // The matrix is stored by columns, so elements 12 to 14 hold the position.
    EXPECT_FLOAT_EQ(q.model.m[12], 3);
    EXPECT_FLOAT_EQ(q.model.m[13], 2);
    // World canvases are never hit.
    EXPECT_EQ(ui.HitTest(SCREEN_CENTRE).target, nullptr);

    // Turned to the camera: a camera looking along +x sees the canvas's x axis run along -z.
    world.faceCamera = true;
    CameraView camera;
    camera.rotation = Quaternion::Euler(0, 90, 0);
    renderer.Clear();
    ui.Contribute(renderer, camera, 540, 960);
    const Matrix4& m = renderer.worldQuads.at(0).model;
    // The first column is the canvas's x axis: its x part vanishes and its z part becomes -0.01,
    // while the y axis in the second column keeps its length.
    EXPECT_NEAR(m.m[0], 0, 1e-6f);
    EXPECT_NEAR(m.m[2], -0.01f, 1e-6f);
    EXPECT_NEAR(m.m[5], 0.01f, 1e-6f);
    // Facing the camera turns the canvas but leaves it at its object's position.
    EXPECT_FLOAT_EQ(m.m[12], 3);
}

TEST(Utf8, MalformedBytesReadAsReplacementCharacters) {
    // Holds one, two and three byte characters (C3 A9 is U+00E9, E6 97 A5 is U+65E5), then FF,
    // which can never start one, and a C3 whose second byte is missing.
    const std::string text = "a\xC3\xA9\xE6\x97\xA5\xFF\xC3";
    std::vector<uint32_t> cps;
    // NextCodepoint moves i forward itself, and it must do so on malformed bytes too, or this loop
    // would not end.
    for (size_t i = 0; i < text.size();) cps.push_back(NextCodepoint(text, i));
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xE9, 0x65E5, 0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace engine
