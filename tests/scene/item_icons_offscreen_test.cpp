// The HUD's item pictures drawn offscreen, every pizza kind and every topping side by side on a
// plain card over the factory: each kind's picture must differ from every other's (ten kinds drawn
// as one tan disc made "3 / 5" on the shop's goal unreadable), and a pizza must show the pieces
// of each topping its recipe asks for, in the kitchen's colours.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/master_data.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "scene/build/item_icons.h"
#include "scene/build/ui_elements.h"
#include "scene/palette.h"
#include "support/factory_scene_harness.h"
#include "support/reference_image.h"

namespace {

using testing_support::Image;

constexpr int COLUMNS = 5;
constexpr float CELL = 200.0f;  // canvas units; the screen canvas is 1080 wide
constexpr float ICON = 160.0f;
constexpr int PIZZAS = ItemTypeExtension::PIZZA_TYPE_COUNT;
constexpr int TOPPINGS = ItemTypeExtension::TOPPING_TYPE_COUNT;
constexpr int NAMED_TOPPINGS = 6;  // salami to paprika: the master data names no others
constexpr int MOST_STAGES = 10;    // the table's length; stages the content lacks are skipped

// A kind the content can bring into play: a pizza with a recipe row, a topping with a name.
bool InPlay(int index) {
    return index < PIZZAS ? index < static_cast<int>(MasterData::ToppingOfStage().size())
                          : index - PIZZAS < NAMED_TOPPINGS;
}

// The centre of picture `index` in canvas units from the top left.
engine::Vector2 CellCentre(int index) {
    return {CELL * (static_cast<float>(index % COLUMNS) + 0.5f) + 40.0f,
            CELL * (static_cast<float>(index / COLUMNS) + 0.5f) + 40.0f};
}

struct Cell {
    std::vector<uint8_t> rgb;
};

class IconSheet : public ::testing::TestWithParam<int> {
protected:
    // One drawing for the whole table: the scene is built once.
    static void SetUpTestSuite() {
        engine::EglContext probe;
        if (!probe.Create()) return;
        probe.Destroy();
        auto factory =
            std::make_unique<testing_support::FactorySceneHarness>(testing_support::FactorySceneHarness::Offscreen{});
        if (!factory->Drawing()) return;
        factory->Load();
        engine::Scene& scene = factory->GetScene();
        engine::GameObject& sheet = scene.CreateGameObject("Icon Sheet");
        auto& canvas = sheet.AddComponent<engine::Canvas>();
        canvas.sortOrder = 1000;
        engine::GameObject& card = scene::build::FullScreen(scene, "Card", sheet.transform());
        scene::build::Panel(card, scene::palette::UI_CARD, 0.0f);
        const int count = PIZZAS + TOPPINGS;
        for (int i = 0; i < count; ++i) {
            const ItemType kind = i < PIZZAS ? Game::ItemTypeOfPizzaIndex(i) : Game::ItemTypeOfTopingIndex(i - PIZZAS);
            const engine::Vector2 centre = CellCentre(i);
            scene::build::ItemIcon(scene, sheet.transform(), fmt::format("Icon {}", i),
                                   {{0.0f, 1.0f}, {ICON, ICON}, {centre.x - ICON * 0.5f, -(centre.y - ICON * 0.5f)}},
                                   kind);
        }
        factory->AdvanceFrames(2);
        Image picture;
        factory->GetScene().GetSystem<engine::RenderSystem>()->GetRenderer().ReadPixels(picture.rgba, picture.width,
                                                                                        picture.height);
        _scale = static_cast<float>(picture.width) / 1080.0f;
        for (int i = 0; i < count; ++i) _cells.push_back(Crop(picture, i));
        if (const char* keep = std::getenv("CRUSTLINE_ICON_SHEET")) {
            stbi_write_png(keep, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
        }
    }
    static void TearDownTestSuite() { _cells.clear(); }

    void SetUp() override {
        if (_cells.empty()) GTEST_SKIP() << "no EGL offscreen context on this machine";
        if (!InPlay(GetParam())) GTEST_SKIP() << "a kind the content never brings into play";
    }

    static Cell Crop(const Image& picture, int index) {
        const engine::Vector2 centre = CellCentre(index) * _scale;
        const int half = static_cast<int>(ICON * 0.5f * _scale);
        Cell cell;
        for (int y = static_cast<int>(centre.y) - half; y < static_cast<int>(centre.y) + half; ++y) {
            for (int x = static_cast<int>(centre.x) - half; x < static_cast<int>(centre.x) + half; ++x) {
                const size_t at = (static_cast<size_t>(y) * picture.width + x) * 4;
                cell.rgb.insert(cell.rgb.end(), picture.rgba.begin() + at, picture.rgba.begin() + at + 3);
            }
        }
        return cell;
    }
    // Pixels whose colour differs clearly between two pictures.
    static int Differing(const Cell& a, const Cell& b) {
        int differing = 0;
        for (size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
            int sum = 0;
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c]));
            differing += sum > 60;
        }
        return differing;
    }
    // The share (0..1) of the picture that would have to change colour to turn one picture's colour
    // make-up into the other's: what a glance at a small icon reads, wherever the pieces lie.
    static float ColourMakeUpDistance(const Cell& a, const Cell& b) {
        constexpr int LEVELS = 4;
        const auto histogram = [](const Cell& cell) {
            std::vector<float> bins(LEVELS * LEVELS * LEVELS, 0.0f);
            const float pixels = static_cast<float>(cell.rgb.size() / 3);
            for (size_t i = 0; i + 2 < cell.rgb.size(); i += 3) {
                const int bin = (cell.rgb[i] * LEVELS / 256) * LEVELS * LEVELS +
                                (cell.rgb[i + 1] * LEVELS / 256) * LEVELS + cell.rgb[i + 2] * LEVELS / 256;
                bins[static_cast<size_t>(bin)] += 1.0f / pixels;
            }
            return bins;
        };
        const std::vector<float> one = histogram(a);
        const std::vector<float> other = histogram(b);
        float apart = 0.0f;
        for (size_t i = 0; i < one.size(); ++i) apart += std::abs(one[i] - other[i]);
        return apart * 0.5f;
    }
    // Pixels of (nearly) exactly `color`: flat UI panels draw their colour as it is.
    static int PixelsOf(const Cell& cell, engine::Color color) {
        const int want[3] = {static_cast<int>(std::lround(color.r * 255)), static_cast<int>(std::lround(color.g * 255)),
                             static_cast<int>(std::lround(color.b * 255))};
        int found = 0;
        for (size_t i = 0; i + 2 < cell.rgb.size(); i += 3) {
            int sum = 0;
            for (int c = 0; c < 3; ++c) sum += std::abs(int(cell.rgb[i + c]) - want[c]);
            found += sum <= 6;
        }
        return found;
    }

    static inline std::vector<Cell> _cells;
    static inline float _scale = 1.0f;
};

// Every picture of the sheet: the pizzas, then the toppings.
class ItemIconsOffscreen : public IconSheet {};
// The pizzas only.
class PizzaIconsOffscreen : public IconSheet {};

TEST_P(ItemIconsOffscreen, EveryKindsPictureDiffersFromEveryOther) {
    const int kind = GetParam();
    const int area = static_cast<int>(_cells[static_cast<size_t>(kind)].rgb.size() / 3);
    for (int other = 0; other < static_cast<int>(_cells.size()); ++other) {
        if (other == kind || !InPlay(other)) continue;
        EXPECT_GT(Differing(_cells[static_cast<size_t>(kind)], _cells[static_cast<size_t>(other)]), area / 50)
            << "picture " << kind << " against picture " << other << " (pizzas 0-9, then toppings 0-8)";
    }
}

TEST_P(PizzaIconsOffscreen, APizzaShowsThePiecesOfEachToppingOfItsRecipe) {
    const int pizza = GetParam();
    const auto& recipes = MasterData::ToppingOfStage();
    for (const ItemType slot : recipes[static_cast<size_t>(pizza)].front()) {
        const int topping = ItemTypeExtension::GetToppingIndex(slot);
        if (topping < 0) continue;
        EXPECT_GT(PixelsOf(_cells[static_cast<size_t>(pizza)], scene::palette::TOPPINGS[topping]), 12)
            << "pizza " << pizza << " shows no piece of topping " << topping;
    }
}

// The kinds a stage sells side by side, on its goal and in the item list, must differ at a glance,
// not only by where a few pieces lie: two kinds of one topping set drawn alike read as one kind.
class StageIconsOffscreen : public IconSheet {
protected:
    void SetUp() override {
        if (_cells.empty()) GTEST_SKIP() << "no EGL offscreen context on this machine";
    }
};

TEST_P(StageIconsOffscreen, EveryTwoKindsOfAStageDifferClearly) {
    const int stage = GetParam();
    const auto& goals = MasterData::SalesGoalOfStage();
    if (stage >= static_cast<int>(goals.size())) GTEST_SKIP() << "the content has no stage " << stage + 1;
    const auto& sold = goals[static_cast<size_t>(stage)];
    for (size_t a = 0; a < sold.size(); ++a) {
        for (size_t b = a + 1; b < sold.size(); ++b) {
            const Cell& one = _cells[static_cast<size_t>(sold[a].first)];
            const Cell& other = _cells[static_cast<size_t>(sold[b].first)];
            const int area = static_cast<int>(one.rgb.size() / 3);
            const std::string pair =
                fmt::format("stage {}: pizza {} against pizza {}", stage + 1, sold[a].first + 1, sold[b].first + 1);
            EXPECT_GT(Differing(one, other), area / 8) << pair;
            // Pieces in other places are not enough: the colours themselves differ. (Two kinds of one
            // topping set, one only fuller, stood 3 % apart; kinds of different sets stand 9 % or more.)
            EXPECT_GT(ColourMakeUpDistance(one, other), 0.06f) << pair;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageIconsOffscreen, ::testing::Range(0, MOST_STAGES));
INSTANTIATE_TEST_SUITE_P(Kinds, ItemIconsOffscreen, ::testing::Range(0, PIZZAS + TOPPINGS));
INSTANTIATE_TEST_SUITE_P(Kinds, PizzaIconsOffscreen, ::testing::Range(0, PIZZAS));

}  // namespace
