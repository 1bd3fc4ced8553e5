#pragma once
// An OpenGL 3.3 core context with no window and no display server (EGL_MESA_platform_surfaceless).
// The GL backend draws into its own framebuffer, so no surface is needed.
#include <string>

namespace engine {

class EglContext {
public:
    EglContext() = default;
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Creates the context and makes it current; false (with the reason in Error()) when the
    // machine cannot.
    bool Create();
    void Destroy();
    bool Valid() const { return _context != nullptr; }
    const std::string& Error() const { return _error; }

private:
    void* _display = nullptr;
    void* _context = nullptr;
    std::string _error;
};

}  // namespace engine
