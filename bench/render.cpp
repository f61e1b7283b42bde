// Drawing headless on the software rasteriser: a full-screen frame of the main menu and a painting stroke
// of 200 brush stamps into a 1920 x 1080 render texture, each beside the same draws made with raw OpenGL ES
// calls in the same run. The menu's frame is recorded as the pipeline issues it (its UI and its 3D figure)
// and replayed in raw GL with the same programs, textures, uniforms and states, its picture checked to be
// the renderer's before it is timed; both are timed in the CPU time of the whole process (the rasteriser's
// threads, which do most of the work) and of the drawing thread alone. The stroke is drawn as the painter
// draws a segment, all its stamps in one draw, beside raw GL's best way to draw them (one program, one
// buffer, one draw); and one draw per stamp on both sides, which shows what the renderer adds to each draw
// call.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/AppRegistration.h"
#include "bench/support/Compare.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/system/Application.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/render/GL.h"
#include "engine/render/DrawBinding.h"
#include "engine/render/RecordingDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "services/userstore/UserPersistentData.h"

namespace {

// StampAt divides the stamp's number by this, so it sets both the spacing and the count. At 200
// stamps over 1500 pixels each one lies 7.5 pixels right of the one before, and the 64 pixel
// stamps overlap heavily.
constexpr int kStamps = 200;
constexpr int kWidth = 1920, kHeight = 1080;

// ---- raw GL reference ----
// The raw GL side and the renderer share one context: each starts from the states it expects. The raw side
// sets what it does not set itself to GL's defaults, and the renderer is told that its states were changed.
bool g_rawDrew = false;

// Call this after the renderer has drawn and before raw GL draws. It raises the flag that
// RendererBegins looks at, and leaves texture unit 0 active because UploadTexture and TextureOf
// bind to whichever unit is active. Framebuffer, viewport and program are not set here; the
// drawing code below sets those itself.
void RawGLBegins() {
  g_rawDrew = true;
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  glActiveTexture(GL_TEXTURE0);
}

// Called at the start of DrawMenuFrame and DrawStroke. The early return matters for the timing:
// when no raw GL came in between, the renderer is not told to forget its states, so repeated
// frames are measured with what it already knows about them.
void RendererBegins() {
  if (!g_rawDrew) return;
  g_rawDrew = false;
  engine::RenderDevice::Get().StateChangedOutside();
}

// Built on the first call, so a GL context must be current by then, and the same program is
// returned from then on. The attribute locations 0, 1 and 2 must stay as RawScene's constructor
// sets them up. u_tex is never assigned: a sampler uniform starts at 0, which is why
// RawScene::Draw binds its texture on unit 0.
GLuint Program() {
  static GLuint program = [] {
    const char* vs = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
void main() { v_uv = a_uv; v_color = a_color; gl_Position = u_matrix * vec4(a_position, 1.0); })";
    // The texel times the vertex colour has to equal what the pen's shader computes. A white brush
    // texel of alpha a times the red (1, 0, 0, 1) gives (1, 0, 0, a), the same as the pen's colour
    // with its alpha scaled by the texture's.
    const char* fs = R"(#version 300 es
precision highp float;
uniform sampler2D u_tex;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = texture(u_tex, v_uv) * v_color; })";
    auto compile = [](GLenum stage, const char* src) {
      GLuint s = glCreateShader(stage);
      glShaderSource(s, 1, &src, nullptr);
      glCompileShader(s);
      return s;
    };
    GLuint p = glCreateProgram();
    glAttachShader(p, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(p, compile(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(p);
    return p;
  }();
  return program;
}

// Nine packed floats, 36 bytes: the position at byte 0, the texture coordinate at 12 and the
// colour at 20. RawScene writes these offsets as plain numbers, so a change of order or size here
// must be made there too.
struct RawVertex {
  float x, y, z, u, v, r, g, b, a;
};

// One draw's worth of geometry. The indices count from the batch's own first vertex, since Draw
// uploads the batch to the start of the buffers. The texture is just a name: whoever made it
// deletes it.
struct RawBatch {
  GLuint texture;
  std::vector<RawVertex> vertices;
  std::vector<uint32_t> indices;
};

// Returns a new texture that the caller must delete, and leaves it bound on the active unit. A
// null texture becomes one white texel, which multiplies the vertex colour by one.
GLuint UploadTexture(const engine::Texture* texture) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  const int w = texture ? texture->Width() : 1, h = texture ? texture->Height() : 1;
  const engine::Color32 white(255, 255, 255, 255);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture ? static_cast<const void*>(texture->Pixels().data()) : &white);
  // GL's default minifying filter reads mipmaps. With level 0 alone uploaded the texture would be
  // incomplete and would not sample properly, so a filter without mipmaps has to be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return id;
}

// A vertex array with its two buffers, refilled by each Draw. The vertex array remembers the
// attribute pointers and the index buffer, so Draw rebinds the vertex array and the vertex buffer
// but has no need to bind the index buffer again.
struct RawScene {
  GLuint vao = 0, vbo = 0, ibo = 0;
  RawScene() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RawVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(RawVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(RawVertex), reinterpret_cast<void*>(20));
  }
  // Draws into the framebuffer, viewport and blending that the caller has set. Both buffers get a
  // new store on each call, so draws still queued keep the vertices they were issued with even
  // when the caller reuses one batch, as the stamp by stamp stroke does.
  void Draw(const RawBatch& b, const engine::ClipMatrix& m) const {
    // Looked up once, which holds because Program() returns the same program for the whole run.
    static const GLint matrix = glGetUniformLocation(Program(), "u_matrix");
    glUseProgram(Program());
    glUniformMatrix4fv(matrix, 1, GL_FALSE, m.m);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(RawVertex)), b.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(uint32_t)), b.indices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT, nullptr);
  }
};

// ---- the main menu ----
struct Menu {
  // A pointer, so that the constructor can set the data path before the engine is made.
  std::unique_ptr<engine::Engine> engine;
  // The order matters: an empty folder, the data path, the engine, the saved user record, the
  // registrations, and then the first scene. The folder is emptied first so that data saved by an
  // earlier run cannot change what the start leads to.
  Menu() {
    engine::Log::SetConsoleOutput(false);
    const auto dir = std::filesystem::temp_directory_path() / "vta-bench-render";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    engine = std::make_unique<engine::Engine>();
    // Saved before the first scene loads, so that the app starts with the warning already
    // accepted.
    auto record = vta::UserPersistentData::Load("UserData");
    record.AcceptedARWarning = true;
    record.Save();
    vta::RegisterAll(engine->Scenes(), engine->Templates());
    engine->SceneLoader().LoadScene("BootstrapScene");
    // 300 frames of 1/30 s are ten seconds of the app's time. Whatever is on the screen after them
    // is the frame that gets recorded and timed, so a change of the count can change the picture.
    engine->RunFrames(300, 1.0f / 30.0f);
  }
};

// Made by the first benchmark that asks for it and shared by the others. The benchmarks call it
// before their timing loops, which keeps the ten seconds of start-up out of the results. The
// recorded commands point at the menu's textures, so it has to outlive them.
Menu& TheMenu() {
  static Menu menu;
  return menu;
}

// The menu's frame drawn in full: the screen's picture cleared away first (an unchanged frame keeps the
// picture), as the reference draws it.
void DrawMenuFrame() {
  // Has to come first: after raw GL has drawn, the clear below would otherwise run on states the
  // renderer wrongly believes are set.
  RendererBegins();
  engine::RenderDevice::Get().Clear(nullptr, true, true, engine::Color::Black(), engine::Rect());
  engine::RenderPipeline::RenderFrame(false);
  // GL queues its work. Waiting here puts the rasterising of this frame inside the iteration that
  // issued it, as RawMenuFrame::Draw does at its own end.
  glFinish();
}

// The frame as the pipeline issues it to the device.
struct MenuRecord {
  // Owns the commands that RawMenuFrame's constructor reads. They hold pointers to textures and
  // render targets, not ownership, so they are usable just as long as the menu lives.
  std::unique_ptr<engine::RecordingDevice> recorder;
  std::vector<engine::Color32> pixels;  // the renderer's picture of it, bottom row first
  int width = 0, height = 0;
};

// Records one frame by swapping the device. The recorder wraps the real device by reference, so
// the real one is held in a local while the recorder stands in for it, and is put back before the
// screen is read. The result is kept, so both registrations of the raw benchmark replay the same
// frame.
const MenuRecord& TheMenuRecord() {
  static MenuRecord record = [] {
    TheMenu();
    MenuRecord r;
    auto recorder = std::make_unique<engine::RecordingDevice>(engine::RenderDevice::Get());
    auto real = engine::RenderDevice::Install(std::move(recorder));
    DrawMenuFrame();
    auto installed = engine::RenderDevice::Install(std::move(real));
    // Install hands back the device that was installed, which here is the recorder put in above.
    // That makes the cast to its own type valid, and release followed by reset moves the ownership
    // without a gap.
    r.recorder.reset(static_cast<engine::RecordingDevice*>(installed.release()));
    // Read through the real device once it is back. The width and height it fills in also become
    // the size of the raw frame's buffers, so the two pictures can be compared pixel by pixel.
    r.pixels = engine::RenderDevice::Get().ReadScreen(r.width, r.height);
    return r;
  }();
  return record;
}

// The recorded frame in raw OpenGL ES, as a program that knows its frame would draw it: every draw the
// pipeline issued, with the program of its shader and keywords (compiled once), its textures (uploaded
// once), uniforms, blend, depth, stencil, culling and viewport; all vertices in one buffer and all indices
// in another, uploaded once; a state set only when it differs from the one set, and neighbouring draws in
// the same state as one.
class RawMenuFrame {
 public:
  // Turns the recorded commands into a list of ops in three passes: each command becomes a clear
  // or a draw with its full state, neighbouring draws are joined, and needless depth clears are
  // removed. The uploads happen here as well, so Draw has just the replay to do. Call RawGLBegins
  // first, since the set-up binds textures on the active unit.
  RawMenuFrame(const MenuRecord& record) : m_width(record.width), m_height(record.height) {
    glGenFramebuffers(1, &m_screen.fbo);
    glGenRenderbuffers(1, &m_color);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_width, m_height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_screen.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    m_screen.width = m_screenColor.width = m_width;
    m_screen.height = m_screenColor.height = m_height;
    // The rasteriser draws flat pictures faster with no depth and stencil buffer bound: the same colour
    // buffer alone for draws that need neither.
    glGenFramebuffers(1, &m_screenColor.fbo);
    // Both framebuffers share the one colour buffer, so an op can move from one to the other
    // without losing any of the picture.
    glBindFramebuffer(GL_FRAMEBUFFER, m_screenColor.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    std::vector<engine::RenderVertex> vertices;
    std::vector<uint32_t> indices;
    for (const auto& command : record.recorder->Commands()) {
      Op op;
      // Ops keep pointers to targets and programs. These stay valid while more are added because
      // std::map does not move its elements; a vector in its place would leave them dangling.
      op.target = &TargetOf(command->target);
      op.viewport = ViewportOf(*op.target, command->call.viewport);
      if (command->clear) {
        op.clear = true;
        op.bits = (command->clearColor ? GL_COLOR_BUFFER_BIT : 0u) |
                  (command->clearDepth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0u);
        op.color = command->color;
        // Example for a 1920 x 1080 target: the viewport {0, 0, 1920, 1080} is whole, {0, 0, 960,
        // 1080} is not. A whole clear runs without a scissor and also wipes out all earlier depth,
        // which the backward pass below relies on.
        op.whole = op.viewport[0] <= 0 && op.viewport[1] <= 0 && op.viewport[2] >= op.target->width &&
                   op.viewport[3] >= op.target->height;
        m_ops.push_back(op);
        continue;
      }
      const engine::DrawCall& call = command->call;
      const engine::ShaderDesc* desc = &engine::Shader::Find(engine::DrawShaderName(call));
      // Draws that would leave the target as it is are skipped before they are counted, so the
      // "draws" counter leaves them out too.
      if (engine::DrawChangesNothing(*desc, call)) continue;
      op.program = &ProgramOf(engine::DrawShaderName(call), *desc, engine::DrawKeywords(call), engine::DrawUntextured(*desc, call));
      State& st = op.state;
      st.program = op.program->id;
      // Collects the uniforms in the program's own order: samplers into textures, the rest into
      // values. A matrix takes 16 floats, a vector of any size 4 and a number 1, so a matrix, a
      // vec2 and a float make 21. Set walks the same list with the same sizes; if one side
      // changes, the later uniforms read the wrong floats.
      for (const RawUniform& u : op.program->uniforms) {
        if (u.sampler) {
          st.textures.push_back(TextureOf(engine::DrawTexture(call, u.name)));
        } else if (u.matrix) {
          st.values.insert(st.values.end(), std::begin(call.viewProjection.m), std::end(call.viewProjection.m));
        } else if (u.components > 0) {
          const engine::Vector4 v = engine::DrawUniformVector(call, *desc, u.name);
          st.values.insert(st.values.end(), {v.x, v.y, v.z, v.w});
        } else {
          st.values.push_back(engine::DrawUniformFloat(call, *desc, u.name));
        }
      }
      // Blending is turned off where the draw is opaque apart from its texture and the texture
      // proves opaque throughout. It would cost a read of the target without changing the result.
      st.blend = desc->blend && !(engine::DrawOpaqueButForTexture(*desc, call) && Opaque(engine::DrawTexture(call, "_MainTex")));
      if (st.blend) {
        auto factor = [&call](const engine::BlendFactor& f) {
          return static_cast<GLenum>(engine::GLBlendFactor(engine::DrawBlendFactor(f, call)));
        };
        // Filled in just when blending is on, and left at zero otherwise, so that two draws
        // without blending compare equal and can be joined. The alpha factors fall back to the
        // colour factors when the shader gives none of its own.
        st.blendFactors = {factor(desc->srcColor), factor(desc->dstColor),
                           factor(desc->srcAlpha ? *desc->srcAlpha : desc->srcColor),
                           factor(desc->dstAlpha ? *desc->dstAlpha : desc->dstColor)};
      }
      const engine::CullMode cull = engine::DrawCullMode(*desc, call);
      st.cull = cull == engine::CullMode::Off ? 0 : cull == engine::CullMode::Back ? GL_BACK : GL_FRONT;
      op.depth = call.depthTest || call.depthWrite || call.stencil != engine::StencilMode::Off;
      // A flat draw on the screen moves to the framebuffer without depth. The target is part of
      // the test for joining draws, so a flat draw and a depth draw are never joined.
      if (!op.depth && op.target == &m_screen) op.target = &m_screenColor;
      // GL writes no depth while the depth test is disabled. A draw that writes without testing
      // therefore enables the test too, with GL_ALWAYS so that each fragment passes.
      st.depthTest = call.depthTest || call.depthWrite;
      st.depthFunc = call.depthTest ? GL_LEQUAL : GL_ALWAYS;
      st.depthWrite = call.depthWrite;
      st.stencil = call.stencil;
      st.stencilRef = call.stencilRef;
      st.colorWrite = call.colorWrite;
      st.scissorTest = call.scissorTest;
      if (call.scissorTest)
        st.scissor = {static_cast<GLint>(call.scissor.x), static_cast<GLint>(call.scissor.y),
                      static_cast<GLint>(call.scissor.width), static_cast<GLint>(call.scissor.height)};
      op.mode = call.lines ? GL_LINES : GL_TRIANGLES;
      // All draws share one vertex buffer, so each call's indices are shifted by the vertices
      // already there: with 100 vertices before it, a call's index 2 becomes 102. A call without
      // indices gets 0, 1, 2 and so on, shifted likewise, so that everything can go through
      // glDrawElements.
      const auto base = static_cast<uint32_t>(vertices.size());
      vertices.insert(vertices.end(), call.vertices.begin(), call.vertices.end());
      const size_t first = indices.size();
      if (call.indices.empty())
        for (uint32_t i = 0; i < call.vertices.size(); ++i) indices.push_back(base + i);
      else
        for (uint32_t i : call.indices) indices.push_back(base + i);
      op.first = first;
      op.count = static_cast<GLsizei>(indices.size() - first);
      ++m_draws;
      Op* last = m_ops.empty() ? nullptr : &m_ops.back();
      // Joins this draw to the one just before it when target, mode, viewport and state all match
      // and the index ranges touch: indices 0 to 5 followed by 6 to 11 become one draw of 12.
      // Looking no further back than the last op keeps the drawing order, which blending depends
      // on. The depth flag needs no test of its own, since it follows from the state.
      if (last && !last->clear && last->target == op.target && last->mode == op.mode &&
          last->viewport == op.viewport && last->state == op.state && last->first + static_cast<size_t>(last->count) == op.first) {
        last->count += op.count;
        continue;
      }
      m_ops.push_back(std::move(op));
    }
    // A depth and stencil clear that no draw after it looks at (before the next one) is left out.
    std::map<const Target*, bool> needed;
    // Runs from the last op to the first, so that needed tells whether a later draw uses the
    // target's depth or stencil. Take clear, flat draw, clear, depth draw: the depth draw sets the
    // flag, the second clear is kept and resets it, and the first clear then loses its depth and
    // stencil bits. Both screen framebuffers count as one target.
    for (auto op = m_ops.rbegin(); op != m_ops.rend(); ++op) {
      const Target* t = op->target == &m_screenColor ? &m_screen : op->target;
      if (!op->clear) {
        needed[t] = needed[t] || op->depth;
        continue;
      }
      if (!(op->bits & GL_DEPTH_BUFFER_BIT)) continue;
      if (!needed[t]) {
        op->bits &= ~static_cast<GLbitfield>(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (t == &m_screen) op->target = &m_screenColor;
      }
      // A partial clear leaves older depth outside its box, which a later draw may still read, so
      // it must not reset the flag for the clears before it.
      if (op->whole) needed[t] = false;
    }
    std::erase_if(m_ops, [](const Op& op) { return op.clear && op.bits == 0; });
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(engine::RenderVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(engine::RenderVertex);
    const size_t offsets[] = {offsetof(engine::RenderVertex, position), offsetof(engine::RenderVertex, normal),
                              offsetof(engine::RenderVertex, uv), offsetof(engine::RenderVertex, color),
                              offsetof(engine::RenderVertex, uv2)};
    // Floats per attribute at locations 0 to 4: position, normal, texture coordinate, colour,
    // second texture coordinate. The offsets above are in the same order, and the engine's linked
    // programs have to use these locations.
    const GLint sizes[] = {3, 3, 2, 4, 2};
    for (GLuint i = 0; i < 5; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsets[i]));
    }
    glFrontFace(GL_CW);  // a mesh's triangles are clockwise seen from the front
  }

  // A render target's colour texture is not deleted with its framebuffer: TargetOf gets it from
  // TextureOf, so it sits in m_textures and is freed there once.
  ~RawMenuFrame() {
    for (auto& [texture, id] : m_textures) glDeleteTextures(1, &id);
    for (auto& [target, t] : m_targets) glDeleteFramebuffers(1, &t.fbo), glDeleteRenderbuffers(1, &t.depth);
    for (auto& [key, p] : m_programs) glDeleteProgram(p.id);
    glDeleteFramebuffers(1, &m_screen.fbo);
    glDeleteFramebuffers(1, &m_screenColor.fbo);
    glDeleteRenderbuffers(1, &m_color);
    glDeleteRenderbuffers(1, &m_depth);
    glDeleteBuffers(1, &m_vbo);
    glDeleteBuffers(1, &m_ibo);
    glDeleteVertexArrays(1, &m_vao);
  }

  // The recorded draws before joining, while Calls gives the draw calls a frame really makes. The
  // benchmark reports both, and the gap between them is what the joining saved.
  int Draws() const { return m_draws; }
  int Calls() const {
    return static_cast<int>(std::count_if(m_ops.begin(), m_ops.end(), [](const Op& op) { return !op.clear; }));
  }

  // Replays the ops, sending a state when it differs from what m_set and the fields beside it say
  // is set. That holds from one frame to the next as long as nothing else changes GL's states
  // between two calls.
  void Draw() {
    // The screen's picture cleared away first, as the renderer's frame is.
    Bind(m_screenColor);
    // glClear obeys the scissor and the colour mask, and the last draw of the previous frame may
    // have left either of them limiting it.
    SetScissor(false, {});
    SetColorWrite(true);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindVertexArray(m_vao);
    for (const Op& op : m_ops) {
      Bind(*op.target);
      if (op.clear) {
        // glClear ignores the viewport, so a clear of part of the target is confined by a scissor
        // box of the same size.
        SetScissor(!op.whole, op.viewport);
        if (op.bits & GL_COLOR_BUFFER_BIT) {
          SetColorWrite(true);
          glClearColor(op.color.r, op.color.g, op.color.b, op.color.a);
        }
        // With depth writes masked off, the clear would leave the depth buffer as it was.
        if (op.bits & GL_DEPTH_BUFFER_BIT) SetDepthWrite(true);
        glClear(op.bits);
        continue;
      }
      SetScissor(op.state.scissorTest, op.state.scissor);
      SetViewport(op.viewport);
      Set(op.state, *op.program);
      // With an index buffer bound the last argument is an offset in bytes: a draw that starts at
      // index 6 passes 24.
      glDrawElements(op.mode, op.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(op.first * sizeof(uint32_t)));
    }
    glFinish();
  }

  // Rows come bottom first, the same order as the recorded picture. The binding is noted in
  // m_bound, since Bind would otherwise skip a bind that the next frame needs.
  std::vector<engine::Color32> ReadScreen() {
    std::vector<engine::Color32> pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    glBindFramebuffer(GL_FRAMEBUFFER, m_screen.fbo);
    m_bound = m_screen.fbo;
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

 private:
  // The depth buffer here belongs to render texture targets. The two screen targets leave it at 0,
  // because their buffers are held by the frame itself.
  struct Target {
    GLuint fbo = 0, depth = 0;
    int width = 0, height = 0;
  };
  struct RawUniform {
    std::string name;
    GLint location = -1;
    bool sampler = false, matrix = false;
    int components = 0;  // 2 to 4 for vectors, 0 for a float; ints and bools are set from floats
    bool integer = false;
  };
  // GL keeps uniform values per program, so the copy of what is set lives here and not in m_set.
  // Going to another program and back then resends just the values that changed.
  struct RawProgram {
    GLuint id = 0;
    std::vector<RawUniform> uniforms;
    std::vector<float> values;  // what is set now, in the uniforms' order
    bool valuesSet = false;
  };
  // Everything that decides how a draw looks apart from its target, viewport and vertices.
  // Equality of two states is what allows draws to be joined, so a new field has to be filled in
  // by the constructor and applied in Set, or draws would be joined or drawn wrongly.
  struct State {
    GLuint program = 0;
    std::vector<GLuint> textures;  // unit by unit, in the program's sampler order
    std::vector<float> values;     // the other uniforms, in the program's order
    bool blend = false;
    std::array<GLenum, 4> blendFactors{};
    GLenum cull = 0;
    bool depthTest = false;
    GLenum depthFunc = GL_LEQUAL;
    bool depthWrite = false;
    engine::StencilMode stencil = engine::StencilMode::Off;
    int stencilRef = 0;
    bool colorWrite = true;
    bool scissorTest = false;
    std::array<GLint, 4> scissor{};
    bool operator==(const State&) const = default;
  };
  // Either a clear, which uses bits, color and whole, or a draw, which uses the program, the state
  // and a range of the shared index buffer. Both use the target and the viewport.
  struct Op {
    const Target* target = nullptr;
    std::array<GLint, 4> viewport{};
    bool clear = false, whole = true;
    bool depth = false;  // a draw that tests or writes depth or stencil
    GLbitfield bits = 0;
    engine::Color color;
    RawProgram* program = nullptr;
    State state;
    GLenum mode = GL_TRIANGLES;
    size_t first = 0;
    GLsizei count = 0;
  };

  // Null stands for the screen. A render texture gets its framebuffer the first time it is met,
  // with the texture from TextureOf as its colour, so a later draw that samples the render texture
  // sees what was drawn into it here.
  Target& TargetOf(engine::RenderTexture* target) {
    if (!target) return m_screen;
    auto [it, made] = m_targets.try_emplace(target);
    Target& t = it->second;
    if (made) {
      t.width = target->Width();
      t.height = target->Height();
      const GLuint texture = TextureOf(target);
      glGenFramebuffers(1, &t.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    return t;
  }

  // Whether every texel is opaque (white when there is no texture; a render texture may change).
  static bool Opaque(const engine::Texture* texture) {
    if (!texture) return true;
    if (dynamic_cast<const engine::RenderTexture*>(texture)) return false;
    const auto pixels = texture->Pixels();
    // Looks at the whole texture for each draw that asks. That is acceptable because it happens
    // while the ops are built, outside the timed replay.
    return std::all_of(pixels.begin(), pixels.end(), [](engine::Color32 c) { return c.a == 255; });
  }

  // An empty rectangle means the whole target. Otherwise each value is rounded to the nearest
  // pixel by itself: x 10.4 becomes 10 and width 99.6 becomes 100.
  static std::array<GLint, 4> ViewportOf(const Target& target, engine::Rect v) {
    if (v.width <= 0 || v.height <= 0) return {0, 0, target.width, target.height};
    return {static_cast<GLint>(std::lround(v.x)), static_cast<GLint>(std::lround(v.y)),
            static_cast<GLint>(std::lround(v.width)), static_cast<GLint>(std::lround(v.height))};
  }

  // Keyed by the texture's address, with null as a key of its own for one white texel. The
  // contents are those at the first request; later calls return the same name without another
  // upload.
  GLuint TextureOf(const engine::Texture* texture) {
    auto [it, made] = m_textures.try_emplace(texture, 0);
    if (!made) return it->second;
    glGenTextures(1, &it->second);
    glBindTexture(GL_TEXTURE_2D, it->second);
    const engine::Color32 white(255, 255, 255, 255);
    if (!texture) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   static_cast<const void*>(texture->Pixels().data()));
    }
    const GLint filter = !texture || texture->filterMode == engine::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = !texture ? GL_CLAMP_TO_EDGE
                       : texture->wrapMode == engine::TextureWrapMode::Repeat ? GL_REPEAT
                       : texture->wrapMode == engine::TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                                              : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return it->second;
  }

  // The key is the shader's name, its keywords and the untextured mark, so "A" with the keywords X
  // and Y is kept as "A X Y". The same keywords in another order would make a second program.
  RawProgram& ProgramOf(const std::string& name, const engine::ShaderDesc& desc, const std::vector<std::string>& keywords,
                        bool untextured) {
    std::string key = name;
    for (const std::string& k : keywords) key += " " + k;
    if (untextured) key += " [untextured]";
    auto [it, made] = m_programs.try_emplace(key);
    RawProgram& p = it->second;
    if (!made) return p;
    p.id = engine::LinkProgram(name, desc, keywords, untextured);
    // glUniform1i below acts on the program in use. m_set is not told, so its program stays 0 and
    // the first Set still selects the right one.
    glUseProgram(p.id);
    int unit = 0;
    for (const engine::ProgramUniform& active : engine::ActiveUniforms(p.id)) {
      RawUniform u;
      u.name = active.name;
      u.location = active.location;
      // Uniforms without a location, such as members of a uniform block, cannot be set one by one.
      if (u.location < 0) continue;
      const GLenum type = active.type;
      u.sampler = type == GL_SAMPLER_2D;
      u.matrix = u.name == "vta_ViewProjection";
      u.components = type == GL_FLOAT_VEC4 ? 4 : type == GL_FLOAT_VEC3 ? 3 : type == GL_FLOAT_VEC2 ? 2 : 0;
      u.integer = type == GL_INT || type == GL_BOOL;
      // Types that Set cannot send are left out of the list, so no floats are collected for them
      // and the later values stay in step.
      if (!u.sampler && !u.matrix && u.components == 0 && !u.integer && type != GL_FLOAT) continue;
      // Each sampler keeps its unit for good.
      if (u.sampler) glUniform1i(u.location, unit++);
      p.uniforms.push_back(std::move(u));
    }
    return p;
  }

  void Bind(const Target& target) {
    if (m_bound == target.fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    m_bound = target.fbo;
  }

  // The box is compared and sent just while the test is on. A box given with the test off is
  // ignored, and m_scissorBox goes on describing what GL has.
  void SetScissor(bool on, const std::array<GLint, 4>& box) {
    if (on != m_scissor) (on ? glEnable : glDisable)(GL_SCISSOR_TEST), m_scissor = on;
    if (on && box != m_scissorBox) glScissor(box[0], box[1], box[2], box[3]), m_scissorBox = box;
  }

  void SetViewport(const std::array<GLint, 4>& v) {
    if (v != m_viewport) glViewport(v[0], v[1], v[2], v[3]), m_viewport = v;
  }

  // Shares m_set with the draws, so a clear that turns writing on is undone by the next draw that
  // wants it off.
  void SetColorWrite(bool on) {
    if (on == m_set.colorWrite) return;
    const GLboolean b = on ? GL_TRUE : GL_FALSE;
    glColorMask(b, b, b, b);
    m_set.colorWrite = on;
  }

  void SetDepthWrite(bool on) {
    if (on == m_set.depthWrite) return;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    m_set.depthWrite = on;
  }

  // Brings GL from the state it has to the one this draw needs. The uniforms are walked in the
  // list's order, with value counting floats and unit counting samplers, which is how the
  // constructor laid them out.
  void Set(const State& st, RawProgram& program) {
    if (st.program != m_set.program) glUseProgram(st.program), m_set.program = st.program;
    size_t value = 0;
    size_t unit = 0;
    if (!program.valuesSet) program.values.resize(st.values.size());
    for (const RawUniform& u : program.uniforms) {
      if (u.sampler) {
        // A unit not used before starts as ~0u, a name standing for no known texture, so its first
        // bind is always sent.
        if (m_units.size() <= unit) m_units.resize(unit + 1, ~0u);
        if (m_units[unit] != st.textures[unit]) {
          if (m_activeUnit != unit) glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit)), m_activeUnit = unit;
          glBindTexture(GL_TEXTURE_2D, st.textures[unit]);
          m_units[unit] = st.textures[unit];
        }
        ++unit;
        continue;
      }
      const size_t n = u.matrix ? 16 : u.components > 0 ? 4 : 1;
      const float* v = st.values.data() + value;
      float* now = program.values.data() + value;
      // Moves on before the test for an unchanged value. If it were skipped for those, the next
      // uniform would read this one's floats.
      value += n;
      if (program.valuesSet && std::equal(v, v + n, now)) continue;
      std::copy(v, v + n, now);
      if (u.matrix) glUniformMatrix4fv(u.location, 1, GL_FALSE, v);
      else if (u.components == 4) glUniform4f(u.location, v[0], v[1], v[2], v[3]);
      else if (u.components == 3) glUniform3f(u.location, v[0], v[1], v[2]);
      else if (u.components == 2) glUniform2f(u.location, v[0], v[1]);
      else if (u.integer) glUniform1i(u.location, static_cast<int>(std::lround(v[0])));
      else glUniform1f(u.location, v[0]);
    }
    // On a program's first use nothing is known of its uniforms, so all of them are sent. From
    // here on the stored values can be trusted for comparison.
    program.valuesSet = true;
    if (st.blend != m_set.blend) (st.blend ? glEnable : glDisable)(GL_BLEND), m_set.blend = st.blend;
    // Unused factors are zero in the state, so they are neither compared nor sent while blending
    // is off.
    if (st.blend && st.blendFactors != m_set.blendFactors) {
      glBlendFuncSeparate(st.blendFactors[0], st.blendFactors[1], st.blendFactors[2], st.blendFactors[3]);
      m_set.blendFactors = st.blendFactors;
    }
    if (st.cull != m_set.cull) {
      if (!st.cull) glDisable(GL_CULL_FACE);
      else {
        if (!m_set.cull) glEnable(GL_CULL_FACE);
        glCullFace(st.cull);
      }
      m_set.cull = st.cull;
    }
    if (st.depthTest != m_set.depthTest) (st.depthTest ? glEnable : glDisable)(GL_DEPTH_TEST), m_set.depthTest = st.depthTest;
    if (st.depthTest && st.depthFunc != m_set.depthFunc) glDepthFunc(st.depthFunc), m_set.depthFunc = st.depthFunc;
    SetDepthWrite(st.depthWrite);
    if (st.stencil != m_set.stencil || st.stencilRef != m_set.stencilRef) {
      if (st.stencil == engine::StencilMode::Off) {
        glDisable(GL_STENCIL_TEST);
      } else {
        if (m_set.stencil == engine::StencilMode::Off) glEnable(GL_STENCIL_TEST);
        switch (st.stencil) {
          // Draws just where the stencil equals the reference and leaves the stencil as it is.
          case engine::StencilMode::Test:
            glStencilFunc(GL_EQUAL, st.stencilRef, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            break;
          case engine::StencilMode::Increment:
            // Enters a mask one level deeper: with reference 2 it passes where the stencil holds 1
            // and raises it to 2. Decrement is the way back, passing where it holds 2 and lowering
            // it to 1.
            glStencilFunc(GL_EQUAL, st.stencilRef - 1, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            break;
          case engine::StencilMode::Decrement:
            glStencilFunc(GL_EQUAL, st.stencilRef, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            break;
          case engine::StencilMode::Off:
            break;
        }
      }
      m_set.stencil = st.stencil;
      m_set.stencilRef = st.stencilRef;
    }
    SetColorWrite(st.colorWrite);
  }

  int m_width, m_height;
  GLuint m_color = 0, m_depth = 0, m_vao = 0, m_vbo = 0, m_ibo = 0;
  Target m_screen, m_screenColor;
  std::map<const engine::RenderTexture*, Target> m_targets;
  std::map<const engine::Texture*, GLuint> m_textures;
  std::map<std::string, RawProgram> m_programs;
  std::vector<Op> m_ops;
  int m_draws = 0;
  // What is set now.
  State m_set;
  // The starting values are ones that no real binding has, so the first use of each is sent to GL
  // whatever was bound before.
  GLuint m_bound = ~0u;
  std::vector<GLuint> m_units;
  size_t m_activeUnit = ~size_t{0};
  // Starts as true although RawGLBegins turns the test off. Draw's first SetScissor(false) is then
  // sent once, and from there the field and GL agree.
  bool m_scissor = true;
  std::array<GLint, 4> m_scissorBox{-1, -1, -1, -1}, m_viewport{-1, -1, -1, -1};
};

// How many pixels of two pictures differ in any channel.
int DifferingPixels(const std::vector<engine::Color32>& a, const std::vector<engine::Color32>& b) {
  // Pictures of different sizes count as wholly different. That puts a full-sized picture far over
  // the limit, so the check fails without reading past the shorter one.
  if (a.size() != b.size()) return static_cast<int>(std::max(a.size(), b.size()));
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i)
    n += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a;
  return n;
}

// The pictures may differ in this many pixels at most (none are expected).
constexpr int kMostDifferingPixels = 16;

void BM_MainMenuFrame(benchmark::State& state) {
  TheMenu();
  if (!engine::RenderDevice::Available()) {
    state.SkipWithError("no renderer");
    return;
  }
  for (auto _ : state) DrawMenuFrame();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_MainMenuFrameRawGL(benchmark::State& state) {
  TheMenu();
  if (!engine::RenderDevice::Available()) {
    state.SkipWithError("no renderer");
    return;
  }
  // Taken before RawGLBegins, since the recording itself draws through the renderer and would
  // change the states that call has just set.
  const MenuRecord& record = TheMenuRecord();
  RawGLBegins();
  RawMenuFrame raw(record);
  // An untimed frame for the comparison. It also sends each program's first uniforms, so the timed
  // frames start with the states already known.
  raw.Draw();
  const int differing = DifferingPixels(record.pixels, raw.ReadScreen());
  state.counters["draws"] = raw.Draws();
  state.counters["gl_draws"] = raw.Calls();
  state.counters["differing_px"] = differing;
  if (differing > kMostDifferingPixels) {
    std::fprintf(stderr, "The raw GL frame differs from the renderer's in %d pixels\n", differing);
    state.SkipWithError("the raw GL frame differs from the renderer's");
    return;
  }
  for (auto _ : state) raw.Draw();
}
BENCHMARK(BM_MainMenuFrameRawGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuFrameRawGL)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
// The whole process's time is printed but not compared: the replay draws whole what the renderer leaves out
// under opaque quads, so the rasteriser's share (nearly all of it) is not the same work on both sides.
BENCH_COMPARE("BM_MainMenuFrame", "BM_MainMenuFrameRawGL");

// ---- a painting stroke ----
std::shared_ptr<engine::Texture2D> Brush() {
  auto brush = std::make_shared<engine::Texture2D>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The brush's centre lies between texels, at 31.5, and the alpha falls off linearly to
      // nothing 32 texels away. Texel (31, 31) has d = 0.022 and alpha 249. The corner (0, 0) has
      // d = 1.39, where 1 - d is negative and must be held at 0 before it is cast to a byte.
      const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32.0f;
      brush->SetPixel32(x, y, engine::Color32(255, 255, 255, static_cast<uint8_t>(255 * std::max(0.0f, 1 - d))));
    }
  brush->Apply();
  return brush;
}

// One sine wave across the canvas: stamp 0 lies at (200, 540), stamp 50 near (575, 840) and stamp
// 199 at x = 1692.5. With 32 pixels on each side of a centre, all stamps stay inside 1920 x 1080,
// so none is clipped.
engine::Vector2 StampAt(int i) {
  const float t = static_cast<float>(i) / kStamps;
  return {200 + t * 1500, 540 + 300 * std::sin(t * 6.28f)};
}

// Centred on StampAt and as large as the brush, so one brush texel covers about one pixel.
engine::Rect StampRect(int i) {
  const engine::Vector2 p = StampAt(i);
  return {p.x - 32, p.y - 32, 64, 64};
}

// The pen material the painter stamps with.
struct Pen {
  engine::Material material{"Bench/Pen"};
  Pen() {
    engine::ShaderDesc pen;
    // Takes just the alpha from the brush and the colour from the material. The raw program and
    // its vertex colours have to give the same result, or the stroke's pixel check fails.
    pen.fragment = "uniform sampler2D _MainTex;\nuniform vec4 _Color;\nvoid main() { fragColor = vec4(_Color.rgb, texture(_MainTex, v_uv).a * _Color.a); }\n";
    pen.srcColor = engine::BlendFactor::FromProperty("_BlendSrc", engine::BlendMode::SrcAlpha);
    pen.dstColor = engine::BlendFactor::FromProperty("_BlendDst", engine::BlendMode::OneMinusSrcAlpha);
    engine::Shader::Register("Bench/Pen", pen);
    material.SetColor("_Color", engine::Color(1, 0, 0, 1));
    material.SetFloat("_BlendSrc", 5);
    material.SetFloat("_BlendDst", 10);
  }
};

// The stroke through the renderer into `canvas`, its stamps in one draw (as the painter draws a segment) or
// one draw per stamp.
void DrawStroke(engine::RenderTexture& canvas, const engine::Texture2D& brush, Pen& pen, bool together) {
  // Paints over whatever the canvas holds; clearing it is left to the caller. The active target
  // and the matrix are put back at the end, so nothing drawn later lands in the canvas by
  // accident.
  RendererBegins();
  engine::RenderTexture::SetActive(&canvas);
  engine::GL::PushMatrix();
  // One unit is one pixel, with y going up from the bottom. The raw side builds its matrix from
  // the same four numbers.
  engine::GL::LoadPixelMatrix(0, kWidth, 0, kHeight);
  if (together) {
    // Collected anew for each stroke, inside the timing, as the raw side also builds its vertices
    // anew for each stroke.
    std::vector<engine::Rect> stamps;
    for (int i = 0; i < kStamps; ++i) stamps.push_back(StampRect(i));
    engine::Graphics::DrawTextures(stamps, brush, &pen.material);
  } else {
    for (int i = 0; i < kStamps; ++i) engine::Graphics::DrawTexture(StampRect(i), brush, &pen.material);
  }
  engine::GL::PopMatrix();
  engine::RenderTexture::SetActive(nullptr);
}

// Arg 0: the stroke's stamps in one draw; 1: one draw per stamp.
void BM_StrokeIntoRenderTexture(benchmark::State& state) {
  if (!engine::RenderDevice::Available()) {
    state.SkipWithError("no renderer");
    return;
  }
  const bool together = state.range(0) == 0;
  Pen pen;
  auto brush = Brush();
  engine::RenderTexture canvas(kWidth, kHeight);
  // Cleared once, before the loop: each iteration paints the same stroke over the last one.
  canvas.Clear(engine::Color32(0, 0, 0, 0));
  for (auto _ : state) {
    DrawStroke(canvas, *brush, pen, together);
    glFinish();
  }
}
BENCHMARK(BM_StrokeIntoRenderTexture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg 0: every stamp's quad in one buffer and one draw; 1: one buffer and draw per stamp.
void BM_StrokeIntoRenderTextureRawGL(benchmark::State& state) {
  if (!engine::RenderDevice::Available()) {
    state.SkipWithError("no renderer");
    return;
  }
  const bool together = state.range(0) == 0;
  auto brush = Brush();
  RawGLBegins();
  const GLuint brushTex = UploadTexture(brush.get());
  GLuint target = 0, fbo = 0;
  glGenTextures(1, &target);
  glBindTexture(GL_TEXTURE_2D, target);
  // Storage without contents, which GL leaves undefined. The clear below is what makes the first
  // stroke comparable with the renderer's.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  const RawScene raw;
  const engine::ClipMatrix m = engine::GL::OrthoMatrix(0, kWidth, 0, kHeight);
  RawBatch stroke{brushTex, {}, {}};
  // Adds one quad of four vertices and two triangles. Indices count from the vertices already in
  // the batch, so the first stamp uses 0 to 3 and the second 4 to 7; a batch emptied before each
  // stamp starts at 0 again.
  auto addStamp = [&stroke](int i) {
    const engine::Rect r = StampRect(i);
    const float x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax();
    const auto first = static_cast<uint32_t>(stroke.vertices.size());
    stroke.vertices.insert(stroke.vertices.end(), {{x0, y0, 0, 0, 0, 1, 0, 0, 1}, {x0, y1, 0, 0, 1, 1, 0, 0, 1},
                                                   {x1, y1, 0, 1, 1, 1, 0, 0, 1}, {x1, y0, 0, 1, 0, 1, 0, 0, 1}});
    stroke.indices.insert(stroke.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  };
  // Sets the framebuffer, viewport and blending each time, because the renderer's stroke in the
  // check below changes them and RawScene::Draw does not set them. Together, the stroke is one
  // draw of 800 vertices and 1200 indices; apart, it is 200 uploads and draws of 4 and 6.
  auto draw = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (together) {
      stroke.vertices.clear();
      stroke.indices.clear();
      for (int i = 0; i < kStamps; ++i) addStamp(i);
      raw.Draw(stroke, m);
    } else {
      for (int i = 0; i < kStamps; ++i) {
        stroke.vertices.clear();
        stroke.indices.clear();
        addStamp(i);
        raw.Draw(stroke, m);
      }
    }
  };
  // One stroke on each side into a clear canvas: the same pixels, else the reference fails.
  {
    Pen pen;
    engine::RenderTexture canvas(kWidth, kHeight);
    canvas.Clear(engine::Color32(0, 0, 0, 0));
    DrawStroke(canvas, *brush, pen, together);
    const auto drawn = std::as_const(canvas).Pixels();
    // Needed a second time: DrawStroke has handed the context to the renderer, which lowered the
    // flag and changed the states. Without it the next renderer benchmark would not learn that raw
    // GL had drawn.
    RawGLBegins();
    draw();
    std::vector<engine::Color32> pixels(static_cast<size_t>(kWidth) * kHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const int differing = DifferingPixels(std::vector<engine::Color32>(drawn.begin(), drawn.end()), pixels);
    state.counters["differing_px"] = differing;
    if (differing > kMostDifferingPixels) {
      std::fprintf(stderr, "The raw GL stroke differs from the renderer's in %d pixels\n", differing);
      state.SkipWithError("the raw GL stroke differs from the renderer's");
      return;
    }
  }
  for (auto _ : state) {
    draw();
    // Waits for the stroke to be finished inside its own iteration, as the renderer's side does.
    glFinish();
  }
  glDeleteTextures(1, &brushTex);
  glDeleteTextures(1, &target);
  glDeleteFramebuffers(1, &fbo);
}
BENCHMARK(BM_StrokeIntoRenderTextureRawGL)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCH_COMPARE("BM_StrokeIntoRenderTexture/0", "BM_StrokeIntoRenderTextureRawGL/0");
BENCH_COMPARE("BM_StrokeIntoRenderTexture/1", "BM_StrokeIntoRenderTextureRawGL/1");

}  // namespace
