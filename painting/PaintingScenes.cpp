#include "painting/PaintingScenes.h"

#include "engine/core/Scene.h"
#include "painting/freepaint/FreePaintScene.h"

namespace VTPaintEngine {

void RegisterPaintingScenes(engine::SceneRegistry& scenes) {
  scenes.Register(FreePaintSceneName, VTFreePaint::BuildFreePaintScene);
}

}  // namespace VTPaintEngine
