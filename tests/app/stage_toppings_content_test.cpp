// Stage rows whose topping slots the make-pizza kitchen could never finish stop the program at
// start-up with exit 2, naming the resource, the row and the field, before anything is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::RunGame;

struct ToppingRowCase {
    const char* name;
    const char* field;
    nlohmann::json value;
    const char* message;  // part of the refusal
};

void PrintTo(const ToppingRowCase& c, std::ostream* out) {
    *out << c.name;
}

class StageToppingsContent : public ::testing::TestWithParam<ToppingRowCase> {
protected:
    testing_support::TempDir data;
};

TEST_P(StageToppingsContent, IsRefusedAtStartUpNamingTheRowAndTheField) {
    const ToppingRowCase& c = GetParam();
    const fs::path resources = data.Path() / "content";
    fs::copy(fs::path(CRUSTLINE_SOURCE_DIR) / "resources", resources, fs::copy_options::recursive);
    const fs::path stages = resources / "TextAssets/Master/stages.json";
    auto doc = nlohmann::json::parse(ReadFile(stages));
    // The row of the third stage uses two slots: tomatoes and cheese.
    auto& row = doc["payload"][2];
    const int stageNumber = row["stageNumber"];
    row[c.field] = c.value;
    std::ofstream(stages) << doc.dump();

    const auto r = RunGame("--headless --seconds 1 --data-dir " + data.Str() + " --resources " + resources.string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("TextAssets/Master/stages"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("stageNumber " + std::to_string(stageNumber)), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(data.Path() / "prefs.json")) << "nothing saved";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StageToppingsContent,
    ::testing::Values(
        // The kitchen would tag one selector twice and the other slot could never be finished.
        ToppingRowCase{"SameToppingInTwoSlots", "topping02", "トマト", "topping02 repeats the topping of topping01"},
        ToppingRowCase{"SlotInUseWithNoPieces", "toppingCount02", 0, "toppingCount02 0 must be 1 or more"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
