#pragma once
// How a content module is delivered.

namespace vta {

enum class ContentBootType : int {
  // Its scene or bundle ships with the app and is never downloaded.
  Static = 0,
  // Ships with the app; a newer asset version may be downloaded over it.
  Preloaded = 1,
  // Used from the app only when a current copy ships with it, otherwise downloaded.
  Downloadable = 2,
};

}  // namespace vta
