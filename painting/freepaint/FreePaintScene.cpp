#include "painting/freepaint/FreePaintScene.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/Mesh.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/Texture2D.h"
#include "engine/space/Collider.h"
#include "engine/space/PhysicsRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerInputModule.h"
#include "painting/engine/PaintAssets.h"
#include "painting/engine/PaintShaders.h"
#include "painting/freepaint/FPPaintingRenderer.h"
#include "painting/freepaint/FPScreen.h"
#include "painting/freepaint/FPStore.h"

namespace VTFreePaint {

namespace {

using engine::Vector2;
using engine::Vector3;
namespace UI = engine::DefaultControls;

// The colours of the pencil box, in order.
const engine::Color kPencilColors[] = {
    {0.9f, 0.1f, 0.1f, 1}, {1.0f, 0.5f, 0.0f, 1}, {1.0f, 0.85f, 0.1f, 1}, {0.4f, 0.8f, 0.2f, 1},
    {0.1f, 0.6f, 0.3f, 1}, {0.2f, 0.7f, 0.95f, 1}, {0.0f, 0.0f, 1.0f, 1}, {0.5f, 0.2f, 0.7f, 1},
    {0.95f, 0.5f, 0.7f, 1}, {0.55f, 0.35f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.0f, 0.0f, 0.0f, 1},
};

engine::GridLayoutGroup* Group(engine::Transform& parent, const std::string& name, Vector2 at, Vector2 size,
                               engine::Ref<engine::SceneObject>& container) {
  engine::RectTransform* rect = UI::CreateRect(name, &parent, size, at);
  container = &rect->Object();
  return rect->Object().AddComponent<engine::GridLayoutGroup>();
}

engine::Button* BarButton(engine::GridLayoutGroup* group, const std::string& name, const std::string& label) {
  return UI::CreateButton(name, &group->GetTransform(), {120, 120}, {}, label);
}

// Builds one pencil of the box under `parent`.
FPPencil* MakePencil(engine::Transform& parent) {
  engine::Button* button = UI::CreateButton("Pencil", &parent, {90, 260});
  engine::Image* tint = UI::CreateImage("Tint", &button->GetTransform(), {70, 200});
  tint->raycastTarget = false;
  auto* pencil = button->Object().AddComponent<FPPencil>();
  pencil->m_PencilButton = button;
  pencil->m_TintImage = tint;
  return pencil;
}

std::shared_ptr<engine::Material> Plain(engine::Color c) {
  auto m = std::make_shared<engine::Material>("Unlit/Texture");
  m->SetMainColor(c);
  return m;
}

}  // namespace

void BuildFreePaintScene(engine::Scene& scene) {
  VTPaintEngine::RegisterPaintShaders();
  // The store first, so it is made before every other component of the scene.
  auto* store = scene.CreateObject("FPStore")->AddComponent<FPStore>();
  store->Settings->BrushTexture = VTPaintEngine::MakeRoundBrush(64);

  // The camera, with its intro: a short move towards the sheet; the notifier ends it.
  engine::SceneObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 0.54f;
  camera->backgroundColor = engine::Color(0.55f, 0.75f, 0.9f, 1);
  cameraObject->GetTransform().SetPosition({0, 0, -2});
  cameraObject->AddComponent<engine::PhysicsRaycaster>();
  cameraObject->AddComponent<FPCameraGyroscope>();
  auto intro = std::make_shared<engine::AnimatorController>("FreePaintCamera");
  auto& introState = intro->AddState("Intro", 1.5f);
  introState.AddStateMachineBehaviour<FPIntroAnimNotifier>();
  introState.AddTransition("Idle", true).ExitTime(1.0f);
  intro->AddState("Idle", 1.0f, true);
  intro->SetDefaultState("Intro");
  cameraObject->AddComponent<engine::Animator>(intro);

  // The paper sheet and, in front of it, the canvas.
  engine::SceneObject* paper = scene.CreateObject("Paper");
  paper->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(1.92f, 1.08f);
  auto paperTexture = VTPaintEngine::MakePaper(192, 108);
  auto paperMaterial = Plain(engine::Color::White());
  paperMaterial->SetMainTexture(paperTexture);
  paper->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(paperMaterial);
  auto erase = std::make_shared<engine::AnimatorController>("Sheet");
  erase->AddParameter("Erase", engine::AnimatorControllerParameterType::Trigger);
  erase->AddState("Still", 1.0f, true);
  erase->AddState("Erase", 1.0f).AddTransition("Still", true).ExitTime(1.0f);
  erase->AddAnyStateTransition("Erase").When(engine::AnimatorConditionMode::If, "Erase");
  erase->SetDefaultState("Still");
  auto* sheetAnimator = paper->AddComponent<engine::Animator>(erase);

  engine::SceneObject* container = scene.CreateObject("DrawingContainer");
  engine::SceneObject* canvas = engine::SceneObject::Create("Canvas", &container->GetTransform());
  canvas->GetTransform().SetLocalPosition({0, 0, -0.01f});
  canvas->GetTransform().SetLocalScale({1.92f, 1.08f, 1});
  canvas->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(1, 1);
  canvas->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Transparent"));
  canvas->AddComponent<engine::BoxCollider>()->size = {1, 1, 0.01f};
  auto* painter = canvas->AddComponent<FPPaintingRenderer>();
  painter->m_RenderTexture = std::make_shared<engine::RenderTexture>(1920, 1080);
  painter->m_PenMaterial = std::make_shared<engine::Material>(VTPaintEngine::kPenShader);
  painter->m_RenderTextureMergeMat = std::make_shared<engine::Material>(VTPaintEngine::kMergeShader);
  painter->m_PaperTexBg = paperTexture;
  auto* brushAudio = canvas->AddComponent<engine::AudioSource>();
  brushAudio->loop = true;
  container->SetActive(false);

  // The screen.
  engine::Canvas* ui = UI::CreateCanvas("FreePaintCanvas", 10);
  engine::Transform& root = ui->GetTransform();
  auto* canvasRenderer = ui->Object().AddComponent<FPCanvasRenderer>();
  canvasRenderer->_PaintingRenderer = painter;
  canvasRenderer->_BrushPaintAudio = brushAudio;
  canvasRenderer->_DrawingContainer = container;
  canvasRenderer->_CanvasAnimator = sheetAnimator;
  engine::Text* saved = UI::CreateText("SavedMessage", &root, "SAVED", {600, 80});
  saved->GetTransform().SetLocalPosition({0, -380, 0});
  saved->alignment = engine::TextAnchor::MiddleCenter;
  saved->fontSize = 48;
  saved->color = engine::Color(0.2f, 0.2f, 0.2f, 0);
  saved->raycastTarget = false;
  canvasRenderer->_SavedMessage = saved;

  // The top bar: new sheet and colour picker on the left, pencil and rubber in the middle, the history on the
  // right, close in the corner.
  auto* bar = ui->Object().AddComponent<FPTopLayerRenderer>();
  bar->_LeftGroup = Group(root, "LeftGroup", {-700, 450}, {300, 140}, bar->_LeftContainer);
  bar->_MiddleGroup = Group(root, "MiddleGroup", {0, 450}, {300, 140}, bar->_MiddleContainer);
  bar->_RightGroup = Group(root, "RightGroup", {560, 450}, {420, 140}, bar->_RightContainer);
  bar->_NewSheetButton = BarButton(bar->_LeftGroup.Get(), "NewSheetButton", "New");
  bar->_ColorPickerButton = BarButton(bar->_LeftGroup.Get(), "ColorPickerButton", "");
  bar->_ColorPickerImage = UI::CreateImage("Color", &bar->_ColorPickerButton->GetTransform(), {80, 80});
  bar->_ColorPickerImage->raycastTarget = false;
  bar->_PencilButton = BarButton(bar->_MiddleGroup.Get(), "PencilButton", "Pen");
  bar->_RubberButton = BarButton(bar->_MiddleGroup.Get(), "RubberButton", "Rub");
  bar->_PrevButton = BarButton(bar->_RightGroup.Get(), "PrevButton", "<");
  bar->_PlayButton = BarButton(bar->_RightGroup.Get(), "PlayButton", "Play");
  bar->_NextButton = BarButton(bar->_RightGroup.Get(), "NextButton", ">");
  bar->_CloseBtn = UI::CreateButton("CloseButton", &root, {120, 120}, {880, 460}, "X");
  bar->_TapAudioSource = ui->Object().AddComponent<engine::AudioSource>();
  bar->_TapAudioSource->playOnAwake = false;

  // The pencil box, hidden until the colour picker opens it.
  engine::Image* box = UI::CreateImage("PencilBox", &root, {1500, 420}, {0, -260});
  // The box's renderer stays active while the box itself is hidden.
  auto* pencils = UI::CreateUIObject("PencilSet", &root)->AddComponent<FPPencilSetRenderer>();
  pencils->m_Container = &box->Object();
  engine::RectTransform* viewport = UI::CreateRect("Viewport", &box->GetTransform(), {1200, 320});
  engine::RectTransform* content = UI::CreateRect("Pencils", &viewport->GetTransform(), {1400, 300});
  auto* row = content->Object().AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 20;
  auto* scroll = box->Object().AddComponent<engine::ScrollRect>();
  scroll->content = content;
  scroll->viewport = viewport;
  scroll->vertical = false;
  pencils->m_ScrollView = scroll;
  pencils->m_PencilContainer = content;
  pencils->m_PencilTemplate = MakePencil;
  pencils->m_ColorSet.assign(std::begin(kPencilColors), std::end(kPencilColors));
  pencils->m_PrevButton = UI::CreateButton("PrevButton", &box->GetTransform(), {100, 100}, {-680, 0}, "<");
  pencils->m_NextButton = UI::CreateButton("NextButton", &box->GetTransform(), {100, 100}, {680, 0}, ">");
  pencils->m_CloseButton = UI::CreateButton("CloseButton", &box->GetTransform(), {80, 80}, {720, 180}, "X");
  auto boxAnimation = std::make_shared<engine::AnimatorController>("PencilBox");
  boxAnimation->AddParameter("Color_selection", engine::AnimatorControllerParameterType::Bool);
  auto& open = boxAnimation->AddState("Open", 0.5f);
  auto& closed = boxAnimation->AddState("Closed", 0.5f);
  open.AddTransition("Closed").When(engine::AnimatorConditionMode::IfNot, "Color_selection");
  closed.AddTransition("Open").When(engine::AnimatorConditionMode::If, "Color_selection");
  boxAnimation->SetDefaultState("Closed");
  pencils->m_Animator = box->Object().AddComponent<engine::Animator>(boxAnimation);
  pencils->m_OpenBoxClip = engine::AudioClip::Create("OpenBox", 11025, 1, 22050);
  box->Object().SetActive(false);

  if (!engine::EventSystem::Current()) {
    engine::SceneObject* events = scene.CreateObject("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
  }
}

}  // namespace VTFreePaint
