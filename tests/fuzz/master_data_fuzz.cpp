// The master-data tables as the game loads them at start: the first byte picks the table, the rest
// of the input is its file, and the other four are the shipped ones. A load either gives tables the
// game can index everywhere it does, or fails with an error that names the resource; nothing else
// (a crash, an error of another kind, a table that points past another) is allowed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/item_type.h"
#include "core/master_data.h"
#include "engine/resources/resources.h"
#include "fuzz_support.h"

namespace {

// The position in this list is what the first input byte selects and what ShippedText is indexed
// by, so reordering it makes a saved input hit another table.
constexpr std::string_view TABLES[] = {MasterData::STAGES_RESOURCE, MasterData::PLAYER_GRADES_RESOURCE,
                                       MasterData::MILL_GRADES_RESOURCE, MasterData::PIZZAS_FACTORY_GRADES_RESOURCE,
                                       MasterData::FACTORY_SHOP_TARGETS_RESOURCE};

// Resource names carry no extension, so it is appended here. Both the setup and each input go
// through this, which keeps them writing to the same path.
std::filesystem::path FileOf(const std::filesystem::path& root, std::string_view resource) {
    return root / (std::string(resource) + ".json");
}

bool Names(std::string_view message, std::string_view resource) {
    return message.find(resource) != std::string_view::npos;
}

// Widens the unsigned size to a signed 64-bit value, so the comparison with a signed count cannot
// wrap; a negative count matches no table.
template <class Table>
bool SizeIs(const Table& table, int32_t count) {
    return static_cast<int64_t>(table.size()) == count;
}

// What the game relies on when it indexes the tables by stage and grade.
void CheckLoadedTables() {
    using fuzz_support::Require;
    // The stage count is the yardstick for the checks below: table lengths, pizza kinds and looks
    // are all measured against it.
    const int32_t stages = MasterData::TotalStageCount();
    Require(stages > 0, "a loaded stage table has stages");
    // Has to come before the loop, which indexes these tables by stage without a bounds check.
    // Require aborts on failure, so the loop is reached only when the lengths agree.
    Require(SizeIs(MasterData::SalesGoalOfStage(), stages) && SizeIs(MasterData::FactorieOfStage(), stages) &&
                SizeIs(MasterData::ToppingOfStage(), stages) && SizeIs(MasterData::ToppingCountOfStage(), stages) &&
                SizeIs(MasterData::GardenCountOfStage(), stages) && SizeIs(MasterData::PizzasOfStage(), stages),
            "every per-stage table has one entry per stage");
    for (int32_t s = 0; s < stages; ++s) {
        Require(MasterData::ToppingOfStage()[s].size() == 1 && MasterData::ToppingCountOfStage()[s].size() == 1 &&
                    MasterData::GardenCountOfStage()[s].size() == 1,
                "a stage has one topping, piece and garden entry");
        Require(MasterData::FactorieOfStage()[s] >= 0 && MasterData::FactorieOfStage()[s] <= 4,
                "a stage has 0 to 4 pizza factories");
        for (const auto& [pizza, goal] : MasterData::SalesGoalOfStage()[s]) {
            // Here -1 is allowed as the empty slot. A kind must fit both limits: with three
            // stages, kind 3 fails even if the type count would admit it.
            Require(pizza >= -1 && pizza < ItemTypeExtension::PIZZA_TYPE_COUNT && pizza < stages,
                    "a sales goal names a pizza kind or an empty slot");
            Require(goal >= 0, "a sales goal is not negative");
        }
        for (const MasterData::PizzaDefinition& pizza : MasterData::PizzasOfStage()[s]) {
            // Unlike a sales goal, a pizza definition has no empty slot, so -1 fails. The index
            // must fit the type count as well as the stage rows.
            Require(pizza.pizzasIndex >= 0 && pizza.pizzasIndex < ItemTypeExtension::PIZZA_TYPE_COUNT &&
                        pizza.pizzasIndex < stages,
                    "a pizza kind has a stage row for its toppings");
            // A look is bounded by the stages alone, not by the number of pizza kinds.
            Require(pizza.appearanceIndex >= 0 && pizza.appearanceIndex < stages, "a pizza's look is a stage");
            Require(pizza.requiredWheat >= 0 && pizza.requiredFlour >= 0, "a factory's cost is not negative");
        }
    }

    // The speed table sets the number of grades. The other player table must match it before the
    // loop indexes both with the same g.
    const size_t playerGrades = MasterData::PlayerSpeedOfGrade().size();
    Require(playerGrades > 0 && MasterData::PlayerMaxStocksOfGrade().size() == playerGrades,
            "the player grade tables agree");
    for (size_t g = 0; g < playerGrades; ++g) {
        const float speed = MasterData::PlayerSpeedOfGrade()[g];
        // The finite test is needed besides the sign, because infinity is greater than zero.
        Require(std::isfinite(speed) && speed > 0.0f, "a player grade has a speed");
        Require(MasterData::PlayerMaxStocksOfGrade()[g] >= 1, "a player grade carries something");
    }
    // Shared by the mill and the pizza factory. The rates give the grade count, and the other two
    // tables must have the same length. A grade that requires no items passes, but an item that is
    // listed must have a count of at least one.
    const auto checkFacility = [](const auto& required, const auto& limits, const std::vector<float>& rates) {
        Require(!rates.empty() && required.size() == rates.size() && limits.size() == rates.size(),
                "a facility's grade tables agree");
        for (float rate : rates) Require(std::isfinite(rate) && rate > 0.0f, "a facility grade has a rate");
        for (const auto& items : required) {
            for (const auto& [item, count] : items) Require(count > 0, "a required count is positive");
        }
    };
    checkFacility(MasterData::MillRequiredContributionsToGrade(), MasterData::MillMaxStocksOfGrade(),
                  MasterData::MillProcessCountPerMinOfGrade());
    checkFacility(MasterData::PizzasFactoryRequiredContributionsToGrade(), MasterData::PizzasFactoryMaxStocksOfGrade(),
                  MasterData::PizzasFactoryProcessCountPerMinOfGrade());
    for (const MasterData::FactoryShopTarget& target : MasterData::FactoryShopGradeUpTargets()) {
        // Grades count from zero, so with four mill grades a target of 0 to 3 passes and 4 fails.
        // The size is cast to signed to match the type of targetGrade.
        if (target.target == GradeUpTarget::MillMaxGrade) {
            Require(target.targetGrade >= 0 &&
                        target.targetGrade < static_cast<int32_t>(MasterData::MillProcessCountPerMinOfGrade().size()),
                    "a mill step raises to a mill grade");
        }
        if (target.target == GradeUpTarget::PizzasFactoryMaxGrade) {
            Require(target.targetGrade >= 0 &&
                        target.targetGrade <
                            static_cast<int32_t>(MasterData::PizzasFactoryProcessCountPerMinOfGrade().size()),
                    "a factory step raises to a factory grade");
        }
    }
}

// The shipped tables' text, by TABLES position, to put back after each input.
std::string& ShippedText(size_t table) {
    // Kept in memory for the life of the process and handed out by reference, so the initializer
    // can fill the entries and each later input can read them back.
    static std::string texts[std::size(TABLES)];
    return texts[table];
}

}  // namespace

// Works with two resource roots in turn: the shipped tables are read from the source tree, copied
// into the scratch folder, and the root is then switched to that copy. Inputs therefore overwrite
// only the copies, never the files in the source tree.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    engine::Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
    // Must run while the root still points at the source tree; after the switch below, the same
    // call would read the scratch folder.
    for (size_t i = 0; i < std::size(TABLES); ++i) ShippedText(i) = engine::Resources::LoadText(TABLES[i]);
    const std::filesystem::path root = fuzz_support::ScratchDir() / "resources";
    // Opening a file for writing does not create its folders, so they must exist before the first
    // WriteFile.
    std::filesystem::create_directories(root / "TextAssets" / "Master");
    for (size_t i = 0; i < std::size(TABLES); ++i) fuzz_support::WriteFile(FileOf(root, TABLES[i]), ShippedText(i));
    engine::Resources::SetRoot(root);
    // The shipped content must load, or every finding below is about the harness.
    MasterData::Load();
    return 0;
}

// Swaps one table for the input, loads all of them, checks the result, and puts the shipped text
// back whether the load succeeded or threw.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is nothing to pick a table with, and data[0] would read past the
    // input.
    if (size == 0) return 0;
    const std::filesystem::path& root = engine::Resources::Root();
    // A first byte of 7 gives 7 % 5 = 2, the mill grades. Every byte value maps to some table.
    const size_t table = data[0] % std::size(TABLES);
    // An input of a single byte leaves an empty file for the chosen table.
    fuzz_support::WriteFile(FileOf(root, TABLES[table]), fuzz_support::Bytes(data + 1, size - 1));
    // A broken property in CheckLoadedTables aborts instead of throwing, so the catch below cannot
    // mistake it for a refused load. Exceptions not derived from std::exception are not caught and
    // end the run.
    try {
        MasterData::Load();
        CheckLoadedTables();
    } catch (const std::exception& e) {
        // Printed first because Require aborts with its own fixed text, and the actual message
        // would be lost.
        if (!Names(e.what(), "TextAssets/Master/")) std::fprintf(stderr, "fuzz: the error: %s\n", e.what());
        fuzz_support::Require(Names(e.what(), "TextAssets/Master/"), "a load error names the resource");
    }
    // Back to the shipped table, so the next input starts from the shipped content.
    fuzz_support::WriteFile(FileOf(root, TABLES[table]), ShippedText(table));
    return 0;
}
