/*
 * Hands out a location's spawn points to surprises in order and remembers which surprise got which
 * point. m_SpawnIndex is the next point to give away; SpawnSurprise and SpawnBubble check it
 * against the point list before PointAtSpawnIndex reuses or makes the point object. Reset and
 * UnLoad set the index back to 0 but keep the point objects for reuse.
 */
#include "surpriseland/SLSurpriseLocationData.h"

#include "content/surprises/SurpriseInfo.h"
#include "engine/core/SceneObject.h"
#include "surpriseland/island/SLSurpriseLocationPoint.h"

namespace vta {

// The caller must have checked that m_SpawnIndex is below the size of m_PointList, which is read
// here without a check. A point whose object was destroyed reads as null and is made again in the
// same slot.
SLSurpriseLocationPoint* SLSurpriseLocationData::PointAtSpawnIndex(engine::Transform* parent) {
  const size_t at = static_cast<size_t>(m_SpawnIndex);
  if (at >= m_SpawnPoints.size() || !m_SpawnPoints[at]) {
    SLSurpriseLocationPoint* point = CreateSpawnPoint(m_PointList[at], parent);
    if (at >= m_SpawnPoints.size()) m_SpawnPoints.resize(at + 1);
    m_SpawnPoints[at] = point;
  }
  return m_SpawnPoints[at].Get();
}

void SLSurpriseLocationData::SpawnSurprise(engine::Transform* parent, const std::string& templatePath,
                                           const SurpriseInfo* surprise, bool show,
                                           const std::shared_ptr<SurpriseLoadResult>& result) {
  if (!surprise) return;
  if (m_SpawnIndex >= static_cast<int>(m_PointList.size())) return;
  if (auto known = m_SpawnedSurprises.find(surprise->SurpriseID());
      known != m_SpawnedSurprises.end() && known->second) {
    known->second->Spawn(templatePath, *surprise, show, result);
    return;
  }
  SLSurpriseLocationPoint* point = PointAtSpawnIndex(parent);
  m_SpawnedSurprises[surprise->SurpriseID()] = point;
  point->Spawn(templatePath, *surprise, show, result);
  // Reached only when a new point was taken. With two points, surprise 5 takes point 0 and
  // surprise 8 takes point 1; the index is then 2 and a third surprise is not placed.
  ++m_SpawnIndex;
}

engine::SceneObject* SLSurpriseLocationData::SpawnBubble(engine::Transform* parent, engine::SceneObject* bubble,
                                                         const SurpriseInfo* surprise) {
  if (!surprise || m_SpawnIndex >= static_cast<int>(m_PointList.size())) return nullptr;
  // An entry whose point was destroyed does not count, so such a surprise may take a new point.
  if (auto known = m_SpawnedSurprises.find(surprise->SurpriseID()); known != m_SpawnedSurprises.end() && known->second)
    return nullptr;
  SLSurpriseLocationPoint* point = PointAtSpawnIndex(parent);
  m_SpawnedSurprises[surprise->SurpriseID()] = point;
  ++m_SpawnIndex;
  return point->SpawnBubble(bubble, *surprise);
}

void SLSurpriseLocationData::ShowSurprise(int surpriseID) {
  if (SLSurpriseLocationPoint* point = GetSurprisePoint(surpriseID)) point->ShowSurprise();
}

SLSurpriseLocationPoint* SLSurpriseLocationData::GetSurprisePoint(int surpriseID) const {
  auto known = m_SpawnedSurprises.find(surpriseID);
  return known == m_SpawnedSurprises.end() ? nullptr : known->second.Get();
}

void SLSurpriseLocationData::Reset() {
  m_SpawnIndex = 0;
  for (auto& point : m_SpawnPoints)
    if (point) point->ResetPoint();
}

void SLSurpriseLocationData::UnLoad() {
  m_SpawnIndex = 0;
  for (auto& point : m_SpawnPoints)
    if (point) point->Unload();
}

SLSurpriseLocationPoint* SLSurpriseLocationData::CreateSpawnPoint(const SLSurpriseLocationPointData& data,
                                                                  engine::Transform* parent) {
  // The name carries the location id and the index: location 3 at index 1 gives SurprisePoint_3_1.
  engine::SceneObject* object = engine::SceneObject::Create(
      "SurprisePoint_" + std::to_string(m_LocationID) + "_" + std::to_string(m_SpawnIndex), parent);
  auto* point = object->AddComponent<SLSurpriseLocationPoint>();
  point->Init(data);
  return point;
}

}  // namespace vta
