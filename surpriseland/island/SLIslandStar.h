#pragma once
// A star lying on an island: the avatar claims it by walking into it; it grows, shrinks away and goes back
// to the pool, and the store is told to award its stars.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "surpriseland/SLIslandStarData.h"

namespace engine {
class SphereCollider;
}

namespace vta {

class SLIslandStar : public engine::Component {
 public:
  static constexpr int NormalAmount = 1;
  static constexpr int LargeAmount = 10;
  static constexpr const char* ClaimReason = "Surpriseland Star";
  static constexpr float GrowScale = 2.0f;
  static constexpr float GrowDuration = 0.4f;
  static constexpr float ShrinkDuration = 0.6f;

  // Set in the template; taken from the object when not set.
  engine::Ref<engine::SphereCollider> m_Collider;

  void Init(const SLIslandStarData& data, std::function<void(SLIslandStar*)> onClaim);
  // The avatar touched the star.
  void Claim();
  void OverrideID(int starID) { m_StarID = starID; }

  int StarID() const { return m_StarID; }
  IslandStartType StarType() const { return m_StarType; }
  const SLIslandStarData& StarData() const { return m_StarData; }

 private:
  int m_StarID = 0;
  IslandStartType m_StarType = IslandStartType::Normal;
  std::function<void(SLIslandStar*)> m_OnClaim;
  SLIslandStarData m_StarData;
};

}  // namespace vta
