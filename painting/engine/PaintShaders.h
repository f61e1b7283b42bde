#pragma once
// The paint engine's shaders, registered on first use:
//   "Paint/Pen":   the stamp; "_Color" tints the brush texture, "_BlendSrc" and "_BlendDst" are the colour
//                  blend factors and "_FactorA" the source factor of the alpha channel (1 one, 0 zero) in the
//                  engine's numbering; fragments whose alpha is below "_Cutoff" are dropped.
//   "Paint/Merge": lays the premultiplied canvas "_MergeTexture" over the opaque "_MainTexture".

namespace engine {
struct ShaderDesc;
}

namespace VTPaintEngine {

inline constexpr const char* kPenShader = "Paint/Pen";
inline constexpr const char* kMergeShader = "Paint/Merge";

void RegisterPaintShaders();

// A stamp shader of the given fragment stage with the pen's blending ("_BlendSrc", "_BlendDst",
// "_FactorA") and defaults ("_Color" white, "_Cutoff" 0).
engine::ShaderDesc PenShaderDesc(const char* fragment);

}  // namespace VTPaintEngine
