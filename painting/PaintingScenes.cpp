/*
 * Gives the registry a builder function for each entry scene name rather than a built scene.
 */
#include "painting/PaintingScenes.h"

#include "engine/core/Scene.h"
#include "painting/freepaint/FreePaintScene.h"
#include "painting/magicpaintings/MagicPaintingsScene.h"
#include "painting/photopaint/PhotographyPaintScene.h"

namespace VTPaintEngine {

void RegisterPaintingScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  scenes.Register(FreePaintSceneName, VTFreePaint::BuildFreePaintScene);
  scenes.Register(PhotographyPaintSceneName, VTPhotographyPaint::BuildPhotographyPaintScene);
  scenes.Register(MagicPaintingsSceneName, VTMagicPaintings::BuildMagicPaintingsScene);
  // Of the three activities, only the magic paintings also add object templates, so this call
  // needs the second registry.
  VTMagicPaintings::RegisterMagicPaintingsTemplates(templates);
}

}  // namespace VTPaintEngine
