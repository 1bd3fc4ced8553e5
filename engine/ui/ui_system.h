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

    // --- used by Canvas ---
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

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

    bool FilterPress(Vector2 pixels);
    void SortCanvases();
    Frame RootFrame(const Canvas& canvas) const;
    static Frame ChildFrame(const Frame& parent, const GameObject& object);
    void HitWalk(GameObject& object, const Frame& parent, Canvas& canvas, Vector2 point, Hit& hit);
    void DrawWalk(GameObject& object, const Frame& parent, float pixelsPerUnit, DrawTarget& target, Color tint);
    void DrawImage(const Image& image, const UiRect& rect, float pixelsPerUnit, DrawTarget& target, Color tint);
    void DrawText(Text& text, const UiRect& rect, float pixelsPerUnit, Vector2 scale, DrawTarget& target, Color tint);
    void EmitQuad(const UiQuad& quad, DrawTarget& target);

    Input* _input = nullptr;
    std::vector<Ref<Canvas>> _canvases;   // in the order they were enabled
    std::vector<Canvas*> _sorted;         // scratch, rebuilt for each walk
    Ref<Button> _pressedButton;
    Ref<Button> _shownPressed;
    Vector2 _renderSize{static_cast<float>(Input::DEFAULT_WIDTH), static_cast<float>(Input::DEFAULT_HEIGHT)};
    std::unique_ptr<FontCache> _fonts;
    std::vector<const GameObject*> _chainScratch;
};

}  // namespace engine
