/*
 * Moves the queue forward from two sides. Update admits customers, starts the next purchase and
 * fills the line; after that the arrival callbacks of the walks and of the wait carry a buyer from
 * the counter to the exit. Both sides share one list of customer numbers, in which the index is
 * the place in the queue, and one flag saying that the counter is taken. The counters have to
 * follow that list: stepping aside shortens the list and the line, while walking out lowers the
 * number present and the sales still owed.
 */
#include "game_objects/shop/pizzas_shop_customers.h"

#include <algorithm>
#include <cassert>

#include "engine/render/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game_objects/shop/pizzas_shop_customer.h"

namespace GameObjects {

void PizzasShopCustomers::Start() {
    const int n = static_cast<int>(customers.size());
    _maxStandByCustomersCount = n;
    _maxLineUpCount = n / 2;
    _standByCustomerNums.clear();
    _standByCustomerNums.reserve(customers.size());
    // Asserts vanish when NDEBUG is defined. Ready then keeps the queue idle while steps are
    // missing, and LinePlace falls back to the last place or the counter.
    assert(steps.size() == STEP_COUNT && "stand-by, counter, after-buy and exit");
    assert(linePlaces.size() >= static_cast<size_t>(_maxLineUpCount) && "a line place for every customer in line");
    if (animator) _isTalkingId = animator->ParameterId(IS_TALKING);
}

// Asked at every Update, so one empty step reference holds up admissions, purchases and the wait
// timer alike. Characters are not checked here, because Customer reports a missing one as null.
bool PizzasShopCustomers::Ready() const {
    if (customers.empty() || steps.size() < STEP_COUNT) return false;
    return std::all_of(steps.begin(), steps.end(), [](const auto& step) { return static_cast<bool>(step); });
}

PizzasShopCustomer* PizzasShopCustomers::Customer(int customerNum) const {
    if (customerNum < 0 || static_cast<size_t>(customerNum) >= customers.size()) return nullptr;
    return customers[static_cast<size_t>(customerNum)].Get();
}

engine::Vector3 PizzasShopCustomers::StepPosition(Step step) const {
    const engine::GameObject* place = step < steps.size() ? steps[step].Get() : nullptr;
    return place ? place->transform().Position() : transform().Position();
}

engine::Vector3 PizzasShopCustomers::LinePlace(int place) const {
    if (linePlaces.empty() || place < 1) return StepPosition(COUNTER);
    const size_t index = std::min(static_cast<size_t>(place - 1), linePlaces.size() - 1);
    const engine::GameObject* spot = linePlaces[index].Get();
    return spot ? spot->transform().Position() : StepPosition(COUNTER);
}

void PizzasShopCustomers::SetShopTalking(bool talking) {
    if (!animator) return;
    if (_isTalkingId < 0) _isTalkingId = animator->ParameterId(IS_TALKING);
    animator->SetBool(_isTalkingId, talking);
}

void PizzasShopCustomers::Update() {
    if (!Ready()) return;
    // Admits at most one customer a frame, so three sales at once take three frames. A customer
    // walking out counts as present and as owed until OnExit lowers both, which keeps it from
    // being replaced without a new sale.
    if (_standByCustomersCount < _maxStandByCustomersCount && _standByCustomersCount < loopCount) StandBy();
    if (_standByCustomersCount >= 1 && !_isBuy) {
        if (_standByCustomerNums.empty()) return;
        BuyAction(_standByCustomerNums.front());
        // The buyer before has left the list, so everyone in line moves up one place.
        for (int i = 0; i < _lineUpCount && static_cast<size_t>(i + 1) < _standByCustomerNums.size(); ++i) {
            LineUpAction(_standByCustomerNums[static_cast<size_t>(i + 1)]);
        }
        _lineUpWaitTime = LINE_UP_WAIT_SECONDS;
    }
    _lineUpWaitTime -= time().deltaTime;
    // Asks for a buyer, the current line and one more: with one in line, three must be present.
    // Customers walking out are present but no longer listed, so the list size is tested as well
    // before its entry is read.
    if (_lineUpWaitTime < 0.0f && _standByCustomersCount >= _lineUpCount + 2 && _lineUpCount < _maxLineUpCount &&
        static_cast<size_t>(_lineUpCount + 1) < _standByCustomerNums.size()) {
        LineUpAction(_standByCustomerNums[static_cast<size_t>(_lineUpCount + 1)]);
        _lineUpWaitTime = LINE_UP_WAIT_SECONDS;
        ++_lineUpCount;
    }
}

void PizzasShopCustomers::StandBy() {
    if (_customersNum >= static_cast<int>(customers.size())) _customersNum = 0;
    const int customerNum = _customersNum;
    _standByCustomerNums.push_back(customerNum);
    ++_standByCustomersCount;
    ++_customersNum;
    PizzasShopCustomer* customer = Customer(customerNum);
    if (!customer) return;
    // A walk still running would go on overwriting the position set next.
    customer->StopMoving();
    customer->transform().SetPosition(StepPosition(STAND_BY));
    customer->Face(counterFacing + 180.0f);
    customer->SetIsWalking(false);
    customer->SetIsTalking(false);
    customer->gameObject().SetActive(false);
}

void PizzasShopCustomers::LineUpAction(int customerNum) {
    const auto found = std::find(_standByCustomerNums.begin(), _standByCustomerNums.end(), customerNum);
    PizzasShopCustomer* customer = Customer(customerNum);
    if (found == _standByCustomerNums.end() || !customer) return;
    // Index 0 is the buyer, so the index of anyone behind it is the line place itself: in {3, 0,
    // 1} customer 1 gets place 2, which is linePlaces[1].
    const int place = static_cast<int>(found - _standByCustomerNums.begin());
    customer->gameObject().SetActive(true);
    customer->SetIsWalking(true);
    customer->WalkTo(LinePlace(place), CUSTOMER_WALK_SECONDS,
                     [self = engine::Ref<PizzasShopCustomers>(this), customerNum] {
                         if (!self) return;
                         if (PizzasShopCustomer* arrived = self->Customer(customerNum)) arrived->SetIsWalking(false);
                         self->_lineUpWaitTime = LINE_UP_WAIT_SECONDS;
                     });
}

void PizzasShopCustomers::BuyAction(int customerNum) {
    // Set before the check for a missing character, because that branch clears it again through
    // OnStepAside; set afterwards, it would hold the counter for nobody.
    _isBuy = true;
    PizzasShopCustomer* customer = Customer(customerNum);
    if (!customer) {
        // A character gone from the scene still has to free the counter, or the queue would stall.
        OnStepAside(customerNum);
        OnExit(customerNum);
        return;
    }
    customer->gameObject().SetActive(true);
    customer->SetIsWalking(true);
    customer->WalkTo(StepPosition(COUNTER), CUSTOMER_WALK_SECONDS,
                     [self = engine::Ref<PizzasShopCustomers>(this), customerNum] {
                         if (self) self->OnArriveAtCounter(customerNum);
                     });
}

void PizzasShopCustomers::OnArriveAtCounter(int customerNum) {
    PizzasShopCustomer* customer = Customer(customerNum);
    if (!customer) return;
    customer->Face(counterFacing);
    customer->SetIsWalking(false);
    customer->SetIsTalking(true);
    SetShopTalking(true);
    customer->WaitThen(TALK_SECONDS, [self = engine::Ref<PizzasShopCustomers>(this), customerNum] {
        if (self) self->OnLeaveCounter(customerNum);
    });
}

// The counter is held for 4 s of walking in, 5 s of talk and 1.5 s of stepping aside, 10.5 s in
// all. It is freed at the after-buy point, so the next buyer can set off while this one still has
// its 4 s walk to the exit ahead.
void PizzasShopCustomers::OnLeaveCounter(int customerNum) {
    PizzasShopCustomer* customer = Customer(customerNum);
    if (!customer) return;
    customer->SetIsTalking(false);
    SetShopTalking(false);
    customer->SetIsWalking(true);
    customer->WalkTo(StepPosition(AFTER_BUY), CUSTOMER_MOVING_SPEED,
                     [self = engine::Ref<PizzasShopCustomers>(this), customerNum] {
                         if (!self) return;
                         self->OnStepAside(customerNum);
                         PizzasShopCustomer* leaving = self->Customer(customerNum);
                         if (!leaving) return;
                         leaving->WalkTo(self->StepPosition(EXIT), CUSTOMER_WALK_SECONDS, [self, customerNum] {
                             if (self) self->OnExit(customerNum);
                         });
                     });
}

// Erasing the buyer shifts the others one index forward and turns the first in line into the next
// buyer, hence the shorter line: {3, 0, 1} with two in line becomes {0, 1} with one.
void PizzasShopCustomers::OnStepAside(int customerNum) {
    _isBuy = false;
    const auto found = std::find(_standByCustomerNums.begin(), _standByCustomerNums.end(), customerNum);
    if (found != _standByCustomerNums.end()) _standByCustomerNums.erase(found);
    if (_lineUpCount > 0) --_lineUpCount;
}

void PizzasShopCustomers::OnExit(int customerNum) {
    if (PizzasShopCustomer* customer = Customer(customerNum)) {
        customer->SetIsWalking(false);
        customer->gameObject().SetActive(false);
    }
    --loopCount;
    --_standByCustomersCount;
}

}  // namespace GameObjects
