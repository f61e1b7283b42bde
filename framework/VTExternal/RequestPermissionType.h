#pragma once
// The device permissions a content module may ask its host for.

namespace VTExternal {

enum class RequestPermissionType : int { Camera = 0, Micro = 1, ExternalStorage = 2 };

}  // namespace VTExternal
