#pragma once
// What the launcher hands an app service when it opens it: the camera and video services each have their
// own form of it (appbase/model/CamServiceContext.h, video/VideoServiceContext.h). The service reads it from
// its AppServiceInfo when its scene starts.

namespace vta {

class IAppServiceContext {
 public:
  virtual ~IAppServiceContext() = default;
};

}  // namespace vta
