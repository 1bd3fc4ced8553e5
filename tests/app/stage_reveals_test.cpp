// Every camera reveal of a stage, reached as a player reaches it (what the factory shop asks for is
// carried into its area), frames the whole of what it turns to on screens of several shapes: the
// revealed target's outline in the state document (camera.reveal) lies inside the screen all
// through the hold, and no balloon shows in full meanwhile, nor any but the target's own. The real factory scene, headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "engine/render/camera_rig.h"
#include "game_objects/game/interaction_area.h"
#include "game_objects/player/player.h"
#include "game_objects/upgrades/contribution_area.h"
#include "game_objects/upgrades/factory_shop.h"
#include "support/factory_scene_harness.h"

namespace {

using nlohmann::ordered_json;
using testing_support::FactorySceneHarness;

struct RevealCase {
    std::string name;
    int stage;
    int width;
    int height;
    // Drawn offscreen: only a renderer knows the meshes' true bounds (a headless run takes each for
    // a unit cube). Slow, so kept to a few cases; a machine without EGL plays those headless.
    bool drawn = false;
};
void PrintTo(const RevealCase& c, std::ostream* os) {
    *os << c.name;
}

GameObjects::ContributionArea* ShopArea(engine::Scene& scene) {
    for (engine::GameObject* root : scene.Roots()) {
        std::vector<GameObjects::InteractionArea*> areas;
        root->GetComponentsInChildren(areas, true);
        for (auto* area : areas) {
            if (area->role == GameObjects::AreaRole::Contribution &&
                area->target == GameObjects::ContributionTarget::FactoryShop) {
                return area->gameObject().GetComponent<GameObjects::ContributionArea>();
            }
        }
    }
    return nullptr;
}

class StageReveals : public ::testing::TestWithParam<RevealCase> {};

TEST_P(StageReveals, EachRevealFramesItsWholeTargetThroughTheHold) {
    const RevealCase& c = GetParam();
    std::unique_ptr<FactorySceneHarness> harness =
        c.drawn ? std::make_unique<FactorySceneHarness>(FactorySceneHarness::Offscreen{}, c.width, c.height)
                : std::make_unique<FactorySceneHarness>();
    FactorySceneHarness& h = *harness;
    h.SetScreenSize(c.width, c.height);
    h.StartStage(c.stage);
    GameObjects::ContributionArea* area = ShopArea(h.GetScene());
    ASSERT_NE(area, nullptr);
    auto& player = *h.GetPlayer().GetComponent<GameObjects::Player>();
    auto& rig = *h.GetScene().GetSystem<engine::CameraRig>();
    auto& focus = *h.GetGame().facilityFocusCamera;
    int reveals = 0;
    int framed = 0;
    // Step by step through the shop, as far as the stage's steps go (helpers, grades, factories).
    for (int step = 0; step < 12; ++step) {
        const auto remains = area->Remaining();
        if (remains.empty()) break;
        // What the step asks for, carried in as many trips as the backpack needs.
        bool revealed = false;
        for (int trip = 0; trip < 12 && !revealed && !area->Remaining().empty(); ++trip) {
            for (const auto& [item, count] : area->Remaining()) {
                for (int n = count; n > 0 && player.CanAddItem(item, 1); --n) player.AddItem(item, 1);
            }
            h.AdvanceSeconds(0.5);
            ASSERT_TRUE(h.WalkTo(area->transform().Position(), 20.0, 0.2f)) << c.name;
            for (int frame = 0; frame < 240 && !revealed; ++frame) {
                h.AdvanceFrames(1);
                revealed = focus.priority == Game::CAMERA_PRIORITY_LIVE;
            }
            // Off the area and back for the next trip.
            if (!revealed) {
                ASSERT_TRUE(h.WalkTo(area->transform().Position() + engine::Vector3{0, 0, -3.0f}, 20.0));
            }
        }
        if (!revealed) continue;  // a step without a camera turn (the baker's own grade)
        ++reveals;
        // The hold: the camera has arrived and stays until the focus ends.
        while (rig.IsBlending()) h.AdvanceFrames(1);
        for (int frame = 0; focus.priority == Game::CAMERA_PRIORITY_LIVE && frame < 180; frame += 6) {
            const ordered_json state = app::DumpRunState(h.GetScene());
            const ordered_json& reveal = state["camera"]["reveal"];
            ASSERT_FALSE(reveal.is_null()) << c.name << ": the state document tells of the reveal";
            int shownBalloons = 0;
            for (const auto& e : state["screen"]["elements"]) {
                if (e["kind"] != "balloon") continue;
                EXPECT_FALSE(e["full"].get<bool>()) << e.dump();
                if (e["visible"].get<bool>()) ++shownBalloons;
            }
            // Only the target's own (a facility's stock and its contribution area), none of the
            // baker's surroundings in front of what the camera turned to.
            EXPECT_LE(shownBalloons, 2) << c.name << " step " << step;
            if (!reveal["rect"].is_null()) {
                const auto& r = reveal["rect"];
                EXPECT_GE(r[0].get<float>(), 0.0f) << c.name << " step " << step << " " << r.dump();
                EXPECT_GE(r[1].get<float>(), 0.0f) << c.name << " step " << step << " " << r.dump();
                EXPECT_LE(r[2].get<float>(), 1.0f) << c.name << " step " << step << " " << r.dump();
                EXPECT_LE(r[3].get<float>(), 1.0f) << c.name << " step " << step << " " << r.dump();
                ++framed;
            }
            // A folder to look at the reveals in: every sixth frame of each hold, as PNGs.
            if (const char* shots = std::getenv("CRUSTLINE_REVEAL_SHOTS")) {
                h.Screenshot(std::string(shots) + "/" + c.name + "_reveal" + std::to_string(reveals) + "_f" +
                             std::to_string(frame) + ".png");
            }
            h.AdvanceFrames(6);
        }
        // Back to the baker.
        h.AdvanceSeconds(1.5);
        ASSERT_TRUE(app::DumpRunState(h.GetScene())["camera"]["reveal"].is_null());
    }
    EXPECT_GE(reveals, 1) << c.name << ": the stage turns the camera at least once";
    EXPECT_GE(framed, 1) << c.name << ": and at least once to a building";
}

std::vector<RevealCase> Cases() {
    struct Screen {
        const char* name;
        int width;
        int height;
    };
    // A phone in portrait, a small one, a tall narrow one, and a landscape window's letterboxed area.
    const Screen screens[] = {
        {"540x960", 540, 960}, {"360x640", 360, 640}, {"412x915", 412, 915}, {"405x720", 405, 720}};
    std::vector<RevealCase> cases;
    for (const int stage : {0, 1, 4}) {
        for (const Screen& s : screens) {
            cases.push_back({"Stage" + std::to_string(stage + 1) + "_" + s.name, stage, s.width, s.height});
        }
    }
    cases.push_back({"Stage2_540x960_Drawn", 1, 540, 960, true});
    cases.push_back({"Stage2_412x915_Drawn", 1, 412, 915, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Stages, StageReveals, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (ch == 'x') ch = 'X';
    }
    return name;
});

}  // namespace
