#pragma once
// A saved record with a lock: the base of a studio game's lockable contents (an instrument, a sticker,
// a species, a level). The game names its own class, so its stored class name stays its own:
//
//   class LockableContent : public StudioKit::LockableRecord<LockableContent> {
//    public:
//     static constexpr const char* FullClassName = "Tessant.MyGame.LockableContent";
//     using LockableRecord::LockableRecord;
//   };

#include <string>

#include "studiokit/save/SaveLoadData.h"

namespace Tessant::StudioKit {

template <class Derived>
class LockableRecord : public SaveLoadRecord<Derived> {
 public:
  using SaveLoadRecord<Derived>::SaveLoadRecord;
  LockableRecord() : SaveLoadRecord<Derived>(std::string()) {}

  bool unlocked = false;
  VTA_FIELDS(unlocked)

  bool Unlocked() const { return unlocked; }
  void SetUnlocked(bool value) { unlocked = value; }
};

}  // namespace Tessant::StudioKit
