#include "painting/PaintingScenes.h"

#include "engine/core/Scene.h"
#include "painting/freepaint/FreePaintScene.h"
#include "painting/photopaint/PhotographyPaintScene.h"

namespace VTPaintEngine {

void RegisterPaintingScenes(engine::SceneRegistry& scenes) {
  scenes.Register(FreePaintSceneName, VTFreePaint::BuildFreePaintScene);
  scenes.Register(PhotographyPaintSceneName, VTPhotographyPaint::BuildPhotographyPaintScene);
}

}  // namespace VTPaintEngine
