#include "core/master_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/resources/resources.h"

namespace {

using Json = nlohmann::json;

struct ToppingLabel {
    std::string_view label;
    ItemType type;
};
constexpr ToppingLabel TOPPING_LABELS[] = {
    {"トッピングなし", ItemType::Topping0}, {"サラミ", ItemType::Topping1}, {"ハーブ", ItemType::Topping2},
    {"チーズ", ItemType::Topping3},         {"トマト", ItemType::Topping4}, {"タマネギ", ItemType::Topping5},
    {"パプリカ", ItemType::Topping6},
};

struct TargetLabel {
    std::string_view label;
    GradeUpTarget target;
};
constexpr TargetLabel TARGET_LABELS[] = {
    {"製粉機立ち上げ", GradeUpTarget::BuildMill},
    {"製粉機 Max Lv", GradeUpTarget::MillMaxGrade},
    {"ピザ工場 Max Lv", GradeUpTarget::PizzasFactoryMaxGrade},
    {"プレイヤー Lv (キックボード)", GradeUpTarget::PlayerGrade2},
    {"プレイヤー Lv (バイク)", GradeUpTarget::PlayerGrade3},
    {"トラクター追加", GradeUpTarget::AddTractor},
    {"トロッコ追加", GradeUpTarget::AddMinecart},
    {"従業員追加", GradeUpTarget::AddWorker},
};

std::optional<ItemType> FindTopping(std::string_view label) {
    for (const ToppingLabel& entry : TOPPING_LABELS) {
        if (entry.label == label) return entry.type;
    }
    return std::nullopt;
}

std::optional<GradeUpTarget> FindTarget(std::string_view label) {
    for (const TargetLabel& entry : TARGET_LABELS) {
        if (entry.label == label) return entry.target;
    }
    return std::nullopt;
}

// 1-based numbers of the resources to 0-based indices; the lowest int stays put instead of wrapping.
int32_t MinusOne(int32_t number) {
    return number == std::numeric_limits<int32_t>::min() ? number : number - 1;
}

// One row of a resource, with the name used in messages ("stageNumber 3", "row 4 (minStageNumber 2)").
class Row {
public:
    Row(std::string_view resource, const Json& row, size_t position) : _resource(resource), _row(row) {
        _name = "row " + std::to_string(position + 1);
    }

    void NameByKey(const char* keyField, bool keepPosition) {
        const std::string key = std::string(keyField) + " " + std::to_string(Int(keyField));
        _name = keepPosition ? _name + " (" + key + ")" : key;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(std::string(_resource) + ": " + _name + ": " + what);
    }
    [[noreturn]] void FailLabel(const std::string& what) const {
        throw std::out_of_range(std::string(_resource) + ": " + _name + ": " + what);
    }

    // An absent or null member reads as the field's zero value, as the record serializer does.
    const Json* Member(const char* field) const {
        const auto it = _row.find(field);
        return it == _row.end() || it->is_null() ? nullptr : &*it;
    }

    int32_t Int(const char* field) const {
        const Json* value = Member(field);
        if (!value) return 0;
        if (value->is_number_integer()) {
            const int64_t number =
                value->is_number_unsigned() && value->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())
                    ? std::numeric_limits<int64_t>::max()
                    : value->get<int64_t>();
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
                return static_cast<int32_t>(number);
            }
        } else if (value->is_number_float()) {
            const double number = value->get<double>();
            if (std::trunc(number) == number && number >= std::numeric_limits<int32_t>::min() &&
                number <= std::numeric_limits<int32_t>::max()) {
                return static_cast<int32_t>(number);
            }
        }
        Fail(std::string(field) + " must be a 32-bit integer, not " + value->dump());
    }

    float Float(const char* field) const {
        const Json* value = Member(field);
        if (!value) return 0.0f;
        if (!value->is_number()) Fail(std::string(field) + " must be a number, not " + value->dump());
        return value->get<float>();
    }

    bool Bool(const char* field) const {
        const Json* value = Member(field);
        if (!value) return false;
        if (!value->is_boolean()) Fail(std::string(field) + " must be true or false, not " + value->dump());
        return value->get<bool>();
    }

    ItemType Topping(const char* field) const {
        const Json* value = Member(field);
        if (!value) FailLabel(std::string(field) + " is missing; it needs a topping label");
        if (!value->is_string()) FailLabel(std::string(field) + " must be a topping label, not " + value->dump());
        const std::string& label = value->get_ref<const std::string&>();
        if (const std::optional<ItemType> type = FindTopping(label)) return *type;
        FailLabel("unknown topping label \"" + label + "\" in " + field);
    }

    GradeUpTarget Target(const char* field) const {
        const Json* value = Member(field);
        if (!value) FailLabel(std::string(field) + " is missing; it needs a target label");
        if (!value->is_string()) FailLabel(std::string(field) + " must be a target label, not " + value->dump());
        const std::string& label = value->get_ref<const std::string&>();
        if (const std::optional<GradeUpTarget> target = FindTarget(label)) return *target;
        FailLabel("unknown target label \"" + label + "\" in " + field);
    }

private:
    std::string_view _resource;
    const Json& _row;
    std::string _name;
};

// The payload rows whose key is positive; sorted by key (stable, so equal keys keep file order) unless
// `keepFileOrder`.
std::vector<Row> KeptRows(std::string_view resource, const Json& document, const char* keyField, bool keepFileOrder) {
    std::vector<Row> rows;
    std::vector<int32_t> keys;
    const Json& payload = document.at("payload");
    for (size_t i = 0; i < payload.size(); ++i) {
        if (!payload[i].is_object()) {
            throw std::runtime_error(std::string(resource) + ": row " + std::to_string(i + 1) + " is not an object");
        }
        Row row(resource, payload[i], i);
        const int32_t key = row.Int(keyField);
        if (key <= 0) continue;
        row.NameByKey(keyField, keepFileOrder);
        rows.push_back(std::move(row));
        keys.push_back(key);
    }
    if (keepFileOrder) return rows;
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order) sorted.push_back(rows[i]);
    return sorted;
}

Json ParseDocument(std::string_view resource, std::string_view text) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw std::runtime_error(std::string(resource) + ": not valid JSON: " + error.what());
    }
    if (!document.is_object() || !document.contains("payload") || !document["payload"].is_array()) {
        throw std::runtime_error(std::string(resource) + ": expected an object with a \"payload\" array of rows");
    }
    return document;
}

std::vector<MasterData::ItemCount> RequiredItems(const Row& row) {
    std::vector<MasterData::ItemCount> items;
    if (const int32_t wheat = row.Int("requiredWheat"); wheat > 0) items.emplace_back(ItemType::Wheat, wheat);
    if (const int32_t flour = row.Int("requiredFlour"); flour > 0) items.emplace_back(ItemType::Flour, flour);
    return items;
}

std::string LoadResource(std::string_view resource) {
    return engine::Resources::LoadText(resource);
}

}  // namespace

void MasterData::Load() {
    LoadStages();
    LoadPlayerGrades();
    LoadMillGrades();
    LoadPizzasFactoryGrades();
    LoadFactoryShopGradeUpTargets();
}

void MasterData::LoadStages() {
    LoadStages(LoadResource(STAGES_RESOURCE));
}
void MasterData::LoadPlayerGrades() {
    LoadPlayerGrades(LoadResource(PLAYER_GRADES_RESOURCE));
}
void MasterData::LoadMillGrades() {
    LoadMillGrades(LoadResource(MILL_GRADES_RESOURCE));
}
void MasterData::LoadPizzasFactoryGrades() {
    LoadPizzasFactoryGrades(LoadResource(PIZZAS_FACTORY_GRADES_RESOURCE));
}
void MasterData::LoadFactoryShopGradeUpTargets() {
    LoadFactoryShopGradeUpTargets(LoadResource(FACTORY_SHOP_TARGETS_RESOURCE));
}

void MasterData::LoadStages(std::string_view jsonText) {
    const Json document = ParseDocument(STAGES_RESOURCE, jsonText);
    const std::vector<Row> rows = KeptRows(STAGES_RESOURCE, document, "stageNumber", false);

    static constexpr const char* SLOT_FIELDS[4][5] = {
        {"pizzasNumber01", "appearanceNumber01", "salesGoalPizzas01", "requiredWheat01", "requiredFlour01"},
        {"pizzasNumber02", "appearanceNumber02", "salesGoalPizzas02", "requiredWheat02", "requiredFlour02"},
        {"pizzasNumber03", "appearanceNumber03", "salesGoalPizzas03", "requiredWheat03", "requiredFlour03"},
        {"pizzasNumber04", "appearanceNumber04", "salesGoalPizzas04", "requiredWheat04", "requiredFlour04"},
    };

    std::vector<std::vector<SalesGoalPair>> salesGoalOfStage;
    std::vector<int32_t> factorieOfStage;
    std::vector<std::vector<ToppingSlots>> toppingOfStage;
    std::vector<std::vector<ToppingCounts>> toppingCountOfStage;
    std::vector<std::vector<GardenCounts>> gardenCountOfStage;
    std::vector<std::vector<PizzaDefinition>> pizzasOfStage;

    for (const Row& row : rows) {
        std::vector<SalesGoalPair> salesGoal;
        std::vector<PizzaDefinition> pizzas;
        for (const auto& slot : SLOT_FIELDS) {
            const int32_t pizzaNumber = row.Int(slot[0]);
            const int32_t pizzaIndex = MinusOne(pizzaNumber);
            salesGoal.emplace_back(pizzaIndex, row.Int(slot[2]));
            if (pizzaNumber >= 1) {
                pizzas.push_back({pizzaIndex, MinusOne(row.Int(slot[1])), row.Int(slot[3]), row.Int(slot[4])});
            }
        }
        int32_t factoryCount = 0;
        while (factoryCount < static_cast<int32_t>(salesGoal.size()) && salesGoal[factoryCount].first >= 0) {
            ++factoryCount;
        }
        while (!salesGoal.empty() && salesGoal.back().second < 1) salesGoal.pop_back();

        salesGoalOfStage.push_back(std::move(salesGoal));
        factorieOfStage.push_back(factoryCount);
        toppingOfStage.push_back({{row.Topping("topping01"), row.Topping("topping02"), row.Topping("topping03")}});
        toppingCountOfStage.push_back(
            {{row.Int("toppingCount01"), row.Int("toppingCount02"), row.Int("toppingCount03")}});
        gardenCountOfStage.push_back({{row.Int("wheatGardenCount"), row.Int("topping1GardenCount"),
                                       row.Int("topping2GardenCount"), row.Int("topping3GardenCount")}});
        pizzasOfStage.push_back(std::move(pizzas));
    }

    _totalStageCount = static_cast<int32_t>(rows.size());
    _salesGoalOfStage = std::move(salesGoalOfStage);
    _factorieOfStage = std::move(factorieOfStage);
    _toppingOfStage = std::move(toppingOfStage);
    _toppingCountOfStage = std::move(toppingCountOfStage);
    _gardenCountOfStage = std::move(gardenCountOfStage);
    _pizzasOfStage = std::move(pizzasOfStage);
}

void MasterData::LoadPlayerGrades(std::string_view jsonText) {
    const Json document = ParseDocument(PLAYER_GRADES_RESOURCE, jsonText);
    std::vector<float> speeds;
    std::vector<int32_t> maxStocks;
    for (const Row& row : KeptRows(PLAYER_GRADES_RESOURCE, document, "grade", false)) {
        speeds.push_back(row.Float("speed"));
        maxStocks.push_back(row.Int("maxStocks"));
    }
    _playerSpeedOfGrade = std::move(speeds);
    _playerMaxStocksOfGrade = std::move(maxStocks);
}

namespace {
// The tables of one facility's grade rows, built in locals so a failing load assigns nothing.
struct FacilityGradeTables {
    std::vector<std::vector<MasterData::ItemCount>> required;
    std::vector<Store::Stock> maxStocks;
    std::vector<float> processCounts;
};

// Mill and pizza-factory grades share their rows; only how the source capacity fills the stock
// differs, which `sourceCapacity` decides.
template <class SourceCapacity>
FacilityGradeTables LoadFacilityGrades(std::string_view resource, std::string_view jsonText,
                                       SourceCapacity sourceCapacity) {
    const Json document = ParseDocument(resource, jsonText);
    FacilityGradeTables tables;
    for (const Row& row : KeptRows(resource, document, "grade", false)) {
        tables.required.push_back(RequiredItems(row));
        Store::Stock stock;
        sourceCapacity(stock, row.Int("maxStocksSource"));
        stock.processing = row.Int("maxStocksProcessing");
        stock.distributions = row.Int("maxStocksDistribution");
        tables.maxStocks.push_back(stock);
        tables.processCounts.push_back(row.Float("processCountPerMin"));
    }
    return tables;
}
}  // namespace

void MasterData::LoadMillGrades(std::string_view jsonText) {
    FacilityGradeTables tables =
        LoadFacilityGrades(MILL_GRADES_RESOURCE, jsonText, [](Store::Stock& stock, int32_t source) { stock.sources = source; });
    _millRequiredContributionsToGrade = std::move(tables.required);
    _millMaxStocksOfGrade = std::move(tables.maxStocks);
    _millProcessCountPerMinOfGrade = std::move(tables.processCounts);
}

void MasterData::LoadPizzasFactoryGrades(std::string_view jsonText) {
    // One source capacity serves the flour and each of the three topping piles.
    FacilityGradeTables tables =
        LoadFacilityGrades(PIZZAS_FACTORY_GRADES_RESOURCE, jsonText, [](Store::Stock& stock, int32_t source) {
            stock.sources = source;
            stock.doughs = source;
            stock.topping1 = source;
            stock.topping2 = source;
            stock.topping3 = source;
        });
    _pizzasFactoryRequiredContributionsToGrade = std::move(tables.required);
    _pizzasFactoryMaxStocksOfGrade = std::move(tables.maxStocks);
    _pizzasFactoryProcessCountPerMinOfGrade = std::move(tables.processCounts);
}

void MasterData::LoadFactoryShopGradeUpTargets(std::string_view jsonText) {
    const Json document = ParseDocument(FACTORY_SHOP_TARGETS_RESOURCE, jsonText);
    std::vector<FactoryShopTarget> targets;
    for (const Row& row : KeptRows(FACTORY_SHOP_TARGETS_RESOURCE, document, "minStageNumber", true)) {
        FactoryShopTarget target;
        target.minStageIndex = MinusOne(row.Int("minStageNumber"));
        target.requiredItems = RequiredItems(row);
        target.target = row.Target("target");
        target.targetGrade = MinusOne(row.Int("targetGrade"));
        target.isPrior = row.Bool("isPrior");
        targets.push_back(std::move(target));
    }
    _factoryShopGradeUpTargets = std::move(targets);
}

ItemType MasterData::ToppingOfLabel(std::string_view label) {
    if (const std::optional<ItemType> type = FindTopping(label)) return *type;
    throw std::out_of_range("label: unknown topping label \"" + std::string(label) + "\"");
}

GradeUpTarget MasterData::TargetOfLabel(std::string_view label) {
    if (const std::optional<GradeUpTarget> target = FindTarget(label)) return *target;
    throw std::out_of_range("label: unknown target label \"" + std::string(label) + "\"");
}
