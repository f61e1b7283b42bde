#pragma once
// The 3D animals of the colouring pages, built from meshes in code: a talking chick and a fish. Each
// wears the painted page through one of two UV sets (the first wraps it round each part, the second
// projects it onto the animal from the front), chosen by the shader keywords of MPMeshUVSwitcher.

#include "engine/core/Scene.h"

namespace VTMagicPaintings {

inline constexpr const char* ChickTemplate = "Templates/MagicPaintings/Animal_Chick";
inline constexpr const char* FishTemplate = "Templates/MagicPaintings/Animal_Fish";
// The shader of the painted parts: lit, the page through the UV set its keyword names.
inline constexpr const char* AnimalShader = "MagicPaintings/Animal";

void RegisterMagicPaintingsAnimals(engine::TemplateRegistry& templates);

}  // namespace VTMagicPaintings
