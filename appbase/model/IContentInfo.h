/*
 * Declares getters only, so code holding this interface can read a module's description but not
 * change it through these methods.
 */
#pragma once
// The read-only view of a content module's description.

#include <string>
#include <vector>

#include "appbase/model/ContentBootType.h"
#include "framework/App/ContentType.h"
#include "engine/device/screen/ScreenOrientation.h"
#include "framework/VTExternal/RequestPermissionType.h"

namespace vta {

class IContentInfo {
 public:
  virtual ~IContentInfo() = default;
  virtual int ContentID() const = 0;
  // The type is written with vta:: because the method of the same name hides it inside the class.
  virtual vta::ContentType ContentType() const = 0;
  virtual vta::ContentBootType ContentBootType() const = 0;
  // Returned by reference, as are the other strings and the QR list, so an implementation must
  // return stored members, not temporaries.
  virtual const std::string& BundleName() const = 0;
  virtual const std::string& EntrySceneName() const = 0;
  virtual const std::string& AnalyticsScreenName() const = 0;
  virtual engine::ScreenOrientation ScreenOrientation() const = 0;
  virtual bool RequiresPermission() const = 0;
  virtual VTExternal::RequestPermissionType DevicePermission() const = 0;
  virtual const std::vector<std::string>& QRList() const = 0;
  virtual int CodeVersion() const = 0;
  virtual int AssetVersion() const = 0;
  virtual bool CanUpdate() const = 0;
  virtual bool AlwaysAvailable() const = 0;
  virtual bool LoadingPersistsOnStart() const = 0;
};

}  // namespace vta
