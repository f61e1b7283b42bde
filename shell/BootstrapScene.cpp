/*
 * Builds the first scene's objects in code and stores them in the public references of
 * Bootstraper, which drives them during start-up. The managers come first, most of them behind a
 * check for an existing instance, because the start-up routine waits for some of them. The splash
 * canvas follows, carrying the progress bullets, labels, intro video and warning dialog. The
 * deep-link receiver comes last, since it needs the finished start-up component.
 */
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
#include "framework/Theme/Theme.h"
#include "framework/Toolkit/TargetFrameRateManager.h"
#include "services/PushtokenHelper.h"
#include "services/analytics/OrdrixTracker.h"
#include "shell/AppDeepLinkReceiver.h"
#include "shell/Bootstraper.h"
#include "shell/IntroVideoPlayer.h"
#include "shell/navigation/AppNavigator.h"

namespace vta {

namespace {

// Start-up reports stages 0 to 10, one bullet each. A new stage number needs a higher count here,
// because SetStageBulletPoint shows neither bullet nor text for an index without a bullet.
constexpr int kStageCount = 11;

// Prefers the registered template, in which case the given name is not used. The fallback is a
// bare object without the manager component, so a caller that needs the component has to check for
// it and add it.
engine::SceneObject* Managed(engine::Scene& scene, const std::string& templateName, const std::string& name) {
  if (engine::Engine::Current().Templates().Has(templateName)) return engine::Instantiate(templateName);
  return scene.CreateObject(name);
}

}  // namespace

// If the scene is built again, managers that still exist are kept by their instance checks, while
// the canvas, the start-up component and the receiver are created anew.
void BuildBootstrapScene(engine::Scene& scene) {
  // The managers that come into being with the first scene; start-up waits for them.
  if (!VTLanguageManager::HasInstance())
    Managed(scene, std::string(VTLanguageManager::Template.Name), "VT Language Manager");
  // InitializeRoutine waits without a time limit for this instance, so start-up would stay at
  // stage 6 if no ContentManager came into being.
  if (!ContentManager::HasInstance()) {
    engine::SceneObject* object = Managed(scene, std::string(ContentManager::Template.Name), "ContentManager");
    // A template may already carry the component; the check avoids a second one on the same
    // object.
    if (!object->GetComponent<ContentManager>()) object->AddComponent<ContentManager>();
  }
  if (!AppServiceManager::HasInstance()) {
    engine::SceneObject* object = Managed(scene, AppServiceManager::TemplatePath, "AppServiceManager");
    if (!object->GetComponent<AppServiceManager>()) object->AddComponent<AppServiceManager>();
  }
  if (!Ordrix::OrdrixTracker::Instance()) {
    // The identifier and server address are filled in here, ahead of the InitializeTracker call
    // that start-up makes at the end of InitializeRoutine.
    auto* tracker = scene.CreateObject("OrdrixTracker")->AddComponent<Ordrix::OrdrixTracker>();
    tracker->ApplicationID = engine::Settings::GetString("analytics.ordrix.applicationId");
    tracker->ServerURL = engine::Settings::GetString("analytics.ordrix.serverUrl");
  }
  // The push registration starts with the first scene and is kept across scene loads (one per run).
  if (!engine::FindObjectOfType<PushtokenHelper>(true))
    scene.CreateObject("PushtokenHelper")->AddComponent<PushtokenHelper>();
  if (!AppNavigator::Instance()) scene.CreateObject("AppNavigator")->AddComponent<AppNavigator>();
  // No existing instance is looked for here, so each build of the scene adds one.
  scene.CreateObject("TargetFrameRateManager")->AddComponent<TargetFrameRateManager>();

  // The splash canvas: the backdrop the menu opens over, stage bullets, the labels, the intro video and the
  // AR warning.
  engine::SceneObject* canvasObject = engine::DefaultControls::CreateUIObject("Canvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvasObject->AddComponent<engine::GraphicRaycaster>();
  static_cast<engine::RectTransform&>(canvasObject->GetTransform()).Stretch();
  engine::Transform& ui = canvasObject->GetTransform();
  theme::Background(ui);

  // Created before the widgets, so that each can be stored on it as soon as it is built.
  auto* bootstraper = scene.CreateObject("Bootstraper")->AddComponent<Bootstraper>();
  // A common parent for the bullets, which lets LaunchRoutine hide the whole row by deactivating
  // one object.
  engine::SceneObject* progress = engine::DefaultControls::CreateUIObject("Progress", &ui);
  static_cast<engine::RectTransform&>(progress->GetTransform()).Stretch();
  bootstraper->m_Progress = progress;
  // The x positions run from -300 in steps of 60, so bullet 5 sits at 0 and bullet 10 at 300. The
  // row is centred only for eleven bullets; another count needs another start value.
  for (int i = 0; i < kStageCount; ++i) {
    auto* bullet = engine::DefaultControls::CreateImage("Stage" + std::to_string(i), &progress->GetTransform(), {26, 26},
                                                        {-300.0f + 60.0f * static_cast<float>(i), -470});
    bullet->sprite = theme::DiscSprite();
    bullet->color = theme::palette::Sun;
    bullet->raycastTarget = false;
    // Bullets start hidden. SetStageBulletPoint switches them on and does not switch earlier ones
    // off, so the row fills up as start-up advances.
    bullet->Object().SetActive(false);
    // The order of insertion matters: the index in this list is the stage number.
    bootstraper->m_StageBulletPoints.push_back(&bullet->Object());
  }
  bootstraper->m_StageText = theme::Label("StageText", ui, "", theme::type::Caption, {900, 50}, {0, -410});
  bootstraper->m_EnvText = theme::Label("EnvText", ui, "", theme::type::Caption, {300, 50}, {760, 500});
  // One wordless intro ships; every other language falls back to it (an entry for a file that is not
  // shipped would end the intro at once with a player error).
  bootstraper->m_VideoDB.Add({"en", "Video/intro_en.mp4"});

  engine::SceneObject* music = scene.CreateObject("BgMusic");
  music->SetActive(false);
  // Stays inactive until LaunchRoutine switches it on, which happens after the warning and the
  // intro.
  bootstraper->m_BgMusicTemplate = music;

  engine::SceneObject* introObject = engine::DefaultControls::CreateUIObject("IntroVideo", &ui);
  static_cast<engine::RectTransform&>(introObject->GetTransform()).Stretch();
  auto* intro = introObject->AddComponent<IntroVideoPlayer>();
  engine::SceneObject* playerObject = engine::SceneObject::Create("MoviePlayer", &introObject->GetTransform());
  intro->m_Player = playerObject->AddComponent<engine::MoviePlayer>();
  engine::SceneObject* imageObject = engine::DefaultControls::CreateUIObject("VideoImage", &introObject->GetTransform());
  static_cast<engine::RectTransform&>(imageObject->GetTransform()).Stretch();
  intro->m_ImageTarget = imageObject->AddComponent<engine::RawImage>();
  auto skip = theme::MakeButton("SkipButton", introObject->GetTransform(),
                                {.label = "Skip", .icon = "next", .style = theme::ButtonStyle::Sun, .size = {280, 130},
                                 .position = {780, -430}});
  skip.label->Object().AddComponent<VTLocalizedText>()->LocalizedKey = "COMMON_SKIP";
  intro->m_SkipButton = skip.button;
  // AfterWarning plays the video through this reference; if it were empty, start-up would go
  // straight on to the launch.
  bootstraper->m_IntroPlayer = intro;

  // The parents' warning: a card over the dimmed backdrop; a tap anywhere closes it.
  auto warning = theme::Dialog("ARWarning", ui, {1100, 600});
  // The scrim gets a button of its own beside the confirm button, and ShowArMessage gives both the
  // same close handler.
  auto* bgButton = warning.scrim->Object().AddComponent<engine::Button>();
  bgButton->targetGraphic = warning.scrim;
  bootstraper->m_MessageBoxButtonBg = bgButton;
  theme::IconImage("Icon", *warning.content, "parents", 110, {0, 200}, theme::palette::Berry);
  // Left empty here; ShowArMessage sets the localized text when the warning is shown.
  bootstraper->m_MessageBoxText = theme::Label("Text", *warning.content, "", theme::type::Body, {960, 260}, {0, 20});
  auto confirm = theme::MakeButton("ConfirmButton", warning.scrim->GetTransform(),
                                   {.label = "OK", .icon = "check", .style = theme::ButtonStyle::Go, .size = {360, 140},
                                    .position = {0, -190}});
  confirm.label->Object().AddComponent<VTLocalizedText>()->LocalizedKey = "SPLASH_WARN_PARENTS_AR_OK";
  bootstraper->m_MessageBoxButton = confirm.button;
  // The box must start hidden, because it is shown only to users who have not yet accepted the
  // warning.
  warning.scrim->Object().SetActive(false);
  // The scrim stands for the whole dialog: ShowArMessage activates this object and the close
  // handler deactivates it.
  bootstraper->m_MessageBox = &warning.scrim->Object();

  auto* receiver = scene.CreateObject("AppDeepLinkReceiver")->AddComponent<AppDeepLinkReceiver>();
  // Without this reference, links that arrive during start-up would be acted on at once instead of
  // being parked.
  receiver->m_Bootstraper = bootstraper;
}

}  // namespace vta
