#pragma once
// The brick breaker's row of life icons and its score label, and its first-time drag hint renderer.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/brickbreaker/ArkanoidStore.h"
#include "storygames/hints/GameHintRenderer.h"
#include "storygames/brickbreaker/ArkanoidGameParams.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vta {

class OnBoardingStore;

class ArkanoidLifeImage : public engine::Component {
 public:
  void SetData(SpritePtr on, SpritePtr off, bool state);
  void Toggle(bool state);
  bool ToggleState() const { return m_ToggleState; }

 private:
  engine::Ref<engine::Image> m_Image;
  SpritePtr m_ImgOn, m_ImgOff;
  bool m_ToggleState = false;
};

class ArkanoidLifeRenderer : public Flux::FluxStoreRenderer<ArkanoidStore> {
 public:
  static constexpr const char* POOL_UI = "UI";

  // Set in the template.
  std::string m_HealthTemplate;
  engine::Ref<engine::Transform> m_RecycleBin;

  const std::vector<engine::Ref<ArkanoidLifeImage>>& LifeList() const { return m_LifeList; }

  void Refresh(Flux::EventPtr refreshEvent) override;
  void Start() override;

 private:
  void Build();

  std::vector<engine::Ref<ArkanoidLifeImage>> m_LifeList;
  engine::Ref<ArkanoidStore> m_ArkanoidStore;
  bool m_Built = false;
};

class ArkanoidScoreRenderer : public Flux::FluxStoreRenderer<ArkanoidStore> {
 public:
  engine::Ref<engine::Text> ScoreText;

  void Refresh(Flux::EventPtr refreshEvent) override;
  void Start() override;

 private:
  void Build();
  void ShowScore();

  engine::Ref<ArkanoidStore> m_Store;
};

// Completes the drag hint at the child's first drag and hides the hand once the hint store says so.
class ArkanoidOnBoarding : public GameHintRenderer<ArkanoidStore> {
 public:
  void Refresh(Flux::EventPtr refreshEvent) override;
};

}  // namespace vta
