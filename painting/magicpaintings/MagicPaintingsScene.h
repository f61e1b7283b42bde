#pragma once
// The Magic paintings scene, built in code: the store with its settings and gallery, the camera rig, the
// two paper sheets, the page view, the top bar, the page buttons, the pencil box and the lock panel; and
// the colouring pages' object templates, which reach the activity through its resources bundle.

#include <string>

namespace engine {
class Scene;
class TemplateRegistry;
}  // namespace engine

namespace VTMagicPaintings {

// Template paths of the pages, "Templates/MagicPaintings/<page>", as the resources bundle names them.
inline constexpr const char* PageTemplatePrefix = "Templates/MagicPaintings/";

void BuildMagicPaintingsScene(engine::Scene& scene);
void RegisterMagicPaintingsTemplates(engine::TemplateRegistry& templates);

}  // namespace VTMagicPaintings
