// Item models and the two one-shot effects. Doughs and pizzas are dressed with the toppings the
// player placed in the make-pizza game, rebuilt piece by piece from the saved records.
#include <stdexcept>
#include <string>

#include "core/master_data.h"
#include "engine/platform/log.h"
#include "engine/render/particles.h"
#include "engine/scene/scene.h"
#include "game_objects/game/game.h"
#include "game_objects/items/factory_distribution.h"
#include "game_objects/items/pizza_complete.h"
#include "game_objects/items/topping.h"
#include "game_objects/items/pizza.h"
#include "store/permanent_store.h"

namespace {
// A slot container sits a little above the dough, and the recorded piece positions are in its units.
constexpr engine::Vector3 ANCHOR_LOCAL_POSITION{0.0f, 0.1f, 0.0f};
// Shrinks the pieces together with their offsets: a piece recorded at x = 0.5 sits 0.03 from the
// slot's centre in the item's own units.
constexpr float ANCHOR_LOCAL_SCALE = 0.06f;
}  // namespace

// The common path of every item model here. A missing template throws before anything is added to
// the scene, so a failed call leaves no half-made item behind.
engine::GameObject& Game::InstantiateFactoryDistribution(const engine::Prefab& prefab, engine::Transform* parent,
                                                         bool withCollider) {
    if (!prefab) throw std::logic_error("the scene gives the controller no template for this item");
    engine::GameObject& item = scene().Instantiate(prefab, parent);
    if (!withCollider) {
        // A template without this component is returned as built, with no warning, and keeps
        // whatever collider it has.
        if (auto* distribution = item.GetComponent<GameObjects::FactoryDistribution>()) distribution->DisableCollider();
    }
    return item;
}

engine::GameObject& Game::InstantiateWheatPackage(engine::Transform* parent, bool withCollider) {
    return InstantiateFactoryDistribution(wheatPackagePrefab, parent, withCollider);
}

// Two different failures can leave this method: an index outside the list is an out_of_range,
// while an unset template inside the list is the logic_error of InstantiateFactoryDistribution.
engine::GameObject& Game::InstantiateTopping(int toppingIndex, engine::Transform* parent, bool withCollider) {
    if (toppingIndex < 0 || toppingIndex >= static_cast<int>(carryTopingPrefabs.size())) {
        throw std::out_of_range("toppingIndex");
    }
    engine::GameObject& item = InstantiateFactoryDistribution(carryTopingPrefabs[toppingIndex], parent, withCollider);
    if (auto* topping = item.GetComponent<GameObjects::Topping>()) topping->TypeIndex = toppingIndex;
    return item;
}

// `appearance` picks both the stage whose first topping set names the pieces and the saved record
// that places them: appearance 1 reads entry 1 of each list. The result has one container per
// slot, even for slots left without pieces.
std::vector<engine::Ref<engine::GameObject>> Game::DressWithCreatedPizza(engine::GameObject& item, int appearance,
                                                                         bool active) {
    const auto& slots = MasterData::ToppingOfStage()[appearance].front();
    const auto& records = _permanentStore->createdPizzaList;
    // An appearance past the end of the saved list has no record; its containers are still made,
    // but stay empty.
    const Store::CreatedPizza* record =
        appearance >= 0 && appearance < static_cast<int>(records.size()) ? &records[appearance] : nullptr;
    const std::vector<Store::CreatedTopping>* pieces[Pizza::SLOT_COUNT] = {record ? &record->topping1 : nullptr,
                                                                           record ? &record->topping2 : nullptr,
                                                                           record ? &record->topping3 : nullptr};

    std::vector<engine::Ref<engine::GameObject>> anchors;
    for (int slot = 0; slot < Pizza::SLOT_COUNT; ++slot) {
        engine::GameObject& anchor =
            scene().CreateGameObject("Topping Slot " + std::to_string(slot + 1), &item.transform());
        anchor.transform().SetLocalPosition(ANCHOR_LOCAL_POSITION);
        anchor.transform().SetLocalScale(engine::Vector3::One() * ANCHOR_LOCAL_SCALE);
        // Added before the checks below can skip the slot, so that position i in the result is
        // slot i whichever slots are empty.
        anchors.emplace_back(anchor);
        // An empty slot of that stage gets no pieces, whatever its record holds.
        const int topping = ItemTypeExtension::GetToppingIndex(slots[slot]);
        if (topping < 0 || !pieces[slot]) continue;
        // Costs this slot its pieces but not the item: the other slots are still dressed.
        if (topping >= static_cast<int>(topingPrefabs.size()) || !topingPrefabs[topping]) {
            engine::log::Warning("no topping piece template for topping index {}", topping);
            continue;
        }
        for (const Store::CreatedTopping& piece : *pieces[slot]) {
            engine::GameObject& model = scene().Instantiate(topingPrefabs[topping], &anchor.transform());
            model.transform().SetLocalPosition({piece.posX, piece.posY, piece.posZ});
            model.transform().SetLocalRotation(engine::Quaternion::Euler(piece.rotaX, piece.rotaY, piece.rotaZ));
        }
    }
    // Hidden once filled, so the pieces are built (and awakened) like any other model.
    if (!active) {
        for (const auto& anchor : anchors) {
            if (anchor) anchor->SetActive(false);
        }
    }
    return anchors;
}

// The dough comes back undressed. Only a callback is left on it, so a dough that never shows a
// topping never pays for building the pieces.
engine::GameObject& Game::InstantiateFlour(engine::Transform* parent, bool withCollider) {
    engine::GameObject& dough = InstantiateFactoryDistribution(flourPrefab, parent, withCollider);
    Pizza* pizza = dough.GetComponent<Pizza>();
    if (pizza) {
        pizza->ToppingTransformList.clear();
        pizza->ToppingTypeList.clear();
    }
    // Entry i holds, hidden, the toppings of the stage's i-th pizza kind, built when the factory that
    // bakes the dough first shows one of them.
    if (pizza) {
        // The list was cleared above, so this leaves one fresh entry per pizza kind of the stage;
        // without the clear, entries carried by the template would survive the resize.
        pizza->ToppingTransformList.resize(MasterData::PizzasOfStage()[_stageIndex].size());
        // The callback runs later, when the controller or the dough may be gone, so it holds
        // references it can test and its own copy of the stage number.
        pizza->DressForKind = [game = engine::Ref<Game>(this), dough = engine::Ref<Pizza>(pizza),
                               stage = _stageIndex](int index) {
            std::vector<engine::Ref<engine::GameObject>> anchors;
            const auto& definitions = MasterData::PizzasOfStage()[stage];
            if (!game || !dough || index < 0 || index >= static_cast<int>(definitions.size())) return anchors;
            // `index` is a position in the stage's definitions, not a pizza index as
            // InstantiatePizza takes.
            const int appearance = definitions[static_cast<size_t>(index)].appearanceIndex;
            return game->DressWithCreatedPizza(dough->gameObject(), appearance, false);
        };
        // Leaving out Topping0 closes the gaps, so a position in this list need not be a slot
        // number: a type, Topping0 and another type give two entries, 0 and 1.
        for (ItemType topping : _toppingTypeList) {
            if (topping != ItemType::Topping0) pizza->ToppingTypeList.push_back(topping);
        }
    }
    return dough;
}

// Every kind is built from the first template; the kinds differ by their dressing and the two
// indices written at the end.
engine::GameObject& Game::InstantiatePizza(int pizzaIndex, engine::Transform* parent, bool withCollider) {
    if (pizzaPrefabs.empty()) throw std::logic_error("the scene gives the controller no pizza template");
    int appearance = 0;
    for (const auto& definition : MasterData::PizzasOfStage()[_stageIndex]) {
        // Matches by the definition's own index, not by its position. Should two definitions share
        // an index, the later one decides.
        if (definition.pizzasIndex == pizzaIndex) appearance = definition.appearanceIndex;
    }
    engine::GameObject& item = InstantiateFactoryDistribution(pizzaPrefabs.front(), parent, withCollider);
    DressWithCreatedPizza(item, appearance, true);
    if (auto* complete = item.GetComponent<GameObjects::PizzaComplete>()) {
        complete->TypeIndex = pizzaIndex;
        complete->AppearanceIndex = appearance;
    }
    return item;
}

void Game::SetCreatedPizza(const Store::CreatedPizza& createdPizza) {
    // The stage being played: after a clear the store's index has already moved on.
    auto& records = _permanentStore->createdPizzaList;
    // The list is never grown here: a stage without an entry drops the new look.
    if (_stageIndex < 0 || _stageIndex >= static_cast<int>(records.size())) return;
    // Models already dressed keep their old pieces. Later pizzas, and doughs whose callback has
    // yet to run, read this record.
    records[static_cast<size_t>(_stageIndex)] = createdPizza;
}

void Game::PlayEffectAt(const engine::Prefab& prefab, engine::Vector3 position) {
    if (!prefab) return;
    engine::GameObject& effect = scene().Instantiate(prefab, nullptr);
    // Placed before it is played, so that the particles start from the right spot; with no parent,
    // the effect stays there.
    effect.transform().SetPosition(position);
    if (auto* particles = effect.GetComponent<engine::ParticleSystem>()) particles->Play();
}

// The sound does not depend on the template: a scene without the particle effect still plays it.
void Game::PlayActivatedEffectAt(engine::Vector3 position) {
    PlayEffectAt(activatedParticle, position);
    engine::Audio::Play(_builtSound);
}
void Game::PlayGradeUpEffectAt(engine::Vector3 position) {
    PlayEffectAt(gradeUpParticle, position);
    engine::Audio::Play(_gradeUpSound);
}
