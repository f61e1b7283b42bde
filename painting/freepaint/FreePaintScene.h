#pragma once
// The Free paint scene, built in code: store, camera with its intro, paper and canvas, top bar and pencil
// box.

namespace engine {
class Scene;
}  // namespace engine

namespace VTFreePaint {

void BuildFreePaintScene(engine::Scene& scene);

}  // namespace VTFreePaint
