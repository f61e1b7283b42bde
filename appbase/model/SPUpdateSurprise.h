#pragma once
// Surprise actions and events on VTDispatcher: an unlock answer (surprise store and user store), a changed
// record of one owned surprise (user store), the download and load requests of the surprise store and the
// results it emits.

#include <memory>
#include <string>

#include "appbase/model/SvSurpriseState.h"
#include "framework/App/VTActions.h"

namespace vta {

class ChildSurpriseData;   // services/Child.h
class SurpriseLoadResult;  // content/SurpriseLoadResult.h

// A surprise answer arrived: a State of 0 or more means the current child owns SurpriseID from now on.
// Surprise store [4], user store [3].
class SPUpdateSurprise : public VTAction {
 public:
  SPUpdateSurprise() = default;
  SPUpdateSurprise(std::shared_ptr<SvSurpriseState> surpriseState, std::string invalidQRCode)
      : SurpriseState(std::move(surpriseState)), InvalidQRCode(std::move(invalidQRCode)) {}
  std::shared_ptr<SvSurpriseState> SurpriseState;
  // The scanned code, or empty.
  std::string InvalidQRCode;
};

// The child's record of one owned surprise changed. User store [3] only.
class SPUpdateSurpriseData : public VTAction {
 public:
  SPUpdateSurpriseData() = default;
  SPUpdateSurpriseData(int surpriseID, std::shared_ptr<ChildSurpriseData> childData)
      : SurpriseID(surpriseID), ChildData(std::move(childData)) {}
  int SurpriseID = 0;
  std::shared_ptr<ChildSurpriseData> ChildData;
};

// Fetch a surprise's model, thumbnail and game assets. Surprise store [4].
class SPDownloadRequest : public VTAction {
 public:
  SPDownloadRequest() = default;
  explicit SPDownloadRequest(int surpriseID) : SurpriseID(surpriseID) {}
  int SurpriseID = 0;
};

// Load a downloaded surprise with its game assets. Surprise store [4].
class SPGameRequestLoad : public VTAction {
 public:
  SPGameRequestLoad() = default;
  explicit SPGameRequestLoad(int surpriseID) : SurpriseID(surpriseID) {}
  int SurpriseID = 0;
};

// Emitted by the surprise store once a download ended.
class SPDownloadSurpriseResult : public Flux::IFluxEvent {
 public:
  SPDownloadSurpriseResult() = default;
  SPDownloadSurpriseResult(int surpriseID, bool success) : SurpriseID(surpriseID), Success(success) {}
  int SurpriseID = 0;
  bool Success = false;
};

// Emitted by the surprise store once a load ended; LoadResult is none on failure.
class SPLoadResult : public Flux::IFluxEvent {
 public:
  SPLoadResult() = default;
  SPLoadResult(bool success, int surpriseID) : Success(success), SurpriseID(surpriseID) {}
  bool Success = false;
  int SurpriseID = 0;
  std::shared_ptr<SurpriseLoadResult> LoadResult;
};

}  // namespace vta
