#pragma once
// What is drawn over the world, laid out once a frame after the camera has moved and before the
// frame is drawn, in screen pixels (origin bottom left):
// - the balloon nearest the baker on the ground shows in full (all its rows), the others compact (the
//   one figure that matters most), nearness measured to the pads the balloon tells about. The full
//   one keeps its place until another is nearer by FULL_SWITCH_MARGIN, so a baker standing between
//   two does not make them flicker, or until the baker steps onto another's pad. While the camera
//   reveals something, every balloon is compact: the baker's own balloon would otherwise sit enlarged
//   in a corner of a view that shows something else; only the revealed target's own balloons show
//   then, the others would stand in front of what the camera turned to.
// - every count balloon stays inside the screen, clear of the HUD and of every other balloon: the
//   full one is placed first, then the others nearest the baker first, each pushed the least
//   way that clears what is placed already. One with no room within reach of its facility, or whose
//   facility is off the screen, is hidden. Balloons are drawn over the world, so nothing standing
//   in front of one cuts into its digits.
// - while the baker sells, balloons keep off the buyer and the line as well (what she keeps in
//   sight), where there is room: the goal balloon goes to the other side of her, or above.
// - a balloon that still covers the baker, or the guide's arrow near the baker, fades while it
//   does, so the baker never stands behind a card and the way on is never hidden under one.
// The result is listed for the state document: balloons, and the HUD elements they keep off.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class CameraRig;
class Canvas;
class MeshRenderer;
class RenderSystem;
class UiSystem;
}  // namespace engine

namespace GameObjects {

class BakerView;
class OccluderFade;

// What an element draws, as the layout measures it: its own rectangle when it has an image, else
// its children's that have one (a balloon's backgrounds, a panel's rows). Found once: they are
// built with it, and searching the components every frame would cost more than the layout. Their
// union, in canvas units, is kept until another set of them shows, one changes size or the screen does.
struct ContentParts {
    bool found = false;
    bool own = false;
    std::vector<engine::Ref<engine::RectTransform>> rects;
    uint64_t shown = ~uint64_t{0};  // which parts showed when `units` was measured (the first 64)
    float sizes = -1.0f;            // and their sizes' sum (a row of the stock column shrinks at zero)
    engine::Vector2 screen{};
    engine::UiRect units;
};

// A count balloon's world canvas as the layout moves it: it remembers where its owner put it.
class BalloonPlace : public engine::Component {
public:
    std::string owner;  // its name in the state document: "mill", "factory 2", ...
    // The pads where the baker uses what the balloon tells (the shop's counter, a factory's hand-in
    // and pick-up): nearness to the baker is measured to them, so the balloon of the pad the baker
    // stands on is the one shown in full. Without any, to the balloon's anchor.
    struct Pad {
        engine::Ref<engine::GameObject> area;  // its middle, on the ground; not counted while inactive
        engine::Vector2 size;                  // x and z
    };
    std::vector<Pad> areas;
    // A building the balloon keeps clear of where there is room (the factory shop's card would hide
    // the shop it sells from); none: it may hang over its facility.
    engine::Ref<engine::GameObject> keepsOff;
    // Where the owner put the balloon, in world space: its facility's anchor.
    engine::Vector3 Home() const;
    // How far the baker stands from the nearest of its pads on the ground (0 on one), or from its
    // anchor when it has none showing.
    float GroundDistance(engine::Vector3 baker) const;
    // Whether the layout shows it in full rather than compact.
    bool Full() const { return _full; }
    // Told when the layout switches the balloon between full and compact: its owner shows its rows
    // for the new size. Set by the balloon behaviour on the same object.
    std::function<void(bool full)> onSizeChange;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ScreenLayout;
    engine::Ref<engine::Canvas> _canvas;
    ContentParts _parts;
    std::vector<engine::Ref<engine::MeshRenderer>> _keptOff;  // `keepsOff`'s meshes, found once
    bool _keptOffFound = false;
    engine::Vector3 _homeLocal{};
    float _alpha = 1.0f;
    bool _full = false;
};

// A screen UI element that balloons keep off, listed in the state document with its kind: "hud",
// "gear", "button" or "guide". Its rectangle is what it draws: its own when it has an image, else
// the shown children's together (a panel of rows).
class ScreenElement : public engine::Component {
public:
    std::string kind = "hud";
    std::string owner;
    // Part of a panel that puts another view in front of the field (the kitchen's banner): while
    // it shows, the field's balloons hide, wherever the panel's cameras look.
    bool hidesWorld = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ScreenLayout;
    ContentParts _parts;
};

// Something drawn in the world that the state document lists among what is over it: the screen
// rectangle of its shown meshes (the guide's arrow on the ground, which balloons may cover) or of
// its camera-facing world canvas (the MAX sign over the baker, which they keep off).
class WorldScreenElement : public engine::Component {
public:
    std::string kind = "guide";
    std::string owner;
    // Drawn over the world like a balloon (a sign over the baker's head): balloons keep off it.
    bool keepsBalloonsOff = false;
    // The way the player follows (the guide): its parts near the baker are listed one by one, and
    // balloons keep off them or fade.
    bool showsTheWay = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ScreenLayout;
    std::vector<engine::MeshRenderer*> _meshes;  // its parts, found once: they go with it
    engine::Ref<engine::Canvas> _canvas;         // or, for a sign, its world canvas
    bool _found = false;
};

class ScreenLayout : public engine::SceneSystem {
public:
    static constexpr float GAP_PIXELS = 4.0f;
    // Balloons keep further off the HUD: a card touching the goal bar reads as part of it.
    static constexpr float HUD_GAP_PIXELS = 12.0f;
    // Around each point the baker keeps in sight (a customer's chest): half a body's width to either
    // side, down to the feet and up over the head, world units.
    static constexpr float KEPT_HALF_WIDTH = 0.5f;
    static constexpr float KEPT_BELOW = 1.0f;
    static constexpr float KEPT_ABOVE = 0.9f;
    // How far a balloon may go from its facility, in screen heights, before it is hidden instead:
    // the full one may go further (it is what the baker reads now); a compact one pushed far reads
    // as another facility's, so it gives way, the farthest from the baker first.
    static constexpr float MAX_PUSH = 0.3f;
    static constexpr float COMPACT_MAX_PUSH = 0.12f;
    // The guide's arrow within this far of the baker (world units) is the way the player follows
    // now: balloons keep off it where there is room, and fade where they still cover it.
    static constexpr float NEAR_GUIDE = 4.0f;
    static constexpr float FADED_ALPHA = 0.25f;
    static constexpr float FADE_PER_SECOND = 6.0f;
    static constexpr size_t NAME_ROOM = 48;
    static constexpr size_t MAX_CANDIDATES = 512;
    // How much nearer to the baker (world units on the ground) another balloon must be before it
    // takes the full size from the one that has it.
    static constexpr float FULL_SWITCH_MARGIN = 1.0f;

    struct Element {
        std::string kind;
        std::string owner;
        engine::UiRect rect;  // pixels
        bool visible = false;
        bool opaque = false;       // drawn at full strength: it hides what it covers
        bool full = false;         // a balloon shown in full
        bool faded = false;        // a balloon drawn see-through over the baker or the guide's near way
        engine::Vector3 home{};    // a balloon's anchor in the world
        engine::Vector2 anchor{};  // and on the screen, pixels
        engine::UiRect keptOff;    // the building a balloon keeps clear of, pixels (empty: none)
    };

    explicit ScreenLayout(engine::Scene& scene) : _scene(scene) {}

    // The banner ad's height in screen pixels along the bottom (0 without one): listed as a HUD
    // element that balloons keep off. The app wires it to the publisher.
    std::function<float()> bannerHeightPixels;

    void Render() override;
    void BeforeUnload() override;

    // The last laid-out frame: HUD elements first, then balloons.
    std::span<const Element> Elements() const { return {_elements.data(), _used}; }
    int ScreenWidth() const { return _width; }
    int ScreenHeight() const { return _height; }
    // The baker's outline on the screen, as last laid out (empty without a baker).
    const engine::UiRect& BakerRect() const { return _baker; }
    // What the baker keeps in sight (the buyer and the line while she sells), person-sized around
    // each point, as last laid out (empty: nothing kept): balloons keep off it where there is room.
    const engine::UiRect& KeptInSightRect() const { return _keptInSight; }
    // Whether an element drawn at full strength covers `pixels`.
    bool Covers(engine::Vector2 pixels) const;
    // The balloon shown in full (none: no baker, or a reveal runs).
    const BalloonPlace* FullBalloon() const { return _full; }
    // Whether a panel in front of the field hides its balloons this frame (ScreenElement::hidesWorld).
    bool WorldHidden() const { return _worldHidden; }

    // What the camera reveals while it does (none: the camera follows the baker): every balloon
    // is compact meanwhile, and the target's outline on the screen is measured for the state
    // document. The target's meshes, hidden ones included (a building about to show), make it up.
    void SetRevealed(engine::GameObject* target);
    bool Revealing() const { return _revealing; }
    // The revealed target's outline on the screen as last laid out (empty: nothing revealed, or
    // nothing of it to measure, such as a point on the ground).
    const engine::UiRect& RevealedRect() const { return _revealedRect; }

    // Used by the parts while enabled.
    void Join(BalloonPlace& place) { _balloonPlaces.push_back(&place); }
    void Leave(BalloonPlace& place);
    void Join(ScreenElement& element) { _hudElements.push_back(&element); }
    void Join(WorldScreenElement& element) { _worldElements.push_back(&element); }
    void Leave(WorldScreenElement& element) { std::erase(_worldElements, &element); }
    void Leave(ScreenElement& element) { std::erase(_hudElements, &element); }
    // The baker whose outline balloons keep clear of (none: no baker in the scene).
    void SetBaker(const BakerView* baker) { _bakerView = baker; }
    // The buildings that may stand between the camera and the baker (BakerView fades them).
    const std::vector<OccluderFade*>& Occluders() const { return _occluders; }
    void Join(OccluderFade& occluder) { _occluders.push_back(&occluder); }
    void Leave(OccluderFade& occluder) { std::erase(_occluders, &occluder); }

private:
    struct Balloon {
        BalloonPlace* place;
        engine::UiRect rect;  // where its owner would draw it
        engine::Vector2 anchor;
        float depth;
        float distance;  // from the baker, pixels
    };
    bool FindSystems();
    // The next slot of the frame's list; slots are kept, so their strings reuse their storage.
    Element& Add(const std::string& kind, const std::string& owner, const engine::UiRect& rect, bool visible,
                 bool opaque);
    void CollectHud();
    void CollectBalloons();
    void CollectWorldElements();
    // The screen outline of what `place` keeps clear of (false: nothing, or nothing in sight).
    bool KeptOffRect(BalloonPlace& place, engine::UiRect& rect);
    engine::UiRect ContentRect(engine::GameObject& root, ContentParts& parts, engine::Vector2 pixelsPerUnit);
    engine::UiRect BakerOnScreen() const;
    engine::UiRect KeptInSightOnScreen() const;
    // Which balloon shows in full this frame; tells the balloons that switch.
    void ChooseFullBalloon();
    void SetFull(BalloonPlace* place);
    void MeasureRevealed();
    // Grows `rect` (the first time: sets it, and `any`) by the screen points of `mesh`'s box in
    // front of the camera.
    void AddOnScreen(engine::RenderSystem* render, const engine::MeshRenderer& mesh, engine::UiRect& rect,
                     bool& any) const;
    // The nearest place to `wanted` inside the screen clear of `blockers`; false when none is near.
    bool Place(const engine::UiRect& wanted, const std::vector<engine::UiRect>& blockers, float reach,
               engine::UiRect& placed);

    engine::Scene& _scene;
    engine::CameraRig* _rig = nullptr;
    engine::UiSystem* _ui = nullptr;
    int _width = 1;
    int _height = 1;
    engine::UiRect _baker;
    engine::UiRect _keptInSight;
    std::vector<Element> _elements;
    size_t _used = 0;
    // What takes part, while enabled (each leaves in its OnDisable, so none dangles).
    std::vector<BalloonPlace*> _balloonPlaces;
    std::vector<ScreenElement*> _hudElements;
    std::vector<OccluderFade*> _occluders;
    std::vector<WorldScreenElement*> _worldElements;
    const BakerView* _bakerView = nullptr;
    BalloonPlace* _full = nullptr;
    bool _revealing = false;
    bool _worldHidden = false;
    engine::Ref<engine::GameObject> _revealed;
    std::vector<engine::Ref<engine::MeshRenderer>> _revealedMeshes;
    engine::UiRect _revealedRect;
    std::vector<Balloon> _balloons;
    std::vector<engine::UiRect> _placed;
    std::vector<engine::UiRect> _nearGuide;  // the guide's parts near the baker, this frame
    std::vector<engine::UiRect> _candidates;
};

}  // namespace GameObjects
