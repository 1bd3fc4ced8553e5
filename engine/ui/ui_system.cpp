#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/resources/strings.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Layers of the soft shadow: each a little larger and fainter, so the edge fades out.
constexpr int SHADOW_LAYERS = 4;

// Texture rows run from the top (row 0 first in memory is v = 0), while a quad's v0 belongs to its
// bottom edge: the top of the picture goes with the top edge.
void SetRegion(UiQuad& quad, float u0, float vTop, float u1, float vBottom) {
    quad.u0 = u0;
    quad.v0 = vBottom;
    quad.u1 = u1;
    quad.v1 = vTop;
}

Matrix4 WorldCanvasModel(const Canvas& canvas, const CameraView& camera) {
    Matrix4 model;
    const Transform& t = canvas.transform();
    if (canvas.faceCamera) {
        const Vector3 scale = t.LossyScale() * canvas.worldScale;
        const Vector3 axes[3] = {camera.rotation * Vector3::Right() * scale.x, camera.rotation * Vector3::Up() * scale.y,
                                 camera.rotation * Vector3::Forward() * scale.z};
        for (int c = 0; c < 3; ++c) {
            model.m[c * 4 + 0] = axes[c].x;
            model.m[c * 4 + 1] = axes[c].y;
            model.m[c * 4 + 2] = axes[c].z;
        }
        const Vector3 p = t.Position();
        model.m[12] = p.x;
        model.m[13] = p.y;
        model.m[14] = p.z;
    } else {
        t.LocalToWorld(model.m);
        for (int i = 0; i < 12; ++i) model.m[i] *= canvas.worldScale;
    }
    return model;
}

}  // namespace

struct UiSystem::DrawTarget {
    Renderer* renderer = nullptr;
    bool world = false;
    Matrix4 model;
    float quadUnitsPerCanvasUnit = 1.0f;  // screen: pixels per canvas unit; world: 1
    bool overWorld = false;
};

UiRect UiSystem::Frame::ToCanvas() const {
    return {offset.x + scale.x * layout.xMin, offset.y + scale.y * layout.yMin, offset.x + scale.x * layout.xMax,
            offset.y + scale.y * layout.yMax};
}

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

FontCache& UiSystem::Fonts() {
    if (!_fonts) _fonts = std::make_unique<FontCache>();
    return *_fonts;
}

Vector2 UiSystem::ScreenSize() const {
    if (_input) return {static_cast<float>(_input->ScreenWidth()), static_cast<float>(_input->ScreenHeight())};
    return _renderSize;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] canvases and parts

void UiSystem::Register(Canvas& canvas) {
    if (!_input) {
        _input = canvas.scene().GetSystem<Input>();
        if (_input) _input->SetPressFilter([this](Vector2 pixels) { return FilterPress(pixels); });
    }
    if (canvas._drawSlot != 0) return;
    // Without walks (no renderer) nothing else closes the gaps; this keeps the list within twice
    // the canvases enabled, at a cost spread over the registrations that made the gaps.
    if (_canvasGaps > _canvases.size() / 2) CloseCanvasGaps();
    _canvases.push_back(Ref<Canvas>(canvas));
    canvas._drawSlot = static_cast<uint32_t>(_canvases.size());
}

void UiSystem::Unregister(Canvas& canvas) {
    const uint32_t slot = canvas._drawSlot;
    if (slot == 0) return;
    canvas._drawSlot = 0;
    assert(slot <= _canvases.size() && _canvases[slot - 1] == &canvas);
    if (slot > _canvases.size() || !(_canvases[slot - 1] == &canvas)) return;
    _canvases[slot - 1].Reset();
    ++_canvasGaps;
}

void UiSystem::CloseCanvasGaps() {
    size_t kept = 0;
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas* c = ref.Get();
        if (!c) continue;
        _canvases[kept++] = ref;
        c->_drawSlot = static_cast<uint32_t>(kept);
    }
    _canvases.resize(kept);
    _canvasGaps = 0;
}

bool UiSystem::Node::Empty() const {
    return !rect.Id() && !canvas.Id() && !image.Id() && !text.Id() && !button.Id();
}

const UiSystem::Node* UiSystem::FindNode(const GameObject& object) const {
    const ObjectId id = object.Id();
    if (id.index >= _nodeOf.size()) return nullptr;
    const uint32_t n = _nodeOf[id.index];
    assert(n <= _nodes.size());
    if (n == 0 || n > _nodes.size()) return nullptr;
    const Node& node = _nodes[n - 1];
    return node.object == id ? &node : nullptr;
}

template <class T>
void UiSystem::AttachPart(Ref<T> Node::*slot, T& part) {
    const ObjectId id = part.gameObject().Id();
    if (id.index >= _nodeOf.size()) _nodeOf.resize(std::max<size_t>(id.index + 1, _nodeOf.size() * 2), 0);
    uint32_t& n = _nodeOf[id.index];
    // An entry left by an object that went without detaching (another scene's teardown) is reused.
    if (n != 0 && !(_nodes[n - 1].object == id)) _nodes[n - 1] = Node{id};
    if (n == 0) {
        _nodes.push_back(Node{id});
        n = static_cast<uint32_t>(_nodes.size());
    }
    Ref<T>& held = _nodes[n - 1].*slot;
    if (held == &part) return;
    assert(!held && "one UI part of each kind per object");
    if (!held) held = Ref<T>(part);
}

template <class T>
void UiSystem::DetachPart(Ref<T> Node::*slot, T& part) {
    const ObjectId id = part.gameObject().Id();
    if (id.index >= _nodeOf.size() || _nodeOf[id.index] == 0) return;
    const uint32_t n = _nodeOf[id.index];
    assert(n <= _nodes.size());
    if (n > _nodes.size()) return;
    Node& node = _nodes[n - 1];
    if (!(node.object == id) || !((node.*slot) == &part)) return;
    (node.*slot).Reset();
    if (!node.Empty()) return;
    // Swap the last node into the hole; its object's index entry follows it.
    if (n != _nodes.size()) {
        node = _nodes.back();
        if (node.object.index < _nodeOf.size()) _nodeOf[node.object.index] = n;
    }
    _nodes.pop_back();
    _nodeOf[id.index] = 0;
}

void UiSystem::Attach(RectTransform& part) { AttachPart(&Node::rect, part); }
void UiSystem::Detach(RectTransform& part) { DetachPart(&Node::rect, part); }
void UiSystem::Attach(Canvas& part) { AttachPart(&Node::canvas, part); }
void UiSystem::Detach(Canvas& part) { DetachPart(&Node::canvas, part); }
void UiSystem::Attach(Image& part) { AttachPart(&Node::image, part); }
void UiSystem::Detach(Image& part) { DetachPart(&Node::image, part); }
void UiSystem::Attach(Text& part) { AttachPart(&Node::text, part); }
void UiSystem::Detach(Text& part) { DetachPart(&Node::text, part); }
void UiSystem::Attach(Button& part) { AttachPart(&Node::button, part); }
void UiSystem::Detach(Button& part) { DetachPart(&Node::button, part); }

UiSystem::Parts UiSystem::PartsOf(const GameObject& object) const {
    Parts parts;
    const Node* node = FindNode(object);
    if (!node) return parts;
    // A part destroyed this frame leaves at the end of it; until then it is out of play.
    const auto live = [](const auto& ref) {
        auto* part = ref.Id() ? ref.Get() : nullptr;
        return part && part->IsActiveAndEnabled() ? part : nullptr;
    };
    if (node->rect.Id()) parts.rect = node->rect.Get();
    parts.image = live(node->image);
    parts.text = live(node->text);
    parts.button = live(node->button);
    return parts;
}

bool UiSystem::IsRoot(const Canvas& canvas) const {
    for (const Transform* t = canvas.transform().Parent(); t; t = t->Parent()) {
        const Node* node = FindNode(t->gameObject());
        if (node && node->canvas.Id() && node->canvas.Get()) return false;
    }
    return true;
}

void UiSystem::BeforeUnload() {
    _pressedButton.Reset();
    _shownPressed.Reset();
}

void UiSystem::SortCanvases() {
    if (_canvasGaps != 0) CloseCanvasGaps();
    _sorted.clear();
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled() || !IsRoot(*c)) continue;
        // Insertion keeps equal sort orders in the order they were enabled, without a buffer.
        auto at = std::upper_bound(_sorted.begin(), _sorted.end(), c,
                                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
        _sorted.insert(at, c);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] layout

UiSystem::Frame UiSystem::RootFrame(const Canvas& canvas) const {
    Frame frame;
    const Vector2 size = canvas.Size();
    if (canvas.mode == CanvasMode::World) frame.layout = {-size.x * 0.5f, -size.y * 0.5f, size.x * 0.5f, size.y * 0.5f};
    else frame.layout = {0, 0, size.x, size.y};
    return frame;
}

UiSystem::Frame UiSystem::ChildFrame(const Frame& parent, const RectTransform* rt, const Transform& transform) {
    // A plain object in a UI tree fills its parent and only groups its children.
    if (!rt) return parent;
    Frame frame;
    frame.layout = rt->LayoutIn(parent.layout);
    const Vector3 s3 = transform.LocalScale();
    const Vector2 s{s3.x, s3.y};
    const Vector2 c{mathf::Lerp(frame.layout.xMin, frame.layout.xMax, rt->pivot.x),
                    mathf::Lerp(frame.layout.yMin, frame.layout.yMax, rt->pivot.y)};
    // Scaling about the pivot, composed with the parent's mapping.
    frame.offset = {parent.offset.x + parent.scale.x * (c.x - s.x * c.x), parent.offset.y + parent.scale.y * (c.y - s.y * c.y)};
    frame.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    return frame;
}

UiRect UiSystem::RectOf(const RectTransform& element) {
    // The chain from the root canvas down to the element, in storage kept between calls: game code
    // asks for rectangles every frame (the joystick does). It asks the objects for their parts, not
    // the table: a panel built hidden and never shown has attached nothing, yet has a place.
    std::vector<const GameObject*>& chain = _chainScratch;
    chain.clear();
    const Canvas* root = nullptr;
    for (const Transform* t = &element.transform(); t; t = t->Parent()) {
        chain.push_back(&t->gameObject());
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            root = c;
            if (c->IsRootCanvas()) break;
        }
    }
    if (!root) return {};
    Frame frame = RootFrame(*root);
    // chain.back() is the root canvas object: its frame is the canvas itself.
    for (size_t i = chain.size() - 1; i-- > 0;)
        frame = ChildFrame(frame, chain[i]->GetComponent<RectTransform>(), chain[i]->transform());
    return frame.ToCanvas();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] hit testing and clicks

Button* UiSystem::ButtonOf(GameObject& object, const Canvas& canvas) const {
    for (Transform* t = &object.transform(); t; t = t->Parent()) {
        if (Button* b = PartsOf(t->gameObject()).button) return b;
        if (&t->gameObject() == &canvas.gameObject()) break;
    }
    return nullptr;
}

void UiSystem::HitWalk(GameObject& object, const Parts& parts, const Frame& frame, Canvas& canvas, Vector2 point,
                       Hit& hit) {
    if (frame.ToCanvas().Contains(point)) {
        const bool target = (parts.image && parts.image->raycastTarget) || (parts.text && parts.text->raycastTarget) ||
                            parts.button;
        if (target) {
            hit.target = &object;
            hit.canvas = &canvas;
            hit.button = ButtonOf(object, canvas);
        }
    }
    for (Transform* child : object.transform().Children()) {
        GameObject& go = child->gameObject();
        if (!go.ActiveInHierarchy() || go.IsDestroyPending()) continue;
        const Parts childParts = PartsOf(go);
        HitWalk(go, childParts, ChildFrame(frame, childParts.rect, *child), canvas, point, hit);
    }
}

UiSystem::Hit UiSystem::HitTest(Vector2 pixels) {
    SortCanvases();
    Hit hit;
    for (Canvas* canvas : _sorted) {
        if (canvas->mode != CanvasMode::Screen) continue;
        const float scale = canvas->ScaleFactor();
        GameObject& root = canvas->gameObject();
        HitWalk(root, PartsOf(root), RootFrame(*canvas), *canvas, pixels / scale, hit);
    }
    return hit;
}

bool UiSystem::FilterPress(Vector2 pixels) {
    _pressedButton.Reset();
    const Hit hit = HitTest(pixels);
    if (hit.button && hit.button->CanBePressed()) {
        _pressedButton = Ref<Button>(hit.button);
        return true;
    }
    return hit.target && hit.canvas->blocksInput;
}

void UiSystem::AfterUpdate(float /*scaledDt*/) {
    // After a language change every shown label that holds a key reads its new text, so the state
    // document and headless runs see it too, not only the next drawn frame.
    if (const uint64_t revision = Strings::Revision(); revision != _stringsRevision) {
        _stringsRevision = revision;
        for (const Node& node : _nodes) {
            if (Text* text = node.text.Get()) text->RefreshKey();
        }
    }
    if (Button* shown = _shownPressed.Get()) shown->_pressed = false;
    _shownPressed.Reset();
    Button* pressed = _pressedButton.Get();
    if (!_input || !pressed) return;

    // A press that was not the UI's (a newer one replaced it) has nothing to click.
    if (!_input->PressTakenByUi()) {
        _pressedButton.Reset();
        return;
    }
    const bool over = HitTest(_input->MousePosition()).button == pressed;
    if (_input->RawUp()) {
        _pressedButton.Reset();
        if (over && pressed->CanBePressed()) pressed->Click();
        return;
    }
    if (_input->RawHeld() && over && pressed->CanBePressed()) {
        pressed->_pressed = true;
        _shownPressed = Ref<Button>(pressed);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] drawing

void UiSystem::EmitQuad(const UiQuad& quad, DrawTarget& target) {
    _heldQuads.push_back({quad, target.world ? static_cast<int>(_heldModels.size()) - 1 : -1});
    _heldQuads.back().quad.overWorld = target.overWorld;
}

void UiSystem::DrawImage(const Image& image, const UiRect& rect, float /*pixelsPerUnit*/, DrawTarget& target, Color tint) {
    const float k = target.quadUnitsPerCanvasUnit;
    const Color color = Multiply(image.color, tint);
    if (color.a <= 0.0f) return;
    if (image.shadow && image.shadowColor.a > 0.0f) {
        const float layerAlpha = image.shadowColor.a * color.a / static_cast<float>(SHADOW_LAYERS) * 1.6f;
        for (int i = SHADOW_LAYERS - 1; i >= 0; --i) {
            const float grow = image.shadowSoftness * (static_cast<float>(i) + 0.5f) / SHADOW_LAYERS;
            UiQuad q;
            q.x0 = (rect.xMin - grow + image.shadowOffset.x) * k;
            q.y0 = (rect.yMin - grow + image.shadowOffset.y) * k;
            q.x1 = (rect.xMax + grow + image.shadowOffset.x) * k;
            q.y1 = (rect.yMax + grow + image.shadowOffset.y) * k;
            q.cornerRadius = (image.cornerRadius + grow) * k;
            q.color = image.shadowColor.WithAlpha(std::min(1.0f, layerAlpha * (1.0f - static_cast<float>(i) / (SHADOW_LAYERS + 1))));
            EmitQuad(q, target);
        }
    }
    UiQuad quad;
    quad.x0 = rect.xMin * k;
    quad.y0 = rect.yMin * k;
    quad.x1 = rect.xMax * k;
    quad.y1 = rect.yMax * k;
    quad.color = color;
    quad.texture = image.sprite;
    SetRegion(quad, image.u0, image.v0, image.u1, image.v1);
    const float halfShort = std::min(std::fabs(quad.x1 - quad.x0), std::fabs(quad.y1 - quad.y0)) * 0.5f;
    quad.cornerRadius = std::min(image.cornerRadius * k, halfShort);
    EmitQuad(quad, target);
}

void UiSystem::DrawText(Text& text, const UiRect& rect, float pixelsPerUnit, Vector2 scale, DrawTarget& target,
                        Color tint) {
    FontCache& fonts = Fonts();
    if (text.text.empty() || !fonts.Available() || scale.x == 0.0f || scale.y == 0.0f) return;
    const Color color = Multiply(text.color, tint);
    if (color.a <= 0.0f) return;
    // A scaled element (a pop-in tween) keeps the glyphs of its resting size and scales their
    // quads: rasterising every intermediate size would flood the atlas.
    const float sx = std::fabs(scale.x);
    const float sy = std::fabs(scale.y);
    const Text::Layout& layout = text.LayoutFor(fonts, rect.Width() / sx, pixelsPerUnit);
    const bool snap = sx == 1.0f && sy == 1.0f;

    // Positions in rasterised pixels, origin at the rect's top left, converted to quad units last.
    const float toQuad = target.quadUnitsPerCanvasUnit / pixelsPerUnit;
    const float left = rect.xMin * pixelsPerUnit;
    const float top = rect.yMax * pixelsPerUnit;
    const float width = rect.Width() * pixelsPerUnit / sx;
    const float height = rect.Height() * pixelsPerUnit / sy;
    float blockOffset = 0;
    switch (text.verticalAlignment) {
    case TextVerticalAlign::Top: blockOffset = 0; break;
    case TextVerticalAlign::Middle: blockOffset = (height - layout.height) * 0.5f; break;
    case TextVerticalAlign::Bottom: blockOffset = height - layout.height; break;
    }

    struct Pass {
        Vector2 offset;
        Color color;
    };
    const float d = text.effectDistance * pixelsPerUnit;
    const float diag = d * 0.7071f;
    const Color effect = Multiply(text.effectColor, Color{1, 1, 1, tint.a * text.color.a});
    Pass passes[9];
    int passCount = 0;
    if (text.effect == TextEffect::Shadow) {
        passes[passCount++] = {{d * 0.5f, -d}, effect};
    } else if (text.effect == TextEffect::Outline) {
        const Vector2 dirs[8] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {diag, diag}, {-diag, diag}, {diag, -diag}, {-diag, -diag}};
        for (Vector2 dir : dirs) passes[passCount++] = {dir, effect};
    }
    passes[passCount++] = {{0, 0}, color};

    for (int p = 0; p < passCount; ++p) {
        for (const Text::PlacedGlyph& placed : layout.glyphs) {
            FontCache::Glyph& glyph = fonts.GetGlyph(layout.family, text.bold, layout.pixelSize, placed.codepoint);
            if (!fonts.EnsureRasterised(glyph, text.bold, layout.pixelSize, placed.codepoint)) continue;
            const float lineWidth = layout.lineWidths[static_cast<size_t>(placed.line)];
            float lineOffset = 0;
            if (text.alignment == TextAlign::Center) lineOffset = (width - lineWidth) * 0.5f;
            else if (text.alignment == TextAlign::Right) lineOffset = width - lineWidth;
            float penX = lineOffset + placed.x + passes[p].offset.x;
            float baseline = -blockOffset - placed.baseline + passes[p].offset.y;
            if (snap) {
                penX = std::round(left + penX) - left;
                baseline = std::round(top + baseline) - top;
            }
            const float gx0 = penX + static_cast<float>(glyph.left);
            const float gy1 = baseline + static_cast<float>(glyph.top);
            UiQuad quad;
            quad.x0 = (left + gx0 * sx) * toQuad;
            quad.x1 = (left + (gx0 + static_cast<float>(glyph.width)) * sx) * toQuad;
            quad.y1 = (top + gy1 * sy) * toQuad;
            quad.y0 = (top + (gy1 - static_cast<float>(glyph.height)) * sy) * toQuad;
            quad.color = passes[p].color;
            // Read per glyph: the atlas may have grown (a new texture) while this label was placed.
            quad.texture = fonts.TextureFor(*target.renderer);
            const float size = static_cast<float>(fonts.AtlasSize());
            SetRegion(quad, static_cast<float>(glyph.atlasX) / size, static_cast<float>(glyph.atlasY) / size,
                      static_cast<float>(glyph.atlasX + glyph.width) / size,
                      static_cast<float>(glyph.atlasY + glyph.height) / size);
            quad.alphaTexture = true;
            EmitQuad(quad, target);
        }
    }
}

void UiSystem::DrawWalk(GameObject& object, const Parts& parts, const Frame& objectFrame, float pixelsPerUnit,
                        DrawTarget& target, Color tint) {
    Frame frame = objectFrame;
    if (const Button* button = parts.button) {
        if (!button->interactable) {
            tint = Multiply(tint, button->disabledTint);
        } else if (button->_pressed) {
            tint = Multiply(tint, button->pressedTint);
            // Shrink about the centre: the button sinks under the finger.
            const Vector2 c = frame.layout.Center();
            const float s = button->pressedScale;
            frame.offset = {frame.offset.x + frame.scale.x * (c.x - s * c.x), frame.offset.y + frame.scale.y * (c.y - s * c.y)};
            frame.scale = frame.scale * s;
        }
    }
    const UiRect rect = frame.ToCanvas();
    if (parts.image) DrawImage(*parts.image, rect, pixelsPerUnit, target, tint);
    if (parts.text) DrawText(*parts.text, rect, pixelsPerUnit, frame.scale, target, tint);
    for (Transform* child : object.transform().Children()) {
        GameObject& go = child->gameObject();
        if (!go.ActiveInHierarchy() || go.IsDestroyPending()) continue;
        const Parts childParts = PartsOf(go);
        DrawWalk(go, childParts, ChildFrame(frame, childParts.rect, *child), pixelsPerUnit, target, tint);
    }
}

void UiSystem::Contribute(Renderer& renderer, const CameraView& camera, int width, int height) {
    _renderSize = {static_cast<float>(width), static_cast<float>(height)};
    // Nothing draws (headless): hit tests lay out what they look at when a press comes, and labels
    // are measured when asked, so placing glyphs and quads here would be thrown away.
    if (renderer.IsNull()) return;
    SortCanvases();
    // A full text atlas is cleared to make room, and a growing one becomes a new texture: either
    // strands the glyph quads already made this frame, which would show other glyphs or none. So
    // the frame's quads are held, and when the atlas changed while they were made the UI is made
    // once more, every glyph placed afresh. Once only: a frame whose own text cannot fit the
    // atlas draws what it can rather than loop.
    const auto atlasMark = [this] {
        return _fonts ? std::pair{_fonts->AtlasGeneration(), _fonts->AtlasSize()} : std::pair{0u, 0};
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto before = atlasMark();
        _heldQuads.clear();
        _heldModels.clear();
        for (Canvas* canvas : _sorted) {
            DrawTarget target;
            target.renderer = &renderer;
            float pixelsPerUnit = 1.0f;
            if (canvas->mode == CanvasMode::World) {
                target.world = true;
                target.model = WorldCanvasModel(*canvas, camera);
                _heldModels.push_back(target.model);
                target.quadUnitsPerCanvasUnit = 1.0f;
                pixelsPerUnit = canvas->worldTextResolution;
            } else {
                pixelsPerUnit = canvas->ScaleFactor();
                target.quadUnitsPerCanvasUnit = pixelsPerUnit;
            }
            target.overWorld = canvas->overWorld;
            GameObject& root = canvas->gameObject();
            DrawWalk(root, PartsOf(root), RootFrame(*canvas), pixelsPerUnit, target, Color{1, 1, 1, canvas->alpha});
        }
        if (atlasMark() == before) break;
    }
    for (const HeldQuad& held : _heldQuads) {
        if (held.model >= 0) renderer.DrawWorldUi(held.quad, _heldModels[static_cast<size_t>(held.model)]);
        else renderer.DrawScreenUi(held.quad);
    }
    if (_fonts) _fonts->Upload(renderer);
}

}  // namespace engine
