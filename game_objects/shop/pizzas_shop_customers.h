#pragma once
// The shop's queue of customers: one customer comes for every pizza sold. The buyer walks to the
// counter, talks with the shop, steps aside and walks out; the customers for further sales line up
// behind the counter along the scene's line places and move up one place whenever the buyer leaves
// the counter. The characters placed in the scene are reused round-robin, so their number bounds
// how many are present at once, and half of it how many stand in line. The queue is only a view:
// counts and goals were settled at the sale.
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
}

namespace GameObjects {

class PizzasShopCustomer;

class PizzasShopCustomers : public engine::Component {
public:
    // The walk from the counter to the after-buy point, in seconds.
    static constexpr float CUSTOMER_MOVING_SPEED = 1.5f;
    // Every other walk: from the stand-by point, up the line, out to the exit.
    static constexpr float CUSTOMER_WALK_SECONDS = 4.0f;
    static constexpr float TALK_SECONDS = 5.0f;
    static constexpr float LINE_UP_WAIT_SECONDS = 2.0f;
    static constexpr const char* IS_TALKING = "Is Talking";

    enum Step : size_t { STAND_BY = 0, COUNTER, AFTER_BUY, EXIT, STEP_COUNT };

    // --- scene-set ---
    std::vector<engine::Ref<PizzasShopCustomer>> customers;
    // By Step: where customers wait unseen, buy, step aside to and leave by.
    std::vector<engine::Ref<engine::GameObject>> steps;
    // Place k in the line (k = 1, 2, ...) is entry k - 1; the line needs customers.size() / 2 places.
    std::vector<engine::Ref<engine::GameObject>> linePlaces;
    // The shop's side of the conversation; may be left unset.
    engine::Ref<engine::Animator> animator;
    // Which way the buyer faces at the counter, degrees about the vertical axis.
    float counterFacing = 0.0f;

    // Pizzas sold whose customer has not yet left; the shop raises it once per pizza sold.
    int loopCount = 0;

    // Customer numbers waiting, in line or buying, in the order they came; the first is the buyer.
    const std::vector<int>& StandByCustomerNums() const { return _standByCustomerNums; }
    // Customers present: waiting, in line, buying or walking out.
    int PresentCount() const { return _standByCustomersCount; }
    // Customers standing in line behind the buyer, or walking there.
    int LineUpCount() const { return _lineUpCount; }
    int MaxLineUpCount() const { return _maxLineUpCount; }
    bool IsBuying() const { return _isBuy; }
    // Where place `place` (1 for the first behind the buyer) of the line is; a place beyond the
    // scene's table shares the last one, and a scene without line places queues at the counter.
    engine::Vector3 LinePlace(int place) const;
    // Where the buyer stands at the counter.
    engine::Vector3 BuyerPlace() const { return StepPosition(COUNTER); }

protected:
    void Start() override;
    void Update() override;

private:
    bool Ready() const;
    PizzasShopCustomer* Customer(int customerNum) const;
    engine::Vector3 StepPosition(Step step) const;
    void SetShopTalking(bool talking);
    void StandBy();
    void LineUpAction(int customerNum);
    void BuyAction(int customerNum);
    void OnArriveAtCounter(int customerNum);
    void OnLeaveCounter(int customerNum);
    void OnStepAside(int customerNum);
    void OnExit(int customerNum);

    std::vector<int> _standByCustomerNums;
    int _customersNum = 0;
    int _standByCustomersCount = 0;
    int _maxStandByCustomersCount = 0;
    int _lineUpCount = 0;
    int _maxLineUpCount = 0;
    bool _isBuy = false;
    float _lineUpWaitTime = 0.0f;
    int _isTalkingId = -1;
};

}  // namespace GameObjects
