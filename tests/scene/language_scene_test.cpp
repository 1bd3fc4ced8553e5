// The factory scene in both languages: a language change reaches the open panel's labels on the next
// frame, and every label that shows a key fits its rect in every language (Japanese lines are set
// in another face and break between characters, so a layout that fits English can still overflow).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/strings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/game_clear_panel.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "support/factory_scene_fixture.h"
#include "support/label_fit.h"

namespace {

using engine::Strings;

// Checks translated labels on the real factory scene, first by their text and then by their size.
// Text is checked by walking child names down to a label, switching the language and reading the
// same labels again; size is checked by measuring the scene's keyed labels once per language. The
// language is static state shared by the whole test process, so each test ends by putting English
// back, even when it failed midway.
class LanguageScene : public testing_support::FactorySceneFixture {
protected:
    void TearDown() override { Strings::SetLanguage(Strings::ENGLISH); }

    // The text shown by the label at `path` ("Card/Controls") under `root`.
    static std::string LabelAt(engine::GameObject& root, const char* path) {
        engine::Transform* t = &root.transform();
        std::string_view rest(path);
        while (t && !rest.empty()) {
            // For "Card/Controls" the first turn finds "Card" and leaves "Controls"; the second
            // finds no slash, takes the whole remainder and leaves nothing, which ends the loop. A
            // child that is not found ends it too, with a null transform.
            const size_t slash = rest.find('/');
            t = t->Find(rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
        // A wrong path comes back as readable text such as "<no Card/Controls>", so the comparison
        // fails and names the path instead of crashing on a null.
        if (!t || !t->gameObject().GetComponent<engine::Text>()) return std::string("<no ") + path + ">";
        return t->gameObject().GetComponent<engine::Text>()->text;
    }
};

TEST_F(LanguageScene, SwitchingTheLanguageRelabelsTheOpenStartPanelOnTheNextFrame) {
    LoadAtStage(1);
    ASSERT_TRUE(PlayKitchen());
    // Stage index 1 begins in the kitchen, so the start panel opens only after the pizza is made
    // and this button is tapped.
    Tap(ViewportOf(*GetScene().Find("To the factory")));
    AdvanceFrames(1);
    ASSERT_TRUE(GetGame().gameStartPanel->IsOpen());
    engine::GameObject& start = GetGame().gameStartPanel->gameObject();

    struct Shown {
        const char* path;
        const char* english;
        const char* japanese;
    };
    // Paths start at the panel's own root. Stage names count from one, so stage index 1 is the
    // child "Stage 2".
    const Shown shown[] = {
        {"Tap To Start", "Tap to start", "タップでスタート"},
        {"Card/Controls", "Drag anywhere on the screen to walk.", "画面のどこでもドラッグして移動！"},
        {"Card/Stage Title/Sales Goal Header/Text", "Sales goal", "販売目標"},
        {"Card/Stage Title/Sales Goal Rows/Goal 0/Name", "Plain Pizza", "プレーンピザ"},
        {"Card/Stage Title/Stage 2/Name", "Stage 2", "ステージ2"},
        {"Card/Stage Title/Stage 2/Line", "Bake your first pizzas: plain and tomato.",
         "はじめてのピザ作り！プレーンとトマト"},
    };
    // The English texts are checked first, so the later match in Japanese proves a change.
    for (const Shown& s : shown) EXPECT_EQ(LabelAt(start, s.path), s.english) << s.path;

    Strings::SetLanguage(Strings::JAPANESE);
    AdvanceFrames(1);
    for (const Shown& s : shown) EXPECT_EQ(LabelAt(start, s.path), s.japanese) << s.path;
    engine::GameObject& kitchen = GetGame().makePizzaPanel->gameObject();
    // The kitchen was hidden when the language changed. No frame runs between showing it and
    // reading it, so the text must already be right on activation.
    kitchen.SetActive(true);
    EXPECT_EQ(LabelAt(kitchen, "To the factory/Text"), "工場へ") << "a hidden label, on being shown again";
    kitchen.SetActive(false);

    Strings::SetLanguage(Strings::ENGLISH);
    AdvanceFrames(1);
    for (const Shown& s : shown) EXPECT_EQ(LabelAt(start, s.path), s.english) << s.path;
}

TEST_F(LanguageScene, EveryKeyedLabelFitsItsRectInEveryLanguage) {
    LoadAtStage(1);
    engine::UiSystem& ui = *GetScene().GetSystem<engine::UiSystem>();
    for (const std::string_view language : Strings::Languages()) {
        Strings::SetLanguage(language);
        // Compares two truths: Japanese must use the Japanese family, and every other language
        // must not. It stops the test, since sizes measured in the wrong face would say nothing
        // about the fit.
        ASSERT_EQ(ui.Fonts().FamilyOf(language) == engine::FontCache::JAPANESE, language == Strings::JAPANESE)
            << "the Japanese face is installed (fonts-noto-cjk)";
        const testing_support::LabelFit fit = testing_support::MeasureKeyedLabels(GetScene());
        // Without a minimum count, a run that measured no labels would report no faults and pass.
        EXPECT_GT(fit.measured, 20u) << "the panels, the kitchen and every stage's card";
        // Each fault is a failure of its own and does not stop the loop, so one run lists the
        // misfits of every language.
        for (const std::string& fault : fit.faults) ADD_FAILURE() << fault;
    }
}

}  // namespace
