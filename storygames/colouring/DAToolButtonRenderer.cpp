/*
 * Turns taps on the tools, swatches and mixer into actions for the story player's dispatcher, and
 * shows the store's answers when they come back as events through Refresh. The renderers do not
 * call one another; what they share is the state in DAStore. A null event means "show the present
 * state", which lets a renderer that starts after loading catch up, while DAAssetsLoaded serves
 * one that started before it. Palette cells are no store renderers: the strip creates and colours
 * them through the list's callbacks.
 */
#include "storygames/colouring/DAToolButtonRenderer.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/RecyclingListView.h"
#include "engine/ui/controls/ScrollRect.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

namespace {

void Dispatch(Flux::ActionPtr action) { StoryPlayerDispatcher::Instance().Dispatch(std::move(action)); }

}  // namespace

// --- tool buttons ---

void DAToolButtonRenderer::Start() {
  // The store is taken before the base Start, because Refresh returns at once without it.
  m_Store = DAStore::Instance();
  FluxStoreRenderer::Start();
}

// A null event builds the button only if that has not happened and the game is past Initializing,
// while DAAssetsLoaded builds it every time. Both buttons get the same DAToolSelected, so one
// lights up as the other goes back to its default.
void DAToolButtonRenderer::Refresh(Flux::EventPtr e) {
  DAStore* store = m_Store.Get();
  if (!store) return;
  if (!e) {
    if (!m_built && store->GameState > MiniGameState::Initializing) Build();
  } else if (Flux::Is<DAAssetsLoaded>(e)) {
    Build();
  } else if (auto selected = Flux::As<DAToolSelected>(e)) {
    Tint(selected->SelectedTool);
  }
}

void DAToolButtonRenderer::Build() {
  DAStore* store = m_Store.Get();
  const auto& sprite = Tool == DAStore::Tool::Rubber ? store->RubberIcon : store->BucketIcon;
  if (engine::Image* image = ButtonImage.Get()) {
    image->sprite = sprite;
    // Only the first build records the default colour. On a later build the image may already
    // carry the selected tint, which would then be kept as the default.
    if (!m_built) m_defaultColor = image->color;
  }
  if (engine::Image* shadow = ButtonShadow.Get()) shadow->sprite = sprite;
  m_built = true;
  // The selection may have been made before this button was built, so the tint comes from the
  // store and not from an event.
  Tint(store->SelectedTool);
}

void DAToolButtonRenderer::Tint(DAStore::Tool selected) {
  engine::Image* image = ButtonImage.Get();
  const DAStore* store = m_Store.Get();
  if (!image || !store) return;
  image->color = selected == Tool ? engine::Color(store->SelectedButtonColor) : engine::Color(m_defaultColor);
}

// The tap changes nothing here; the tint follows when the store reports the selected tool.
void DAToolButtonRenderer::OnPointerClick(engine::PointerEventData&) {
  if (Tool == DAStore::Tool::Bucket)
    Dispatch(std::make_shared<DA_BUCKET_SELECTED>());
  else
    Dispatch(std::make_shared<DA_RUBBER_SELECTED>());
}

// Does nothing once the brush hint is completed, or while the control or the button's image is
// absent. The hint is placed on the image's rectangle.
void DAToolButtonRenderer::ShowOnBoarding() {
  if (OnBoardingStore::Instance().DrawingBrushOnBoardCompleted()) return;
  OnBoardingControl* control = OnBoardingControl::Instance();
  engine::Image* image = ButtonImage.Get();
  if (control && image) control->ShowClickHoverUiElement(dynamic_cast<engine::RectTransform*>(&image->GetTransform()));
}

// --- palette cell ---

engine::Color32 DAColorPickRenderer::Color() const {
  // A cell without an image counts as white, the same colour the store starts with.
  return ColorImage ? engine::Color32(ColorImage->color) : engine::Color32{255, 255, 255, 255};
}

void DAColorPickRenderer::SetColor(engine::Color32 color) {
  if (engine::Image* image = ColorImage.Get()) image->color = color;
}

void DAColorPickRenderer::Awake() {
  if (engine::Button* button = Button.Get()) {
    // The listener holds a Ref instead of the bare pointer, so a tap after the cell is destroyed
    // does nothing. The colour is read at the moment of the tap, because the list reuses cells and
    // this one may have been given another colour since.
    const engine::Ref<DAColorPickRenderer> self(this);
    button->onClick.AddListener([self] {
      if (self) Dispatch(std::make_shared<DA_COLOR_SELECTED>(self->Color()));
    });
  }
}

// The height is set at once, so a reused cell does not appear at the place on the arc where it was
// last seen. The flag then lets the next LateUpdate pass without repeating the work. Each cell
// that comes into view plays its click.
void DAColorPickRenderer::OnVisibilityChanged(bool visible) {
  Object().SetActive(visible);
  UpdateVerticalDisplacement();
  m_justBecameVisible = true;
  if (visible)
    if (engine::AudioSource* click = SpinningClickAudioSource.Get()) click->Play();
}

void DAColorPickRenderer::LateUpdate() {
  if (m_justBecameVisible) {
    m_justBecameVisible = false;
    return;
  }
  UpdateVerticalDisplacement();
}

void DAColorPickRenderer::UpdateVerticalDisplacement() {
  const engine::RecyclingListView* list = ParentScroller.Get();
  engine::RectTransform* inner = InnerChildTransform.Get();
  auto* own = dynamic_cast<engine::RectTransform*>(&GetTransform());
  if (!list || !inner || !own) return;
  // The range is one cell wider than the viewport, so a cell enters at 0 and leaves at 1. With a
  // scroll position of 0, a viewport of 1000 and a cell 100 wide it runs from -100 to 1000: a cell
  // at 450, in the middle, gives 550 / 1100 = 0.5, the top of the arc.
  const float start = list->ScrollPosition() - own->Size().x;
  const float end = list->ScrollPosition() + list->ViewportSize();
  // An empty range, as with a viewport and a cell that both have no width yet, would make the
  // division below meaningless.
  if (end <= start) return;
  const float normalized = (own->AnchoredPosition().x - start) / (end - start);
  inner->SetAnchoredPosition({inner->AnchoredPosition().x, VerticalDisplacementWithHorizontalDistance.Evaluate(normalized)});
}

// --- palette strip ---

void DAPaletteRenderer::Awake() {
  engine::RecyclingListView* list = Scroller.Get();
  if (!list) return;
  // The callbacks below are kept by the list and may be called after this renderer is gone, so
  // they hold a Ref and test it first.
  const engine::Ref<DAPaletteRenderer> self(this);
  // The count stays 0 until Build, so the reload at the end of Awake shows an empty strip.
  list->numberOfCells = [self] { return self ? self->m_numberOfCells : 0; };
  // A cell measures the preferred width of the cell template's layout element.
  if (engine::SceneObject* probe = engine::Instantiate(ColorPickTemplate)) {
    if (auto* layout = probe->GetComponent<engine::LayoutElement>()) m_cellWidth = layout->preferredWidth;
    // The trial cell is removed at once, so it does not linger in the scene beside the cells the
    // list creates.
    engine::DestroyImmediate(probe);
  }
  list->cellSize = [self](int) { return self ? self->m_cellWidth : 0.0f; };
  list->createCell = [self](engine::RecyclingListView& scroller) -> engine::SceneObject* {
    if (!self) return nullptr;
    engine::SceneObject* cell = engine::Instantiate(self->ColorPickTemplate, &scroller.GetTransform());
    // The cell template cannot know its list. Without this link the cell would skip its
    // displacement and stay off the arc.
    if (auto* pick = cell ? cell->GetComponent<DAColorPickRenderer>() : nullptr) pick->ParentScroller = &scroller;
    return cell;
  };
  list->bindCell = [self](engine::SceneObject& cell, int index) {
    if (!self) return;
    cell.SetName("Color " + std::to_string(index));
    if (auto* pick = cell.GetComponent<DAColorPickRenderer>()) pick->SetColor(self->PaletteColor(index));
  };
  list->cellVisibilityChanged = [self](engine::SceneObject& cell, int index, bool visible) {
    auto* pick = cell.GetComponent<DAColorPickRenderer>();
    if (!self || !pick) return;
    // The colour is read again here, so a cell coming into view shows the palette as it is now,
    // even if it was bound earlier.
    if (visible) pick->SetColor(self->PaletteColor(index));
    pick->OnVisibilityChanged(visible);
  };
  list->ReloadData();
}

void DAPaletteRenderer::Start() {
  m_Store = DAStore::Instance();
  FluxStoreRenderer::Start();
}

void DAPaletteRenderer::Refresh(Flux::EventPtr e) {
  DAStore* store = m_Store.Get();
  if (!store) return;
  if (!e) {
    // A count of 0 stands for "not built yet", so with an empty palette a null event builds again,
    // which is harmless.
    if (m_numberOfCells == 0 && store->GameState > MiniGameState::Initializing) Build();
  } else if (Flux::Is<DAAssetsLoaded>(e)) {
    Build();
  }
}

engine::Color32 DAPaletteRenderer::PaletteColor(int index) const {
  // The list can ask for a colour before Start has set m_Store, hence the fallback to the
  // instance. An index outside the palette gives white.
  const DAStore* store = m_Store ? m_Store.Get() : (DAStore::InstanceExists() ? DAStore::Instance() : nullptr);
  if (!store || index < 0 || index >= static_cast<int>(store->ColorPalette.size())) return {255, 255, 255, 255};
  return store->ColorPalette[static_cast<size_t>(index)];
}

// The count must be set before the reload, because the list reads it through its callback. Each
// build also selects the first palette colour again, through the same action a tap sends.
void DAPaletteRenderer::Build() {
  DAStore* store = m_Store.Get();
  m_numberOfCells = static_cast<int>(store->ColorPalette.size());
  if (engine::RecyclingListView* list = Scroller.Get()) list->ReloadData();
  // An empty palette leaves the current colour as it is (white).
  if (!store->ColorPalette.empty()) Dispatch(std::make_shared<DA_COLOR_SELECTED>(store->ColorPalette.front()));
}

void DAPaletteRenderer::Update() {
  const engine::RecyclingListView* list = Scroller.Get();
  engine::AudioSource* spin = SpinningAudioSource.Get();
  // The sound belongs to a strip that spins by itself, so nothing plays while a finger or the
  // mouse button is down. Speed counts in both directions: -1600 plays, 1500 exactly does not.
  if (!list || !spin || engine::Input::TouchCount() > 0 || engine::Input::GetMouseButton(0)) return;
  if (std::fabs(list->prevVelocity) > SPIN_SPEED) spin->Play();
}

// --- mixer ---

void DAColorMixerRenderer::Refresh(Flux::EventPtr) {
  // Every refresh, with or without an event, shows the mixer's halves.
  if (!DAStore::InstanceExists()) return;
  const DAStore* store = DAStore::Instance();
  if (engine::Image* left = LeftPart.Get()) left->color = store->ColorMixerLeftColor;
  if (engine::Image* right = RightPart.Get()) right->color = store->ColorMixerRightColor;
}

// The tap only asks for a mix. The halves change when a later Refresh reads them from the store.
void DAColorMixerRenderer::OnPointerClick(engine::PointerEventData&) { Dispatch(std::make_shared<DA_COLOR_MIX>()); }

// --- fill effect ---

void DAToolEffect::Refresh(Flux::EventPtr e) {
  // Any event other than a bucket fill, and a null one, ends here.
  auto fill = Flux::As<DABucketFill>(e);
  engine::ParticleSystem* effect = m_FillEffect.Get();
  if (!fill || !effect) return;
  const engine::Color color = engine::Color32(fill->FillColor);
  effect->main.startColor = color;
  for (engine::ParticleSystem* child : effect->Object().GetComponentsInChildren<engine::ParticleSystem>())
    child->main.startColor = color;
  engine::Vector3 at;
  // The place comes from the pointer as it is when the event arrives, since only the colour is
  // taken from the event. A touch goes before the mouse.
  if (const engine::Camera* camera = engine::Camera::Main()) {
    const engine::Vector2 pointer = engine::Input::TouchCount() > 0 ? engine::Input::GetTouch(0).position
                                                                     : engine::Input::MousePosition();
    at = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
  }
  // Only x and y follow the pointer; the depth is fixed at 5, whatever the camera returns.
  effect->GetTransform().SetPosition({at.x, at.y, 5});
  // Stopping first lets a fill that follows quickly start the burst again while the last one is
  // still playing.
  effect->Stop();
  effect->Play();
}

}  // namespace vta
