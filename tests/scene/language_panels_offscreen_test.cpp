// The start and clear panels (with the stock panel at the top left) drawn offscreen at the window's
// size in English and in Japanese, against reference pictures: a missing face shows as empty
// boxes or gaps, a layout that does not fit as clipped or overlapping words.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/render_system.h"
#include "engine/resources/strings.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/game_clear_panel.h"
#include "game_objects/hud/game_start_panel.h"
#include "support/factory_scene_harness.h"
#include "support/reference_image.h"

namespace {

using engine::Strings;

class LanguagePanelsOffscreen : public testing_support::ReferenceImageTest,
                                public ::testing::WithParamInterface<const char*> {
protected:
    LanguagePanelsOffscreen() : ReferenceImageTest(std::string(CRUSTLINE_TEST_DIR) + "/scene/reference/") {}
    void TearDown() override { Strings::SetLanguage(Strings::ENGLISH); }

    static testing_support::Image Picture(testing_support::FactorySceneHarness& factory) {
        testing_support::Image image;
        factory.GetScene().GetSystem<engine::RenderSystem>()->GetRenderer().ReadPixels(image.rgba, image.width,
                                                                                       image.height);
        return image;
    }
};

TEST_P(LanguagePanelsOffscreen, StartAndClearPanelsMatchTheirPictures) {
    const std::string language = GetParam();
    Strings::SetLanguage(language);
    testing_support::FactorySceneHarness factory{testing_support::FactorySceneHarness::Offscreen{}};
    ASSERT_TRUE(factory.Drawing());
    factory.Load();
    factory.AdvanceSeconds(1.0);  // the panel's pop-in has settled
    ASSERT_TRUE(factory.GetGame().gameStartPanel->IsOpen());
    CheckAgainstReference("start_panel_" + language, Picture(factory));

    factory.Tap({0.5f, 0.5f});
    factory.AdvanceSeconds(1.0);
    // The controller's own way to a cleared stage, as selling the goal's last flour takes it.
    factory.GetGame().ClearStage();
    factory.AdvanceSeconds(2.5);
    ASSERT_TRUE(factory.GetGame().gameClearPanel->IsOpen());
    CheckAgainstReference("clear_panel_" + language, Picture(factory));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguagePanelsOffscreen, ::testing::Values("en", "ja"));

}  // namespace
