#pragma once
// One answer button of the question panel, driven by the panel.

#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "geoquiz/PlanetQuizDB.h"

namespace engine {
class Animator;
class AudioClip;
class Button;
class Text;
}  // namespace engine

namespace vta::Planet {

class PlanetMascotRenderer;

class AnswerRenderer : public engine::Component {
 public:
  // Set in the scene; the button sits on the animator's object.
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::Button> m_Button;
  engine::Ref<engine::Text> m_Text;
  engine::Ref<engine::Text> m_TextShadow;
  engine::Ref<PlanetMascotRenderer> m_Mascot;
  std::shared_ptr<engine::AudioClip> m_CorrectClip;
  std::shared_ptr<engine::AudioClip> m_WrongClip;

  void Start() override;

  // Shows the answer; the button becomes pressable 1.5 s (and one frame) later.
  void SetupAnswer(const Answer& answer);
  // Empties both texts and forgets the answer.
  void ClearText();
  // The button's press: tells the store, plays the answer's sound and moves the mascot.
  void PickAnswer();
  // Makes the button unpressable and plays its disabled look.
  void HideAnswer();

  const std::optional<Answer>& CurrentAnswer() const { return m_Answer; }
  bool Pressable() const;

 private:
  void SetPressable(bool pressable);
  std::optional<Answer> m_Answer;
};

}  // namespace vta::Planet
