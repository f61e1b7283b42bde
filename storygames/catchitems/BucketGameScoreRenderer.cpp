#include "storygames/catchitems/BucketGameScoreRenderer.h"

#include <string>

#include "engine/anim/Tween.h"
#include "engine/ui/Text.h"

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
  if (!store->ScoreAttributes.TextFont.empty()) text->font = store->ScoreAttributes.TextFont;
  text->color = store->ScoreAttributes.TextColor;
  m_startColor = text->color;
  text->fontSize = store->ScoreAttributes.FontSize;
  ShowScore();
}

void BucketGameScoreRenderer::ShowScore() {
  BucketGameStore* store = m_Store.Get();
  if (engine::Text* text = ScoreText.Get(); text && store)
    text->text = store->ScoreAttributes.DefaultText + std::to_string(store->CurrentScore) + "/" +
                 std::to_string(store->TargetScore);
}

void BucketGameScoreRenderer::RenderPointEarnedAnimation() { Pulse(1.2f, PointEarnedTextColor); }

void BucketGameScoreRenderer::RenderPointLostAnimation() { Pulse(0.8f, PointLostTextColor); }

void BucketGameScoreRenderer::Pulse(float scale, engine::Color color) {
  engine::Text* text = ScoreText.Get();
  if (!text || text->color.a < 0.01f) return;
  engine::Transform& node = text->GetTransform();
  engine::Tween::Kill(&node);
  node.SetLocalScale({1, 1, 1});
  engine::Sequence grow = engine::Tween::NewSequence();
  grow.Append(engine::Tween::Scale(node, scale, PULSE_TIME)).Append(engine::Tween::Scale(node, 1.0f, PULSE_TIME));
  grow.SetTarget(&node).SetLink(text->Object());

  engine::Tween::Kill(text);
  text->color = m_startColor;
  const engine::Ref<engine::Text> label(text);
  auto get = [label] { return label ? label->color : engine::Color::White(); };
  auto set = [label](engine::Color c) {
    if (label) label->color = c;
  };
  engine::Sequence tint = engine::Tween::NewSequence();
  tint.Append(engine::Tween::To(get, set, color, PULSE_TIME)).Append(engine::Tween::To(get, set, m_startColor, PULSE_TIME));
  tint.SetTarget(text).SetLink(text->Object());
}

}  // namespace vta
