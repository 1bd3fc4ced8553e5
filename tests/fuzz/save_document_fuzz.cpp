// The save document as the store reads it from the preference store: any text under the
// "PermanentStore" key. Loading must never crash, whatever it holds, and what it keeps must survive
// a save and a load unchanged (a second load that differs would lose progress on the next start).
// The first byte picks the scene's list lengths, so that saves from a larger or smaller scene are
// read as well.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/item_type.h"
#include "engine/prefs/player_prefs.h"
#include "fuzz_support.h"
#include "store/permanent_store.h"

namespace {

void SetListLengths(uint8_t choice) {
    Store::PermanentStore::SetStageCount(choice & 0x7);
    Store::PermanentStore::SetPizzasFactoriesCount((choice >> 3) & 0x3);
    Store::PermanentStore::SetToppingTypesCount((choice >> 5) & 0x3);
    Store::PermanentStore::SetPizzasTypesCount((choice & 0x80) ? ItemTypeExtension::PIZZA_TYPE_COUNT : 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SetListLengths(data[0]);
    const std::string document(fuzz_support::Bytes(data + 1, size - 1));

    // No folder is open: the preference store lives in memory, as before the game opens its data folder.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetString(Store::PermanentStore::PlayerPrefsKey, document);

    Store::PermanentStore first;
    first.LoadFromPlayerPrefs();
    const std::string kept = first.ToJson().dump();
    first.Save();

    Store::PermanentStore second;
    second.LoadFromPlayerPrefs();
    fuzz_support::Require(second.ToJson().dump() == kept, "a loaded save reads back the same after saving it");
    fuzz_support::Require(first.stageIndex >= 0 && first.stageIndex < std::max(Store::PermanentStore::StageCount(), 1),
                          "the loaded stage index names a stage");
    return 0;
}
