/*
 * Feeds SDL events to Dear ImGui and brackets the scene's frame with an ImGui frame, which the
 * _draw callback fills at the end; while no callback is set, events pass through untouched and no
 * ImGui frame starts.
 */
#include "engine/platform/imgui_layer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/platform/allocation.h"

namespace engine {

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext) {
    UseThrowingAllocators();
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // the overlay keeps no files next to the game
    ImGui::StyleColorsDark();
    _ok = ImGui_ImplSDL2_InitForOpenGL(window, glContext) && ImGui_ImplOpenGL3_Init("#version 330");
}

ImGuiLayer::~ImGuiLayer() {
    // The backends go first: their shutdown still works on the current ImGui context.
    if (_ok) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    if (!_ok || !_draw) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            // True keeps the event from the game's input. ImGui updates this flag in NewFrame, so
            // it reflects the last overlay frame begun.
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void ImGuiLayer::BeginFrame() {
    if (!_ok || !_draw) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    _inFrame = true;
}

void ImGuiLayer::EndFrame() {
    // A callback set after BeginFrame waits for the next frame, since Render needs a matching
    // NewFrame.
    if (!_inFrame) return;
    _inFrame = false;
    _draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
