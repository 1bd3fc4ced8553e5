#pragma once
// What the host's window needs from the platform it runs on, in a file of each platform's own that
// the build picks: desktop/platform_window.cpp (an OpenGL 3.3 core window beside an X or Wayland
// display) or web/platform_window.cpp (the page's canvas, WebGL 2).
namespace engine::platform {

// Whether a window could open here at all: a display is named (desktop), the page's canvas (web).
bool DisplayNamed();
// The SDL_GL attributes of the window's context, set before the window is made.
void RequestWindowContext();
// Whether a window's frames may be drawn straight into its back buffer (desktop), rather than into
// the renderer's own framebuffer and copied. The page keeps the copy: its canvas is composited by
// the browser, and the trial build was checked that way.
bool WindowDrawsDirect();
// The context's name for messages: "OpenGL 3.3 core", "OpenGL ES 3.0 (WebGL 2)".
const char* WindowContextName();
// Whether the host holds a window's frames to the player's cap by waiting (desktop). The page's
// frames come from the browser's frame clock, which the host cannot hold back: the page skips the
// ticks that come before their slot instead (web).
bool HostPacesFrames();
// Waits without spinning. In the browser it returns at once: the page's frame clock paces the
// frames, and a frame that blocks holds up the whole page.
void IdleWait(double seconds);

}  // namespace engine::platform
