#pragma once
// What a content module learns of its host when it starts. The host builds a fresh record for every
// GetAppContext call, so a module may change its copy freely.

#include <optional>
#include <string>

#include "framework/VTExternal/HostObject.h"

namespace VTExternal {

struct VTAppContextData {
  // The device's language code.
  std::string LanguageCode;
  // The current user's country code, as the module's content expects it.
  std::string CountryCode;
  // The device id.
  std::string DeviceUDID;
  // The current user's id (-1 for the local guest).
  int ParentID = 0;
  int ChildID = 0;
  // The current child's age in years.
  int ChildAge = 0;
  std::string ChildName;
  std::string ChildPortrait;
  std::string Gender;
  // The folder where the module keeps its files on the device.
  std::string ContentSavePath;
  // The QR code that opened the module; none when it was opened otherwise.
  std::optional<std::string> ScannedQRCode;
  // The opening payload of the active content (empty for none).
  HostObject Payload;
  // The game data the module handed back last time for the current child.
  std::string GameData;
};

}  // namespace VTExternal
