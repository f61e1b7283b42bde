// Drawing headless on the software rasteriser: a full-screen frame of the main menu and a painting stroke
// of 200 brush stamps into a 1920 x 1080 render texture, each beside the same draws made with raw OpenGL ES
// calls (one program, textures uploaded once, nothing looked up by name) in the same run, compared in CPU
// time. The stroke is drawn as the painter draws a segment, all its stamps in one draw, beside raw GL's
// best way to draw them (one buffer, one draw); and one draw per stamp on both sides, which shows what the
// renderer adds to each draw call.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/AppRegistration.h"
#include "bench/support/Compare.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/system/Application.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/Material.h"
#include "engine/media/RenderTexture.h"
#include "engine/render/GL.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/VertexHelper.h"
#include "services/userstore/UserPersistentData.h"

namespace {

constexpr int kStamps = 200;
constexpr int kWidth = 1920, kHeight = 1080;

// ---- raw GL reference ----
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

struct RawVertex {
  float x, y, z, u, v, r, g, b, a;
};

struct RawBatch {
  GLuint texture;
  std::vector<RawVertex> vertices;
  std::vector<uint32_t> indices;
};

GLuint UploadTexture(const engine::Texture* texture) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  const int w = texture ? texture->Width() : 1, h = texture ? texture->Height() : 1;
  const engine::Color32 white(255, 255, 255, 255);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture ? static_cast<const void*>(texture->Pixels().data()) : &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return id;
}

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
  void Draw(const RawBatch& b, const engine::ClipMatrix& m) const {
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
  std::unique_ptr<engine::Engine> engine;
  Menu() {
    engine::Log::SetConsoleOutput(false);
    const auto dir = std::filesystem::temp_directory_path() / "vta-bench-render";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    engine = std::make_unique<engine::Engine>();
    auto record = vta::UserPersistentData::Load("UserData");
    record.AcceptedARWarning = true;
    record.Save();
    vta::RegisterAll(engine->Scenes(), engine->Templates());
    engine->SceneLoader().LoadScene("BootstrapScene");
    engine->RunFrames(300, 1.0f / 30.0f);
  }
};

Menu& TheMenu() {
  static Menu menu;
  return menu;
}

void BM_MainMenuFrame(benchmark::State& state) {
  TheMenu();
  if (!engine::RenderDevice::Available()) {
    state.SkipWithError("no renderer");
    return;
  }
  for (auto _ : state) {
    // The screen's picture cleared away first, so the frame is drawn in full (an unchanged frame keeps the
    // picture), as the reference draws it.
    engine::RenderDevice::Get().Clear(nullptr, true, true, engine::Color::Black(), engine::Rect());
    engine::RenderPipeline::RenderFrame(false);
    glFinish();
  }
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

void BM_MainMenuFrameRawGL(benchmark::State& state) {
  TheMenu();
  if (!engine::RenderDevice::Available()) {
    state.SkipWithError("no renderer");
    return;
  }
  // The menu's graphics as the pipeline sees them, drawn in the same order onto a screen-sized target.
  std::vector<RawBatch> batches;
  engine::VertexHelper vh;
  std::vector<engine::Canvas*> roots;
  for (engine::Canvas* c : engine::FindObjectsOfType<engine::Canvas>())
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
  std::function<void(const engine::Transform&)> visit = [&](const engine::Transform& t) {
    if (!t.Object().ActiveInHierarchy()) return;
    if (auto* g = t.Object().GetComponent<engine::Graphic>(); g && g->IsActiveAndEnabled()) {
      engine::GraphicMesh::Build(*g, vh);
      RawBatch b{UploadTexture(g->MainTexture()), {}, {}};
      for (const auto& v : vh.Vertices()) {
        const engine::Vector3 p = t.TransformPoint(v.position);
        b.vertices.push_back({p.x, p.y, p.z, v.uv0.x, v.uv0.y, v.color.r, v.color.g, v.color.b, v.color.a});
      }
      for (int i : vh.Indices()) b.indices.push_back(static_cast<uint32_t>(i));
      if (!b.indices.empty()) batches.push_back(std::move(b));
    }
    for (engine::Transform* child : t.Children()) visit(*child);
  };
  for (engine::Canvas* c : roots) visit(c->GetTransform());

  GLuint fbo = 0, color = 0, depth = 0;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, engine::Screen::Width(), engine::Screen::Height());
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, engine::Screen::Width(), engine::Screen::Height());
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  const RawScene raw;
  const engine::ClipMatrix m = engine::GL::OrthoMatrix(0, static_cast<float>(engine::Screen::Width()), 0,
                                                       static_cast<float>(engine::Screen::Height()));
  for (auto _ : state) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, engine::Screen::Width(), engine::Screen::Height());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const RawBatch& b : batches) raw.Draw(b, m);
    glFinish();
  }
  state.counters["draws"] = static_cast<double>(batches.size());
  for (const RawBatch& b : batches) glDeleteTextures(1, &b.texture);
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &color);
  glDeleteRenderbuffers(1, &depth);
}
BENCHMARK(BM_MainMenuFrameRawGL)->Unit(benchmark::kMillisecond);
BENCH_COMPARE("BM_MainMenuFrame", "BM_MainMenuFrameRawGL");

// ---- a painting stroke ----
std::shared_ptr<engine::Texture2D> Brush() {
  auto brush = std::make_shared<engine::Texture2D>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32.0f;
      brush->SetPixel32(x, y, engine::Color32(255, 255, 255, static_cast<uint8_t>(255 * std::max(0.0f, 1 - d))));
    }
  brush->Apply();
  return brush;
}

engine::Vector2 StampAt(int i) {
  const float t = static_cast<float>(i) / kStamps;
  return {200 + t * 1500, 540 + 300 * std::sin(t * 6.28f)};
}

engine::Rect StampRect(int i) {
  const engine::Vector2 p = StampAt(i);
  return {p.x - 32, p.y - 32, 64, 64};
}

// The pen material the painter stamps with.
struct Pen {
  engine::Material material{"Bench/Pen"};
  Pen() {
    engine::ShaderDesc pen;
    pen.fragment = "uniform sampler2D _MainTex;\nuniform vec4 _Color;\nvoid main() { fragColor = vec4(_Color.rgb, texture(_MainTex, v_uv).a * _Color.a); }\n";
    pen.srcColor = engine::BlendFactor::FromProperty("_BlendSrc", engine::BlendMode::SrcAlpha);
    pen.dstColor = engine::BlendFactor::FromProperty("_BlendDst", engine::BlendMode::OneMinusSrcAlpha);
    engine::Shader::Register("Bench/Pen", pen);
    material.SetColor("_Color", engine::Color(1, 0, 0, 1));
    material.SetFloat("_BlendSrc", 5);
    material.SetFloat("_BlendDst", 10);
  }
};

// Arg 0: the stroke's stamps in one draw, as the painter draws a segment; 1: one draw per stamp.
void BM_StrokeIntoRenderTexture(benchmark::State& state) {
  if (!engine::RenderDevice::Available()) {
    state.SkipWithError("no renderer");
    return;
  }
  const bool together = state.range(0) == 0;
  Pen pen;
  auto brush = Brush();
  engine::RenderTexture canvas(kWidth, kHeight);
  canvas.Clear(engine::Color32(0, 0, 0, 0));
  std::vector<engine::Rect> stamps;
  for (auto _ : state) {
    engine::RenderTexture::SetActive(&canvas);
    engine::GL::PushMatrix();
    engine::GL::LoadPixelMatrix(0, kWidth, 0, kHeight);
    if (together) {
      stamps.clear();
      for (int i = 0; i < kStamps; ++i) stamps.push_back(StampRect(i));
      engine::Graphics::DrawTextures(stamps, *brush, &pen.material);
    } else {
      for (int i = 0; i < kStamps; ++i) engine::Graphics::DrawTexture(StampRect(i), *brush, &pen.material);
    }
    engine::GL::PopMatrix();
    engine::RenderTexture::SetActive(nullptr);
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
  const GLuint brushTex = UploadTexture(brush.get());
  GLuint target = 0, fbo = 0;
  glGenTextures(1, &target);
  glBindTexture(GL_TEXTURE_2D, target);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  const RawScene raw;
  const engine::ClipMatrix m = engine::GL::OrthoMatrix(0, kWidth, 0, kHeight);
  RawBatch stroke{brushTex, {}, {}};
  auto addStamp = [&stroke](int i) {
    const engine::Rect r = StampRect(i);
    const float x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax();
    const auto first = static_cast<uint32_t>(stroke.vertices.size());
    stroke.vertices.insert(stroke.vertices.end(), {{x0, y0, 0, 0, 0, 1, 0, 0, 1}, {x0, y1, 0, 0, 1, 1, 0, 0, 1},
                                                   {x1, y1, 0, 1, 1, 1, 0, 0, 1}, {x1, y0, 0, 1, 0, 1, 0, 0, 1}});
    stroke.indices.insert(stroke.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  };
  for (auto _ : state) {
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
