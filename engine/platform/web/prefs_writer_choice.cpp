#include "engine/prefs/prefs_writer.h"

namespace engine {

// No threads in the page: the save is written in the frame, and the page's storage is synced
// before it counts as made.
std::unique_ptr<PrefsWriter> PrefsWriter::ForThisPlatform(const std::filesystem::path& file,
                                                          const std::filesystem::path& backup) {
    return Synchronous(file, backup);
}

}  // namespace engine
