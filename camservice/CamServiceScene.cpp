#include "camservice/CamServiceScene.h"

#include <string>

#include "appbase/components/BoolAnimatorController.h"
#include "camservice/ARCameraBackground.h"
#include "camservice/ARGameTemplates.h"
#include "camservice/CameraServiceInterface.h"
#include "camservice/QRFallbackModule.h"
#include "camservice/QRModule.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/device/capture/ARTrackedPose.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/BackKey.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "framework/Theme/Theme.h"

namespace vta {
namespace {

using engine::DefaultControls::CreateButton;
using engine::DefaultControls::CreateCanvas;
using engine::DefaultControls::CreateRect;
using engine::DefaultControls::CreateText;

// Anchors a button to a corner of the screen, `offset` from it.
void Corner(const theme::ThemedButton& button, engine::Vector2 corner, engine::Vector2 offset) {
  auto& rect = static_cast<engine::RectTransform&>(button.Object().GetTransform());
  rect.SetAnchors(corner, corner);
  rect.SetAnchoredPosition(offset);
}

// The prompt box, the scan frame, the daily-code button and its notice, on the module's canvas.
void BuildScannerUI(QRBaseModule& module, engine::Transform& canvas) {
  // Placed from the screen's edges, so the scanner fits a portrait screen as well as a landscape one.
  engine::Image* panel = theme::Panel("MessageBox", canvas, {900, 160});
  auto* box = static_cast<engine::RectTransform*>(&panel->GetTransform());
  box->SetAnchors({0.5f, 0}, {0.5f, 0});
  box->SetAnchoredPosition({0, 340});
  module.MessageBoxAnimator = box->Object().AddComponent<engine::Animator>(
      BoolController("QRMessageBox", QRBaseModule::HiddenParameter, true, false, "Shown", "Hidden", 0.3f));
  module.MessageText = theme::Label("Message", *box, "", theme::type::Body, {860, 140});
  module.MessageText->alignment = engine::TextAnchor::MiddleCenter;
  // The frame the prompt speaks of, over the camera picture.
  engine::RectTransform* frame = theme::ScanFrame("ScanFrame", canvas, 600);
  module.QRAnimator = frame->Object().AddComponent<engine::Animator>(
      BoolController("QRScanFrame", QRBaseModule::ValidParameter, false, true, "Valid", "Scanning", 0.5f));
  theme::ThemedButton daily = theme::MakeButton("GenerateQR", canvas, {.label = "QR", .icon = "scan", .size = {240, 140}});
  Corner(daily, {1, 0}, {-160, 110});
  module.GenerateQRButton = daily.button;
  // What became of the daily code: saved to the gallery, or not allowed there.
  engine::Image* notice = theme::Panel("GeneratedNotice", canvas, {1000, 150});
  static_cast<engine::RectTransform&>(notice->GetTransform()).SetAnchoredPosition({0, 320});
  engine::Text* said = theme::Label("Text", notice->GetTransform(), "", theme::type::Body, {960, 130});
  said->alignment = engine::TextAnchor::MiddleCenter;
  notice->Object().SetActive(false);
  module.GenerateQRText = &notice->Object();
}

engine::Canvas* ModuleCanvas(engine::SceneObject& root) {
  engine::Canvas* canvas = CreateCanvas("Canvas", 10);
  canvas->GetTransform().SetParent(&root.GetTransform(), false);
  return canvas;
}

void BuildQRModule(engine::SceneObject& root) {
  auto* module = root.AddComponent<QRModule>();
  BuildScannerUI(*module, ModuleCanvas(root)->GetTransform());
}

void BuildQRFallbackModule(engine::SceneObject& root) {
  auto* module = root.AddComponent<QRFallbackModule>();
  engine::Canvas* canvas = ModuleCanvas(root);
  // The camera picture behind everything, covering the screen at the camera's aspect ratio.
  engine::RectTransform* feed = CreateRect("CamFeed", &canvas->GetTransform(), {1920, 1080});
  feed->GetTransform().SetAsFirstSibling();
  module->CamFeed = feed->Object().AddComponent<engine::RawImage>();
  auto* fitter = feed->Object().AddComponent<engine::AspectRatioFitter>();
  fitter->SetAspectMode(engine::AspectRatioFitter::AspectMode::EnvelopeParent);
  module->RatioFitter = fitter;
  BuildScannerUI(*module, canvas->GetTransform());
}

engine::SceneObject* CameraObject(const std::string& name, bool active, bool tagged) {
  engine::SceneObject* object = engine::SceneObject::Create(name);
  auto* camera = object->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = theme::palette::Sky;
  object->SetActive(active);
  // The AR rig and the fallback scene camera are never on together: the one on is the main camera (the
  // cubes of the AR game are picked through it).
  if (tagged) object->SetTag("MainCamera");
  return object;
}

// What the AR session's camera sees, behind the AR scene: a camera drawing before the AR camera (only
// the UI layer, where its canvas of the picture is), under the session object, so it runs with it.
void BuildARCameraBackground(engine::SceneObject& session, engine::Camera& arCamera) {
  engine::SceneObject* object = CameraObject("ARBackgroundCamera", true, false);
  object->GetTransform().SetParent(&session.GetTransform(), false);
  auto* camera = object->GetComponent<engine::Camera>();
  camera->depth = arCamera.depth - 1;
  engine::Canvas* canvas = CreateCanvas("ARBackgroundCanvas", 0);
  camera->cullingMask = 1 << canvas->Object().Layer();
  canvas->GetTransform().SetParent(&object->GetTransform(), false);
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  canvas->planeDistance = 1;
  engine::RectTransform* feed = CreateRect("CameraPicture", &canvas->GetTransform(), {1920, 1080});
  auto* picture = feed->Object().AddComponent<engine::RawImage>();
  picture->raycastTarget = false;
  auto* fitter = feed->Object().AddComponent<engine::AspectRatioFitter>();
  fitter->SetAspectMode(engine::AspectRatioFitter::AspectMode::EnvelopeParent);
  fitter->SetEnabled(false);
  auto* background = object->AddComponent<ARCameraBackground>();
  background->SceneCamera = &arCamera;
  background->BackgroundCamera = camera;
  background->Feed = picture;
  background->Fitter = fitter;
  camera->SetEnabled(false);
}

}  // namespace

void BuildCamServiceScene(engine::Scene&) {
  engine::SceneObject* arSession = engine::SceneObject::Create("ARSession");
  arSession->SetActive(false);
  engine::SceneObject* arRig = CameraObject("ARSceneCamera", false, true);
  arRig->AddComponent<engine::ARTrackedPose>();
  BuildARCameraBackground(*arSession, *arRig->GetComponent<engine::Camera>());
  engine::SceneObject* fallbackCamera = CameraObject("FallbackSceneCamera", false, true);
  engine::SceneObject* warningCamera = CameraObject("ARWarningCamera", false, false);

  auto* host = engine::SceneObject::Create("CameraServiceInterface")->AddComponent<CameraServiceInterface>();
  host->ARSession = arSession;
  host->ARCamera = arRig->GetComponent<engine::Camera>();
  host->ARSceneCamera = arRig;
  host->FallbackSceneCamera = fallbackCamera;
  host->ARWarningCamera = warningCamera;
  host->ARModuleName = CamServiceNames::ARModuleResource;
  host->ARFallbackModuleName = CamServiceNames::ARFallbackModuleResource;
  host->QRModTemplate = CamServiceNames::QRModuleTemplate;
  host->QRFallbackModTemplate = CamServiceNames::QRFallbackModuleTemplate;

  engine::Canvas* canvas = CreateCanvas("CloseCanvas", 20);
  theme::ThemedButton closeButton =
      theme::MakeButton("CloseButton", canvas->GetTransform(), {.label = "", .icon = "close", .style = theme::ButtonStyle::Close, .size = {140, 140}});
  Corner(closeButton, {0, 1}, {110, -110});
  closeButton.Object().AddComponent<engine::BackKey>();  // back closes the scanner like its button
  engine::Button* close = closeButton.button;
  engine::Ref<CameraServiceInterface> target(host);
  close->onClick.AddListener([target] {
    if (target) target->Close();
  });
}

void RegisterCamServiceScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  templates.Register(CamServiceNames::QRModuleTemplate, BuildQRModule);
  templates.Register(CamServiceNames::QRFallbackModuleTemplate, BuildQRFallbackModule);
  RegisterARGameTemplates(templates);
  scenes.Register(CamServiceNames::Scene, BuildCamServiceScene);
}

}  // namespace vta
