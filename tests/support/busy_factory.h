#pragma once
// The busiest factory the game has, for the frame benchmarks and the steady-state test, so both
// measure the same scene: the last stage with the mill and every pizza factory built at the top
// grade, the tractor mowing, the minecart carrying its packages to the mill and the worker carrying
// flour to the factories, a full backpack of the top grade on a baker walking circles, and
// customers always queueing at the counter. What a second baker and a stream of sales would do is
// done between frames: the mill's wheat and the factories' toppings go in through the facilities'
// controllers, and so does the flour of every other factory (the worker feeds the rest from the
// mill's laid-out flour, so it always has somewhere to walk), the factories' pizzas are taken off
// their places, and the queue is told of one more sale whenever it has room.
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "core/item_type.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/prefs/player_prefs.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/facilities/factory_controller.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/helpers/minecart.h"
#include "game_objects/helpers/tractor.h"
#include "game_objects/helpers/worker_controller.h"
#include "game_objects/items/factory_distribution.h"
#include "game_objects/player/player.h"
#include "game_objects/shop/pizzas_shop_customers.h"
#include "support/factory_scene_harness.h"

namespace testing_support {

class BusyFactory {
public:
    static constexpr int STAGE_INDEX = 6;  // the last stage: four pizza kinds, three toppings
    static constexpr int TOP_GRADE = 3;
    static constexpr int PLAYER_TOP_GRADE = 2;

    // The stage's save with everything built at the top grade and the helpers bought, the piles
    // full; or (`full` false) the same facilities with empty piles and no helpers.
    static nlohmann::json Save(bool full = true) {
        const auto facility = [](nlohmann::json stock) {
            return nlohmann::json{{"maxGrade", TOP_GRADE},
                                  {"grade", TOP_GRADE},
                                  {"contributions", nlohmann::json::array()},
                                  {"isActive", true},
                                  {"stock", std::move(stock)}};
        };
        const int n = full ? 1 : 0;
        const nlohmann::json factoryStock{{"sources", 0},        {"doughs", 12 * n},  {"topping1", 12 * n},
                                          {"topping2", 12 * n},  {"topping3", 12 * n}, {"processing", 0},
                                          {"distributions", 6 * n}};
        nlohmann::json factories = nlohmann::json::array();
        for (int i = 0; i < 4; ++i) factories.push_back(facility(factoryStock));
        nlohmann::json save{{"stageIndex", STAGE_INDEX},
                            {"stageIsInitialized", true},
                            {"player", {{"grade", PLAYER_TOP_GRADE}}},
                            {"mill", facility({{"sources", 24 * n}, {"processing", 0}, {"distributions", 12 * n}})},
                            {"pizzasFactories", factories}};
        if (full) {
            const nlohmann::json bought{{"isActive", true}};
            save["tractor"] = bought;
            save["minecart"] = bought;
            save["workers"] = nlohmann::json::array({bought});
        }
        return save;
    }

    // Loads the busy save into `factory` (fresh), passes the opening, fills the backpack and lets
    // everything run for a few seconds, so that piles, places, the queue and the camera have settled
    // into their rhythm.
    // `busy` false: the same stage built and idle, nothing stocked, carried or sold, for comparison.
    explicit BusyFactory(FactorySceneHarness& factory, bool busy = true) : _factory(factory), _keepBusy(busy) {
        engine::PlayerPrefs::SetString("PermanentStore", Save(busy).dump());
        _factory.Load();
        _factory.PassOpening();
        Game& game = _factory.GetGame();
        _busy.push_back({game.MillFactory(), {ItemType::Wheat}});
        for (const auto& pizzas : game.PizzasFactories()) {
            if (!pizzas || !pizzas->UsedInStage) continue;
            std::vector<ItemType> kinds;
            if (!busy || _busy.size() % 2 == 1) kinds.push_back(ItemType::Flour);
            for (ItemType topping : pizzas->ToppingTypeList) {
                if (topping != ItemType::Topping0) kinds.push_back(topping);
            }
            _busy.push_back({pizzas.Get(), std::move(kinds)});
        }
        _player = _factory.GetPlayer().GetComponent<GameObjects::Player>();
        if (engine::GameObject* worker = game.WorkerController())
            _worker = worker->GetComponent<GameObjects::WorkerController>();
        _tractor = _factory.GetScene().FindObjectOfType<GameObjects::Tractor>();
        _minecart = _factory.GetScene().FindObjectOfType<GameObjects::Minecart>();
        for (engine::GameObject* root : _factory.GetScene().Roots()) {
            if (!_queue) _queue = root->GetComponentInChildren<GameObjects::PizzasShopCustomers>();
        }
        // A full backpack of every kind the stage knows.
        const std::vector<ItemType> kinds{ItemType::Wheat, ItemType::Flour, ItemType::Pizza0, ItemType::Pizza1};
        for (size_t i = 0; busy && _player && _player->CanAddItem(kinds[i % kinds.size()], 1); ++i) {
            (void)_player->AddItem(kinds[i % kinds.size()], 1);
        }
        _factory.Press(CENTRE);
        for (int i = 0; i < 300; ++i) Frame();
    }

    // Keeps everything busy, then one frame with the baker walking its circle.
    void Frame() {
        TopUp();
        const float angle = static_cast<float>(_n++) * 0.02f;
        _factory.MoveTo(CENTRE + engine::Vector2{std::cos(angle) * 0.15f, std::sin(angle) * 0.08f});
    }
    // Only the top-ups, for a caller that advances the frame itself.
    void TopUp() {
        if (!_keepBusy) return;
        for (size_t i = 0; i < _busy.size(); ++i) {
            // The mill's flour is the worker's to fetch.
            KeepBusy(*_busy[i].first, _busy[i].second, i != 0 || !Worker());
        }
        if (_queue && _queue->loopCount < static_cast<int>(_queue->customers.size())) ++_queue->loopCount;
    }

    int Facilities() const { return static_cast<int>(_busy.size()); }
    int InProcessing() const {
        int n = 0;
        for (const auto& entry : _busy) n += entry.first->State()->stock.processing;
        return n;
    }
    int Customers() const { return _queue ? _queue->PresentCount() : 0; }
    int Carried() const { return _player ? _player->CarriedTotal() : 0; }
    // The helpers at work, null when not bought.
    GameObjects::WorkerController* Worker() const { return _worker && _worker->IsShown() ? _worker : nullptr; }
    bool WorkerWalking() const {
        return Worker() && _worker->workerAgent && _worker->workerAgent->velocity().SqrMagnitude() > 0.01f;
    }
    GameObjects::Tractor* Tractor() const { return _tractor; }
    GameObjects::Minecart* Minecart() const { return _minecart; }

private:
    static constexpr engine::Vector2 CENTRE{0.5f, 0.3125f};

    // One item of each kind the facility has room for, and one finished item taken away.
    static void KeepBusy(GameObjects::BaseFactory& facility, const std::vector<ItemType>& kinds, bool takeAway) {
        auto* controller = facility.gameObject().GetComponent<GameObjects::FactoryController>();
        for (ItemType kind : kinds) {
            if (controller && controller->CanAddSource(kind)) controller->AddSource(nullptr, false, kind);
        }
        if (GameObjects::FactoryDistribution* item = takeAway ? facility.FindLastDistributionIfExists() : nullptr) {
            facility.ReleaseDistribution(*item);
            item->scene().Destroy(item->gameObject());
        }
    }

    FactorySceneHarness& _factory;
    bool _keepBusy = true;
    std::vector<std::pair<GameObjects::BaseFactory*, std::vector<ItemType>>> _busy;
    GameObjects::Player* _player = nullptr;
    GameObjects::PizzasShopCustomers* _queue = nullptr;
    GameObjects::WorkerController* _worker = nullptr;
    GameObjects::Tractor* _tractor = nullptr;
    GameObjects::Minecart* _minecart = nullptr;
    int64_t _n = 0;
};

}  // namespace testing_support
