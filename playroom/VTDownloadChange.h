#pragma once
// The download panel reports each step of a content download. Play-room store [2], analytics store [8].

#include <string>

#include "framework/App/VTActions.h"

namespace vta {

class VTDownloadChange : public VTAction {
 public:
  enum class DownloadState : int { Start = 0, Success = 1, Cancel = 2, Fail = 3 };

  VTDownloadChange() = default;
  VTDownloadChange(DownloadState state, std::string itemName) : State(state), ItemName(std::move(itemName)) {}
  DownloadState State = DownloadState::Start;
  // The content's analytics screen name.
  std::string ItemName;
};

}  // namespace vta
