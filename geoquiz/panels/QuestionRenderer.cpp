/*
 * Runs one question from the draw to the return to the globe. A change to the question state makes
 * Refresh draw a question, store it and start ShowQuestion, which fills the panel in timed steps;
 * the end of the typing opens the answers. A remote picture is polled for by a second coroutine
 * beside it. A correct answer starts several delayed steps, the last of which hides the panel and
 * dispatches the change back to the globe. m_Data is shared by these steps, so a new question must
 * first pass through TriggerShowQuestion, which resets the panel.
 */
#include "geoquiz/panels/QuestionRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "geoquiz/PlanetActions.h"
#include "geoquiz/PlanetFlagLoader.h"
#include "geoquiz/QuestionManager.h"
#include "geoquiz/panels/AnswerRenderer.h"
#include "geoquiz/presentation/PlanetTweenExtensions.h"

namespace vta::Planet {

namespace {

// Counts UTF-8 characters rather than bytes: continuation bytes have the form 10xxxxxx and are
// skipped, so a two-byte "é" counts as one.
int CountLetters(const std::string& text) {
  int n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

// Typing runs at a constant pace without an upper limit: 64 letters take 64 * 10 / 256 = 2.5 s,
// 512 letters take 20 s, and an empty text takes 0 s.
float QuestionRenderer::TypingTime(const std::string& text) {
  return static_cast<float>(CountLetters(text)) * MAX_TIME / static_cast<float>(MAX_CHARS);
}

void QuestionRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (!refreshEvent) return;
  PlanetStore* store = PlanetStore::Instance();
  if (Flux::Is<PlanetChangeStateEvt>(refreshEvent)) {
    if (store->CurrentUiState() != PlanetUIState::Question || store->CurrentGameState() != PlanetGameState::Question)
      return;
    const PlanetRouteSegmentData* segment = store->CurrentSegment();
    std::optional<QuestionData> question = QuestionManager::GetQuestion(segment ? segment->Continent : Continents::ALL);
    // Kept in the store as well as in m_Data, because OnCorrectAnswer registers the store's copy
    // as answered. An empty result is stored too, which clears the previous question.
    store->CurrentQuestion() = question;
    if (!question) {
      // A quiz database without a single question: nothing to ask, the tour goes on.
      engine::Log::Error("[QuestionRenderer] The quiz database holds no question");
      PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetChangeStateAct>(PlanetUIState::Planet, PlanetGameState::None));
      return;
    }
    TriggerShowQuestion(2.0f, *question);
  } else if (auto answer = Flux::As<PlanetChooseAnswerEvt>(refreshEvent)) {
    if (answer->IsCorrect) OnCorrectAnswer(answer->Id);
  }
}

// Ends the polling for a picture that is no longer wanted. Clearing the handle makes a repeated
// call do nothing more than reset the flag.
void QuestionRenderer::CancelImageWait() {
  if (m_ImageWait.Valid()) StopCoroutine(m_ImageWait);
  m_ImageWait = {};
  m_WaitingForImage = false;
}

void QuestionRenderer::ShowPicture(const std::shared_ptr<engine::Sprite>& sprite) {
  if (m_Picture) m_Picture->sprite = sprite;
  if (m_InfoPicture) m_InfoPicture->sprite = sprite;
  if (m_PictureContainer) m_PictureContainer->SetActive(true);
  if (m_InfoPictureContainer) m_InfoPictureContainer->SetActive(true);
}

void QuestionRenderer::TriggerShowQuestion(float time, QuestionData data) {
  // Must come before the new data: a wait left over from the last question could otherwise put its
  // old picture into this one.
  CancelImageWait();
  m_Data = std::move(data);
  if (m_Animator) m_Animator->SetBool("Answers", false);
  SetText(m_QuestionText, "");
  SetText(m_QuestionTextShadow, "");
  if (m_PictureContainer) m_PictureContainer->SetActive(false);
  if (m_Picture) m_Picture->sprite = nullptr;
  if (m_InfoPictureContainer) m_InfoPictureContainer->SetActive(false);
  if (m_Data->Remote) m_ImageWait = StartCoroutine(WaitForImage(m_Data->Question.Image));
  StartCoroutine(ShowQuestion(time));
}

// Asks for the sprite every 0.05 s and has no time limit, so without a picture it runs until
// CancelImageWait stops it. The address is taken by value because m_Data can be replaced while the
// coroutine is suspended.
engine::Routine QuestionRenderer::WaitForImage(std::string url) {
  m_WaitingForImage = true;
  for (;;) {
    if (std::shared_ptr<engine::Sprite> sprite = PlanetFlagLoader::GetImageSprite(url)) {
      ShowPicture(sprite);
      break;
    }
    co_yield engine::WaitForSeconds{0.05f};
  }
  m_WaitingForImage = false;
}

engine::Routine QuestionRenderer::ShowQuestion(float time) {
  co_yield engine::WaitForSeconds{time};
  if (!m_Data) co_return;
  // A copy, since the waits below outlast this call and m_Data can change during them.
  const QuestionData data = *m_Data;
  if (data.Info)
    PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetShowQuestionInfoAct>(data.Info->Info));
  if (m_Animator) m_Animator->SetBool("Question", true);
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetMascotAct>(PlanetMascotState::Talk));
  // A remote picture is left to WaitForImage. Without a flag loader the containers still open,
  // with a null sprite.
  if (!data.Remote) ShowPicture(m_FlagLoader ? m_FlagLoader->GetFlagLocalSprite(data.Question.Image) : nullptr);
  for (auto& answer : m_Answers)
    if (answer) answer->ClearText();
  SetText(m_QuestionText, data.Question.Text);
  SetText(m_QuestionTextShadow, data.Question.Text);

  co_yield engine::WaitForEndOfFrame{};
  SetText(m_QuestionText, "");
  SetText(m_QuestionTextShadow, "");
  const float typing = TypingTime(data.Question.Text);
  // A question with fewer answers than buttons leaves the spare buttons hidden.
  for (size_t i = 0; i < m_Answers.size(); ++i)
    if (m_Answers[i])
      m_Answers[i]->Object().SetActive(i < data.Question.Answers.size() && !data.Question.Answers[i].Text.empty());
  if (PlanetStore::InstanceExists()) PlanetStore::Instance()->PlayAudioEffect(m_QuestionClip, 1.0f);
  m_ShowingQuestion = true;
  co_yield engine::WaitForSeconds{1.15f};
  if (m_QuestionTextShadow)
    PlanetTweenExtensions::TweenText(*m_QuestionTextShadow, data.Question.Text, typing);
  // Only the main text's tween reports completion, so the answers open once although two texts are
  // typed. Without a main text they open at once.
  if (m_QuestionText) {
    PlanetTweenExtensions::TweenText(*m_QuestionText, data.Question.Text, typing).OnComplete([this] { OnTypingComplete(); });
  } else {
    OnTypingComplete();
  }
}

void QuestionRenderer::OnTypingComplete() {
  if (m_Animator) m_Animator->SetBool("Answers", true);
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetMascotAct>(PlanetMascotState::Shut));
  // The answers are filled in 1.15 s after the animator is told to show them; the loop stops at
  // the shorter of the answer list and the button list.
  Invoke([this] {
    if (!m_Data) return;
    for (size_t i = 0; i < m_Data->Question.Answers.size() && i < m_Answers.size(); ++i)
      if (m_Answers[i] && !m_Data->Question.Answers[i].Text.empty()) m_Answers[i]->SetupAnswer(m_Data->Question.Answers[i]);
  }, 1.15f);
}

void QuestionRenderer::HideQuestion(float time, std::function<void()> callback) {
  StartCoroutine(Hide(time, std::move(callback)));
}

// A time of 0 or less skips the wait. The callback runs last, when the picture wait is cancelled
// and the panel no longer counts as showing.
engine::Routine QuestionRenderer::Hide(float time, std::function<void()> callback) {
  if (time > 0) co_yield engine::WaitForSeconds{time};
  if (m_Animator) m_Animator->SetBool("Question", false);
  CancelImageWait();
  m_ShowingQuestion = false;
  if (callback) callback();
}

// All delays count from the answer: the star comes at 2.0 s, the effect is on from 2.5 s to 2.5 +
// 2.15 = 4.65 s, and the panel hides at 4.7 s, just after it.
void QuestionRenderer::OnCorrectAnswer(const std::string& id) {
  for (auto& answer : m_Answers)
    if (answer && answer->CurrentAnswer() && answer->CurrentAnswer()->Id != id) answer->HideAnswer();

  // The count passes 1 to 4 without a reward; the fifth makes it 5, which resets it to 0 and
  // schedules the star.
  if (++m_CorrectAnswersCount > 4) {
    m_CorrectAnswersCount = 0;
    Invoke([] {
      auto& host = VTExternal::VTExternalInterface::Instance();
      if (host.AddStars) host.AddStars(1, RewardReason);
    }, 2.0f);
  }
  Invoke([this] {
    if (!m_SuccessEffect) return;
    m_SuccessEffect->SetActive(true);
    Invoke([this] {
      if (m_SuccessEffect) m_SuccessEffect->SetActive(false);
    }, 2.15f);
  }, 2.5f);
  HideQuestion(4.7f, [] {
    PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetChangeStateAct>(PlanetUIState::Planet, PlanetGameState::None));
  });

  PlanetStore* store = PlanetStore::Instance();
  if (store->CurrentQuestion()) QuestionManager::RegisterAnsweredQuestion(*store->CurrentQuestion());
  const int half = static_cast<int>(store->PlanetSaveData.PlanetRoute.size()) / 2;
  // Integer division rounds down, so a route of 15 has its half at 7. The test is for equality, so
  // totals beyond the half do not send the event.
  if (store->Database()->TotalAnsweredQuestions() == half) PlanetStore::TrackEvent("Finished Half Game");
}

}  // namespace vta::Planet
