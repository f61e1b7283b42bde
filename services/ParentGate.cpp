/*
 * Shows the gate panel and reports the outcome through one of two stored callbacks. Cancel and
 * Succeed both end in Close, which ignores repeats until ShowGate rearms it.
 */
#include "services/ParentGate.h"

#include "engine/SceneObject.h"

namespace vta {

void ParentGate::Initialize() {
  if (m_Root) m_Root->SetActive(false);
}

void ParentGate::ShowGate(std::function<void()> onSuccess, std::function<void()> onCanceled,
                          const std::string& messageKey) {
  m_OnSuccess = std::move(onSuccess);
  m_OnCanceled = std::move(onCanceled);
  m_MessageKey = messageKey;
  m_Closing = false;
  if (m_Root) m_Root->SetActive(true);
}

bool ParentGate::Active() {
  // Checked first so that asking never reaches Instance() while no gate exists.
  if (!HasInstance()) return false;
  ParentGate* gate = Instance();
  return gate && gate->m_Root && gate->m_Root->ActiveInHierarchy();
}

void ParentGate::Cancel() { Close(false); }

void ParentGate::Succeed() { Close(true); }

void ParentGate::Close(bool success) {
  if (m_Closing) return;
  m_Closing = true;
  // The chosen callback moves to a local and runs last, once the members are cleared and the panel
  // is hidden.
  auto callback = success ? std::move(m_OnSuccess) : std::move(m_OnCanceled);
  m_OnSuccess = nullptr;
  m_OnCanceled = nullptr;
  if (m_Root) m_Root->SetActive(false);
  engine::Destroy(&Object());
  if (callback) callback();
}

}  // namespace vta
