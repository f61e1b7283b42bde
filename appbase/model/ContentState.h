#pragma once
// Whether a content module can open.

namespace vta {

enum class ContentState : int {
  // Not yet computed. (The member keeps the name the rest of the app uses.)
  Unkown = 0,
  Ready = 1,
  // A newer asset build exists for this code version.
  OutdatedAssetVersion = 2,
  // The server lists it but no bundle is on the device.
  LocalContentMissing = 3,
  // Not in this country, or not listed by the server.
  Unavailable = 4,
};

}  // namespace vta
