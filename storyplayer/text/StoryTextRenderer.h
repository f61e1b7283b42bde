#pragma once
// Shows one story text (an element's text, the loading text) on its scene object through the player's
// text control: the text in the display language after the text delegate's substitution, the style's
// effective values, best fit only inside an absolute box, centred, and right-to-left handling for Arabic
// and Hebrew.

#include <optional>

#include "engine/core/SceneObject.h"
#include "storyplayer/model/StoryLayout.h"
#include "storyplayer/model/StoryResources.h"

namespace vta {

class StoryPlayerUIText;

class StoryTextRenderer : public engine::Component {
 public:
  // None: nothing to show.
  std::optional<StoryText> Text;
  StoryElementSize TextSize;
  // The control on the same object, added when missing.
  StoryPlayerUIText* m_TextRenderer = nullptr;

  void Awake() override;

  void RenderText(const StoryText& text, StoryElementSize textSize);
  void Render();
  void ClearText();
  // Runs the content step again (a placeholder now stands for something else).
  void ForceTextContentRefresh();

 private:
  StoryPlayerUIText& Control();
  void RenderContent();
};

}  // namespace vta
