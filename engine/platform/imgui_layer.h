#pragma once
// Dear ImGui over the window's GL context: the plumbing for the development overlay. The host
// feeds it SDL events, begins an ImGui frame before the scene frame and draws it over the finished
// frame (never into screenshots). What to show is the callback's business.
#include <functional>

union SDL_Event;
struct SDL_Window;

namespace engine {

class ImGuiLayer {
public:
    ImGuiLayer(SDL_Window* window, void* glContext);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    bool Ok() const { return _ok; }
    void SetDraw(std::function<void()> draw) { _draw = std::move(draw); }
    bool HasDraw() const { return static_cast<bool>(_draw); }

    // True when ImGui takes the event (the pointer is over an ImGui window): the game must not see it.
    bool ProcessEvent(const SDL_Event& event);
    void BeginFrame();
    void EndFrame();

private:
    std::function<void()> _draw;
    bool _ok = false;
    bool _inFrame = false;
};

}  // namespace engine
