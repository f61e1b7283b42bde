#pragma once
// The room's content records, set in the scene.

#include <string>
#include <vector>

#include "playroom/PlayRoomContentInfo.h"

namespace vta {

class PlayRoomContentDB {
 public:
  std::vector<PlayRoomContentInfoPtr> m_Database;

  // The first record whose object id equals `playRoomID` exactly; null when none does.
  PlayRoomContentInfoPtr GetContentByID(const std::string& playRoomID) const {
    for (const auto& record : m_Database)
      if (record && record->ObjectID() == playRoomID) return record;
    return nullptr;
  }
};

}  // namespace vta
