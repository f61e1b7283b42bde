#pragma once
// The colouring game's picture: the paintable copy of the line-art (a white sheet without one), the tap
// that fills one region of it while the game is Playing, the two-finger zoom of the camera over the page,
// and a component that keeps the page's tappable story elements drawn above the game.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/colouring/DAStore.h"
#include "storygames/colouring/DrawableTextureContainer.h"

namespace engine {
class AudioSource;
class Camera;
class Material;
class RawImage;
class RectTransform;
}  // namespace engine

namespace vta {

class DACameraController : public engine::Component {
 public:
  float m_ZoomSpeed = 10;

  // `zoomed` (may be null) is the picture the zoom shows larger: the page's canvas fills the camera's
  // view at any size, so the picture takes the camera's zoom as its own scale.
  void EnableController(engine::Camera* camera, engine::RectTransform* zoomed = nullptr);
  // Puts the camera back where it was found (also when the page goes away, so the next page is not
  // built on a zoomed camera).
  void DisableController();
  // The found size over the size now: above 1 when zoomed in.
  float Zoom() const;
  // 14.142136 / sqrt(dpi) when the screen reports its dpi, else 1.
  static float ZoomScalingFactor();
  bool Enabled() const { return m_enabled; }

  void Update() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::Camera> m_camera;
  engine::Ref<engine::RectTransform> m_zoomed;
  engine::Vector3 m_position;
  float m_size = 5;
  bool m_enabled = false;
};

class DAPageRenderer : public Flux::FluxStoreRenderer<DAStore> {
 public:
  // The blank sheet's share of the screen.
  static constexpr float SCREEN_DRAW_AREA = 0.75f;

  // Set in the template.
  engine::Ref<engine::RawImage> m_Image;
  engine::Ref<engine::RectTransform> m_PageContainer;
  engine::Ref<engine::AudioSource> m_AudioSource;

  DrawableTextureContainer* Picture() const { return m_ImageContainer.get(); }
  float ImageScale() const { return m_ImageScale; }
  DACameraController* CameraController() const { return m_CameraController.Get(); }
  bool FillPending() const { return m_fillPending; }

  void Refresh(Flux::EventPtr refreshEvent) override;
  void Start() override;
  void Update() override;

 private:
  void Build();
  void Fill(engine::Vector2 pixel);

  engine::Ref<DAStore> m_Store;
  std::unique_ptr<DrawableTextureContainer> m_ImageContainer;
  engine::Ref<DACameraController> m_CameraController;
  float m_ImageScale = 1;
  bool m_fillPending = false;
};

// Keeps the page's tappable story elements (with a trigger detector, "element" in their name, a tap
// action and a picture) above the game, once, at the end of the first frame: the page's shared buttons
// already stand in its front layer; its own tappable elements are moved there, keeping their place.
class ButtonsTopMost : public engine::Component {
 public:
  int Raised() const { return m_raised; }
  void Start() override;

 private:
  engine::Routine RaiseButtons();
  int m_raised = 0;
};

}  // namespace vta
