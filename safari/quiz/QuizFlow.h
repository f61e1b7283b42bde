/*
 * Declares the views and flow states of the quiz and the signals that tie them together. The views
 * know nothing of the flow: an answer's button raises the board's onAnswerClick, the answer raises
 * onAnimationComplete, and the popup's button raises onIntroPopupConfirmed, while the states
 * connect to these and decide what follows. States that use the quiz view look it up again on
 * entry and keep references to its parts. They do not refer to each other; what they share is the
 * view, QuizManager and the stored question index.
 */
#pragma once
// The quiz as the child plays it: the quiz view with its board (question, species picture, answer
// buttons), the intro popup and the progress dots, and the flow states that lead through the questions.
// A question is spoken when it has a voice, its answers appear one by one, the child taps answers until
// the correct one is found, and after the last question the quiz closes and its end timeline plays.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "studiokit/flow/FSM_Base.h"
#include "studiokit/flow/FSM_PlayableAnimation.h"
#include "studiokit/ui/Popup.h"
#include "studiokit/ui/UIObject.h"
#include "studiokit/ui/UIView.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RawImage;
class RectTransform;
}  // namespace engine

namespace Tessant::StudioKit::Localization {
class LocalizerTextPro;
}

// Declared out here because DotCounter lives in the global namespace; the same line inside the
// namespace below would declare a different class.
class DotCounter;

namespace Tessant::PellowMiniSafari {

// The forward declaration is enough for this header, even for the by-value parameter of
// ShowAnswersTask. Code that calls or defines that function needs the full type.
struct QuizDataQuestion;
class QuizManager;

// One answer on the board. UpdateQuestion creates a fresh view for each answer and destroys the
// old ones with the next question, so a pointer to one should not be kept beyond its question.
class AnswerView : public StudioKit::Safari::UIObject {
 public:
  engine::Ref<StudioKit::Localization::LocalizerTextPro> text;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Animator> animator;
  // Set as soon as the answer is judged, before its animation ends. FSM_Quiz reads it to keep
  // wrong answers that were already tried disabled.
  bool revealed = false;
  // Raised with the view itself when the animation of SetCorrect or SetWrong is over, or when
  // there is no animator to wait for.
  engine::Signal<AnswerView*> onAnimationComplete;

  StudioKit::Localization::LocalizerTextPro* Text() const { return text.Get(); }
  engine::Button* Button() const { return button.Get(); }
  void SetButton(engine::Button* b) { button = engine::Ref<engine::Button>(b); }

  void Start() override;
  void SetCorrect();
  void SetWrong();
  bool IsRevealed() const { return revealed; }
  void AnimationComplete() { onAnimationComplete(this); }

 private:
  engine::Routine WaitAnimationTask();
  // Handle of the running wait, kept so that a new animation can stop the previous wait before
  // starting its own.
  engine::TaskHandle m_wait;
};

// Holds the question on screen and its answer views. UpdateQuestion has to come before
// ShowAnswersTask, which unrolls the views that UpdateQuestion listed.
class QuizBoard : public StudioKit::Safari::UIObject {
 public:
  int questionCount = 5;
  engine::Ref<StudioKit::Localization::LocalizerTextPro> questionText;
  engine::Ref<engine::Image> questionImage;
  engine::Ref<engine::Transform> answerRoot;
  // Template instantiated once per answer under answerRoot. Its object must carry an AnswerView,
  // otherwise the answer is skipped.
  std::string answerTemplate;
  // Seconds between one answer and the next while they unroll.
  float unrollAnswerTime = 0.2f;
  engine::Signal<AnswerView*> onAnswerClick;
  // In the order of the question's answers, which is also the order they unroll in. Entries are
  // references, so users test each one before touching it.
  std::vector<engine::Ref<AnswerView>> answerViewList;
  // Null when the question flags no answer as correct; with several flagged, the last one.
  engine::Ref<AnswerView> correctAnswerView;

  // Puts a question on the board; `sprite` names the species' picture (empty: none).
  void UpdateQuestion(const QuizDataQuestion& question, const std::string& sprite);
  // The question is copied into the coroutine, which outlives the call. Start it through
  // StartCoroutine, as ShowAnswers does; calling it alone only creates the routine.
  engine::Routine ShowAnswersTask(QuizDataQuestion question);
  void ShowAnswers(const QuizDataQuestion& question);
  void OnAnswerClick(AnswerView* answerView) { onAnswerClick(answerView); }

  AnswerView* GetCorrectAnswerView() const { return correctAnswerView.Get(); }
  const std::vector<engine::Ref<AnswerView>>& GetAnswerViewList() const { return answerViewList; }
  engine::Image* GetQuestionImage() const { return questionImage.Get(); }
  StudioKit::Localization::LocalizerTextPro* GetQuestionText() const { return questionText.Get(); }
};

// Root of the quiz screen and the single place from which the states reach the board, dots, popup
// and next button. Each getter can return null, so the states check before use.
class QuizUI : public StudioKit::UIView {
 public:
  engine::Ref<QuizBoard> quizBoard;
  engine::Ref<DotCounter> dotCounter;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<StudioKit::Safari::Popup> introPopup;
  engine::Signal<> onIntroPopupConfirmed;

  void ExtendStart() override;
  void OnIntroPopup() { onIntroPopupConfirmed(); }

  QuizBoard* GetQuizBoard() const { return quizBoard.Get(); }
  DotCounter* GetDotCounter() const { return dotCounter.Get(); }
  engine::Button* GetNextButton() const { return nextButton.Get(); }
  StudioKit::Safari::Popup* GetIntroPopup() const { return introPopup.Get(); }
};

// Starts the background music and then branches at once: to the quiz when one is pending,
// otherwise along the default transition.
class FSM_IncompleteQuizCheck : public StudioKit::Safari::FSM_Base {
 public:
  int index = 0;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

class FSM_QuizIntroPopup : public StudioKit::Safari::FSM_Base {
 public:
  engine::Ref<QuizUI> quizUI;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 private:
  // Lives from entry until the confirmation or the exit, whichever comes first.
  engine::Connection m_confirm;
};

// Prepares the manager, the dots and the first question while the intro animation of the base
// class plays.
class FSM_Intro_Quiz : public StudioKit::Safari::FSM_PlayableAnimation {
 public:
  engine::Ref<QuizUI> quizUI;
  engine::Ref<QuizBoard> quizBoard;
  engine::Ref<QuizManager> quizManager;
  engine::Ref<DotCounter> dotCounter;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

// The question's text and picture elements, looked up once per state and kept.
struct QuestionElements {
  // The picture is the UIObject on the image's parent, not on the image itself.
  engine::Ref<StudioKit::Safari::UIObject> text, picture;
  void LookUp(QuizBoard& board);
};

// Brings in the question text and picture, and moves on when the text has finished showing.
class FSM_ShowQuestion : public StudioKit::Safari::FSM_Base {
 public:
  engine::Ref<QuizUI> quizUI;
  engine::Ref<QuizBoard> quizBoard;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 private:
  QuestionElements m_elements;
  // True between entry and exit. The callback handed to the text checks it, since it may run after
  // the state was left.
  bool m_active = false;
  void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) override { m_active = false; }
};

// Takes taps until the correct answer is found. Each tap locks the buttons, plays the answer's
// animation and continues in AfterAnswer.
class FSM_Quiz : public StudioKit::Safari::FSM_Base {
 public:
  engine::Ref<QuizUI> quizUI;
  engine::Ref<QuizManager> quizManager;
  engine::Ref<QuizBoard> quizBoard;
  engine::Ref<DotCounter> dotCounter;
  // Position of the current question, taken from the persistent data on entry. It only serves to
  // tell whether another question follows; QuizManager keeps its own index.
  int index = 0;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

  void HideQuestion() { SetTrigger(FSM_Triggers_NextQuestion()); }
  void NextState() { TriggerDefaultTransition(); }
  void OnQuizEnd() { m_answerClick.Disconnect(); }
  void OnQuestionHidden();

 private:
  static int FSM_Triggers_NextQuestion();
  void OnAnswerClick(AnswerView* view);
  void AfterAnswer(AnswerView* view, bool correct);
  // The first listens to taps for as long as the state is active; the second exists only from a
  // tap to the end of that answer's animation.
  engine::Connection m_answerClick, m_afterAnswer;
  bool m_active = false;
};

// Takes the old question away, then advances the manager and the dots and fills the board with the
// next question while the text is hidden.
class FSM_HideQuestion : public StudioKit::Safari::FSM_Base {
 public:
  engine::Ref<QuizUI> quizUI;
  engine::Ref<QuizManager> quizManager;
  engine::Ref<QuizBoard> quizBoard;
  engine::Ref<DotCounter> dotCounter;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 private:
  QuestionElements m_elements;
  bool m_active = false;
  void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) override { m_active = false; }
};

class FSM_End_Quiz : public StudioKit::Safari::FSM_PlayableAnimation {
 public:
  engine::Ref<QuizUI> quizUI;
  engine::Ref<engine::Button> nextButton;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

// A feedback panel of the module that no code uses.
class FeedbackUI : public engine::Component {
 public:
  engine::Ref<StudioKit::Safari::UIObject> feedbackPanel;
  engine::Ref<engine::RectTransform> gameAreaBounding;
  engine::Ref<StudioKit::Localization::LocalizerTextPro> reason;
  engine::Ref<engine::RawImage> shotBackgroundImage, shotImage;
  engine::Ref<engine::Image> okImage, noImage;
  // Seconds the fade task runs in total: the first half at full opacity, the second half fading
  // out.
  float feedbackTime = 2.0f;
  engine::Ref<engine::Animator> shutterAnimator;
  engine::Signal<> onFeedbackHidden;

  void ShowFeedback(bool ok);
  void ShowFeedback();
  void HideFeedback();
  void SetReason(const std::string& text);
  float GetFeedbackTime() const { return feedbackTime; }
  engine::Routine ShowFeedbackTask(engine::RectTransform* rect, engine::CanvasGroup* group);
};

}  // namespace Tessant::PellowMiniSafari
