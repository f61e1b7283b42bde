#pragma once
// A fixed surprise location of an island, as the island template records it (where it is, how it faces and
// its spawn points in order), and at run time which of its spawn points hold which surprises.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/Json.h"
#include "engine/math/Math.h"
#include "framework/Toolkit/containers/VTDictionary.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace vta {

class SLSurpriseLocationPoint;
class SurpriseInfo;
class SurpriseLoadResult;

class SLSurpriseLocationPointData {
 public:
  engine::Vector3 m_Rotation;
  engine::Vector3 m_Position;

  template <class V>
  void Fields(V& v) {
    v("_Rotation", m_Rotation);
    v("_Position", m_Position);
  }
};

class SLSurpriseLocationData {
 public:
  // A surprise stands at the location whose id equals its IslandPositionID.
  int m_LocationID = 0;
  // Euler angles: where the avatar faces when it is placed here.
  engine::Vector3 m_Rotation;
  engine::Vector3 m_Position;
  std::vector<SLSurpriseLocationPointData> m_PointList;

  template <class V>
  void Fields(V& v) {
    v("_LocationID", m_LocationID);
    v("_Rotation", m_Rotation);
    v("_Position", m_Position);
    v("_PointList", m_PointList);
  }

  int LocationID() const { return m_LocationID; }
  engine::Vector3 Position() const { return m_Position; }
  engine::Vector3 Rotation() const { return m_Rotation; }
  const std::vector<SLSurpriseLocationPointData>& PointList() const { return m_PointList; }

  // Places `surprise` at its spawn point (the one it had, else the next free one, made under `parent` when
  // needed); a full location places nothing.
  void SpawnSurprise(engine::Transform* parent, const std::string& templatePath, const SurpriseInfo* surprise,
                     bool show, const std::shared_ptr<SurpriseLoadResult>& result);
  // Hangs `bubble` at the next free spawn point for `surprise`; none for no surprise, a full location or a
  // surprise that already has a point.
  engine::SceneObject* SpawnBubble(engine::Transform* parent, engine::SceneObject* bubble, const SurpriseInfo* surprise);
  void ShowSurprise(int surpriseID);
  SLSurpriseLocationPoint* GetSurprisePoint(int surpriseID) const;
  // Empties every point; the next surprise takes the first point again.
  void Reset();
  // Removes the models (points keep their surprises, which come back to the same points).
  void UnLoad();
  // A new spawn point object for the point record at the current spawn index.
  SLSurpriseLocationPoint* CreateSpawnPoint(const SLSurpriseLocationPointData& data, engine::Transform* parent);

  const std::vector<engine::Ref<SLSurpriseLocationPoint>>& SpawnPoints() const { return m_SpawnPoints; }
  int SpawnIndex() const { return m_SpawnIndex; }

 private:
  SLSurpriseLocationPoint* PointAtSpawnIndex(engine::Transform* parent);

  std::map<int, engine::Ref<SLSurpriseLocationPoint>> m_SpawnedSurprises;
  std::vector<engine::Ref<SLSurpriseLocationPoint>> m_SpawnPoints;
  int m_SpawnIndex = 0;
};

// Location id -> location.
class SLSuprisesLocationsDict : public VTDictionary<int, SLSurpriseLocationData> {};

}  // namespace vta
