/*
 * Keeps the star count on screen and picks the animator trigger that matches each change.
 */
#include "surpriseland/screens/SLStarView.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"

namespace vta {

void SLStarView::Show() {
  if (m_StarCountText) m_StarCountText->text = std::to_string(m_Stars);
}

void SLStarView::Init(int stars) {
  m_Stars = stars;
  Show();
}

// A change of 9 triggers Add_01 and one of 10 triggers Add_02; no change triggers nothing, but the
// text is still written.
void SLStarView::UpdateStars(int stars) {
  const int change = stars - m_Stars;
  const char* trigger = nullptr;
  if (change > 0) trigger = change < LargeChange ? "Add_01" : "Add_02";
  else if (change < 0) trigger = -change < LargeChange ? "Subtract_01" : "Subtract_02";
  if (trigger && m_Animator && m_Animator->HasParameter(trigger)) m_Animator->SetTrigger(trigger);
  m_Stars = stars;
  Show();
}

}  // namespace vta
