#pragma once
// The scene form of a surprise location: an object with its spawn points as children
// ("LocationPoint_0", ...). A new surprise takes the first free point.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace vta {

class SLSurpriseLocationData;
class SLSurpriseLocationPoint;
class SurpriseInfo;
class SurpriseLoadResult;

class SLSurpriseLocation : public engine::Component {
 public:
  int LocationID = 0;
  // The free spawn points.
  std::vector<engine::Ref<SLSurpriseLocationPoint>> m_EmptySurprisePointList;

  const std::vector<engine::Ref<SLSurpriseLocationPoint>>& SurprisePointList() const { return m_EmptySurprisePointList; }

  void Init(const SLSurpriseLocationData& data);
  // Places the surprise at its point (the one it had, else the first free one), always hidden.
  void SpawnSurprise(const std::string& templatePath, const SurpriseInfo* surprise,
                     const std::shared_ptr<SurpriseLoadResult>& result);
  engine::SceneObject* SpawnBubble(engine::SceneObject* bubble, const SurpriseInfo* surprise);
  void ShowSurprise(int surpriseID);
  void BeginUnlockSurprise(int surpriseID, std::string unlockTemplate, std::function<void()> onStart,
                           std::function<void()> onComplete);
  void PopBubbleAndShowSurprise(int surpriseID, std::function<void()> onStart, std::function<void()> onComplete);
  SLSurpriseLocationPoint* GetSurprisePoint(int surpriseID) const;
  bool IsUnlocking() const { return m_IsUnlocking; }

  void Start() override;

 private:
  SLSurpriseLocationPoint* TakeFreePoint(int surpriseID);

  bool m_IsUnlocking = false;
  std::map<int, engine::Ref<SLSurpriseLocationPoint>> m_AssociatedSurprises;
};

}  // namespace vta
