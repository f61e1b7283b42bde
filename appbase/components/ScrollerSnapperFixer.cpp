/*
 * Keeps the list's snapping flag down from Start until a drag ends, then either snaps at once or
 * raises the flag again.
 */
#include "appbase/components/ScrollerSnapperFixer.h"

#include "engine/ui/controls/RecyclingListView.h"

namespace vta {

void ScrollerSnapperFixer::Start() {
  m_Scroller = GetComponent<engine::RecyclingListView>();
  if (m_Scroller) m_Scroller->snapping = false;
}

void ScrollerSnapperFixer::OnBeginDrag(engine::PointerEventData& /*eventData*/) {
  if (m_Scroller) m_Scroller->snapping = false;
}

void ScrollerSnapperFixer::OnEndDrag(engine::PointerEventData& /*eventData*/) {
  if (!m_Scroller) return;
  m_Scroller->PrepareForSnapping();
  // Cleared ahead of both branches, so Snap() already finds zero here.
  m_Scroller->prevVelocity = 0;
  if (m_Scroller->snapByPage)
    m_Scroller->Snap();
  else
    m_Scroller->snapping = true;
}

}  // namespace vta
