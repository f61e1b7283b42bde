#pragma once
// An analytics event (category, action, label and an optional value) with its custom dimensions.

#include <map>
#include <optional>
#include <string>

namespace vta {

class AnalyticsTrackEvent {
 public:
  std::string Category;
  std::string Action;
  std::string Label;
  std::optional<int> Value;
  std::map<int, std::string> CustomDimensions;

  // Chaining setters: each returns the record.
  AnalyticsTrackEvent& SetEventCategory(std::string category) {
    Category = std::move(category);
    return *this;
  }
  AnalyticsTrackEvent& SetEventAction(std::string action) {
    Action = std::move(action);
    return *this;
  }
  AnalyticsTrackEvent& SetEventLabel(std::string label) {
    Label = std::move(label);
    return *this;
  }
  AnalyticsTrackEvent& SetEventValue(std::optional<int> value) {
    Value = value;
    return *this;
  }
  AnalyticsTrackEvent& SetCustomDimension(int index, std::string text) {
    CustomDimensions[index] = std::move(text);
    return *this;
  }
  const std::string& GetEventLabel() const { return Label; }
};

}  // namespace vta
