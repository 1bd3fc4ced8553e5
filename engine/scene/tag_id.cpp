#include "engine/scene/tag_id.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

// Tags are a handful of names from the game's content; the table only grows. A deque keeps the
// names' addresses, which Name() hands out, fixed as it grows.
struct TagTable {
    std::mutex mutex;
    std::deque<std::string> names{std::string()};
    std::unordered_map<std::string_view, uint32_t> indices{{std::string_view(), 0u}};
};

TagTable& Table() {
    static TagTable table;
    return table;
}

}  // namespace

TagId::TagId(std::string_view name) {
    TagTable& table = Table();
    const std::lock_guard lock(table.mutex);
    if (const auto found = table.indices.find(name); found != table.indices.end()) {
        _index = found->second;
        return;
    }
    _index = static_cast<uint32_t>(table.names.size());
    const std::string& stored = table.names.emplace_back(name);
    table.indices.emplace(stored, _index);
}

const std::string& TagId::Name() const {
    TagTable& table = Table();
    const std::lock_guard lock(table.mutex);
    return table.names[_index];
}

}  // namespace engine
