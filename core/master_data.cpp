/*
 * Parses five JSON resources into static lookup tables and checks the rows as it reads them. A
 * loader passes its text through ParseDocument and KeptRows, which drops rows without a positive
 * key and wraps the rest in Row readers; these turn JSON members into checked values and put the
 * resource and row into their errors. Each loader fills local tables and assigns the members only
 * after its last row has passed, so a throw leaves its previous tables in place. Load runs the
 * loaders in turn and ends with a check across tables.
 */
#include "core/master_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/platform/quote_for_message.h"
#include "engine/resources/resources.h"

namespace {

using Json = nlohmann::json;

struct ToppingLabel {
    std::string_view label;
    ItemType type;
};
// Labels are compared byte for byte, so spacing and spelling must match exactly. Topping7 to
// Topping9 have no label, so a stage row cannot name them.
constexpr ToppingLabel TOPPING_LABELS[] = {
    {"トッピングなし", ItemType::Topping0}, {"サラミ", ItemType::Topping1}, {"ハーブ", ItemType::Topping2},
    {"チーズ", ItemType::Topping3},         {"トマト", ItemType::Topping4}, {"タマネギ", ItemType::Topping5},
    {"パプリカ", ItemType::Topping6},
};

struct TargetLabel {
    std::string_view label;
    GradeUpTarget target;
};
// None, SelfGrade and BuildPizzasFactory have no label, so no factory-shop row can produce them.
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

// An empty result leaves the error to the caller: Row::Topping can name the row and field, while
// ToppingOfLabel knows only the label.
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
    // Number 1 becomes 0, and an absent number, which reads as 0, becomes -1. Subtracting from the
    // lowest int would be signed overflow, which is undefined.
    return number == std::numeric_limits<int32_t>::min() ? number : number - 1;
}

// A value from a resource as it may be printed: labels and other strings quoted, cut and escaped;
// numbers as JSON writes them; containers by kind only, since they can be any size.
std::string Shown(const Json& value) {
    if (value.is_string()) return engine::QuoteForMessage(value.get_ref<const std::string&>());
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return value.dump();
}

// One row of a resource, with the name used in messages ("stageNumber 3", "row 4 (minStageNumber 2)").
class Row {
public:
    // The JSON row is held by reference, so the parsed document must outlive every Row made from
    // it. Until NameByKey is called, messages name the row by its place in the file.
    Row(std::string_view resource, const Json& row, size_t position)
        : _resource(resource), _row(row), _position(static_cast<int32_t>(position + 1)) {
        _name = "row " + std::to_string(_position);
    }

    // Called after the key has been read once, so an unreadable key is still reported by file
    // position. Keeping the position in the name tells apart rows that share a key.
    void NameByKey(const char* keyField, bool keepPosition) {
        const std::string key = std::string(keyField) + " " + std::to_string(Int(keyField));
        _name = keepPosition ? _name + " (" + key + ")" : key;
    }

    int32_t Position() const { return _position; }

    // A value that cannot be read as its field's type.
    [[noreturn]] void Fail(const std::string& what) const {
        // Because the two failure methods never return, the readers below can end in one without a
        // return value of their own.
        throw std::runtime_error(std::string(_resource) + ": " + _name + ": " + what);
    }
    // A value of the right type outside what its field allows, or a label outside its table.
    [[noreturn]] void FailRange(const std::string& what) const {
        throw std::out_of_range(std::string(_resource) + ": " + _name + ": " + what);
    }

    // An absent or null member reads as the field's zero value, as the record serializer does.
    const Json* Member(const char* field) const {
        const auto it = _row.find(field);
        // Null is folded into absent here, so each reader has one missing case to handle. The
        // pointer borrows from the document.
        return it == _row.end() || it->is_null() ? nullptr : &*it;
    }

    // Accepts any JSON number with a whole value in the 32-bit range: 3 and 3.0 both read as 3,
    // while 3.5, 4000000000 and a quoted 3 reach Fail. A missing member gives 0, and it is up to
    // the caller to refuse that.
    int32_t Int(const char* field) const {
        const Json* value = Member(field);
        if (!value) return 0;
        if (value->is_number_integer()) {
            // Unsigned values above the int64 maximum are clamped first. Otherwise
            // 18446744073709551615 would convert to -1 and pass the range test below.
            const int64_t number =
                value->is_number_unsigned() && value->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())
                    ? std::numeric_limits<int64_t>::max()
                    : value->get<int64_t>();
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
                return static_cast<int32_t>(number);
            }
        } else if (value->is_number_float()) {
            const double number = value->get<double>();
            // The range is tested before the cast because converting an out-of-range double to
            // int32_t is undefined. A fraction is refused, not rounded.
            if (std::trunc(number) == number && number >= std::numeric_limits<int32_t>::min() &&
                number <= std::numeric_limits<int32_t>::max()) {
                return static_cast<int32_t>(number);
            }
        }
        Fail(std::string(field) + " must be a 32-bit integer, not " + Shown(*value));
    }

    // An int no smaller than `minimum`; `why` says what a smaller one would break.
    int32_t IntAtLeast(const char* field, int32_t minimum, const char* why) const {
        // A missing field arrives as 0, so a minimum of 1 also makes the field mandatory, while a
        // minimum of 0 leaves it optional.
        const int32_t value = Int(field);
        if (value < minimum) {
            FailRange(std::string(field) + " " + std::to_string(value) + " must be " + std::to_string(minimum) +
                      " or more (" + why + ")");
        }
        return value;
    }

    // A 32-bit float read from a JSON number; one that is not finite or does not fit a float is
    // refused here, since every use multiplies or divides by it.
    float Float(const char* field) const {
        const Json* value = Member(field);
        if (!value) return 0.0f;
        if (!value->is_number()) Fail(std::string(field) + " must be a number, not " + Shown(*value));
        const double number = value->get<double>();
        // Tested as a double, before narrowing: 1e39 is a valid double but lies above the float
        // maximum of about 3.4e38.
        if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max())) {
            Fail(std::string(field) + " " + Shown(*value) + " is not a finite 32-bit float");
        }
        return static_cast<float>(number);
    }

    // A float above 0 whose `dividend` / value is finite too (a rate that is turned into seconds).
    float PositiveFloat(const char* field, float dividend, const char* why) const {
        const float value = Float(field);
        // The division catches rates that are positive but too small. With a dividend of 60, a
        // rate of 1e-37 passes the first test, yet 60 / 1e-37 is beyond the float range and
        // becomes infinite.
        if (!(value > 0.0f) || !std::isfinite(dividend / value)) {
            // Prints the JSON value instead of the float, since something like 1e-50 has already
            // narrowed to 0. The field may also be absent, which is why this goes through
            // MemberOrZero.
            FailRange(std::string(field) + " " + Shown(*MemberOrZero(field)) + " must be above 0 (" + why + ")");
        }
        return value;
    }

    // Numbers and strings are not converted: 1 or a quoted true is refused, and only an absent or
    // null member falls back to false.
    bool Bool(const char* field) const {
        const Json* value = Member(field);
        if (!value) return false;
        if (!value->is_boolean()) Fail(std::string(field) + " must be true or false, not " + Shown(*value));
        return value->get<bool>();
    }

    // Unlike the numeric readers, this one has no default: an empty slot must be written out with
    // the Topping0 label. A wrong type goes to FailRange as well, so every fault in a label field
    // surfaces as std::out_of_range.
    ItemType Topping(const char* field) const {
        const Json* value = Member(field);
        if (!value) FailRange(std::string(field) + " is missing; it needs a topping label");
        if (!value->is_string()) FailRange(std::string(field) + " must be a topping label, not " + Shown(*value));
        if (const std::optional<ItemType> type = FindTopping(value->get_ref<const std::string&>())) return *type;
        FailRange("unknown topping label " + Shown(*value) + " in " + field);
    }

    // Follows the same rules as Topping. A missing target is refused instead of being read as
    // GradeUpTarget::None, so each loaded target names a real step.
    GradeUpTarget Target(const char* field) const {
        const Json* value = Member(field);
        if (!value) FailRange(std::string(field) + " is missing; it needs a target label");
        if (!value->is_string()) FailRange(std::string(field) + " must be a target label, not " + Shown(*value));
        if (const std::optional<GradeUpTarget> target = FindTarget(value->get_ref<const std::string&>())) {
            return *target;
        }
        FailRange("unknown target label " + Shown(*value) + " in " + field);
    }

private:
    // Gives a message something to print for a missing field, matching the 0 that Float returned
    // for it. ZERO is static so that the returned pointer stays valid after the call.
    const Json* MemberOrZero(const char* field) const {
        static const Json ZERO = 0;
        const Json* value = Member(field);
        return value ? value : &ZERO;
    }

    std::string_view _resource;
    // A reference member makes Row copyable but not assignable, so a vector of rows cannot be
    // sorted in place; KeptRows sorts indices for that reason.
    const Json& _row;
    // 1-based place in the payload, counted before rows are dropped or sorted, so it still points
    // at the right row in the file.
    int32_t _position = 0;
    std::string _name;
};

// The payload rows whose key is positive; sorted by key (stable, so equal keys keep file order) unless
// `keepFileOrder`.
std::vector<Row> KeptRows(std::string_view resource, const Json& document, const char* keyField, bool keepFileOrder) {
    std::vector<Row> rows;
    std::vector<int32_t> keys;
    const Json& payload = document.at("payload");
    for (size_t i = 0; i < payload.size(); ++i) {
        // An entry that is not an object stops the load, even though a row with an unusable key is
        // merely skipped.
        if (!payload[i].is_object()) {
            throw std::runtime_error(std::string(resource) + ": row " + std::to_string(i + 1) + " is not an object");
        }
        Row row(resource, payload[i], i);
        const int32_t key = row.Int(keyField);
        // The row is dropped before its other fields are read, so their contents go unchecked. A
        // missing key reads as 0 and is dropped too, but a key of the wrong type has already
        // thrown in Int.
        if (key <= 0) continue;
        row.NameByKey(keyField, keepFileOrder);
        rows.push_back(std::move(row));
        keys.push_back(key);
    }
    if (keepFileOrder) return rows;
    // Holds positions in rows, to be put in key order. Keys 3, 1, 2 give the order 1, 2, 0, and
    // copying the rows in that order yields keys 1, 2, 3.
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Keys need be neither unique nor free of gaps. Since a row's sorted position becomes its
    // index, stages numbered 1, 2 and 5 end up at indices 0, 1 and 2.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order) sorted.push_back(rows[i]);
    return sorted;
}

// Every index into a grade or stage table is a position in it, so a table without rows leaves
// nothing to index; `keyField` is named so the message says what a kept row needs.
void RequireRows(std::string_view resource, size_t count, const char* what, const char* keyField) {
    // KeptRows can return nothing even for a full payload, when every key is 0 or less, so the
    // count is tested after filtering.
    if (count == 0) {
        throw std::out_of_range(std::string(resource) + ": no " + what + " row (a row is kept when its " + keyField +
                                " is 1 or more)");
    }
}

Json ParseDocument(std::string_view resource, std::string_view text) {
    Json document = engine::Resources::ParseJson(resource, text);
    // The order of these tests matters. On a non-const Json object, operator[] inserts a missing
    // member as null, so contains is asked first. Once this passes, KeptRows can use at("payload")
    // without a check.
    if (!document.is_object() || !document.contains("payload") || !document["payload"].is_array()) {
        throw std::runtime_error(std::string(resource) + ": expected an object with a \"payload\" array of rows");
    }
    return document;
}

// Units per second. The shipped grades run at 5 to 8; at 300 a fixed step of 0.02 s already carries
// the player's capsule through the field's edge, and from there positions grow until they overflow.
constexpr float MAX_PLAYER_SPEED = 100.0f;

constexpr const char* NO_NEGATIVE_COUNT = "a count of items cannot be negative";

// Zero amounts are left out instead of being listed: wheat 0 and flour 5 give the single entry
// (Flour, 5), and a row with neither gives an empty list.
std::vector<MasterData::ItemCount> RequiredItems(const Row& row) {
    std::vector<MasterData::ItemCount> items;
    const int32_t wheat = row.IntAtLeast("requiredWheat", 0, NO_NEGATIVE_COUNT);
    const int32_t flour = row.IntAtLeast("requiredFlour", 0, NO_NEGATIVE_COUNT);
    if (wheat > 0) items.emplace_back(ItemType::Wheat, wheat);
    if (flour > 0) items.emplace_back(ItemType::Flour, flour);
    return items;
}

std::string LoadResource(std::string_view resource) {
    return engine::Resources::LoadText(resource);
}

}  // namespace

// The loaders do not read each other's tables, so only the final check depends on the order: it
// compares the targets with the mill, pizza factory and player tables. A throw from one loader
// skips the ones after it.
void MasterData::Load() {
    LoadStages();
    LoadPlayerGrades();
    LoadMillGrades();
    LoadPizzasFactoryGrades();
    LoadFactoryShopGradeUpTargets();
    CheckFactoryShopTargetsAgainstGrades();
}

// Fetches the text and hands it to the overload that takes JSON, so both ways in share the same
// checks. The temporary string lives until that call returns, which keeps the string_view valid.
// The four loaders below work the same way.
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

namespace {

// A pizza factory asks for the stage's toppings slot by slot and bakes once every slot in use is
// filled: a topping after an empty slot, or one kind in two slots, would be taken in and never
// baked. The slots in use come first, each a different kind.
void CheckToppingSlots(const Row& row, const MasterData::ToppingSlots& slots) {
    static constexpr const char* FIELDS[3] = {"topping01", "topping02", "topping03"};
    // Starts at the second slot because the first has none before it. A stage with three empty
    // slots passes.
    for (size_t k = 1; k < slots.size(); ++k) {
        if (slots[k] == ItemType::Topping0) continue;
        // Looking one slot back is enough, since a slot in use has already passed the same test.
        // Empty, A, B fails at the second slot; A, empty, B fails at the third.
        if (slots[k - 1] == ItemType::Topping0) {
            row.FailRange(std::string(FIELDS[k]) + " follows an empty slot: a stage's toppings fill its slots from " +
                          FIELDS[0]);
        }
        // Every earlier slot is in use by now, so a match is a real duplicate and never a pair of
        // empty slots.
        for (size_t j = 0; j < k; ++j) {
            if (slots[j] == slots[k]) {
                row.FailRange(std::string(FIELDS[k]) + " repeats the topping of " + FIELDS[j] +
                              ": each slot holds a different topping");
            }
        }
    }
}

// The make-pizza game finishes a slot in use when its count of pieces is placed; a slot in use
// that asks for none could never be finished, and the field game would never start.
void CheckToppingPieces(const Row& row, const MasterData::ToppingSlots& slots, const MasterData::ToppingCounts& pieces) {
    static constexpr const char* SLOT_FIELDS[3] = {"topping01", "topping02", "topping03"};
    static constexpr const char* COUNT_FIELDS[3] = {"toppingCount01", "toppingCount02", "toppingCount03"};
    for (size_t k = 0; k < slots.size() && k < pieces.size(); ++k) {
        // A missing count was read as 0, so it fails here if its slot holds a topping. The count
        // of an empty slot is not looked at.
        if (slots[k] != ItemType::Topping0 && pieces[k] < 1) {
            row.FailRange(std::string(COUNT_FIELDS[k]) + " " + std::to_string(pieces[k]) + " must be 1 or more: " +
                          SLOT_FIELDS[k] + " holds a topping, and the kitchen finishes a slot when its pieces are placed");
        }
    }
}

}  // namespace

void MasterData::LoadStages(std::string_view jsonText) {
    const Json document = ParseDocument(STAGES_RESOURCE, jsonText);
    const std::vector<Row> rows = KeptRows(STAGES_RESOURCE, document, "stageNumber", false);
    RequireRows(STAGES_RESOURCE, rows.size(), "stage", "stageNumber");
    // Known before any row is checked, because pizza and appearance numbers may refer to stage
    // rows further down.
    const int32_t stageCount = static_cast<int32_t>(rows.size());

    struct SlotFields {
        const char* pizzaNumber;
        const char* appearanceNumber;
        const char* salesGoal;
        const char* requiredWheat;
        const char* requiredFlour;
    };
    static constexpr SlotFields SLOT_FIELDS[4] = {
        {"pizzasNumber01", "appearanceNumber01", "salesGoalPizzas01", "requiredWheat01", "requiredFlour01"},
        {"pizzasNumber02", "appearanceNumber02", "salesGoalPizzas02", "requiredWheat02", "requiredFlour02"},
        {"pizzasNumber03", "appearanceNumber03", "salesGoalPizzas03", "requiredWheat03", "requiredFlour03"},
        {"pizzasNumber04", "appearanceNumber04", "salesGoalPizzas04", "requiredWheat04", "requiredFlour04"},
    };

    // Every row appends exactly one entry to each of these lists, which is what lets one stage
    // index address them all.
    std::vector<std::vector<SalesGoalPair>> salesGoalOfStage;
    std::vector<int32_t> factorieOfStage;
    std::vector<std::vector<ToppingSlots>> toppingOfStage;
    std::vector<std::vector<ToppingCounts>> toppingCountOfStage;
    std::vector<std::vector<GardenCounts>> gardenCountOfStage;
    std::vector<std::vector<PizzaDefinition>> pizzasOfStage;
    std::vector<int32_t> stageNumberOfStage;

    for (const Row& row : rows) {
        stageNumberOfStage.push_back(row.Int("stageNumber"));
        std::vector<SalesGoalPair> salesGoal;
        std::vector<PizzaDefinition> pizzas;
        for (const SlotFields& slot : SLOT_FIELDS) {
            // 0 is an empty slot. A pizza index reads the toppings of the stage row at that index
            // (that row defines the kind) and indexes every per-pizza table.
            const int32_t pizzaNumber = row.IntAtLeast(slot.pizzaNumber, 0, "0 is an empty slot");
            // Two separate limits apply. With 6 stage rows, 11 is refused here as no pizza kind,
            // while 7 is a valid kind but is refused below because no stage row defines its
            // toppings.
            if (pizzaNumber > ItemTypeExtension::PIZZA_TYPE_COUNT) {
                row.FailRange(std::string(slot.pizzaNumber) + " " + std::to_string(pizzaNumber) +
                              " is not a pizza kind (1 to " + std::to_string(ItemTypeExtension::PIZZA_TYPE_COUNT) +
                              ")");
            }
            if (pizzaNumber > stageCount) {
                row.FailRange(std::string(slot.pizzaNumber) + " " + std::to_string(pizzaNumber) +
                              " has no stage row for its toppings (" + std::to_string(stageCount) + " stage rows)");
            }
            // An empty slot becomes -1, which the factory count below uses as its end marker.
            const int32_t pizzaIndex = pizzaNumber - 1;
            // Empty slots are appended too, so a goal's position in the list stays equal to its
            // slot.
            salesGoal.emplace_back(pizzaIndex, row.IntAtLeast(slot.salesGoal, 0, "a goal counts pizzas to sell"));
            // The costs are read for empty slots as well, so a negative one is refused even where
            // it goes unused.
            const int32_t wheat = row.IntAtLeast(slot.requiredWheat, 0, NO_NEGATIVE_COUNT);
            const int32_t flour = row.IntAtLeast(slot.requiredFlour, 0, NO_NEGATIVE_COUNT);
            if (pizzaNumber >= 1) {
                // The look is the pizza decorated in that stage, one record per stage row.
                const int32_t appearance = row.Int(slot.appearanceNumber);
                if (appearance < 1 || appearance > stageCount) {
                    row.FailRange(std::string(slot.appearanceNumber) + " " + std::to_string(appearance) +
                                  " is not a stage (1 to " + std::to_string(stageCount) + ")");
                }
                // Empty slots are skipped here, so positions in this list need not match slots.
                // Pizza numbers 2, 0, 5, 0 give indices 1 and 4 here, but 1, -1, 4, -1 in the
                // sales goals before trimming.
                pizzas.push_back({pizzaIndex, appearance - 1, wheat, flour});
            }
        }
        int32_t factoryCount = 0;
        // Counts the slots in use up to the first empty one: pizza numbers 3, 1, 0, 0 give 2. This
        // has to run before the trim below, which can remove slots in use whose goal is 0. The
        // trim only shortens the end, so goals 10, 0, 5, 0 become 10, 0, 5.
        while (factoryCount < static_cast<int32_t>(salesGoal.size()) && salesGoal[factoryCount].first >= 0) {
            ++factoryCount;
        }
        while (!salesGoal.empty() && salesGoal.back().second < 1) salesGoal.pop_back();

        constexpr const char* NO_NEGATIVE_TOPPINGS = "a count of pieces cannot be negative";
        constexpr const char* NO_NEGATIVE_GARDENS = "a count of gardens cannot be negative";
        salesGoalOfStage.push_back(std::move(salesGoal));
        factorieOfStage.push_back(factoryCount);
        const ToppingSlots toppings = {row.Topping("topping01"), row.Topping("topping02"), row.Topping("topping03")};
        // Runs before the piece counts are read, so a badly ordered or repeated topping is
        // reported ahead of a wrong count.
        CheckToppingSlots(row, toppings);
        toppingOfStage.push_back({toppings});
        const ToppingCounts pieces = {row.IntAtLeast("toppingCount01", 0, NO_NEGATIVE_TOPPINGS),
                                      row.IntAtLeast("toppingCount02", 0, NO_NEGATIVE_TOPPINGS),
                                      row.IntAtLeast("toppingCount03", 0, NO_NEGATIVE_TOPPINGS)};
        CheckToppingPieces(row, toppings, pieces);
        toppingCountOfStage.push_back({pieces});
        // The order is fixed because the array is read by position: wheat at 0, then topping slot
        // k at k.
        gardenCountOfStage.push_back({{row.IntAtLeast("wheatGardenCount", 0, NO_NEGATIVE_GARDENS),
                                       row.IntAtLeast("topping1GardenCount", 0, NO_NEGATIVE_GARDENS),
                                       row.IntAtLeast("topping2GardenCount", 0, NO_NEGATIVE_GARDENS),
                                       row.IntAtLeast("topping3GardenCount", 0, NO_NEGATIVE_GARDENS)}});
        pizzasOfStage.push_back(std::move(pizzas));
    }

    // Every row has passed by now. What remains is an integer copy and vector moves, which do not
    // throw, so the stage tables change together or not at all.
    _totalStageCount = stageCount;
    _salesGoalOfStage = std::move(salesGoalOfStage);
    _factorieOfStage = std::move(factorieOfStage);
    _toppingOfStage = std::move(toppingOfStage);
    _toppingCountOfStage = std::move(toppingCountOfStage);
    _gardenCountOfStage = std::move(gardenCountOfStage);
    _pizzasOfStage = std::move(pizzasOfStage);
    _stageNumberOfStage = std::move(stageNumberOfStage);
}

void MasterData::LoadPlayerGrades(std::string_view jsonText) {
    const Json document = ParseDocument(PLAYER_GRADES_RESOURCE, jsonText);
    const std::vector<Row> rows = KeptRows(PLAYER_GRADES_RESOURCE, document, "grade", false);
    RequireRows(PLAYER_GRADES_RESOURCE, rows.size(), "player grade", "grade");
    std::vector<float> speeds;
    std::vector<int32_t> maxStocks;
    for (const Row& row : rows) {
        // A missing speed reads as 0 and is refused here. The dividend of 1 also rules out speeds
        // so small that 1 / speed would be infinite.
        const float speed = row.PositiveFloat("speed", 1.0f, "a player who cannot move is stuck");
        if (speed > MAX_PLAYER_SPEED) {
            // Member cannot return null here: an absent speed reads as 0 and has already been
            // refused above.
            row.FailRange("speed " + Shown(*row.Member("speed")) + " must be at most " +
                          std::to_string(static_cast<int>(MAX_PLAYER_SPEED)) +
                          " (faster, a fixed step carries the player through the walls)");
        }
        speeds.push_back(speed);
        maxStocks.push_back(row.IntAtLeast("maxStocks", 1, "an empty backpack can carry nothing"));
    }
    _playerSpeedOfGrade = std::move(speeds);
    _playerMaxStocksOfGrade = std::move(maxStocks);
}

namespace {
// The tables of one facility's grade rows, built in locals so a failing load assigns nothing.
struct FacilityGradeTables {
    // The three lists run in parallel, one entry per kept row in ascending grade order, so the
    // same grade indexes each of them.
    std::vector<std::vector<MasterData::ItemCount>> required;
    std::vector<MasterData::StockLimits> maxStocks;
    std::vector<float> processCounts;
};

// Mill and pizza-factory grades share their rows; only how the source capacity fills the limits
// differs, which `sourceCapacity` decides.
template <class SourceCapacity>
FacilityGradeTables LoadFacilityGrades(std::string_view resource, const char* what, std::string_view jsonText,
                                       SourceCapacity sourceCapacity) {
    const Json document = ParseDocument(resource, jsonText);
    const std::vector<Row> rows = KeptRows(resource, document, "grade", false);
    RequireRows(resource, rows.size(), what, "grade");
    constexpr const char* NO_EMPTY_CAPACITY = "a capacity of 0 blocks the facility for good";
    FacilityGradeTables tables;
    for (const Row& row : rows) {
        tables.required.push_back(RequiredItems(row));
        // All limits start at 0, and those that sourceCapacity does not set stay there. For a mill
        // that means doughs and the three toppings.
        MasterData::StockLimits limits;
        // The capacity is checked before the callback sees it, so every limit derived from it is
        // at least 1.
        sourceCapacity(limits, row.IntAtLeast("maxStocksSource", 1, NO_EMPTY_CAPACITY));
        limits.processing = row.IntAtLeast("maxStocksProcessing", 1, NO_EMPTY_CAPACITY);
        limits.distributions = row.IntAtLeast("maxStocksDistribution", 1, NO_EMPTY_CAPACITY);
        tables.maxStocks.push_back(limits);
        // Facilities wait 60 / rate seconds per item, which must be a time.
        tables.processCounts.push_back(
            row.PositiveFloat("processCountPerMin", 60.0f, "a facility at this rate never finishes an item"));
    }
    return tables;
}
}  // namespace

void MasterData::LoadMillGrades(std::string_view jsonText) {
    FacilityGradeTables tables =
        LoadFacilityGrades(MILL_GRADES_RESOURCE, "mill grade", jsonText,
                           [](StockLimits& limits, int32_t source) { limits.sources = source; });
    _millRequiredContributionsToGrade = std::move(tables.required);
    _millMaxStocksOfGrade = std::move(tables.maxStocks);
    // The length of this list is what CheckFactoryShopTargetsAgainstGrades takes as the number of
    // mill grades.
    _millProcessCountPerMinOfGrade = std::move(tables.processCounts);
}

void MasterData::LoadPizzasFactoryGrades(std::string_view jsonText) {
    // One source capacity serves the flour and each of the three topping piles.
    FacilityGradeTables tables = LoadFacilityGrades(PIZZAS_FACTORY_GRADES_RESOURCE, "pizza factory grade", jsonText,
                                                    [](StockLimits& limits, int32_t source) {
                                                        // A maxStocksSource of 10 sets five separate limits
                                                        // of 10, not one total shared between them.
                                                        limits.sources = source;
                                                        limits.doughs = source;
                                                        limits.topping1 = source;
                                                        limits.topping2 = source;
                                                        limits.topping3 = source;
                                                    });
    _pizzasFactoryRequiredContributionsToGrade = std::move(tables.required);
    _pizzasFactoryMaxStocksOfGrade = std::move(tables.maxStocks);
    // As with the mill, the length of this list stands for the number of pizza factory grades in
    // the check across tables.
    _pizzasFactoryProcessCountPerMinOfGrade = std::move(tables.processCounts);
}

void MasterData::LoadFactoryShopGradeUpTargets(std::string_view jsonText) {
    const Json document = ParseDocument(FACTORY_SHOP_TARGETS_RESOURCE, jsonText);
    std::vector<FactoryShopTarget> targets;
    std::vector<int32_t> positions;
    // Targets stay in file order instead of being sorted by stage, so moving a row in the resource
    // changes the resulting list. RequireRows is not called, so an empty list is accepted.
    for (const Row& row : KeptRows(FACTORY_SHOP_TARGETS_RESOURCE, document, "minStageNumber", true)) {
        FactoryShopTarget target;
        // KeptRows passes only keys of 1 or more, so this index is never negative.
        target.minStageIndex = MinusOne(row.Int("minStageNumber"));
        target.requiredItems = RequiredItems(row);
        target.target = row.Target("target");
        // A missing targetGrade reads as 0 and is stored as -1. That is accepted here; the check
        // across tables refuses it only for the two maximum-grade targets, which use the value.
        target.targetGrade = MinusOne(row.Int("targetGrade"));
        target.isPrior = row.Bool("isPrior");
        targets.push_back(std::move(target));
        // Grows in step with targets, entry for entry, so a later message can still name the file
        // row.
        positions.push_back(row.Position());
    }
    _factoryShopGradeUpTargets = std::move(targets);
    _factoryShopTargetRows = std::move(positions);
}

// Uses only the static tables, so its result is meaningful once the targets and the three grade
// resources are loaded. It changes nothing: a failure throws with the tables already assigned.
void MasterData::CheckFactoryShopTargetsAgainstGrades() {
    // A raised maximum grade is later read as a row of the facility's grade tables, and the player
    // steps set grades 1 and 2 of the player.
    struct GradeNeed {
        GradeUpTarget target;
        std::string_view resource;
        size_t gradeCount;
        bool usesTargetGrade;
        int32_t playerGrade;  // 0-based grade the step sets when !usesTargetGrade
    };
    // Targets without an entry here, such as BuildMill or AddWorker, pass unchecked whatever their
    // targetGrade. PlayerGrade2 needs index 1, so at least two player grade rows, and PlayerGrade3
    // needs three.
    const GradeNeed NEEDS[] = {
        {GradeUpTarget::MillMaxGrade, MILL_GRADES_RESOURCE, _millProcessCountPerMinOfGrade.size(), true, 0},
        {GradeUpTarget::PizzasFactoryMaxGrade, PIZZAS_FACTORY_GRADES_RESOURCE,
         _pizzasFactoryProcessCountPerMinOfGrade.size(), true, 0},
        {GradeUpTarget::PlayerGrade2, PLAYER_GRADES_RESOURCE, _playerSpeedOfGrade.size(), false, 1},
        {GradeUpTarget::PlayerGrade3, PLAYER_GRADES_RESOURCE, _playerSpeedOfGrade.size(), false, 2},
    };
    for (size_t i = 0; i < _factoryShopGradeUpTargets.size(); ++i) {
        const FactoryShopTarget& target = _factoryShopGradeUpTargets[i];
        for (const GradeNeed& need : NEEDS) {
            if (need.target != target.target) continue;
            const int64_t grade = need.usesTargetGrade ? target.targetGrade : need.playerGrade;
            // Both ends are tested. With 5 grade rows, a targetGrade of 5 in the file is index 4
            // and passes, 6 is index 5 and fails, and 0 is index -1 and fails.
            if (grade >= 0 && grade < static_cast<int64_t>(need.gradeCount)) continue;
            // Indices are turned back into the 1-based numbers of the resource, so the message
            // matches what stands in the file.
            const std::string where =
                std::string(FACTORY_SHOP_TARGETS_RESOURCE) + ": row " +
                std::to_string(i < _factoryShopTargetRows.size() ? _factoryShopTargetRows[i] : 0) +
                " (minStageNumber " + std::to_string(int64_t{target.minStageIndex} + 1) + "): ";
            const std::string has = std::string(need.resource) + " has " + std::to_string(need.gradeCount) + " rows";
            // A maximum-grade step is reported by the targetGrade its row asks for. A player step
            // is reported by target name, since its grade follows from the target and not from a
            // field.
            if (need.usesTargetGrade) {
                throw std::out_of_range(where + "targetGrade " + std::to_string(grade + 1) + " has no row (" + has +
                                        ")");
            }
            throw std::out_of_range(where + "target " + std::string(ToString(target.target)) + " needs grade " +
                                    std::to_string(grade + 1) + " (" + has + ")");
        }
    }
}

// Searches the same table as the stage loader, so both accept the same labels. With no row to
// refer to, the error names only the label.
ItemType MasterData::ToppingOfLabel(std::string_view label) {
    if (const std::optional<ItemType> type = FindTopping(label)) return *type;
    throw std::out_of_range("label: unknown topping label " + engine::QuoteForMessage(label));
}

// Accepts only the label texts of TARGET_LABELS. An enumerator name such as AddWorker is not a
// label and throws.
GradeUpTarget MasterData::TargetOfLabel(std::string_view label) {
    if (const std::optional<GradeUpTarget> target = FindTarget(label)) return *target;
    throw std::out_of_range("label: unknown target label " + engine::QuoteForMessage(label));
}
