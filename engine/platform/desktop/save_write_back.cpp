#include "engine/prefs/save_write_back.h"

#include "engine/prefs/player_prefs.h"

namespace engine {

// The file is lasting once the writer's durable replace has synced it and its folder.
SaveWriteBack SaveWriteBackNow() { return PlayerPrefs::WriteBack(); }

}  // namespace engine
