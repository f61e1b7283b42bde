#pragma once
// A star lying on an island, as the island template records it.

#include "engine/io/Json.h"
#include "engine/math/Math.h"
#include "framework/Toolkit/containers/VTDictionary.h"

namespace vta {

enum class IslandStartType : int { Normal = 0, Large = 1 };

class SLIslandStarData {
 public:
  int m_StarID = 0;
  IslandStartType m_StarType = IslandStartType::Normal;
  // Euler angles.
  engine::Vector3 m_Rotation;
  engine::Vector3 m_Position;

  template <class V>
  void Fields(V& v) {
    v("_StarID", m_StarID);
    v("_StarType", m_StarType);
    v("_Rotation", m_Rotation);
    v("_Position", m_Position);
  }
};

// Star id -> star.
class SLIslandStarDictionary : public VTDictionary<int, SLIslandStarData> {};

}  // namespace vta
