/*
 * Turns pointer presses into a record of placed toppings and then plays the bake. Each frame
 * Update polls the mouse: a press starts a swipe, Drag raycasts for what lies under the pointer
 * and moves the pin or a new piece, and Release keeps, places or destroys the piece in hand.
 * `_catchTransform` and `_catchTopingNum` carry that hand from frame to frame. Place writes into
 * `_createdPizza`, and a slot's last piece leads, through the selector's slide, to NextStep. When
 * `_step` reaches `_maxStep`, SpoonAction runs the tween sequence that ends by giving the record
 * to the controller.
 */
#include "game_objects/make_pizza/make_pizza.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>

#include "core/item_type.h"
#include "core/scene_names.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/platform/log.h"
#include "engine/render/camera_rig.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/text.h"
#include "game_objects/game/game.h"
#include "game_objects/make_pizza/doug.h"
#include "game_objects/view/occluder_fade.h"

namespace {

// Start puts these tags on the selectors in use, and Drag compares the hit object's tag with them
// to learn the slot: element 0 stands for slot 1.
constexpr const char* SELECT_TAGS[MakePizza::SLOT_COUNT] = {Tags::TOPPING_SELECT_1, Tags::TOPPING_SELECT_2,
                                                            Tags::TOPPING_SELECT_3};
constexpr int DEFAULT_LAYER = 0;

// Where the selectors stop when they slide in, by the number in use.
constexpr std::array<std::array<engine::Vector3, MakePizza::SLOT_COUNT>, MakePizza::SLOT_COUNT> SELECTOR_PLACES{{
    {{{0.0f, 10.0f, -9.0f}, {}, {}}},
    {{{-1.5f, 10.0f, -9.0f}, {1.5f, 10.0f, -9.0f}, {}}},
    {{{-3.0f, 10.0f, -9.0f}, {0.0f, 10.0f, -9.0f}, {3.0f, 10.0f, -9.0f}}},
}};

// An empty child is skipped, while an empty parent becomes a null parent, so callers need not test
// either reference.
void SetParentOf(const engine::Ref<engine::GameObject>& child, const engine::Ref<engine::GameObject>& parent) {
    if (child) child->transform().SetParent(parent ? &parent->transform() : nullptr, true);
}

}  // namespace

void MakePizza::Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Slots count from 1 but the array from 0, so slot 2 reads element 1. The result is -1 both for a
// slot outside 1..3 and for one that Start left unused.
int MakePizza::ToppingIndexOfSlot(int slot) const {
    return slot >= 1 && slot <= SLOT_COUNT ? _toppingNums[static_cast<size_t>(slot - 1)] : -1;
}

// The reference leads straight into `_createdPizza`, so whatever is written through it is already
// part of the record given to the controller.
std::vector<Store::CreatedTopping>& MakePizza::SlotRecords(int slot) {
    assert(slot >= 1 && slot <= SLOT_COUNT);
    if (slot == 2) return _createdPizza.topping2;
    if (slot == 3) return _createdPizza.topping3;
    return _createdPizza.topping1;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] start

void MakePizza::Start() {
    // Without a controller Start stops before it builds the slot lists. Update tests `_gameScript`
    // too, so no drag can index those lists while they are empty.
    _gameScript = Game::Find(scene());
    _input = scene().GetSystem<engine::Input>();
    _toppingPlacedSound = engine::Audio::Find("topping_placed");
    _ovenSound = engine::Audio::Find("oven");
    if (!_gameScript) {
        engine::log::Error("the make-pizza kitchen found no game controller");
        return;
    }
    toppings = _gameScript->topingPrefabs;
    // The drop area cannot be hit while the dough is being rolled.
    if (toppingRange) toppingRange->SetLayer(engine::IGNORE_RAYCAST_LAYER);

    const std::vector<ItemType>& kinds = _gameScript->ToppingTypeList();
    const std::vector<int>& counts = _gameScript->ToppingCountList();
    // A count list that is too short leaves the remaining slots at 0, and a negative count is
    // raised to 0, since the count later becomes a vector size.
    for (int q = 0; q < SLOT_COUNT; ++q) {
        _slotCounts[static_cast<size_t>(q)] = q < static_cast<int>(counts.size()) ? std::max(0, counts[q]) : 0;
    }
    for (int slot = 1; slot <= SLOT_COUNT; ++slot) {
        const ItemType kind = slot <= static_cast<int>(kinds.size()) ? kinds[slot - 1] : ItemType::Topping0;
        // Topping0 stands for "no topping in this slot": its index stays -1 and it adds neither a
        // selector nor a step.
        if (kind == ItemType::Topping0) continue;
        const int index = ItemTypeExtension::GetToppingIndex(kind);
        if (index < 0 || index >= static_cast<int>(toppingSelects.size()) || !toppingSelects[index]) {
            engine::log::Error("the kitchen has no selector for topping index {}", index);
            continue;
        }
        _toppingNums[static_cast<size_t>(slot - 1)] = index;
        engine::GameObject& selector = *toppingSelects[index];
        selector.SetTag(SELECT_TAGS[slot - 1]);
        // Selectors are appended, while Place and Selectors() look them up by slot - 1. The two
        // agree as long as the slots in use come first, without a gap.
        _selectTransforms.emplace_back(selector);
        engine::Transform* label = selector.transform().Find(SceneObjectNames::TOPPING_SELECTOR_TEXT);
        engine::Text* text = label ? label->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
        // An entry is added even when no text was found, so that this list keeps the same indexes
        // as `_selectTransforms`.
        _toppingNumTexts.emplace_back(text);
        if (text) text->SetText(std::to_string(_slotCounts[static_cast<size_t>(slot - 1)]));
    }
    // With two selectors this gives 3: step 0 rolls, steps 1 and 2 each wait for a topping, and
    // reaching 3 starts the bake. With none it gives 1, so the bake follows the rolling directly.
    _maxStep = static_cast<int>(_selectTransforms.size()) + 1;

    const engine::Vector3 doughCentre = dougTransform ? dougTransform->transform().Position() : transform().Position();
    // Each slot gets a container at the dough's centre. Pieces become its children, which makes
    // their recorded local positions offsets from that centre, and lets the bake move all of a
    // slot's pieces by moving one object.
    for (int q = 0; q < SLOT_COUNT; ++q) {
        engine::GameObject& container =
            scene().CreateGameObject("Topping Slot " + std::to_string(q + 1), &transform());
        container.transform().SetPosition(doughCentre);
        _stepToppingTransformList.emplace_back(container);
        _toppingCounts.push_back(0);
        // The records are sized to the slot's count beforehand, so their size is also the limit
        // that Place checks.
        SlotRecords(q + 1).assign(static_cast<size_t>(_slotCounts[static_cast<size_t>(q)]), Store::CreatedTopping{});
    }
    Show(arrow1, true);
    Show(text1, true);
    Show(arrow2, false);
    Show(text2, false);
    Show(text3, false);
    Show(textBaking, false);
    // Fills the rolling hint with a count of 0 before the first pass is reported.
    OnRollingPass(0);
}

void MakePizza::OnRollingPass(int passes) {
    // A pass reported after the rolling step is ignored. The count is capped at the total, so the
    // hint cannot read more passes than it asks for.
    if (_step != 0 || !text1) return;
    if (auto* hint = text1->GetComponent<engine::Text>()) {
        hint->SetKey("kitchen.hintRollPasses", {std::to_string(std::min(passes, Doug::PASSES_TO_ROLL)),
                                                std::to_string(Doug::PASSES_TO_ROLL)});
    }
}

void MakePizza::LateUpdate() { KeepDishesAboveBanner(); }

void MakePizza::KeepDishesAboveBanner() {
    // The rack is left alone once the bake step is reached, because the projection below relies on
    // the top camera and the bake switches cameras.
    if (!selectorRack || _selectTransforms.empty() || _step >= _maxStep) return;
    const auto* rig = scene().GetSystem<engine::CameraRig>();
    if (!rig) return;
    // Without a banner the screen's own edge is the floor: the dishes' rims, placed for a tall
    // screen, would otherwise touch it (and on a shorter one be cut by it).
    const float banner = bannerHeightPixels ? std::max(0.0f, bannerHeightPixels()) : 0.0f;
    const float floor = banner + BANNER_MARGIN_PIXELS;
    engine::Transform& rack = selectorRack->transform();
    const size_t inUse = _selectTransforms.size();
    // Infinity means "no dish measured". If no selector has a collider it stays so, the comparison
    // with the floor fails and the rack does not move.
    float lowest = std::numeric_limits<float>::infinity();
    float depth = 0.0f;
    for (size_t i = 0; i < inUse; ++i) {
        const engine::GameObject* selector = _selectTransforms[i].Get();
        const auto* collider = selector ? selector->GetComponent<engine::Collider>() : nullptr;
        if (!collider) continue;
        // Where the dish stands once slid in, its near edge towards the screen's bottom (-z).
        const engine::Vector3 half = collider->Bounds().extents;
        // Measures the slide's target and not the dish's present place, so the rack's height does
        // not change with a slide in progress.
        const engine::Vector3 place = rack.TransformPoint(SELECTOR_PLACES[inUse - 1][i]);
        const engine::Vector3 edge = rig->WorldToScreen(place - engine::Vector3{0, 0, half.z});
        if (edge.y < lowest) {
            lowest = edge.y;
            depth = edge.z;
        }
    }
    // The rack moves only when a dish is below the floor, so it is raised and never lowered here,
    // even if the banner shrinks later. A depth of 0 or less lies at or behind the camera, where
    // the scale below has no meaning.
    if (!(lowest < floor) || depth <= 0.0f) return;
    // The top camera looks straight down with the screen's up along +z.
    const engine::CameraView& view = rig->LiveView();
    // At distance d the view is 2 * d * tan(fov / 2) world units tall, and dividing by the
    // screen's height gives units per pixel. With d = 10, a field of 60 degrees and 1000 pixels
    // that is about 0.0115, so a dish 20 pixels too low is raised by about 0.23.
    const float worldPerPixel = 2.0f * depth * std::tan(view.fieldOfView * 0.5f * engine::mathf::DEG2RAD) /
                                static_cast<float>(rig->ScreenHeight());
    rack.SetPosition(rack.Position() + engine::Vector3{0, 0, (floor - lowest) * worldPerPixel});
}

// ---------------------------------------------------------------------------------------------
// [SECTION] pointer

std::optional<engine::RaycastHit> MakePizza::PointerHit() const {
    auto* rig = scene().GetSystem<engine::CameraRig>();
    auto* physics = scene().GetSystem<engine::PhysicsWorld>();
    // Answers "no hit" when the camera, physics or input is absent, so callers handle that like a
    // pointer over nothing.
    if (!rig || !physics || !_input) return std::nullopt;
    const engine::Ray ray = rig->ScreenToWorldRay(_input->MousePosition());
    // Only the default raycast layers are tested. Moving an object to the ignore layer is how
    // Start, Place and NextStep take the drop area, a finished selector and the pin out of reach.
    return physics->Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(),
                            engine::DEFAULT_RAYCAST_LAYERS);
}

void MakePizza::Update() {
    if (!_input || !_gameScript) return;
    if (_input->GetMouseButtonDown(0) && !_isSwiping && _input->GetMouseButton(0)) {
        // The first frame of a press only starts it: a tap shorter than a frame picks nothing.
        _isSwiping = true;
    } else if (_isSwiping && _input->GetMouseButton(0)) {
        Drag();
    }
    // Release runs on every button-up, whether or not a swipe had begun, and is what clears
    // `_isSwiping` for the next press.
    if (_input->GetMouseButtonUp(0)) Release();
}

void MakePizza::Drag() {
    const std::optional<engine::RaycastHit> hit = PointerHit();
    // With nothing under the pointer the object in hand stays where it was for this frame.
    if (!hit || !hit->collider) return;
    const std::string& tag = hit->collider->gameObject().Tag();

    // The pin can be caught only in step 0 and with an empty hand. `_catchTopingNum` stays 0 for
    // it, which later selects the pin's height.
    if (tag == Tags::ROLLING && !_catchTransform && _step == 0) {
        Show(arrow1, false);
        _catchTransform = rollingTransform;
    }
    for (int slot = 1; slot <= SLOT_COUNT; ++slot) {
        // A full hand blocks picking, so dragging a piece across another selector neither swaps it
        // nor creates a second one.
        if (tag != SELECT_TAGS[slot - 1] || _catchTransform || _step == 0) continue;
        const int index = ToppingIndexOfSlot(slot);
        // A slot with no topping, or one whose prefab is absent, ends the search with the hand
        // still empty.
        if (index < 0 || index >= static_cast<int>(toppings.size()) || !toppings[index]) break;
        Show(arrow2, false);
        _catchTopingNum = slot;
        engine::GameObject& piece = scene().Instantiate(toppings[index], nullptr);
        // Each piece gets a random turn about the vertical axis. Place records the angle, so the
        // turn becomes part of the pizza's look.
        piece.transform().SetRotation(
            engine::Quaternion::Euler(0.0f, scene().GetRandom().Range(0.0f, 360.0f), 0.0f));
        _catchTransform = piece;
        break;
    }
    if (!_catchTransform) return;
    // The piece joins its slot's container before it is moved. Place reads local coordinates,
    // which would otherwise not be relative to the dough's centre.
    if (_step != 0 && _catchTopingNum >= 1) {
        SetParentOf(_catchTransform, _stepToppingTransformList[static_cast<size_t>(_catchTopingNum - 1)]);
    }
    auto* rig = scene().GetSystem<engine::CameraRig>();
    if (!rig) return;
    engine::Vector3 point = rig->ScreenToWorldPoint(_input->MousePosition(), DRAG_DEPTH);
    // The projected height is replaced by a fixed one: 0.4 for the pin, and for slot 3, for
    // example, 0.5 + 0.1 * 2 = 0.7.
    point.y = _catchTopingNum == 0 ? PIN_HEIGHT : PIECE_HEIGHT_OF_SLOT_1 + PIECE_HEIGHT_STEP * (_catchTopingNum - 1);
    engine::Transform& dragged = _catchTransform->transform();
    dragged.SetPosition(point);
    // The limits are in the pin's parent space, so they are applied after the world position is
    // set. A pointer at local z 7 leaves the pin at 5, and any sideways offset is dropped.
    if (_step == 0) {
        // The pin slides along its rail only.
        engine::Vector3 local = dragged.LocalPosition();
        local.x = 0.0f;
        local.z = std::clamp(local.z, -PIN_TRAVEL, PIN_TRAVEL);
        dragged.SetLocalPosition(local);
    }
}

void MakePizza::Release() {
    // While rolling, letting go only empties the hand: the pin stays where it is and can be caught
    // again.
    if (_step == 0) {
        _catchTransform = {};
    } else if (const std::optional<engine::RaycastHit> hit = PointerHit(); hit && hit->collider) {
        // Released over nothing, a piece stays in hand and follows the next drag.
        if (hit->collider->gameObject().Tag() == Tags::TOPPING_RANGE && _catchTransform && _catchTopingNum >= 1) {
            Place(_catchTopingNum);
        } else {
            DropDragged();
        }
    }
    _isSwiping = false;
}

void MakePizza::DropDragged() {
    // The piece and its slot number are cleared together, because Drag and Release read them as a
    // pair.
    if (_catchTransform) scene().Destroy(*_catchTransform);
    _catchTransform = {};
    _catchTopingNum = 0;
}

void MakePizza::Place(int slot) {
    const size_t q = static_cast<size_t>(slot - 1);
    std::vector<Store::CreatedTopping>& records = SlotRecords(slot);
    const int placed = _toppingCounts[q];
    // `placed` is also the next free record. A slot asking for 2 pieces fills records 0 and 1; a
    // third attempt finds 2 >= 2 and its piece is destroyed.
    if (placed >= static_cast<int>(records.size())) {
        // A slot that is full has nowhere to record another piece.
        engine::log::Warning("topping slot {} is full: the piece is not placed", slot);
        DropDragged();
        return;
    }
    engine::Transform& piece = _catchTransform->transform();
    const engine::Vector3 position = piece.LocalPosition();
    const engine::Vector3 euler = piece.LocalEulerAngles();
    // The six values are the local position followed by the local Euler angles, in the order the
    // record's fields expect.
    records[static_cast<size_t>(placed)] = {position.x, position.y, position.z, euler.x, euler.y, euler.z};
    _toppingCounts[q] = placed + 1;
    engine::Audio::Play(_toppingPlacedSound);
    // With a count of 3 and one piece already down, this piece leaves 3 - (1 + 1) = 1.
    const int remaining = _slotCounts[q] - (placed + 1);
    if (q < _toppingNumTexts.size() && _toppingNumTexts[q]) _toppingNumTexts[q]->SetText(std::to_string(remaining));
    // Only the hand is emptied. The piece itself stays under its container and travels with the
    // dough during the bake.
    _catchTransform = {};
    _catchTopingNum = 0;
    if (remaining != 0 || q >= _selectTransforms.size() || !_selectTransforms[q]) return;

    // Finished: the selector stops taking hits at once, not when its slide ends, and once gone it
    // is hidden: the bake's cameras would show an empty "0" dish.
    engine::GameObject& selector = *_selectTransforms[q];
    selector.SetLayer(engine::IGNORE_RAYCAST_LAYER);
    // The step advances when the slide ends, not when the piece lands. The selector is hidden
    // before NextStep, which may start the bake at once. Both references are tested because either
    // object may be gone by then.
    engine::Tweens(*this)
        .LocalMove(selector.transform(), SELECTOR_GONE, SLIDE_SECONDS)
        .OnComplete([self = engine::Ref<MakePizza>(this), gone = engine::Ref<engine::GameObject>(selector)] {
            Show(gone, false);
            if (self) self->NextStep();
        });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] steps and baking

void MakePizza::NextStep() {
    // The old step is kept because the set-up below belongs only to leaving step 0. Later calls
    // merely count a finished topping.
    const int before = _step;
    _step += 1;
    if (before == 0) {
        // From here on Release can hit the drop area. The pin is let go even if the finger is
        // still down, and it stops taking hits before it slides to its rest.
        if (toppingRange) toppingRange->SetLayer(DEFAULT_LAYER);
        _catchTransform = {};
        if (rollingTransform) {
            rollingTransform->SetLayer(engine::IGNORE_RAYCAST_LAYER);
            engine::TweenManager& tweens = engine::Tweens(*this);
            tweens.LocalMove(rollingTransform->transform(), PIN_REST, SLIDE_SECONDS);
            tweens.LocalRotate(rollingTransform->transform(), PIN_REST_EULER, SLIDE_SECONDS);
        }
        const size_t inUse = _selectTransforms.size();
        if (inUse > 0) {
            Show(text1, false);
            Show(text2, true);
            for (size_t i = 0; i < inUse; ++i) {
                if (!_selectTransforms[i]) continue;
                // The row of targets is chosen by the number in use: two selectors stop at x -1.5
                // and 1.5, three at -3, 0 and 3.
                auto tween = engine::Tweens(*this).LocalMove(_selectTransforms[i]->transform(),
                                                             SELECTOR_PLACES[inUse - 1][i], SLIDE_SECONDS);
                // All slides take the same time, so the arrow hangs on the last one only and
                // appears when the dishes have arrived.
                if (i + 1 == inUse) {
                    tween.OnComplete([arrow = arrow2] { Show(arrow, true); });
                }
            }
        }
    }
    // The test is for equality, so further calls after the bake step do not start a second bake.
    if (_step == _maxStep) SpoonAction();
}

void MakePizza::SpoonAction() {
    if (!spoonTransform || !dougTransform || !completeDougTransform) {
        engine::log::Error("the kitchen lacks its peel or doughs: the pizza cannot be baked");
        return;
    }
    engine::TweenManager& tweens = engine::Tweens(*this);
    engine::Transform& peel = spoonTransform->transform();
    // Height and starting x are read once, before any move, so all the peel's targets share one
    // height.
    const float y = peel.LocalPosition().y;
    const float x = peel.LocalPosition().x;
    constexpr float OVEN_X = 19.5f;
    constexpr float OUTSIDE_Z = -21.0f;
    constexpr float INSIDE_Z = 1.0f;
    constexpr float UNDER_DOUGH_Z = -2.0f;
    // The callbacks run seconds later, so they hold this reference and test it instead of relying
    // on `this`.
    const engine::Ref<MakePizza> self(this);
    // Reparents the topping containers as a group. They go under whichever dough is in view, and
    // so follow it wherever it is carried.
    const auto containersTo = [self](const engine::Ref<engine::GameObject>& parent) {
        if (!self) return;
        for (const auto& container : self->_stepToppingTransformList) SetParentOf(container, parent);
    };
    const auto doughsTo = [self](const engine::Ref<engine::GameObject>& parent) {
        if (!self) return;
        SetParentOf(self->dougTransform, parent);
        SetParentOf(self->completeDougTransform, parent);
    };
    // The doughs are left in the oven, not thrown to the scene's root: the kitchen keeps them.
    const engine::Ref<engine::GameObject> kitchen(gameObject());

    // The hint follows: nothing is left to do but watch.
    Show(text1, false);
    Show(text2, false);
    Show(textBaking, true);
    // The peel slides under the dough, carries it to the oven, goes in, leaves empty, waits, goes
    // in again and brings the pizza out. Moves and pause add up to 0.5 + 1 + 1 + 1 + 2 + 1.5 + 1.5
    // = 8.5 seconds. The callbacks between them change parents, so their order decides what
    // travels with the peel.
    tweens.Sequence()
        .AppendCallback([self, containersTo] {
            if (!self || !self->_gameScript) return;
            self->_gameScript->SwitchCameraToMakePizza2();
            containersTo(self->dougTransform);
        })
        .Append(tweens.LocalMove(peel, {x, y, UNDER_DOUGH_Z}, 0.5f))
        .AppendCallback([self, doughsTo] {
            if (self) doughsTo(self->spoonTransform);
        })
        .Append(tweens.LocalMove(peel, {OVEN_X, y, OUTSIDE_Z}, 1.0f))
        // The room's camera shows the carry across to the oven; the close one only the way in, which
        // is all that fits it whole.
        .AppendCallback([self] {
            if (self && self->_gameScript) self->_gameScript->SwitchCameraToMakePizza3();
        })
        .Append(tweens.LocalMove(peel, {OVEN_X, y, INSIDE_Z}, 1.0f))
        .AppendCallback([self, doughsTo, kitchen] {
            // The doughs leave the peel before it withdraws; if they were still its children they
            // would come out with it.
            if (!self || !self->_gameScript) return;
            self->_gameScript->SwitchCameraToMakePizza2();
            doughsTo(kitchen);
            if (self->ovenCover) self->ovenCover->SetFaded(true);
            engine::Audio::Play(self->_ovenSound);
        })
        .Append(tweens.LocalMove(peel, {OVEN_X, y, OUTSIDE_Z}, 1.0f))
        .AppendCallback([self] {
            // The baked dough appears over the raw one and grows only in y, to 4.5, over the same
            // two seconds that the sequence then waits.
            if (!self || !self->completeDougTransform) return;
            engine::Transform& baked = self->completeDougTransform->transform();
            self->completeDougTransform->SetActive(true);
            const engine::Vector3 s = baked.LocalScale();
            engine::Tweens(*self).Scale(baked, {s.x, BAKED_THICKNESS_SCALE, s.z}, 2.0f);
        })
        .AppendInterval(2.0f)
        .AppendCallback([self, containersTo] {
            // The toppings change dough before the raw one is hidden, or they would vanish with
            // it. Doing this after the growth keeps them from being stretched by it.
            if (!self) return;
            containersTo(self->completeDougTransform);
            Show(self->dougTransform, false);
        })
        .Append(tweens.LocalMove(peel, {OVEN_X, y, INSIDE_Z}, 1.5f))
        .AppendCallback([self, doughsTo] {
            if (self) doughsTo(self->spoonTransform);
        })
        .Append(tweens.LocalMove(peel, {OVEN_X, y, OUTSIDE_Z}, 1.5f))
        .AppendCallback([self, containersTo, kitchen] {
            // The containers return to the kitchen, and the record is handed over only now, with
            // the next button shown after it.
            if (!self || !self->_gameScript) return;
            containersTo(kitchen);
            self->_gameScript->SetCreatedPizza(self->_createdPizza);
            self->_gameScript->SwitchCameraToMakePizza1();
            Show(self->nextButton, true);
            Show(self->text1, false);
            Show(self->text2, false);
            Show(self->textBaking, false);
            Show(self->text3, true);
            if (self->ovenCover) self->ovenCover->SetFaded(false);
        });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] state for tools

int MakePizza::Passes() const {
    // Reports 0 when the dough or its Doug component is absent, the same as before the first pass.
    const Doug* doug = dougTransform ? dougTransform->GetComponent<Doug>() : nullptr;
    return doug ? doug->Passes() : 0;
}

engine::Vector3 MakePizza::PinPosition() const {
    return rollingTransform ? rollingTransform->transform().Position() : engine::Vector3{};
}

engine::Vector3 MakePizza::DoughPosition() const {
    return dougTransform ? dougTransform->transform().Position() : engine::Vector3{};
}

// Finished selectors are still listed, with 0 remaining, because Place hides them without removing
// them. Positions are read live, so during a slide they lie between its ends.
std::vector<MakePizza::SelectorState> MakePizza::Selectors() const {
    std::vector<SelectorState> states;
    for (size_t i = 0; i < _selectTransforms.size(); ++i) {
        if (!_selectTransforms[i]) continue;
        const int placed = i < _toppingCounts.size() ? _toppingCounts[i] : 0;
        const engine::Text* text = i < _toppingNumTexts.size() ? _toppingNumTexts[i].Get() : nullptr;
        states.push_back({static_cast<int>(i) + 1, _selectTransforms[i]->transform().Position(),
                          _slotCounts[i] - placed, text ? text->text : std::string()});
    }
    return states;
}
