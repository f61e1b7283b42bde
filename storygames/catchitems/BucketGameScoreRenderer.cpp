/*
 * Keeps the label in step with the store. Loading styles the text and shows the score at once,
 * while every later store event compares the current score with the last one seen, pulses on a
 * difference and rewrites the text.
 */
#include "storygames/catchitems/BucketGameScoreRenderer.h"

#include <string>

#include "engine/ui/Text.h"
#include "storygames/kit/ScoreLabel.h"

namespace vta {

void BucketGameScoreRenderer::Start() {
  if (engine::Text* text = ScoreText.Get()) {
    text->raycastTarget = false;
    text->text.clear();
  }
  m_Store = BucketGameStore::Instance();
  FluxStoreRenderer::Start();
}

void BucketGameScoreRenderer::Refresh(Flux::EventPtr e) {
  BucketGameStore* store = m_Store.Get();
  if (!store) return;
  if (!e) {
    // Registration: a store that has loaded already is shown at once.
    if (store->GameState > MiniGameState::Initializing) LoadAssets();
    return;
  }
  if (Flux::Is<BucketAssetsLoaded>(e)) {
    LoadAssets();
    return;
  }
  // An event that leaves the score unchanged, such as a shielded bad catch, rewrites the text
  // without a pulse. The old value must survive until both comparisons are done: with 3 remembered
  // and 4 in the store, the label pulses at 1.2.
  if (store->CurrentScore > m_lastScore)
    RenderPointEarnedAnimation();
  else if (store->CurrentScore < m_lastScore)
    RenderPointLostAnimation();
  m_lastScore = store->CurrentScore;
  ShowScore();
}

void BucketGameScoreRenderer::LoadAssets() {
  BucketGameStore* store = m_Store.Get();
  engine::Text* text = ScoreText.Get();
  if (!store || !text) return;
  // The styled colour is kept because each pulse is given it along with its own colour.
  m_startColor = ScoreLabel::ApplyStyle(*text, store->ScoreAttributes);
  ShowScore();
}

void BucketGameScoreRenderer::ShowScore() {
  BucketGameStore* store = m_Store.Get();
  if (engine::Text* text = ScoreText.Get(); text && store)
    text->text = ScoreLabel::Format(store->ScoreAttributes, store->CurrentScore, store->TargetScore);
}

void BucketGameScoreRenderer::RenderPointEarnedAnimation() { Pulse(1.2f, PointEarnedTextColor); }

void BucketGameScoreRenderer::RenderPointLostAnimation() { Pulse(0.8f, PointLostTextColor); }

void BucketGameScoreRenderer::Pulse(float scale, engine::Color color) {
  if (engine::Text* text = ScoreText.Get()) ScoreLabel::Pulse(*text, scale, color, m_startColor, PULSE_TIME);
}

}  // namespace vta
