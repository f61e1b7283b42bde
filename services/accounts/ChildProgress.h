#pragma once
// A child's star progress as the previous app generation kept it: the JSON value of the setting
// "avatar_progress_" + child id in the old database (the old guest child is -2).

#include <string>

#include "engine/io/Json.h"

namespace vta {

class ChildProgress {
 public:
  static constexpr const char* S_AVATAR_PROGRESS = "avatar_progress_";

  int m_CurrentStarCount = 0;

  template <class V>
  void Fields(V& v) {
    v("_CurrentStarCount", m_CurrentStarCount);
  }

  // The progress of a child from the old database; an empty record (0 stars) when the setting is missing
  // or its value is not a progress record.
  static ChildProgress Load(int childID);
  // An empty record when the text is not a JSON object.
  static ChildProgress FromJSON(const std::string& text);
  std::string ToJSON() const;
};

}  // namespace vta
