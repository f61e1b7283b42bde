#pragma once
// A fixed surprise location of an island, as the island template records it: where it is, how it faces and
// its spawn points in order. (The run-time placement of surprises at it belongs to the island grid.)

#include <vector>

#include "engine/io/Json.h"
#include "engine/math/Math.h"
#include "framework/Toolkit/containers/VTDictionary.h"

namespace vta {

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
};

// Location id -> location.
class SLSuprisesLocationsDict : public VTDictionary<int, SLSurpriseLocationData> {};

}  // namespace vta
