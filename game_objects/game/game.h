#pragma once
// The scene's game controller and hub. It loads master data and progress when it is created, sets
// up the stage (topping slots, pizza factories, gardens, floor), runs the opening (make-pizza panel,
// then the start panel), checks the sales goal every frame and clears the stage, saves every
// second and on pause, and owns the camera switching and the short focus moves.
//
// Its code is split by concern: game.cpp (creation, start, saving, the state document),
// stage_flow.cpp (gardens, facilities of the stage, sales goal, clearing), cameras.cpp (camera
// switching and focus moves), spawning.cpp (item models, their decorations, the two effects).
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/item_type.h"
#include "engine/audio/audio.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "game_objects/contract/camera_focus.h"
#include "game_objects/contract/item_spawner.h"
#include "game_objects/contract/sales_board.h"
#include "game_objects/contract/stage_map.h"

namespace engine {
class VirtualCamera;
class GameObject;
class Scene;
}  // namespace engine

namespace Store {
class PermanentStore;
struct CreatedPizza;
}  // namespace Store

namespace GameObjects {
class PlayerMove;
class PizzasFactory;
class MakePizzaPanel;
class GameStartPanel;
class GameClearPanel;
class BaseFactory;
}  // namespace GameObjects

using SalesGoal = std::vector<std::pair<int, int>>;                // (pizza index, goal)
using RequiredItemCounts = std::vector<std::pair<ItemType, int>>;  // (item, remaining)

// The folders below game/ reach the controller through the narrow interfaces it implements
// (game_objects/contract/), never through this header.
class Game : public engine::Component,
             public GameObjects::StageMap,
             public GameObjects::ItemSpawner,
             public GameObjects::CameraFocus,
             public GameObjects::SalesBoard {
public:
    static constexpr int REQUIRED_FLOUR_COUNT_IN_STAGE_1 = 3;
    static constexpr int CAMERA_PRIORITY_LIVE = 100;
    static constexpr float FOCUS_CALLBACK_DELAY = 1.5f;
    // Game time played in this data folder over every run, saved beside the progress in the same
    // write, so that a saved document tells how far into play it was taken.
    static constexpr const char* PLAYED_SECONDS_PREFS_KEY = "PlayedSeconds";

    // --- scene-set references ---
    engine::Ref<engine::VirtualCamera> mainCamera;
    engine::Ref<engine::VirtualCamera> facilityFocusCamera;
    engine::Ref<engine::VirtualCamera> makePizzaCamera;
    engine::Ref<engine::VirtualCamera> makePizzaCamera2;
    engine::Ref<engine::VirtualCamera> makePizzaCamera3;
    engine::Ref<GameObjects::PlayerMove> playerMove;
    engine::Ref<engine::GameObject> clearStageEffect;
    engine::Ref<engine::GameObject> clearStageEffectStage1;

    engine::Prefab wheatPackagePrefab;
    engine::Prefab flourPrefab;
    std::vector<engine::Prefab> carryTopingPrefabs;  // by topping index
    std::vector<engine::Prefab> pizzaPrefabs;
    std::vector<engine::Prefab> topingPrefabs;  // decoration pieces, by topping index
    engine::Prefab activatedParticle;
    engine::Prefab gradeUpParticle;
    engine::Prefab tractorPrefab;

    engine::Ref<engine::GameObject> factoryShop;
    engine::Ref<engine::GameObject> pizzaShop;
    engine::Ref<engine::GameObject> mill;
    std::vector<engine::Ref<GameObjects::PizzasFactory>> pizzaFactories;  // position = factory index
    engine::Ref<engine::GameObject> minecartController;
    engine::Ref<engine::GameObject> workerController;
    std::vector<engine::Ref<engine::GameObject>> WheatGardens;
    std::vector<engine::Ref<engine::GameObject>> ToppingGardens;  // one per topping slot
    std::vector<engine::Ref<engine::GameObject>> Topping1Gardens;
    std::vector<engine::Ref<engine::GameObject>> Topping2Gardens;
    std::vector<engine::Ref<engine::GameObject>> Topping3Gardens;
    std::vector<engine::Ref<engine::GameObject>> stageFloors;
    engine::Ref<GameObjects::GameStartPanel> gameStartPanel;
    engine::Ref<GameObjects::MakePizzaPanel> makePizzaPanel;
    engine::Ref<GameObjects::GameClearPanel> gameClearPanel;
    // Shown and hidden with the stage's opening and its goal.
    engine::Ref<engine::GameObject> salesGoalBalloon;
    engine::Ref<engine::GameObject> stockPanel;

    // The scene's controller (the component on the object tagged as the controller), or null.
    // Behaviours look it up once, when they start.
    static Game* Find(const engine::Scene& scene);

    // --- read by other parts ---
    engine::GameObject* ActiveGarden() const override { return _activeGarden.Get(); }
    void SetActiveGarden(engine::GameObject* garden) { _activeGarden = garden; }
    engine::GameObject* FactoryShop() const override { return factoryShop.Get(); }
    engine::GameObject* PizzasShop() const override { return pizzaShop.Get(); }
    engine::GameObject* Mill() const override { return mill.Get(); }
    // The facility behaviour on the mill and on factory `index`; null when the scene lacks it.
    GameObjects::BaseFactory* MillFactory() const override;
    GameObjects::BaseFactory* PizzasFactoryAt(int index) const override;
    int PizzasFactoryCount() const override { return static_cast<int>(pizzaFactories.size()); }
    int PizzaIndexOfFactory(int index) const override;
    const std::vector<engine::Ref<GameObjects::PizzasFactory>>& PizzasFactories() const { return pizzaFactories; }
    engine::GameObject* MinecartController() const override { return minecartController.Get(); }
    engine::GameObject* WorkerController() const override { return workerController.Get(); }
    engine::GameObject* SalesGoalBalloon() const override { return salesGoalBalloon.Get(); }
    const engine::Prefab& TractorPrefab() const override { return tractorPrefab; }
    const std::vector<ItemType>& ToppingTypeList() const override { return _toppingTypeList; }
    const std::vector<int>& ToppingCountList() const { return _toppingCountList; }
    const SalesGoal& GetSalesGoal() const { return _salesGoal; }
    bool StageIsCleared() const { return _stageIsCleared; }
    // The stage this scene plays (the store's index moves on when it is cleared).
    int StageIndex() const { return _stageIndex; }
    // Kept in the store (player.soldFlour), so it survives a restart as the pizza sales do.
    int FlourCountSoldToPizzasShop() const;

    static std::vector<ItemType> PizzaItemTypes();
    static ItemType ItemTypeOfPizzaIndex(int index);
    static ItemType ItemTypeOfTopingIndex(int index);

    // --- operations ---
    void SellFlourToPizzasShop(int count) override;
    void UpdateDisplayCounts() override;
    RequiredItemCounts AggregateRemainingRequiredItemCounts() const;
    int GetRemainingRequiredCountOfPizza(int pizzaIndex) const override;
    bool AchievedSalesGoal() const;
    void OnUnlockSalesGoal() override;
    void TemporarilyFocusTo(engine::Transform& facility, float duration, std::function<void()> onFocus) override;
    void TemporarilyFocusTo(engine::Vector3 worldPosition, float duration, std::function<void()> onFocus) override;
    void SwitchCameraToMakePizza1();
    void SwitchCameraToMakePizza2();
    void SwitchCameraToMakePizza3();
    void ClearStage();
    // Writes the progress and the played time into the preference store and puts them on disk.
    void SavePermanentStore();
    double PlayedSeconds() const;

    // --- spawning: every item model is made here, so the look of an item is decided in one place.
    // `parent` may be null (the scene root). Without a collider the item cannot be picked up: carried,
    // stacked and source items are made so; items laid out for pickup with it.
    engine::GameObject& InstantiateWheatPackage(engine::Transform* parent, bool withCollider) override;
    // A dough dressed, hidden, with the decorated toppings of every pizza kind of the stage.
    engine::GameObject& InstantiateFlour(engine::Transform* parent, bool withCollider) override;
    // @warning throws std::out_of_range naming `toppingIndex` when the scene has no template for it.
    engine::GameObject& InstantiateTopping(int toppingIndex, engine::Transform* parent, bool withCollider) override;
    // A pizza of the kind, showing the look of its kind in this stage (the first stage's look when
    // the kind is not among the stage's definitions).
    engine::GameObject& InstantiatePizza(int pizzaIndex, engine::Transform* parent, bool withCollider) override;
    // The pizza just decorated becomes the look of this stage's appearance index, and is saved.
    void SetCreatedPizza(const Store::CreatedPizza& createdPizza);
    void PlayActivatedEffectAt(engine::Vector3 position) override;
    void PlayGradeUpEffectAt(engine::Vector3 position) override;

    // What a tool or test reads of a running game.
    nlohmann::ordered_json DumpState() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

public:
    void OnApplicationPause(bool paused) override;

private:
    // Scene-set references may be left unset by a scene that lacks the object.
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);
    void CheckStagesAgainstScene() const;
    engine::GameObject& InstantiateFactoryDistribution(const engine::Prefab& prefab, engine::Transform* parent,
                                                       bool withCollider);
    // Three slot containers under `item`, filled with the pieces decorated for appearance `appearance`.
    std::vector<engine::Ref<engine::GameObject>> DressWithCreatedPizza(engine::GameObject& item, int appearance,
                                                                       bool active);
    void PlayEffectAt(const engine::Prefab& prefab, engine::Vector3 position);
    void InitializeSalesGoal();
    void ShowSalesGoalBalloon();
    void InitializeGarden();
    void FieldGaameStart();
    void AfterStart();
    void HideRedundantFacilitiesToAchieveSalesGoal();
    void SwitchCameraTo(const engine::Ref<engine::VirtualCamera>& camera);
    // Sets the focus camera's offset so that the whole of `target` shows on this screen.
    void FrameReveal(engine::GameObject& target);
    std::array<engine::Ref<engine::VirtualCamera>, 5> AllCameras() const;

    Store::PermanentStore* _permanentStore = nullptr;
    std::vector<ItemType> _toppingTypeList;
    std::vector<int> _toppingCountList;
    SalesGoal _salesGoal;
    SalesGoal _salesGoalOfPizza;  // pizza index -> goal, keys in first-insertion order
    int _stageIndex = 0;
    bool _stageIsCleared = false;
    double _playedSecondsAtAwake = 0.0;
    double _timeAtAwake = 0.0;
    engine::Ref<engine::GameObject> _activeGarden;
    engine::SoundId _gradeUpSound;
    engine::SoundId _builtSound;
    std::optional<engine::Vector3> _revealOffset;  // the focus camera's offset as built
};
