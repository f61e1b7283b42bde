/*
 * Shows the colouring picture and turns taps into fills. When the store reports its assets,
 * Refresh calls Build, which makes the paintable copy, works out its scale and starts the zoom
 * controller. Update then follows one pointer from press to release and calls Fill, which paints,
 * plays a sound and dispatches an action that the store passes on as an event. Two fingers belong
 * to the zoom, so a waiting fill is dropped as soon as a second one is down. Separately, a small
 * component lifts the page's tappable elements above the game.
 */
#include "storygames/colouring/DAPageRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/EventSystem.h"
#include "storyplayer/effects/StoryTriggerDetector.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/pages/StoryPageRenderer.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

namespace {

// The primary pointer: the first touch while there is one, else the mouse's left button.
struct Pointer {
  engine::Vector2 position;
  // Stays -1 for the mouse; OverUi relies on this to choose between its two checks.
  int id = -1;
  bool down = false, held = false, up = false;
};

Pointer PrimaryPointer() {
  Pointer p;
  if (engine::Input::TouchCount() > 0) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    p.position = touch.position;
    p.id = touch.fingerId;
    p.down = touch.phase == engine::TouchPhase::Began;
    p.up = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    p.held = !p.up;
    // Returning here keeps the mouse state out of a frame that has touches.
    return p;
  }
  p.position = engine::Input::MousePosition();
  p.down = engine::Input::GetMouseButtonDown(0);
  p.held = engine::Input::GetMouseButton(0);
  p.up = engine::Input::GetMouseButtonUp(0);
  return p;
}

// Without an event system there is no UI to hit, so the answer is false.
bool OverUi(const Pointer& p) {
  const engine::EventSystem* events = engine::EventSystem::Current();
  if (!events) return false;
  return p.id >= 0 ? events->IsPointerOverGameObject(p.id) : events->IsPointerOverGameObject();
}

}  // namespace

// --- zoom ---

void DACameraController::EnableController(engine::Camera* camera, engine::RectTransform* zoomed) {
  // The position and size found here become the base for Zoom and for the later restore, so call
  // this while the camera is at its normal size. With a null camera the controller is enabled but
  // Update does nothing.
  m_camera = camera;
  m_zoomed = zoomed;
  if (camera) {
    m_position = camera->GetTransform().Position();
    m_size = camera->orthographicSize;
  }
  m_enabled = true;
}

void DACameraController::DisableController() {
  // Camera and picture are checked separately, since either may already be gone when the page is
  // torn down.
  if (engine::Camera* camera = m_camera.Get()) {
    camera->GetTransform().SetPosition(m_position);
    camera->orthographicSize = m_size;
  }
  if (engine::RectTransform* zoomed = m_zoomed.Get()) zoomed->SetLocalScale({1, 1, 1});
  m_enabled = false;
}

void DACameraController::OnDisable() {
  // After an explicit DisableController the camera may have been moved by others; the check stops
  // a second restore from undoing that.
  if (m_enabled) DisableController();
}

// With a found size of 5 and a size of 2.5 now, the zoom is 2. A missing camera or a size of 0
// gives 1, which also avoids dividing by zero.
float DACameraController::Zoom() const {
  const engine::Camera* camera = m_camera.Get();
  return camera && camera->orthographicSize > 0 ? m_size / camera->orthographicSize : 1.0f;
}

float DACameraController::ZoomScalingFactor() {
  // 14.142136 is about the square root of 200, so the factor is 1 at 200 dpi and 0.5 at 800 dpi.
  const float dpi = engine::Screen::Dpi();
  return dpi > 0 ? 14.142136f / std::sqrt(dpi) : 1.0f;
}

void DACameraController::Update() {
  engine::Camera* camera = m_camera.Get();
  if (!m_enabled || !camera || engine::Input::TouchCount() < 2) return;
  const engine::Touch a = engine::Input::GetTouch(0), b = engine::Input::GetTouch(1);
  // Taking each touch's delta away gives the finger distance one frame ago.
  const float previous = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Magnitude();
  const float current = (a.position - b.position).Magnitude();
  // Spreading the fingers makes the step negative, which shrinks the camera's size and so zooms
  // in. At factor 1, fingers 50 pixels closer give 0.5, and 100 or more are capped at 1.
  const float step = std::clamp((previous - current) / (ZoomScalingFactor() * 100), -1.0f, 1.0f);
  // A step of 0.5 in a frame of 0.02 s at speed 10 changes the size by 0.1. The limits of 2 and 5
  // give a zoom from 1 to 2.5 when the camera was found at 5.
  camera->orthographicSize =
      std::clamp(camera->orthographicSize + step * engine::Time::DeltaTime() * m_ZoomSpeed, 2.0f, 5.0f);
  if (engine::RectTransform* zoomed = m_zoomed.Get()) {
    const float zoom = Zoom();
    zoomed->SetLocalScale({zoom, zoom, 1});
  }
}

// --- picture ---

void DAPageRenderer::Start() {
  // Refresh gives up without a store, so the store is fetched before the base start, which may
  // trigger a refresh.
  m_Store = DAStore::Instance();
  FluxStoreRenderer::Start();
}

void DAPageRenderer::Refresh(Flux::EventPtr e) {
  DAStore* store = m_Store.Get();
  if (!store) return;
  if (!e) {
    // Covers a renderer that starts after the assets were loaded and so missed their event; an
    // existing picture is kept. DAAssetsLoaded itself builds anew each time.
    if (!m_ImageContainer && store->GameState > MiniGameState::Initializing) Build();
  } else if (Flux::Is<DAAssetsLoaded>(e)) {
    Build();
  }
}

void DAPageRenderer::Build() {
  DAStore* store = m_Store.Get();
  std::shared_ptr<engine::Texture2D> source;
  engine::Rect rect;
  if (store->ColoringPage && store->ColoringPage->GetTexture()) {
    source = store->ColoringPage->GetTexture();
    // A sprite may cover just part of its texture, so its rectangle goes along with the texture.
    rect = store->ColoringPage->GetRect();
  } else {
    // A white sheet: a new texture's content would be whatever the platform leaves in it.
    const int width = static_cast<int>(static_cast<float>(engine::Screen::Width()) * SCREEN_DRAW_AREA);
    // On a 1920 by 1080 screen the sheet is 1440 by 810 pixels.
    const int height = static_cast<int>(static_cast<float>(engine::Screen::Height()) * SCREEN_DRAW_AREA);
    source = std::make_shared<engine::Texture2D>(width, height, DrawableTextureContainer::GetSystemTextureFormat(), false);
    source->Fill(DrawableTextureContainer::White);
    rect = engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
  }
  try {
    m_ImageContainer = std::make_unique<DrawableTextureContainer>(*source, rect, true, false);
  } catch (const std::exception& error) {
    engine::Log::Error(error.what());
    // With no picture left, Update returns early, so a failed build leaves the page without
    // painting rather than crashing it.
    m_ImageContainer.reset();
    return;
  }
  const DrawableTextureContainer& picture = *m_ImageContainer;
  if (engine::RawImage* image = m_Image.Get()) {
    image->texture = m_ImageContainer->GetTexture();
    if (auto* fitter = image->GetComponent<engine::AspectRatioFitter>()) {
      fitter->SetAspectMode(engine::AspectRatioFitter::AspectMode::FitInParent);
      fitter->SetAspectRatio(static_cast<float>(picture.Width) / static_cast<float>(picture.Height));
      fitter->Apply();
    }
  }
  if (const engine::RectTransform* container = m_PageContainer.Get()) {
    const engine::Vector2 size = container->Size();
    // This is the number of layout units per picture pixel. A 1440 by 810 picture in a 1200 by 800
    // container gets min(0.833, 0.988) = 0.833, the scale at which it fits whole.
    m_ImageScale = std::min(size.x / static_cast<float>(picture.Width), size.y / static_cast<float>(picture.Height));
  }
  // A rebuild reuses the controller, so two never work on the same camera.
  if (!m_CameraController) m_CameraController = Object().AddComponent<DACameraController>();
  m_CameraController->EnableController(engine::Camera::Main(), m_PageContainer.Get());
}

void DAPageRenderer::Update() {
  DAStore* store = m_Store.Get();
  if (!store || store->GameState != MiniGameState::Playing || !m_ImageContainer || engine::Input::TouchCount() >= 2) {
    // Dropping the fill here means that lifting one finger after a pinch does not paint under the
    // other.
    m_fillPending = false;
    return;
  }
  const Pointer pointer = PrimaryPointer();
  engine::RawImage* image = m_Image.Get();
  auto* rect = image ? dynamic_cast<engine::RectTransform*>(&image->GetTransform()) : nullptr;
  engine::Vector2 local;
  if (!rect || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, pointer.position,
                                                                                 engine::Camera::Main(), local) ||
      OverUi(pointer))
    return;
  const DrawableTextureContainer& picture = *m_ImageContainer;
  // Converts from units around the picture's centre to pixels counted from its corner. For a 400
  // by 300 picture at scale 0.5, the point (50, -25) becomes (100, -50) + (200, 150) = (300, 100).
  const engine::Vector2 p = local / m_ImageScale +
                            engine::Vector2{static_cast<float>(picture.Width) / 2, static_cast<float>(picture.Height) / 2};
  const engine::EventSystem* events = engine::EventSystem::Current();
  // A press while a UI object is selected does not begin a fill.
  if (pointer.down && !(events && events->CurrentSelectedGameObject())) {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    if (x >= 1 && y >= 1 && x <= picture.Width && y <= picture.Height && engine::Input::TouchCount() <= 1)
      m_fillPending = true;
  }
  if (pointer.held && engine::Input::TouchCount() >= 2) m_fillPending = false;
  if (!pointer.up) return;
  // The fill is made where the pointer is released, not where it was pressed.
  if (m_fillPending) Fill(p);
  m_fillPending = false;
}

void DAPageRenderer::Fill(engine::Vector2 pixel) {
  DAStore* store = m_Store.Get();
  const bool bucket = store->SelectedTool == DAStore::Tool::Bucket;
  // The rubber is a fill with white, so it clears a whole region at once.
  const engine::Color32 color = bucket ? store->CurrentColor : DrawableTextureContainer::White;
  const bool filled = m_ImageContainer->UsePaintBucketTool(static_cast<int>(pixel.x), static_cast<int>(pixel.y), color);
  if (engine::RawImage* image = m_Image.Get()) image->texture = m_ImageContainer->GetTexture();
  if (!filled) return;
  const auto& clip = bucket ? store->PaintBucketSound : store->EraseSound;
  // A sound still playing is left to finish, so quick taps do not pile up.
  if (engine::AudioSource* source = m_AudioSource.Get(); source && clip && !source->IsPlaying()) source->PlayOneShot(clip);
  // Reached after a successful fill alone. Refresh ignores the event that comes back, so this
  // causes no loop.
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<DABucketFill>(engine::Color(color)));
}

// --- tappable elements on top ---

void ButtonsTopMost::Start() { StartCoroutine(RaiseButtons()); }

engine::Routine ButtonsTopMost::RaiseButtons() {
  // Waiting out the frame lets the page's other components start and place their elements before
  // they are looked up.
  co_yield engine::WaitForEndOfFrame{};
  StoryPageRenderer* page = StoryPageRenderer::CurrentPageRenderer();
  engine::Transform* front = page ? page->FrontLayer() : nullptr;
  if (!front) co_return;
  const auto tappable = [](const StoryElementRenderer& element) {
    const engine::SceneObject& object = element.Object();
    std::string name = object.Name();
    // The unsigned char parameter matters: std::tolower is undefined for negative char values,
    // which non-ASCII names can contain.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return object.GetComponent<StoryTriggerDetector>() && name.find("element") != std::string::npos &&
           element.Element.OnTapAction.IsValid() && object.GetComponent<engine::Image>();
  };
  // Navigation buttons are counted but not moved.
  for (StoryElementRenderer* button : page->NavigationRenderers())
    if (tappable(*button)) ++m_raised;
  for (StoryElementRenderer* element : page->ElementRenderers())
    if (tappable(*element)) {
      // Passing false keeps the element's local placement under its new parent.
      element->GetTransform().SetParent(front, false);
      ++m_raised;
    }
}

}  // namespace vta
