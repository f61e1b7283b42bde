#pragma once
// How a draw call's material, property block and texture give a program what it reads: the shader and
// keywords it is built from, its two stages' full source, its uniforms' values by name and its blend
// factors, as the GL device binds them (see Shader.h). Anything that draws a DrawCall itself (a raw
// replay of a recorded frame) reads them here and draws what the device draws.

#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"

namespace engine {

// The shader's name ("Default" without a material) and the material's enabled keywords.
std::string DrawShaderName(const DrawCall& call);
std::vector<std::string> DrawKeywords(const DrawCall& call);

// Both stages' GLSL ES 3.0 source: the common declarations, the keywords as #defines, the shader's body.
struct ProgramSource {
  std::string vertex;
  std::string fragment;
};
// `untextured`: with the shader's untextured fragment body (see DrawUntextured).
ProgramSource ProgramSourceOf(const ShaderDesc& desc, const std::vector<std::string>& keywords, bool untextured = false);
// The GL program of a shader (`name` for the log) with those keywords, on the current context; 0 when it
// does not compile or link (the error is logged).
unsigned LinkProgram(const std::string& name, const ShaderDesc& desc, const std::vector<std::string>& keywords,
                     bool untextured = false);
// Whether the draw is made with its shader's untextured fragment body: the shader has one and the draw
// binds no "_MainTex".
bool DrawUntextured(const ShaderDesc& desc, const DrawCall& call);
// A linked program's active uniforms (an array by its name without "[0]").
struct ProgramUniform {
  std::string name;
  unsigned type = 0;  // GL_SAMPLER_2D, GL_FLOAT_VEC4, ...
  int location = -1;
};
std::vector<ProgramUniform> ActiveUniforms(unsigned program);

// A float property: the property block's, else the material's.
std::optional<float> DrawFloat(const DrawCall& call, const std::string& name);
// A blend factor as the draw sets it.
BlendMode DrawBlendFactor(const BlendFactor& factor, const DrawCall& call);
// The texture a sampler uniform of that name takes (null: white).
const Texture* DrawTexture(const DrawCall& call, const std::string& name);
// The value of a float, int or bool uniform, and of a vec2/3/4 one (the first components).
float DrawUniformFloat(const DrawCall& call, const ShaderDesc& desc, const std::string& name);
Vector4 DrawUniformVector(const DrawCall& call, const ShaderDesc& desc, const std::string& name);
// Whether the draw leaves every pixel as it is: its vertices are all transparent, its shader's alpha
// follows theirs, the blend keeps the target where the source is transparent, and it writes no depth or
// stencil.
bool DrawChangesNothing(const ShaderDesc& desc, const DrawCall& call);
// Whether a blended draw's source alpha is exactly one at every fragment when its "_MainTex" is opaque
// (opaque vertices and colour) under factors that then take the source alone: blending it gives the
// source, so it may be drawn unblended, which the rasteriser does in a fraction of the time.
bool DrawOpaqueButForTexture(const ShaderDesc& desc, const DrawCall& call);
// Whether the shader's alpha is one at every fragment when its "_MainTex" is opaque: it follows the
// vertices' and the colour's, all opaque.
bool DrawAlphaOneButForTexture(const ShaderDesc& desc, const DrawCall& call);
// Which triangles the draw skips: the shader's choice, else the back ones when the call allows it.
CullMode DrawCullMode(const ShaderDesc& desc, const DrawCall& call);
// The GL enum of a blend factor.
unsigned GLBlendFactor(BlendMode mode);

}  // namespace engine
