/*
 * Drives the quiz from the check for a pending one to its end state. The states that need the quiz
 * view fetch it on entry, with its board and dots, and take the questions from QuizManager.
 * UpdateQuestion builds the answer views, ShowAnswersTask speaks the question and unrolls them,
 * and a tap travels from the button through the board's signal to FSM_Quiz, which judges it and
 * waits for the answer's animation. FSM_Intro_Quiz has to run QuizManager::Init before a later
 * state asks for a question. Progress passes between states through the index in the persistent
 * data, which GetNextQuestion writes and FSM_Quiz reads.
 */
#include "safari/quiz/QuizFlow.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/app/AnalyticsService.h"
#include "safari/app/ApplicationController.h"
#include "safari/app/HostAssets.h"
#include "safari/quiz/DotCounter.h"
#include "safari/quiz/QuizManager.h"
#include "studiokit/audio/AudioManager.h"
#include "studiokit/l10n/Localizers.h"
#include "studiokit/l10n/Service.h"

namespace Tessant::PellowMiniSafari {

namespace {

namespace Clip = StudioKit::Safari;

// The cast gives null when the view on screen is not a QuizUI, so callers have to check the result
// just as they do for a missing host.
QuizUI* CurrentQuizUI() {
  StudioKit::ViewHost* host = StudioKit::ViewHost::Active();
  return host ? dynamic_cast<QuizUI*>(host->CurrentView()) : nullptr;
}

// Without an audio manager the sound is dropped and the flow goes on.
void PlaySfx(StudioKit::AudioClipId clip) {
  if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance()) audio->PlayAndDestroySFX(clip);
}

}  // namespace

// ---- answers and board ----

void AnswerView::Start() {
  revealed = false;
  // In a right-to-left language the text moves behind its siblings, which reverses its place in
  // the answer's layout order.
  const StudioKit::Localization::Service* service = StudioKit::Localization::Service::Instance();
  if (service && service->IsLanguageRightToLeft() && text) text->GetTransform().SetAsLastSibling();
}

// Starts the animation and a wait that reports its end through onAnimationComplete. Stopping the
// earlier wait first means one view does not report twice for overlapping animations.
void AnswerView::SetCorrect() {
  if (engine::Animator* a = animator.Get()) a->SetTrigger("Correct");
  revealed = true;
  m_wait.Stop();
  m_wait = StartCoroutine(WaitAnimationTask());
}

void AnswerView::SetWrong() {
  if (engine::Animator* a = animator.Get()) a->SetTrigger("Wrong");
  revealed = true;
  m_wait.Stop();
  m_wait = StartCoroutine(WaitAnimationTask());
}

engine::Routine AnswerView::WaitAnimationTask() {
  // The animator needs a frame to act on the trigger; read at once, normalizedTime could still
  // belong to the finished previous state and end the wait early. The yield also gives FSM_Quiz
  // time to connect to onAnimationComplete, which it does only after SetCorrect or SetWrong.
  co_yield nullptr;
  while (true) {
    engine::Animator* a = animator.Get();
    // normalizedTime reaches 1 when the state has played through once. A missing animator also
    // ends the wait, so the quiz is not left with its answer buttons disabled.
    if (!a || a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f) break;
    co_yield nullptr;
  }
  AnimationComplete();
}

// Replaces the question, picture and answer views in one go. It creates the answers but does not
// unroll them; that is left to ShowAnswersTask, which works on the list filled here.
void QuizBoard::UpdateQuestion(const QuizDataQuestion& question, const std::string& sprite) {
  // Destroyed children stay under the root until the end of the frame, so for a moment old and new
  // answers share it. The current views are therefore tracked in answerViewList and not read back
  // from the root.
  if (engine::Transform* root = answerRoot.Get())
    for (engine::Transform* child : root->Children()) engine::Destroy(&child->Object());
  if (StudioKit::Localization::LocalizerTextPro* t = questionText.Get()) t->UpdateLocalization(question.text);
  std::shared_ptr<engine::Sprite> picture = HostAssets::Sprite(sprite);
  if (engine::Image* image = questionImage.Get()) {
    // The image's parent is switched, not the image alone, so whatever surrounds the picture
    // disappears with it. QuestionElements animates that same parent.
    if (engine::Transform* parent = image->GetTransform().Parent()) parent->Object().SetActive(picture != nullptr);
    if (picture) image->sprite = picture;
  }
  // The old views were just marked for destruction, so both the list and the correct answer must
  // be reset before the new ones are added.
  answerViewList.clear();
  correctAnswerView = nullptr;
  for (const QuizDataAnswer& answer : question.answers) {
    engine::SceneObject* object = engine::Instantiate(answerTemplate, answerRoot.Get());
    AnswerView* view = object ? object->GetComponent<AnswerView>() : nullptr;
    // An object without an AnswerView is left out of the list, so it is neither unrolled nor
    // enabled and disabled with the others.
    if (!view) continue;
    if (StudioKit::Localization::LocalizerTextPro* t = view->Text()) t->UpdateLocalization(answer.text);
    if (engine::Button* b = view->Button()) b->onClick.AddListener([this, view] { OnAnswerClick(view); });
    answerViewList.emplace_back(view);
    // If several answers are flagged correct, the last one is kept; if none is, the reference
    // stays null and no tap counts as correct.
    if (answer.correct) correctAnswerView = engine::Ref<AnswerView>(view);
  }
}

// Takes the question by value because the coroutine goes on after the caller has returned and
// keeps its own copy across the waits. UpdateQuestion must have put the same question on the board
// first, since only the voice comes from the parameter.
engine::Routine QuizBoard::ShowAnswersTask(QuizDataQuestion question) {
  std::shared_ptr<engine::AudioClip> voice = HostAssets::Voice(question.audioPathID);
  if (voice) {
    if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance()) audio->PlayAndDestroySFX(voice);
    // The answers wait until the spoken question has ended. Without a voice the zero wait below
    // still yields once before the first answer shows.
    co_yield engine::WaitForSeconds{voice->Length()};
  } else {
    co_yield engine::WaitForSeconds{0.0f};
  }
  for (size_t i = 0; i < answerViewList.size(); ++i) {
    if (AnswerView* view = answerViewList[i].Get()) view->Show();
    // Waits only between answers: with three answers and 0.2 seconds they show at 0, 0.2 and 0.4,
    // and the task ends right after the third. The size is read again on each pass because the
    // list can change during a wait.
    if (i + 1 < answerViewList.size()) co_yield engine::WaitForSeconds{unrollAnswerTime};
  }
}

void QuizBoard::ShowAnswers(const QuizDataQuestion& question) { StartCoroutine(ShowAnswersTask(question)); }

// Passes the popup's button on as onIntroPopupConfirmed, so the flow state can connect and
// disconnect without touching the button's listeners.
void QuizUI::ExtendStart() {
  if (StudioKit::Safari::Popup* popup = introPopup.Get())
    if (engine::Button* confirm = popup->confirmButton.Get()) confirm->onClick.AddListener([this] { OnIntroPopup(); });
}

// ---- flow states ----

void FSM_IncompleteQuizCheck::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance())
    audio->PlayMusic(StudioKit::MusicChannelTypeEnum::Music, Clip::MUSIC_BACKGROUND, StudioKit::AudioVolume::HIGH);
  // A pending quiz takes the QUIZ trigger; with none, or without the application controller, the
  // flow follows its default transition.
  ApplicationController* app = ApplicationController::Instance();
  if (app && app->GetPersistentData().IsQuizToComplete())
    SetTrigger(FSM_Triggers::QUIZ);
  else
    TriggerDefaultTransition();
}

void FSM_QuizIntroPopup::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  quizUI = engine::Ref<QuizUI>(CurrentQuizUI());
  QuizUI* ui = quizUI.Get();
  if (!ui) return;
  m_confirm = ui->onIntroPopupConfirmed.ConnectScoped([this] {
    // Disconnecting first makes the confirmation count once: a second tap while the popup is
    // hiding cannot trigger another transition.
    m_confirm.Disconnect();
    if (QuizUI* view = quizUI.Get(); view && view->GetIntroPopup()) view->GetIntroPopup()->Hide();
    TriggerDefaultTransition();
  });
  if (StudioKit::Safari::Popup* popup = ui->GetIntroPopup()) popup->Show();
}

// Drops the connection also when the state is left without a confirmation, so a later tap does not
// reach an inactive state.
void FSM_QuizIntroPopup::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) { m_confirm.Disconnect(); }

void FSM_Intro_Quiz::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_PlayableAnimation::OnStateEnter(a, info, layer);
  quizUI = engine::Ref<QuizUI>(CurrentQuizUI());
  QuizUI* ui = quizUI.Get();
  if (!ui) return;
  quizBoard = engine::Ref<QuizBoard>(ui->GetQuizBoard());
  dotCounter = engine::Ref<DotCounter>(ui->GetDotCounter());
  if (QuizBoard* board = quizBoard.Get()) board->Show();
  quizManager = engine::Ref<QuizManager>(QuizManager::Instance());
  QuizManager* manager = quizManager.Get();
  if (!manager) return;
  // Init chooses the questions and the starting index, so it has to come before the count and the
  // question are read below.
  manager->Init();
  ApplicationController* app = ApplicationController::Instance();
  // The row opens at the saved position: with 5 questions and index 2 it gets two done dots, the
  // current dot and two next dots.
  if (DotCounter* dots = dotCounter.Get())
    dots->Init(manager->GetNumQuestions(), app ? app->GetPersistentData().GetQuizQuestionIndex() : 0);
  // GetQuestion uses a checked access that throws on an empty quiz, hence the test of the count.
  if (QuizBoard* board = quizBoard.Get(); board && manager->GetNumQuestions() > 0)
    board->UpdateQuestion(manager->GetQuestion(), manager->GetQuestionSprite(manager->GetQuestion()));
}

// Fills in only what is still missing, so calling it on each entry is cheap and a reference that
// is already set is kept.
void QuestionElements::LookUp(QuizBoard& board) {
  if (!text)
    if (StudioKit::Localization::LocalizerTextPro* t = board.GetQuestionText())
      text = engine::Ref<StudioKit::Safari::UIObject>(t->GetComponent<StudioKit::Safari::UIObject>());
  if (!picture)
    if (engine::Image* image = board.GetQuestionImage()) {
      // The element to animate sits on the image's parent, the same object UpdateQuestion hides
      // when there is no picture.
      engine::Transform* parent = image->GetTransform().Parent();
      picture = engine::Ref<StudioKit::Safari::UIObject>(parent ? parent->GetComponent<StudioKit::Safari::UIObject>() : nullptr);
    }
}

void FSM_ShowQuestion::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  m_active = true;
  quizUI = engine::Ref<QuizUI>(CurrentQuizUI());
  quizBoard = engine::Ref<QuizBoard>(quizUI ? quizUI->GetQuizBoard() : nullptr);
  if (!quizBoard) return;
  m_elements.LookUp(*quizBoard);
  // The picture's animation runs alongside and is not waited for; the text's callback alone moves
  // the flow on.
  if (StudioKit::Safari::UIObject* picture = m_elements.picture.Get()) picture->Show();
  if (StudioKit::Safari::UIObject* text = m_elements.text.Get())
    text->Show([this] {
      // The callback can arrive after the state was left; without this test it would fire a
      // transition on behalf of another state.
      if (m_active) TriggerDefaultTransition();
    });
  else
    TriggerDefaultTransition();
}

int FSM_Quiz::FSM_Triggers_NextQuestion() { return FSM_Triggers::NEXT_QUESTION; }

void FSM_Quiz::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  m_active = true;
  quizManager = engine::Ref<QuizManager>(QuizManager::Instance());
  quizUI = engine::Ref<QuizUI>(CurrentQuizUI());
  QuizUI* ui = quizUI.Get();
  if (!ui || !quizManager) return;
  quizBoard = engine::Ref<QuizBoard>(ui->GetQuizBoard());
  dotCounter = engine::Ref<DotCounter>(ui->GetDotCounter());
  ApplicationController* app = ApplicationController::Instance();
  // Read again on each entry, because GetNextQuestion has stored a new position since the previous
  // question.
  index = app ? app->GetPersistentData().GetQuizQuestionIndex() : 0;
  QuizBoard* board = quizBoard.Get();
  if (!board || quizManager->GetNumQuestions() == 0) return;
  // Connected before the answers start to unroll, so a tap on the first one is heard while the
  // others are still to come.
  m_answerClick = board->onAnswerClick.ConnectScoped([this](AnswerView* view) { OnAnswerClick(view); });
  board->StartCoroutine(board->ShowAnswersTask(quizManager->GetQuestion()));
}

// Judges a tap, reports it to analytics, and leaves the next step to AfterAnswer once the
// animation has ended.
void FSM_Quiz::OnAnswerClick(AnswerView* view) {
  QuizBoard* board = quizBoard.Get();
  QuizManager* manager = quizManager.Get();
  if (!board || !manager || !view) return;
  // All buttons are locked until the animation is over, so a second tap cannot replace the pending
  // m_afterAnswer connection.
  for (const engine::Ref<AnswerView>& answer : board->GetAnswerViewList())
    if (answer && answer->Button()) answer->Button()->SetInteractable(false);
  const std::string id = manager->GetQuestion().id;
  // Correctness is decided by identity with the view UpdateQuestion recorded, not by comparing
  // answer texts.
  const bool correct = view == board->GetCorrectAnswerView();
  if (correct) {
    AnalyticsService::TrackCorrectAnswer(id);
    view->SetCorrect();
    PlaySfx(Clip::CORRECT);
  } else {
    AnalyticsService::TrackWrongAnswer(id);
    view->SetWrong();
    PlaySfx(Clip::WRONG);
  }
  m_afterAnswer = view->onAnimationComplete.ConnectScoped([this, correct](AnswerView* v) { AfterAnswer(v, correct); });
}

void FSM_Quiz::AfterAnswer(AnswerView*, bool correct) {
  // One tap is followed by one completion; the connection is dropped before anything else so this
  // handler runs once for it.
  m_afterAnswer.Disconnect();
  if (!m_active) return;
  QuizBoard* board = quizBoard.Get();
  if (!correct) {
    // After a wrong answer the child may try again, but answers already revealed stay disabled.
    // With three answers and one wrong tap, two become tappable again.
    if (board)
      for (const engine::Ref<AnswerView>& answer : board->GetAnswerViewList())
        if (answer && answer->Button() && !answer->IsRevealed()) answer->Button()->SetInteractable(true);
    return;
  }
  // Only this state's copy moves here; the manager advances later, when the old question is
  // hidden. With 5 questions, index 3 becomes 4 and NEXT_QUESTION fires, while index 4 becomes 5
  // and the quiz is closed.
  index += 1;
  QuizManager* manager = quizManager.Get();
  if (manager && index < manager->GetNumQuestions()) {
    HideQuestion();
    return;
  }
  if (manager) manager->QuizComplete();
  // The last question does not pass through the hide step, so its dot is advanced here.
  if (DotCounter* dots = dotCounter.Get()) dots->Next();
  TriggerDefaultTransition();
}

void FSM_Quiz::OnQuestionHidden() {
  QuizManager* manager = quizManager.Get();
  if (!manager) return;
  const QuizDataQuestion& next = manager->GetNextQuestion();
  if (DotCounter* dots = dotCounter.Get()) dots->Next();
  if (QuizBoard* board = quizBoard.Get()) board->UpdateQuestion(next, manager->GetQuestionSprite(next));
  TriggerDefaultTransition();
}

void FSM_Quiz::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  // A completion signal may still arrive after the exit; AfterAnswer sees this flag and ignores
  // it.
  m_active = false;
  m_answerClick.Disconnect();
}

void FSM_HideQuestion::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  m_active = true;
  quizManager = engine::Ref<QuizManager>(QuizManager::Instance());
  quizUI = engine::Ref<QuizUI>(CurrentQuizUI());
  QuizUI* ui = quizUI.Get();
  if (!ui) return;
  quizBoard = engine::Ref<QuizBoard>(ui->GetQuizBoard());
  dotCounter = engine::Ref<DotCounter>(ui->GetDotCounter());
  if (!quizBoard) return;
  m_elements.LookUp(*quizBoard);
  // Runs once the text is hidden, so the child does not see the content change. GetNextQuestion
  // moves and stores the index, so it must be called once per question; the returned reference
  // points into the manager's quiz and is used at once.
  auto done = [this] {
    if (!m_active) return;
    QuizManager* manager = quizManager.Get();
    if (!manager) return;
    const QuizDataQuestion& next = manager->GetNextQuestion();
    if (DotCounter* dots = dotCounter.Get()) dots->Next();
    if (QuizBoard* board = quizBoard.Get()) board->UpdateQuestion(next, manager->GetQuestionSprite(next));
    TriggerDefaultTransition();
  };
  // The picture hides without a callback; the swap waits for the text, or happens immediately when
  // there is no text element.
  if (StudioKit::Safari::UIObject* picture = m_elements.picture.Get()) picture->Hide();
  if (StudioKit::Safari::UIObject* text = m_elements.text.Get())
    text->Hide(done);
  else
    done();
}

void FSM_End_Quiz::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_PlayableAnimation::OnStateEnter(a, info, layer);
  quizUI = engine::Ref<QuizUI>(CurrentQuizUI());
  nextButton = engine::Ref<engine::Button>(quizUI ? quizUI->GetNextButton() : nullptr);
}

void FSM_End_Quiz::OnStateExit(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  // Completion is reported when the end state is left, not when the last answer is found.
  AnalyticsService::TrackQuizCompleted();
  FSM_PlayableAnimation::OnStateExit(a, info, layer);
}

// ---- feedback panel ----

void FeedbackUI::ShowFeedback(bool ok) {
  // Exactly one of the two marks is active, and the sound follows the same flag.
  if (okImage) okImage->Object().SetActive(ok);
  if (noImage) noImage->Object().SetActive(!ok);
  PlaySfx(ok ? Clip::CORRECT : Clip::WRONG);
  ShowFeedback();
}

void FeedbackUI::ShowFeedback() {
  if (StudioKit::Safari::UIObject* panel = feedbackPanel.Get()) panel->Show();
}

void FeedbackUI::HideFeedback() {
  if (StudioKit::Safari::UIObject* panel = feedbackPanel.Get()) panel->Hide();
}

void FeedbackUI::SetReason(const std::string& text) {
  if (StudioKit::Localization::LocalizerTextPro* r = reason.Get()) r->UpdateText(text);
}

engine::Routine FeedbackUI::ShowFeedbackTask(engine::RectTransform*, engine::CanvasGroup* group) {
  if (!group) co_return;
  // The group can be destroyed between frames, so it is held by a reference that is tested after
  // each yield instead of by the raw pointer.
  engine::Ref<engine::CanvasGroup> g(group);
  g->alpha = 1.0f;
  const float half = feedbackTime / 2.0f;
  for (float t = 0; t < feedbackTime; t += engine::Time::DeltaTime()) {
    if (!g) co_return;
    // Full opacity for the first half, then a linear fade. With feedbackTime 2 the half is 1, so
    // at 1.5 seconds alpha is 1 - 0.5 / 1 = 0.5.
    g->alpha = t < half ? 1.0f : 1.0f - (t - half) / half;
    co_yield nullptr;
  }
}

}  // namespace Tessant::PellowMiniSafari
