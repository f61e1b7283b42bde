/*
 * A coroutine asks the question and field events answer it. Validate draws the numbers, shows
 * their words and then waits on m_ValidationComplete. Each typed digit reaches OnFieldChanged,
 * which moves the focus on or, from the third field, calls Check. Check compares the fields and
 * either sets the flag that ends the coroutine or sends the focus back to the first field.
 */
#include "services/parental/ParentalControl.h"

#include <string>

#include "appbase/localization/TextElementExt.h"
#include "engine/anim/Tween.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/events/EventSystem.h"
#include "services/parental/ParentGate.h"
#include "services/parental/ParentalConstants.h"

namespace vta {

namespace {

void Focus(engine::InputField* field) {
  if (!field) return;
  // Without a current event system the selection is skipped, but the field is still activated for
  // typing.
  if (engine::EventSystem* events = engine::EventSystem::Current()) events->SetSelectedGameObject(&field->Object());
  field->ActivateInputField();
}

}  // namespace

std::string ParentalControl::NumberWord(int number) {
  // Narrower than ParentGate::NumberString, which also has a word for 0.
  if (number < 1 || number > 9) return {};
  return ParentGate::NumberString(number);
}

void ParentalControl::WireFields() {
  // Validate calls this on each run; without the flag a second run would add the listeners again
  // and handle each digit twice.
  if (m_Wired) return;
  m_Wired = true;
  engine::Ref<ParentalControl> self(this);
  engine::InputField* fields[] = {randomNumber1InputField.Get(), randomNumber2InputField.Get(),
                                  randomNumber3InputField.Get()};
  for (int i = 0; i < 3; ++i) {
    if (!fields[i]) continue;
    fields[i]->onValueChanged.AddListener([self, i](const std::string& text) {
      if (self) self->OnFieldChanged(i, text);
    });
  }
}

engine::Routine ParentalControl::Validate() {
  WireFields();
  m_ValidationComplete = false;
  // Repeats are allowed here, unlike in the gate, because each number has a field of its own.
  randomNumber1 = engine::Random::Range(1, 9);
  randomNumber2 = engine::Random::Range(1, 9);
  randomNumber3 = engine::Random::Range(1, 9);
  TextElementExt::SetLocalizedText(confirmationText.Get(), ParentalConstants::ParentalGateText, false,
                                   {NumberWord(randomNumber1), NumberWord(randomNumber2), NumberWord(randomNumber3)});
  Focus(randomNumber1InputField.Get());
  while (!m_ValidationComplete) co_yield nullptr;
}

void ParentalControl::OnFieldChanged(int index, const std::string& text) {
  // Check empties the fields itself; those changes must not move the focus or start another check.
  if (text.empty()) return;
  if (index == 0) Focus(randomNumber2InputField.Get());
  else if (index == 1) Focus(randomNumber3InputField.Get());
  else Check();
}

// Compares field by field, so order counts: 3, 7, 3 needs "3", "7", "3", and "7", "3", "3" fails.
// A missing field reads as "" and cannot match.
void ParentalControl::Check() {
  auto textOf = [](const engine::Ref<engine::InputField>& field) { return field ? field->GetText() : std::string(); };
  const bool passed = textOf(randomNumber1InputField) == std::to_string(randomNumber1) &&
                      textOf(randomNumber2InputField) == std::to_string(randomNumber2) &&
                      textOf(randomNumber3InputField) == std::to_string(randomNumber3);
  // Emptied only after the comparison has read them, on success as well as on failure.
  for (auto* field : {randomNumber1InputField.Get(), randomNumber2InputField.Get(), randomNumber3InputField.Get()})
    if (field) field->SetText("");
  if (passed) {
    m_ValidationComplete = true;
    // The answer is in: no field keeps the focus (typing ends in the last one).
    for (auto* field : {randomNumber1InputField.Get(), randomNumber2InputField.Get(), randomNumber3InputField.Get()}) {
      if (!field) continue;
      // The selection is dropped only if it is one of these fields, so a control focused elsewhere
      // keeps it.
      if (engine::EventSystem* events = engine::EventSystem::Current())
        if (events->CurrentSelectedGameObject() == &field->Object()) events->SetSelectedGameObject(nullptr);
      field->DeactivateInputField();
    }
    return;
  }
  if (numbersParent)
    engine::Tween::ShakePosition(*numbersParent, wrongAnswerShakeDuration, {wrongAnserShakeStrength, 0, 0}, 10, 90.0f,
                                 true)
        .SetLink(Object());
  // The numbers are not drawn again after a wrong answer; the same three words stay up for the
  // next try.
  Focus(randomNumber1InputField.Get());
}

}  // namespace vta
