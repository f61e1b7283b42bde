#pragma once
// The question panel: draws the stop's question when the question screen comes up, shows its picture (a
// flag kept in the scene, or a downloaded picture), types the question in, sets up the answer buttons and,
// on the right answer, hides the others, shows the success effect, records the answer, rewards a star
// for every fifth right answer of the visit and returns to the globe 4.7 s later.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "geoquiz/PlanetQuizDB.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class Animator;
class AudioClip;
class Image;
class SceneObject;
class Sprite;
class Text;
}  // namespace engine

namespace vta::Planet {

class AnswerRenderer;
class PlanetFlagLoader;

class QuestionRenderer : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  static constexpr int MAX_CHARS = 256;
  static constexpr float MAX_TIME = 10.0f;
  static constexpr const char* RewardReason = "Planet 5 Correct Answers Reward";

  // Set in the scene.
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::Text> m_QuestionText;
  engine::Ref<engine::Text> m_QuestionTextShadow;
  engine::Ref<engine::Image> m_Picture;
  engine::Ref<engine::SceneObject> m_PictureContainer;
  engine::Ref<engine::Image> m_InfoPicture;
  engine::Ref<engine::SceneObject> m_InfoPictureContainer;
  engine::Ref<engine::SceneObject> m_SuccessEffect;
  std::vector<engine::Ref<AnswerRenderer>> m_Answers;
  engine::Ref<PlanetFlagLoader> m_FlagLoader;
  std::shared_ptr<engine::AudioClip> m_QuestionClip;

  void Refresh(Flux::EventPtr refreshEvent) override;

  // Shows the question `time` seconds from now.
  void TriggerShowQuestion(float time, QuestionData data);
  // Hides the panel after `time` seconds, then calls the callback.
  void HideQuestion(float time, std::function<void()> callback);

  // Seconds the question's text takes to type in.
  static float TypingTime(const std::string& text);

  bool ShowingQuestion() const { return m_ShowingQuestion; }
  bool WaitingForImage() const { return m_WaitingForImage; }
  int CorrectAnswersCount() const { return m_CorrectAnswersCount; }
  const std::optional<QuestionData>& Data() const { return m_Data; }

 private:
  engine::Routine ShowQuestion(float time);
  engine::Routine WaitForImage(std::string url);
  engine::Routine Hide(float time, std::function<void()> callback);
  void OnCorrectAnswer(const std::string& id);
  void CancelImageWait();
  void ShowPicture(const std::shared_ptr<engine::Sprite>& sprite);
  void OnTypingComplete();

  std::optional<QuestionData> m_Data;
  bool m_WaitingForImage = false;
  bool m_ShowingQuestion = false;
  int m_CorrectAnswersCount = 0;
  engine::TaskHandle m_ImageWait;
};

}  // namespace vta::Planet
