#pragma once
// The make-pizza mini-game that opens every stage after the first: the player rolls the dough
// with the pin (five passes), drags the stage's toppings onto it from their selectors, one piece at
// a time, and then watches a peel carry it through the oven. Where each piece landed is recorded
// and handed to the controller, and that record is the look of the stage's pizzas.
//
// Steps: 0 while rolling, then one more for each topping slot finished, in any order; at
// `_maxStep` (slots in use + 1) the baking runs on its own and ends with `nextButton` shown.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "store/created_pizza.h"

class Game;
class Doug;

namespace GameObjects {
class OccluderFade;
}

namespace engine {
class Input;
class Text;
}  // namespace engine

class MakePizza : public engine::Component {
public:
    static constexpr int SLOT_COUNT = 3;
    // Drags follow the pointer on a plane this far from the camera; the kitchen's top camera
    // looks straight down from this far above the pieces, so a piece lands under the finger.
    static constexpr float DRAG_DEPTH = 17.5f;
    static constexpr float PIN_HEIGHT = 0.4f;
    // Pieces of slot 1, 2 and 3 lie at 0.5, 0.6 and 0.7, so later kinds lie over earlier ones.
    static constexpr float PIECE_HEIGHT_OF_SLOT_1 = 0.5f;
    static constexpr float PIECE_HEIGHT_STEP = 0.1f;
    static constexpr float PIN_TRAVEL = 5.0f;
    static constexpr float SLIDE_SECONDS = 0.5f;
    static constexpr engine::Vector3 SELECTOR_GONE{-10.0f, 10.0f, -9.0f};
    static constexpr engine::Vector3 PIN_REST{1.25f, 0.0f, 5.5f};
    static constexpr engine::Vector3 PIN_REST_EULER{0.0f, 20.0f, 0.0f};
    static constexpr float BAKED_THICKNESS_SCALE = 4.5f;

    // --- scene-set ---
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::GameObject> rollingTransform;
    engine::Ref<engine::GameObject> dougTransform;
    engine::Ref<engine::GameObject> completeDougTransform;
    std::vector<engine::Ref<engine::GameObject>> toppingSelects;  // by topping index
    engine::Ref<engine::GameObject> toppingRange;
    engine::Ref<engine::GameObject> arrow1;
    engine::Ref<engine::GameObject> arrow2;
    engine::Ref<engine::GameObject> text1;
    engine::Ref<engine::GameObject> text2;
    engine::Ref<engine::GameObject> text3;
    engine::Ref<engine::GameObject> spoonTransform;
    // The hint while the pizza bakes, and the oven's dome, which turns see-through while the
    // pizza is inside so the bake shows.
    engine::Ref<engine::GameObject> textBaking;
    engine::Ref<GameObjects::OccluderFade> ovenCover;
    // What holds the selectors: raised so that the dishes stand above the banner ad and the edge.
    engine::Ref<engine::GameObject> selectorRack;
    // The banner ad's height in screen pixels (0 without one); the app wires it to the publisher.
    std::function<float()> bannerHeightPixels;
    static constexpr float BANNER_MARGIN_PIXELS = 12.0f;

    // Advances the step machine; the dough calls it after the fifth pass, a selector when it has
    // slid away.
    void NextStep();
    void SpoonAction();
    // The dough counted a pass of the pin: the rolling hint shows how many of how many.
    void OnRollingPass(int passes);

    // --- what a tool reads of the game in progress ---
    struct SelectorState {
        int slot = 0;  // 1..3
        engine::Vector3 position{};
        int remaining = 0;
        std::string label;
    };
    int Step() const { return _step; }
    int Passes() const;
    engine::Vector3 PinPosition() const;
    engine::Vector3 DoughPosition() const;
    // The selectors in use, in slot order, where they are now.
    std::vector<SelectorState> Selectors() const;
    bool NextButtonShown() const { return nextButton && nextButton->ActiveInHierarchy(); }
    const Store::CreatedPizza& Record() const { return _createdPizza; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    std::optional<engine::RaycastHit> PointerHit() const;
    void Drag();
    void Release();
    void Place(int slot);
    void DropDragged();
    std::vector<Store::CreatedTopping>& SlotRecords(int slot);
    int ToppingIndexOfSlot(int slot) const;
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);
    // Lifts the selector rack until the lowest dish in use, where it stands once slid in, is a
    // margin clear of the banner ad, or of the screen's bottom edge without one.
    void KeepDishesAboveBanner();

    std::vector<engine::Prefab> toppings;
    engine::Ref<Game> _gameScript;
    engine::Input* _input = nullptr;
    std::array<int, SLOT_COUNT> _toppingNums{-1, -1, -1};
    std::array<int, SLOT_COUNT> _slotCounts{0, 0, 0};  // pieces each slot asks for
    int _step = 0;
    int _maxStep = 4;
    std::vector<int> _toppingCounts;
    std::vector<engine::Ref<engine::Text>> _toppingNumTexts;
    bool _isSwiping = false;
    std::vector<engine::Ref<engine::GameObject>> _selectTransforms;
    engine::Ref<engine::GameObject> _catchTransform;
    int _catchTopingNum = 0;
    std::vector<engine::Ref<engine::GameObject>> _stepToppingTransformList;
    Store::CreatedPizza _createdPizza;
    engine::SoundId _toppingPlacedSound;
    engine::SoundId _ovenSound;
};
