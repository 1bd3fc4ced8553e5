#pragma once
// A single row of what a contribution still needs: wheat, flour or a pizza, and a grouped count.
#include <vector>

#include "core/item_type.h"
#include "engine/scene/component.h"

namespace engine {
class Text;
}

namespace GameObjects {

class ContributionRequiredCount : public engine::Component {
public:
    engine::Ref<engine::GameObject> iconWheat;
    engine::Ref<engine::GameObject> iconFlour;
    std::vector<engine::Ref<engine::GameObject>> iconsPizza;  // by pizza index
    engine::Ref<engine::Text> countText;

    // Any kind but wheat and flour is shown by its pizza icon; a kind without one shows no icon.
    void Show(ItemType itemType, int count);
    void Hide();
};

}  // namespace GameObjects
