#include "game_objects/harvest/garden.h"

#include "core/scene_names.h"

namespace GameObjects {

void Garden::Start() {
    _containsWheat.clear();
    std::vector<engine::Transform*> stack{&transform()};
    while (!stack.empty()) {
        engine::Transform* node = stack.back();
        stack.pop_back();
        for (engine::Transform* child : node->Children()) {
            if (child->gameObject().Tag() == Tags::WHEAT) {
                _containsWheat.emplace_back(child->gameObject());
            } else {
                stack.push_back(child);
            }
        }
    }
}

}  // namespace GameObjects
