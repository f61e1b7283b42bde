#pragma once
// The story player's text control. It stores the text as given; what it draws is that text, except for
// right-to-left text, which it breaks into the lines it lays out at its current size and gives its
// letter forms (StoryTextUtils::RtlFix), line by line, so each drawn line is shaped on its own. The
// shaped text is kept for the stored text and the lines it was laid out in, so a text drawn every frame
// (a letter-by-letter reveal rebuilds its mesh each frame) is shaped once, and again when either changes.

#include <string>
#include <vector>

#include "engine/ui/Text.h"

namespace vta {

class StoryPlayerUIText : public engine::Text {
 public:
  static constexpr char LINE_ENDING = '\n';

  bool IsRTL = false;

  // The stored text (the control's own `text`).
  const std::string& BaseText() const { return text; }
  // What the control draws (see above).
  std::string DisplayedText() const override;
  bool AddMeshKey(engine::MeshKey& key) const override;

 private:
  // The last right-to-left text shaped, and what it was shaped from.
  mutable std::string m_shapedFrom;
  mutable std::vector<int> m_shapedLines;
  mutable std::string m_shaped;
  mutable bool m_hasShaped = false;
};

}  // namespace vta
