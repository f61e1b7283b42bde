#pragma once
// The older parental number check: three numbers written as words in a sentence, typed digit by digit into
// three single-digit fields. Complete, though no screen of the app uses it now; the parent gate took its
// place.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class InputField;
class RectTransform;
class Text;
}  // namespace engine

namespace vta {

class ParentalControl : public engine::Component {
 public:
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> confirmationText;  // the sentence with the three number words
  engine::Ref<engine::InputField> randomNumber1InputField;
  engine::Ref<engine::InputField> randomNumber2InputField;
  engine::Ref<engine::InputField> randomNumber3InputField;
  engine::Ref<engine::RectTransform> numbersParent;  // shaken after a wrong answer
  float wrongAnswerShakeDuration = 0.5f;
  float wrongAnserShakeStrength = 2.0f;
  int randomNumber1 = 0;
  int randomNumber2 = 0;
  int randomNumber3 = 0;

  bool ValidationComplete() const { return m_ValidationComplete; }

  // Draws three numbers, asks for them and ends once they were typed in order.
  engine::Routine Validate();

  // The word of 1 to 9 in the current language; "" for any other number.
  static std::string NumberWord(int number);

 private:
  void WireFields();
  void OnFieldChanged(int index, const std::string& text);
  void Check();

  bool m_ValidationComplete = false;
  bool m_Wired = false;
};

}  // namespace vta
