#pragma once
// The screen panel of what the player carries: wheat and flour always, and the stage's pizza and
// topping kinds in the order the controller gives them. It holds no game state of its own.
// A row at zero is small: no pill behind it, its count dimmed (at `emptyRowAlpha`) beside the icon
// and the row `emptyRowHeight` tall, so the kinds carried stand out and the world beside and under
// the column shows (the mill and the first factory stand at the top left).
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "store/player_state.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace GameObjects {

class PlayerStockPanel : public engine::Component {
public:
    // Each container holds an icon and a label among its descendants; the first label found is
    // the one written.
    engine::Ref<engine::GameObject> wheatContainer;
    engine::Ref<engine::GameObject> flourContainer;
    std::vector<engine::Ref<engine::GameObject>> pizzaContainers;    // by pizza index
    std::vector<engine::Ref<engine::GameObject>> toppingContainers;  // by topping index
    float emptyRowAlpha = 0.4f;
    float emptyRowHeight = 0.0f;  // 0: a row at zero keeps its height

    // Hides every pizza container, then shows the listed ones last among their siblings, in list
    // order, so the layout follows the list. An index without a container is skipped.
    void SetActivePizzaIndices(const std::vector<int>& pizzaIndices);
    void SetActiveToppingIndices(const std::vector<int>& toppingIndices);
    // Each count with the locale's group separator; labels of kinds not shown are left alone.
    void UpdateDisplayTexts(const Store::PlayerStock& stock);

    const std::vector<int>& PizzaIndices() const { return _pizzaIndices; }
    const std::vector<int>& ToppingIndices() const { return _toppingIndices; }

protected:
    // Shows the same kinds again after the panel was hidden.
    void OnEnable() override;

private:
    // A row's label and background at full strength, to dim and restore.
    struct RowLook {
        engine::Ref<engine::Image> background;
        engine::Ref<engine::RectTransform> row;
        float backgroundAlpha = 1.0f;
        float labelAlpha = 1.0f;
        float height = 0.0f;
    };
    void Write(const engine::Ref<engine::Text>& label, int32_t count);
    void WriteListed(const std::vector<engine::Ref<engine::Text>>& labels, const std::vector<int>& indices,
                     const std::vector<int32_t>& counts);

    std::unordered_map<const engine::Text*, RowLook> _looks;
    engine::Ref<engine::Text> _wheatText;
    engine::Ref<engine::Text> _flourText;
    std::vector<engine::Ref<engine::Text>> _pizzaTexts;
    std::vector<engine::Ref<engine::Text>> _toppingTexts;
    std::vector<int> _pizzaIndices;
    std::vector<int> _toppingIndices;
};

}  // namespace GameObjects
