#pragma once
// Dear ImGui as part of the scene's frame, for development overlays: fed from the engine's Input
// (so injected input and scripts drive it like a mouse), run after LateUpdate with the unscaled
// frame time (it keeps working while the game is paused; ImGui refuses a zero step), and drawn
// through the Renderer as screen UI above everything else, so it shows in screenshots and
// offscreen runs. A press that lands on one of its windows belongs to it: neither the game nor the
// screen UI sees it.
//
// The renderer draws rectangles only, so the overlay keeps ImGui to shapes made of them: no
// rounding, no anti-aliased fringes. Windows should avoid widgets drawn with diagonals (check
// marks, arrows, resize grips); those parts are left out of the picture.
#include <functional>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

struct ImGuiContext;

namespace engine {

class Input;

class ImGuiOverlay : public SceneSystem, public RenderContributor {
public:
    static constexpr int RENDER_ORDER = 1000;  // over the screen UI
    static constexpr float FONT_PIXELS = 22.0f;

    // @warning the scene must have its Input system already: the overlay hooks its press filter.
    explicit ImGuiOverlay(Scene& scene);
    ~ImGuiOverlay() override;
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

    // `draw` runs inside each ImGui frame until removed. Returns its id.
    int AddDraw(std::function<void()> draw);
    void RemoveDraw(int id);
    // Whether a press at `pixels` (origin bottom left) lands on a window shown last frame.
    bool Covers(Vector2 pixels) const;
    // The quads drawn last frame; what a test can look at.
    size_t QuadCount() const { return _quads.size(); }

    void AfterLateUpdate(float unscaledDt) override;
    int RenderOrder() const override { return RENDER_ORDER; }
    void Contribute(Renderer& renderer, const CameraView& camera, int width, int height) override;

private:
    void BuildQuads(float screenHeight);

    Scene& _scene;
    ImGuiContext* _context = nullptr;
    std::vector<std::pair<int, std::function<void()>>> _draws;
    int _lastDrawId = 0;
    std::vector<UiQuad> _quads;  // in pixels, origin bottom left; texture set when drawn
    std::vector<uint8_t> _atlas;
    int _atlasWidth = 0;
    int _atlasHeight = 0;
    Renderer* _atlasRenderer = nullptr;
    TextureId _atlasTexture = 0;
};

}  // namespace engine
