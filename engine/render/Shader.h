#pragma once
// Shaders: small GLSL ES 3.0 programs known by name, as materials refer to them ("UI/Default",
// "Unlit/Texture", a module's "Paint/Pen"). A shader gives its fragment stage (and, rarely, its vertex
// stage), its blend factors (fixed or read from a float property of the material), depth and culling, and
// defaults for properties a material leaves unset.
//
// Every program sees these inputs, declared before the shader's own source:
//   vertex:   in vec3 a_position; in vec3 a_normal; in vec2 a_uv; in vec4 a_color; in vec2 a_uv2;
//             uniform mat4 vta_ViewProjection;
//   fragment: in vec2 v_uv; in vec2 v_uv2; in vec4 v_color; in vec3 v_normal; in vec3 v_world;
//             out vec4 fragColor;
// The default vertex stage passes them on, with v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw (a mesh's
// second set, uv2, arrives unchanged as v_uv2; other drawings give zero).
// A material's enabled keywords are #defined (to 1) in both stages. Uniforms are bound by name from the
// material: sampler2D from textures (white when unset, the draw's
// own texture for "_MainTex"), vec4 from colours or vectors, float and int from floats, "<name>_ST" from a
// texture's scale and offset, "<name>_TexelSize" as (1/width, 1/height, width, height).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Blend factors in the engine's numbering (materials store them as floats).
enum class BlendMode {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10,
};

// A blend factor: fixed, or the value of a float property (falling back to `mode` when unset).
struct BlendFactor {
  BlendMode mode = BlendMode::One;
  std::string property;
  static BlendFactor Fixed(BlendMode m) { return {m, {}}; }
  static BlendFactor FromProperty(std::string name, BlendMode fallback) { return {fallback, std::move(name)}; }
};

enum class CullMode { Off, Front, Back };

struct ShaderDesc {
  std::string fragment;  // GLSL body after the common declarations
  std::string vertex;    // empty: the default vertex stage
  // When set, the fragment body for draws that bind no "_MainTex" (which would sample white): the same
  // colours without the texture lookup, which costs the rasteriser a good part of each pixel.
  std::string untexturedFragment;
  bool blend = true;
  BlendFactor srcColor = BlendFactor::Fixed(BlendMode::SrcAlpha);
  BlendFactor dstColor = BlendFactor::Fixed(BlendMode::OneMinusSrcAlpha);
  // Alpha factors; unset: the colour factors.
  std::optional<BlendFactor> srcAlpha, dstAlpha;
  CullMode cull = CullMode::Off;
  // The fragment's alpha is the vertex colour's alpha times other factors: with blend factors that keep
  // the target where the source is transparent, a draw whose vertices are all transparent changes no
  // pixel, and the device skips it (a hidden panel, a faded-out popup).
  bool alphaFollowsVertexColor = false;
  // The fragment is the "_MainTex" texel times other factors: where the texels it samples are all
  // transparent black, so is the fragment (a blend that keeps the target then leaves the pixel as it was).
  bool scalesMainTexture = false;
  std::map<std::string, Color> defaultColors;
  std::map<std::string, float> defaultFloats;
};

class Shader {
 public:
  // Registers (or replaces) a shader by name. Replacing one rebuilds its program on next use.
  static void Register(const std::string& name, ShaderDesc desc);
  // The shader of that name, or "Default" when unknown (the first draw with an unknown name logs it).
  static const ShaderDesc& Find(const std::string& name);
  static bool Exists(const std::string& name);
  // Increases when a shader is replaced, so devices rebuild programs.
  static uint64_t Revision();
  static std::vector<std::string> Names();

  // A shader that draws the texture a material binds to `textureProperty`, tinted by the vertex colour and
  // "_Color" (white unless the material sets it), blended over the target or drawn opaque: for objects that
  // name their picture's property themselves. The built-in textured shaders draw the same for "_MainTex".
  static ShaderDesc TexturedTint(const std::string& textureProperty, bool blend);
};

}  // namespace engine
