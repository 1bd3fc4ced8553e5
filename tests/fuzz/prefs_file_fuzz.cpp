// The preference file as the game finds it in its data folder at start: any bytes in prefs.json.
// Opening the folder and loading the progress from it must never crash, and every value the file
// held must be in the file the game writes back, unchanged, when the folder is opened again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "core/item_type.h"
#include "engine/prefs/player_prefs.h"
#include "fuzz_support.h"
#include "store/permanent_store.h"

namespace {

// The file's members as JSON, when the preference store read the file; empty when it moved the file
// aside as unreadable (its values are kept in that file, untouched).
nlohmann::json MembersOf(const std::string& text, const std::filesystem::path& dir) {
    std::error_code error;
    if (std::filesystem::exists(dir / (std::string(engine::PlayerPrefs::FILE_NAME) + ".corrupt-1"), error)) {
        return nlohmann::json::object();
    }
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    fuzz_support::Require(!document.is_discarded() && document.is_object(), "a file that is not an object is moved aside");
    return document;
}

// A number is held as a float when it fits one; everything else comes back as it was in the file.
bool Kept(const std::string& key, const nlohmann::json& original) {
    if (original.is_number() && std::fabs(original.get<double>()) <= std::numeric_limits<float>::max()) {
        return engine::PlayerPrefs::GetFloat(key, -1.0f) == static_cast<float>(original.get<double>());
    }
    const nlohmann::json now = nlohmann::json::parse(engine::PlayerPrefs::GetJson(key), nullptr, false);
    return !now.is_discarded() && now == original;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    // The shipped scene's lengths; the save document target varies them.
    Store::PermanentStore::SetStageCount(5);
    Store::PermanentStore::SetPizzasFactoriesCount(2);
    Store::PermanentStore::SetToppingTypesCount(3);
    Store::PermanentStore::SetPizzasTypesCount(ItemTypeExtension::PIZZA_TYPE_COUNT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path dir = fuzz_support::ScratchDir() / "data";
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    std::filesystem::create_directories(dir);
    const std::string text(fuzz_support::Bytes(data, size));
    fuzz_support::WriteFile(dir / engine::PlayerPrefs::FILE_NAME, text);

    engine::PlayerPrefs::Open(dir);
    Store::PermanentStore store;
    store.LoadFromPlayerPrefs();
    store.Save();
    const bool saved = engine::PlayerPrefs::Save();
    const nlohmann::json members = MembersOf(text, dir);
    const std::string progress = store.ToJson().dump();
    engine::PlayerPrefs::Close();
    fuzz_support::Require(saved, "the preference file is written back");

    engine::PlayerPrefs::Open(dir);
    for (const auto& [key, value] : members.items()) {
        if (key == Store::PermanentStore::PlayerPrefsKey || key == Store::PermanentStore::UNREAD_PLAYER_PREFS_KEY) continue;
        fuzz_support::Require(Kept(key, value), "every value of the file is kept");
    }
    Store::PermanentStore reopened;
    reopened.LoadFromPlayerPrefs();
    fuzz_support::Require(reopened.ToJson().dump() == progress, "the progress reads back as it was saved");
    engine::PlayerPrefs::Close();
    return 0;
}
