/*
 * Draws the lives and the score from the store and drives the drag hint. The life and score
 * renderers fetch the store before the base Start, then build on the assets-loaded event, or on a
 * refresh without an event if the game is already past initializing. Later events only update what
 * was built: icons switch between two sprites and the score text is rewritten.
 */
#include "storygames/brickbreaker/ArkanoidHud.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "storygames/brickbreaker/ArkanoidActions.h"
#include "storygames/brickbreaker/ArkanoidStore.h"
#include "storygames/hints/OnBoardingActions.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storygames/kit/PoolManager.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

using PoolingSystem::PoolManager;

// --- life icons ---

void ArkanoidLifeImage::SetData(SpritePtr on, SpritePtr off, bool state) {
  m_Image = GetComponent<engine::Image>();
  m_ImgOn = std::move(on);
  m_ImgOff = std::move(off);
  // Kept here as well because Toggle returns before storing the state when the object has no
  // Image.
  m_ToggleState = state;
  Toggle(state);
}

void ArkanoidLifeImage::Toggle(bool state) {
  engine::Image* image = m_Image.Get();
  if (!image) return;
  m_ToggleState = state;
  image->sprite = state ? m_ImgOn : m_ImgOff;
}

void ArkanoidLifeRenderer::Start() {
  m_ArkanoidStore = ArkanoidStore::Instance();
  FluxStoreRenderer::Start();
}

void ArkanoidLifeRenderer::Refresh(Flux::EventPtr e) {
  ArkanoidStore* store = m_ArkanoidStore.Get();
  if (!store) return;
  if (!e) {
    if (!m_Built && store->GameState > MiniGameState::Initializing) Build();
  } else if (Flux::Is<ArkanoidAssetsLoaded>(e)) {
    Build();
  } else if (Flux::Is<ArkanoidLifeChanged>(e)) {
    // Icon k stands for life k + 1: with 2 lives left, icons 0 and 1 are on and icon 2 is off. The
    // list doesn't grow here, so lives above the number at build time get no icon.
    for (size_t k = 0; k < m_LifeList.size(); ++k)
      if (ArkanoidLifeImage* icon = m_LifeList[k].Get()) icon->Toggle(store->CurrentLives >= static_cast<int>(k) + 1);
  }
}

void ArkanoidLifeRenderer::Build() {
  ArkanoidStore* store = m_ArkanoidStore.Get();
  if (m_Built) return;
  // Set before the check for zero lives, so that a hidden row also counts as built and a second
  // trigger can't add a second set of icons.
  m_Built = true;
  if (store->CurrentLives <= 0) {
    Object().SetActive(false);
    return;
  }
  PoolManager::CreatePool(POOL_UI, m_HealthTemplate, 5, false, 0, m_RecycleBin.Get());
  PoolingSystem::Pool* pool = PoolManager::GetPool(POOL_UI);
  for (int i = 0; pool && i < store->CurrentLives; ++i) {
    auto* icon = pool->Spawn<ArkanoidLifeImage>(m_HealthTemplate);
    // A failed spawn is skipped and leaves no gap, so an index in the list counts the icons really
    // shown.
    if (!icon) continue;
    icon->GetTransform().SetParent(&GetTransform(), false);
    icon->SetData(store->LifeOn, store->LifeOff, true);
    m_LifeList.emplace_back(icon);
  }
}

// --- score ---

void ArkanoidScoreRenderer::Start() {
  if (engine::Text* text = ScoreText.Get()) {
    text->raycastTarget = false;
    // Clears the template's text so that it doesn't show before the first score is written.
    text->text.clear();
  }
  m_Store = ArkanoidStore::Instance();
  FluxStoreRenderer::Start();
}

void ArkanoidScoreRenderer::Refresh(Flux::EventPtr e) {
  ArkanoidStore* store = m_Store.Get();
  if (!store) return;
  if (!e) {
    if (store->GameState > MiniGameState::Initializing) Build();
  } else if (Flux::Is<ArkanoidAssetsLoaded>(e)) {
    Build();
  } else {
    ShowScore();
  }
}

// Has no built flag, since running it again only assigns the same style and text. An empty font
// name keeps the template's font.
void ArkanoidScoreRenderer::Build() {
  ArkanoidStore* store = m_Store.Get();
  engine::Text* text = ScoreText.Get();
  if (!text) return;
  if (!store->ScoreAttributes.TextFont.empty()) text->font = store->ScoreAttributes.TextFont;
  text->color = store->ScoreAttributes.TextColor;
  text->fontSize = store->ScoreAttributes.FontSize;
  ShowScore();
}

// Relies on Refresh having checked the store. A default text of "Score: " and a score of 12 give
// "Score: 12".
void ArkanoidScoreRenderer::ShowScore() {
  if (engine::Text* text = ScoreText.Get())
    text->text = m_Store->ScoreAttributes.DefaultText + std::to_string(m_Store->CurrentScore);
}

// --- drag hint ---

void ArkanoidOnBoarding::Refresh(Flux::EventPtr e) {
  if (!e || !HintingGame()) return;
  const OnBoardingStore& hints = OnBoardingStore::Instance();
  if (Flux::Is<ArkanoidPaddleDrag>(e)) {
    // Drag events can keep coming, so this check stops further dispatches once the hint is
    // completed.
    if (!hints.ArkanoidOnBoardCompleted())
      StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<ONBOARDING_ARKANOID_START>());
  } else if (Flux::Is<OnBordingStateChanged>(e)) {
    if (hints.ArkanoidOnBoardCompleted())
      if (OnBoardingControl* control = OnBoardingControl::Instance()) control->Hide();
  }
}

}  // namespace vta
