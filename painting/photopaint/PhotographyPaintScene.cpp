/*
 * Builds the scene and wires its parts together by hand. The store and the animated camera come
 * first, then the picture quad with the painting canvas, and last the interface with its view, top
 * bar and pencil box. The renderers find their buttons, images and sounds through the references
 * filled in here, so a new field in one of them needs its object made here as well. The intro's
 * notifier links the animation to the store, which waits for it before showing the camera or a
 * reopened drawing.
 */
#include "painting/photopaint/PhotographyPaintScene.h"

#include "framework/Theme/Theme.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "painting/engine/PaintAssets.h"
#include "painting/engine/ui/PaintSceneParts.h"
#include "painting/photopaint/PPPaintingRenderer.h"
#include "painting/photopaint/PPScreen.h"
#include "painting/photopaint/PPStore.h"

namespace VTPhotographyPaint {

namespace UI = engine::DefaultControls;
namespace Parts = VTPaintEngine::PaintSceneParts;

namespace {

// A button in a holder of its own (the top bar shows and hides holders).
engine::Button* HeldButton(engine::Transform& parent, const std::string& name, const std::string& label) {
  // The holder is the button's direct parent, and the hiding loop below relies on that when it
  // switches off Parent().
  engine::RectTransform* holder = UI::CreateRect(name + "Holder", &parent, {120, 120});
  return Parts::BarButton(holder->GetTransform(), name, label);
}

}  // namespace

void BuildPhotographyPaintScene(engine::Scene& scene) {
  auto* store = scene.CreateObject("PPStore")->AddComponent<PPStore>();
  // Settings is created together with the store, so it can be filled straight away.
  store->Settings->BrushTexture = VTPaintEngine::MakeRoundBrush(64);
  engine::Animator* cameraAnimator = Parts::BuildCamera(
      scene, "PhotographyPaintCamera", [](engine::AnimatorController& controller, engine::AnimatorState& intro) {
        // Sends PPCameraAnimFinished when the intro ends. The store sets m_Initialized only on the
        // paths that action starts, so without this notifier the camera would not open and nothing
        // would be saved on close.
        intro.AddStateMachineBehaviour<PPIntroAnimNotifier>();
        // Parameters are found by their text, so code that fires one must use exactly the spelling
        // given here, "HistoryFoward" included.
        for (const char* trigger : {"Snapshot", "HistoryFoward", "HistoryBack"})
          controller.AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
        // A Bool keeps its value until it is set again, whereas a trigger is used up by the
        // transition it starts.
        controller.AddParameter("Play", engine::AnimatorControllerParameterType::Bool);
      });

  // The camera screen and, in front of it, the canvas.
  engine::SceneObject* screen = scene.CreateObject("CameraScreen");
  // The 1 by 1 quad becomes 1.92 by 1.08, the same 16:9 shape as the 1920 by 1080 paint canvas, at
  // 1000 canvas pixels to the unit.
  screen->GetTransform().SetLocalScale({1.92f, 1.08f, 1});
  screen->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(1, 1);
  auto* screenRenderer = screen->AddComponent<engine::MeshRenderer>();
  screenRenderer->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Texture"));

  // Filled in by BuildCanvasQuad and handed to the view below as its drawing container.
  engine::SceneObject* container = nullptr;
  engine::SceneObject* canvas = Parts::BuildCanvasQuad(scene, container);
  auto* painter = canvas->AddComponent<PPPaintingRenderer>();
  Parts::SetupPainter(*painter);
  auto* brushAudio = canvas->AddComponent<engine::AudioSource>();
  // Goes round until it is stopped, so its length need not match that of a stroke.
  brushAudio->loop = true;

  engine::Canvas* ui = UI::CreateCanvas("PhotographyPaintCanvas", 10);
  engine::Transform& root = ui->GetTransform();
  // The view sits on the interface canvas while the quad and the painter are objects of the scene,
  // so it reaches them through references.
  auto* view = ui->Object().AddComponent<PPPhotographyRenderer>();
  view->_CameraScreen = screenRenderer;
  view->_PaintingRenderer = painter;
  view->_BrushPaintAudio = brushAudio;
  view->_DrawingContainer = container;
  view->_SavedMessage = Parts::BuildSavedMessage(root);
  // Without a camera: the backdrop and a crossed-out camera instead of a blank picture.
  engine::RectTransform* notice = UI::CreateRect("NoCameraNotice", &root, {1920, 1080});
  vta::theme::Background(notice->GetTransform());
  engine::Image* card = vta::theme::Panel("Card", notice->GetTransform(), {420, 420});
  vta::theme::IconImage("Camera", card->GetTransform(), "camera", 240, {}, vta::theme::palette::InkSoft);
  // Made after the camera icon and larger, 300 against 240, so the cross lies over it and still
  // fits the 420 card.
  vta::theme::IconImage("Cross", card->GetTransform(), "close", 300, {}, vta::theme::palette::Coral);
  // Starts hidden; the view holds the reference with which it can be shown.
  notice->Object().SetActive(false);
  view->_NoCameraNotice = &notice->Object();

  // The top bar: the camera's buttons and the colour on the left, the tools in the middle, the history on
  // the right, close in the corner.
  auto* bar = ui->Object().AddComponent<PPTopLayerRenderer>();
  engine::Ref<engine::SceneObject> left, middle, right;
  // Holders are 120 wide: the left group's four take 480 of its 560, the middle's two 240 of 300,
  // the right's three 360 of 420. A further button needs a wider group.
  bar->_LeftGroup = Parts::Group(root, "LeftGroup", {-640, 450}, {560, 140}, left);
  bar->_MiddleGroup = Parts::Group(root, "MiddleGroup", {0, 450}, {300, 140}, middle);
  bar->_RightGroup = Parts::Group(root, "RightGroup", {560, 450}, {420, 140}, right);
  engine::Transform& l = bar->_LeftGroup->GetTransform();
  engine::Transform& m = bar->_MiddleGroup->GetTransform();
  engine::Transform& r = bar->_RightGroup->GetTransform();
  bar->_ScreenshotButton = HeldButton(l, "ScreenshotButton", "Photo");
  bar->_SwapCameraButton = HeldButton(l, "SwapCameraButton", "Swap");
  bar->_ResetButton = HeldButton(l, "ResetButton", "Camera");
  // No label, because the colour swatch placed on the button takes its place.
  bar->_ColorPickerButton = HeldButton(l, "ColorPickerButton", "");
  bar->_ColorPickerImage = UI::CreateImage("Color", &bar->_ColorPickerButton->GetTransform(), {80, 80});
  // The swatch covers the middle of the button, so it must let taps through to it.
  bar->_ColorPickerImage->raycastTarget = false;
  bar->_PencilButton = HeldButton(m, "PencilButton", "Pen");
  bar->_RubberButton = HeldButton(m, "RubberButton", "Rub");
  bar->_PrevButton = HeldButton(r, "PrevButton", "<");
  bar->_PlayButton = HeldButton(r, "PlayButton", "Play");
  bar->_NextButton = HeldButton(r, "NextButton", ">");
  // Until the intro ends only close does anything: the other holders start hidden.
  for (auto* button : {&bar->_ScreenshotButton, &bar->_SwapCameraButton, &bar->_ResetButton, &bar->_ColorPickerButton,
                       &bar->_PencilButton, &bar->_RubberButton, &bar->_PrevButton, &bar->_PlayButton,
                       &bar->_NextButton})
    (*button)->GetTransform().Parent()->Object().SetActive(false);
  // Made without HeldButton, so it must stay out of the loop above, which hides whatever is the
  // button's parent.
  bar->_CloseBtn = Parts::CloseButton(root);
  bar->_TapAudioSource = ui->Object().AddComponent<engine::AudioSource>();
  // Otherwise the tap sound would play as soon as the scene opens.
  bar->_TapAudioSource->playOnAwake = false;
  // The same animator that plays the intro, so the bar's animations and the intro share one
  // controller.
  bar->_CameraAnimator = cameraAnimator;

  // Created after the bar and under the same root, so the open pencil box is drawn over the
  // buttons.
  auto* pencils = UI::CreateUIObject("PencilSet", &root)->AddComponent<PPPencilSetRenderer>();
  Parts::BuildPencilBox(root, *pencils);
  // Without an event system the buttons would receive no taps.
  Parts::EnsureEventSystem(scene);
}

}  // namespace VTPhotographyPaint
