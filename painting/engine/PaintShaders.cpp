/*
 * Holds two fragment stages and registers them under the header's names, skipping names already
 * present, so registering again changes nothing. The pen takes its blend factors from material
 * properties, which lets one shader both paint and erase; the merge computes the finished opaque
 * colour itself and needs no blending.
 */
#include "painting/engine/PaintShaders.h"

#include "engine/render/Shader.h"

namespace VTPaintEngine {

namespace {

constexpr const char* kPen = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Cutoff;
void main() {
  vec4 brush = texture(_MainTex, v_uv);
  float a = brush.a * _Color.a;
  if (a < _Cutoff) discard;
  fragColor = vec4(_Color.rgb * brush.rgb, a);
}
)";

// The paint colour is added as it is because blending already multiplied it by alpha; a paint
// alpha of 0.25 keeps 75% of the paper.
constexpr const char* kMerge = R"(
uniform sampler2D _MainTexture;
uniform sampler2D _MergeTexture;
void main() {
  vec4 paper = texture(_MainTexture, v_uv);
  vec4 paint = texture(_MergeTexture, v_uv);
  fragColor = vec4(paint.rgb + paper.rgb * (1.0 - paint.a), 1.0);
}
)";

}  // namespace

engine::ShaderDesc PenShaderDesc(const char* fragment) {
  using engine::BlendFactor;
  using engine::BlendMode;
  engine::ShaderDesc pen;
  pen.fragment = fragment;
  pen.blend = true;
  pen.srcColor = BlendFactor::FromProperty("_BlendSrc", BlendMode::SrcAlpha);
  pen.dstColor = BlendFactor::FromProperty("_BlendDst", BlendMode::OneMinusSrcAlpha);
  // One instead of SrcAlpha lets coverage build up: alpha 0.5 over 0.5 gives 0.75, where SrcAlpha
  // would leave it at 0.5.
  pen.srcAlpha = BlendFactor::FromProperty("_FactorA", BlendMode::One);
  pen.dstAlpha = BlendFactor::FromProperty("_BlendDst", BlendMode::OneMinusSrcAlpha);
  pen.defaultColors["_Color"] = engine::Color::White();
  pen.defaultFloats["_Cutoff"] = 0.0f;
  return pen;
}

void RegisterPaintShaders() {
  if (!engine::Shader::Exists(kPenShader)) engine::Shader::Register(kPenShader, PenShaderDesc(kPen));
  if (!engine::Shader::Exists(kMergeShader)) {
    engine::ShaderDesc merge;
    merge.fragment = kMerge;
    merge.blend = false;
    engine::Shader::Register(kMergeShader, merge);
  }
}

}  // namespace VTPaintEngine
