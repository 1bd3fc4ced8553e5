/*
 * Lays out the world's balloons on the screen each frame, keeping them clear of the HUD, the baker
 * and one another. Places and elements join the layout when enabled and leave when disabled.
 * Render then makes one ordered pass: it measures the baker, chooses the full balloon, lists the
 * HUD and world elements, and places the balloons in turn, each one becoming an obstacle for the
 * next. Rectangles are in screen pixels. The resulting element list is what Covers consults when
 * the baker's visibility is measured.
 */
#include "game_objects/view/screen_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/render/camera_rig.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game_objects/view/baker_view.h"
#include "game_objects/view/mesh_corners.h"

namespace GameObjects {

using engine::UiRect;
using engine::Vector2;
using engine::Vector3;

namespace {

// Strict comparisons let rectangles share an edge. Place depends on this, since it pushes
// candidates exactly up to a blocker's side.
bool Overlap(const UiRect& a, const UiRect& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

UiRect Union(const UiRect& a, const UiRect& b) {
    return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax), std::max(a.yMax, b.yMax)};
}

UiRect Moved(const UiRect& r, Vector2 by) {
    return {r.xMin + by.x, r.yMin + by.y, r.xMax + by.x, r.yMax + by.y};
}

UiRect Grown(const UiRect& r, float by) {
    return {r.xMin - by, r.yMin - by, r.xMax + by, r.yMax + by};
}

// Whether `place` stands under `target` in the hierarchy (a facility's own balloon).
bool BelongsTo(const BalloonPlace& place, const engine::GameObject* target) {
    if (!target) return false;
    for (const engine::Transform* t = &place.transform(); t; t = t->Parent()) {
        if (&t->gameObject() == target) return true;
    }
    return false;
}

}  // namespace

// The home is recorded before the layout first moves the balloon. It is kept in the parent's
// space, so a balloon on a moving parent has a home that moves along.
void BalloonPlace::Awake() {
    _homeLocal = transform().LocalPosition();
    _canvas = gameObject().GetComponent<engine::Canvas>();
    if (_canvas) _canvas->overWorld = true;
}

void BalloonPlace::OnEnable() {
    if (auto* layout = scene().GetSystem<ScreenLayout>()) layout->Join(*this);
}

void BalloonPlace::OnDisable() {
    if (auto* layout = scene().GetSystem<ScreenLayout>()) layout->Leave(*this);
}

void ScreenElement::OnEnable() {
    if (auto* layout = scene().GetSystem<ScreenLayout>()) layout->Join(*this);
}

void ScreenElement::OnDisable() {
    if (auto* layout = scene().GetSystem<ScreenLayout>()) layout->Leave(*this);
}

void WorldScreenElement::OnEnable() {
    if (auto* layout = scene().GetSystem<ScreenLayout>()) layout->Join(*this);
}

void WorldScreenElement::OnDisable() {
    if (auto* layout = scene().GetSystem<ScreenLayout>()) layout->Leave(*this);
}

// Distance on the ground to the nearest active pad, 0 anywhere on it. A pad 2 wide whose middle is
// 3 away along x, and level in z, gives 3 - 1 = 2. Pads are taken as aligned with the world axes,
// with size.y as their extent along z.
float BalloonPlace::GroundDistance(Vector3 baker) const {
    // Negative means no active pad was found, since 0 is a real distance.
    float nearest = -1.0f;
    for (const Pad& pad : areas) {
        const engine::GameObject* area = pad.area.Get();
        if (!area || !area->ActiveInHierarchy()) continue;
        const Vector3 middle = area->transform().Position();
        const float dx = std::max(std::abs(baker.x - middle.x) - pad.size.x * 0.5f, 0.0f);
        const float dz = std::max(std::abs(baker.z - middle.z) - pad.size.y * 0.5f, 0.0f);
        const float d = std::sqrt(dx * dx + dz * dz);
        if (nearest < 0.0f || d < nearest) nearest = d;
    }
    if (nearest >= 0.0f) return nearest;
    // Measured from the home rather than the current position, which Render shifts; otherwise a
    // pushed balloon would change its own claim to be the full one.
    const Vector3 d = Home() - baker;
    return std::sqrt(d.x * d.x + d.z * d.z);
}

Vector3 BalloonPlace::Home() const {
    const engine::Transform* parent = transform().Parent();
    return parent ? parent->TransformPoint(_homeLocal) : _homeLocal;
}

// Looked up again on later frames until both are there, then reused.
bool ScreenLayout::FindSystems() {
    if (!_rig) _rig = _scene.GetSystem<engine::CameraRig>();
    if (!_ui) _ui = _scene.GetSystem<engine::UiSystem>();
    return _rig && _ui;
}

// Drops what refers to objects of the scene. The full balloon is forgotten directly rather than
// through SetFull, so no onSizeChange callback runs during the unload.
void ScreenLayout::BeforeUnload() {
    _used = 0;
    _full = nullptr;
    _revealing = false;
    _revealed = {};
    _revealedMeshes.clear();
    _revealedRect = {};
}

// The list and the full balloon are plain pointers, so both must let go of a place here, before a
// later frame could use it.
void ScreenLayout::Leave(BalloonPlace& place) {
    std::erase(_balloonPlaces, &place);
    if (_full == &place) {
        // Compact when it shows again: the layout chooses anew then.
        place._full = false;
        _full = nullptr;
    }
}

// Meshes are gathered here once and only measured per frame. The flag is kept apart from the
// reference: should the target disappear, the reveal stays on and no balloon belongs to it, until
// this is called again with another target or null.
void ScreenLayout::SetRevealed(engine::GameObject* target) {
    _revealing = target != nullptr;
    _revealed = engine::Ref<engine::GameObject>(target);
    _revealedMeshes.clear();
    _revealedRect = {};
    if (!target) return;
    std::vector<engine::MeshRenderer*> meshes;
    target->GetComponentsInChildren(meshes, true);
    for (engine::MeshRenderer* mesh : meshes) _revealedMeshes.emplace_back(mesh);
}

void ScreenLayout::MeasureRevealed() {
    _revealedRect = {};
    if (!_revealing) return;
    auto* render = _scene.GetSystem<engine::RenderSystem>();
    bool any = false;
    for (const auto& ref : _revealedMeshes) {
        const engine::MeshRenderer* mesh = ref.Get();
        if (!mesh) continue;
        AddOnScreen(render, *mesh, _revealedRect, any);
    }
}

// Widens `rect` by the mesh's corners; `any` carries over between calls, so several meshes can
// share one rectangle. It also tells an untouched rectangle from one lying at the screen's origin.
void ScreenLayout::AddOnScreen(engine::RenderSystem* render, const engine::MeshRenderer& mesh, UiRect& rect,
                               bool& any) const {
    for (const Vector3& corner : MeshCorners(render, mesh)) {
        const Vector3 s = _rig->WorldToScreen(corner);
        // A point behind the camera has no meaningful screen position. A mesh partly behind is
        // measured by its remaining corners.
        if (s.z <= 0.0f) continue;
        const UiRect dot{s.x, s.y, s.x, s.y};
        rect = any ? Union(rect, dot) : dot;
        any = true;
    }
}

// The early return makes the callbacks fire on changes only, not every frame. The old balloon is
// told to shrink before the new one is told to grow, and `_full` already names the new one by
// then.
void ScreenLayout::SetFull(BalloonPlace* place) {
    if (place == _full) return;
    BalloonPlace* was = _full;
    _full = place;
    if (was) {
        was->_full = false;
        if (was->onSizeChange) was->onSizeChange(false);
    }
    if (place) {
        place->_full = true;
        if (place->onSizeChange) place->onSizeChange(true);
    }
}

void ScreenLayout::ChooseFullBalloon() {
    if (_revealing || !_bakerView) {
        SetFull(nullptr);
        return;
    }
    const Vector3 baker = _bakerView->transform().Position();
    const auto shows = [](const BalloonPlace& place) {
        const engine::Canvas* canvas = place._canvas.Get();
        return canvas && canvas->IsActiveAndEnabled();
    };
    BalloonPlace* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (BalloonPlace* place : _balloonPlaces) {
        if (!shows(*place)) continue;
        const float d = place->GroundDistance(baker);
        // On equal distances the place listed earlier stays the nearest.
        if (!nearest || d < nearestDistance) {
            nearest = place;
            nearestDistance = d;
        }
    }
    // The full one keeps the size until another is clearly nearer, or the baker steps onto the
    // other's pad: standing there is the plainest sign of what the player wants to read.
    if (_full && nearest && _full != nearest && shows(*_full)) {
        const float fullDistance = _full->GroundDistance(baker);
        const bool onOthersPad = nearestDistance <= 0.0f && fullDistance > 0.0f;
        // Supposing a margin of 1, a full balloon 3 away holds against one 2.5 away but yields to
        // one 1.5 away. This keeps the two from swapping back and forth while the baker walks
        // between them. A full balloon whose canvas is off gets no such protection.
        if (!onOthersPad && fullDistance <= nearestDistance + FULL_SWITCH_MARGIN) return;
    }
    SetFull(nearest);
}

// Takes the next slot of the frame, making one only when all are in use. Slots carry over from
// earlier frames, so every field is written here, including those that only balloons fill in
// afterwards.
ScreenLayout::Element& ScreenLayout::Add(const std::string& kind, const std::string& owner, const UiRect& rect,
                                         bool visible, bool opaque) {
    if (_used == _elements.size()) {
        // Room for any name up front: balloons are listed in a new order every frame, and a slot
        // that grew for each new name would allocate now and then for ever.
        Element& fresh = _elements.emplace_back();
        fresh.kind.reserve(NAME_ROOM);
        fresh.owner.reserve(NAME_ROOM);
    }
    Element& e = _elements[_used++];
    e.kind = kind;
    e.owner = owner;
    e.rect = rect;
    e.visible = visible;
    e.opaque = opaque;
    e.full = false;
    e.faded = false;
    e.home = {};
    e.anchor = {};
    e.keptOff = {};
    return e;
}

void ScreenLayout::Render() {
    // Emptied before the systems are checked, so a frame without a camera rig or UI offers no
    // stale elements.
    _used = 0;
    if (!FindSystems()) return;
    _width = _rig->ScreenWidth();
    _height = _rig->ScreenHeight();
    _baker = BakerOnScreen();
    MeasureRevealed();
    // Comes before the balloons are collected and sorted, because the full one is placed first and
    // may be pushed farther.
    ChooseFullBalloon();
    CollectHud();
    CollectWorldElements();
    static const std::string GUIDE = "guide";
    static const std::string NEAR_WAY = "guideNear";
    // Listed as visible but not opaque: guide parts do not hide the baker and are no fixed
    // obstacles. The placing below treats them as something to avoid if it can.
    for (const UiRect& part : _nearGuide) Add(GUIDE, NEAR_WAY, part, true, false);
    _keptInSight = KeptInSightOnScreen();
    if (_keptInSight.Width() > 0.0f) {
        static const std::string IN_SIGHT = "inSight";
        static const std::string KEPT = "keptInSight";
        Add(IN_SIGHT, KEPT, _keptInSight, true, false);
    }
    CollectBalloons();

    // The full balloon first, then the nearer.
    std::sort(_balloons.begin(), _balloons.end(), [](const Balloon& a, const Balloon& b) {
        if (a.place->_full != b.place->_full) return a.place->_full;
        return a.distance < b.distance;
    });
    // Kept storage: it grows only when balloons or HUD elements join.
    _placed.reserve(_used + _balloons.size() + _nearGuide.size() + 1);
    _placed.clear();
    for (const Element& e : Elements()) {
        // These are the obstacles no balloon may overlap, each with its margin. The avoidable ones
        // are added and removed per balloon below.
        if (e.visible && e.opaque) _placed.push_back(Grown(e.rect, e.kind == "balloon" ? GAP_PIXELS : HUD_GAP_PIXELS));
    }
    const float dt = _scene.GetTime().unscaledDeltaTime;
    // An empty rectangle means there is no baker to avoid, either because none is registered or
    // because part of her body is behind the camera.
    const bool hasBaker = _baker.Width() > 0.0f;
    const bool hasKept = hasBaker && _keptInSight.Width() > 0.0f;
    for (Balloon& b : _balloons) {
        UiRect at = b.rect;
        UiRect building;
        // The home itself must be on the screen and in front of the camera; a balloon is not
        // dragged in from outside.
        bool shown = b.anchor.x >= 0.0f && b.anchor.x <= static_cast<float>(_width) && b.anchor.y >= 0.0f &&
                     b.anchor.y <= static_cast<float>(_height) && b.depth > 0.0f;
        if (shown && _revealing) shown = BelongsTo(*b.place, _revealed.Get());
        if (_worldHidden) shown = false;
        if (shown) {
            // Clear of the baker, what she keeps in sight, the way on and the building it keeps off
            // when there is room for it, else of all but the building, else of the baker and what
            // she keeps in sight, else of the baker, else over them and faded.
            const float reach = (b.place->_full ? MAX_PUSH : COMPACT_MAX_PUSH) * static_cast<float>(_height);
            // From here `_placed` works as a stack, with the obstacles given up first on top. With
            // 5 fixed ones, the baker sits at index 5 and what she keeps in sight at 6, so
            // `people` is 7 and the guide parts follow. Cutting back to 7, 6 and then 5 gives each
            // looser attempt.
            const size_t kept = _placed.size();
            bool fits = false;
            // Pushed even when empty, so that `kept + 1` below always ends just past the baker.
            // Without a baker the attempts that include her are skipped and only the last one
            // runs.
            _placed.push_back(_baker);
            if (hasKept) _placed.push_back(_keptInSight);
            const size_t people = _placed.size();
            _placed.insert(_placed.end(), _nearGuide.begin(), _nearGuide.end());
            if (hasBaker && KeptOffRect(*b.place, building)) {
                _placed.push_back(building);
                fits = Place(b.rect, _placed, reach, at);
                _placed.pop_back();
            }
            if (!fits) fits = hasBaker && Place(b.rect, _placed, reach, at);
            _placed.resize(people);
            if (!fits && hasKept) fits = Place(b.rect, _placed, reach, at);
            _placed.resize(kept + 1);
            if (!fits) fits = hasBaker && Place(b.rect, _placed, reach, at);
            _placed.resize(kept);
            // Last attempt, against the fixed obstacles alone. If this fails too, the balloon is
            // hidden for the frame.
            if (!fits) fits = Place(b.rect, _placed, reach, at);
            shown = fits;
        }
        // Checked against the final spot, since the looser attempts may have settled over the
        // guide.
        const bool overWay = shown && std::any_of(_nearGuide.begin(), _nearGuide.end(),
                                                  [&](const UiRect& part) { return Overlap(at, part); });
        const bool faded = shown && ((hasBaker && Overlap(at, _baker)) || overWay);
        const float target = !shown ? 0.0f : faded ? FADED_ALPHA : 1.0f;
        // Hidden at once (nothing shows where it no longer fits), faded in and aside smoothly.
        float& alpha = b.place->_alpha;
        alpha = target == 0.0f ? 0.0f
                               : (alpha < target ? std::min(target, alpha + FADE_PER_SECOND * dt)
                                                 : std::max(target, alpha - FADE_PER_SECOND * dt));
        if (engine::Canvas* canvas = b.place->_canvas.Get()) canvas->alpha = alpha;
        if (shown) {
            // A faded balloon is an obstacle as well, so balloons never stack on each other,
            // whatever their alpha.
            _placed.push_back(Grown(at, GAP_PIXELS));
            // The shift of the rectangle is applied to the anchor at the same depth. A balloon
            // wanted at x 100 and placed at 140, with its anchor at 300, moves to the world point
            // seen at 340.
            const Vector2 push{at.xMin - b.rect.xMin, at.yMin - b.rect.yMin};
            b.place->transform().SetPosition(_rig->ScreenToWorldPoint(b.anchor + push, b.depth));
        } else {
            b.place->transform().SetPosition(b.place->Home());
        }
        static const std::string BALLOON = "balloon";
        // Below half strength the balloon is listed but not opaque, so one still fading in does
        // not count as covering the baker.
        Element& e = Add(BALLOON, b.place->owner, at, shown, shown && alpha >= 0.5f);
        e.full = b.place->_full;
        e.faded = faded;
        e.home = b.place->Home();
        e.anchor = b.anchor;
        e.keptOff = building;
    }
}

bool ScreenLayout::Covers(Vector2 pixels) const {
    const std::span<const Element> shown = Elements();
    return std::any_of(shown.begin(), shown.end(),
                       [&](const Element& e) { return e.opaque && e.rect.Contains(pixels); });
}

// Gathers the building's meshes on the first request and afterwards only measures those that are
// active. When none shows, it returns false and leaves `rect` as it was.
bool ScreenLayout::KeptOffRect(BalloonPlace& place, UiRect& rect) {
    engine::GameObject* building = place.keepsOff.Get();
    if (!building) return false;
    if (!place._keptOffFound) {
        place._keptOffFound = true;
        std::vector<engine::MeshRenderer*> meshes;
        building->GetComponentsInChildren(meshes, true);
        for (engine::MeshRenderer* mesh : meshes) place._keptOff.emplace_back(mesh);
    }
    auto* render = _scene.GetSystem<engine::RenderSystem>();
    bool any = false;
    for (const auto& ref : place._keptOff) {
        const engine::MeshRenderer* mesh = ref.Get();
        if (mesh && mesh->IsActiveAndEnabled()) AddOnScreen(render, *mesh, rect, any);
    }
    return any;
}

// Lists elements that stand in the world, and fills `_nearGuide` with the guide parts close to the
// baker. It must run before Render adds those parts and places balloons around them.
void ScreenLayout::CollectWorldElements() {
    auto* render = _scene.GetSystem<engine::RenderSystem>();
    _nearGuide.clear();
    std::optional<Vector3> baker;
    if (_bakerView) baker = _bakerView->transform().Position();
    const float tanHalf = std::tan(_rig->LiveView().fieldOfView * 0.5f * engine::mathf::DEG2RAD);
    for (WorldScreenElement* element : _worldElements) {
        // Its parts are built with it: found once, hidden or shown.
        if (!element->_found) {
            element->_found = true;
            element->_canvas = element->gameObject().GetComponent<engine::Canvas>();
            element->gameObject().GetComponentsInChildren(element->_meshes, true);
        }
        if (const engine::Canvas* canvas = element->_canvas.Get()) {
            const Vector3 s = _rig->WorldToScreen(element->transform().Position());
            // The depth check also guards the division by s.z below.
            if (!canvas->IsActiveAndEnabled() || s.z <= 0.0f) continue;
            // Pixels per canvas unit at this depth. With a screen 1000 high, a 90 degree field of
            // view and a depth of 10, one world unit covers 1000 / (2 * 10 * 1) = 50 pixels,
            // before the scales are applied.
            const float k = static_cast<float>(_height) / (2.0f * s.z * tanHalf) * element->transform().LossyScale().x *
                            canvas->worldScale;
            const Vector2 half = canvas->worldSize * (0.5f * k);
            Add(element->kind, element->owner, {s.x - half.x, s.y - half.y, s.x + half.x, s.y + half.y}, true,
                element->keepsBalloonsOff);
            continue;
        }
        UiRect rect;
        bool any = false;
        for (const engine::MeshRenderer* mesh : element->_meshes) {
            if (!mesh->IsActiveAndEnabled()) continue;
            AddOnScreen(render, *mesh, rect, any);
            if (!element->showsTheWay || !baker) continue;
            const Vector3 d = mesh->transform().Position() - *baker;
            // Compares squares of the ground distance, so height does not matter and no root is
            // needed.
            if (d.x * d.x + d.z * d.z > NEAR_GUIDE * NEAR_GUIDE) continue;
            UiRect part;
            bool seen = false;
            AddOnScreen(render, *mesh, part, seen);
            // Each near part keeps its own rectangle. One rectangle around a whole trail would
            // also block the free space beside a bend.
            if (seen) _nearGuide.push_back(part);
        }
        if (any) Add(element->kind, element->owner, rect, true, element->keepsBalloonsOff);
    }
}

// Also decides whether the world's balloons show at all this frame, so it has to run before they
// are placed.
void ScreenLayout::CollectHud() {
    _worldHidden = false;
    if (const float banner = bannerHeightPixels ? bannerHeightPixels() : 0.0f; banner > 0.0f) {
        static const std::string HUD = "hud";
        static const std::string BANNER = "banner";
        // The banner spans the full width from the edge where y is 0. It has no element of its
        // own, only the height reported by the callback.
        Add(HUD, BANNER, {0.0f, 0.0f, static_cast<float>(_width), banner}, true, true);
    }
    for (ScreenElement* element : _hudElements) {
        const engine::Canvas* root = nullptr;
        for (const engine::Transform* t = &element->transform(); t; t = t->Parent()) {
            const auto* c = t->gameObject().GetComponent<engine::Canvas>();
            // The walk goes on to the top of the hierarchy, so a canvas nested inside another does
            // not supply the scale.
            if (c && c->IsRootCanvas()) root = c;
        }
        if (!root || root->mode != engine::CanvasMode::Screen) continue;
        const float k = root->ScaleFactor();
        const UiRect rect = ContentRect(element->gameObject(), element->_parts, {k, k});
        const bool visible = rect.Width() > 0.0f && root->IsActiveAndEnabled();
        // A hidden element is still listed, as neither visible nor opaque, so it blocks nothing.
        Add(element->kind, element->owner, rect, visible, visible);
        if (visible && element->hidesWorld) _worldHidden = true;
    }
}

// Gives the rectangle around an element's images, in canvas units scaled to pixels. If the root
// has an image, its rectangle alone counts; otherwise those of its direct children with images do.
// The parts are looked for once, and their union is remembered until one of the checks below sees
// a change.
UiRect ScreenLayout::ContentRect(engine::GameObject& root, ContentParts& parts, Vector2 pixelsPerUnit) {
    if (!parts.found) {
        parts.found = true;
        auto* own = root.GetComponent<engine::RectTransform>();
        parts.own = own && root.GetComponent<engine::Image>();
        if (parts.own) parts.rects.emplace_back(own);
        for (engine::Transform* child : root.transform().Children()) {
            auto* rt = child->gameObject().GetComponent<engine::RectTransform>();
            if (!parts.own && rt && child->gameObject().GetComponent<engine::Image>()) parts.rects.emplace_back(rt);
        }
    }
    uint64_t shown = 0;
    float sizes = 0.0f;
    for (size_t i = 0; i < parts.rects.size() && i < 64; ++i) {
        const engine::RectTransform* rt = parts.rects[i].Get();
        if (rt && (parts.own || rt->gameObject().ActiveInHierarchy())) {
            // One bit per part: the first and third showing give binary 101. A mask holds 64
            // parts, so a longer list skips the comparison and is measured every time.
            shown |= uint64_t{1} << i;
            sizes += rt->sizeDelta.x + rt->sizeDelta.y;
        }
    }
    const Vector2 screen{static_cast<float>(_width), static_cast<float>(_height)};
    if (shown != parts.shown || sizes != parts.sizes || screen.x != parts.screen.x || screen.y != parts.screen.y ||
        parts.rects.size() > 64) {
        parts.shown = shown;
        parts.sizes = sizes;
        parts.screen = screen;
        // Stays empty when no part shows. The callers read a width of 0 as no content.
        parts.units = {};
        bool any = false;
        for (size_t i = 0; i < parts.rects.size(); ++i) {
            const engine::RectTransform* rt = parts.rects[i].Get();
            if (!rt || (!parts.own && !rt->gameObject().ActiveInHierarchy())) continue;
            const UiRect r = _ui->RectOf(*rt);
            parts.units = any ? Union(parts.units, r) : r;
            any = true;
        }
    }
    const UiRect& r = parts.units;
    // The scale is applied outside the remembered value, so a balloon changing size with its
    // distance needs no new measurement.
    return {r.xMin * pixelsPerUnit.x, r.yMin * pixelsPerUnit.y, r.xMax * pixelsPerUnit.x, r.yMax * pixelsPerUnit.y};
}

// Measures each showing balloon at its home, not where the last frame pushed it, so a push never
// builds on an earlier one.
void ScreenLayout::CollectBalloons() {
    _balloons.clear();
    const Vector2 baker = _baker.Center();
    const engine::CameraView& view = _rig->LiveView();
    const float tanHalf = std::tan(view.fieldOfView * 0.5f * engine::mathf::DEG2RAD);
    for (BalloonPlace* place : _balloonPlaces) {
        engine::Canvas* canvas = place->_canvas.Get();
        if (!canvas || !canvas->IsActiveAndEnabled()) continue;
        const Vector3 home = _rig->WorldToScreen(place->Home());
        Balloon b{place, {}, {home.x, home.y}, home.z, 0.0f};
        // For a home behind the camera the rectangle stays empty; Render hides such a balloon by
        // its depth.
        if (b.depth > 0.0f) {
            // Faces the camera: its canvas units show at one size across it.
            const float pixelsPerWorldUnit = static_cast<float>(_height) / (2.0f * b.depth * tanHalf);
            const float k = pixelsPerWorldUnit * place->transform().LossyScale().x * canvas->worldScale;
            UiRect content = ContentRect(place->gameObject(), place->_parts, {k, k});
            // With no image to measure, the canvas's whole size is used, centred on the anchor.
            if (content.Width() <= 0.0f) {
                const Vector2 half = canvas->worldSize * (0.5f * k);
                content = {-half.x, -half.y, half.x, half.y};
            }
            // The content is measured relative to the balloon's own origin, so it has to be moved
            // to where that origin appears.
            b.rect = Moved(content, b.anchor);
        }
        // Pixels between anchor and baker, used only for the placing order. The choice of the full
        // balloon goes by ground distance instead.
        b.distance = (b.anchor - baker).Magnitude();
        _balloons.push_back(b);
    }
}

// Projects an upright rectangle that is turned with the camera, two radii wide and as high as the
// body.
UiRect ScreenLayout::BakerOnScreen() const {
    if (!_bakerView) return {};
    const float radius = _bakerView->Radius();
    const float height = _bakerView->Height();
    const Vector3 foot = _bakerView->transform().Position();
    const Vector3 right = _rig->LiveView().rotation * Vector3::Right() * radius;
    UiRect rect;
    bool first = true;
    for (const Vector3& p :
         {foot - right, foot + right, foot + Vector3{0, height, 0} - right, foot + Vector3{0, height, 0} + right}) {
        const Vector3 s = _rig->WorldToScreen(p);
        // One corner behind the camera drops the whole rectangle, as a partial one would misstate
        // where she is.
        if (s.z <= 0.0f) return {};
        const UiRect dot{s.x, s.y, s.x, s.y};
        rect = first ? dot : Union(rect, dot);
        first = false;
    }
    return rect;
}

// One rectangle around all kept points, each widened to a patch reaching below and above it. Here
// a corner behind the camera is merely left out, so the other points still count.
UiRect ScreenLayout::KeptInSightOnScreen() const {
    if (!_bakerView) return {};
    std::array<Vector3, BakerView::KEPT_POINTS> points;
    const int count = _bakerView->KeptPoints(points);
    const Vector3 right = _rig->LiveView().rotation * Vector3::Right() * KEPT_HALF_WIDTH;
    UiRect rect;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const Vector3 p = points[static_cast<size_t>(i)];
        for (const Vector3& corner : {p - right + Vector3{0, -KEPT_BELOW, 0}, p + right + Vector3{0, -KEPT_BELOW, 0},
                                      p - right + Vector3{0, KEPT_ABOVE, 0}, p + right + Vector3{0, KEPT_ABOVE, 0}}) {
            const Vector3 s = _rig->WorldToScreen(corner);
            if (s.z <= 0.0f) continue;
            const UiRect dot{s.x, s.y, s.x, s.y};
            rect = any ? Union(rect, dot) : dot;
            any = true;
        }
    }
    return rect;
}

// Finds the spot nearest to `wanted` that overlaps no blocker. On failure `placed` is left alone,
// so the caller can try again with fewer blockers.
bool ScreenLayout::Place(const UiRect& wanted, const std::vector<UiRect>& blockers, float reach, UiRect& placed) {
    const float w = static_cast<float>(_width);
    const float h = static_cast<float>(_height);
    // A rectangle larger than the screen less its margins can never fit. Ruling it out here also
    // means the clamp never has to correct two opposite sides at once.
    if (wanted.Width() > w - 2 * GAP_PIXELS || wanted.Height() > h - 2 * GAP_PIXELS) return false;
    const auto clamp = [&](UiRect r) {
        // With a margin of 10, a left edge at -5 gives a shift of 15 to the right.
        const float dx = std::max(GAP_PIXELS - r.xMin, 0.0f) - std::max(r.xMax - (w - GAP_PIXELS), 0.0f);
        const float dy = std::max(GAP_PIXELS - r.yMin, 0.0f) - std::max(r.yMax - (h - GAP_PIXELS), 0.0f);
        return Moved(r, {dx, dy});
    };
    const auto blocked = [&](const UiRect& r) {
        return std::any_of(blockers.begin(), blockers.end(), [&](const UiRect& b) { return Overlap(r, b); });
    };
    // Candidates: the wanted place kept inside the screen, then, twice over, each candidate pushed
    // past each blocker it meets to the left, right, top and bottom.
    std::vector<UiRect>& candidates = _candidates;
    // Most balloons fit where they want to be.
    if (const UiRect at = clamp(wanted); !blocked(at)) {
        placed = at;
        return true;
    }
    // At most MAX_CANDIDATES, held in storage reserved once: a frame lays out without allocating.
    candidates.reserve(MAX_CANDIDATES);
    candidates.clear();
    candidates.push_back(clamp(wanted));
    // The second round starts from the results of the first, for pushes that landed on another
    // blocker. If the start meets 3 blockers, round one adds 12 candidates and round two examines
    // those 12.
    for (int round = 0, from = 0; round < 2; ++round) {
        const int to = static_cast<int>(candidates.size());
        for (int i = from; i < to; ++i) {
            // A copy, because the pushes below append to the same vector.
            const UiRect c = candidates[static_cast<size_t>(i)];
            for (const UiRect& b : blockers) {
                if (!Overlap(c, b)) continue;
                // Four are added at a time, so the check asks for room for all four. Once the list
                // is full the search continues with what it has.
                if (candidates.size() + 4 > MAX_CANDIDATES) break;
                // For a candidate from 100 to 200 and a blocker from 150 to 260, the left push is
                // -50, giving 50 to 150, and the right push is 160, giving 260 to 360. The clamp
                // may bring either back over the blocker, which is why all are checked again at
                // the end.
                candidates.push_back(clamp(Moved(c, {b.xMin - c.xMax, 0})));
                candidates.push_back(clamp(Moved(c, {b.xMax - c.xMin, 0})));
                candidates.push_back(clamp(Moved(c, {0, b.yMax - c.yMin})));
                candidates.push_back(clamp(Moved(c, {0, b.yMin - c.yMax})));
            }
        }
        from = to;
    }
    // Starting from the square of the reach turns the limit into the first distance to beat. With
    // a reach of 100, a centre moved by 60 and 80 has a square of 10000 and is just accepted.
    float best = reach * reach;
    bool found = false;
    for (const UiRect& c : candidates) {
        const Vector2 d = c.Center() - wanted.Center();
        const float d2 = d.x * d.x + d.y * d.y;
        // The distance first: it rules out most candidates without a look at the blockers.
        if (d2 <= best && !blocked(c)) {
            best = d2;
            placed = c;
            found = true;
        }
    }
    return found;
}

}  // namespace GameObjects
