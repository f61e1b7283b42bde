#pragma once
// The catch game's score label: "<label text><score>/<target>", with a short scale-and-colour pulse when
// the score goes up or down.

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/catchitems/BucketGameStore.h"

namespace engine {
class Text;
}

namespace vta {

class BucketGameScoreRenderer : public Flux::FluxStoreRenderer<BucketGameStore> {
 public:
  static constexpr float PULSE_TIME = 0.2f;

  // Set in the template.
  engine::Ref<engine::Text> ScoreText;
  engine::Color PointEarnedTextColor = engine::Color(0, 0.6f, 0, 1);
  engine::Color PointLostTextColor = engine::Color(0.8f, 0, 0, 1);

  int LastScore() const { return m_lastScore; }

  void LoadAssets();
  void Refresh(Flux::EventPtr refreshEvent) override;
  void RenderPointEarnedAnimation();
  void RenderPointLostAnimation();

  void Start() override;

 private:
  void ShowScore();
  void Pulse(float scale, engine::Color color);

  engine::Ref<BucketGameStore> m_Store;
  int m_lastScore = 0;
  engine::Color m_startColor = engine::Color::White();
};

}  // namespace vta
