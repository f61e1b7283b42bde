#pragma once
// The quiz's screen: the title, the question panel and one button per answer in random order. It slides
// questions in and out, shows a question's extra information in place of the question, blocks taps while
// anything moves, dispatches the quiz actions from the child's taps and plays the victory sound at the
// end. QuizAnswerControl is one answer button: it reacts to its own tap (the correct answer is
// highlighted and the others vanish; a wrong one shrinks away with a shake of the device) and then tells
// the screen.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/kit/IPoolObject.h"
#include "storygames/quiz/QuizGameStore.h"

namespace engine {
class AudioSource;
class Image;
class LayoutElement;
class ParticleSystem;
class RectTransform;
}  // namespace engine

namespace vta {

class StoryPlayerUIText;

class QuizAnswerControl : public engine::Component, public PoolingSystem::IPoolObject {
 public:
  using QuizCallbackToggle = std::function<void(const QuizAnswerPtr&)>;

  // Set in the template.
  engine::Ref<engine::Image> BackImage;
  engine::Ref<StoryPlayerUIText> AnswerText;
  engine::Ref<engine::ParticleSystem> WrongAnswerParticleSystem, CorrectAnswerOneShotParticleSystem,
      CorrectAnswerRotatingParticleSystem;
  bool ShowCorrectEffect = true;
  engine::Ref<engine::Image> CorrectAnswerImage, WrongAnswerImage;

  const QuizAnswerPtr& Answer() const { return m_answer; }
  bool Validated() const { return m_validated; }
  bool CanClick() const { return m_canClick; }

  void SetData(QuizAnswerPtr answer, std::shared_ptr<engine::Sprite> backSprite, engine::Color correctTint,
               engine::Color wrongTint, engine::Color normalTint, const GameTextAttributes& attributes,
               std::shared_ptr<engine::AudioClip> clip, float minWidth, QuizCallbackToggle callback, bool isRTL);
  void Fade(float fade, float duration);
  void Hide();
  void OnClick();
  void HideOtherAnswers();
  void ToggleActive(bool isActive) { Object().SetActive(isActive); }
  void OnSpawn() override;
  void OnDespawn() override;

 private:
  void ShrinkAndFade(float duration, bool easeOutQuad);
  void ShowMark(engine::Image* mark, bool thenHide);

  engine::Color m_correctTint = engine::Color::White();
  engine::Color m_normalTint = engine::Color::White();
  QuizAnswerPtr m_answer;
  QuizCallbackToggle m_callback;
  bool m_validated = false;
  engine::Ref<engine::RectTransform> m_rect;
  bool m_canClick = true;
  engine::Ref<engine::AudioSource> m_audio;
  engine::Ref<engine::LayoutElement> m_layout;
  engine::Tween m_spin;
};

class QuizGameRenderer : public Flux::FluxStoreRenderer<QuizGameStore> {
 public:
  static constexpr const char* POOL_ITEMS = "Items";
  // Seconds the extra information stays on screen.
  static constexpr float EXTRA_INFO_TIME = 3;
  // Seconds between the correct answer and the next step.
  static constexpr float NEXT_QUESTION_DELAY = 1;

  // Set in the template.
  engine::Ref<engine::Image> m_BackgroundImage;
  std::string m_ItemTemplate;
  engine::Ref<engine::Transform> m_AnswerPanel;
  engine::Ref<StoryPlayerUIText> m_QuizTitle, m_QuizDescription;
  engine::Ref<engine::Image> m_DescPanelImage;
  engine::Ref<engine::SceneObject> m_BlockPanel;
  engine::Ref<engine::LayoutElement> m_QuestionElement, m_AnswerElement;
  engine::Ref<engine::Transform> m_Recycler;

  // The buttons on screen, in display order.
  const std::vector<engine::Ref<QuizAnswerControl>>& Controls() const { return m_ControlList; }
  bool Blocked() const;
  static bool IsRTL();

  void Refresh(Flux::EventPtr refreshEvent) override;
  void OnAssetsLoaded();
  void InitQuiz();
  void OnQuizAnswserToggle(const QuizAnswerPtr& answer);
  void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);
  static void Shuffle(std::vector<QuizAnswerPtr>& list);

  void Start() override;

 private:
  engine::Routine TransitionAnimation(float transitionDelay, float fadeDelay);
  engine::Routine TransitionExtraAnimation(float transitionDelay, float fadeDelay);
  engine::Routine NextQuestion(float delay);
  void SetBlocked(bool blocked);
  void DespawnAll();

  engine::Ref<QuizGameStore> m_store;
  engine::Ref<engine::AudioSource> m_AudioSource;
  std::vector<std::pair<QuizAnswerPtr, bool>> m_AnswerStateList;
  std::vector<engine::Ref<QuizAnswerControl>> m_ControlList;
};

}  // namespace vta
