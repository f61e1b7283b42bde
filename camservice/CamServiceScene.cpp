#include "camservice/CamServiceScene.h"

#include "appbase/components/BoolAnimatorController.h"
#include "camservice/CameraServiceInterface.h"
#include "camservice/QRFallbackModule.h"
#include "camservice/QRModule.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Camera.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"

namespace vta {
namespace {

using engine::DefaultControls::CreateButton;
using engine::DefaultControls::CreateCanvas;
using engine::DefaultControls::CreateRect;
using engine::DefaultControls::CreateText;

// The prompt box, the scan frame, the daily-code button and its notice, on the module's canvas.
void BuildScannerUI(QRBaseModule& module, engine::Transform& canvas) {
  engine::RectTransform* box = CreateRect("MessageBox", &canvas, {900, 140}, {0, -380});
  module.MessageBoxAnimator = box->Object().AddComponent<engine::Animator>(
      BoolController("QRMessageBox", QRBaseModule::HiddenParameter, true, false, "Shown", "Hidden", 0.3f));
  module.MessageText = CreateText("Message", box, "", {860, 120});
  engine::RectTransform* frame = CreateRect("ScanFrame", &canvas, {600, 600});
  module.QRAnimator = frame->Object().AddComponent<engine::Animator>(
      BoolController("QRScanFrame", QRBaseModule::ValidParameter, false, true, "Valid", "Scanning", 0.5f));
  module.GenerateQRButton = CreateButton("GenerateQR", &canvas, {220, 120}, {820, -420}, "QR");
  engine::Text* notice = CreateText("GeneratedNotice", &canvas, "", {500, 60});
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&notice->GetTransform())) rect->SetAnchoredPosition({0, 320});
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

engine::SceneObject* CameraObject(const std::string& name, bool active) {
  engine::SceneObject* object = engine::SceneObject::Create(name);
  object->AddComponent<engine::Camera>();
  object->SetActive(active);
  return object;
}

}  // namespace

void BuildCamServiceScene(engine::Scene&) {
  engine::SceneObject* arSession = engine::SceneObject::Create("ARSession");
  arSession->SetActive(false);
  engine::SceneObject* arRig = CameraObject("ARSceneCamera", false);
  engine::SceneObject* fallbackCamera = CameraObject("FallbackSceneCamera", false);
  engine::SceneObject* warningCamera = CameraObject("ARWarningCamera", false);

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
  engine::Button* close = CreateButton("CloseButton", &canvas->GetTransform(), {140, 140}, {-860, 440}, "X");
  engine::Ref<CameraServiceInterface> target(host);
  close->onClick.AddListener([target] {
    if (target) target->Close();
  });
}

void RegisterCamServiceScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  templates.Register(CamServiceNames::QRModuleTemplate, BuildQRModule);
  templates.Register(CamServiceNames::QRFallbackModuleTemplate, BuildQRFallbackModule);
  scenes.Register(CamServiceNames::Scene, BuildCamServiceScene);
}

}  // namespace vta
