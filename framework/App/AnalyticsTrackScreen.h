/*
 * Holds a screen name and texts keyed by an integer index, filled through setters that return the
 * same object so calls can be chained.
 */
#pragma once
// An analytics screen view with its custom dimensions.

#include <map>
#include <string>

namespace vta {

class AnalyticsTrackScreen {
 public:
  std::string ScreenName;
  std::map<int, std::string> CustomDimensions;

  AnalyticsTrackScreen& SetScreenName(std::string screenName) {
    ScreenName = std::move(screenName);
    return *this;
  }
  // Setting an index again replaces its earlier text.
  AnalyticsTrackScreen& SetCustomDimension(int index, std::string text) {
    CustomDimensions[index] = std::move(text);
    return *this;
  }
  const std::map<int, std::string>& GetCustomDimensions() const { return CustomDimensions; }
};

}  // namespace vta
