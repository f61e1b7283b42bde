#pragma once
// The Photography paint scene, built in code: store, camera with its intro and its snapshot and history
// animations, the camera screen and the canvas over it, top bar and pencil box.

namespace engine {
class Scene;
}

namespace VTPhotographyPaint {

void BuildPhotographyPaintScene(engine::Scene& scene);

}  // namespace VTPhotographyPaint
