/*
 * Collects a frame's meshes, shadows and UI quads and draws them with OpenGL when the frame ends.
 * BeginFrame fixes the target, empties the lists and clears the picture; the Draw calls only
 * queue, and EndFrame uploads and draws the lists in a set order. A frame goes to a texture, to a
 * framebuffer of the renderer's own, or straight into the window; the second kind is copied to the
 * window or, offscreen, held for ReadPixels. SetCamera belongs after BeginFrame, whose size it
 * uses, and before DrawMesh, which passes the camera on. If a pass fails to initialise, frames
 * draw nothing.
 */
#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <utility>

#include "engine/platform/log.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/render_math.h"

namespace engine {

GlRenderer::GlRenderer(Output output) : _output(output) {
    _ok = _meshPass.Init() && _shadowPass.Init() && _uiPass.Init();
    if (!_ok) return;
    for (int i = 0; i < 6; ++i) _primitives[i] = _meshPass.CreateMesh(BuildPrimitiveMesh(static_cast<PrimitiveMesh>(i)));

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_textures.white);
    glBindTexture(GL_TEXTURE_2D, _textures.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    _worldUi.Reserve(170);
    _screenUi.Reserve(680);
}

GlRenderer::~GlRenderer() {
    // GL names are deleted here, so the context must still be current. Names that are zero were
    // never created and are skipped.
    if (_frameFence) glDeleteSync(static_cast<GLsync>(_frameFence));
    for (gl::Texture& t : _textures.textures) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        if (t.name) glDeleteTextures(1, &t.name);
    }
    if (_textures.white) glDeleteTextures(1, &_textures.white);
    if (_mainFramebuffer) glDeleteFramebuffers(1, &_mainFramebuffer);
    if (_mainColor) glDeleteRenderbuffers(1, &_mainColor);
    if (_mainDepth) glDeleteRenderbuffers(1, &_mainDepth);
}

// Returns 0 when the passes did not initialise.
MeshId GlRenderer::CreateMesh(const MeshData& mesh) { return _ok ? _meshPass.CreateMesh(mesh) : 0; }

MeshId GlRenderer::GetPrimitive(PrimitiveMesh primitive) { return _primitives[static_cast<int>(primitive)]; }

bool GlRenderer::MeshBounds(MeshId mesh, Vector3& min, Vector3& max) const { return _meshPass.Bounds(mesh, min, max); }

namespace {

// A coverage mask is a one-channel R8 texture, which GL 3.3 and ES 3.0 (WebGL 2) both have; the
// UI shader reads its red channel as the mask. (Swizzling red into alpha would need no shader
// change, but WebGL has no texture swizzle.)
GLint InternalFormat(TexelFormat format) { return format == TexelFormat::Coverage8 ? GL_R8 : GL_RGBA8; }
// Has to agree with InternalFormat: one byte per texel for a mask, four for colour. The two are
// changed together, or uploads read the wrong amount of data.
GLenum PixelFormat(TexelFormat format) { return format == TexelFormat::Coverage8 ? GL_RED : GL_RGBA; }

}  // namespace

TextureId GlRenderer::CreateTexture(int width, int height, TexelFormat format, const uint8_t* pixels) {
    gl::Texture t;
    t.width = width;
    t.height = height;
    t.format = format;
    glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    // Rows come tightly packed. With GL's default alignment of 4, a mask 5 texels wide would be
    // read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(format), width, height, 0, PixelFormat(format), GL_UNSIGNED_BYTE,
                 pixels);
    // No mipmaps are made, so the minifying filter must be one that does without them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Keeps linear filtering at the border from mixing in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _textures.textures.push_back(t);
    // The id is the index plus one: the first texture gets 1, and 0 stays free to mean none.
    return static_cast<TextureId>(_textures.textures.size());
}

void GlRenderer::UpdateTexture(TextureId texture, int width, int height, const uint8_t* pixels) {
    if (texture == 0 || texture > _textures.textures.size()) {
        log::Warning("UpdateTexture: no texture {}", texture);
        return;
    }
    gl::Texture& t = _textures.textures[texture - 1];
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The same size overwrites the existing storage; another size allocates new storage under the
    // same GL name, so the id and a framebuffer already attached to it stay valid.
    if (width == t.width && height == t.height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, PixelFormat(t.format), GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(t.format), width, height, 0, PixelFormat(t.format),
                     GL_UNSIGNED_BYTE, pixels);
        t.width = width;
        t.height = height;
        // The texture has been a render target. Its depth buffer must follow the size, because
        // drawing reaches only the area that both attachments cover.
        if (t.depth) {
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        }
    }
}

void GlRenderer::EnsureMainFramebuffer(int width, int height) {
    // Returns without binding anything, so callers bind the framebuffer themselves.
    if (_mainFramebuffer && width == _mainWidth && height == _mainHeight) return;
    if (!_mainFramebuffer) {
        glGenFramebuffers(1, &_mainFramebuffer);
        glGenRenderbuffers(1, &_mainColor);
        glGenRenderbuffers(1, &_mainDepth);
    }
    // On a size change only the storage is renewed; the names are made once and kept.
    glBindRenderbuffer(GL_RENDERBUFFER, _mainColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _mainDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _mainFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _mainColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _mainDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log::Error("frame buffer is incomplete");
    _mainWidth = width;
    _mainHeight = height;
}

void GlRenderer::BeginFrame(int width, int height, Color clear) {
    _inFrame = true;
    _width = std::max(1, width);
    _height = std::max(1, height);
    // Taken over once here, so a target chosen in the middle of a frame applies from the next one.
    _target = _nextTarget;
    _current = {};
    // The lists are emptied even when the renderer did not initialise, since the Draw calls go on
    // filling them.
    _meshPass.Clear();
    _shadowPass.Clear();
    _worldUi.Clear();
    _worldUiOverWorld.Clear();
    _screenUi.Clear();
    if (!_ok) return;

    if (_target != 0 && _target <= _textures.textures.size()) {
        gl::Texture& t = _textures.textures[_target - 1];
        // The framebuffer and depth buffer are made the first time a texture is drawn into, so
        // ordinary textures never carry them.
        if (!t.framebuffer) {
            glGenFramebuffers(1, &t.framebuffer);
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
            glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.name, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        // The texture's own size overrides the one passed in, and SetCamera then takes its aspect
        // from it.
        _width = t.width;
        _height = t.height;
    } else {
        // An id that names no texture falls back to the main picture.
        _target = 0;
        // Shadows gather in the alpha channel, which must start opaque.
        clear.a = 1.0f;
    }
    // Must come before the viewport is set, as clearing the bars sets a viewport of its own.
    const PixelRect area = _target == 0 ? BindGameArea() : PixelRect{0, 0, _width, _height};
    glViewport(area.x, area.y, _width, _height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear obeys the write masks: with depth writing off, the old depth values would stay and
    // hide new geometry.
    glDepthMask(GL_TRUE);
    // Only the game area: in the window's own buffer the bars around it keep their colour.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, _width, _height);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

PixelRect GlRenderer::BindGameArea() {
    if (!DrawsIntoWindow()) {
        EnsureMainFramebuffer(_width, _height);
        glBindFramebuffer(GL_FRAMEBUFFER, _mainFramebuffer);
        return {0, 0, _width, _height};
    }
    // Framebuffer 0 is the window's own. Only the position comes from the layout; the size stays
    // that of the frame.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ClearWindowBars();
    return {_windowLayout.area.x, _windowLayout.area.y, _width, _height};
}

// The window's back buffer keeps whatever an earlier frame or the system left in it: the bars are
// cleared every frame, or a resize shows stale pictures beside the game.
void GlRenderer::ClearWindowBars() {
    const Letterbox::Size& window = _windowLayout.drawable;
    const PixelRect& area = _windowLayout.area;
    // The game covers the whole window, so there are no bars to clear.
    if (area.x <= 0 && area.y <= 0 && area.width >= window.width && area.height >= window.height) return;
    glViewport(0, 0, window.width, window.height);
    // A scissor box left on would limit the clear to part of the window. The clear covers the game
    // area too, so it has to run before the game's picture is put there.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(_barColor.r, _barColor.g, _barColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::SetCamera(const CameraView& camera) {
    _camera = camera;
    // EndFrame draws the whole frame with this one matrix, so the last camera set before it
    // applies to everything queued in the world.
    _viewProj = ViewProjection(camera, static_cast<float>(_width) / static_cast<float>(_height));
}

void GlRenderer::DrawMesh(MeshId mesh, const Material& material, const Matrix4& model) {
    _meshPass.Add(mesh, material, model, _camera);
}

void GlRenderer::DrawBlobShadow(Vector3 centre, float radius, float strength) { _shadowPass.Add(centre, radius, strength); }

void GlRenderer::DrawWorldUi(const UiQuad& quad, const Matrix4& model) {
    (quad.overWorld ? _worldUiOverWorld : _worldUi).Append(quad, &model);
}

// No model matrix: these quads are in pixels, which the matrix built in EndFrame maps to the
// screen.
void GlRenderer::DrawScreenUi(const UiQuad& quad) { _screenUi.Append(quad, nullptr); }

void GlRenderer::EndFrame() {
    // A call without a matching BeginFrame does nothing, so a frame is not drawn twice.
    if (!_inFrame) return;
    _inFrame = false;
    if (!_ok) return;
    _current.instances = _meshPass.InstanceCount();

    // The instance data has to be on the GPU before the opaque and transparent draws that read it.
    _meshPass.Upload();
    _current.drawCalls += _meshPass.DrawOpaque(_viewProj, _camera, _lighting, _textures);
    // Icons are drawn without shadows.
    if (_target == 0) _current.drawCalls += _shadowPass.Draw(_viewProj, _lighting.shadowColor);
    // After the opaque meshes, so that what lies behind a transparent surface is already in the
    // picture.
    _current.drawCalls += _meshPass.DrawTransparent(_textures);
    _current.drawCalls += _uiPass.Draw(_worldUi, _viewProj, true, _textures);
    _current.drawCalls += _uiPass.Draw(_worldUiOverWorld, _viewProj, false, _textures);

    Matrix4 ortho;
    // Maps pixels from the bottom left to clip space: on a width of 540, x = 0 gives -1, 270 gives
    // 0 and 540 gives 1.
    ortho.m[0] = 2.0f / _width;
    ortho.m[5] = 2.0f / _height;
    ortho.m[10] = -1.0f;
    ortho.m[12] = -1.0f;
    ortho.m[13] = -1.0f;
    _current.drawCalls += _uiPass.Draw(_screenUi, ortho, false, _textures);

    // Leaves depth writing on, blending off and no program bound, whatever the last pass had set.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(0);

    // A frame drawn into a texture leaves _hasFrame alone, so the last main picture can still be
    // read afterwards.
    if (_target == 0) {
        // Drawn into the window, the frame is already where it shows.
        _hasFrame = !DrawsIntoWindow();
        if (_output == Output::Window && _hasFrame) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _mainFramebuffer);
            // Bound before the bars are cleared, because ClearWindowBars clears whichever
            // framebuffer is bound for drawing.
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            ClearWindowBars();
            const PixelRect& area = _windowLayout.area;
            // Source and destination have the same size, so each pixel is copied unchanged and
            // nearest filtering loses nothing.
            glBlitFramebuffer(0, 0, _width, _height, area.x, area.y, area.x + _width, area.y + _height,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        } else if (_output == Output::Offscreen) {
            // Nothing presents an offscreen frame, so nothing would make the driver finish it: a
            // software driver then keeps every frame's orphaned buffers queued and memory grows
            // without bound. Waiting for the frame before this one bounds the queue to one frame
            // while the CPU still prepares a frame as the last one is drawn.
            if (_frameFence) {
                // The wait has a time limit, and the frame goes on when it runs out, so a stalled
                // driver cannot hold the program here for good.
                glClientWaitSync(static_cast<GLsync>(_frameFence), GL_SYNC_FLUSH_COMMANDS_BIT, FRAME_FENCE_TIMEOUT_NS);
                glDeleteSync(static_cast<GLsync>(_frameFence));
            }
            _frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            // Sends the commands and the new fence on their way now, as no buffer swap follows to
            // do it.
            glFlush();
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Published only when the frame is complete, so the counts are not seen half summed.
    _stats = _current;
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    // Fails before the first main frame and when the last one went straight into the window, as
    // the renderer's own framebuffer then does not hold it.
    if (!_ok || !_hasFrame) return false;
    width = _mainWidth;
    height = _mainHeight;
    // Four bytes a pixel, 2,073,600 for 540 by 960. The multiplication starts in size_t, so a
    // large picture does not overflow int.
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _mainFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps rows from the outside in, without a second buffer: with 5 rows, 0 and 4 change places,
    // then 1 and 3, and the middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row, rgba.begin() + (height - 1 - y) * row);
    }
    return true;
}

}  // namespace engine
