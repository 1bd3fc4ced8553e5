#include <system_error>

#include "engine/platform/log.h"
#include "engine/prefs/prefs_writer.h"

namespace engine {

// The desktop writes on a thread of its own, so a frame never waits for the disk's syncs.
std::unique_ptr<PrefsWriter> PrefsWriter::ForThisPlatform(const std::filesystem::path& file,
                                                          const std::filesystem::path& backup) {
    // A thread that cannot start (no address space left for its stack, a process limit) must not
    // cost the player the save: the frame then writes it itself, as the browser's build does.
    try {
        return Threaded(file, backup);
    } catch (const std::system_error& e) {
        log::Warning("saves are written in the frame: the writer's thread did not start ({})", e.what());
        return Synchronous(file, backup);
    }
}

}  // namespace engine
