// The balloons' rows and sizes, on hand-built balloons: which icon a row shows, what the mill's
// balloon writes and when, and the backgrounds per row count.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/number_format.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game_objects/hud/contribution_balloon.h"
#include "game_objects/hud/contribution_required_count.h"
#include "game_objects/hud/factory_count_balloon.h"
#include "game_objects/hud/item_count_balloon.h"
#include "game_objects/hud/item_count_row.h"
#include "game_objects/hud/sales_goal_balloon.h"
#include "game_objects/view/screen_layout.h"
#include "game_objects/view/smooth_scaler.h"
#include "support/scene_fixture.h"

namespace {

using engine::GameObject;
using GameObjects::ItemCountRow;

// Shared base of the fixtures below. It builds balloons and rows by hand from plain scene objects,
// so each test controls which references are wired and when an object is first enabled.
class CountBalloons : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        // The first argument is the group separator. Expected texts such as "1,234/20,000" rely on
        // it, so it is set before a balloon writes anything.
        engine::NumberFormat::Set(",", ".");
        scene.AddSystem<engine::TweenManager>();
        scene.AddSystem<engine::UiSystem>();
        scene.Load();
    }

    // A row with two pizza and two topping icons, under `parent`.
    ItemCountRow& MakeRow(engine::Transform& parent) {
        GameObject& go = scene.CreateGameObject("row", &parent);
        // The component is added before its icons exist. Under an inactive parent, the references
        // below are therefore all in place by the time the row is first enabled.
        auto& row = go.AddComponent<ItemCountRow>();
        row.iconWheat = &scene.CreateGameObject("wheat", &go.transform());
        row.iconFlour = &scene.CreateGameObject("flour", &go.transform());
        // The icons share one name, so their place in the list is what identifies them; ShownIcons
        // builds "pizza0" and "pizza1" from that index.
        for (int i = 0; i < 2; ++i) row.iconsPizza.emplace_back(&scene.CreateGameObject("pizza", &go.transform()));
        for (int i = 0; i < 2; ++i) row.iconsTopping.emplace_back(&scene.CreateGameObject("topping", &go.transform()));
        row.countText = &scene.CreateGameObject("count", &go.transform()).AddComponent<engine::Text>();
        return row;
    }

    // The names of the icons shown, e.g. "pizza1".
    static std::string ShownIcons(ItemCountRow& row) {
        // Names are joined by spaces in a fixed order: wheat, flour, pizzas, toppings. If both
        // pizza icons were on, the result would be "pizza0 pizza1", so comparing with a single
        // name also proves that the other icons are off.
        std::string shown;
        auto add = [&](const engine::Ref<GameObject>& icon, const std::string& name) {
            // ActiveSelf reads the icon's own switch, so the result does not depend on whether the
            // row or a parent is hidden.
            if (icon->ActiveSelf()) shown += (shown.empty() ? "" : " ") + name;
        };
        add(row.iconWheat, "wheat");
        add(row.iconFlour, "flour");
        for (size_t i = 0; i < row.iconsPizza.size(); ++i) add(row.iconsPizza[i], "pizza" + std::to_string(i));
        for (size_t i = 0; i < row.iconsTopping.size(); ++i) add(row.iconsTopping[i], "topping" + std::to_string(i));
        return shown;
    }

    // A member initialiser creates this object, so it exists before SetUp adds the systems and
    // loads the scene.
    GameObject& root = scene.CreateGameObject("root");
};

// One item type and the exact text ShownIcons must return for it.
struct IconCase {
    ItemType itemType;
    const char* shown;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of IconCase. Failures then print the item's name instead of raw bytes.
void PrintTo(const IconCase& c, std::ostream* os) {
    *os << ToString(c.itemType);
}

class RowIcons : public CountBalloons, public testing::WithParamInterface<IconCase> {};

TEST_P(RowIcons, ShowsTheOneIconOfTheKindAndThePlainCount) {
    ItemCountRow& row = MakeRow(root.transform());
    row.Show(ItemType::Flour, 1);  // some other icon first: the next call must hide it
    // Five digits make grouping visible: with the separators from SetUp, a grouped count would
    // read "12,345".
    row.Show(GetParam().itemType, 12345);
    EXPECT_EQ(ShownIcons(row), GetParam().shown);
    EXPECT_EQ(row.countText->text, "12345") << "a plain count has no separators";
}

// Pizza numbers are used directly as list indices, while topping numbers are shifted by one
// because Topping0 is the empty slot. Topping1 therefore lights icon 0 and Topping2 lights icon 1.
INSTANTIATE_TEST_SUITE_P(Kinds, RowIcons,
                         testing::Values(IconCase{ItemType::Wheat, "wheat"}, IconCase{ItemType::Flour, "flour"},
                                         IconCase{ItemType::Pizza1, "pizza1"}, IconCase{ItemType::Pizza0, "pizza0"},
                                         IconCase{ItemType::Topping1, "topping0"},
                                         IconCase{ItemType::Topping2, "topping1"}));

// Showing Topping0 must change nothing, and this is checked from both starting states: a hidden
// row is not switched on, and a filled row keeps its icon and its text.
TEST_F(CountBalloons, AnEmptySlotLeavesTheRowAsItWas) {
    ItemCountRow& row = MakeRow(root.transform());
    row.Hide();
    row.Show(ItemType::Topping0, 4);
    EXPECT_FALSE(row.gameObject().ActiveSelf()) << "a hidden row stays hidden";

    row.Show(ItemType::Pizza1, 2);
    // The count differs from the 2 shown before, so a text that was rewritten despite the empty
    // slot would read "4".
    row.Show(ItemType::Topping0, 4);
    EXPECT_EQ(ShownIcons(row), "pizza1");
    EXPECT_EQ(row.countText->text, "2");
}

// Enabling a row clears whatever its icons and text held before. Owners that keep values across a
// switch-off therefore have to write them again, which the "shown again" tests below check.
TEST_F(CountBalloons, ARowEnabledAfreshIsBlank) {
    GameObject& parent = scene.CreateGameObject("parent");
    // The parent is off while the row is built, so the row's first enabling happens only after its
    // icons and text are wired and the stale content is planted.
    parent.SetActive(false);
    ItemCountRow& row = MakeRow(parent.transform());
    row.countText->text = "stale";
    row.iconWheat->SetActive(true);
    parent.SetActive(true);
    EXPECT_EQ(ShownIcons(row), "");
    EXPECT_EQ(row.countText->text, "");
}

// Wires one row to the mill's balloon and leaves the balloon switched off, so each test decides
// when it is first enabled.
class MillBalloon : public CountBalloons {
protected:
    void SetUp() override {
        CountBalloons::SetUp();
        // This must come before AddComponent: an active object could enable the balloon before
        // itemCountRow is assigned below.
        balloonObject.SetActive(false);
        row = &MakeRow(balloonObject.transform());
        balloon = &balloonObject.AddComponent<GameObjects::ItemCountBalloon>();
        balloon->itemCountRow = row;
    }
    GameObject& balloonObject = scene.CreateGameObject("mill balloon");
    ItemCountRow* row = nullptr;
    GameObjects::ItemCountBalloon* balloon = nullptr;
};

// Enabling alone fills the row from the balloon's initial values: wheat, 0 and 0. The "0/0" also
// shows that the balloon's text survives the clearing that the row does when it is enabled.
TEST_F(MillBalloon, EnabledBeforeAnyCallShowsWheatAndNothingOfNothing) {
    balloonObject.SetActive(true);
    EXPECT_EQ(ShownIcons(*row), "wheat");
    EXPECT_EQ(row->countText->text, "0/0");
}

TEST_F(MillBalloon, WritesTheFractionWithGroupSeparatorsOnlyWhenAValueChanges) {
    balloonObject.SetActive(true);
    balloon->ShowAsFraction(ItemType::Wheat, 1234, 20000);
    EXPECT_EQ(row->countText->text, "1,234/20,000");

    // A marker text makes writes visible: it stays if the call skips writing and disappears if the
    // call writes, even when the new text would equal the old one.
    row->countText->text = "untouched";
    balloon->ShowAsFraction(ItemType::Wheat, 1234, 20000);
    EXPECT_EQ(row->countText->text, "untouched") << "unchanged values rewrite nothing";

    // Each step differs from the one before in exactly one value: first the item type, then the
    // numerator (1234 to 5), then the denominator (20000 to 40). Every value is thus shown to
    // trigger a rewrite by itself.
    struct Change {
        ItemType itemType;
        int numerator;
        int denominator;
        const char* text;
        const char* icon;
    };
    for (const Change& c :
         {Change{ItemType::Flour, 1234, 20000, "1,234/20,000", "flour"},
          Change{ItemType::Flour, 5, 20000, "5/20,000", "flour"}, Change{ItemType::Flour, 5, 40, "5/40", "flour"}}) {
        // The marker is planted again for each step. Without it, the first step would pass with no
        // write at all, because its text equals the one from the earlier call.
        row->countText->text = "untouched";
        balloon->ShowAsFraction(c.itemType, c.numerator, c.denominator);
        EXPECT_EQ(row->countText->text, c.text);
        EXPECT_EQ(ShownIcons(*row), c.icon);
    }
}

TEST_F(MillBalloon, ShownAgainItShowsItsValuesEvenWhenTheyDidNotChange) {
    balloonObject.SetActive(true);
    balloon->ShowAsFraction(ItemType::Flour, 7, 30);
    // Switching off and on blanks the row, while the values passed next are the same as before and
    // so trigger no rewrite. The text can only come back if the balloon also writes when it is
    // enabled.
    balloonObject.SetActive(false);
    balloonObject.SetActive(true);
    balloon->ShowAsFraction(ItemType::Flour, 7, 30);  // the owner's next frame: the same values
    EXPECT_EQ(ShownIcons(*row), "flour");
    EXPECT_EQ(row->countText->text, "7/30") << "never blank after being shown again";
}

// Out of the screen layout a balloon shows in full; in it, the layout switches it (here by hand).
TEST_F(MillBalloon, EnabledItSnapsToTheLayoutsSizeAndGrowsSmoothlyWhenMadeFull) {
    balloonObject.AddComponent<GameObjects::SmoothScaler>();
    balloonObject.SetActive(true);
    EXPECT_EQ(balloonObject.transform().LocalScale(), engine::Vector3::One()) << "no layout: full";

    GameObject& placed = scene.CreateGameObject("placed balloon");
    // The object stays off until the scaler, the place and the balloon are all attached, so that
    // enabling finds the BalloonPlace and starts at the compact size.
    placed.SetActive(false);
    placed.AddComponent<GameObjects::SmoothScaler>();
    auto& place = placed.AddComponent<GameObjects::BalloonPlace>();
    placed.AddComponent<GameObjects::ItemCountBalloon>();
    placed.SetActive(true);
    EXPECT_EQ(placed.transform().LocalScale(), engine::Vector3::One() * 0.5f) << "compact until the layout chooses it";
    // An ASSERT, because the next line calls the callback; going on with an empty one would break
    // the test instead of reporting a failure.
    ASSERT_TRUE(place.onSizeChange);
    place.onSizeChange(true);
    // Halfway through, the scale must lie between the compact 0.5 and the full 1. The bounds 0.55
    // and 0.95 rule out both a tween that has not started and a jump to the end, without fixing
    // the easing curve.
    AdvanceSeconds(GameObjects::SmoothScaler::DURATION / 2);
    EXPECT_GT(placed.transform().LocalScale().x, 0.55f) << "grows over time, not at once";
    EXPECT_LT(placed.transform().LocalScale().x, 0.95f) << "grows over time, not at once";
    // Together with the first half this runs 0.1 seconds past DURATION, so the tween has ended and
    // the tight tolerance of 1e-4 can hold.
    AdvanceSeconds(GameObjects::SmoothScaler::DURATION / 2 + 0.1);
    EXPECT_NEAR(placed.transform().LocalScale().x, 1.0f, 1e-4f);
    // The way back takes the same duration. This time y is checked, where the growth was checked
    // on x.
    place.onSizeChange(false);
    AdvanceSeconds(GameObjects::SmoothScaler::DURATION + 0.1);
    EXPECT_NEAR(placed.transform().LocalScale().y, 0.5f, 1e-4f);
}

// The balloons with a background per row count share their Show.
template <class Balloon>
class RowCountBalloon : public CountBalloons {
protected:
    // Three backgrounds and three rows are wired after the component is added. The background for
    // n rows sits at index n - 1.
    void SetUp() override {
        CountBalloons::SetUp();
        balloon = &balloonObject.AddComponent<Balloon>();
        for (int i = 0; i < 3; ++i) {
            balloon->balloons.emplace_back(&scene.CreateGameObject("background", &balloonObject.transform()));
            balloon->itemCountRows.emplace_back(&MakeRow(balloonObject.transform()));
        }
    }
    // One flag per background in list order, so a comparison shows both that the right one is on
    // and that the others are off.
    std::vector<bool> Backgrounds() {
        std::vector<bool> shown;
        for (const auto& b : balloon->balloons) shown.push_back(b->ActiveSelf());
        return shown;
    }
    GameObject& balloonObject = scene.CreateGameObject("balloon");
    Balloon* balloon = nullptr;
};

using RowCountBalloons = testing::Types<GameObjects::SalesGoalBalloon, GameObjects::FactoryCountBalloon>;
// Every TYPED_TEST below runs once for each of the two balloon types.
TYPED_TEST_SUITE(RowCountBalloon, RowCountBalloons);

// Members are reached through this-> because the fixture is a base class that depends on the type
// parameter, and plain names would not be looked up in it.
TYPED_TEST(RowCountBalloon, ShowPicksTheBackgroundForTheRowCountAndNoRowYet) {
    // A row is filled first, so that Show has something to hide; otherwise rows that merely
    // started hidden could not be told from rows it switched off.
    this->balloon->itemCountRows[0]->Show(ItemType::Wheat, 1);
    this->balloon->Show(3);
    EXPECT_TRUE(this->balloonObject.ActiveSelf());
    EXPECT_EQ(this->Backgrounds(), (std::vector<bool>{false, false, true}));
    for (const auto& row : this->balloon->itemCountRows) EXPECT_FALSE(row->gameObject().ActiveSelf());

    this->balloon->Show(1);
    EXPECT_EQ(this->Backgrounds(), (std::vector<bool>{true, false, false}));

    // Zero rows has no background, as its index would be -1, so the whole balloon is hidden
    // instead.
    this->balloon->Show(0);
    EXPECT_FALSE(this->balloonObject.ActiveSelf());
}

// What each balloon is handed by its owner, and what its first row reads then.
void FillFirstRow(GameObjects::SalesGoalBalloon& balloon) {
    // The two balloons take different calls and list types. This overload pair lets one typed test
    // fill either of them; here an entry is an item and a single count, which reads "5".
    balloon.UpdateRequiredCounts({{ItemType::Pizza1, 5}});
}
void FillFirstRow(GameObjects::FactoryCountBalloon& balloon) {
    // An entry holds the item, the numerator and the denominator, in that order, which reads
    // "5/12".
    balloon.ShowAsFraction({{ItemType::Pizza1, 5, 12}});
}
// The argument only selects the overload, so it has no name.
std::string FirstRowText(const GameObjects::SalesGoalBalloon&) {
    return "5";
}
std::string FirstRowText(const GameObjects::FactoryCountBalloon&) {
    return "5/12";
}

TYPED_TEST(RowCountBalloon, ShownAgainItShowsItsValuesEvenWhenTheyDidNotChange) {
    this->balloon->Show(2);
    FillFirstRow(*this->balloon);
    // Hidden with what it stands on, then shown again: the owner passes nothing new.
    GameObject& parent = this->scene.CreateGameObject("facility");
    // Under a parent, the balloon is enabled and disabled through the hierarchy while its own
    // switch stays on.
    this->balloonObject.transform().SetParent(&parent.transform());
    parent.SetActive(false);
    parent.SetActive(true);
    ItemCountRow& row = *this->balloon->itemCountRows[0];
    EXPECT_EQ(this->ShownIcons(row), "pizza1");
    EXPECT_EQ(row.countText->text, FirstRowText(*this->balloon)) << "never blank after being shown again";
    EXPECT_FALSE(this->balloon->itemCountRows[1]->gameObject().ActiveSelf()) << "a row never filled stays hidden";

    this->balloon->Show(2);  // a new layout has no rows until they are filled
    // Here the balloon's own object is switched. Row 0 was filled under the earlier layout, so it
    // would reappear if Show had kept the old values.
    this->balloonObject.SetActive(false);
    this->balloonObject.SetActive(true);
    EXPECT_FALSE(row.gameObject().ActiveSelf());
}

// Entries and rows are matched by index, and an empty slot still uses up its row: Pizza0 lands in
// row 2, not row 1. A count of 0 is written as "0" and does not hide its row.
TEST_F(CountBalloons, TheSalesGoalFillsOneRowPerEntryAndLeavesAnEmptySlotHidden) {
    GameObject& go = scene.CreateGameObject("goal");
    auto& balloon = go.AddComponent<GameObjects::SalesGoalBalloon>();
    for (int i = 0; i < 3; ++i) {
        balloon.balloons.emplace_back(&scene.CreateGameObject("background", &go.transform()));
        balloon.itemCountRows.emplace_back(&MakeRow(go.transform()));
    }
    // Show comes before the counts because it hides all rows; in the opposite order the filled
    // rows would be hidden again.
    balloon.Show(3);
    balloon.UpdateRequiredCounts({{ItemType::Pizza1, 5}, {ItemType::Topping0, 2}, {ItemType::Pizza0, 0}});
    EXPECT_EQ(ShownIcons(*balloon.itemCountRows[0]), "pizza1");
    EXPECT_EQ(balloon.itemCountRows[0]->countText->text, "5");
    EXPECT_FALSE(balloon.itemCountRows[1]->gameObject().ActiveSelf());
    EXPECT_EQ(balloon.itemCountRows[2]->countText->text, "0");
}

TEST_F(CountBalloons, TheFactoryBalloonWritesEveryFrameAndLeavesRowsPastTheList) {
    GameObject& go = scene.CreateGameObject("factory balloon");
    auto& balloon = go.AddComponent<GameObjects::FactoryCountBalloon>();
    for (int i = 0; i < 2; ++i) {
        balloon.balloons.emplace_back(&scene.CreateGameObject("background", &go.transform()));
        balloon.itemCountRows.emplace_back(&MakeRow(go.transform()));
    }
    balloon.Show(2);
    balloon.ShowAsFraction({{ItemType::Flour, 3, 1500}, {ItemType::Topping1, 0, 10}});
    EXPECT_EQ(balloon.itemCountRows[0]->countText->text, "3/1,500");
    EXPECT_EQ(ShownIcons(*balloon.itemCountRows[1]), "topping0");
    // The next call passes the same values for this row. The mill's balloon would keep the marker,
    // but this one compares nothing and writes over it.
    balloon.itemCountRows[0]->countText->text = "overwritten";
    // The list is now shorter than the rows. Row 1 has no entry, so it keeps "0/10" from the call
    // before.
    balloon.ShowAsFraction({{ItemType::Flour, 3, 1500}});
    EXPECT_EQ(balloon.itemCountRows[0]->countText->text, "3/1,500") << "no change test";
    EXPECT_EQ(balloon.itemCountRows[1]->countText->text, "0/10");
}

// Wires a contribution balloon whose parts are named after what they depict, so that Shown can
// report the visible ones as text.
class Contribution : public CountBalloons {
protected:
    void SetUp() override {
        CountBalloons::SetUp();
        balloon = &balloonObject.AddComponent<GameObjects::ContributionBalloon>();
        // Each part becomes a direct child of the balloon, which is the only level that Shown
        // looks at.
        auto icon = [&](const char* name) {
            return engine::Ref<GameObject>(&scene.CreateGameObject(name, &balloonObject.transform()));
        };
        balloon->iconPlayerGrade2 = icon("player grade 2");
        balloon->iconPlayerGrade3 = icon("player grade 3");
        balloon->iconMill = icon("mill");
        balloon->iconPizzasFactory = icon("pizzas factory");
        balloon->iconTractor = icon("tractor");
        balloon->iconMinecart = icon("minecart");
        balloon->iconWorker = icon("worker");
        // Both icons carry the same name, so Shown reports that a pizza is visible but not which
        // of the two.
        for (int i = 0; i < 2; ++i) balloon->iconPizzas.push_back(icon("pizza"));
        balloon->gradeText = &icon("grade")->AddComponent<engine::Text>();
        balloon->targetName = &icon("name")->AddComponent<engine::Text>();
        // There are two backgrounds of each sort and two rows, so lists of one or two required
        // items can be shown.
        for (int i = 0; i < 2; ++i) {
            balloon->balloonsForGradeUp.push_back(icon("for grade-up"));
            balloon->balloonsForFacility.push_back(icon("for facility"));
            balloon->itemCountRows.emplace_back(&MakeRow(balloonObject.transform()));
        }
    }
    // The names of the balloon's shown direct children that are not rows.
    std::string Shown() {
        std::string shown;
        // Children come in the order SetUp created them: pictures, grade, name, backgrounds. That
        // gives texts such as "mill, name, for facility".
        for (engine::Transform* child : balloonObject.transform().Children()) {
            GameObject& go = child->gameObject();
            // Rows are recognised by their component and skipped, because the tests check them
            // separately.
            if (go.ActiveSelf() && !go.GetComponent<ItemCountRow>()) shown += (shown.empty() ? "" : ", ") + go.Name();
        }
        return shown;
    }
    GameObject& balloonObject = scene.CreateGameObject("contribution balloon");
    GameObjects::ContributionBalloon* balloon = nullptr;
};

// The comparison is exact, with no tolerance. Expected channels are therefore written as divisions
// such as 100.0f / 255.0f, since a rounded decimal could differ in the last bits.
bool SameColor(engine::Color a, engine::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A target, the name of the picture it must light, and the label text. An empty string in either
// field means that this part must stay hidden.
struct TargetCase {
    GradeUpTarget target;
    const char* shown;
    const char* name;  // beside the picture, for grade 2 (shown as level 3); empty: no name
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << ToString(c.target);
}

class ContributionTargets : public Contribution, public testing::WithParamInterface<TargetCase> {};

TEST_P(ContributionTargets, ShowsTheFacilityBackgroundAndWhatTheUpgradeBringsWithItsName) {
    balloon->Show(GetParam().target, 2, {{ItemType::Wheat, 20}, {ItemType::Flour, 5}});
    const std::string named = *GetParam().name ? ", name" : "";
    // For BuildMill this joins "mill", ", name", ", " and "for facility". For None the first three
    // are empty, which leaves only "for facility".
    EXPECT_EQ(Shown(), std::string(GetParam().shown) + named + (*GetParam().shown ? ", " : "") + "for facility");
    if (*GetParam().name) {
        EXPECT_EQ(balloon->targetName->text, GetParam().name);
    }
    EXPECT_EQ(ShownIcons(*balloon->itemCountRows[0]), "wheat");
    EXPECT_EQ(balloon->itemCountRows[1]->countText->text, "5");
}

// SelfGrade is left out because it uses the grade-up background and the grade label; it has a test
// of its own below.
INSTANTIATE_TEST_SUITE_P(
    Targets, ContributionTargets,
    testing::Values(TargetCase{GradeUpTarget::None, "", ""}, TargetCase{GradeUpTarget::BuildMill, "mill", "Mill"},
                    TargetCase{GradeUpTarget::MillMaxGrade, "mill", "Mill\nup to Lv3"},
                    TargetCase{GradeUpTarget::BuildPizzasFactory, "pizza", "Pizza\nfactory"},
                    TargetCase{GradeUpTarget::PizzasFactoryMaxGrade, "pizzas factory", "Factories\nup to Lv3"},
                    TargetCase{GradeUpTarget::PlayerGrade2, "player grade 2", "Scooter"},
                    TargetCase{GradeUpTarget::PlayerGrade3, "player grade 3", "Bike"},
                    TargetCase{GradeUpTarget::AddTractor, "tractor", "Tractor"},
                    TargetCase{GradeUpTarget::AddMinecart, "minecart", "Minecart"},
                    TargetCase{GradeUpTarget::AddWorker, "worker", "Worker"}));

// The label reads "LEVEL" followed by the current grade plus one, so grade 0 gives "LEVEL1". Its
// colour follows the grade passed in: unchanged for 0, greenish for 1 and reddish for 2.
TEST_F(Contribution, OwnGradeReadsItsNextLevelInTheGradesColour) {
    // Taken before the first Show, so the check for grade 0 compares with the label's own colour
    // and not with a fixed value.
    const engine::Color before = balloon->gradeText->color;
    balloon->Show(GradeUpTarget::SelfGrade, 0, {{ItemType::Flour, 3}});
    EXPECT_EQ(Shown(), "grade, for grade-up");
    EXPECT_EQ(balloon->gradeText->text, "LEVEL1");
    EXPECT_TRUE(SameColor(balloon->gradeText->color, before)) << "grade 0 keeps the label's colour";
    balloon->Show(GradeUpTarget::SelfGrade, 1, {{ItemType::Flour, 3}, {ItemType::Wheat, 1}});
    EXPECT_EQ(balloon->gradeText->text, "LEVEL2");
    EXPECT_TRUE(SameColor(balloon->gradeText->color, {100.0f / 255.0f, 248.0f / 255.0f, 97.0f / 255.0f, 1.0f}));
    balloon->Show(GradeUpTarget::SelfGrade, 2, {{ItemType::Flour, 3}});
    EXPECT_TRUE(SameColor(balloon->gradeText->color, {248.0f / 255.0f, 96.0f / 255.0f, 96.0f / 255.0f, 1.0f}));
}

TEST_F(Contribution, ShownAgainItShowsWhatWasStillNeeded) {
    balloon->Show(GradeUpTarget::BuildMill, 0, {{ItemType::Wheat, 5}, {ItemType::Flour, 2}});
    GameObject& area = scene.CreateGameObject("area");
    // The balloon's own switch stays on while the area goes off and on, so nothing but being
    // enabled again can trigger the rewrite of its rows.
    balloonObject.transform().SetParent(&area.transform());
    area.SetActive(false);  // e.g. a pizza factory the stage does not use, shown again later
    area.SetActive(true);
    EXPECT_EQ(Shown(), "mill, name, for facility");
    EXPECT_EQ(ShownIcons(*balloon->itemCountRows[0]), "wheat");
    EXPECT_EQ(balloon->itemCountRows[0]->countText->text, "5");
    EXPECT_EQ(balloon->itemCountRows[1]->countText->text, "2");
}

TEST_F(Contribution, NothingLeftToHandInHidesIt) {
    balloon->Show(GradeUpTarget::AddWorker, 0, {{ItemType::Wheat, 1}});
    // The first call made the balloon visible. An empty list then hides the whole object, even
    // though the target is still a valid one.
    balloon->Show(GradeUpTarget::AddWorker, 0, {});
    EXPECT_FALSE(balloonObject.ActiveSelf());
}

TEST_F(Contribution, ATargetOutsideTheTableIsRefusedWithTheBackgroundShown) {
    // The exception comes after the balloon and its background are switched on but before a
    // picture is lit or a row is filled. The checks below pin down that half-shown state.
    EXPECT_THROW(balloon->Show(static_cast<GradeUpTarget>(11), 0, {{ItemType::Wheat, 1}}), std::out_of_range);
    EXPECT_TRUE(balloonObject.ActiveSelf());
    EXPECT_EQ(Shown(), "for facility");
    EXPECT_FALSE(balloon->itemCountRows[0]->gameObject().ActiveSelf());
}

// This component groups its digits, so 12000 reads "12,000", while ItemCountRow::Show writes a
// plain count without separators.
TEST_F(CountBalloons, ARequiredCountShowsItsKindAndAGroupedCount) {
    GameObject& go = scene.CreateGameObject("required");
    auto& required = go.AddComponent<GameObjects::ContributionRequiredCount>();
    required.iconWheat = &scene.CreateGameObject("wheat", &go.transform());
    required.iconFlour = &scene.CreateGameObject("flour", &go.transform());
    for (int i = 0; i < 2; ++i) required.iconsPizza.emplace_back(&scene.CreateGameObject("pizza", &go.transform()));
    required.countText = &scene.CreateGameObject("count", &go.transform()).AddComponent<engine::Text>();
    // Hidden first, so the active check after Show proves that Show switches the object on by
    // itself.
    required.Hide();

    required.Show(ItemType::Pizza1, 12000);
    EXPECT_TRUE(go.ActiveSelf());
    EXPECT_TRUE(required.iconsPizza[1]->ActiveSelf());
    EXPECT_EQ(required.countText->text, "12,000");
    // Going from one kind to another must also turn off the icon of the previous kind, or two
    // icons would be visible together.
    required.Show(ItemType::Wheat, 3);
    EXPECT_FALSE(required.iconsPizza[1]->ActiveSelf());
    EXPECT_TRUE(required.iconWheat->ActiveSelf());
    EXPECT_EQ(required.countText->text, "3");
}

}  // namespace
