// Labels in the language of engine::Strings: the face that draws them, the fallback when a face is
// missing, keys that follow a language change, and Japanese lines that break between characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/recording_renderer.h"
#include "engine/resources/strings.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/ui_scene.h"
#include "support/log_capture.h"

namespace engine {
namespace {

using testing::CENTRE_ANCHOR;

struct TextLanguage : testing::UiScene {
    testing::RecordingRenderer renderer;

    // The language is static and outlives the fixture, so it is put back for the tests that expect
    // English.
    void TearDown() override { Strings::SetLanguage(Strings::ENGLISH); }

    // Counts glyphs by their alphaTexture flag, which leaves out plain image quads. The renderer
    // is cleared first, since its quads would otherwise add up over calls.
    size_t DrawnGlyphs() {
        renderer.Clear();
        ui.Contribute(renderer, CameraView{}, input.ScreenWidth(), input.ScreenHeight());
        return static_cast<size_t>(std::count_if(renderer.screenQuads.begin(), renderer.screenQuads.end(),
                                                 [](const UiQuad& q) { return q.alphaTexture; }));
    }
    Text& Label(Vector2 size) {
        GameObject& go = scene.CreateGameObject("Label", &Root());
        go.AddComponent<RectTransform>().Place(CENTRE_ANCHOR, size);
        Text& t = go.AddComponent<Text>();
        t.fontSize = 60;
        return t;
    }
};

TEST_F(TextLanguage, JapaneseIsDrawnInItsOwnFaceWithLatinLettersAndSignsAmongIt) {
    Text& label = Label({900, 200});
    label.text = "日本語ABC⇕";
    // The three kanji are dropped and A, B, C and the arrow remain.
    EXPECT_EQ(DrawnGlyphs(), 4u) << "DejaVu has no kanji";
    Strings::SetLanguage(Strings::JAPANESE);
    // Seven is the whole string, 3 kanji + 3 letters + 1 arrow, so the fallback is chosen per
    // character and not per label.
    EXPECT_EQ(DrawnGlyphs(), 7u) << "Noto Sans CJK JP draws the kanji; the arrow it lacks comes from DejaVu";
    // The layout still names the Japanese family although one of its glyphs comes from the other
    // face.
    EXPECT_EQ(label.LayoutFor(ui.Fonts(), 900, canvas->ScaleFactor()).family, FontCache::JAPANESE);
}

TEST_F(TextLanguage, AKeyedLabelShowsTheNewLanguageOnTheNextFrameWhetherShownOrHidden) {
    Text& shown = Label({900, 200});
    shown.SetKey("startPanel.tapToStart");
    Text& hidden = Label({900, 200});
    hidden.SetKey("kitchen.hintReady");
    hidden.gameObject().SetActive(false);
    Text& counted = Label({900, 200});
    // The argument is kept with the key: after the language change the 3 has to reappear in the
    // new pattern without another SetKey.
    counted.SetKey("balloon.level", {"3"});
    EXPECT_EQ(shown.text, "Tap to start");
    EXPECT_EQ(counted.text, "LEVEL3");

    Strings::SetLanguage(Strings::JAPANESE);
    Frame();
    EXPECT_EQ(shown.text, "タップでスタート");
    EXPECT_EQ(counted.text, "レベル3");
    hidden.gameObject().SetActive(true);
    // Read before any further frame, so showing a label must itself bring its text up to date.
    EXPECT_EQ(hidden.text, "ピザのできあがり！");
    // One term per label, in characters: shown 8, hidden 9, counted 4.
    EXPECT_EQ(DrawnGlyphs(), 8u + 9u + 4u);

    // SetText drops the key; otherwise the switch back to English would turn this label into "Tap
    // to start" again.
    shown.SetText("plain");
    Strings::SetLanguage(Strings::ENGLISH);
    Frame();
    EXPECT_EQ(shown.text, "plain") << "a plain text no longer follows the key";
    EXPECT_EQ(counted.text, "LEVEL3");
}

// Sweeps the wrap width from 120 to 880 in steps of 40, so that the breaks fall at many different
// places in the same sentence. At scale 1 and font size 60 a full-width character takes about 60,
// so the narrowest line holds two.
TEST_F(TextLanguage, JapaneseWrapsBetweenCharactersButNeverBeforeClosingMarksOrAfterOpeningOnes) {
    Strings::SetLanguage(Strings::JAPANESE);
    Text& label = Label({900, 900});
    label.text = "「ピザ」ができたよ。チーズたっぷり、ちょっと待ってね！";
    const std::u32string noStart = U"」。、！ょっー";
    const std::u32string noEnd = U"「";
    for (float width = 120.0f; width <= 900.0f; width += 40.0f) {
        const Text::Layout& layout = label.LayoutFor(ui.Fonts(), width, 1.0f);
        ASSERT_GE(layout.lineWidths.size(), 1u);
        if (width < 600.0f) {
            EXPECT_GE(layout.lineWidths.size(), 2u) << "width " << width;
        }
        for (size_t i = 0; i < layout.glyphs.size(); ++i) {
            const Text::PlacedGlyph& g = layout.glyphs[i];
            // Line ends are found by comparing the line number with that of the neighbouring
            // glyph.
            const bool firstOfLine = i == 0 || layout.glyphs[i - 1].line != g.line;
            const bool lastOfLine = i + 1 == layout.glyphs.size() || layout.glyphs[i + 1].line != g.line;
            // The first glyph of the text follows no break, so the rule does not apply to it; the
            // last glyph is left out below for the same reason.
            if (firstOfLine && i > 0) {
                EXPECT_EQ(noStart.find(static_cast<char32_t>(g.codepoint)), std::u32string::npos)
                    << "width " << width << ": line " << g.line << " starts with U+" << std::hex << g.codepoint;
            }
            if (lastOfLine && i + 1 < layout.glyphs.size()) {
                EXPECT_EQ(noEnd.find(static_cast<char32_t>(g.codepoint)), std::u32string::npos)
                    << "width " << width << ": line " << g.line << " ends with U+" << std::hex << g.codepoint;
            }
        }
        // Three characters kept together (a mark held to its word) may stand out; a whole line may not.
        for (const float lineWidth : layout.lineWidths) EXPECT_LE(lineWidth, width + 3 * 60.0f) << "width " << width;
        // The longest run that cannot be split here is three characters (ち with the two small kana
        // after it), about 180 wide. It sticks out at 120 or 160 but fits from 240 on, where no
        // overhang is allowed.
        if (width >= 240.0f) {
            for (const float lineWidth : layout.lineWidths) EXPECT_LE(lineWidth, width) << "width " << width;
        }
    }
}

TEST(FontFallback, AMissingJapaneseFaceIsLoggedAndItsLanguageUsesDejaVu) {
    FontCache::Families families = FontCache::SHIPPED_FAMILIES;
    families[FontCache::JAPANESE] = {"/nonexistent/NotoSansCJK-Regular.ttc", "/nonexistent/NotoSansCJK-Bold.ttc", 0};
    // Capturing has to start before the FontCache is built, because its constructor logs the
    // missing files.
    testing_support::LogCapture log;
    FontCache fonts(families);
    const auto lines = log.Lines();
    // One line for each weight, regular and bold. This is an ASSERT because lines[0] is read next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("/nonexistent/NotoSansCJK-Regular.ttc"), std::string::npos) << lines[0];
    EXPECT_TRUE(fonts.Available());
    // The language is mapped to the Latin family, so labels in Japanese never ask for the missing
    // face.
    EXPECT_EQ(fonts.FamilyOf("ja"), FontCache::LATIN);
    EXPECT_TRUE(fonts.GetGlyph(FontCache::JAPANESE, true, 48, 'A').provided) << "asked for directly, too";
    // U+65E5 is a kanji, which DejaVu lacks, so the fallback has nothing to offer either.
    EXPECT_FALSE(fonts.GetGlyph(FontCache::JAPANESE, true, 48, 0x65E5).provided);
    EXPECT_GT(fonts.FontMetrics(FontCache::JAPANESE, false, 48).lineSkip, 0);
}

TEST(FontFallback, ACharacterNeitherFaceHasIsLookedUpInBothAndDrawsNothing) {
    // The first look at a size opens the Japanese face, then the Latin one beside it: the Japanese
    // face must still be readable after the second one opened (the sanitizer run checks).
    FontCache fonts;
    // The size 37 is used nowhere else in this test, so this call is the one that opens the faces.
    const FontCache::Glyph& pizza = fonts.GetGlyph(FontCache::JAPANESE, false, 37, 0x1F355);
    EXPECT_FALSE(pizza.provided);
    // When no face provides the character, the glyph reports the family that was asked for.
    EXPECT_EQ(pizza.family, FontCache::JAPANESE);
    EXPECT_TRUE(fonts.GetGlyph(FontCache::JAPANESE, false, 37, 0x65E5).provided);
}

TEST(FontFallback, WithoutTheLatinFaceTextIsEmptyNotACrash) {
    FontCache::Families families = FontCache::SHIPPED_FAMILIES;
    families[FontCache::LATIN] = {"/nonexistent/DejaVuSans.ttf", "/nonexistent/DejaVuSans-Bold.ttf", 0};
    testing_support::LogCapture log;
    FontCache fonts(families);
    // Availability hangs on the Latin face: it was still true above with the Japanese one missing.
    EXPECT_FALSE(fonts.Available());
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_FALSE(fonts.GetGlyph(fonts.FamilyOf("en"), false, 48, 'A').provided);
    // The metrics are zero instead of an error, so callers must cope with a line height of 0.
    EXPECT_EQ(fonts.FontMetrics(FontCache::LATIN, false, 48).lineSkip, 0);
}

}  // namespace
}  // namespace engine
