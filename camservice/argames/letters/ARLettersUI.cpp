/*
 * Shows each state of the letters game on screen and reports back when a step has been shown. The
 * renderer observes ARLettersStore: Refresh receives its events, OnStateChanged starts the
 * coroutine for the new state, and that coroutine ends by dispatching the action the store waits
 * for. BuildAnswer breaks the answer into lines and fills Letters with slots, and CurrentLetter
 * follows the store's progress through them. At most one hint is tracked, in HintTask, and it is
 * stopped and restarted as letters are found. Update only draws the countdown; the store decides
 * when time is up.
 */
#include "camservice/argames/letters/ARLettersUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "camservice/argames/ARConstants.h"
#include "camservice/argames/ARGameActions.h"
#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/ARGameUtils.h"
#include "camservice/argames/letters/ARLettersActions.h"
#include "camservice/argames/letters/ARLettersCubeRaycaster.h"
#include "camservice/argames/letters/ARLettersStore.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Utf8.h"
#include "framework/App/VTDispatcher.h"

namespace vta {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Returns the clip's length for the caller to wait on. Without a language manager it is 0, which
// callers replace with a fixed wait so that a message still stays readable.
float PlayVoice(const std::string& key) {
  return VTLanguageManager::HasInstance() ? VTLanguageManager::Instance()->PlayVoice(key, true) : 0.0f;
}

void Speak(const std::string& text) {
  if (VTLanguageManager::HasInstance()) VTLanguageManager::Instance()->Speak(text);
}

}  // namespace

// ---- lines ----

int ARLettersUILine::Remaining() const {
  // An empty line offers all 14 places. With "HELLO" on it, 14 - 5 - 1 leaves 8; a word of 14
  // characters gives -1, so the next word goes to a new line.
  if (Words.empty()) return MaxCharsPerLine;
  int characters = 0;
  for (const std::string& word : Words) characters += static_cast<int>(engine::Utf8::Characters(word).size());
  return MaxCharsPerLine - characters - static_cast<int>(Words.size());
}

// Words are placed greedily. In "HELLO BIG WORLD", HELLO leaves 8 places, BIG fits and leaves 4,
// and WORLD needs 5, so it opens a second line. Two spaces in a row yield an empty word, which
// keeps both spaces when the slots are built.
std::vector<ARLettersUILine> ARLettersUtility::GetLines(const std::string& answer) {
  std::vector<ARLettersUILine> lines(1);
  size_t start = 0;
  while (true) {
    const size_t space = answer.find(' ', start);
    const std::string part = answer.substr(start, space == std::string::npos ? std::string::npos : space - start);
    if (lines.back().Remaining() < static_cast<int>(engine::Utf8::Characters(part).size())) lines.emplace_back();
    lines.back().Words.push_back(part);
    lines.back().Spaces += 1;
    if (space == std::string::npos) break;
    start = space + 1;
  }
  return lines;
}

// ---- letter slots ----

bool ARLettersUILetter::IsSpace() const { return CorrectLetter == " " || CorrectLetter == "\t"; }

// Prepares a slot in its unsolved look: an underscore for a letter, a hidden blank for a space.
// The shadow text holds "?" until StartShadowAnimation puts the real letter there, so the answer
// is not given away early.
void ARLettersUILetter::SetLetter(const std::string& character) {
  CorrectLetter = character;
  if (MainLetter) TextElementExt::SetLocalizedTextLiteral(MainLetter.Get(), IsSpace() ? " " : "_", true);
  if (LetterAnimator) {
    if (IsSpace()) LetterAnimator->SetBool("Hidden", true);
    LetterAnimator->SetBool("Blink", false);
  }
  if (ShadowLetter) TextElementExt::SetLocalizedTextLiteral(ShadowLetter.Get(), "?");
}

void ARLettersUILetter::StartShadowAnimation() {
  if (ShadowLetter) TextElementExt::SetLocalizedTextLiteral(ShadowLetter.Get(), CorrectLetter, true);
  if (LetterAnimator) LetterAnimator->SetBool("Blink", true);
}

void ARLettersUILetter::CompleteLetter() {
  // A tween still running on the slot is ended before the letter is revealed.
  if (Sequence.Valid() && Sequence.IsPlaying()) Sequence.Kill();
  if (LetterAnimator) LetterAnimator->SetBool("Selected", true);
  if (MainLetter) TextElementExt::SetLocalizedTextLiteral(MainLetter.Get(), CorrectLetter, true);
}

// ---- the overlay ----

void ARLettersUIRenderer::Start() {
  Store = ARLettersStore::Instance();
  Store->RegisterObserver(this);
  m_Registered = true;
  SetActive(FallbackButton, false);
}

void ARLettersUIRenderer::OnDestroy() {
  // At teardown the store may already be gone, so its existence is checked before unregistering.
  if (m_Registered && ARLettersStore::InstanceExists()) ARLettersStore::Instance()->UnregisterObserver(this);
  m_Registered = false;
}

bool ARLettersUIRenderer::Word() const { return Store && Store->GameMode == LetterGameMode::Word; }
bool ARLettersUIRenderer::InAR() const { return Store && Store->IsAR(); }

void ARLettersUIRenderer::SwitchARtoFallback() {
  // One click is enough: the flag stays set, so further clicks dispatch nothing.
  if (ClickedSwitch) return;
  ClickedSwitch = true;
  VTDispatcher::Instance().Dispatch(std::make_shared<ARSwitchToFallback>(false, ""));
}

// Rounds down and stops at zero: 125.7 gives "02:05", and a negative rest, possible in the last
// frame of a round, gives "00:00".
std::string ARLettersUIRenderer::FormatRemaining(float seconds) {
  const int whole = std::max(0, static_cast<int>(std::floor(seconds)));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  return text;
}

// With literal set, the text is shown as it is, as for facts and questions from the game
// parameters; otherwise it is a localization key.
void ARLettersUIRenderer::ShowTopBox(const std::string& text, bool literal) {
  if (TopBoxAnimator) TopBoxAnimator->SetBool("Hidden", false);
  if (!TopBoxText) return;
  if (literal) {
    TextElementExt::SetLocalizedTextLiteral(TopBoxText.Get(), text);
  } else {
    TextElementExt::SetLocalizedText(TopBoxText.Get(), text);
  }
}

void ARLettersUIRenderer::HideTopBox() {
  if (TopBoxAnimator) TopBoxAnimator->SetBool("Hidden", true);
}

void ARLettersUIRenderer::ShowCountdown(bool shown) {
  if (TimerAnimator) TimerAnimator->SetBool("Hidden", !shown);
}

// Target is the cube raycaster, so switching its object on or off also opens or closes cube
// selection.
void ARLettersUIRenderer::ShowSelection(bool shown) {
  if (Target) Target->Object().SetActive(shown);
  if (InAR()) SetActive(ARTarget, shown);
}

void ARLettersUIRenderer::StopHint() {
  if (HintTask.IsRunning()) StopCoroutine(HintTask);
}

// Tolerates an index outside Letters, which can be empty before BuildAnswer has run or after a
// retry.
void ARLettersUIRenderer::CompleteLetterAt(int index) {
  if (index >= 0 && index < static_cast<int>(Letters.size()) && Letters[static_cast<size_t>(index)])
    Letters[static_cast<size_t>(index)]->CompleteLetter();
}

void ARLettersUIRenderer::Refresh(Flux::EventPtr event) {
  if (!event || !Store) return;
  if (Flux::Is<ARLettersStateChanged>(event)) {
    OnStateChanged();
  } else if (Flux::Is<ARLetterChanged>(event)) {
    if (!Word()) return;
    // The pending hint belongs to the letter just found, so it is stopped before CurrentLetter
    // moves. With the slots of "AB CD", finding B at 1 steps over the space at 2 and lands on C at
    // 3, where a new hint starts.
    StopHint();
    CompleteLetterAt(CurrentLetter);
    // Every space slot after the found letter is stepped over, as the game steps over a run of spaces.
    while (CurrentLetter + 1 < static_cast<int>(Letters.size()) && Letters[static_cast<size_t>(CurrentLetter + 1)] &&
           Letters[static_cast<size_t>(CurrentLetter + 1)]->IsSpace())
      ++CurrentLetter;
    if (CurrentLetter < static_cast<int>(Letters.size()) - 1) {
      ++CurrentLetter;
      HintTask = StartCoroutine(Hint());
    }
  } else if (Flux::Is<ARLettersGameRetry>(event)) {
    if (LettersContainer) {
      // The rows are collected before any is destroyed, so the loop does not walk a child list
      // that is changing.
      std::vector<engine::Transform*> rows = LettersContainer->GetTransform().Children();
      for (engine::Transform* row : rows) engine::Destroy(&row->Object());
    }
    // Dropped together with the rows, as the slots belong to the old round. CurrentLetter is set
    // back later, by BuildAnswer.
    Letters.clear();
    HideTopBox();
    SetActive(BottomBox, false);
    SetActive(CubeRT, false);
    SetActive(WordBox, false);
    ShowSelection(false);
    ShowCountdown(false);
  } else if (auto result = Flux::As<ARLettersCubeClickedResult>(event)) {
    if (InAR() && AimAnimator) {
      AimAnimator->SetTrigger("Pressed");
      AimAnimator->SetBool("Fail", !result->IsValid);
    }
  }
}

void ARLettersUIRenderer::OnStateChanged() {
  switch (Store->GameState) {
    case LettersGameState::FactExplanation:
      SetActive(FallbackButton, false);
      StartCoroutine(FactExplanation());
      break;
    case LettersGameState::Question:
      StartCoroutine(Question());
      break;
    case LettersGameState::OnBoarding:
      StartCoroutine(OnBoarding());
      break;
    case LettersGameState::GameLoop:
      SetActive(FallbackButton, InAR());
      ShowSelection(true);
      if (Word()) StartCoroutine(WordBoxTask());
      if (Store->IsTimedGame()) {
        ShowCountdown(true);
        if (TimerRemainingText) TimerRemainingText->text = FormatRemaining(Store->TotalGameTime);
      }
      break;
    case LettersGameState::GameCompleted:
      SetActive(FallbackButton, false);
      StopHint();
      // The store sends no ARLetterChanged for the last letter but goes straight to GameCompleted,
      // so the final slot is filled here.
      if (Word()) CompleteLetterAt(CurrentLetter);
      ShowSelection(false);
      StartCoroutine(Completed());
      break;
    case LettersGameState::Celebration:
      SetActive(FallbackButton, false);
      HideTopBox();
      SetActive(BottomBox, false);
      SetActive(CubeRT, false);
      SetActive(WordBox, false);
      ShowSelection(false);
      ShowCountdown(false);
      break;
    case LettersGameState::Retry:
      SetActive(FallbackButton, false);
      ShowCountdown(false);
      SetActive(WordBox, false);
      StartCoroutine(Retry());
      break;
    default:
      break;
  }
}

engine::Routine ARLettersUIRenderer::FactExplanation() {
  co_yield engine::WaitForSeconds{ARConstants::DelayBeforeFactExplanation};
  const std::string fact = Store && Store->CurrentLevelData ? Store->CurrentLevelData->QuestionInfo : "";
  ShowTopBox(fact, true);
  Speak(fact);
  // Speak reports no length, so the wait is worked out from the text. The box closes before the
  // dispatch, because the store answers with the Question state, which uses the same box.
  co_yield engine::WaitForSeconds{ARGameUtils::GetStringSpeechDuration(fact)};
  HideTopBox();
  VTDispatcher::Instance().Dispatch(std::make_shared<ARLettersFactsShown>());
}

engine::Routine ARLettersUIRenderer::Question() {
  co_yield engine::WaitForSeconds{ARConstants::DelayBeforeQuestion};
  const std::string question = Store && Store->CurrentLevelData ? Store->CurrentLevelData->Question : "";
  ShowTopBox(question, true);
  Speak(question);
  co_yield engine::WaitForSeconds{ARGameUtils::GetStringSpeechDuration(question)};
  HideTopBox();
  VTDispatcher::Instance().Dispatch(std::make_shared<ARLettersQuestionShown>());
}

// Fills Letters in reading order, so an index counts slots, not characters of the answer: the
// space at a line break gets no slot. CurrentLetter therefore cannot be swapped for the store's
// WordIndex.
void ARLettersUIRenderer::BuildAnswer() {
  Letters.clear();
  CurrentLetter = 0;
  const std::string answer = Store && Store->CurrentLevelData ? Store->CurrentLevelData->QuestionAnswer : "";
  const std::vector<ARLettersUILine> lines = ARLettersUtility::GetLines(answer);
  if (VerticalLayoutRoot)
    VerticalLayoutRoot->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                                  LineHeight * static_cast<float>(lines.size()));
  engine::Transform* root = VerticalLayoutRoot ? static_cast<engine::Transform*>(VerticalLayoutRoot.Get()) : nullptr;
  auto slot = [&](engine::Transform* parent, const std::string& character) {
    engine::SceneObject* object = engine::Instantiate(LetterTemplate, parent);
    auto* letter = object ? object->GetComponentInChildren<ARLettersUILetter>(true) : nullptr;
    // A slot that could not be created is left out of Letters instead of being stored as null.
    if (!letter) return;
    letter->SetLetter(character);
    Letters.emplace_back(letter);
  };
  for (const ARLettersUILine& line : lines) {
    engine::SceneObject* row = engine::Instantiate(HorizontalWordTemplate, root);
    if (!row) continue;
    // Letters go under the row's first child when it has one, otherwise directly under the row.
    engine::Transform* holder = row->GetTransform().ChildCount() > 0 ? row->GetTransform().GetChild(0) : &row->GetTransform();
    for (size_t w = 0; w < line.Words.size(); ++w) {
      for (const std::string& character : engine::Utf8::Characters(line.Words[w])) slot(holder, character);
      // Spaces stand between the words of a line, not after its last word.
      if (w + 1 < line.Words.size()) slot(holder, " ");
    }
  }
}

engine::Routine ARLettersUIRenderer::OnBoarding() {
  co_yield engine::WaitForSeconds{ARConstants::DelayBeforeOnBoarding};
  // Play opens before the instructions are shown, so the child can already select cubes while the
  // voice runs. The dispatch leads to GameLoop and WordBoxTask, which waits before it touches
  // Letters; keep BuildAnswer directly after it, with no wait between, so the slots are there in
  // time.
  VTDispatcher::Instance().Dispatch(std::make_shared<ARLettersOnboardingComplete>());
  BuildAnswer();
  SetActive(CubeRT, true);
  SetActive(BottomBox, true);
  const char* key = InAR() ? ARConstants::PointBoxes : ARConstants::ClickBoxes;
  if (BottomBoxText) TextElementExt::SetLocalizedText(BottomBoxText.Get(), key);
  const float length = PlayVoice(key);
  // A voice of 1.5 s or less, including 0 for none, is replaced by a 3 s wait; one of 1.6 s is
  // waited for as it is.
  co_yield engine::WaitForSeconds{length <= OnboardingMinVoice ? OnboardingWait : length};
  SetActive(BottomBox, false);
  SetActive(CubeRT, false);
}

engine::Routine ARLettersUIRenderer::Completed() {
  co_yield engine::WaitForSeconds{ARConstants::DelayBeforeCongratulation};
  ShowTopBox(ARConstants::YouRock, false);
  const float length = PlayVoice(ARConstants::YouRock);
  co_yield engine::WaitForSeconds{length > 0 ? length : MessageWait};
  HideTopBox();
  if (Word()) SetActive(WordBox, false);
  // This action makes the store run Complete, so the celebration starts only after the praise has
  // been shown.
  VTDispatcher::Instance().Dispatch(std::make_shared<ARLettersGameCompleted>());
}

engine::Routine ARLettersUIRenderer::Retry() {
  ShowTopBox(ARConstants::TryAgain, false);
  const float length = PlayVoice(ARConstants::TryAgain);
  co_yield engine::WaitForSeconds{length > 0 ? length : MessageWait};
  HideTopBox();
  // The store leaves its Retry state on this action alone, so this coroutine must reach its end
  // for the game to go on.
  VTDispatcher::Instance().Dispatch(std::make_shared<ARLettersGameRetry>());
}

engine::Routine ARLettersUIRenderer::WordBoxTask() {
  co_yield engine::WaitForSeconds{ARConstants::DelayBeforeWordBox};
  SetActive(WordBox, true);
  // Letters can be found during the delay, before the word box is shown, so the slots before
  // CurrentLetter are completed again once it is active.
  for (int i = 0; i < CurrentLetter; ++i) CompleteLetterAt(i);
  // A letter found during the delay has already started a hint. It is stopped first, since
  // HintTask can hold only one handle.
  StopHint();
  HintTask = StartCoroutine(Hint());
}

engine::Routine ARLettersUIRenderer::Hint() {
  co_yield engine::WaitForSeconds{ARConstants::DelayHint};
  // CurrentLetter is read after the wait, and a retry may have emptied Letters by then, so the
  // index is checked here.
  if (CurrentLetter >= 0 && CurrentLetter < static_cast<int>(Letters.size()) && Letters[static_cast<size_t>(CurrentLetter)])
    Letters[static_cast<size_t>(CurrentLetter)]->StartShadowAnimation();
}

void ARLettersUIRenderer::Update() {
  if (!Store || Store->GameState != LettersGameState::GameLoop || !Store->IsTimedGame()) return;
  const float elapsed = engine::Time::Elapsed() - Store->StartGameTime;
  // Share of the time used, kept within 0 and 1: 30 s of 120 s gives 0.25. A limit of zero gives 0
  // instead of a division by zero.
  const float progress = elapsed > 0 && Store->TotalGameTime > 0
                             ? std::clamp(elapsed / Store->TotalGameTime, 0.0f, 1.0f)
                             : 0.0f;
  if (TimerRemainingText) TimerRemainingText->text = FormatRemaining(Store->TotalGameTime - elapsed);
  if (TimerAnimator) TimerAnimator->SetFloat("Timer", progress);
  if (TimerProgress) TimerProgress->SetFillAmount(progress);
}

}  // namespace vta
