#pragma once
// Lays out, hit-tests and draws every canvas of the scene, and turns presses into button clicks.
//   Order: canvases by sortOrder (then by when they were enabled), each tree depth first, parent
//   before children and siblings in Transform order; on one object its Image, then its Text.
//   The last element drawn under the pointer is the one hit.
//   A press is taken by the UI (Input::SetPressFilter) when the topmost raycast target under it
//   belongs to an interactable Button (the target itself or an ancestor within its canvas), or
//   when its canvas blocks input. A taken press is invisible to the game until it is released.
//   Clicks are dispatched after the frame's Update, on the frame of the release.
// Layout and hit testing need no renderer; text is measured with the real font headless too.
// The UI components tell the system about themselves (see the Attach calls below), so the walks
// read each object's parts from the system's own table instead of searching the object's
// components: with a balloon canvas over every head, per-node searches would grow with the crowd.
// Joining and leaving costs the same (on average: storage grows and gaps close now and then)
// however many elements there are.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Button;
class Canvas;
class FontCache;
class GameObject;
class Image;
class Text;
class Transform;

class UiSystem : public SceneSystem, public RenderContributor {
public:
    static constexpr int RENDER_ORDER = 100;

    UiSystem();
    ~UiSystem() override;

    struct Hit {
        GameObject* target = nullptr;  // topmost raycast target
        Button* button = nullptr;      // the button it belongs to, if any (interactable or not)
        Canvas* canvas = nullptr;
    };
    // Screen canvases only; `pixels` has the origin at the bottom left.
    Hit HitTest(Vector2 pixels);
    // The screen the layout uses: Input's when the scene has one, else the last rendered size.
    Vector2 ScreenSize() const;
    // Rect of an element in its canvas's units, laid out now.
    UiRect RectOf(const RectTransform& element);
    FontCache& Fonts();

    // --- used by the UI components ---
    // Drawn and hit while enabled; among equal sort orders, in the order they were enabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // An object's parts as the walks see them. Layout and the canvas mark count from Awake to
    // OnDestroy, disabled or not, as a RectTransform lays out and a Canvas nests whatever its
    // enabled flag says; images, texts and buttons count while enabled. One of each per object:
    // a second one is a mistake and is ignored.
    void Attach(RectTransform& part);
    void Detach(RectTransform& part);
    void Attach(Canvas& part);
    void Detach(Canvas& part);
    void Attach(Image& part);
    void Detach(Image& part);
    void Attach(Text& part);
    void Detach(Text& part);
    void Attach(Button& part);
    void Detach(Button& part);

    // --- SceneSystem ---
    void AfterUpdate(float scaledDt) override;
    void BeforeUnload() override;
    // --- RenderContributor ---
    int RenderOrder() const override { return RENDER_ORDER; }
    void Contribute(Renderer& renderer, const CameraView& camera, int width, int height) override;

private:
    // Maps an element's layout space to canvas units: canvas = offset + scale * layout.
    struct Frame {
        UiRect layout;
        Vector2 offset{};
        Vector2 scale{1, 1};
        UiRect ToCanvas() const;
    };
    struct DrawTarget;
    // The UI components of one object, as attached. Handles, so that a part that went without
    // detaching (a scene torn down without hooks) reads null rather than dangling.
    struct Node {
        ObjectId object;
        Ref<RectTransform> rect;
        Ref<Canvas> canvas;
        Ref<Image> image;
        Ref<Text> text;
        Ref<Button> button;
        bool Empty() const;
    };
    // A node's parts resolved for one step of a walk; never kept.
    struct Parts {
        RectTransform* rect = nullptr;
        Image* image = nullptr;
        Text* text = nullptr;
        Button* button = nullptr;
    };

    template <class T>
    void AttachPart(Ref<T> Node::*slot, T& part);
    template <class T>
    void DetachPart(Ref<T> Node::*slot, T& part);
    const Node* FindNode(const GameObject& object) const;
    Parts PartsOf(const GameObject& object) const;
    bool IsRoot(const Canvas& canvas) const;

    bool FilterPress(Vector2 pixels);
    void CloseCanvasGaps();
    void SortCanvases();
    Frame RootFrame(const Canvas& canvas) const;
    static Frame ChildFrame(const Frame& parent, const RectTransform* rect, const Transform& transform);
    Button* ButtonOf(GameObject& object, const Canvas& canvas) const;
    void HitWalk(GameObject& object, const Parts& parts, const Frame& frame, Canvas& canvas, Vector2 point, Hit& hit);
    void DrawWalk(GameObject& object, const Parts& parts, const Frame& frame, float pixelsPerUnit, DrawTarget& target,
                  Color tint);
    void DrawImage(const Image& image, const UiRect& rect, float pixelsPerUnit, DrawTarget& target, Color tint);
    void DrawText(Text& text, const UiRect& rect, float pixelsPerUnit, Vector2 scale, DrawTarget& target, Color tint);
    void EmitQuad(const UiQuad& quad, DrawTarget& target);

    Input* _input = nullptr;
    // In the order they were enabled. Leaving empties the canvas's entry (its slot says where), and
    // the next walk closes the gaps, so neither joining nor leaving searches the list.
    std::vector<Ref<Canvas>> _canvases;
    size_t _canvasGaps = 0;
    std::vector<Node> _nodes;
    // By the object's handle index: 1 + its node's index in _nodes, 0 for none.
    std::vector<uint32_t> _nodeOf;
    std::vector<Canvas*> _sorted;         // scratch, rebuilt for each walk
    Ref<Button> _pressedButton;
    Ref<Button> _shownPressed;
    Vector2 _renderSize{static_cast<float>(Input::DEFAULT_WIDTH), static_cast<float>(Input::DEFAULT_HEIGHT)};
    std::unique_ptr<FontCache> _fonts;
    std::vector<const GameObject*> _chainScratch;
    uint64_t _stringsRevision = 0;
    // The frame's quads, held until the whole UI is made: a glyph placed late in the frame may
    // clear or grow the text atlas under the quads made before it (see Contribute). A world
    // canvas's quads name its model by index; screen quads have none (-1).
    struct HeldQuad {
        UiQuad quad;
        int model = -1;
    };
    std::vector<HeldQuad> _heldQuads;
    std::vector<Matrix4> _heldModels;
};

}  // namespace engine
