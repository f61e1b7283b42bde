#pragma once
// What the child has open now: the content shown and the app service over it (null for none). The
// navigation store above keeps them and names the function that reads them; the layers below it (the
// content manager, the analytics, the dashboard) ask here.

#include <any>
#include <memory>

namespace vta {

class ContentInfo;
class AppServiceInfo;

struct OpenNow {
  std::shared_ptr<ContentInfo> Content;
  std::shared_ptr<AppServiceInfo> Service;
};

using OpenNowSource = OpenNow (*)();

// Empty until the navigation has named its source.
OpenNow WhatIsOpen();
// The payload handed to the content's scene (its ContentInfo::Payload); empty with no content open.
std::any OpenContentPayload();
void SetOpenNowSource(OpenNowSource source);

}  // namespace vta
