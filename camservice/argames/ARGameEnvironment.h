#pragma once
// The island board an AR game is played on: the grid of spawn points for the game's pieces, the bubble
// reveal of the surprise, the final celebration, and, in AR, the watch that leaves AR for the fallback
// view when the board stays out of every camera's view for BoardHiddenTimeout seconds (it starts only
// after the board was seen once).

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine

namespace vta {

class ARGameEnvironment : public engine::Component {
 public:
  // The surprise that is turned about the vertical axis at the end of its reveal.
  static constexpr int TurnedSurpriseID = 13396;
  static constexpr float CelebrationShowTime = 3.0f;
  static constexpr float CelebrationCenterTime = 1.5f;
  static constexpr float CelebrationWarpTime = 1.0f;
  static constexpr float CelebrationBoardHideTime = 3.0f;
  static constexpr float RevealStageTime = 2.7f;

  // ---- set in the board's template ----
  engine::Ref<engine::SceneObject> SurpriseBoardCenter;
  engine::Ref<engine::SceneObject> SurpriseBoardSide;
  engine::Ref<engine::Animator> BubbleAnimator;    // bool "Hidden", trigger "Burst"
  engine::Ref<engine::Animator> SurpriseAnimator;  // bools "Hidden", "WarpOut"
  engine::Ref<engine::SceneObject> Terrain3D;      // the fallback view only
  engine::Ref<engine::SceneObject> Celebration;
  engine::Ref<engine::Transform> CubesContainer;
  engine::Ref<engine::Animator> SpawnAnimator;  // bools "Board", "Hidden"
  float CubeDistanceAR = 0.25f;
  float MinCubeHeightAR = 0.0f;
  float MaxCubeHeightAR = 0.0f;
  float HeightCubeDistance = 0.2f;
  engine::Ref<engine::MeshRenderer> BoardMesh;
  std::vector<engine::Ref<engine::MeshRenderer>> ARMeshes;  // switched off in AR
  engine::Ref<engine::Transform> AnchorStart;
  engine::Ref<engine::Transform> AnchorEnd;
  float BoardHiddenTimeout = 10.0f;

  // ---- run time ----
  std::vector<engine::Vector3> SpawnPoints;
  engine::Ref<engine::SceneObject> Surprise;
  bool Is3D = false;
  bool IsVisible = false;
  engine::TaskHandle FallbackCR;

  // Builds the grid between the anchors and brings the board into view; `is3D`: the fallback view.
  void InitEnvironment(bool is3D);
  // The reveal is skipped: the surprise goes straight to the board's side.
  void PlaceSurpriseLeftSide(engine::SceneObject* surprise);
  // The bubble reveal (9.4 s); `onComplete` runs once the surprise stands at the board's side.
  void ShowSurprise(engine::SceneObject* surprise, std::function<void()> onComplete, int surpriseID);
  // The final celebration (8.5 s), ending with ARFinalAnimationComplete.
  void ShowCelebration();
  // Where what the child plays with stands: the corners of the boxes of the cubes in play and of the
  // surprise, in world space (the fallback view keeps them all inside the screen).
  std::vector<engine::Vector3> PlayPoints() const;

  void Update() override;

 private:
  engine::Routine ShowSurpriseAnimation(std::function<void()> onComplete, int surpriseID);
  engine::Routine ShowCelebrationAnimation();
  engine::Routine FallbackTimer();
  // Parents the surprise to `place` at its origin, unrotated and unscaled.
  void PutSurpriseAt(engine::SceneObject* place);
};

}  // namespace vta
