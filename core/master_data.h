#pragma once
// Game balance: the five master-data resources turned into lookup tables by stage index and grade.
//
// Tables are static and read-only to everyone but the loaders; each is exposed as a static accessor
// returning a const reference (`MasterData::SalesGoalOfStage()[stageIndex]`). Stage indices and grades
// are 0-based positions of the kept rows after sorting; the resources count from 1.
//
// Tuple types: pairs are std::pair; the fixed-size triples and quadruples are std::array so that a
// slot number indexes them directly. Per-stage lists of ToppingOfStage, ToppingCountOfStage and
// GardenCountOfStage hold exactly one entry each.
//
// Every row is checked when it is loaded, not when a stage is reached: a fault in the last stage
// would otherwise pass every fresh start and then stop every start once the player gets there.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/item_type.h"

class MasterData {
public:
    using ItemCount = std::pair<ItemType, int32_t>;
    using SalesGoalPair = std::pair<int32_t, int32_t>;  // (pizza index, goal)
    using ToppingSlots = std::array<ItemType, 3>;       // topping01 .. topping03
    using ToppingCounts = std::array<int32_t, 3>;       // toppingCount01 .. 03
    using GardenCounts = std::array<int32_t, 4>;        // wheat, topping slot 1, 2, 3

    struct PizzaDefinition {
        int32_t pizzasIndex = 0;
        int32_t appearanceIndex = 0;  // stage whose decorated pizza this kind shows
        int32_t requiredWheat = 0;    // cost of this kind's pizza factory
        int32_t requiredFlour = 0;

        bool operator==(const PizzaDefinition&) const = default;
    };

    // A facility's capacity per grade, field for field the stock record it limits (the store's Stock),
    // so a facility compares its stock with its limit field by field.
    struct StockLimits {
        int32_t sources = 0;
        int32_t doughs = 0;
        int32_t topping1 = 0;
        int32_t topping2 = 0;
        int32_t topping3 = 0;
        int32_t processing = 0;
        int32_t distributions = 0;

        bool operator==(const StockLimits&) const = default;
    };

    struct FactoryShopTarget {
        int32_t minStageIndex = 0;
        std::vector<ItemCount> requiredItems;  // wheat first, then flour; nothing for a free step
        GradeUpTarget target = GradeUpTarget::None;
        int32_t targetGrade = 0;
        bool isPrior = false;  // offered ahead of the stage's pizza factories

        bool operator==(const FactoryShopTarget&) const = default;
    };

    static constexpr std::string_view STAGES_RESOURCE = "TextAssets/Master/stages";
    static constexpr std::string_view PLAYER_GRADES_RESOURCE = "TextAssets/Master/playerGrades";
    static constexpr std::string_view MILL_GRADES_RESOURCE = "TextAssets/Master/millGrades";
    static constexpr std::string_view PIZZAS_FACTORY_GRADES_RESOURCE = "TextAssets/Master/pizzasFactoryGrades";
    static constexpr std::string_view FACTORY_SHOP_TARGETS_RESOURCE = "TextAssets/Master/factoryShopTargets";

    // Runs the five loaders in order, reading the resources through engine::Resources, then checks
    // what the factory-shop targets ask of the grade tables (a maximum grade that has a row, player
    // grades for the player steps).
    // @warning throws std::runtime_error on a missing or malformed resource or a value that does not
    // fit its field, and std::out_of_range on an unknown label, a value outside its range, an empty
    // grade or stage table, or an index that points past a table; the message names the resource,
    // the row ("stageNumber 3", "grade 2", "row 4 (minStageNumber 2)") and the field. The failing
    // loader's tables stay as they were; earlier loaders' tables are assigned (all of them when the
    // check across tables fails, which runs last).
    static void Load();

    static void LoadStages();
    static void LoadPlayerGrades();
    static void LoadMillGrades();
    static void LoadPizzasFactoryGrades();
    static void LoadFactoryShopGradeUpTargets();

    // The same loaders over JSON text given directly (tests, tools); errors still name the resource
    // path the text stands for. Each checks its own rows; the checks across tables are Load's.
    static void LoadStages(std::string_view jsonText);
    static void LoadPlayerGrades(std::string_view jsonText);
    static void LoadMillGrades(std::string_view jsonText);
    static void LoadPizzasFactoryGrades(std::string_view jsonText);
    static void LoadFactoryShopGradeUpTargets(std::string_view jsonText);

    static int32_t TotalStageCount() { return _totalStageCount; }
    // The row's own stageNumber, for messages about a stage: players and content editors count
    // stages by it, not by the 0-based index. @warning `stageIndex` must be a stage index.
    static int32_t StageNumberOf(int32_t stageIndex) { return _stageNumberOfStage[stageIndex]; }
    static const std::vector<std::vector<SalesGoalPair>>& SalesGoalOfStage() { return _salesGoalOfStage; }
    static const std::vector<int32_t>& FactorieOfStage() { return _factorieOfStage; }
    static const std::vector<std::vector<ToppingSlots>>& ToppingOfStage() { return _toppingOfStage; }
    static const std::vector<std::vector<ToppingCounts>>& ToppingCountOfStage() { return _toppingCountOfStage; }
    static const std::vector<std::vector<GardenCounts>>& GardenCountOfStage() { return _gardenCountOfStage; }
    static const std::vector<std::vector<PizzaDefinition>>& PizzasOfStage() { return _pizzasOfStage; }

    static const std::vector<float>& PlayerSpeedOfGrade() { return _playerSpeedOfGrade; }
    static const std::vector<int32_t>& PlayerMaxStocksOfGrade() { return _playerMaxStocksOfGrade; }

    // Entry g: what is needed to rise from grade g - 1 to g (entry 0 is never asked for).
    static const std::vector<std::vector<ItemCount>>& MillRequiredContributionsToGrade() {
        return _millRequiredContributionsToGrade;
    }
    static const std::vector<StockLimits>& MillMaxStocksOfGrade() { return _millMaxStocksOfGrade; }
    static const std::vector<float>& MillProcessCountPerMinOfGrade() { return _millProcessCountPerMinOfGrade; }

    static const std::vector<std::vector<ItemCount>>& PizzasFactoryRequiredContributionsToGrade() {
        return _pizzasFactoryRequiredContributionsToGrade;
    }
    static const std::vector<StockLimits>& PizzasFactoryMaxStocksOfGrade() { return _pizzasFactoryMaxStocksOfGrade; }
    static const std::vector<float>& PizzasFactoryProcessCountPerMinOfGrade() {
        return _pizzasFactoryProcessCountPerMinOfGrade;
    }

    static const std::vector<FactoryShopTarget>& FactoryShopGradeUpTargets() { return _factoryShopGradeUpTargets; }

    // The label tables of the resources. @warning throw std::out_of_range naming the label (quoted
    // for printing) when it is unknown.
    static ItemType ToppingOfLabel(std::string_view label);
    static GradeUpTarget TargetOfLabel(std::string_view label);

private:
    inline static int32_t _totalStageCount = 0;
    inline static std::vector<int32_t> _stageNumberOfStage;
    inline static std::vector<std::vector<SalesGoalPair>> _salesGoalOfStage;
    inline static std::vector<int32_t> _factorieOfStage;
    inline static std::vector<std::vector<ToppingSlots>> _toppingOfStage;
    inline static std::vector<std::vector<ToppingCounts>> _toppingCountOfStage;
    inline static std::vector<std::vector<GardenCounts>> _gardenCountOfStage;
    inline static std::vector<std::vector<PizzaDefinition>> _pizzasOfStage;
    inline static std::vector<float> _playerSpeedOfGrade;
    inline static std::vector<int32_t> _playerMaxStocksOfGrade;
    inline static std::vector<std::vector<ItemCount>> _millRequiredContributionsToGrade;
    inline static std::vector<StockLimits> _millMaxStocksOfGrade;
    inline static std::vector<float> _millProcessCountPerMinOfGrade;
    inline static std::vector<std::vector<ItemCount>> _pizzasFactoryRequiredContributionsToGrade;
    inline static std::vector<StockLimits> _pizzasFactoryMaxStocksOfGrade;
    inline static std::vector<float> _pizzasFactoryProcessCountPerMinOfGrade;
    inline static std::vector<FactoryShopTarget> _factoryShopGradeUpTargets;
    // 1-based file row of each kept target, for messages about it after loading.
    inline static std::vector<int32_t> _factoryShopTargetRows;

    static void CheckFactoryShopTargetsAgainstGrades();
};
