#pragma once
// A game object's tag as a small number: each name is interned once, where it is set or resolved,
// so the comparisons made every physics step compare integers rather than strings.
//
//   static const engine::TagId WHEAT{"Wheat"};  // resolved once
//   if (object.CompareTag(WHEAT)) ...
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TagId {
public:
    // The empty tag: an object that was never tagged.
    TagId() = default;
    // The id of `name`, interned on first use (the same name gives the same id, process-wide).
    explicit TagId(std::string_view name);

    const std::string& Name() const;
    bool operator==(const TagId&) const = default;

private:
    uint32_t _index = 0;
};

}  // namespace engine
