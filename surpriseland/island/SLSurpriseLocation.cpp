/*
 * Assigns surprises to the child points of one location and forwards requests to the point that
 * holds the given surprise ID. Init fills the free list; SpawnSurprise and SpawnBubble take points
 * from it and record the pairing in m_AssociatedSurprises, where the show, unlock and pop calls
 * look it up. For an ID without a point those calls do nothing and run no callback, so a spawn has
 * to come first.
 */
#include "surpriseland/island/SLSurpriseLocation.h"

#include "content/surprises/SurpriseInfo.h"
#include "surpriseland/SLSurpriseLocationData.h"
#include "surpriseland/island/SLSurpriseLocationPoint.h"

namespace vta {

void SLSurpriseLocation::Start() {
  for (auto& point : m_EmptySurprisePointList)
    if (point) point->LookAtParent();
}

void SLSurpriseLocation::Init(const SLSurpriseLocationData& data) {
  LocationID = data.m_LocationID;
  GetTransform().SetPosition(data.m_Position);
  GetTransform().SetRotation(engine::Quaternion::Euler(data.m_Rotation));
  std::vector<SLSurpriseLocationPoint*> points;
  for (engine::Transform* child : GetTransform().Children())
    if (auto* point = child->Object().GetComponent<SLSurpriseLocationPoint>()) points.push_back(point);
  // Existing child points are reused and only the shortfall is created: with one present and three
  // in the data, LocationPoint_1 and LocationPoint_2 are added.
  while (points.size() < data.m_PointList.size()) {
    engine::SceneObject* object =
        engine::SceneObject::Create("LocationPoint_" + std::to_string(points.size()), &GetTransform());
    points.push_back(object->AddComponent<SLSurpriseLocationPoint>());
  }
  m_EmptySurprisePointList.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    // Points beyond the data keep their transform but still count as free.
    if (i < data.m_PointList.size()) points[i]->Init(data.m_PointList[i]);
    m_EmptySurprisePointList.emplace_back(points[i]);
  }
}

// A surprise ID keeps the point it already has, so spawning it again uses up no free point. Null
// references met at the front of the list are discarded; a null result means no point is left.
SLSurpriseLocationPoint* SLSurpriseLocation::TakeFreePoint(int surpriseID) {
  if (auto known = m_AssociatedSurprises.find(surpriseID); known != m_AssociatedSurprises.end() && known->second)
    return known->second.Get();
  while (!m_EmptySurprisePointList.empty()) {
    engine::Ref<SLSurpriseLocationPoint> point = m_EmptySurprisePointList.front();
    m_EmptySurprisePointList.erase(m_EmptySurprisePointList.begin());
    if (!point) continue;
    m_AssociatedSurprises[surpriseID] = point;
    return point.Get();
  }
  return nullptr;
}

void SLSurpriseLocation::SpawnSurprise(const std::string& templatePath, const SurpriseInfo* surprise,
                                       const std::shared_ptr<SurpriseLoadResult>& result) {
  if (!surprise) return;
  if (SLSurpriseLocationPoint* point = TakeFreePoint(surprise->SurpriseID()))
    point->Spawn(templatePath, *surprise, false, result);
}

engine::SceneObject* SLSurpriseLocation::SpawnBubble(engine::SceneObject* bubble, const SurpriseInfo* surprise) {
  // Unlike SpawnSurprise, this refuses a surprise that is already paired with a point.
  if (!surprise || m_AssociatedSurprises.count(surprise->SurpriseID())) return nullptr;
  SLSurpriseLocationPoint* point = TakeFreePoint(surprise->SurpriseID());
  return point ? point->SpawnBubble(bubble, *surprise) : nullptr;
}

void SLSurpriseLocation::ShowSurprise(int surpriseID) {
  if (SLSurpriseLocationPoint* point = GetSurprisePoint(surpriseID)) point->ShowSurprise();
}

void SLSurpriseLocation::BeginUnlockSurprise(int surpriseID, std::string unlockTemplate, std::function<void()> onStart,
                                             std::function<void()> onComplete) {
  SLSurpriseLocationPoint* point = GetSurprisePoint(surpriseID);
  if (!point) return;
  m_IsUnlocking = true;
  engine::Ref<SLSurpriseLocation> self(this);
  point->UnlockSurpriseWithQR(std::move(unlockTemplate), std::move(onStart), [self, onComplete] {
    // Cleared before the caller's onComplete, which therefore already sees IsUnlocking() as false.
    if (self) self->m_IsUnlocking = false;
    if (onComplete) onComplete();
  });
}

void SLSurpriseLocation::PopBubbleAndShowSurprise(int surpriseID, std::function<void()> onStart,
                                                  std::function<void()> onComplete) {
  if (SLSurpriseLocationPoint* point = GetSurprisePoint(surpriseID)) point->PopBubble(std::move(onStart), std::move(onComplete));
}

SLSurpriseLocationPoint* SLSurpriseLocation::GetSurprisePoint(int surpriseID) const {
  auto known = m_AssociatedSurprises.find(surpriseID);
  return known == m_AssociatedSurprises.end() ? nullptr : known->second.Get();
}

}  // namespace vta
