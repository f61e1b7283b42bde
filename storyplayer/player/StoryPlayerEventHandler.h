#pragma once
// The host's callbacks of a play. Each does nothing until the host sets it; call them through the
// Raise... helpers, which skip an unset callback.

#include <functional>
#include <string>

namespace vta {

class StoryPlayerEventHandler {
 public:
  std::function<void(int pageIndex)> OnPageStartedLoading = [](int) {};
  std::function<void(const std::string& address, const std::string& reason)> OnResourceFailedToLoad =
      [](const std::string&, const std::string&) {};
  std::function<void()> OnOpenAr = [] {};

  void RaisePageStartedLoading(int pageIndex) const {
    if (OnPageStartedLoading) OnPageStartedLoading(pageIndex);
  }
  void RaiseResourceFailedToLoad(const std::string& address, const std::string& reason) const {
    if (OnResourceFailedToLoad) OnResourceFailedToLoad(address, reason);
  }
  void RaiseOpenAr() const {
    if (OnOpenAr) OnOpenAr();
  }
};

}  // namespace vta
