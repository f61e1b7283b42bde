/*
 * Checks the tag of whatever enters the trigger and, for the avatar, dispatches an SLLoadIsland
 * with this bridge's island type.
 */
#include "surpriseland/island/SLBridgeTrigger.h"

#include "engine/space/Collider.h"
#include "framework/App/VTDispatcher.h"
#include "surpriseland/SLActions.h"

namespace vta {

void SLBridgeTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.Object().CompareTag(m_AvatarTag)) return;
  VTDispatcher::Instance().Dispatch(std::make_shared<SLLoadIsland>(m_IslandType));
}

}  // namespace vta
