#include "shell/BootstrapScene.h"

#include <string>

#include "appbase/localization/VTLanguageManager.h"
#include "appbase/localization/VTLocalizedText.h"
#include "content/manager/AppServiceManager.h"
#include "content/manager/ContentManager.h"
#include "engine/core/Engine.h"
#include "engine/device/playback/MoviePlayer.h"
#include "engine/io/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "framework/Toolkit/TargetFrameRateManager.h"
#include "services/PushtokenHelper.h"
#include "services/analytics/OrdrixTracker.h"
#include "shell/AppDeepLinkReceiver.h"
#include "shell/Bootstraper.h"
#include "shell/IntroVideoPlayer.h"
#include "shell/navigation/AppNavigator.h"

namespace vta {

namespace {

constexpr int kStageCount = 11;

engine::SceneObject* Managed(engine::Scene& scene, const std::string& templateName, const std::string& name) {
  if (engine::Engine::Current().Templates().Has(templateName)) return engine::Instantiate(templateName);
  return scene.CreateObject(name);
}

}  // namespace

void BuildBootstrapScene(engine::Scene& scene) {
  // The managers that come into being with the first scene; start-up waits for them.
  if (!VTLanguageManager::HasInstance())
    Managed(scene, std::string(VTLanguageManager::Template.Name), "VT Language Manager");
  if (!ContentManager::HasInstance()) {
    engine::SceneObject* object = Managed(scene, std::string(ContentManager::Template.Name), "ContentManager");
    if (!object->GetComponent<ContentManager>()) object->AddComponent<ContentManager>();
  }
  if (!AppServiceManager::HasInstance()) {
    engine::SceneObject* object = Managed(scene, AppServiceManager::TemplatePath, "AppServiceManager");
    if (!object->GetComponent<AppServiceManager>()) object->AddComponent<AppServiceManager>();
  }
  if (!Ordrix::OrdrixTracker::Instance()) {
    auto* tracker = scene.CreateObject("OrdrixTracker")->AddComponent<Ordrix::OrdrixTracker>();
    tracker->ApplicationID = engine::Settings::GetString("analytics.ordrix.applicationId");
    tracker->ServerURL = engine::Settings::GetString("analytics.ordrix.serverUrl");
  }
  // The push registration starts with the first scene and is kept across scene loads (one per run).
  if (!engine::FindObjectOfType<PushtokenHelper>(true))
    scene.CreateObject("PushtokenHelper")->AddComponent<PushtokenHelper>();
  if (!AppNavigator::Instance()) scene.CreateObject("AppNavigator")->AddComponent<AppNavigator>();
  scene.CreateObject("TargetFrameRateManager")->AddComponent<TargetFrameRateManager>();

  // The splash canvas: stage bullets, the labels, the intro video and the AR warning.
  engine::SceneObject* canvasObject = engine::DefaultControls::CreateUIObject("Canvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvasObject->AddComponent<engine::GraphicRaycaster>();
  static_cast<engine::RectTransform&>(canvasObject->GetTransform()).Stretch();
  engine::Transform& ui = canvasObject->GetTransform();

  auto* bootstraper = scene.CreateObject("Bootstraper")->AddComponent<Bootstraper>();
  for (int i = 0; i < kStageCount; ++i) {
    auto* bullet = engine::DefaultControls::CreateImage("Stage" + std::to_string(i), &ui, {20, 20},
                                                        {-300.0f + 60.0f * static_cast<float>(i), -480});
    bullet->raycastTarget = false;
    bullet->Object().SetActive(false);
    bootstraper->m_StageBulletPoints.push_back(&bullet->Object());
  }
  bootstraper->m_StageText = engine::DefaultControls::CreateText("StageText", &ui, "", {900, 40});
  bootstraper->m_EnvText = engine::DefaultControls::CreateText("EnvText", &ui, "", {300, 40});
  for (auto [code, file] : {std::pair{"en", "intro_en.mp4"}, std::pair{"de", "intro_de.mp4"},
                            std::pair{"es", "intro_es.mp4"}, std::pair{"he", "intro_he.mp4"}})
    bootstraper->m_VideoDB.Add({code, "Video/" + std::string(file)});

  engine::SceneObject* music = scene.CreateObject("BgMusic");
  music->SetActive(false);
  bootstraper->m_BgMusicTemplate = music;

  engine::SceneObject* introObject = engine::DefaultControls::CreateUIObject("IntroVideo", &ui);
  static_cast<engine::RectTransform&>(introObject->GetTransform()).Stretch();
  auto* intro = introObject->AddComponent<IntroVideoPlayer>();
  engine::SceneObject* playerObject = engine::SceneObject::Create("MoviePlayer", &introObject->GetTransform());
  intro->m_Player = playerObject->AddComponent<engine::MoviePlayer>();
  engine::SceneObject* imageObject = engine::DefaultControls::CreateUIObject("VideoImage", &introObject->GetTransform());
  static_cast<engine::RectTransform&>(imageObject->GetTransform()).Stretch();
  intro->m_ImageTarget = imageObject->AddComponent<engine::RawImage>();
  intro->m_SkipButton =
      engine::DefaultControls::CreateButton("SkipButton", &introObject->GetTransform(), {200, 100}, {800, -430}, "Skip");
  bootstraper->m_IntroPlayer = intro;

  engine::SceneObject* box = engine::DefaultControls::CreateUIObject("ARWarning", &ui);
  static_cast<engine::RectTransform&>(box->GetTransform()).Stretch();
  auto* background = box->AddComponent<engine::Image>();
  background->color = engine::Color(0, 0, 0, 0.6f);
  auto* bgButton = box->AddComponent<engine::Button>();
  bgButton->targetGraphic = background;
  bootstraper->m_MessageBoxButtonBg = bgButton;
  bootstraper->m_MessageBoxText = engine::DefaultControls::CreateText("Text", &box->GetTransform(), "", {900, 300});
  bootstraper->m_MessageBoxButton =
      engine::DefaultControls::CreateButton("ConfirmButton", &box->GetTransform(), {300, 110}, {0, -250}, "OK");
  if (auto* label = bootstraper->m_MessageBoxButton->Object().GetComponentInChildren<engine::Text>(true))
    label->Object().AddComponent<VTLocalizedText>()->LocalizedKey = "SPLASH_WARN_PARENTS_AR_OK";
  box->SetActive(false);
  bootstraper->m_MessageBox = box;

  auto* receiver = scene.CreateObject("AppDeepLinkReceiver")->AddComponent<AppDeepLinkReceiver>();
  receiver->m_Bootstraper = bootstraper;
}

}  // namespace vta
