#pragma once
// Scene-settable tables of avatar models, by avatar kind: resource names, and object templates. The avatar
// itself is taken from the app's avatar service, so SurpriseLand reads neither.

#include <string>

#include "framework/Toolkit/containers/VTDictionary.h"
#include "services/accounts/AvatarModelType.h"

namespace vta {

class SLAvatarDict : public VTDictionary<AvatarModelType, std::string> {};
// Avatar kind -> object template path.
class SLAvatarDictEditor : public VTDictionary<AvatarModelType, std::string> {};

}  // namespace vta
