#include "camservice/argames/ARGameEnvironment.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "camservice/argames/ARConstants.h"
#include "camservice/argames/ARGameActions.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/space/Collider.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Toolkit/extensions/ListExtensions.h"

namespace vta {

namespace {

void SetBool(const engine::Ref<engine::Animator>& animator, const char* name, bool value) {
  if (animator) animator->SetBool(name, value);
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

// The places `spacing` apart reordered so that the first ones stand clear of each other as the camera sees
// the board from its front: no two in one column a row apart (the nearer one would hide the letter of the
// one behind it) or one over the other. Two rows apart the one behind shows over the one in front, so the
// even rows are filled first; the places that stand in line with the chosen come last, in their order.
std::vector<engine::Vector3> ClearOfEachOtherFirst(const std::vector<engine::Vector3>& places, float spacing) {
  if (places.empty() || spacing <= 0.0f) return places;
  float front = places.front().z;
  for (const engine::Vector3& p : places) front = std::min(front, p.z);
  const auto inLine = [spacing](const engine::Vector3& a, const engine::Vector3& b) {
    return std::fabs(a.x - b.x) < spacing * 0.5f && std::fabs(a.z - b.z) < spacing * 1.5f;
  };
  std::vector<engine::Vector3> clear, rest;
  std::vector<bool> taken(places.size(), false);
  for (const bool evenRowsOnly : {true, false})
    for (size_t i = 0; i < places.size(); ++i) {
      if (taken[i]) continue;
      const bool even = engine::Mathf::RoundToInt((places[i].z - front) / spacing) % 2 == 0;
      if (evenRowsOnly && !even) continue;
      if (std::any_of(clear.begin(), clear.end(), [&](const engine::Vector3& c) { return inLine(c, places[i]); })) continue;
      clear.push_back(places[i]);
      taken[i] = true;
    }
  for (size_t i = 0; i < places.size(); ++i)
    if (!taken[i]) rest.push_back(places[i]);
  clear.insert(clear.end(), rest.begin(), rest.end());
  return clear;
}

}  // namespace

void ARGameEnvironment::InitEnvironment(bool is3D) {
  SpawnPoints.clear();
  Is3D = is3D;
  if (Terrain3D) Terrain3D->SetActive(is3D);
  if (!is3D) {
    for (auto& mesh : ARMeshes)
      if (mesh) mesh->SetEnabled(false);
  }

  engine::Transform* parent = GetTransform().Parent();
  const float s = parent ? parent->LocalScale().x : 1.0f;
  const float d = CubeDistanceAR * s;
  if (AnchorStart && AnchorEnd && d > 0.0f) {
    const engine::Vector3 a = AnchorStart->Position();
    const engine::Vector3 b = AnchorEnd->Position();
    const float sx = std::fabs(b.x - a.x);
    const float sz = std::fabs(b.z - a.z);
    // Halves round to the even integer.
    const int nx = engine::Mathf::RoundToInt(sx / d) - 1;
    const int nz = engine::Mathf::RoundToInt(sz / d) - 1;
    const float x0 = std::min(a.x, b.x) + (sx - d * static_cast<float>(nx)) * 0.5f;
    const float z0 = std::min(a.z, b.z) + (sz - d * static_cast<float>(nz)) * 0.5f;
    // Heights count from the board's own level (its anchors), so that pieces stand on a board placed on
    // a floor below the camera and not in the air above it.
    const float lowest = MinCubeHeightAR * s + a.y;
    const float highest = MaxCubeHeightAR * s + a.y;
    const float step = HeightCubeDistance * s;
    for (int i = 0; i <= nx; ++i) {
      for (int j = 0; j <= nz; ++j) {
        if (step <= 0.0f) {
          // A board without vertical spacing stacks nothing: one layer at the lowest height.
          if (lowest <= highest) SpawnPoints.emplace_back(x0 + d * i, lowest, z0 + d * j);
          continue;
        }
        // Heights counted by steps, so that rounding never drops or adds the top layer.
        const int layers = static_cast<int>(std::floor((highest - lowest) / step + 1e-4f));
        for (int k = 0; k <= layers; ++k)
          SpawnPoints.emplace_back(x0 + d * i, lowest + step * static_cast<float>(k), z0 + d * j);
      }
    }
  }
  ListExtensions::Shuffle(SpawnPoints);
  // The middle of the board first (its width is what a portrait screen has least of), each column's places
  // in their drawn order; then clear of each other.
  const float middle = (AnchorStart && AnchorEnd) ? (AnchorStart->Position().x + AnchorEnd->Position().x) * 0.5f : 0.0f;
  std::stable_sort(SpawnPoints.begin(), SpawnPoints.end(), [middle, d](const engine::Vector3& a, const engine::Vector3& b) {
    return engine::Mathf::RoundToInt(std::fabs(a.x - middle) / d) < engine::Mathf::RoundToInt(std::fabs(b.x - middle) / d);
  });
  SpawnPoints = ClearOfEachOtherFirst(SpawnPoints, d);
  SetBool(SpawnAnimator, "Board", true);
}

void ARGameEnvironment::PlaceSurpriseLeftSide(engine::SceneObject* surprise) {
  Surprise = surprise;
  if (!surprise) return;
  surprise->SetActive(true);
  if (SurpriseBoardSide) surprise->GetTransform().SetParent(&SurpriseBoardSide->GetTransform(), false);
}

void ARGameEnvironment::ShowSurprise(engine::SceneObject* surprise, std::function<void()> onComplete, int surpriseID) {
  Surprise = surprise;
  StartCoroutine(ShowSurpriseAnimation(std::move(onComplete), surpriseID));
}

std::vector<engine::Vector3> ARGameEnvironment::PlayPoints() const {
  std::vector<engine::Vector3> points;
  const auto corners = [&points](const engine::Bounds& b) {
    for (int i = 0; i < 8; ++i)
      points.push_back(b.center + engine::Vector3(i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                                                  i & 4 ? b.extents.z : -b.extents.z));
  };
  if (CubesContainer)
    for (engine::Transform* cube : CubesContainer->Children())
      if (cube->Object().ActiveInHierarchy())
        if (const auto* collider = cube->Object().GetComponent<engine::Collider>()) corners(collider->GetBounds());
  if (Surprise && Surprise->ActiveInHierarchy())
    for (const engine::Renderer* renderer : Surprise->GetComponentsInChildren<engine::Renderer>())
      if (renderer->IsActiveAndEnabled()) corners(renderer->GetBounds());
  return points;
}

void ARGameEnvironment::ShowCelebration() { StartCoroutine(ShowCelebrationAnimation()); }

void ARGameEnvironment::PutSurpriseAt(engine::SceneObject* place) {
  if (!Surprise) return;
  engine::Transform& t = Surprise->GetTransform();
  if (place) t.SetParent(&place->GetTransform(), true);
  t.SetLocalPosition(engine::Vector3::Zero());
  t.SetLocalRotation(engine::Quaternion::Identity());
  t.SetLocalScale(engine::Vector3::One());
}

engine::Routine ARGameEnvironment::ShowSurpriseAnimation(std::function<void()> onComplete, int surpriseID) {
  if (BubbleAnimator) BubbleAnimator->Object().SetActive(true);
  SetBool(BubbleAnimator, "Hidden", false);
  co_yield engine::WaitForSeconds{ARConstants::SurpriseBubbleShowDuration};
  if (BubbleAnimator) BubbleAnimator->SetTrigger("Burst");
  co_yield engine::WaitForSeconds{ARConstants::SurpriseBubbleBurstDuration};
  SetBool(BubbleAnimator, "Hidden", true);
  co_yield engine::WaitForSeconds{ARConstants::SurpriseBubbleShowDuration};

  PutSurpriseAt(SurpriseBoardCenter.Get());
  if (Surprise) {
    Surprise->SetActive(true);
    if (auto* own = Surprise->GetComponentInChildren<engine::Animator>()) {
      own->SetBool("Hidden", false);
      own->SetBool("AniLoop", false);
    }
  }
  if (SurpriseAnimator) SurpriseAnimator->Object().SetActive(true);
  SetBool(SurpriseAnimator, "Hidden", false);
  co_yield engine::WaitForSeconds{RevealStageTime};
  SetBool(SurpriseAnimator, "Hidden", true);
  co_yield engine::WaitForSeconds{ARConstants::SurpriseShowDuration};

  PutSurpriseAt(SurpriseBoardSide.Get());
  if (Surprise && surpriseID == TurnedSurpriseID)
    Surprise->GetTransform().SetLocalRotation(engine::Quaternion::Euler(engine::Vector3(0.0f, 180.0f, 0.0f)));
  if (onComplete) onComplete();
}

engine::Routine ARGameEnvironment::ShowCelebrationAnimation() {
  if (Celebration) Celebration->SetActive(true);
  co_yield engine::WaitForSeconds{CelebrationShowTime};
  PutSurpriseAt(SurpriseBoardCenter.Get());
  SetBool(SurpriseAnimator, "Hidden", false);
  co_yield engine::WaitForSeconds{CelebrationCenterTime};
  SetBool(SurpriseAnimator, "WarpOut", true);
  SetBool(SurpriseAnimator, "Hidden", true);
  co_yield engine::WaitForSeconds{CelebrationWarpTime};
  SetBool(SpawnAnimator, "Hidden", true);
  co_yield engine::WaitForSeconds{CelebrationBoardHideTime};
  VTDispatcher::Instance().Dispatch(std::make_shared<ARFinalAnimationComplete>());
}

void ARGameEnvironment::Update() {
  if (Is3D || !BoardMesh) return;
  const bool visible = BoardMesh->IsVisible() && BoardMesh->VisibleToCameras();
  if (visible == IsVisible) return;
  engine::Log::Error(std::string("Board vis changed ") + BoolText(visible));
  if (FallbackCR.IsRunning()) {
    engine::Log::Error("Stopping fallback routine");
    StopCoroutine(FallbackCR);
  }
  IsVisible = visible;
  if (!visible) FallbackCR = StartCoroutine(FallbackTimer());
}

engine::Routine ARGameEnvironment::FallbackTimer() {
  engine::Log::Error("Starting fallback routine timeout in " + std::to_string(BoardHiddenTimeout));
  co_yield engine::WaitForSeconds{BoardHiddenTimeout};
  VTDispatcher::Instance().Dispatch(std::make_shared<ARSwitchToFallback>(true, "OutOfFocus"));
}

}  // namespace vta
