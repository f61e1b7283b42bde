// OpenGL ES 3 drawing: textures and render targets as GL objects, programs built from the shader
// registry with their uniforms bound by name from materials, streamed vertex batches and read-back.

#include "engine/render/GLDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/render/DrawBinding.h"
#include "engine/render/Shader.h"
#include "engine/util/Fingerprint.h"

namespace engine {
namespace {

static_assert(sizeof(RenderVertex) == 56, "RenderVertex is sent to the device as 14 floats");

class GLDevice;
struct GLTexture;
// Draws what waits in `device`'s queue, because `texture`, which a waiting draw samples, is being freed.
void DrawQueueBeforeLosing(GLDevice& device, GLTexture& texture);

// What the device last set of the context's state, so that a draw sets only what differs from it. Every
// state the device sets goes through here; a value not known (at the start, after StateChangedOutside, or
// for a name just deleted, which GL may give out again) is set whatever it is.
struct GLStateCache {
  static constexpr GLuint kUnknown = ~0u;
  enum Cap { kBlend, kCull, kDepthTest, kStencilTest, kScissorTest, kCaps };
  static constexpr GLenum kCapEnums[kCaps] = {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST};
  static constexpr int kUnits = 16;

  int8_t caps[kCaps];
  std::array<GLenum, 4> blendFactors;
  GLenum cullFace, depthFunc, stencilFunc, stencilFail, stencilDepthFail, stencilPass;
  GLint stencilRef;
  GLuint stencilFuncMask, stencilWriteMask;
  int8_t depthMask, colorMask;
  std::array<GLint, 4> viewport, scissor;
  GLuint program, readFramebuffer, drawFramebuffer, vertexArray, arrayBuffer;
  GLuint activeUnit;
  std::array<GLuint, kUnits> textures;

  GLStateCache() { Forget(); }

  void Forget() {
    std::fill(std::begin(caps), std::end(caps), int8_t{-1});
    blendFactors.fill(kUnknown);
    cullFace = depthFunc = stencilFunc = stencilFail = stencilDepthFail = stencilPass = kUnknown;
    stencilRef = -1;
    stencilFuncMask = stencilWriteMask = kUnknown;
    depthMask = colorMask = -1;
    viewport.fill(-1);
    scissor.fill(-1);
    program = readFramebuffer = drawFramebuffer = vertexArray = arrayBuffer = activeUnit = kUnknown;
    textures.fill(kUnknown);
  }

  void Enable(Cap cap, bool on) {
    if (caps[cap] == static_cast<int8_t>(on)) return;
    caps[cap] = static_cast<int8_t>(on);
    (on ? glEnable : glDisable)(kCapEnums[cap]);
  }
  void BlendFunc(GLenum sc, GLenum dc, GLenum sa, GLenum da) {
    const std::array<GLenum, 4> f{sc, dc, sa, da};
    if (f == blendFactors) return;
    blendFactors = f;
    glBlendFuncSeparate(sc, dc, sa, da);
  }
  void CullFace(GLenum face) {
    if (face != cullFace) glCullFace(cullFace = face);
  }
  void DepthFunc(GLenum func) {
    if (func != depthFunc) glDepthFunc(depthFunc = func);
  }
  void DepthMask(bool on) {
    if (depthMask == static_cast<int8_t>(on)) return;
    depthMask = static_cast<int8_t>(on);
    glDepthMask(on ? GL_TRUE : GL_FALSE);
  }
  void ColorMask(bool on) {
    if (colorMask == static_cast<int8_t>(on)) return;
    colorMask = static_cast<int8_t>(on);
    const GLboolean b = on ? GL_TRUE : GL_FALSE;
    glColorMask(b, b, b, b);
  }
  void StencilFunc(GLenum func, GLint ref, GLuint mask) {
    if (func == stencilFunc && ref == stencilRef && mask == stencilFuncMask) return;
    stencilFunc = func, stencilRef = ref, stencilFuncMask = mask;
    glStencilFunc(func, ref, mask);
  }
  void StencilOp(GLenum fail, GLenum depthFail, GLenum pass) {
    if (fail == stencilFail && depthFail == stencilDepthFail && pass == stencilPass) return;
    stencilFail = fail, stencilDepthFail = depthFail, stencilPass = pass;
    glStencilOp(fail, depthFail, pass);
  }
  void StencilMask(GLuint mask) {
    if (mask != stencilWriteMask) glStencilMask(stencilWriteMask = mask);
  }
  void Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    const std::array<GLint, 4> v{x, y, w, h};
    if (v == viewport) return;
    viewport = v;
    glViewport(x, y, w, h);
  }
  void Scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    const std::array<GLint, 4> v{x, y, w, h};
    if (v == scissor) return;
    scissor = v;
    glScissor(x, y, w, h);
  }
  void UseProgram(GLuint id) {
    if (id != program) glUseProgram(program = id);
  }
  // GL_FRAMEBUFFER binds both the read and the draw framebuffer.
  void BindFramebuffer(GLenum target, GLuint fb) {
    const bool read = target != GL_DRAW_FRAMEBUFFER, draw = target != GL_READ_FRAMEBUFFER;
    if ((!read || readFramebuffer == fb) && (!draw || drawFramebuffer == fb)) return;
    glBindFramebuffer(target, fb);
    if (read) readFramebuffer = fb;
    if (draw) drawFramebuffer = fb;
  }
  void BindVertexArray(GLuint vao) {
    if (vao != vertexArray) glBindVertexArray(vertexArray = vao);
  }
  void BindArrayBuffer(GLuint buffer) {
    if (buffer != arrayBuffer) glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer = buffer);
  }
  void ActiveUnit(GLuint unit) {
    if (unit != activeUnit) glActiveTexture(GL_TEXTURE0 + (activeUnit = unit));
  }
  // Binds `texture` to `unit`, which becomes the active one.
  void BindTexture(GLuint unit, GLuint texture) {
    ActiveUnit(unit);
    if (unit < kUnits && textures[unit] == texture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    if (unit < kUnits) textures[unit] = texture;
  }
  // Binds `texture` to whichever unit is active (to upload into it or set its parameters).
  void BindTextureHere(GLuint texture) {
    if (activeUnit == kUnknown) ActiveUnit(0);
    BindTexture(activeUnit, texture);
  }

  // Names about to be deleted: what held them is no longer known.
  void ForgetTexture(GLuint texture) {
    for (GLuint& t : textures)
      if (t == texture) t = kUnknown;
  }
  void ForgetFramebuffer(GLuint fb) {
    if (readFramebuffer == fb) readFramebuffer = kUnknown;
    if (drawFramebuffer == fb) drawFramebuffer = kUnknown;
  }
  void ForgetProgram(GLuint id) {
    if (program == id) program = kUnknown;
  }
};

// The cache of the device that made the process's GL objects (one device draws at a time).
GLStateCache* g_state = nullptr;
// Draws what waits in `device`'s queue, because `texture`, which a waiting draw samples, is being freed.
void DrawQueueBeforeLosing(GLDevice& device, GLTexture& texture);

// A texture's GL side: the texture object and, for a render target, its framebuffer and depth-stencil.
struct GLTexture : GpuTexture {
  GLuint texture = 0;
  GLuint framebuffer = 0;
  GLuint depthStencil = 0;
  int width = 0, height = 0;
  uint64_t uploaded = ~0ull;
  // Every texel has alpha 255: of an uploaded texture, each uploaded texel; of a render target, whatever
  // was cleared and drawn into it since it was last wholly cleared with an opaque colour.
  bool opaque = false;
  // Which texture and which of its contents: a new number for each texture the device makes, and a count
  // of uploads and of draws into it.
  uint64_t id = NextId();
  uint64_t generation = 0;
  static uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
  }
  bool depthPending = false;   // a whole-target depth and stencil clear not made yet
  // Of a render target: the texels that may hold anything but transparent black (a rectangle of them,
  // from x0, y0 to before x1, y1); of another texture, all.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 1 << 30, y1 = 1 << 30;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    void Add(int ax0, int ay0, int ax1, int ay1) {
      if (ax1 <= ax0 || ay1 <= ay0) return;
      if (Empty()) {
        *this = {ax0, ay0, ax1, ay1};
        return;
      }
      x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
    }
  } painted;
  // The device whose queue holds a draw that samples this texture (until the queue is drawn).
  GLDevice* waitingIn = nullptr;
  bool going = false;  // the texture is being freed: what was sent is what there is
  // The parameters set on the texture object (-1: none yet).
  GLint filter = -1, wrap = -1;
  ~GLTexture() override {
    // A texture freed between a draw and the end of the frame (a picture made for one draw) is drawn
    // with before it goes.
    going = true;
    if (waitingIn) DrawQueueBeforeLosing(*waitingIn, *this);
    if (g_state) g_state->ForgetTexture(texture), g_state->ForgetFramebuffer(framebuffer);
    if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (texture) glDeleteTextures(1, &texture);
  }
};

struct Program {
  GLuint id = 0;
  uint64_t revision = 0;
  bool broken = false;
  std::vector<ProgramUniform> uniforms;
  // What each uniform was last set to in the program object (its `uniforms` order): up to 16 floats
  // (a sampler: its unit), `known` false before the first.
  struct Value {
    bool known = false;
    std::array<float, 16> v{};
  };
  mutable std::vector<Value> values;
  // Whether `values[i]` already holds the first `n` floats of `v`; if not, they become it.
  bool Holds(size_t i, const float* v, size_t n) const {
    Value& value = values[i];
    if (value.known && std::equal(v, v + n, value.v.begin())) return true;
    value.known = true;
    std::copy(v, v + n, value.v.begin());
    return false;
  }
};

GLenum Gl(BlendMode m) { return static_cast<GLenum>(GLBlendFactor(m)); }

// What a draw call costs the software rasteriser beyond its pixels (its set-up and binning, a change of
// state), in pixels drawn: a draw is split or cut into parts only where that saves more pixels than this
// a draw made more.
constexpr float kPixelsADraw = 4096;
// What each part more of a draw cut under scissor costs the drawing thread (the driver's set-up, vertex
// work and binning of the whole draw again, some 15 us), in the rasteriser's pixels: a draw is cut only
// where the pixels it saves are worth that.
constexpr float kPixelsAPart = 32768;

// Ends the key of a program made with its shader's untextured fragment body (not a keyword's spelling).
constexpr const char* kUntexturedKey = " [untextured]";

bool Opaque(std::span<const Color32> pixels) {
  return std::all_of(pixels.begin(), pixels.end(), [](Color32 c) { return c.a == 255; });
}

// The rectangle of the pixels (rows of `width`) that are not transparent black.
GLTexture::Box PaintedBox(std::span<const Color32> pixels, int width) {
  GLTexture::Box box{0, 0, 0, 0};
  if (width <= 0) return box;
  const size_t w = static_cast<size_t>(width);
  for (size_t y = 0; y * w < pixels.size(); ++y)
    for (size_t x = 0; x < w && y * w + x < pixels.size(); ++x) {
      const Color32 c = pixels[y * w + x];
      if (c.r | c.g | c.b | c.a) box.Add(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + 1, static_cast<int>(y) + 1);
    }
  return box;
}

class GLDevice final : public RenderDevice {
 public:
  explicit GLDevice(GLScreen screen) : m_screen(std::move(screen)) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    m_description = fmt::format("{} ({})", renderer ? renderer : "unknown renderer", version ? version : "?");
    g_state = &m_state;
    m_direct = MakeStream();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // A mesh's triangles are clockwise seen from the front (Mesh.h), and the camera's matrices mirror
    // nothing, so they are clockwise on the target.
    glFrontFace(GL_CW);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    m_state.BindTextureHere(m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }

  ~GLDevice() override {
    if (g_state == &m_state) g_state = nullptr;
  }

  bool IsReal() const override { return true; }
  std::string Description() const override { return m_description; }
  void StateChangedOutside() override { m_state.Forget(); }

  GraphicsFacts Facts() const override {
    auto text = [](GLenum name) {
      const auto* value = reinterpret_cast<const char*>(glGetString(name));
      return std::string(value ? value : "");
    };
    GraphicsFacts facts;
    facts.deviceName = text(GL_RENDERER);
    facts.deviceVendor = text(GL_VENDOR);
    facts.deviceVersion = text(GL_VERSION);
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    facts.maxTextureSize = size;
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // OpenGL ES 3: any texture size, 3D textures, render targets, cube maps, depth and stencil buffers;
    // compute shaders from 3.1.
    facts.npotSupport = facts.supports3DTextures = facts.supportsVertexPrograms = true;
    facts.supportsImageEffects = facts.supportsCubemaps = facts.supportsShadows = facts.supportsStencil = true;
    facts.supportsComputeShaders = major > 3 || (major == 3 && minor >= 1);
    return facts;
  }

  void Clear(RenderTexture* target, bool clearDepth, bool clearColor, Color color, Rect viewport) override {
    if (!clearDepth && !clearColor) return;
    if (m_inFrame && !target) {
      Queued q;
      q.clear = true;
      q.clearDepth = clearDepth;
      q.clearColor = clearColor;
      q.color = color;
      q.call.viewport = viewport;
      m_queue.push_back(q);
      return;
    }
    if (m_inFrame && m_queueSamplesTargets) FlushQueue();
    ClearNow(target, clearDepth, clearColor, color, viewport);
  }

  void Draw(RenderTexture* target, const DrawCall& call) override {
    if (call.vertices.empty()) return;
    if (DrawnInParts(target, call)) return;
    if (m_inFrame && !target) {
      Enqueue(call);
      return;
    }
    if (m_inFrame && m_queueSamplesTargets) FlushQueue();
    const ShaderDesc* desc = nullptr;
    Program& program = ProgramOf(call, desc);
    if (DrawChangesNothing(*desc, call)) return;
    DrawNow(target, call, program, *desc);
  }

  void BeginFrame() override {
    m_inFrame = m_frameStart = true;
    m_flushes = 0;
  }

  // Draws what waits, unless it is being drawn now.
  void DrawQueue() {
    if (!m_flushing) FlushQueue();
  }

  void EndFrame() override {
    FlushQueue();
    m_inFrame = false;
    m_flushes = 0;
  }

  // `sentAt`: the draw's indices are in the bound index buffer from that one on, counted in the bound
  // vertex buffer (the queue's, sent once for all its draws); otherwise its vertices and indices are sent.
  void DrawNow(RenderTexture* target, const DrawCall& call, const Program& program, const ShaderDesc& desc,
               std::optional<size_t> sentAt = std::nullopt) {
    const bool needDepth = call.depthTest || call.depthWrite || call.stencil != StencilMode::Off;
    Bind(target, needDepth);
    if (needDepth) ClearPendingDepth(target);
    SetViewport(target, call.viewport, false);
    m_state.Enable(GLStateCache::kScissorTest, call.scissorTest);
    if (call.scissorTest)
      m_state.Scissor(static_cast<GLint>(call.scissor.x), static_cast<GLint>(call.scissor.y),
                      static_cast<GLsizei>(call.scissor.width), static_cast<GLsizei>(call.scissor.height));
    m_state.UseProgram(program.id);
    BindUniforms(program, desc, call, target);

    const bool blend = desc.blend && !OpaqueSource(desc, call);
    m_state.Enable(GLStateCache::kBlend, blend);
    if (blend) {
      const GLenum sc = Gl(DrawBlendFactor(desc.srcColor, call)), dc = Gl(DrawBlendFactor(desc.dstColor, call));
      const GLenum sa = desc.srcAlpha ? Gl(DrawBlendFactor(*desc.srcAlpha, call)) : sc;
      const GLenum da = desc.dstAlpha ? Gl(DrawBlendFactor(*desc.dstAlpha, call)) : dc;
      m_state.BlendFunc(sc, dc, sa, da);
    }
    const CullMode cull = DrawCullMode(desc, call);
    m_state.Enable(GLStateCache::kCull, cull != CullMode::Off);
    if (cull != CullMode::Off) m_state.CullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
    const bool hasDepth = HasDepth(target);
    const bool depth = hasDepth && (call.depthTest || call.depthWrite);
    m_state.Enable(GLStateCache::kDepthTest, depth);
    if (depth) m_state.DepthFunc(call.depthTest ? GL_LEQUAL : GL_ALWAYS);
    m_state.DepthMask(depth && call.depthWrite);
    const bool stencil = hasDepth && call.stencil != StencilMode::Off;
    m_state.Enable(GLStateCache::kStencilTest, stencil);
    if (stencil) {
      m_state.StencilMask(0xff);
      switch (call.stencil) {
        case StencilMode::Test:
          m_state.StencilFunc(GL_EQUAL, call.stencilRef, 0xff);
          m_state.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
          break;
        case StencilMode::Increment:
          m_state.StencilFunc(GL_EQUAL, call.stencilRef - 1, 0xff);
          m_state.StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
          break;
        case StencilMode::Decrement:
          m_state.StencilFunc(GL_EQUAL, call.stencilRef, 0xff);
          m_state.StencilOp(GL_KEEP, GL_KEEP, GL_DECR);
          break;
        case StencilMode::Off:
          break;
      }
    }
    m_state.ColorMask(call.colorWrite);

    const GLenum mode = call.lines ? GL_LINES : GL_TRIANGLES;
    if (sentAt) {
      m_state.BindVertexArray(m_flushStream->vao);
      glDrawElements(mode, static_cast<GLsizei>(call.indices.size()), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(*sentAt * sizeof(uint32_t)));
    } else if (Send(m_direct, call.vertices, {}); call.indices.empty()) {
      glDrawArrays(mode, 0, static_cast<GLsizei>(call.vertices.size()));
    } else {
      Send(m_direct, {}, call.indices);
      glDrawElements(mode, static_cast<GLsizei>(call.indices.size()), GL_UNSIGNED_INT, nullptr);
    }
    if (target && call.colorWrite)
      if (auto* gl = static_cast<GLTexture*>(target->Gpu())) {
        gl->opaque = gl->opaque && WritesOpaque(desc, call);
        const Rect b = Bounds(call, target->Width(), target->Height());
        gl->painted.Add(static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.xMax()), static_cast<int>(b.yMax()));
      }
    Drew(target);
  }

  // A vertex array with its own vertex and index buffers, and what was last sent into them (the frame's
  // queue keeps it, so that a frame that sends what the one before sent leaves the buffers as they are).
  struct Stream {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<RenderVertex> vertices;
    std::vector<uint32_t> indices;
    bool sent = false;
  };

  Stream MakeStream() {
    Stream stream;
    glGenVertexArrays(1, &stream.vao);
    glGenBuffers(1, &stream.vbo);
    glGenBuffers(1, &stream.ibo);
    m_state.BindVertexArray(stream.vao);
    m_state.BindArrayBuffer(stream.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.ibo);
    const GLsizei stride = sizeof(RenderVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(48));
    return stream;
  }

  // Sends vertices and indices (each when not empty) into a stream's buffers (new storage each time: a
  // draw still waiting on the old contents keeps them).
  void Send(Stream& stream, std::span<const RenderVertex> vertices, std::span<const uint32_t> indices) {
    m_state.BindVertexArray(stream.vao);
    if (!vertices.empty()) {
      m_state.BindArrayBuffer(stream.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    }
    if (!indices.empty())
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), GL_STREAM_DRAW);
  }

  // The queue's vertices and indices into the stream of the frame's `n`th flush, unless it holds them
  // already (the same frame drawn again).
  Stream& SendQueue(size_t n) {
    constexpr size_t kMostStreams = 8;  // later flushes of a frame share the last
    n = std::min(n, kMostStreams - 1);
    while (m_streams.size() <= n) m_streams.push_back(MakeStream());
    Stream& stream = m_streams[n];
    const bool same = stream.sent && stream.vertices.size() == m_vertices.size() && stream.indices == m_indices &&
                      std::memcmp(stream.vertices.data(), m_vertices.data(), m_vertices.size() * sizeof(RenderVertex)) == 0;
    if (!same) {
      Send(stream, m_vertices, m_indices);
      stream.vertices.assign(m_vertices.begin(), m_vertices.end());
      stream.indices.assign(m_indices.begin(), m_indices.end());
      stream.sent = true;
    }
    return stream;
  }

  void Download(const RenderTexture& texture) override {
    auto* gl = static_cast<GLTexture*>(texture.Gpu());
    if (!gl || !gl->framebuffer) {
      texture.MarkFetched();
      return;
    }
    // Read-backs are rare and may come between someone else's calls: the framebuffer is bound whatever the
    // cache holds.
    m_state.ForgetFramebuffer(m_state.readFramebuffer);
    m_state.BindFramebuffer(GL_READ_FRAMEBUFFER, gl->framebuffer);
    auto pixels = texture.StoredPixels();
    glReadPixels(0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    texture.MarkFetched();
  }

  std::vector<Color32> ReadScreen(int& width, int& height) override {
    FlushQueue();
    width = Screen::Width();
    height = Screen::Height();
    if (m_screen.offscreen && !m_screenFbo) Bind(nullptr, false);
    m_state.ForgetFramebuffer(m_state.readFramebuffer);
    m_state.BindFramebuffer(GL_READ_FRAMEBUFFER, m_screen.offscreen ? m_screenFbo : 0);
    std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  void Present() override {
    FlushQueue();
    if (m_screen.present) m_screen.present();
  }

 private:
  // ---- clears ----
  // Whether a viewport (zero size: the whole target) spans all of the target.
  static bool Whole(const RenderTexture* target, Rect viewport) {
    const int w = target ? target->Width() : Screen::Width(), h = target ? target->Height() : Screen::Height();
    return viewport.width <= 0 || viewport.height <= 0 ||
           (viewport.x <= 0 && viewport.y <= 0 && viewport.xMax() >= static_cast<float>(w) &&
            viewport.yMax() >= static_cast<float>(h));
  }

  // Depth and stencil of a whole target are cleared when a draw first needs them: a frame that draws
  // without them (most screens of flat pictures) does not clear them at all.
  bool& DepthPending(const RenderTexture* target) {
    if (!target) return m_screenDepthPending;
    auto* gl = static_cast<GLTexture*>(target->Gpu());
    return gl ? gl->depthPending : m_noDepthPending;
  }

  void ClearNow(RenderTexture* target, bool clearDepth, bool clearColor, Color color, Rect viewport) {
    if (target) Bind(target, clearDepth);  // a render texture gets its depth buffer when first asked
    const bool depth = clearDepth && HasDepth(target);
    if (depth && Whole(target, viewport)) {
      DepthPending(target) = true;
      if (!target) m_screenDepthKept = false;
      if (clearColor) ClearBuffers(target, false, true, color, viewport);
      else Drew(target);
      return;
    }
    if (depth) ClearPendingDepth(target);
    ClearBuffers(target, depth, clearColor, color, viewport);
  }

  void ClearPendingDepth(RenderTexture* target) {
    if (!target) TakeKeptDepth();
    bool& pending = DepthPending(target);
    if (!pending) return;
    pending = false;
    ClearBuffers(target, true, false, Color(), Rect());
  }

  void ClearBuffers(RenderTexture* target, bool clearDepth, bool clearColor, Color color, Rect viewport) {
    Bind(target, clearDepth);
    SetViewport(target, viewport, true);
    GLbitfield bits = 0;
    if (clearColor) {
      m_state.ColorMask(true);
      glClearColor(color.r, color.g, color.b, color.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth) {
      m_state.DepthMask(true);
      m_state.StencilMask(0xff);
      glClearDepthf(1.0f);
      glClearStencil(0);
      bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (bits) glClear(bits);
    if (clearColor && target)
      if (auto* gl = static_cast<GLTexture*>(target->Gpu())) {
        gl->opaque = color.a >= 1 && (gl->opaque || Whole(target, viewport));
        const bool clear = color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0;
        if (Whole(target, viewport)) {
          gl->painted = clear ? GLTexture::Box{0, 0, 0, 0} : GLTexture::Box{};
        } else if (!clear) {
          const Rect v = viewport;
          gl->painted.Add(static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y)), static_cast<int>(std::ceil(v.xMax())),
                          static_cast<int>(std::ceil(v.yMax())));
        }
      }
    Drew(target);
  }

  // Notes a change of the target's pixels.
  void Drew(RenderTexture* target) {
    if (target) {
      target->MarkDrawn();
      if (auto* gl = static_cast<GLTexture*>(target->Gpu())) ++gl->generation;
    } else if (!m_flushing) {
      m_screenIntact = false;
    }
  }

  // ---- the frame's screen draws ----
  // Between BeginFrame and EndFrame the screen's clears and draws wait in a queue, their vertices copied,
  // until the frame ends or the screen is read. A draw that covers the whole screen with opaque colour
  // takes out what waits before it and touches only colour (it would be painted over); a draw with the
  // same state as the one before it joins it (one draw call, the same triangles in the same order). When
  // a waiting draw samples a render texture, the queue is drawn before anything else changes one.
  struct Queued {
    bool clear = false;
    bool clearDepth = false, clearColor = false;
    Color color;
    DrawCall call;  // its vertices and indices live in the queue's arrays
    size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    // Where each draw that joined it starts in its indices: `joinedCount` entries of the device's
    // m_joined from `firstJoined` (a queued draw's joins are made while it is the last, so they lie together).
    size_t firstJoined = 0, joinedCount = 0;
    bool writesDepthOrStencil = false;
    bool covers = false;
    // The draw's program and shader, found once when it was queued.
    Program* program = nullptr;
    const ShaderDesc* desc = nullptr;
  };

  Program& ProgramOf(const DrawCall& call, const ShaderDesc*& desc) {
    static const std::string kDefault = "Default";
    const std::string& shaderName = call.material ? call.material->Shader() : kDefault;
    desc = &Shader::Find(shaderName);
    // The program made before, found by its key built in place (the keywords are copied only when there are
    // some: a frame's draws allocate nothing).
    const bool untextured = DrawUntextured(*desc, call);
    m_programKey = shaderName;
    for (const std::string& k : DrawKeywords(call)) m_programKey.append(" ").append(k);
    if (untextured) m_programKey.append(kUntexturedKey);
    if (auto it = m_programs.find(m_programKey); it != m_programs.end() && it->second.revision == Shader::Revision() &&
                                                  !it->second.broken)
      return it->second;
    return ProgramFor(shaderName, desc, DrawKeywords(call), untextured);
  }

  static bool SameState(const DrawCall& a, const DrawCall& b) {
    return a.material == b.material && a.properties == b.properties && a.mainTexture == b.mainTexture &&
           a.lines == b.lines && a.depthTest == b.depthTest && a.depthWrite == b.depthWrite &&
           a.colorWrite == b.colorWrite && a.cullBack == b.cullBack && a.stencil == b.stencil && a.stencilRef == b.stencilRef &&
           a.viewport.x == b.viewport.x && a.viewport.y == b.viewport.y && a.viewport.width == b.viewport.width &&
           a.viewport.height == b.viewport.height && a.scissorTest == b.scissorTest &&
           (!a.scissorTest || a.scissor == b.scissor) &&
           std::equal(std::begin(a.viewProjection.m), std::end(a.viewProjection.m), std::begin(b.viewProjection.m));
  }

  void Enqueue(const DrawCall& asked) {
    DrawCall call = asked;
    const ShaderDesc* desc = nullptr;
    Program& program = ProgramOf(call, desc);
    if (DrawChangesNothing(*desc, call)) return;
    // A waiting draw samples its textures as they are now: one that changed since a waiting draw took it
    // sends the queue first.
    for (const ProgramUniform& u : program.uniforms) {
      const Texture* texture = u.type == GL_SAMPLER_2D ? DrawTexture(call, u.name) : nullptr;
      if (!texture) continue;
      if (dynamic_cast<const RenderTexture*>(texture)) {
        m_queueSamplesTargets = true;
        MarkWaiting(*texture);
        continue;
      }
      const auto* gl = static_cast<const GLTexture*>(texture->Gpu());
      const bool changed = !gl || gl->uploaded != texture->ContentVersion() || gl->width != texture->Width() ||
                           gl->height != texture->Height();
      const bool waiting = gl && gl->waitingIn == this;
      if (changed && waiting) FlushQueue();
      Upload(*texture);
      MarkWaiting(*texture);
    }
    // A picture of a render target goes only where something was painted into it.
    if (const std::optional<Rect> part = PaintedPart(*desc, call)) {
      call.scissor = call.scissorTest ? call.scissor.Intersection(*part) : *part;
      call.scissorTest = true;
      if (call.scissor.width <= 0 || call.scissor.height <= 0) return;
    }
    const bool covers = Covers(*desc, call);
    if (covers) {
      // Walking back from the cover: a draw goes when its colour is painted over and whatever it wrote to
      // depth or stencil is cleared again before any draw that is kept looks at it.
      bool depthClearedAfter = false;
      std::vector<bool>& drop = m_drop;
      drop.assign(m_queue.size(), false);
      for (size_t i = m_queue.size(); i-- > 0;) {
        Queued& q = m_queue[i];
        if (q.clear) {
          q.clearColor = false;
          drop[i] = !q.clearDepth;
          if (q.clearDepth && Whole(nullptr, q.call.viewport)) depthClearedAfter = true;
          continue;
        }
        drop[i] = !q.writesDepthOrStencil || depthClearedAfter;
        if (!drop[i]) q.call.colorWrite = false, q.covers = false;  // only its depth or stencil shows
        if (!drop[i] && (q.call.depthTest || q.call.depthWrite || q.call.stencil != StencilMode::Off))
          depthClearedAfter = false;
      }
      size_t i = 0;
      std::erase_if(m_queue, [&](const Queued&) { return drop[i++]; });
    }
    const bool writes = call.depthWrite || call.stencil == StencilMode::Increment || call.stencil == StencilMode::Decrement;
    // Its indices, counted from `offset` (the vertices in order when it has none).
    auto addIndices = [this, &call](uint32_t offset) {
      if (call.indices.empty()) {
        for (uint32_t i = 0; i < call.vertices.size(); ++i) m_indices.push_back(i + offset);
      } else {
        for (uint32_t i : call.indices) m_indices.push_back(i + offset);
      }
      return call.indices.empty() ? call.vertices.size() : call.indices.size();
    };
    if (!m_queue.empty() && !m_queue.back().clear && SameState(m_queue.back().call, call) &&
        m_queue.back().firstVertex + m_queue.back().vertexCount == m_vertices.size()) {
      Queued& last = m_queue.back();
      const auto offset = static_cast<uint32_t>(last.vertexCount);
      m_vertices.insert(m_vertices.end(), call.vertices.begin(), call.vertices.end());
      const size_t added = addIndices(offset);
      last.vertexCount += call.vertices.size();
      if (last.joinedCount == 0) last.firstJoined = m_joined.size();
      m_joined.push_back(last.indexCount);
      ++last.joinedCount;
      last.indexCount += added;
      last.writesDepthOrStencil = last.writesDepthOrStencil || writes;
      return;
    }
    Queued q;
    q.call = call;
    q.firstVertex = m_vertices.size();
    q.vertexCount = call.vertices.size();
    q.firstIndex = m_indices.size();
    q.writesDepthOrStencil = writes;
    q.covers = covers;
    q.program = &program;
    q.desc = desc;
    m_vertices.insert(m_vertices.end(), call.vertices.begin(), call.vertices.end());
    q.indexCount = addIndices(0);
    m_queue.push_back(q);
  }

  std::span<const size_t> Joined(const Queued& q) const {
    return std::span<const size_t>(m_joined).subspan(q.firstJoined, q.joinedCount);
  }

  void FlushQueue() {
    if (m_queue.empty()) return;
    std::vector<Queued> queue;
    queue.swap(m_queue);
    m_flushing = true;
    for (Queued& q : queue) {
      if (q.clear) continue;
      q.call.vertices = std::span<const RenderVertex>(m_vertices).subspan(q.firstVertex, q.vertexCount);
      q.call.indices = std::span<const uint32_t>(m_indices).subspan(q.firstIndex, q.indexCount);
    }
    // A frame that makes its whole picture from its own draws, and the same draws as the picture on the
    // screen was made of, would give the same pixels again: the screen keeps them.
    const uint64_t hash = m_screen.offscreen ? PrefixHashes(queue) : 0;
    size_t restoreAt = 0, saveAt = 0;
    // Only the queue a frame starts with is the same from frame to frame (one drawn before a render
    // texture it samples changes is a part of it).
    if (m_screen.offscreen && m_frameStart) ChooseKeptLayers(restoreAt, saveAt);
    m_frameStart = false;
    if (hash != 0 && m_screenIntact && hash == m_screenHash) queue.clear(), restoreAt = saveAt = 0;
    auto needsDepth = [](const Queued& q) {
      return !q.clear && (q.call.depthTest || q.call.depthWrite || q.call.stencil != StencilMode::Off);
    };
    const auto first = std::find_if(queue.begin(), queue.end(), needsDepth);
    const auto last = std::find_if(queue.rbegin(), queue.rend(), needsDepth);
    const std::vector<Piece>& pieces = VisibleParts(queue, restoreAt, saveAt);
    // The queue's vertices and indices are sent once, each draw's indices counted from the first vertex
    // of all; a draw, or each part of one, then draws its range of them.
    for (const Queued& q : queue)
      if (!q.clear)
        for (size_t i = q.firstIndex; i < q.firstIndex + q.indexCount; ++i) m_indices[i] += static_cast<uint32_t>(q.firstVertex);
    if (!queue.empty()) m_flushStream = &SendQueue(m_flushes++);
    auto sentAt = [this](const DrawCall& call) { return static_cast<size_t>(call.indices.data() - m_indices.data()); };
    // The kept layers stand for the first draws; the others are drawn over them.
    auto piece = pieces.begin();
    if (restoreAt > 0) {
      for (size_t i = 0; i < restoreAt; ++i)
        if (!queue[i].clear) piece += static_cast<long>(queue[i].joinedCount) + 1;
      RestoreKeptLayers(saveAt > 0 ? std::span<const Rect>() : std::span<const Rect>(m_restoreParts));
    }
    for (auto it = queue.begin() + static_cast<long>(restoreAt); it != queue.end(); ++it) {
      Queued& q = *it;
      m_screenDepthRun = first != queue.end() && it > first && it < last.base() - 1;
      if (saveAt > 0 && it == queue.begin() + static_cast<long>(saveAt)) SaveKeptLayers(saveAt);
      if (q.clear) {
        ClearNow(nullptr, q.clearDepth, q.clearColor, q.color, q.call.viewport);
        continue;
      }
      // Its draws in order: a run of those drawn whole goes as one, the others part by part.
      const auto end = piece + static_cast<long>(q.joinedCount) + 1;
      while (piece != end) {
        auto run = piece;
        while (run != end && !run->cut) ++run;
        if (run != piece) {
          DrawCall call = q.call;
          call.indices = q.call.indices.subspan(piece->firstIndex, (run - 1)->endIndex - piece->firstIndex);
          DrawNow(nullptr, call, *q.program, *q.desc, sentAt(call));
          piece = run;
          continue;
        }
        for (const Rect& part : Parts(*piece)) {
          DrawCall call = q.call;
          call.indices = q.call.indices.subspan(piece->firstIndex, piece->endIndex - piece->firstIndex);
          call.scissorTest = true;
          call.scissor = part;
          DrawNow(nullptr, call, *q.program, *q.desc, sentAt(call));
        }
        ++piece;
      }
    }
    if (saveAt > 0 && saveAt == queue.size()) SaveKeptLayers(saveAt);
    m_flushing = false;
    m_screenDepthRun = false;
    m_screenHash = hash;
    m_screenIntact = hash != 0;
    queue.clear();
    m_queue.swap(queue);  // keeps its capacity
    m_vertices.clear();
    m_indices.clear();
    m_joined.clear();
    for (const Texture* texture : m_queuedTextures)
      if (auto* gl = static_cast<GLTexture*>(texture->Gpu())) gl->waitingIn = nullptr;
    m_queuedTextures.clear();
    m_queueSamplesTargets = false;
  }

  // A quad of a draw: the four corners of two triangles (six indices from `first`), as a draw of its own.
  struct Quad {
    RenderVertex corners[4];
    uint32_t local[6];
    bool Take(const DrawCall& call, size_t first) {
      uint32_t seen[4];
      size_t count = 0;
      for (size_t k = 0; k < 6; ++k) {
        const uint32_t index = call.indices[first + k];
        size_t at = 0;
        while (at < count && seen[at] != index) ++at;
        if (at == count) {
          if (count == 4 || index >= call.vertices.size()) return false;
          seen[count] = index;
          corners[count++] = call.vertices[index];
        }
        local[k] = static_cast<uint32_t>(at);
      }
      return count == 4;
    }
    DrawCall Call(const DrawCall& of) const {
      DrawCall quad = of;
      quad.vertices = std::span<const RenderVertex>(corners, 4);
      quad.indices = std::span<const uint32_t>(local, 6);
      return quad;
    }
  };

  // A draw of quads tinting the texture it is given (a sliced panel: rounded corners and edges round a plain
  // middle) whose shader has an untextured body, and of which some quads sample nothing but white, goes as
  // two draws: those quads without the texture (white times the tint is the tint; unblended where the tint
  // is opaque), which costs the rasteriser a fraction of the pixel, and the others as they were. The quads
  // cover rectangles of whole pixels apart from each other, so the order they are drawn in changes nothing.
  bool DrawnInParts(RenderTexture* target, const DrawCall& call) {
    constexpr size_t kMostQuads = 16;
    constexpr float kLeastWhite = kPixelsADraw;
    if (m_drawingParts || call.lines || !call.mainTexture || call.indices.empty() || call.indices.size() % 6 != 0 ||
        call.indices.size() > 6 * kMostQuads)
      return false;
    static const std::string kDefault = "Default";
    if (Shader::Find(call.material ? call.material->Shader() : kDefault).untexturedFragment.empty()) return false;
    DrawCall plain = call;
    plain.mainTexture = nullptr;
    if (DrawTexture(plain, "_MainTex")) return false;  // the material's own texture would take its place
    const int width = target ? target->Width() : Screen::Width(), height = target ? target->Height() : Screen::Height();
    m_partRects.clear();
    m_whiteIndices.clear();
    m_otherIndices.clear();
    float whiteArea = 0;
    for (size_t t = 0; t < call.indices.size(); t += 6) {
      Quad quad;
      if (!quad.Take(call, t)) return false;
      const DrawCall one = quad.Call(call);
      const std::optional<Rect> r = PixelRectangle(one.vertices, one.indices, one.viewProjection, one.viewport, width, height);
      if (!r) return false;
      for (const Rect& other : m_partRects)
        if (r->Overlaps(other)) return false;
      m_partRects.push_back(*r);
      const bool white = SamplesWhite(one);
      if (white) whiteArea += r->width * r->height;
      std::vector<uint32_t>& into = white ? m_whiteIndices : m_otherIndices;
      into.insert(into.end(), call.indices.begin() + static_cast<long>(t), call.indices.begin() + static_cast<long>(t) + 6);
    }
    if (whiteArea < kLeastWhite && !m_otherIndices.empty()) return false;  // not worth a draw more
    // The plain middle first: drawn after the edges round it, it would have them cut round it (VisibleParts)
    // into parts that hold none of their pixels.
    m_drawingParts = true;
    plain.indices = m_whiteIndices;
    Draw(target, plain);
    if (!m_otherIndices.empty()) {
      DrawCall others = call;
      others.indices = m_otherIndices;
      Draw(target, others);
    }
    m_drawingParts = false;
    return true;
  }

  // One of the draws a queued draw is made of (its indices), and what later draws leave of it visible:
  // none, drawn whole.
  struct Piece {
    size_t firstIndex = 0, endIndex = 0;
    bool cut = false;  // drawn in the parts left visible: `partCount` rectangles of m_parts from `firstPart`
    size_t firstPart = 0, partCount = 0;
  };

  std::span<const Rect> Parts(const Piece& piece) const {
    return std::span<const Rect>(m_parts).subspan(piece.firstPart, piece.partCount);
  }

  // What later draws leave visible of each draw that went into the queue, in order. A rectangle of whole
  // pixels that a later draw sets to colours of its own (an opaque quad: unblended, or blended from an
  // opaque source, the part of its texture it samples opaque) hides what was drawn there before: an
  // earlier draw that writes no depth or stencil is drawn only in the parts of its bounds that no such
  // rectangle covers, under scissor rectangles (the same triangles, so each pixel it does draw is the one
  // it would have drawn), or not at all.
  // The kept layers copied in for the first `restoreAt` entries go in the parts of the screen left
  // visible (m_restoreParts); the layers to be kept after the first `saveAt` entries are drawn whole, as
  // the picture kept must be.
  const std::vector<Piece>& VisibleParts(const std::vector<Queued>& queue, size_t restoreAt, size_t saveAt) {
    constexpr size_t kMostCovers = 16;  // the largest rectangles are kept
    constexpr float kSmallestCover = 256;  // pixels
    constexpr float kLeastHidden = 2048;   // pixels (or a quarter of it) a draw is cut into parts for
    std::vector<Piece>& pieces = m_pieces;
    pieces.clear();
    m_parts.clear();
    for (const Queued& q : queue) {
      if (q.clear) continue;
      size_t start = 0;
      for (size_t joined : Joined(q)) pieces.push_back({start, joined}), start = joined;
      pieces.push_back({start, q.indexCount});
    }
    std::vector<Rect>& covers = m_covers;  // of the draws after the one looked at
    covers.clear();
    const Rect screen(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    m_restoreParts.assign(1, screen);
    auto piece = pieces.rbegin();
    for (size_t i = queue.size(); i-- > 0;) {
      const Queued& q = queue[i];
      if (i + 1 == saveAt) covers.clear();
      if (i + 1 == restoreAt && !covers.empty()) Uncovered(screen, m_restoreParts);
      if (q.clear) {
        if (q.clearDepth) covers.clear();  // kept simple: nothing is taken from before a depth clear
        continue;
      }
      for (size_t n = 0; n <= q.joinedCount; ++n, ++piece) {
        DrawCall call = q.call;
        call.indices = q.call.indices.subspan(piece->firstIndex, piece->endIndex - piece->firstIndex);
        const bool writesDepthOrStencil = call.depthWrite || (call.stencil != StencilMode::Off && call.stencil != StencilMode::Test);
        const Rect bounds = Bounds(call);
        if (bounds.width <= 0 || bounds.height <= 0) {
          piece->cut = true;  // outside its viewport or scissor: no pixel at all
        } else if (!covers.empty() && !writesDepthOrStencil && call.colorWrite && !call.lines && !q.covers &&
                   DropHidden(call, q.firstIndex + piece->firstIndex, covers)) {
          // Its hidden triangles are taken out of its mesh; the rest is drawn whole, with its neighbours.
        } else if (!covers.empty() && !writesDepthOrStencil && call.colorWrite) {
          std::vector<Rect>& left = m_left;
          Uncovered(bounds, left);
          float shown = 0;
          for (const Rect& r : left) shown += r.width * r.height;
          const float hidden = bounds.width * bounds.height - shown;
          // Each part more is a draw more (kPixelsAPart).
          const float partsCost = kPixelsAPart * static_cast<float>(left.size() > 1 ? left.size() - 1 : 0);
          if ((hidden >= kLeastHidden || hidden * 4 >= bounds.width * bounds.height) && hidden >= partsCost) {
            piece->cut = true;
            piece->firstPart = m_parts.size();
            piece->partCount = left.size();
            m_parts.insert(m_parts.end(), left.begin(), left.end());
          }
        }
        if (call.lines || !call.colorWrite || call.depthTest || call.stencil != StencilMode::Off) continue;
        // Its quads (four corners, two triangles) that cover.
        for (size_t t = 0; t + 6 <= call.indices.size(); t += 6) {
          Quad corners;
          if (!corners.Take(call, t)) continue;
          const DrawCall quad = corners.Call(call);
          std::optional<Rect> r = PixelRectangle(quad.vertices, quad.indices, quad.viewProjection, quad.viewport,
                                                 Screen::Width(), Screen::Height());
          if (!r) continue;
          if (call.scissorTest) *r = r->Intersection(call.scissor);
          if (r->width * r->height < kSmallestCover) continue;
          if (q.desc->blend && !(DrawOpaqueButForTexture(*q.desc, quad) && SamplesOpaque(quad))) continue;
          covers.push_back(*r);
          if (covers.size() > kMostCovers)
            covers.erase(std::min_element(covers.begin(), covers.end(), [](const Rect& a, const Rect& b) {
              return a.width * a.height < b.width * b.height;
            }));
        }
      }
    }
    return pieces;
  }

  // The parts of `bounds` that the covers in m_covers leave visible, at most kMostParts rectangles: the
  // largest covers first, and one that would cut it into too many parts passed over.
  void Uncovered(const Rect& bounds, std::vector<Rect>& left) {
    constexpr size_t kMostParts = 12;
    std::vector<Rect>& covers = m_covers;
    std::sort(covers.begin(), covers.end(), [](const Rect& a, const Rect& b) { return a.width * a.height > b.width * b.height; });
    std::vector<Rect>& next = m_next;
    left.assign(1, bounds);
    for (const Rect& c : covers) {
      next.clear();
      for (const Rect& r : left) Subtract(r, c, next);
      if (next.size() <= kMostParts) left.swap(next);
    }
  }

  // Takes out of a draw's mesh each triangle that covers hide whole (a quad of two by the pixels it
  // gives, another by the pixels it can touch): its indices, from `at` in the queue's, become one vertex
  // thrice, which draws nothing. Whether any was.
  bool DropHidden(const DrawCall& call, size_t at, std::span<const Rect> covers) {
    // Whether the covers together hold every pixel of `r`.
    auto hidden = [this, &covers](const Rect& r) {
      if (r.width <= 0 || r.height <= 0) return true;
      std::vector<Rect>& left = m_left;
      std::vector<Rect>& next = m_next;
      left.assign(1, r);
      for (const Rect& c : covers) {
        next.clear();
        for (const Rect& l : left) Subtract(l, c, next);
        left.swap(next);
        if (left.empty()) return true;
        if (left.size() > 64) return false;  // too ragged to follow
      }
      return false;
    };
    auto drop = [this, at](size_t t, size_t n) {
      for (size_t k = 1; k < n; ++k) m_indices[at + t + k] = m_indices[at + t];
    };
    const std::span<const uint32_t> indices = call.indices;
    bool dropped = false;
    DrawCall part = call;
    for (size_t t = 0; t + 3 <= indices.size();) {
      if (t + 6 <= indices.size()) {
        part.indices = indices.subspan(t, 6);
        const std::optional<Rect> r =
            PixelRectangle(call.vertices, part.indices, call.viewProjection, call.viewport, Screen::Width(), Screen::Height());
        if (r && hidden(call.scissorTest ? r->Intersection(call.scissor) : *r)) {
          drop(t, 6);
          dropped = true;
          t += 6;
          continue;
        }
      }
      part.indices = indices.subspan(t, 3);
      const std::optional<Rect> r = TriangleBounds(part);
      if (r && hidden(call.scissorTest ? r->Intersection(call.scissor) : *r)) {
        drop(t, 3);
        dropped = true;
      }
      t += 3;
    }
    return dropped;
  }

  // The pixels whose centres a triangle's extent holds (a sixty-fourth of a pixel more each way, for the
  // rasteriser's rounding of its corners), inside its viewport; none when a corner is behind the eye.
  static std::optional<Rect> TriangleBounds(const DrawCall& call) {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const bool own = call.viewport.width > 0 && call.viewport.height > 0;
    const float vx = own ? std::round(call.viewport.x) : 0, vy = own ? std::round(call.viewport.y) : 0;
    const float vw = own ? std::round(call.viewport.width) : w, vh = own ? std::round(call.viewport.height) : h;
    const float* m = call.viewProjection.m;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (uint32_t i : call.indices) {
      if (i >= call.vertices.size()) return std::nullopt;
      const Vector3& p = call.vertices[i].position;
      const float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
      if (!(cw > 0)) return std::nullopt;
      const float x = vx + ((m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / cw + 1) * 0.5f * vw;
      const float y = vy + ((m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / cw + 1) * 0.5f * vh;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    if (!(x0 <= x1 && y0 <= y1)) return std::nullopt;
    constexpr float kSlack = 1.0f / 64;
    const float px0 = std::ceil(x0 - 0.5f - kSlack), px1 = std::floor(x1 - 0.5f + kSlack) + 1;
    const float py0 = std::ceil(y0 - 0.5f - kSlack), py1 = std::floor(y1 - 0.5f + kSlack) + 1;
    return Rect(px0, py0, std::max(0.0f, px1 - px0), std::max(0.0f, py1 - py0)).Intersection(Rect(vx, vy, vw, vh));
  }

  // The parts of `r` outside `c` (rectangles of whole pixels): below, above, and left and right between.
  static void Subtract(const Rect& r, const Rect& c, std::vector<Rect>& out) {
    if (!r.Overlaps(c)) {
      out.push_back(r);
      return;
    }
    const float y0 = std::max(r.yMin(), c.yMin()), y1 = std::min(r.yMax(), c.yMax());
    if (r.yMin() < y0) out.emplace_back(r.x, r.y, r.width, y0 - r.yMin());
    if (y1 < r.yMax()) out.emplace_back(r.x, y1, r.width, r.yMax() - y1);
    if (r.xMin() < c.xMin()) out.emplace_back(r.x, y0, c.xMin() - r.xMin(), y1 - y0);
    if (c.xMax() < r.xMax()) out.emplace_back(c.xMax(), y0, r.xMax() - c.xMax(), y1 - y0);
  }

  // The pixels of the screen (or of a `width` x `height` target) a draw can touch: its vertices' extent (a
  // pixel more each way), inside its viewport and scissor.
  static Rect Bounds(const DrawCall& call, int width = Screen::Width(), int height = Screen::Height()) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const bool own = call.viewport.width > 0 && call.viewport.height > 0;
    const float vx = own ? std::round(call.viewport.x) : 0, vy = own ? std::round(call.viewport.y) : 0;
    const float vw = own ? std::round(call.viewport.width) : w, vh = own ? std::round(call.viewport.height) : h;
    Rect view = Rect(vx, vy, vw, vh).Intersection(Rect(0, 0, w, h));
    if (call.scissorTest) view = view.Intersection(call.scissor);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const float* m = call.viewProjection.m;
    auto add = [&](const Vector3& p) {
      const float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
      if (!(cw > 0)) return false;  // behind the eye: clipped, anywhere
      const float x = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / cw, y = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / cw;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      return true;
    };
    if (call.indices.empty()) {
      for (const RenderVertex& v : call.vertices)
        if (!add(v.position)) return view;
    } else {
      for (uint32_t i : call.indices)
        if (i >= call.vertices.size() || !add(call.vertices[i].position)) return view;
    }
    if (x0 > x1) return Rect(view.x, view.y, 0, 0);
    const float px0 = std::floor(vx + (x0 + 1) * 0.5f * vw) - 1, px1 = std::ceil(vx + (x1 + 1) * 0.5f * vw) + 1;
    const float py0 = std::floor(vy + (y0 + 1) * 0.5f * vh) - 1, py1 = std::ceil(vy + (y1 + 1) * 0.5f * vh) + 1;
    return view.Intersection(Rect(px0, py0, px1 - px0, py1 - py0));
  }

  // The screen pixels a draw of a render target's picture can change: those its painted texels (and their
  // bilinear neighbours) land on, when the draw is one axis-aligned rectangle with the picture stretched
  // over it (the same depth at each corner, so its texture coordinates run evenly across the screen) and
  // a fragment of transparent black keeps the pixel there. None when that cannot be said.
  std::optional<Rect> PaintedPart(const ShaderDesc& desc, const DrawCall& call) {
    if (!desc.blend || !desc.scalesMainTexture || !desc.vertex.empty() || call.lines || call.depthWrite || !call.colorWrite)
      return std::nullopt;
    if (call.stencil == StencilMode::Increment || call.stencil == StencilMode::Decrement) return std::nullopt;
    auto keeps = [](BlendMode dst) { return dst == BlendMode::One || dst == BlendMode::OneMinusSrcAlpha; };
    if (!keeps(DrawBlendFactor(desc.dstColor, call)) || !keeps(DrawBlendFactor(desc.dstAlpha ? *desc.dstAlpha : desc.dstColor, call)))
      return std::nullopt;
    const auto* picture = dynamic_cast<const RenderTexture*>(DrawTexture(call, "_MainTex"));
    const auto* gl = picture ? static_cast<const GLTexture*>(picture->Gpu()) : nullptr;
    if (!gl || gl->width <= 0 || gl->height <= 0 || gl->painted.x1 > gl->width || gl->painted.y1 > gl->height) return std::nullopt;
    if (call.material && (call.material->GetTextureScale("_MainTex") != Vector2(1, 1) ||
                          call.material->GetTextureOffset("_MainTex") != Vector2(0, 0)))
      return std::nullopt;
    const std::optional<ClipBox> box = ClipRectangle(call.vertices, call.indices, call.viewProjection);
    if (!box) return std::nullopt;
    // The texture coordinates at the rectangle's left and right, bottom and top.
    const float* m = call.viewProjection.m;
    float uLeft = NAN, uRight = NAN, vBottom = NAN, vTop = NAN, depth = NAN;
    for (const RenderVertex& v : call.vertices) {
      const Vector3& p = v.position;
      const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
      const float x = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w, y = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w;
      if (!std::isnan(depth) && w != depth) return std::nullopt;
      depth = w;
      if (!(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1)) return std::nullopt;
      float& u = x == box->left ? uLeft : uRight;
      float& t = y == box->bottom ? vBottom : vTop;
      if ((!std::isnan(u) && u != v.uv.x) || (!std::isnan(t) && t != v.uv.y)) return std::nullopt;
      u = v.uv.x, t = v.uv.y;
    }
    if (!(uLeft != uRight) || !(vBottom != vTop)) return std::nullopt;
    const Rect view = call.viewport.width > 0 && call.viewport.height > 0
                          ? Rect(std::round(call.viewport.x), std::round(call.viewport.y), std::round(call.viewport.width),
                                 std::round(call.viewport.height))
                          : Rect(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    if (gl->painted.Empty()) return Rect(view.x, view.y, 0, 0);
    // Texel to viewport pixel, one texel more each way for the bilinear neighbours and a pixel for rounding.
    auto across = [](float texel, int size, float uFrom, float uTo, float from, float to, float origin, float extent) {
      const float u = texel / static_cast<float>(size);
      const float ndc = from + (u - uFrom) * (to - from) / (uTo - uFrom);
      return origin + (ndc + 1) * 0.5f * extent;
    };
    const float xa = across(static_cast<float>(gl->painted.x0 - 1), gl->width, uLeft, uRight, box->left, box->right, view.x, view.width);
    const float xb = across(static_cast<float>(gl->painted.x1 + 1), gl->width, uLeft, uRight, box->left, box->right, view.x, view.width);
    const float ya = across(static_cast<float>(gl->painted.y0 - 1), gl->height, vBottom, vTop, box->bottom, box->top, view.y, view.height);
    const float yb = across(static_cast<float>(gl->painted.y1 + 1), gl->height, vBottom, vTop, box->bottom, box->top, view.y, view.height);
    const float x0 = std::floor(std::min(xa, xb)) - 1, x1 = std::ceil(std::max(xa, xb)) + 1;
    const float y0 = std::floor(std::min(ya, yb)) - 1, y1 = std::ceil(std::max(ya, yb)) + 1;
    return view.Intersection(Rect(x0, y0, x1 - x0, y1 - y0));
  }

  // Whether every texel a quad's "_MainTex" gives its fragments has alpha 255: a texture opaque as a whole,
  // or the texels its coordinates reach with their bilinear neighbours, clamped to the edges.
  bool SamplesOpaque(const DrawCall& quad) {
    const Texture* texture = DrawTexture(quad, "_MainTex");
    if (!texture) return true;
    if (Upload(*texture).opaque) return true;
    return TexelsAll(quad, *texture, [](Color32 c) { return c.a == 255; });
  }

  // Whether every texel a quad's "_MainTex" gives its fragments is opaque white, so that its samples are
  // exactly one. (It sends nothing: a texture changed since it was sent is not looked at, as waiting draws
  // may still sample what was sent.)
  bool SamplesWhite(const DrawCall& quad) {
    const Texture* texture = DrawTexture(quad, "_MainTex");
    return texture && TexelsAll(quad, *texture, [](Color32 c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; });
  }

  // Whether `holds` is true of every texel of `texture` that a quad's coordinates reach, with their
  // bilinear neighbours, clamped to the edges (false when that cannot be told from the pixels kept, which
  // must be the ones the device holds).
  template <class Holds>
  bool TexelsAll(const DrawCall& quad, const Texture& tex, Holds holds) {
    const Texture* texture = &tex;
    const auto* gl = static_cast<const GLTexture*>(texture->Gpu());
    if (!gl || dynamic_cast<const RenderTexture*>(texture) || gl->uploaded != texture->ContentVersion() ||
        gl->width != texture->Width() || gl->height != texture->Height())
      return false;
    if (texture->wrapMode != TextureWrapMode::Clamp) return false;
    if (quad.material && (quad.material->GetTextureScale("_MainTex") != Vector2(1, 1) ||
                          quad.material->GetTextureOffset("_MainTex") != Vector2(0, 0)))
      return false;
    float u0 = 1e30f, u1 = -1e30f, v0 = 1e30f, v1 = -1e30f;
    for (const RenderVertex& v : quad.vertices)
      u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x), v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
    const int w = texture->Width(), h = texture->Height();
    const auto texel = [](float t, int size) {
      return static_cast<long>(std::clamp(std::floor(t * static_cast<float>(size) - 0.5f), -1.0f, static_cast<float>(size)));
    };
    const long x0 = std::max(0L, texel(u0, w)), x1 = std::min<long>(w - 1, texel(u1, w) + 1);
    const long y0 = std::max(0L, texel(v0, h)), y1 = std::min<long>(h - 1, texel(v1, h) + 1);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > (1L << 16)) return false;  // not worth the look
    const auto pixels = texture->StoredPixels();
    if (pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return false;
    for (long y = y0; y <= y1; ++y)
      for (long x = x0; x <= x1; ++x)
        if (!holds(pixels[static_cast<size_t>(y * w + x)])) return false;
    return true;
  }

  // ---- the kept layers ----
  // A frame's first draws that stayed the same over the last frames (a paper and the canvas on it, a room
  // behind its buttons) are its layers: the screen's picture after them is kept in a buffer of its own,
  // with the depth and stencil they left, and a frame that begins with the same draws copies it (in the
  // parts later draws leave visible) and draws only what follows. A copy of whole pixels gives the pixels
  // drawing them again would, for a fraction of the rasteriser's work. The depth and stencil are copied
  // back only when a later draw looks at them.
  struct KeptLayers {
    GLuint framebuffer = 0, color = 0, depthStencil = 0;  // the colour: a texture
    int width = 0, height = 0;
    size_t entries = 0;  // queue entries (clears and draws) it is the picture after; none kept: 0
    uint64_t hash = 0;   // their fingerprint (m_prefixHashes)
    // What the entries leave in the depth and stencil buffer: what was there before (they neither clear
    // nor use it), the whole buffer cleared, or what the kept buffer holds.
    enum class Depth { AsBefore, Cleared, Stored } depth = Depth::AsBefore;
  };

  // Each entry's fingerprint of everything the queued entries up to it make the picture from (programs,
  // uniform values, textures' contents, vertices, states) into m_prefixHashes, and whether that picture
  // is theirs alone (m_prefixMade): not while it also depends on what the screen held before (until a
  // whole colour clear or a covering draw, or after a colour draw before that or a use of depth or stencil
  // before a whole depth clear). Also whether each entry is a layer (m_prefixLayers: a draw whose
  // triangles fill at least a quarter of the screen) and whether the depth and stencil were cleared whole
  // by then (m_prefixDepth). The whole frame's fingerprint is returned, 0 when it is not its own.
  uint64_t PrefixHashes(const std::vector<Queued>& queue) {
    m_prefixHashes.assign(queue.size(), 0);
    m_prefixMade.assign(queue.size(), false);
    m_prefixLayers.assign(queue.size(), false);
    m_prefixDepth.assign(queue.size(), false);
    Fingerprint f;
    auto whole = [this](Rect r) { return Whole(nullptr, r); };
    bool colourMade = false, depthMade = false;
    f.Put(Screen::Width());
    f.Put(Screen::Height());
    f.Put(Shader::Revision());
    const float layerArea = static_cast<float>(Screen::Width()) * static_cast<float>(Screen::Height()) / 4;
    for (size_t i = 0; i < queue.size(); ++i) {
      const Queued& q = queue[i];
      f.Put(q.clear);
      if (q.clear) {
        colourMade = colourMade || (q.clearColor && whole(q.call.viewport));
        if (q.clearDepth && !whole(q.call.viewport) && !depthMade) return 0;
        depthMade = depthMade || (q.clearDepth && whole(q.call.viewport));
        f.Put(q.clearDepth);
        f.Put(q.clearColor);
        f.Put(q.color);
        f.Put(q.call.viewport);
      } else {
        const DrawCall& call = q.call;
        if (call.colorWrite && !q.covers && !colourMade) return 0;
        colourMade = colourMade || q.covers;
        if ((call.depthTest || call.depthWrite || call.stencil != StencilMode::Off) && !depthMade) return 0;
        AddDraw(f, q);
        m_prefixLayers[i] = call.colorWrite && PixelArea(call) >= layerArea;
      }
      m_prefixHashes[i] = f.h;
      m_prefixMade[i] = colourMade && f.h != 0;
      m_prefixDepth[i] = depthMade;
    }
    return m_prefixMade.empty() || !m_prefixMade.back() ? 0 : m_prefixHashes.back();
  }

  // The screen pixels a draw's triangles fill (overlaps counted again); a triangle reaching behind the eye
  // counts as the whole screen.
  static float PixelArea(const DrawCall& call) {
    if (call.lines) return 0;
    const bool own = call.viewport.width > 0 && call.viewport.height > 0;
    const float vw = own ? call.viewport.width : static_cast<float>(Screen::Width());
    const float vh = own ? call.viewport.height : static_cast<float>(Screen::Height());
    const float* m = call.viewProjection.m;
    const size_t count = call.indices.empty() ? call.vertices.size() : call.indices.size();
    float area = 0;
    for (size_t t = 0; t + 3 <= count; t += 3) {
      Vector2 p[3];
      for (size_t k = 0; k < 3; ++k) {
        const size_t index = call.indices.empty() ? t + k : call.indices[t + k];
        if (index >= call.vertices.size()) return 0;
        const Vector3& v = call.vertices[index].position;
        const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
        if (!(w > 0)) return vw * vh;
        p[k] = Vector2((m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12]) / w * 0.5f * vw,
                       (m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13]) / w * 0.5f * vh);
      }
      area += std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) * 0.5f;
    }
    return area;
  }

  // Which of the queue's first entries the kept layers stand for (restoreAt, 0: none), and after how
  // many the picture is to be kept anew (saveAt, 0: not): after the last layer whose entries were the
  // same for the last kSteadyFrames frames, when that is more than the kept layers hold.
  void ChooseKeptLayers(size_t& restoreAt, size_t& saveAt) {
    constexpr int kSteadyFrames = 2;
    const std::vector<uint64_t>& hashes = m_prefixHashes;
    m_sameFrames.resize(hashes.size(), 0);
    size_t steady = 0;
    bool same = true;  // the entries so far were all the same in the frame before
    for (size_t i = 0; i < hashes.size(); ++i) {
      same = same && hashes[i] != 0 && i < m_lastPrefixHashes.size() && m_lastPrefixHashes[i] == hashes[i];
      m_sameFrames[i] = same ? m_sameFrames[i] + 1 : 0;
      if (same && m_sameFrames[i] >= kSteadyFrames && m_prefixLayers[i] && m_prefixMade[i]) steady = i + 1;
    }
    m_lastPrefixHashes.assign(hashes.begin(), hashes.end());
    const size_t kept = m_kept.entries;
    restoreAt = kept > 0 && kept <= hashes.size() && m_prefixMade[kept - 1] && hashes[kept - 1] == m_kept.hash ? kept : 0;
    saveAt = steady > restoreAt ? steady : 0;
  }

  // The kept picture's colour, copied into the parts of the screen left visible. (A draw that fetches each
  // pixel from it would spare this thread the copy, but costs the rasteriser's threads some ten times the
  // processor time.)
  void RestoreKeptLayers(std::span<const Rect> parts) {
    const int w = Screen::Width(), h = Screen::Height();
    Bind(nullptr, false);
    m_state.BindFramebuffer(GL_READ_FRAMEBUFFER, m_kept.framebuffer);
    m_state.Enable(GLStateCache::kScissorTest, false);
    m_state.ColorMask(true);
    const Rect whole[1] = {Rect(0, 0, static_cast<float>(w), static_cast<float>(h))};
    for (const Rect& r : parts.empty() ? std::span<const Rect>(whole) : parts) {
      const auto x0 = static_cast<GLint>(r.x), y0 = static_cast<GLint>(r.y);
      const auto x1 = static_cast<GLint>(r.xMax()), y1 = static_cast<GLint>(r.yMax());
      glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    switch (m_kept.depth) {
      case KeptLayers::Depth::AsBefore: break;
      case KeptLayers::Depth::Cleared:
        m_screenDepthPending = true;
        m_screenDepthKept = false;
        break;
      case KeptLayers::Depth::Stored:
        m_screenDepthPending = false;
        m_screenDepthKept = true;
        break;
    }
    Bind(nullptr, false);
    Drew(nullptr);
  }

  // Keeps the screen's picture as the one after the queue's first `entries`.
  void SaveKeptLayers(size_t entries) {
    const int w = Screen::Width(), h = Screen::Height();
    KeptLayers& kept = m_kept;
    if (!kept.framebuffer) {
      glGenFramebuffers(1, &kept.framebuffer);
      glGenTextures(1, &kept.color);
      m_state.BindTextureHere(kept.color);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glGenRenderbuffers(1, &kept.depthStencil);
    }
    if (w != kept.width || h != kept.height) {
      m_state.BindTextureHere(kept.color);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glBindRenderbuffer(GL_RENDERBUFFER, kept.depthStencil);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
      m_state.BindFramebuffer(GL_FRAMEBUFFER, kept.framebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, kept.color, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, kept.depthStencil);
      kept.width = w, kept.height = h;
      m_screenDepthKept = false;  // the screen was made anew too
    }
    Bind(nullptr, true);
    m_state.BindFramebuffer(GL_READ_FRAMEBUFFER, m_screenFbo);
    m_state.BindFramebuffer(GL_DRAW_FRAMEBUFFER, kept.framebuffer);
    m_state.Enable(GLStateCache::kScissorTest, false);
    m_state.ColorMask(true);
    GLbitfield bits = GL_COLOR_BUFFER_BIT;
    if (!m_prefixDepth[entries - 1]) {
      kept.depth = KeptLayers::Depth::AsBefore;
    } else if (m_screenDepthPending) {
      kept.depth = KeptLayers::Depth::Cleared;
    } else if (!m_screenDepthKept) {  // (else the kept buffer holds the screen's already)
      kept.depth = KeptLayers::Depth::Stored;
      m_state.DepthMask(true);
      m_state.StencilMask(0xff);
      bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, bits, GL_NEAREST);
    kept.entries = entries;
    kept.hash = m_prefixHashes[entries - 1];
    Bind(nullptr, false);
  }

  // Before a draw or a clear of a part uses the screen's depth or stencil: the kept layers' when they
  // stand for them.
  void TakeKeptDepth() {
    if (!m_screenDepthKept) return;
    m_screenDepthKept = false;
    const int w = Screen::Width(), h = Screen::Height();
    m_state.BindFramebuffer(GL_READ_FRAMEBUFFER, m_kept.framebuffer);
    m_state.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_screenFbo);
    m_state.Enable(GLStateCache::kScissorTest, false);
    m_state.DepthMask(true);
    m_state.StencilMask(0xff);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    BindScreen(true);
  }

  // Everything a queued draw's pixels depend on: its program, vertices, states, blend factors, uniform
  // values and textures' contents.
  void AddDraw(Fingerprint& f, const Queued& q) {
    const DrawCall& call = q.call;
    const ShaderDesc* desc = q.desc;
    const Program& program = *q.program;
    f.Put(program.id);
    f.Add(call.vertices.data(), call.vertices.size_bytes());
    f.Add(call.indices.data(), call.indices.size_bytes());
    f.Put(call.lines), f.Put(call.depthTest), f.Put(call.depthWrite), f.Put(call.colorWrite), f.Put(call.stencil);
    f.Put(DrawCullMode(*desc, call));
    f.Put(call.stencilRef), f.Put(call.viewport), f.Put(call.viewProjection), f.Put(call.scissorTest);
    if (call.scissorTest) f.Put(call.scissor);
    f.Put(DrawBlendFactor(desc->srcColor, call)), f.Put(DrawBlendFactor(desc->dstColor, call));
    if (desc->srcAlpha) f.Put(DrawBlendFactor(*desc->srcAlpha, call));
    if (desc->dstAlpha) f.Put(DrawBlendFactor(*desc->dstAlpha, call));
    for (const ProgramUniform& u : program.uniforms) {
      f.Add(u.name.data(), u.name.size());
      if (u.type == GL_SAMPLER_2D) {
        const Texture* texture = DrawTexture(call, u.name);
        if (!texture) {
          f.Put(uint64_t{0});
          continue;
        }
        const GLTexture& gl = Upload(*texture);
        f.Put(gl.id), f.Put(gl.generation), f.Put(texture->filterMode), f.Put(texture->wrapMode);
      } else if (u.type == GL_FLOAT_VEC4 || u.type == GL_FLOAT_VEC3 || u.type == GL_FLOAT_VEC2) {
        f.Put(DrawUniformVector(call, *desc, u.name));
      } else if (u.type == GL_FLOAT || u.type == GL_INT || u.type == GL_BOOL) {
        f.Put(DrawUniformFloat(call, *desc, u.name));
      }
    }
  }

  // Whether the draw sets every pixel of the whole screen to a colour that does not depend on what was
  // there: an axis-aligned rectangle over all of clip space, in one plane inside the depth range, drawn
  // without depth test or stencil, unblended or with an opaque source (OpaqueSource).
  bool Covers(const ShaderDesc& desc, const DrawCall& call) {
    if (call.lines || !call.colorWrite || call.depthTest || call.stencil != StencilMode::Off) return false;
    if (!Whole(nullptr, call.viewport) || (call.scissorTest && (call.scissor.width <= 0 || call.scissor.height <= 0 || !Whole(nullptr, call.scissor))))
      return false;
    const std::optional<ClipBox> box = ClipRectangle(call.vertices, call.indices, call.viewProjection);
    if (!box || !(box->left <= -1 && box->right >= 1 && box->bottom <= -1 && box->top >= 1)) return false;
    return !desc.blend || OpaqueSource(desc, call);
  }

  // Whether a blended draw's source alpha is exactly one at every fragment (opaque vertices and colour
  // over an opaque texture, or none) under factors that then take the source alone: blending it gives
  // the source, so it is drawn unblended, which the rasteriser does in a fraction of the time.
  bool OpaqueSource(const ShaderDesc& desc, const DrawCall& call) {
    return DrawOpaqueButForTexture(desc, call) && TextureOpaque(call);
  }

  // Whether every pixel the draw writes gets alpha one (an opaque source, blended or not).
  bool WritesOpaque(const ShaderDesc& desc, const DrawCall& call) {
    return desc.blend ? OpaqueSource(desc, call) : DrawAlphaOneButForTexture(desc, call) && TextureOpaque(call);
  }

  // Whether the draw's "_MainTex" is opaque (none samples white).
  bool TextureOpaque(const DrawCall& call) {
    const Texture* texture = DrawTexture(call, "_MainTex");
    return !texture || Upload(*texture).opaque;
  }

  // ---- targets ----
  bool HasDepth(const RenderTexture* target) const {
    if (!target) return true;
    auto* gl = static_cast<GLTexture*>(target->Gpu());
    return gl && gl->depthStencil;
  }

  void Bind(RenderTexture* target, bool needDepth) {
    if (!target) {
      BindScreen(needDepth || m_screenDepthRun);
      return;
    }
    GLTexture& gl = Upload(*target);
    if (!gl.framebuffer) {
      glGenFramebuffers(1, &gl.framebuffer);
      m_state.BindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl.texture, 0);
    }
    m_state.BindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
    if ((needDepth || target->Depth() > 0) && !gl.depthStencil) {
      glGenRenderbuffers(1, &gl.depthStencil);
      glBindRenderbuffer(GL_RENDERBUFFER, gl.depthStencil);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, gl.width, gl.height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gl.depthStencil);
      glClearDepthf(1.0f);
      glClearStencil(0);
      m_state.DepthMask(true);
      m_state.StencilMask(0xff);
      m_state.Enable(GLStateCache::kScissorTest, false);
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
  }

  // The screen's buffers; without depth, a framebuffer of its colour alone (the rasteriser draws flat
  // pictures faster when no depth and stencil buffer is bound).
  void BindScreen(bool withDepth = true) {
    if (!m_screen.offscreen) {
      m_state.BindFramebuffer(GL_FRAMEBUFFER, 0);
      return;
    }
    const int w = std::max(1, Screen::Width()), h = std::max(1, Screen::Height());
    if (!m_screenFbo || w != m_screenWidth || h != m_screenHeight) {
      if (!m_screenFbo) {
        glGenFramebuffers(1, &m_screenFbo);
        glGenFramebuffers(1, &m_screenColorFbo);
        glGenRenderbuffers(1, &m_screenColor);
        glGenRenderbuffers(1, &m_screenDepth);
      }
      m_screenWidth = w;
      m_screenHeight = h;
      m_screenIntact = false;
      m_screenDepthKept = false;
      glBindRenderbuffer(GL_RENDERBUFFER, m_screenColor);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
      glBindRenderbuffer(GL_RENDERBUFFER, m_screenDepth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
      m_state.BindFramebuffer(GL_FRAMEBUFFER, m_screenFbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_screenColor);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_screenDepth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error(fmt::format("The {} x {} screen buffer is incomplete", w, h));
      m_state.BindFramebuffer(GL_FRAMEBUFFER, m_screenColorFbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_screenColor);
    }
    m_state.BindFramebuffer(GL_FRAMEBUFFER, withDepth ? m_screenFbo : m_screenColorFbo);
  }

  void SetViewport(const RenderTexture* target, Rect viewport, bool scissor) {
    const int w = target ? target->Width() : Screen::Width();
    const int h = target ? target->Height() : Screen::Height();
    if (viewport.width <= 0 || viewport.height <= 0) viewport = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    const auto x = static_cast<GLint>(std::lround(viewport.x)), y = static_cast<GLint>(std::lround(viewport.y));
    const auto vw = static_cast<GLsizei>(std::lround(viewport.width));
    const auto vh = static_cast<GLsizei>(std::lround(viewport.height));
    m_state.Viewport(x, y, vw, vh);
    if (scissor) {
      m_state.Enable(GLStateCache::kScissorTest, true);
      m_state.Scissor(x, y, vw, vh);
    }
  }

  // ---- textures ----
  GLTexture& Slot(const Texture& texture) {
    auto* gl = static_cast<GLTexture*>(texture.Gpu());
    if (!gl) {
      auto made = std::make_unique<GLTexture>();
      gl = made.get();
      glGenTextures(1, &gl->texture);
      texture.SetGpu(std::move(made));
    }
    return *gl;
  }

  // Notes that a waiting draw samples `texture` (once a queue), so that freeing it draws the queue first.
  void MarkWaiting(const Texture& texture) {
    GLTexture& gl = Slot(texture);
    if (gl.waitingIn == this) return;
    gl.waitingIn = this;
    m_queuedTextures.push_back(&texture);
  }

  GLTexture& Upload(const Texture& texture) {
    GLTexture* gl = &Slot(texture);
    // A texture being freed keeps what it sent (its own kind and contents are already gone).
    if (gl->going) return *gl;
    const auto* rt = dynamic_cast<const RenderTexture*>(&texture);
    // The queue's draws sample what their textures held when they were queued (each was sent then).
    if (m_flushing && !rt && gl->width > 0) return *gl;
    const bool resized = gl->width != texture.Width() || gl->height != texture.Height();
    if (resized) {
      m_state.BindTextureHere(gl->texture);
      gl->width = texture.Width();
      gl->height = texture.Height();
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gl->width, gl->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texture.StoredPixels().data());
      gl->uploaded = texture.ContentVersion();
      gl->opaque = Opaque(texture.StoredPixels());
      gl->painted = rt ? PaintedBox(texture.StoredPixels(), gl->width) : GLTexture::Box{};
      ++gl->generation;
      if (gl->depthStencil) {
        glBindRenderbuffer(GL_RENDERBUFFER, gl->depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, gl->width, gl->height);
      }
      if (rt) const_cast<RenderTexture*>(rt)->MarkSent();
    } else if (rt ? rt->CpuWritten() : gl->uploaded != texture.ContentVersion()) {
      // Only the rows that changed since what the device holds (a fill, a stroke's band, a new glyph).
      const auto [first, last] = rt ? std::pair{0, gl->height} : texture.RowsChangedSince(gl->uploaded);
      const std::span<const Color32> pixels = texture.StoredPixels();
      const std::span<const Color32> rows =
          pixels.subspan(static_cast<size_t>(first) * gl->width, static_cast<size_t>(last - first) * gl->width);
      m_state.BindTextureHere(gl->texture);
      if (last > first)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, gl->width, last - first, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
      gl->uploaded = texture.ContentVersion();
      // An opaque texture stays opaque when the rows sent are; one that was not is looked at whole.
      gl->opaque = gl->opaque && last - first < gl->height ? Opaque(rows) : Opaque(pixels);
      if (rt) gl->painted = PaintedBox(pixels, gl->width);
      ++gl->generation;
      if (rt) const_cast<RenderTexture*>(rt)->MarkSent();
    }
    return *gl;
  }

  void BindTexture(int unit, const Texture* texture, const RenderTexture* target) {
    const auto u = static_cast<GLuint>(unit);
    if (!texture) {
      m_state.BindTexture(u, m_white);
      return;
    }
    GLint* filterSet = &m_scratchFilter;
    GLint* wrapSet = &m_scratchWrap;
    if (texture == target) {
      // Sampling the target while drawing into it: sample a copy of it taken now.
      if (!m_scratch) glGenTextures(1, &m_scratch);
      m_state.BindTexture(u, m_scratch);
      glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, target->Width(), target->Height(), 0);
    } else {
      m_state.ActiveUnit(u);  // what is sent goes through this unit, not one an earlier sampler holds
      GLTexture& gl = Upload(*texture);
      m_state.BindTexture(u, gl.texture);
      filterSet = &gl.filter;
      wrapSet = &gl.wrap;
    }
    // The sampling parameters live in the texture object: set when they change.
    const GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    if (*filterSet != filter) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      *filterSet = filter;
    }
    const GLint wrap = texture->wrapMode == TextureWrapMode::Repeat   ? GL_REPEAT
                       : texture->wrapMode == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                                       : GL_CLAMP_TO_EDGE;
    if (*wrapSet != wrap) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      *wrapSet = wrap;
    }
  }

  // ---- programs ----
  // The program of a shader; a broken one gives the default's, and `desc` becomes the default's too.
  // `untextured`: with the shader's untextured fragment body (DrawUntextured), a program of its own.
  Program& ProgramFor(const std::string& name, const ShaderDesc*& desc, const std::vector<std::string>& keywords,
                      bool untextured = false) {
    const uint64_t revision = Shader::Revision();
    std::string key = name;
    for (const std::string& k : keywords) key += " " + k;
    if (untextured) key += kUntexturedKey;
    Program& program = m_programs[key];
    if (program.revision != revision) {
      if (program.id) m_state.ForgetProgram(program.id), glDeleteProgram(program.id);
      program = Program{};
      program.revision = revision;
      program.id = LinkProgram(name, *desc, keywords, untextured);
      program.broken = program.id == 0;
      if (!program.broken) program.uniforms = ActiveUniforms(program.id);
      program.values.assign(program.uniforms.size(), {});
    }
    // A broken shader draws as the default one rather than not at all (its error was logged once).
    if (program.broken && name != "Default") {
      desc = &Shader::Find("Default");
      return ProgramFor("Default", desc, {});
    }
    return program;
  }

  // Each uniform that differs from what the program holds.
  void BindUniforms(const Program& program, const ShaderDesc& desc, const DrawCall& call, const RenderTexture* target) {
    int unit = 0;
    for (size_t i = 0; i < program.uniforms.size(); ++i) {
      const ProgramUniform& u = program.uniforms[i];
      if (u.location < 0) continue;
      if (u.name == "vta_ViewProjection") {
        if (!program.Holds(i, call.viewProjection.m, 16)) glUniformMatrix4fv(u.location, 1, GL_FALSE, call.viewProjection.m);
        continue;
      }
      switch (u.type) {
        case GL_SAMPLER_2D: {
          BindTexture(unit, DrawTexture(call, u.name), target);
          const float f = static_cast<float>(unit);
          if (!program.Holds(i, &f, 1)) glUniform1i(u.location, unit);
          ++unit;
          break;
        }
        case GL_FLOAT_VEC4:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC2: {
          const Vector4 v = DrawUniformVector(call, desc, u.name);
          const float f[4] = {v.x, v.y, v.z, v.w};
          if (program.Holds(i, f, 4)) break;
          if (u.type == GL_FLOAT_VEC4) glUniform4f(u.location, v.x, v.y, v.z, v.w);
          else if (u.type == GL_FLOAT_VEC3) glUniform3f(u.location, v.x, v.y, v.z);
          else glUniform2f(u.location, v.x, v.y);
          break;
        }
        case GL_FLOAT:
        case GL_INT:
        case GL_BOOL: {
          const float f = DrawUniformFloat(call, desc, u.name);
          if (program.Holds(i, &f, 1)) break;
          if (u.type == GL_FLOAT)
            glUniform1f(u.location, f);
          else
            glUniform1i(u.location, static_cast<int>(std::lround(f)));
          break;
        }
        default:
          break;
      }
    }
  }

  GLScreen m_screen;
  std::string m_description;
  GLStateCache m_state;
  // Draws made at once send into `m_direct`; the frame's queue, flush by flush, into `m_streams`.
  Stream m_direct;
  std::vector<Stream> m_streams;
  Stream* m_flushStream = nullptr;
  size_t m_flushes = 0;  // of this frame's queue
  GLuint m_white = 0, m_scratch = 0;
  GLint m_scratchFilter = -1, m_scratchWrap = -1;
  GLuint m_screenFbo = 0, m_screenColorFbo = 0, m_screenColor = 0, m_screenDepth = 0;
  KeptLayers m_kept;
  // The screen's depth and stencil are the kept layers' (copied in when something uses them).
  bool m_screenDepthKept = false;
  // Of the queue being drawn (PrefixHashes), of the one before, and for how many frames in a row each
  // entry's fingerprint was the same.
  std::vector<uint64_t> m_prefixHashes, m_lastPrefixHashes;
  std::vector<bool> m_prefixMade, m_prefixLayers, m_prefixDepth;
  std::vector<int> m_sameFrames;
  std::vector<Rect> m_restoreParts;
  // While the queue is drawn: the screen keeps its depth buffer bound from the first draw that needs it
  // to the last, so the framebuffer does not change back and forth in between.
  bool m_screenDepthRun = false;
  // The fingerprint of the frame whose picture the screen holds; intact while nothing else drew on it.
  uint64_t m_screenHash = 0;
  bool m_screenIntact = false;
  int m_screenWidth = 0, m_screenHeight = 0;
  std::map<std::string, Program> m_programs;
  bool m_screenDepthPending = false, m_noDepthPending = false;
  bool m_inFrame = false, m_queueSamplesTargets = false, m_flushing = false;
  bool m_frameStart = false;  // no part of the frame's queue was drawn yet
  std::vector<Queued> m_queue;
  std::vector<size_t> m_joined;
  // Kept with their capacity from flush to flush: what VisibleParts works in and gives.
  std::vector<Piece> m_pieces;
  std::vector<Rect> m_parts, m_covers, m_left, m_next;
  std::vector<bool> m_drop;
  std::string m_programKey;
  std::vector<const Texture*> m_queuedTextures;
  std::vector<RenderVertex> m_vertices;
  std::vector<uint32_t> m_indices;
  // What DrawnInParts works in, kept with their capacity.
  bool m_drawingParts = false;
  std::vector<Rect> m_partRects;
  std::vector<uint32_t> m_whiteIndices, m_otherIndices;
};

void DrawQueueBeforeLosing(GLDevice& device, GLTexture& texture) {
  texture.waitingIn = nullptr;
  device.DrawQueue();
}

}  // namespace

std::unique_ptr<RenderDevice> MakeGLDevice(GLScreen screen) { return std::make_unique<GLDevice>(std::move(screen)); }

}  // namespace engine
