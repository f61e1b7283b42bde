#pragma once
// The renderers around the colouring picture: the two tool buttons, the palette strip and its cells on
// an arc, the two-colour mixer, the fill effect, and the colouring hint renderer.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/events/EventHandlers.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/colouring/DAStore.h"
#include "storygames/hints/GameHintRenderer.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class ParticleSystem;
class RecyclingListView;
class RectTransform;
}  // namespace engine

namespace vta {

class DAToolButtonRenderer : public Flux::FluxStoreRenderer<DAStore>, public engine::IPointerClickHandler {
 public:
  // Set in the template.
  DAStore::Tool Tool = DAStore::Tool::Bucket;
  engine::Ref<engine::Image> ButtonImage, ButtonShadow;

  // The tap hint over the button, unless the brush hint is completed (for the template to bind).
  void ShowOnBoarding();
  engine::Color32 DefaultColor() const { return m_defaultColor; }

  void Refresh(Flux::EventPtr refreshEvent) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Start() override;

 private:
  void Build();
  void Tint(DAStore::Tool selected);

  engine::Ref<DAStore> m_Store;
  engine::Color32 m_defaultColor{255, 255, 255, 255};
  bool m_built = false;
};

class DAPaletteRenderer;

// One palette cell: its colour is its image's; a tap chooses it. It rides on an arc across the strip.
class DAColorPickRenderer : public engine::Component {
 public:
  // Set in the template.
  engine::Ref<engine::RectTransform> InnerChildTransform;
  engine::AnimationCurve VerticalDisplacementWithHorizontalDistance;
  engine::Ref<engine::Image> ColorImage;
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::AudioSource> SpinningClickAudioSource;
  engine::Ref<engine::RecyclingListView> ParentScroller;

  engine::Color32 Color() const;
  void SetColor(engine::Color32 color);
  void OnVisibilityChanged(bool visible);
  void UpdateVerticalDisplacement();

  void Awake() override;
  void LateUpdate() override;

 private:
  bool m_justBecameVisible = false;
};

class DAPaletteRenderer : public Flux::FluxStoreRenderer<DAStore> {
 public:
  static constexpr float SPIN_SPEED = 1500;

  // Set in the template: the list (on the strip's scroll view) and the cell template.
  engine::Ref<engine::RecyclingListView> Scroller;
  std::string ColorPickTemplate;
  engine::Ref<engine::Transform> CenterPointTransform;
  engine::Ref<engine::AudioSource> SpinningAudioSource;

  int NumberOfCells() const { return m_numberOfCells; }

  void Refresh(Flux::EventPtr refreshEvent) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Build();
  engine::Color32 PaletteColor(int index) const;

  engine::Ref<DAStore> m_Store;
  int m_numberOfCells = 0;
  float m_cellWidth = 0;
};

class DAColorMixerRenderer : public Flux::FluxStoreRenderer<DAStore>, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::Image> LeftPart, RightPart;

  void Refresh(Flux::EventPtr refreshEvent) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
};

// Plays the fill effect, in the fill's colour, where the pointer filled.
class DAToolEffect : public Flux::FluxStoreRenderer<DAStore> {
 public:
  engine::Ref<engine::ParticleSystem> m_FillEffect;

  void Refresh(Flux::EventPtr refreshEvent) override;
};

// The colouring hint renderer: registered with the hint store and the game's store, it reacts to no
// event; the tool button's ShowOnBoarding is the hint's only part.
class DrawingActivityOnBoarding : public GameHintRenderer<DAStore> {
 public:
  void Refresh(Flux::EventPtr) override {}
};

}  // namespace vta
