/*
 * Assembles the whole painting screen in a single call, from the store down to the input system.
 * The order matters: the paper texture is made once and shared by the sheet and the painter, and
 * the painter, brush sound and drawing container must exist before the canvas renderer is given
 * pointers to them. The bar's containers are filled while its groups are built and then hidden.
 * Once the function returns, the components work through the references set here.
 */
#include "painting/freepaint/FreePaintScene.h"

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
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "painting/engine/PaintAssets.h"
#include "painting/engine/ui/PaintSceneParts.h"
#include "painting/freepaint/FPPaintingRenderer.h"
#include "painting/freepaint/FPScreen.h"
#include "painting/freepaint/FPStore.h"

namespace VTFreePaint {

namespace UI = engine::DefaultControls;
namespace Parts = VTPaintEngine::PaintSceneParts;

// Call it once on an empty scene: it creates its objects without looking for existing ones.
void BuildFreePaintScene(engine::Scene& scene) {
  // The store first, so it is made before every other component of the scene.
  auto* store = scene.CreateObject("FPStore")->AddComponent<FPStore>();
  // Set on the store's own settings straight after creation, so the brush is there before the
  // painter below is made.
  store->Settings->BrushTexture = VTPaintEngine::MakeRoundBrush(64);
  // The camera builder is shared with other paint scenes, so the behaviour particular to this one
  // is attached through the callback.
  Parts::BuildCamera(scene, "FreePaintCamera",
                     [](engine::AnimatorController&, engine::AnimatorState& intro) {
                       intro.AddStateMachineBehaviour<FPIntroAnimNotifier>();
                     });

  // The paper sheet, with its "Erase" animation, and in front of it the canvas.
  engine::SceneObject* paper = scene.CreateObject("Paper");
  // Quad and texture have the same shape: 1.92 by 1.08 units against 192 by 108 pixels is 100
  // pixels per unit both ways, so the paper grain is not stretched.
  paper->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(1.92f, 1.08f);
  auto paperTexture = VTPaintEngine::MakePaper(192, 108);
  auto paperMaterial = std::make_shared<engine::Material>("Unlit/Texture");
  paperMaterial->SetMainTexture(paperTexture);
  paper->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(paperMaterial);
  // The sheet rests in the looping "Still" state. The trigger starts "Erase" from whatever state
  // is current, and the exit time of 1 brings it back to "Still" after one full pass, so nobody
  // has to reset it.
  auto erase = std::make_shared<engine::AnimatorController>("Sheet");
  erase->AddParameter("Erase", engine::AnimatorControllerParameterType::Trigger);
  erase->AddState("Still", 1.0f, true);
  erase->AddState("Erase", 1.0f).AddTransition("Still", true).ExitTime(1.0f);
  erase->AddAnyStateTransition("Erase").When(engine::AnimatorConditionMode::If, "Erase");
  erase->SetDefaultState("Still");
  auto* sheetAnimator = paper->AddComponent<engine::Animator>(erase);

  engine::SceneObject* container = nullptr;
  // This call receives container by reference, so it has to come before _DrawingContainer is
  // assigned below.
  engine::SceneObject* canvas = Parts::BuildCanvasQuad(scene, container);
  auto* painter = canvas->AddComponent<FPPaintingRenderer>();
  Parts::SetupPainter(*painter);
  // The painter gets the very texture the sheet shows, so both have the same paper background.
  painter->m_PaperTexBg = paperTexture;
  auto* brushAudio = canvas->AddComponent<engine::AudioSource>();
  // Looping lets the sound last as long as a stroke, however short the clip is.
  brushAudio->loop = true;

  // The screen.
  engine::Canvas* ui = UI::CreateCanvas("FreePaintCanvas", 10);
  engine::Transform& root = ui->GetTransform();
  auto* canvasRenderer = ui->Object().AddComponent<FPCanvasRenderer>();
  canvasRenderer->_PaintingRenderer = painter;
  canvasRenderer->_BrushPaintAudio = brushAudio;
  canvasRenderer->_DrawingContainer = container;
  canvasRenderer->_CanvasAnimator = sheetAnimator;
  canvasRenderer->_SavedMessage = Parts::BuildSavedMessage(root);

  // The top bar: new sheet and colour picker on the left, pencil and rubber in the middle, the history on the
  // right, close in the corner.
  auto* bar = ui->Object().AddComponent<FPTopLayerRenderer>();
  bar->_LeftGroup = Parts::Group(root, "LeftGroup", {-700, 450}, {300, 140}, bar->_LeftContainer);
  bar->_MiddleGroup = Parts::Group(root, "MiddleGroup", {0, 450}, {300, 140}, bar->_MiddleContainer);
  // This group holds three buttons, hence 420 wide against 300 for the groups of two.
  bar->_RightGroup = Parts::Group(root, "RightGroup", {560, 450}, {420, 140}, bar->_RightContainer);
  engine::Transform& left = bar->_LeftGroup->GetTransform();
  engine::Transform& middle = bar->_MiddleGroup->GetTransform();
  engine::Transform& right = bar->_RightGroup->GetTransform();
  bar->_NewSheetButton = Parts::BarButton(left, "NewSheetButton", "New");
  // The label is empty because the colour swatch created next covers the button.
  bar->_ColorPickerButton = Parts::BarButton(left, "ColorPickerButton", "");
  bar->_ColorPickerImage = UI::CreateImage("Color", &bar->_ColorPickerButton->GetTransform(), {80, 80});
  // The swatch lies over its button; without this it would take the pointer hit itself.
  bar->_ColorPickerImage->raycastTarget = false;
  bar->_PencilButton = Parts::BarButton(middle, "PencilButton", "Pen");
  bar->_RubberButton = Parts::BarButton(middle, "RubberButton", "Rub");
  bar->_PrevButton = Parts::BarButton(right, "PrevButton", "<");
  bar->_PlayButton = Parts::BarButton(right, "PlayButton", "Play");
  bar->_NextButton = Parts::BarButton(right, "NextButton", ">");
  bar->_CloseBtn = Parts::CloseButton(root);
  bar->_TapAudioSource = ui->Object().AddComponent<engine::AudioSource>();
  // The tap sound is for button presses only and must not play when the scene starts.
  bar->_TapAudioSource->playOnAwake = false;
  // The bar comes when the intro ends (FPCameraAnimFinished), not for the frames before the store is ready.
  for (const auto& group : {bar->_LeftContainer, bar->_MiddleContainer, bar->_RightContainer})
    if (group) group->SetActive(false);

  // The pencil box; its renderer stays active while the box itself is hidden.
  auto* pencils = UI::CreateUIObject("PencilSet", &root)->AddComponent<FPPencilSetRenderer>();
  Parts::BuildPencilBox(root, *pencils);
  Parts::EnsureEventSystem(scene);
}

}  // namespace VTFreePaint
