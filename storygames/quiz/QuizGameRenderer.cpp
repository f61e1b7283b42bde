/*
 * Turns store events into coroutines and tweens, and taps into dispatched actions. Loaded assets
 * or a changed question start TransitionAnimation, which slides the old question out, has InitQuiz
 * rebuild the buttons from the store's current question, and slides the new one in. A tap plays
 * the button's effects in OnClick, whose callback reaches OnQuizAnswserToggle; that dispatches the
 * result and, when the question is solved, starts NextQuestion. The store answers the
 * next-question action with an event that comes back through Refresh. Buttons are pooled, so
 * whatever a tap or a fade changes on one must be undone before its next use.
 */
#include "storygames/quiz/QuizGameRenderer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/UiAnimations.h"
#include "storyplayer/model/StoryResources.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/text/StoryPlayerUIText.h"

namespace vta {

using PoolingSystem::PoolManager;

namespace {

void Dispatch(Flux::ActionPtr action) { StoryPlayerDispatcher::Instance().Dispatch(std::move(action)); }

// Tweens of a graphic's colour and alpha, dropped with the graphic.
engine::Tween ColorTo(engine::Graphic& graphic, engine::Color end, float duration) {
  // The lambdas test the Ref on each call, so an empty one yields white and writes nothing.
  const engine::Ref<engine::Graphic> target(&graphic);
  return engine::Tween::To([target] { return target ? target->color : engine::Color::White(); },
                           [target](engine::Color c) {
                             if (target) target->color = c;
                           },
                           end, duration)
      .SetLink(graphic);
}

engine::Tween FadeTo(engine::Graphic& graphic, float alpha, float duration) {
  const engine::Ref<engine::Graphic> target(&graphic);
  return engine::Tween::Fade([target] { return target ? target->color : engine::Color::White(); },
                             [target](engine::Color c) {
                               if (target) target->color = c;
                             },
                             alpha, duration)
      .SetLink(graphic);
}

void SetAlpha(engine::Graphic& graphic, float alpha) { graphic.color.a = alpha; }

// Null for a missing component or one whose transform is not a RectTransform; the callers test for
// it.
engine::RectTransform* RectOf(engine::Component* component) {
  return component ? dynamic_cast<engine::RectTransform*>(&component->GetTransform()) : nullptr;
}

// Slides a UI rectangle horizontally to the anchored x.
engine::Tween SlideX(engine::RectTransform& rect, float x, float duration) {
  const engine::Ref<engine::RectTransform> target(&rect);
  return engine::Tween::To([target] { return target ? target->AnchoredPosition().x : 0.0f; },
                           [target](float value) {
                             if (!target) return;
                             // The position is read afresh at each step and only x replaced, so a
                             // change of y made meanwhile is kept.
                             engine::Vector2 p = target->AnchoredPosition();
                             p.x = value;
                             target->SetAnchoredPosition(p);
                           },
                           x, duration)
      .SetLink(rect);
}

}  // namespace

// --- answer button ---

void QuizAnswerControl::SetData(QuizAnswerPtr answer, std::shared_ptr<engine::Sprite> backSprite,
                                engine::Color correctTint, engine::Color /*wrongTint*/, engine::Color normalTint,
                                const GameTextAttributes& attributes, std::shared_ptr<engine::AudioClip> clip,
                                float minWidth, QuizCallbackToggle callback, bool isRTL) {
  // Done on the first SetData only: a reused button keeps its cached layout element and the width
  // given to it then.
  if (!m_layout) {
    m_layout = GetComponent<engine::LayoutElement>();
    if (!m_layout) m_layout = Object().AddComponent<engine::LayoutElement>();
    m_layout->minWidth = minWidth;
  }
  if (!m_audio) m_audio = GetComponent<engine::AudioSource>();
  m_rect = RectOf(this);
  StoryPlayerUIText* text = AnswerText.Get();
  if (text) text->IsRTL = isRTL;
  m_answer = std::move(answer);
  m_callback = nullptr;
  m_correctTint = correctTint;
  m_normalTint = normalTint;
  if (engine::Image* back = BackImage.Get()) {
    back->sprite = std::move(backSprite);
    back->color = normalTint;
  }
  if (text) {
    // A button without an answer shows an empty text, and OnClick ignores it.
    text->text = m_answer ? m_answer->Answer : std::string();
    attributes.SetAttributes(text);
  }
  // OnClick only calls Play, so the clip for this answer's outcome must be in place before the
  // first tap.
  if (engine::AudioSource* audio = m_audio.Get()) audio->clip = std::move(clip);
  m_callback = std::move(callback);
  // A reused button may carry the flags of an earlier question. m_validated lets a correct answer
  // react once, m_canClick a wrong one.
  m_validated = false;
  m_canClick = true;
}

// Scales the image's and the text's own transforms to half size and fades both to alpha 0. The
// button's transform is left alone, since OnClick runs its own scale tween on that.
void QuizAnswerControl::ShrinkAndFade(float duration, bool easeOutQuad) {
  for (engine::Graphic* graphic : {static_cast<engine::Graphic*>(BackImage.Get()),
                                   static_cast<engine::Graphic*>(AnswerText.Get())}) {
    if (!graphic) continue;
    engine::Tween scale = engine::Tween::Scale(graphic->GetTransform(), 0.5f, duration);
    engine::Tween fade = FadeTo(*graphic, 0, duration);
    if (easeOutQuad) {
      scale.SetEase(engine::Ease::OutQuad);
      fade.SetEase(engine::Ease::OutQuad);
    }
  }
}

void QuizAnswerControl::ShowMark(engine::Image* mark, bool thenHide) {
  if (!mark) return;
  mark->Object().SetActive(true);
  engine::Transform& t = mark->GetTransform();
  t.SetLocalScale({0, 0, 0});
  // Drops tweens left from an earlier showing, which would otherwise pull at the same scale as the
  // new ones.
  engine::Tween::Kill(&t);
  engine::Tween::Scale(t, 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
  // The delay counts from now: the mark grows for 0.4 s, stays for 1.5 s, starts to shrink at 1.9
  // s and is gone at 2.3 s.
  if (thenHide) engine::Tween::Scale(t, 0.0f, 0.4f).SetDelay(0.4f + 1.5f).SetEase(engine::Ease::InBack);
}

// Plays the effects first and calls back last. Each kind of answer has its own guard, so a second
// tap on the same button does nothing, not even a second callback.
void QuizAnswerControl::OnClick() {
  if (!m_answer) return;
  if (m_answer->IsValid) {
    if (m_validated) return;
    m_validated = true;
    if (engine::AudioSource* audio = m_audio.Get()) audio->Play();
    if (engine::Image* back = BackImage.Get()) ColorTo(*back, m_correctTint, 0.6f);
    engine::Tween::Scale(GetTransform(), 1.3f, 0.4f).SetEase(engine::Ease::OutBack);
    HideOtherAnswers();
    if (ShowCorrectEffect) {
      if (engine::ParticleSystem* once = CorrectAnswerOneShotParticleSystem.Get()) once->Play();
      if (engine::ParticleSystem* rotating = CorrectAnswerRotatingParticleSystem.Get()) {
        rotating->Object().SetActive(true);
        rotating->Play();
        // The spin loops without end, so an old one must be stopped before its handle is
        // overwritten.
        m_spin.Kill();
        // A relative half turn per second, each loop starting where the last one ended: a steady
        // rotation with a full turn every 2 s.
        m_spin = engine::Tween::Rotate(rotating->GetTransform(), {0, 0, 180}, 1.0f, engine::RotateMode::FastBeyond360)
                     .SetRelative()
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Incremental)
                     .SetLink(*rotating);
      }
      // Nothing shrinks this mark again; it stays until Fade(0) or OnDespawn switches it off.
      ShowMark(CorrectAnswerImage.Get(), false);
    }
  } else {
    if (!m_canClick) return;
    m_canClick = false;
    if (engine::AudioSource* audio = m_audio.Get()) audio->Play();
    if (engine::ParticleSystem* wrong = WrongAnswerParticleSystem.Get()) wrong->Play();
    ShowMark(WrongAnswerImage.Get(), true);
    engine::Input::Vibrate();
    ShrinkAndFade(0.3f, true);
  }
  // The callback may take this button back into its pool: keep what it needs.
  const QuizCallbackToggle callback = m_callback;
  const QuizAnswerPtr answer = m_answer;
  if (callback) callback(answer);
}

// Finds the other buttons as siblings under the same parent, which works because InitQuiz puts
// them all in m_AnswerPanel. Siblings without a QuizAnswerControl are left as they are.
void QuizAnswerControl::HideOtherAnswers() {
  engine::Transform* parent = GetTransform().Parent();
  if (!parent) return;
  for (size_t i = 0; i < parent->ChildCount(); ++i) {
    engine::Transform* sibling = parent->GetChild(i);
    if (!sibling || sibling == &GetTransform()) continue;
    if (auto* other = sibling->Object().GetComponent<QuizAnswerControl>()) other->Hide();
  }
}

void QuizAnswerControl::Hide() { ShrinkAndFade(0.3f, false); }

void QuizAnswerControl::Fade(float fade, float duration) {
  for (engine::Graphic* graphic : {static_cast<engine::Graphic*>(BackImage.Get()),
                                   static_cast<engine::Graphic*>(AnswerText.Get())})
    if (graphic) FadeTo(*graphic, fade, duration);
  // The spinning particles and the mark are not part of the two graphics faded above, so they are
  // switched off at once, at the start of a fade-out. The exact comparison holds because the
  // callers pass a literal 0.
  if (fade == 0) {
    if (engine::ParticleSystem* rotating = CorrectAnswerRotatingParticleSystem.Get())
      rotating->Object().SetActive(false);
    if (engine::Image* mark = CorrectAnswerImage.Get()) mark->Object().SetActive(false);
  }
}

// Brings a reused button back to normal size, as a correct tap leaves it at 1.3.
void QuizAnswerControl::OnSpawn() {
  engine::Transform& t = GetTransform();
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalScale({1, 1, 1});
}

// Kills the tweens before resetting the values: one still running would overwrite the reset scale
// or alpha and show up in the button's next use.
void QuizAnswerControl::OnDespawn() {
  m_spin.Kill();
  for (engine::Graphic* graphic : {static_cast<engine::Graphic*>(BackImage.Get()),
                                   static_cast<engine::Graphic*>(AnswerText.Get())}) {
    if (!graphic) continue;
    engine::Tween::Kill(&graphic->GetTransform());
    engine::Tween::Kill(graphic);
    graphic->GetTransform().SetLocalScale({1, 1, 1});
    SetAlpha(*graphic, 1);
  }
  for (engine::Image* mark : {CorrectAnswerImage.Get(), WrongAnswerImage.Get()})
    if (mark) {
      // A wrong answer's mark may still have its delayed shrink waiting here.
      engine::Tween::Kill(&mark->GetTransform());
      mark->Object().SetActive(false);
    }
  engine::Tween::Kill(&GetTransform());
  // From here until the next SetData the button reports no tap to the screen.
  m_callback = nullptr;
}

// --- screen ---

bool QuizGameRenderer::IsRTL() {
  const StoryLanguage language = CurrentStoryDisplayLanguage();
  return language == StoryLanguage::Arabic || language == StoryLanguage::Hebrew;
}

// A screen without a block panel counts as not blocked.
bool QuizGameRenderer::Blocked() const {
  const engine::SceneObject* block = m_BlockPanel.Get();
  return block && block->ActiveSelf();
}

void QuizGameRenderer::Start() {
  m_store = QuizGameStore::Instance();
  FluxStoreRenderer::Start();
  m_AudioSource = GetComponent<engine::AudioSource>();
  m_AnswerStateList.clear();
  m_ControlList.clear();
  const bool rtl = IsRTL();
  for (StoryPlayerUIText* text : {m_QuizTitle.Get(), m_QuizDescription.Get()})
    if (text) text->IsRTL = rtl;
  // The assets may have been loaded before this Start ran; the state tells, and the work of the
  // loaded event is then done here.
  if (m_store && m_store->GameState > MiniGameState::Initializing) OnAssetsLoaded();
}

void QuizGameRenderer::Refresh(Flux::EventPtr refreshEvent) {
  QuizGameStore* store = m_store.Get();
  if (!refreshEvent || !store) return;
  if (Flux::Is<QuizAssetsLoaded>(refreshEvent)) {
    OnAssetsLoaded();
  } else if (Flux::Is<QuizItemChanged>(refreshEvent)) {
    StartCoroutine(TransitionAnimation(store->TransitionDelay, store->FadeDelay));
  } else if (Flux::Is<QuizGameEnded>(refreshEvent)) {
    // No routine is started here to lift the block again, so the finished quiz takes no more taps.
    PlayClip(store->VictoryClip);
    SetBlocked(true);
  } else if (Flux::Is<QuizShowExtraInfo>(refreshEvent)) {
    StartCoroutine(TransitionExtraAnimation(store->TransitionDelay, store->FadeDelay));
  }
}

void QuizGameRenderer::OnAssetsLoaded() {
  QuizGameStore* store = m_store.Get();
  if (!store) return;
  if (engine::Image* panel = m_DescPanelImage.Get()) {
    if (store->QuestionBackImage) {
      panel->sprite = store->QuestionBackImage;
      // A sprite with a border on at least one side is drawn sliced, so its edges keep their size
      // when the panel stretches; with four zeros it is drawn simple.
      const engine::Vector4 b = store->QuestionBackImage->border;
      const bool bordered = b.x != 0 || b.y != 0 || b.z != 0 || b.w != 0;
      panel->type = bordered ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
      panel->SetEnabled(true);
    } else {
      panel->SetEnabled(false);
    }
  }
  if (engine::LayoutElement* question = m_QuestionElement.Get()) question->minHeight = store->QuestionPanelMinHeight;
  if (engine::LayoutElement* answers = m_AnswerElement.Get()) {
    answers->minHeight = store->AnswerPanelMinHeight;
    if (auto* group = answers->GetComponent<engine::HorizontalLayoutGroup>()) {
      const int pad = store->AnswerPanelPadding;
      group->padding = engine::RectOffset{pad, pad, pad, pad};
    }
  }
  // Delay 0, because no answered question has to stay in view before the first one.
  StartCoroutine(TransitionAnimation(0, store->FadeDelay));
}

void QuizGameRenderer::SetBlocked(bool blocked) {
  if (engine::SceneObject* block = m_BlockPanel.Get()) block->SetActive(blocked);
}

// Before the first question there is no pool yet, and the list is empty. The list is cleared even
// if nothing could be given back.
void QuizGameRenderer::DespawnAll() {
  PoolingSystem::Pool* pool = PoolManager::ContainsPool(POOL_ITEMS) ? PoolManager::GetPool(POOL_ITEMS) : nullptr;
  for (const auto& control : m_ControlList)
    if (pool && control) pool->Despawn(control.Get());
  m_ControlList.clear();
}

// Keeps taps blocked from the first line to the last. With the store's default delays of 1 s and
// 0.5 s that is 1 + 0.5 + 0.5 = 2 s.
engine::Routine QuizGameRenderer::TransitionAnimation(float transitionDelay, float fadeDelay) {
  SetBlocked(true);
  if (transitionDelay > 0) co_yield engine::WaitForSeconds{transitionDelay};
  engine::RectTransform* text = RectOf(m_QuizDescription.Get());
  engine::RectTransform* panel = RectOf(m_DescPanelImage.Get());
  // The rest positions must be read before the slides start, as the new question returns to them.
  // A text resting at x 0 goes to -2000, jumps to 2000 and comes back to 0.
  const engine::Vector2 textAt = text ? text->AnchoredPosition() : engine::Vector2{};
  const engine::Vector2 panelAt = panel ? panel->AnchoredPosition() : engine::Vector2{};
  for (const auto& control : m_ControlList)
    if (control) control->Fade(0, fadeDelay);
  if (text) SlideX(*text, -2000, fadeDelay);
  if (panel) SlideX(*panel, -2000, fadeDelay);
  co_yield engine::WaitForSeconds{fadeDelay};

  // The content is exchanged only after the slide-out time has passed, so the player doesn't see
  // the old question change.
  InitQuiz();
  for (const auto& control : m_ControlList)
    if (control) control->Fade(1, fadeDelay);
  if (text) {
    text->SetAnchoredPosition({2000, textAt.y});
    SlideX(*text, textAt.x, fadeDelay);
  }
  if (panel) {
    panel->SetAnchoredPosition({2000, panelAt.y});
    SlideX(*panel, panelAt.x, fadeDelay);
  }
  co_yield engine::WaitForSeconds{fadeDelay};
  SetBlocked(false);
}

// Clears the old answers and buttons before looking for a question, so none of them stay behind
// when there is none.
void QuizGameRenderer::InitQuiz() {
  QuizGameStore* store = m_store.Get();
  m_AnswerStateList.clear();
  DespawnAll();
  const QuizData* quiz = store ? store->Current() : nullptr;
  if (!quiz) {
    // A quiz without questions has nothing to ask: it is passed straight on.
    engine::Log::Warning("The quiz has no question to show; it moves on");
    Dispatch(std::make_shared<QUIZ_NEXT_QUESTION>());
    return;
  }
  // A copy, so that shuffling leaves the store's own list in its order.
  std::vector<QuizAnswerPtr> answers = quiz->AnswerList;
  Shuffle(answers);

  // The pool is kept from question to question; its size comes from the answer count of the first
  // one shown.
  if (!PoolManager::ContainsPool(POOL_ITEMS))
    PoolManager::CreatePool(POOL_ITEMS, m_ItemTemplate, static_cast<int>(answers.size()), false, 0, m_Recycler.Get());
  PoolingSystem::Pool* pool = PoolManager::GetPool(POOL_ITEMS);
  const bool rtl = IsRTL();
  // The buttons' callbacks hold this Ref instead of a bare pointer and do nothing once it is
  // empty.
  const engine::Ref<QuizGameRenderer> self(this);
  for (size_t i = 0; i < answers.size(); ++i) {
    engine::SceneObject* item = pool ? pool->Spawn(m_ItemTemplate) : nullptr;
    auto* control = item ? item->GetComponent<QuizAnswerControl>() : nullptr;
    if (!control) {
      engine::Log::Error("The quiz's answer template has no answer button");
      continue;
    }
    if (auto* pop = item->GetComponent<PopInAnimation>()) {
      // The first button waits 0.2 s, the third 2 * 0.1 + 0.2 = 0.4 s.
      pop->Delay = static_cast<float>(i) * 0.1f + 0.2f;
      // Pop in one after another from the new delays.
      pop->OnEnable();
    }
    item->GetTransform().SetParent(m_AnswerPanel.Get(), false);
    control->ShowCorrectEffect = true;
    const QuizAnswerPtr& answer = answers[i];
    control->SetData(answer, store->AnswerBackImage, store->AnswerCorrectTint, store->AnswerWrongTint,
                     store->AnswerNormalTint, store->AnswerAttributes,
                     answer->IsValid ? store->CorrectAnswerClip : store->WrongAnswerClip, store->AnswerMinWidth,
                     [self](const QuizAnswerPtr& tapped) {
                       if (QuizGameRenderer* renderer = self.Get()) renderer->OnQuizAnswserToggle(tapped);
                     },
                     rtl);
    // Both lists grow only for a button that exists, so an answer whose button failed is never
    // waited for.
    m_ControlList.emplace_back(control);
    m_AnswerStateList.emplace_back(answer, false);
  }
  if (StoryPlayerUIText* title = m_QuizTitle.Get()) {
    title->text = store->QuizTitle;
    store->TitleAttributes.SetAttributes(title);
  }
  if (StoryPlayerUIText* question = m_QuizDescription.Get()) {
    question->text = quiz->QuizText;
    store->QuestionAttributes.SetAttributes(question);
  }
}

// Swaps each place with a random one from itself to the end. Three answers give 3 * 2 * 1 = 6
// equally likely orders. Range must exclude n, or the index would leave the list.
void QuizGameRenderer::Shuffle(std::vector<QuizAnswerPtr>& list) {
  const int n = static_cast<int>(list.size());
  for (int i = 0; i < n; ++i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(engine::Random::Range(i, n))]);
}

void QuizGameRenderer::OnQuizAnswserToggle(const QuizAnswerPtr& answer) {
  // Compares pointers, not texts, and ignores an answer that isn't part of the question on screen.
  auto found = std::find_if(m_AnswerStateList.begin(), m_AnswerStateList.end(),
                            [&answer](const auto& entry) { return entry.first == answer; });
  if (found == m_AnswerStateList.end()) return;
  if (!answer->IsValid) {
    Dispatch(std::make_shared<QUIZ_WRONG_ANSWER>());
    return;
  }
  Dispatch(std::make_shared<QUIZ_CORRECT_ANSWER>());
  // The iterator is used after the dispatch, so nothing reacting to a correct answer may rebuild
  // m_AnswerStateList.
  found->second = true;
  // Solved when exactly the valid answers are marked. With one valid answer of four, its tap is
  // enough; with two, the first tap leaves an entry valid but unmarked.
  const bool done = std::all_of(m_AnswerStateList.begin(), m_AnswerStateList.end(),
                                [](const auto& entry) { return entry.first->IsValid == entry.second; });
  if (done) StartCoroutine(NextQuestion(NEXT_QUESTION_DELAY));
}

// Blocks taps before waiting and leaves the block up; the transition that follows takes it down.
engine::Routine QuizGameRenderer::NextQuestion(float delay) {
  SetBlocked(true);
  co_yield engine::WaitForSeconds{delay};
  Dispatch(std::make_shared<QUIZ_NEXT_QUESTION>());
}

// With the store's default delays the information appears after 1 + 0.5 s, fades in for 0.5 s and
// stays for 3 s more. The closing dispatch finds the store in its extra-information state and so
// moves to the next question.
engine::Routine QuizGameRenderer::TransitionExtraAnimation(float transitionDelay, float fadeDelay) {
  SetBlocked(true);
  if (transitionDelay > 0) co_yield engine::WaitForSeconds{transitionDelay};
  StoryPlayerUIText* question = m_QuizDescription.Get();
  if (!m_ControlList.empty()) {
    for (const auto& control : m_ControlList)
      if (control) control->Fade(0, fadeDelay);
    if (question) FadeTo(*question, 0, fadeDelay);
    co_yield engine::WaitForSeconds{fadeDelay};
  }
  DespawnAll();
  // Fetched again because the text may have gone during the waits.
  question = m_QuizDescription.Get();
  QuizGameStore* store = m_store.Get();
  if (question && store && store->Current()) {
    question->text = store->Current()->ExtraInfo;
    FadeTo(*question, 1, fadeDelay);
  }
  co_yield engine::WaitForSeconds{fadeDelay};
  // Taps can be let through already, as DespawnAll has removed the answer buttons.
  SetBlocked(false);
  co_yield engine::WaitForSeconds{EXTRA_INFO_TIME};
  Dispatch(std::make_shared<QUIZ_NEXT_QUESTION>());
}

void QuizGameRenderer::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* audio = m_AudioSource.Get();
  if (!clip || !audio) return;
  audio->clip = clip;
  audio->Play();
}

}  // namespace vta
