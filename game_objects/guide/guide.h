#pragma once
// Points the way to the next useful step all game long: an arrow of chevrons on the ground along
// the walkable way from the baker to the place (guide_path.h), a pulsing ring on its pad and a
// marker bobbing over it, which shrinks away as the baker comes to stand under it. The step is
// taken afresh every frame from the game's state (guide_step.h decides it), so it follows every
// change, whoever made it: the baker, a helper, a customer. It hides while a panel is open, while a
// camera focus shows a facility and once the stage is cleared.
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "game_objects/guide/guide_path.h"
#include "game_objects/guide/guide_step.h"

class Game;

namespace engine {
class NavMeshSystem;
}

namespace GameObjects {

class InteractionArea;
class Player;
class PausePanel;
class SettingsPanel;
class Wheat;
class ToppingMaker;

class Guide : public engine::Component {
public:
    static constexpr float CHEVRON_SPACING = 0.9f;
    static constexpr float CHEVRON_START = 0.9f;  // from the baker
    static constexpr float CHEVRON_STOP = 0.6f;   // short of the place
    static constexpr float CHEVRON_SPEED = 1.2f;  // how fast the chevrons run toward the place
    static constexpr float GROUND_LIFT = 0.06f;
    static constexpr float MARKER_HEIGHT = 2.4f;
    static constexpr float PLANT_RING_SIZE = 1.2f;
    // The marker over the place would stand over the baker's head and the stack on their back:
    // from this far away it shrinks, and it is gone once the baker is this near.
    static constexpr float MARKER_FADE_FROM = 2.5f;
    static constexpr float MARKER_GONE_AT = 0.9f;

    // --- scene-set references ---
    std::vector<engine::Ref<engine::GameObject>> chevrons;  // laid out from the baker outward
    engine::Ref<engine::GameObject> ring;                   // a flat disc of 1 x 1 on the ground
    engine::Ref<engine::GameObject> marker;

    // The step pointed to now; nothing while hidden or when there is nothing left to do.
    const std::optional<GuideTarget>& Current() const { return _current; }
    // The field is what the player looks at: no panel, no camera focus, the stage still open.
    bool Shown() const { return _shown; }
    // The way the arrow follows now (empty while hidden).
    const GuidePath& Path() const { return _path; }
    // The marker's size over its full one: 0 once the baker stands at the place.
    float MarkerScale() const { return _markerScale; }
    // `{"step", "role", "index", "position", "path": {"length", "searches", "points"}, "marker":
    // {"shown", "scale"}}`, or null while nothing is pointed to.
    nlohmann::ordered_json DumpState() const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool Hidden() const;
    // The picture of the game now, in storage kept from frame to frame (no allocation once warm).
    const GuideSituation& Situation();
    void Show(const GuideTarget& target);
    void Hide();
    // The area's size on the ground, for the ring; a plant's ring is a fixed small one.
    engine::Vector2 RingSize(const GuideTarget& target) const;

    struct Garden {
        engine::Ref<InteractionArea> area;
        std::vector<engine::Ref<Wheat>> wheat;
        std::vector<engine::Ref<ToppingMaker>> toppings;
    };

    Game* _game = nullptr;
    engine::NavMeshSystem* _nav = nullptr;
    engine::Ref<Player> _player;
    engine::Ref<PausePanel> _pause;
    engine::Ref<SettingsPanel> _settings;
    std::vector<engine::Ref<InteractionArea>> _areas;
    std::vector<Garden> _gardens;
    std::optional<GuideTarget> _current;
    GuideSituation _situation;
    GuidePath _path;
    float _phase = 0.0f;
    float _markerScale = 0.0f;
    bool _shown = false;
};

}  // namespace GameObjects
