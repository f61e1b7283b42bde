/*
 * Resolves what a DrawCall and its ShaderDesc mean in GL terms. ProgramSourceOf puts the text of
 * both stages together, LinkProgram builds it, and ActiveUniforms lists the names that the
 * DrawTexture and DrawUniform functions then look up, in general from the property block first,
 * the material next and the shader's defaults last. Blend factors go through DrawBlendFactor, and
 * the tests for draws that can be skipped or made unblended rest on those same lookups. No state
 * is kept between calls; only building a program and listing its uniforms call GL, and they need a
 * current context.
 */
#include "engine/render/DrawBinding.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/images/Texture2D.h"

namespace engine {
namespace {

// GLSL ES wants #version on the very first line, so the text starts right after the bracket. The
// attribute locations are fixed here, and vertex set-up must use the same numbers. The v_ outputs
// have to match the inputs of kFragmentPrelude in name and type, or the program does not link.
constexpr const char* kVertexPrelude = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec2 a_uv2;
uniform mat4 vta_ViewProjection;
out vec2 v_uv;
out vec2 v_uv2;
out vec4 v_color;
out vec3 v_normal;
out vec3 v_world;
)";

// There is no model matrix: a_position is used as the world position as it stands. _MainTex_ST
// holds the texture's scale in xy and its offset in zw, so (1, 1, 0, 0) leaves the UVs unchanged.
constexpr const char* kDefaultVertex = R"(
uniform vec4 _MainTex_ST;
void main() {
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_uv2 = a_uv2;
  v_color = a_color;
  v_normal = a_normal;
  v_world = a_position;
  gl_Position = vta_ViewProjection * vec4(a_position, 1.0);
}
)";

// Fragment shaders in GLSL ES have no default precision for floats, so a body without these lines
// would have to declare its own.
constexpr const char* kFragmentPrelude = R"(#version 300 es
precision highp float;
precision highp int;
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;
in vec3 v_normal;
in vec3 v_world;
out vec4 fragColor;
)";

// Returns 0, which is never a shader's name, after logging the compiler's message; the failed
// shader is already deleted then, so the caller has nothing to free.
GLuint Compile(GLenum stage, const std::string& source, const std::string& shaderName) {
  GLuint s = glCreateShader(stage);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(fmt::format("Shader '{}' does not compile: {}", shaderName, log));
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::char_traits<char>::length(suffix);
  // The size must be greater, not equal, so a name that is only the suffix does not match and the
  // base name cut from it is never empty.
  return s.size() > n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

std::string DrawShaderName(const DrawCall& call) {
  return call.material ? call.material->Shader() : std::string("Default");
}

std::vector<std::string> DrawKeywords(const DrawCall& call) {
  return call.material ? call.material->Keywords() : std::vector<std::string>{};
}

ProgramSource ProgramSourceOf(const ShaderDesc& desc, const std::vector<std::string>& keywords, bool untextured) {
  std::string defines;
  // Keywords go into the source as text, so one with any character but letters, digits and
  // underscores is left out: "GLOW" gives "#define GLOW 1", while "A B" gives nothing.
  for (const std::string& k : keywords)
    if (!k.empty() && std::all_of(k.begin(), k.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
      defines += "#define " + k + " 1\n";
  auto withDefines = [&](const char* prelude) {
    std::string s(prelude);
    // The defines go in right after the #version line, ahead of the declarations and the body, so
    // both can test them.
    s.insert(s.find('\n') + 1, defines);
    return s;
  };
  return {withDefines(kVertexPrelude) + (desc.vertex.empty() ? kDefaultVertex : desc.vertex),
          withDefines(kFragmentPrelude) + (untextured && !desc.untexturedFragment.empty() ? desc.untexturedFragment : desc.fragment)};
}

bool DrawUntextured(const ShaderDesc& desc, const DrawCall& call) {
  return !desc.untexturedFragment.empty() && !DrawTexture(call, "_MainTex");
}

// A material's enabled keywords become #defines of both stages (one program per set of keywords).
unsigned LinkProgram(const std::string& name, const ShaderDesc& desc, const std::vector<std::string>& keywords,
                     bool untextured) {
  const ProgramSource source = ProgramSourceOf(desc, keywords, untextured);
  GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, name);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, name);
  // Both stages are compiled before this test, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // A shader that is still attached is only marked for deletion, so from here the program alone
  // keeps the two alive and deleting it frees them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(fmt::format("Shader '{}' does not link: {}", name, log));
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

std::vector<ProgramUniform> ActiveUniforms(unsigned program) {
  std::vector<ProgramUniform> uniforms;
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char buf[256];
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
    std::string name(buf, static_cast<size_t>(len));
    // GL reports an array as "weights[0]"; the name is cut to "weights", which
    // glGetUniformLocation also accepts for the first element. Uniforms inside a block get
    // location -1.
    if (auto bracket = name.find('['); bracket != std::string::npos) name.resize(bracket);
    const GLint location = glGetUniformLocation(program, name.c_str());
    uniforms.push_back({std::move(name), type, location});
  }
  return uniforms;
}

// The shader's own defaults are not read here: an empty result lets DrawBlendFactor and
// DrawUniformFloat each apply their own fallback.
std::optional<float> DrawFloat(const DrawCall& call, const std::string& name) {
  if (call.properties)
    if (auto v = call.properties->GetFloat(name)) return v;
  if (call.material) return call.material->FindFloat(name);
  return std::nullopt;
}

BlendMode DrawBlendFactor(const BlendFactor& f, const DrawCall& call) {
  if (f.property.empty()) return f.mode;
  auto v = DrawFloat(call, f.property);
  if (!v) return f.mode;
  // The property holds the enum's number as a float, so it is rounded, not cut: 4.9 gives 5. A
  // value such as 12 or -1 is out of range and falls back to the shader's fixed mode.
  const int n = static_cast<int>(std::lround(*v));
  return n >= 0 && n <= 10 ? static_cast<BlendMode>(n) : f.mode;
}

const Texture* DrawTexture(const DrawCall& call, const std::string& name) {
  // The call's own texture comes before the property block and the material, but only for this
  // name. The returned pointer carries no ownership, so whatever holds the texture must outlive
  // its use.
  if (name == "_MainTex" && call.mainTexture) return call.mainTexture;
  if (call.properties)
    if (auto t = call.properties->GetTexture(name)) return t.get();
  if (call.material)
    if (auto t = call.material->GetTexture(name)) return t.get();
  return nullptr;
}

float DrawUniformFloat(const DrawCall& call, const ShaderDesc& desc, const std::string& name) {
  if (auto v = DrawFloat(call, name)) return *v;
  if (auto it = desc.defaultFloats.find(name); it != desc.defaultFloats.end()) return it->second;
  return 0.0f;
}

Vector4 DrawUniformVector(const DrawCall& call, const ShaderDesc& desc, const std::string& name) {
  // "_MainTex_ST" is cut to "_MainTex", and the material's scale and offset for that texture are
  // packed as (scale x, scale y, offset x, offset y). Without a material the result leaves UVs as
  // they are.
  if (EndsWith(name, "_ST")) {
    const std::string base = name.substr(0, name.size() - 3);
    if (!call.material) return {1, 1, 0, 0};
    Vector2 s = call.material->GetTextureScale(base), o = call.material->GetTextureOffset(base);
    return {s.x, s.y, o.x, o.y};
  }
  // A 256 by 128 texture gives (1/256, 1/128, 256, 128); with no texture bound the values are
  // those of a 1 by 1 one.
  if (EndsWith(name, "_TexelSize")) {
    const Texture* t = DrawTexture(call, name.substr(0, name.size() - 10));
    if (!t) return {1, 1, 1, 1};
    return {1.0f / static_cast<float>(t->Width()), 1.0f / static_cast<float>(t->Height()),
            static_cast<float>(t->Width()), static_cast<float>(t->Height())};
  }
  auto fromColor = [](const Color& c) { return Vector4(c.r, c.g, c.b, c.a); };
  // The block is tried in full before the material, and in each a colour wins over a vector of the
  // same name.
  if (call.properties) {
    if (auto c = call.properties->GetColor(name)) return fromColor(*c);
    if (auto v = call.properties->GetVector(name)) return *v;
  }
  if (call.material) {
    if (auto c = call.material->FindColor(name)) return fromColor(*c);
    if (auto v = call.material->FindVector(name)) return *v;
  }
  if (auto it = desc.defaultColors.find(name); it != desc.defaultColors.end()) return fromColor(it->second);
  return {};
}

bool DrawChangesNothing(const ShaderDesc& desc, const DrawCall& call) {
  if (!desc.blend || !desc.alphaFollowsVertexColor || call.depthWrite) return false;
  if (call.stencil == StencilMode::Increment || call.stencil == StencilMode::Decrement) return false;
  auto keeps = [](BlendMode dst) { return dst == BlendMode::One || dst == BlendMode::OneMinusSrcAlpha; };
  const BlendMode sc = DrawBlendFactor(desc.srcColor, call);
  // At a source alpha of zero these two factors remove the source colour, and `keeps` accepts the
  // target factors that are then one. The target's alpha uses the colour factor when the shader
  // sets none of its own.
  if (sc != BlendMode::Zero && sc != BlendMode::SrcAlpha) return false;
  if (!keeps(DrawBlendFactor(desc.dstColor, call)) || !keeps(DrawBlendFactor(desc.dstAlpha ? *desc.dstAlpha : desc.dstColor, call)))
    return false;
  // Targets keep 8 bits a channel: a source alpha under half a step blends to the pixel there was.
  constexpr float kInvisible = 0.5f / 255.0f;
  // A colour alpha above one could lift a vertex alpha back into sight: 0.0019 is under the limit
  // of about 0.00196, but doubled it is nearly a whole step.
  if (DrawUniformVector(call, desc, "_Color").w > 1.0f) return false;
  // A call without vertices also passes, as it draws nothing.
  return std::all_of(call.vertices.begin(), call.vertices.end(),
                     [](const RenderVertex& v) { return v.color.a < kInvisible; });
}

bool DrawOpaqueButForTexture(const ShaderDesc& desc, const DrawCall& call) {
  const BlendMode sc = DrawBlendFactor(desc.srcColor, call), dc = DrawBlendFactor(desc.dstColor, call);
  const BlendMode sa = desc.srcAlpha ? DrawBlendFactor(*desc.srcAlpha, call) : sc;
  const BlendMode da = desc.dstAlpha ? DrawBlendFactor(*desc.dstAlpha, call) : dc;
  // With a source alpha of one, SrcAlpha equals One and OneMinusSrcAlpha equals Zero, so the blend
  // becomes source * 1 + target * 0. Colour and alpha are tested apart because their factors may
  // differ. Whether "_MainTex" is opaque is not looked at; the caller has to know.
  auto takesSource = [](BlendMode src, BlendMode dst) {
    return (src == BlendMode::One || src == BlendMode::SrcAlpha) && (dst == BlendMode::Zero || dst == BlendMode::OneMinusSrcAlpha);
  };
  return takesSource(sc, dc) && takesSource(sa, da) && DrawAlphaOneButForTexture(desc, call);
}

bool DrawAlphaOneButForTexture(const ShaderDesc& desc, const DrawCall& call) {
  // Alpha must reach one in full here, with no half-step tolerance as in DrawChangesNothing.
  if (!desc.alphaFollowsVertexColor || DrawUniformVector(call, desc, "_Color").w < 1.0f) return false;
  return std::all_of(call.vertices.begin(), call.vertices.end(), [](const RenderVertex& v) { return v.color.a >= 1.0f; });
}

CullMode DrawCullMode(const ShaderDesc& desc, const DrawCall& call) {
  if (desc.cull != CullMode::Off) return desc.cull;
  return call.cullBack ? CullMode::Back : CullMode::Off;
}

unsigned GLBlendFactor(BlendMode m) {
  // The switch has no default case, so a compiler can warn when a new BlendMode is not handled;
  // the return below it serves only values outside the enum.
  switch (m) {
    case BlendMode::Zero: return GL_ZERO;
    case BlendMode::One: return GL_ONE;
    case BlendMode::DstColor: return GL_DST_COLOR;
    case BlendMode::SrcColor: return GL_SRC_COLOR;
    case BlendMode::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendMode::SrcAlpha: return GL_SRC_ALPHA;
    case BlendMode::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendMode::DstAlpha: return GL_DST_ALPHA;
    case BlendMode::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendMode::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    case BlendMode::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

}  // namespace engine
