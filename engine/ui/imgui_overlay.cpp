/*
 * Runs a private Dear ImGui context inside the scene's frame and turns what it draws into flat
 * screen quads. AfterLateUpdate feeds in the screen size and pointer and runs the registered
 * draws; BuildQuads then reduces ImGui's triangles to _quads, which stay until the next update for
 * Contribute to send to the renderer. Between frames, Covers tests presses against the window list
 * ImGui keeps. ImGui counts y downwards and the engine upwards, so y is flipped wherever a
 * position crosses over.
 */
#include "engine/ui/imgui_overlay.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "engine/input/input.h"
#include "engine/platform/allocation.h"
#include "engine/ui/font_cache.h"

namespace engine {

namespace {

constexpr float FALLBACK_STEP = 1.0f / 60.0f;

// Unpacks through ImGui's own shift constants, so the result holds for whichever channel order
// ImGui is built with; a byte of 128 becomes about 0.502.
Color ColorOf(ImU32 packed) {
    return {static_cast<float>((packed >> IM_COL32_R_SHIFT) & 0xFF) / 255.0f,
            static_cast<float>((packed >> IM_COL32_G_SHIFT) & 0xFF) / 255.0f,
            static_cast<float>((packed >> IM_COL32_B_SHIFT) & 0xFF) / 255.0f,
            static_cast<float>((packed >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f};
}

// The context is global in ImGui; each overlay makes its own current for the length of a call.
struct CurrentContext {
    // The initializer runs before the body, so `previous` holds the caller's context and nested
    // uses unwind in order.
    explicit CurrentContext(ImGuiContext* context) : previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~CurrentContext() { ImGui::SetCurrentContext(previous); }
    ImGuiContext* previous = nullptr;
};

}  // namespace

ImGuiOverlay::ImGuiOverlay(Scene& scene) : _scene(scene) {
    UseThrowingAllocators();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    _context = ImGui::CreateContext();
    // CreateContext leaves an already current context in place, so the new one is selected
    // explicitly before its io and style are touched.
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the overlay keeps no files next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = style.ChildRounding = style.FrameRounding = style.PopupRounding = 0.0f;
    style.ScrollbarRounding = style.GrabRounding = style.TabRounding = 0.0f;
    // Anti-aliased edges add transparent fringe vertices, and BuildQuads drops a shape whose
    // vertices differ in colour.
    style.AntiAliasedLines = style.AntiAliasedLinesUseTex = style.AntiAliasedFill = false;
    style.WindowBorderSize = 0.0f;
    style.FramePadding = {10.0f, 8.0f};
    style.ItemSpacing = {10.0f, 10.0f};
    style.GrabMinSize = 24.0f;
    if (std::filesystem::exists(FontCache::REGULAR_PATH)) {
        io.Fonts->AddFontFromFileTTF(FontCache::REGULAR_PATH, FONT_PIXELS);
    } else {
        ImFontConfig config;
        config.SizePixels = FONT_PIXELS;
        io.Fonts->AddFontDefault(&config);
    }
    unsigned char* pixels = nullptr;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &_atlasWidth, &_atlasHeight);
    // The pixels belong to ImGui's atlas, one byte each; the copy lets Contribute upload them
    // whenever a renderer first appears.
    _atlas.assign(pixels, pixels + static_cast<size_t>(_atlasWidth) * _atlasHeight);
    io.Fonts->SetTexID(nullptr);
    ImGui::SetCurrentContext(previous);
    // Systems go in the order they were added, so the Input added before this overlay is gone
    // before the overlay its filter calls: the filter never outlives this.
    Input* input = _scene.GetSystem<Input>();
    assert(input && "add the Input system before the overlay");
    if (input) input->SetOverlayFilter([this](Vector2 pixels) { return Covers(pixels); });
}

ImGuiOverlay::~ImGuiOverlay() { ImGui::DestroyContext(_context); }

int ImGuiOverlay::AddDraw(std::function<void()> draw) {
    // Ids start at 1, and draws run in the order they were added.
    _draws.emplace_back(++_lastDrawId, std::move(draw));
    return _lastDrawId;
}

// An unknown id removes nothing. A draw removed by another draw during a frame can still run in
// that frame, so what it captured must live until the frame ends.
void ImGuiOverlay::RemoveDraw(int id) {
    std::erase_if(_draws, [id](const auto& entry) { return entry.first == id; });
}

bool ImGuiOverlay::Covers(Vector2 pixels) const {
    // With no draws, no new ImGui frame runs and the window flags go stale; this keeps vanished
    // windows from claiming presses.
    if (_draws.empty()) return false;
    const Input* input = _scene.GetSystem<Input>();
    if (!input) return false;
    const ImVec2 point{pixels.x, static_cast<float>(input->ScreenHeight()) - pixels.y};
    for (const ImGuiWindow* window : _context->Windows) {
        // A child window is clipped to its parent, which is tested itself, while its own rect may
        // reach past what shows.
        if (!window->WasActive || window->Hidden || (window->Flags & ImGuiWindowFlags_ChildWindow)) continue;
        if (window->Rect().Contains(point)) return true;
    }
    return false;
}

void ImGuiOverlay::AfterLateUpdate(float unscaledDt) {
    Input* input = _scene.GetSystem<Input>();
    if (!input) return;
    // Cleared before the empty check, so removing the last draw also removes its picture.
    _quads.clear();
    if (_draws.empty()) return;
    const CurrentContext current(_context);
    ImGuiIO& io = ImGui::GetIO();
    const float height = static_cast<float>(input->ScreenHeight());
    io.DisplaySize = {static_cast<float>(input->ScreenWidth()), height};
    io.DeltaTime = unscaledDt > 0.0f ? unscaledDt : FALLBACK_STEP;
    const Vector2 pointer = input->MousePosition();
    io.MousePos = {pointer.x, height - pointer.y};
    // A press and its release inside one frame still reach ImGui as a press this frame: the
    // release follows on the next.
    io.MouseDown[0] = input->RawHeld() || input->RawDown();
    ImGui::NewFrame();
    // A draw may remove itself (or another): walk a copy.
    const auto draws = _draws;
    for (const auto& [id, draw] : draws) draw();
    ImGui::Render();
    // Must run while `current` is in scope, because GetDrawData reads the current context.
    BuildQuads(height);
}

void ImGuiOverlay::BuildQuads(float screenHeight) {
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data) return;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList& list = *data->CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) continue;
            const ImVec4 clip = cmd.ClipRect;
            // Indices are taken in groups of six from the command's start; a remainder shorter
            // than six is ignored.
            for (unsigned int i = 0; i + 6 <= cmd.ElemCount; i += 6) {
                // A rectangle is two triangles over four corners; anything else is a diagonal shape.
                ImVec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
                ImVec2 uvLo{}, uvHi{};
                const ImDrawVert* first = nullptr;
                bool rectangle = true;
                for (unsigned int k = 0; k < 6; ++k) {
                    // Index values count from the command's VtxOffset, not from the start of the
                    // vertex buffer.
                    const ImDrawVert& v = list.VtxBuffer[cmd.VtxOffset + list.IdxBuffer[cmd.IdxOffset + i + k]];
                    if (!first) first = &v;
                    if (v.col != first->col) rectangle = false;
                    // Compared before lo and hi take in this vertex. For corners (10,20),
                    // (110,20), (110,60), (10,60), indexed 0 1 2 0 2 3, uvLo ends as the first
                    // corner's and uvHi as the third's.
                    if (v.pos.x <= lo.x && v.pos.y <= lo.y) uvLo = v.uv;
                    if (v.pos.x >= hi.x && v.pos.y >= hi.y) uvHi = v.uv;
                    lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y)};
                    hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y)};
                }
                for (unsigned int k = 0; k < 6 && rectangle; ++k) {
                    const ImDrawVert& v = list.VtxBuffer[cmd.VtxOffset + list.IdxBuffer[cmd.IdxOffset + i + k]];
                    // Exact comparison works because lo and hi are copied from these same
                    // vertices.
                    const bool onX = v.pos.x == lo.x || v.pos.x == hi.x;
                    const bool onY = v.pos.y == lo.y || v.pos.y == hi.y;
                    if (!onX || !onY) rectangle = false;
                }
                // Dropping empty extents here also keeps the divisions in `u` and `v` from
                // dividing by zero.
                if (!rectangle || hi.x <= lo.x || hi.y <= lo.y) continue;
                // Clip, moving the texture coordinates with the edges.
                const float x0 = std::max(lo.x, clip.x), y0 = std::max(lo.y, clip.y);
                const float x1 = std::min(hi.x, clip.z), y1 = std::min(hi.y, clip.w);
                if (x1 <= x0 || y1 <= y0) continue;
                // With x from 10 to 110 and u from 0 to 0.5, an edge clipped at 60 gets u = 0.25.
                const auto u = [&](float x) { return uvLo.x + (uvHi.x - uvLo.x) * (x - lo.x) / (hi.x - lo.x); };
                const auto v = [&](float y) { return uvLo.y + (uvHi.y - uvLo.y) * (y - lo.y) / (hi.y - lo.y); };
                UiQuad quad;
                // ImGui's y runs down from the top; the screen's runs up from the bottom.
                quad.x0 = x0;
                quad.x1 = x1;
                // The edges swap with the flip: on a 720 pixel screen, ImGui's 20 to 60 becomes
                // 660 to 700, so v0 comes from y1.
                quad.y0 = screenHeight - y1;
                quad.y1 = screenHeight - y0;
                quad.u0 = u(x0);
                quad.u1 = u(x1);
                quad.v0 = v(y1);
                quad.v1 = v(y0);
                quad.color = ColorOf(first->col);
                quad.alphaTexture = true;
                _quads.push_back(quad);
            }
        }
    }
}

void ImGuiOverlay::Contribute(Renderer& renderer, const CameraView&, int, int) {
    if (_quads.empty() || renderer.IsNull()) return;
    // The atlas does not change after construction, so one upload per renderer is enough; a
    // different renderer gets its own texture, which replaces the remembered id.
    if (_atlasRenderer != &renderer) {
        _atlasTexture = renderer.CreateTexture(_atlasWidth, _atlasHeight, TexelFormat::Coverage8, _atlas.data());
        _atlasRenderer = &renderer;
    }
    // Works on a copy, so the stored quads stay free of any one renderer's texture id.
    for (UiQuad quad : _quads) {
        quad.texture = _atlasTexture;
        renderer.DrawScreenUi(quad);
    }
}

}  // namespace engine
