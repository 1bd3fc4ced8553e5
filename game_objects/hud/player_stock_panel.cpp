/*
 * Shows the carried stock as rows of icon and count, dimming the rows that stand at zero. Enabling
 * looks up the labels inside the containers and reapplies the chosen pizza and topping kinds.
 * UpdateDisplayTexts then writes the figures through Write, which keeps each label's original look
 * so that a row can return to it.
 */
#include "game_objects/hud/player_stock_panel.h"

#include "engine/resources/strings.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace GameObjects {

namespace {
engine::Text* LabelOf(const engine::Ref<engine::GameObject>& container) {
    return container ? container->GetComponentInChildren<engine::Text>(true) : nullptr;
}

// Hides every container, then shows the listed ones in list order. Each is moved behind its
// siblings in turn, so {2, 0} puts 2 before 0; an index named twice ends up at its last mention.
void ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& containers, const std::vector<int>& indices) {
    for (const auto& container : containers) {
        if (container) container->SetActive(false);
    }
    for (const int index : indices) {
        if (index < 0 || index >= static_cast<int>(containers.size())) continue;
        const auto& container = containers[static_cast<size_t>(index)];
        if (!container) continue;
        container->SetActive(true);
        container->transform().SetAsLastSibling();
    }
}

}  // namespace

void PlayerStockPanel::Write(const engine::Ref<engine::Text>& label, int32_t count) {
    if (!label) return;
    label->SetText(engine::Strings::GroupNumber(count));
    // The scene's look is saved on the first write, before anything below changes it. Later writes
    // scale from that saved value: a label alpha of 0.8 with an empty alpha of 0.5 gives 0.4 every
    // time, where scaling the current alpha would fade it further on each call.
    auto [at, added] = _looks.try_emplace(label.Get());
    RowLook& look = at->second;
    if (added) {
        // The row is the container the label sits in: its own image is the background.
        engine::Transform* row = label->transform().Parent();
        if (row) look.background = row->gameObject().GetComponent<engine::Image>();
        if (row) look.row = row->gameObject().GetComponent<engine::RectTransform>();
        look.backgroundAlpha = look.background ? look.background->color.a : 1.0f;
        look.labelAlpha = label->color.a;
        look.height = look.row ? look.row->sizeDelta.y : 0.0f;
    }
    const bool empty = count == 0;
    label->color.a = look.labelAlpha * (empty ? emptyRowAlpha : 1.0f);
    // The count stands by the icon on a row at zero, at the pill's right end otherwise.
    label->alignment = empty ? engine::TextAlign::Left : engine::TextAlign::Right;
    // With no pill behind it, a halo keeps the figure readable over a roof.
    label->effect = empty ? engine::TextEffect::Outline : engine::TextEffect::None;
    if (look.background) look.background->color.a = empty ? 0.0f : look.backgroundAlpha;
    // An empty height of 0 or less leaves the row's height alone.
    if (look.row && emptyRowHeight > 0.0f) look.row->sizeDelta.y = empty ? emptyRowHeight : look.height;
}

void PlayerStockPanel::WriteListed(const std::vector<engine::Ref<engine::Text>>& labels,
                                   const std::vector<int>& indices, const std::vector<int32_t>& counts) {
    for (const int index : indices) {
        if (index < 0 || index >= static_cast<int>(labels.size())) continue;
        // A stock list shorter than the kinds shown reads as none carried.
        const int32_t count = index < static_cast<int>(counts.size()) ? counts[static_cast<size_t>(index)] : 0;
        Write(labels[static_cast<size_t>(index)], count);
    }
}

void PlayerStockPanel::OnEnable() {
    _wheatText = LabelOf(wheatContainer);
    _flourText = LabelOf(flourContainer);
    _pizzaTexts.clear();
    // A container without a label still adds an entry, so a kind's index finds the same place in
    // both lists.
    for (const auto& container : pizzaContainers) _pizzaTexts.emplace_back(LabelOf(container));
    _toppingTexts.clear();
    for (const auto& container : toppingContainers) _toppingTexts.emplace_back(LabelOf(container));
    // Copies: each call stores its argument over the list it was given.
    SetActiveToppingIndices(std::vector<int>(_toppingIndices));
    SetActivePizzaIndices(std::vector<int>(_pizzaIndices));
}

void PlayerStockPanel::SetActivePizzaIndices(const std::vector<int>& pizzaIndices) {
    _pizzaIndices = pizzaIndices;
    ShowOnly(pizzaContainers, _pizzaIndices);
}

void PlayerStockPanel::SetActiveToppingIndices(const std::vector<int>& toppingIndices) {
    _toppingIndices = toppingIndices;
    ShowOnly(toppingContainers, _toppingIndices);
}

// Only listed pizzas and toppings are written. A kind left out keeps its old figure while hidden,
// so after a change of the lists this has to run again before the rows are right.
void PlayerStockPanel::UpdateDisplayTexts(const Store::PlayerStock& stock) {
    Write(_wheatText, stock.wheat);
    Write(_flourText, stock.flour);
    WriteListed(_pizzaTexts, _pizzaIndices, stock.pizzas);
    WriteListed(_toppingTexts, _toppingIndices, stock.topping);
}

}  // namespace GameObjects
