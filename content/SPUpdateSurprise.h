#pragma once
// Surprise actions on VTDispatcher that the user store handles: an unlock answer (also handled by the
// surprise store) and a changed record of one owned surprise.

#include <memory>
#include <string>

#include "content/SvSurpriseState.h"
#include "framework/App/VTActions.h"

namespace vta {

class ChildSurpriseData;  // services/Child.h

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

}  // namespace vta
