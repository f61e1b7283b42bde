/*
 * Runs one question from showing to destruction. ShowGate stores the callbacks and draws the
 * numbers; the buttons then report to SetNumber, which calls Validate once three are on. A wrong
 * set switches the buttons off and draws again, while a right one or Cancel starts Close, which
 * waits for the hide animation. Close and Succeed both end in Finish, which runs the matching
 * callback and destroys the object. m_Closing is set before either path starts, so a gate finishes
 * only once.
 */
#include "services/parental/ParentGate.h"

#include <algorithm>
#include <memory>

#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/parental/ParentalConstants.h"

namespace vta {

// ---- number button ---------------------------------------------------------------------------------------

bool ParentGateButton::IsOn() const { return m_TButton && m_TButton->IsOn(); }

void ParentGateButton::Reset() {
  // The flag is up only around SetIsOn: OnValueChanged still swaps the images but does not report
  // the change to the gate.
  m_Reset = true;
  if (m_TButton) m_TButton->SetIsOn(false);
  m_Reset = false;
}

void ParentGateButton::OnEnable() {
  // The listener is added only when the toggle is first found, so enabling the button again does
  // not make one tap count twice. If no toggle was found, the next enable looks again.
  if (!m_TButton) {
    m_TButton = GetComponent<engine::Toggle>();
    if (m_TButton) {
      engine::Ref<ParentGateButton> self(this);
      m_TButton->onValueChanged.AddListener([self](bool on) {
        if (self) self->OnValueChanged(on);
      });
    }
  }
  if (!m_TButton) return;
  m_TButton->SetIsOn(false);
  // The look follows the toggle also when it was off already.
  if (ImageOn) ImageOn->SetActive(false);
  if (ImageOff) ImageOff->SetActive(true);
}

void ParentGateButton::OnValueChanged(bool on) {
  if (ImageOn) ImageOn->SetActive(on);
  if (ImageOff) ImageOff->SetActive(!on);
  if (!m_Reset) OnToggle.Invoke();
}

// ---- gate ---------------------------------------------------------------------------------------------

int ParentGate::S_HiddenState() {
  // A function-local static, so the name is hashed on the first call only.
  static const int hash = engine::Animator::StringToHash("Parental_control_Hidden");
  return hash;
}

void ParentGate::Start() {
  TextElementExt::SetLocalizedText(m_TitleText.Get(), ParentalConstants::ParentalGateHeader);
  TextElementExt::SetLocalizedText(m_SubTitleText.Get(), ParentalConstants::ParentalGateText);
}

void ParentGate::ShowGate(std::function<void()> onSuccess, std::function<void()> onCanceled,
                          const std::string& messageKey) {
  if (m_Root) m_Root->SetActive(true);
  m_OnSuccess = std::move(onSuccess);
  m_OnCanceled = std::move(onCanceled);

  if (messageKey.empty()) {
    if (m_MessageContainer) m_MessageContainer->SetActive(false);
  } else {
    if (m_MessageContainer) m_MessageContainer->SetActive(true);
    TextElementExt::SetLocalizedText(m_Message.Get(), messageKey);
  }

  VTDispatcher::Instance().Dispatch(std::make_shared<VTParentGateOpen>());

  // Empties the old words first, so a field beyond the three drawn numbers shows nothing.
  for (auto& field : m_NumberFields)
    if (field) field->text.clear();
  GenNumbers();
}

bool ParentGate::Active() {
  // Asked before Instance(), so that a mere query does not go on to fetch a gate when there is
  // none.
  if (!HasInstance()) return false;
  ParentGate* gate = Instance();
  return gate && gate->m_Root && gate->m_Root->ActiveSelf();
}

// Draws until three different numbers are found: 4, 4, 7, 2 gives 4, 7, 2. They must differ
// because a button can be entered only once, so a repeated number could not be answered twice. A
// number without a text field is still drawn and still counts.
void ParentGate::GenNumbers() {
  m_GeneratedNumbers.clear();
  while (m_GeneratedNumbers.size() < 3) {
    const int number = engine::Random::Range(1, 9);
    if (std::find(m_GeneratedNumbers.begin(), m_GeneratedNumbers.end(), number) != m_GeneratedNumbers.end())
      continue;
    const size_t index = m_GeneratedNumbers.size();
    m_GeneratedNumbers.push_back(number);
    if (index < m_NumberFields.size())
      TextElementExt::SetLocalizedTextLiteral(m_NumberFields[index].Get(), NumberString(number));
  }
}

std::string ParentGate::NumberString(int number) {
  // The position in this table is the digit itself, so the order of the entries must not change.
  static const char* const keys[] = {
      ParentalConstants::ParentalGateNumberZero,  ParentalConstants::ParentalGateNumberOne,
      ParentalConstants::ParentalGateNumberTwo,   ParentalConstants::ParentalGateNumberThree,
      ParentalConstants::ParentalGateNumberFour,  ParentalConstants::ParentalGateNumberFive,
      ParentalConstants::ParentalGateNumberSix,   ParentalConstants::ParentalGateNumberSeven,
      ParentalConstants::ParentalGateNumberEight, ParentalConstants::ParentalGateNumberNine,
  };
  if (number < 0 || number > 9) return {};
  VTLanguageManager* language = VTLanguageManager::Instance();
  return language ? language->GetTextValue(keys[number]) : std::string();
}

// Keeps m_EnteredNumbers in step with the toggles: switching on adds the button unless it is
// listed already, switching off removes it. Switching on 4, 7, then 4 off, then 2 and 9 leaves 7,
// 2, 9, and the check runs at the 9.
void ParentGate::SetNumber(ParentGateButton* button) {
  if (!button || m_Closing) return;
  auto entered = std::find_if(m_EnteredNumbers.begin(), m_EnteredNumbers.end(),
                              [button](const engine::Ref<ParentGateButton>& b) { return b.Get() == button; });
  if (button->IsOn()) {
    if (entered != m_EnteredNumbers.end()) return;
    m_EnteredNumbers.emplace_back(button);
    if (m_EnteredNumbers.size() == 3) Validate();
  } else if (entered != m_EnteredNumbers.end()) {
    m_EnteredNumbers.erase(entered);
  }
}

// Tests membership only, so the order of the taps does not matter: with 4, 7, 2 drawn, the buttons
// 2, 4, 7 pass and 2, 4, 5 fail at the 5. A button that no longer exists fails the check too.
void ParentGate::Validate() {
  m_IsValid = true;
  for (auto& button : m_EnteredNumbers) {
    if (!button || std::find(m_GeneratedNumbers.begin(), m_GeneratedNumbers.end(), button->Number) ==
                       m_GeneratedNumbers.end()) {
      m_IsValid = false;
      break;
    }
  }
  if (m_IsValid) {
    // Set before the coroutine starts, so taps and Cancel are ignored while the hide animation
    // plays.
    m_Closing = true;
    StartCoroutine(Close(true));
    return;
  }
  // Reset() raises no OnToggle, so the list is not changed while it is walked.
  for (auto& button : m_EnteredNumbers)
    if (button) button->Reset();
  m_EnteredNumbers.clear();
  if (m_GateRect)
    engine::Tween::ShakePosition(*m_GateRect, m_WrongShakeDuration, {m_WrongShakeStrength, 0, 0}, 10, 90.0f, true)
        .SetLink(Object());
  // New numbers after each wrong answer, so what was learned from one try does not help with the
  // next.
  GenNumbers();
}

void ParentGate::Cancel() {
  if (m_Closing) return;
  m_IsValid = false;
  m_Closing = true;
  StartCoroutine(Close(false));
}

void ParentGate::Succeed() {
  if (m_Closing) return;
  m_IsValid = true;
  m_Closing = true;
  Finish(true);
}

engine::Routine ParentGate::Close(bool success) {
  if (m_GateAnimator) m_GateAnimator->SetBool("Hidden", true);
  // Lets one frame pass after the bool is set before the animator's state is read.
  co_yield nullptr;
  // An animator that cannot play (missing, switched off, or without the hidden state) would hold the gate
  // open for ever; the gate then closes without waiting.
  auto canReachHidden = [this] {
    // Evaluated again on each frame, so an animator that is switched off or disappears during the
    // wait also ends it. It also guards the pointer used in the loop condition.
    return m_GateAnimator && m_GateAnimator->Enabled() && m_GateAnimator->Object().ActiveInHierarchy() &&
           m_GateAnimator->HasState(0, S_HiddenState());
  };
  while (canReachHidden() && m_GateAnimator->GetCurrentAnimatorStateInfo(0).shortNameHash != S_HiddenState())
    co_yield nullptr;
  Finish(success);
}

void ParentGate::Finish(bool success) {
  // The panel goes off before the callback runs, so Active() is already false for whatever the
  // callback does.
  if (m_Root) m_Root->SetActive(false);
  // Only the callback for this outcome is taken out. Both members are then set to null, because a
  // moved-from std::function is left in an unspecified state.
  auto callback = success ? std::move(m_OnSuccess) : std::move(m_OnCanceled);
  m_OnSuccess = nullptr;
  m_OnCanceled = nullptr;
  if (callback) callback();
  engine::Destroy(&Object());
}

}  // namespace vta
