/*
 * Builds the colouring game's object trees and puts the two builders in the registry under their
 * template names. The game tree places the picture, tools, palette strip and mixer on one canvas
 * below the store object, and joins the parts only by filling component fields. No icon, picture
 * or palette colour is set here; the renderers take those from the store once its assets are
 * loaded. The strip carries just the name of the cell template, from which its renderer makes
 * cells when the list asks for them.
 */
#include "storygames/colouring/DATemplate.h"

#include <memory>
#include <tuple>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/RecyclingListView.h"
#include "engine/ui/controls/ScrollRect.h"
#include "framework/Theme/Theme.h"
#include "storygames/colouring/DAPageRenderer.h"
#include "storygames/colouring/DAStore.h"
#include "storygames/colouring/DAToolButtonRenderer.h"
#include "storygames/hints/OnBoardingTemplate.h"
#include "storygames/kit/PooledEffects.h"
#include "storygames/kit/TemplateParts.h"

namespace vta {
namespace {

using TemplateParts::AddCanvas;
using TemplateParts::Child;
using TemplateParts::UiChild;

constexpr const char* kColorPick = "Templates/StoryGames/DrawingActivity/ColorPick";
// A swatch is a child's tap target; a cell leaves a little room around it.
constexpr float kSwatch = theme::kMinTarget;
// The swatch is centred in its cell, so the extra 20 units leave 10 on each side of it.
constexpr float kCellWidth = kSwatch + 20;
// The two tools side by side, each a tap target, beside the Previous button; the palette strip between
// them and the mixer, centred on the screen, clear of both.
constexpr float kToolsWidth = 2 * theme::kMinTarget + 24;
// The strip is centred, so the room the tools need on the left is taken off on the right as well,
// although the mixer there is only one tap target wide. The 20 is the gap left between the tools
// and the strip.
constexpr float kPaletteWidth = 1920 - 2 * (TemplateParts::kBesideCornerButton + kToolsWidth + 20);

// Automatic play is off, so a source stays silent until a renderer or the store plays it. The
// caller only gets a pointer; the component belongs to the object.
engine::AudioSource* AddAudio(engine::SceneObject& object) {
  auto* source = object.AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  return source;
}

// A palette cell: a round colour swatch that rides on an arc (higher in the middle of the strip).
void BuildColorPick(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({kCellWidth, 0});
  // DAPaletteRenderer::Awake reads this width from a trial cell to size the list's cells. Without
  // the layout element its cell width would stay 0.
  root.AddComponent<engine::LayoutElement>()->preferredWidth = kCellWidth;
  // The arc moves only this child. The root's own position must stay the cell's place along the
  // strip, because the height on the arc is worked out from it.
  engine::RectTransform* inner = UiChild(root, "Inner");
  inner->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  inner->SetSizeDelta({kSwatch, kSwatch});
  auto* swatch = inner->Object().AddComponent<engine::Image>();
  auto* button = inner->Object().AddComponent<engine::Button>();
  button->targetGraphic = swatch;
  auto* pick = root.AddComponent<DAColorPickRenderer>();
  pick->InnerChildTransform = inner;
  pick->ColorImage = swatch;
  pick->Button = button;
  pick->SpinningClickAudioSource = AddAudio(root);
  // The curve's input runs from 0, where the cell is just past the strip's left end, to 1, where
  // it is just past the right end. A swatch therefore rises 40 units, from -25 to 15, on its way
  // to the middle and sinks again after it.
  pick->VerticalDisplacementWithHorizontalDistance =
      engine::AnimationCurve({engine::Keyframe(0, -25), engine::Keyframe(0.5f, 15), engine::Keyframe(1, -25)});
}

// The shadow is created before the image so that the image is drawn over it. The layout element
// goes back through the reference because the caller hands it to the store, apart from the button
// itself.
DAToolButtonRenderer* ToolButton(engine::SceneObject& parent, const char* name, DAStore::Tool tool,
                                 engine::LayoutElement*& layout) {
  engine::RectTransform* rect = UiChild(parent, name);
  rect->SetSizeDelta({theme::kMinTarget, theme::kMinTarget});
  layout = rect->Object().AddComponent<engine::LayoutElement>();
  engine::RectTransform* shadowRect = UiChild(rect->Object(), "Shadow");
  shadowRect->Stretch();
  // Four units right and four down, so the shadow shows past the image's lower right edge.
  shadowRect->SetAnchoredPosition({4, -4});
  auto* shadow = shadowRect->Object().AddComponent<engine::Image>();
  shadow->color = engine::Color(0, 0, 0, 0.35f);
  shadow->raycastTarget = false;
  engine::RectTransform* imageRect = UiChild(rect->Object(), "Image");
  imageRect->Stretch();
  auto* image = imageRect->Object().AddComponent<engine::Image>();
  image->raycastTarget = false;
  // The button's own rectangle takes the tap.
  rect->Object().AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0);
  auto* button = rect->Object().AddComponent<DAToolButtonRenderer>();
  // The tool must be set before the renderer builds itself, since it decides both the icon and the
  // action a tap sends. Both images stay without a sprite until then.
  button->Tool = tool;
  button->ButtonImage = image;
  button->ButtonShadow = shadow;
  return button;
}

// Builds the whole game under the given root. The store component is added before the renderers
// that look it up through DAStore::Instance, and the asset on the root is filled in near the end,
// when the store is complete.
void BuildGame(engine::SceneObject& root) {
  engine::SceneObject* storeObject = Child(root, "Store");
  engine::SceneObject* canvasObject = Child(*storeObject, "GameCanvas");
  engine::Canvas* canvas = AddCanvas(*canvasObject, 1);
  auto* store = storeObject->AddComponent<DAStore>();
  store->GameCanvas = canvas;
  store->GameAudioSource = AddAudio(*storeObject);

  // The picture fits in the upper part of the screen, above the tools and the palette.
  engine::RectTransform* pageContainer = UiChild(*canvasObject, "PageContainer");
  pageContainer->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  pageContainer->SetSizeDelta({1400, 800});
  pageContainer->SetAnchoredPosition({0, 100});
  engine::RectTransform* pageRect = UiChild(pageContainer->Object(), "Page");
  pageRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  pageRect->SetSizeDelta({1400, 800});
  auto* picture = pageRect->Object().AddComponent<engine::RawImage>();
  picture->raycastTarget = false;
  pageRect->Object().AddComponent<engine::AspectRatioFitter>();
  // The page renderer sits on the container, not on the picture, and reaches both through its
  // fields, so the picture can be resized inside a container that keeps its size.
  auto* page = pageContainer->Object().AddComponent<DAPageRenderer>();
  page->m_Image = picture;
  page->m_PageContainer = pageContainer;
  page->m_AudioSource = AddAudio(pageContainer->Object());

  engine::RectTransform* tools = UiChild(*canvasObject, "Tools");
  tools->SetAnchors({0, 0}, {0, 0});
  tools->SetPivot({0, 0});
  // Beside the page's Previous button, which stands in the bottom-left corner over every game.
  tools->SetAnchoredPosition({TemplateParts::kBesideCornerButton, 40});
  tools->SetSizeDelta({kToolsWidth, theme::kMinTarget});
  auto* toolsGroup = tools->Object().AddComponent<engine::HorizontalLayoutGroup>();
  // With control on and expansion off, the group sizes the buttons from their layout elements
  // instead of stretching them over the spare width. This is why each button needs the element
  // that ToolButton adds.
  toolsGroup->childForceExpandWidth = false;
  toolsGroup->childForceExpandHeight = false;
  toolsGroup->childControlWidth = true;
  toolsGroup->childControlHeight = true;
  toolsGroup->childAlignment = engine::TextAnchor::MiddleLeft;
  engine::LayoutElement* bucketLayout = nullptr;
  engine::LayoutElement* rubberLayout = nullptr;
  ToolButton(tools->Object(), "Bucket", DAStore::Tool::Bucket, bucketLayout);
  ToolButton(tools->Object(), "Rubber", DAStore::Tool::Rubber, rubberLayout);
  store->ToolsGroup = toolsGroup;
  store->BucketToolElement = bucketLayout;
  store->RubberToolElement = rubberLayout;

  // The palette strip along the bottom, between the tools and the mixer.
  engine::RectTransform* strip = UiChild(*canvasObject, "Palette");
  strip->SetAnchors({0.5f, 0}, {0.5f, 0});
  strip->SetPivot({0.5f, 0});
  strip->SetAnchoredPosition({0, 20});
  // The strip is 70 units taller than a swatch, so a swatch centred in it has 35 free above and
  // below. That is enough for the arc's 15 up and 25 down.
  strip->SetSizeDelta({kPaletteWidth, kSwatch + 70});
  strip->Object().AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0.25f);
  auto* scroll = strip->Object().AddComponent<engine::ScrollRect>();
  scroll->vertical = false;
  // Clamped stops the content at its ends, so the strip cannot be pulled past the first or last
  // colour.
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  // The content runs from the strip's left edge, as tall as the strip.
  engine::RectTransform* content = UiChild(strip->Object(), "Content");
  content->SetAnchors({0, 0}, {0, 1});
  content->SetPivot({0, 1});
  content->SetSizeDelta({0, 0});
  content->SetAnchoredPosition({0, 0});
  scroll->content = content;
  auto* list = strip->Object().AddComponent<engine::RecyclingListView>();
  list->direction = engine::RecyclingListView::Direction::Horizontal;
  auto* palette = strip->Object().AddComponent<DAPaletteRenderer>();
  palette->Scroller = list;
  // The cell is found by name when the strip wakes, so its template has to be registered before a
  // game is created.
  palette->ColorPickTemplate = kColorPick;
  palette->SpinningAudioSource = AddAudio(strip->Object());

  engine::RectTransform* mixer = UiChild(*canvasObject, "Mixer");
  mixer->SetAnchors({1, 0}, {1, 0});
  mixer->SetPivot({1, 0});
  // Beside the page's Next button in the bottom-right corner.
  mixer->SetAnchoredPosition({-TemplateParts::kBesideCornerButton, 40});
  mixer->SetSizeDelta({theme::kMinTarget, theme::kMinTarget});
  // This dark square shows as the frame around the two halves. The halves take no raycasts, so a
  // tap on either one lands here, on the object whose renderer handles the click.
  mixer->Object().AddComponent<engine::Image>()->color = engine::Color(0.2f, 0.2f, 0.2f, 1);
  auto* mixing = mixer->Object().AddComponent<DAColorMixerRenderer>();
  // Each turn makes one half and stores its image through the pointer into the mixer's field. Left
  // is anchored from 0 to 0.5 of the mixer's width, Right from 0.5 to 1.
  for (auto [name, x, part] : {std::tuple{"Left", 0.0f, &mixing->LeftPart}, std::tuple{"Right", 0.5f, &mixing->RightPart}}) {
    engine::RectTransform* half = UiChild(mixer->Object(), name);
    half->SetAnchors({x, 0}, {x + 0.5f, 1});
    half->SetPivot({0.5f, 0.5f});
    // Eight units less than the anchored area leaves a border of 4 on each side, and so a dark
    // line of 8 between the halves.
    half->SetSizeDelta({-8, -8});
    half->SetAnchoredPosition({0, 0});
    auto* image = half->Object().AddComponent<engine::Image>();
    image->raycastTarget = false;
    *part = image;
  }

  // The effect stands outside the canvas, because DAToolEffect gives it a world position at each
  // fill.
  engine::SceneObject* effectObject = Child(root, "FillEffect");
  auto* effect = effectObject->AddComponent<DAToolEffect>();
  effect->m_FillEffect = AddParticleEffect(*Child(*effectObject, "Burst"), 0.5f, false);

  Child(root, "OnBoarding")->AddComponent<DrawingActivityOnBoarding>();
  root.AddComponent<ButtonsTopMost>();

  auto* asset = root.AddComponent<DAGameAsset>();
  // OnGameWon returns a signal that lives in the store, so this must be set before the page asks
  // the asset for it.
  asset->Store = store;
  // A tool button's hint is shown through the OnBoardingControl instance and is skipped when there
  // is none.
  EnsureOnBoardingControl(root);
}

}  // namespace

// Both names are needed for one game: creating the root leads the palette strip to create cells by
// the second name.
void RegisterDrawingActivityTemplates(engine::TemplateRegistry& templates) {
  templates.Register(kDrawingActivityTemplate, BuildGame);
  templates.Register(kColorPick, BuildColorPick);
}

}  // namespace vta
