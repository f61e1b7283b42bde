/*
 * Keeps the table of shader descriptions by name, filled with the built-in ones when it is first
 * used. Lookups and registrations go through one mutex, and an unknown name is answered with
 * "Default". Each registration raises a revision number, by which devices can tell that programs
 * built earlier may be out of date.
 */
#include "engine/render/Shader.h"

#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The texture of `property` tinted by the vertex colour and "_Color".
std::string TexturedFragment(const std::string& property) {
  return "\nuniform sampler2D " + property + ";\nuniform vec4 _Color;\nvoid main() { fragColor = texture(" + property +
         ", v_uv) * v_color * _Color; }\n";
}

constexpr const char* kColor = R"(
uniform vec4 _Color;
void main() { fragColor = v_color * _Color; }
)";


// One directional light from above-left-front and a soft ambient term.
constexpr const char* kLit = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
  vec3 n = normalize(v_normal);
  float diffuse = max(dot(n, normalize(vec3(0.3, 0.8, -0.5))), 0.0);
  vec4 base = texture(_MainTex, v_uv) * v_color * _Color;
  fragColor = vec4(base.rgb * (0.35 + 0.65 * diffuse), base.a);
}
)";

// Keep the light direction and weights equal to those of kLit, or a material would change shade
// when its texture is unset. A face turned from the light keeps 0.35 of its colour, one facing it
// gets 0.35 + 0.65 = 1.
constexpr const char* kLitUntextured = R"(
uniform vec4 _Color;
void main() {
  vec3 n = normalize(v_normal);
  float diffuse = max(dot(n, normalize(vec3(0.3, 0.8, -0.5))), 0.0);
  vec4 base = v_color * _Color;
  fragColor = vec4(base.rgb * (0.35 + 0.65 * diffuse), base.a);
}
)";

constexpr const char* kCopy = R"(
uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, v_uv); }
)";

struct Registry {
  std::mutex lock;
  std::map<std::string, ShaderDesc> shaders;
  std::map<std::string, bool> reportedMissing;
  uint64_t revision = 1;

  Registry() {
    const std::string textured = TexturedFragment("_MainTex");
    auto make = [](const std::string& fragment, bool blend) {
      ShaderDesc d;
      d.fragment = fragment;
      d.blend = blend;
      // The copy shader alone ignores the vertex colour, so transparent vertices must not let the
      // device skip its draws.
      d.alphaFollowsVertexColor = fragment != kCopy;
      d.scalesMainTexture = fragment != kColor;  // the others multiply or copy the texel
      d.defaultColors["_Color"] = Color::White();
      // Coverage adds up in the alpha channel, so what is drawn over an opaque target stays opaque.
      d.srcAlpha = BlendFactor::Fixed(BlendMode::One);
      // Source alpha 0.5 over a target alpha of 1 gives 0.5 + 1 * 0.5 = 1; the default colour
      // factors would give 0.25 + 0.5 = 0.75.
      d.dstAlpha = BlendFactor::Fixed(BlendMode::OneMinusSrcAlpha);
      return d;
    };
    // Without a texture (white), the same colours: the tint alone, or the tint lit.
    auto untextured = [](ShaderDesc d, const char* fragment) {
      d.untexturedFragment = fragment;
      return d;
    };
    for (const char* name : {"Default", "UI/Default", "Sprites/Default", "Unlit/Transparent", "Text"})
      shaders[name] = untextured(make(textured, true), kColor);
    shaders["Unlit/Texture"] = untextured(make(textured, false), kColor);
    shaders["Unlit/Color"] = make(kColor, true);
    for (const char* name : {"Standard", "Diffuse", "Mobile/Diffuse", "Legacy Shaders/Diffuse"})
      shaders[name] = untextured(make(kLit, false), kLitUntextured);
    shaders["Hidden/BlitCopy"] = make(kCopy, false);
  }
};

// Built on the first call, so the built-in shaders are in place before any registration, which can
// then replace them.
Registry& R() {
  static Registry r;
  return r;
}

}  // namespace

void Shader::Register(const std::string& name, ShaderDesc desc) {
  std::lock_guard g(R().lock);
  R().shaders[name] = std::move(desc);
  // New names raise the revision too: a name that Find answered with "Default" until now has its
  // own shader.
  ++R().revision;
}

const ShaderDesc& Shader::Find(const std::string& name) {
  std::lock_guard g(R().lock);
  auto it = R().shaders.find(name);
  if (it != R().shaders.end()) return it->second;
  // Remembered per name, so an unknown shader drawn every frame logs one warning.
  if (!R().reportedMissing[name]) {
    R().reportedMissing[name] = true;
    Log::Warning("Shader '" + name + "' is unknown; drawing with 'Default'");
  }
  // The constructor adds "Default" and no function here removes entries, so at() finds it.
  return R().shaders.at("Default");
}

// Only builds the description; Register makes it known by name.
ShaderDesc Shader::TexturedTint(const std::string& textureProperty, bool blend) {
  ShaderDesc d;
  d.fragment = TexturedFragment(textureProperty);
  d.blend = blend;
  // The flag speaks of "_MainTex" alone, so a shader sampling another property must leave it
  // false.
  d.scalesMainTexture = textureProperty == "_MainTex";
  d.defaultColors["_Color"] = Color::White();
  return d;
}

bool Shader::Exists(const std::string& name) {
  std::lock_guard g(R().lock);
  return R().shaders.count(name) > 0;
}

uint64_t Shader::Revision() {
  std::lock_guard g(R().lock);
  return R().revision;
}

std::vector<std::string> Shader::Names() {
  std::lock_guard g(R().lock);
  std::vector<std::string> names;
  for (auto& [k, v] : R().shaders) names.push_back(k);
  return names;
}

}  // namespace engine
