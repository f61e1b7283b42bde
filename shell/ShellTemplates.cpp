#include "shell/ShellTemplates.h"

#include <cmath>

#include "appbase/localization/VTLocalizedText.h"
#include "appbase/dialogs/AppRaterRenderer.h"
#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/ScreenlockHelper.h"
#include "appbase/dialogs/SleepLock.h"
#include "appbase/dialogs/VTClicktip.h"
#include "appbase/dialogs/VTHorizontalBars.h"
#include "appbase/dialogs/VTSceneTransitionHandler.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/anim/Animator.h"
#include "appbase/components/BoolAnimatorController.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "shell/VTMainMenu.h"

namespace vta {
namespace {

// A soft snoring loop: a low rumble swelling in and out over 2.5 s.
std::shared_ptr<engine::AudioClip> SnoreClip() {
  static std::shared_ptr<engine::AudioClip> clip = [] {
    const int rate = 11025;
    const int frames = rate * 5 / 2;
    auto c = engine::AudioClip::Create("Snore", frames, 1, rate);
    std::vector<float> data(static_cast<size_t>(frames));
    uint32_t noise = 12345;
    for (int i = 0; i < frames; ++i) {
      noise = noise * 1664525u + 1013904223u;
      const float t = static_cast<float>(i) / rate;
      const float envelope = std::pow(std::sin(3.14159265f * t / 2.5f), 2.0f);
      const float rumble = std::sin(2 * 3.14159265f * 70 * t) * 0.6f +
                           (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f) * 0.4f;
      data[static_cast<size_t>(i)] = 0.3f * envelope * rumble;
    }
    c->SetData(data, 0);
    return c;
  }();
  return clip;
}


// A data asset of the language manager's template, read once from data/; an unreadable asset is logged and
// leaves the field empty (no languages, no fonts or voices) rather than stopping the app.
template <class T>
std::shared_ptr<T> LoadDataAsset(const std::string& path) {
  auto text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Error("[VTLanguageManager] Missing localization data " + path);
    return nullptr;
  }
  try {
    return std::make_shared<T>(engine::JsonUtility::FromJson<T>(*text));
  } catch (const std::exception& e) {
    engine::Log::Error("[VTLanguageManager] Unreadable localization data " + path + ": " + e.what());
    return nullptr;
  }
}

void BuildLanguageManager(engine::SceneObject& root) {
  static auto hub = LoadDataAsset<VTLocalizationHub>("Localization/LocalizationHub.json");
  static auto fonts = LoadDataAsset<VTLocalizationFonts>("Localization/LocalizationFonts.json");
  static auto voices = LoadDataAsset<VTLocalizationVoices>("Localization/LocalizationVoices.json");
  auto* manager = root.AddComponent<VTLanguageManager>();
  manager->m_Hub = hub ? hub : std::make_shared<VTLocalizationHub>();
  manager->m_FontHub = fonts;
  manager->m_VoicesHub = voices;
  manager->m_LocalizationBundleName = "localization";
}


engine::Canvas* OverlayCanvas(engine::SceneObject& object, int sortingOrder) {
  auto* canvas = object.AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = sortingOrder;
  // Without a raycaster nothing on the canvas would take (or block) a tap.
  object.AddComponent<engine::GraphicRaycaster>();
  return canvas;
}

// A UI rectangle under `parent` covering the whole of it.
engine::SceneObject* FullScreen(const std::string& name, engine::Transform& parent) {
  engine::SceneObject* object = engine::DefaultControls::CreateUIObject(name, &parent);
  static_cast<engine::RectTransform&>(object->GetTransform()).Stretch();
  return object;
}

// A UI rectangle child of `parent`, `w` by `h`, centred.
engine::SceneObject* UiChild(const std::string& name, engine::Transform& parent, float w, float h) {
  engine::SceneObject* object = engine::SceneObject::Create(name, &parent);
  object->AddComponent<engine::RectTransform>()->SetSizeDelta({w, h});
  return object;
}

// A canvas group starting as the hidden state leaves it (GroupVisibility).
engine::CanvasGroup* HiddenGroup(engine::SceneObject& object) {
  auto* group = object.AddComponent<engine::CanvasGroup>();
  group->alpha = 0;
  group->blocksRaycasts = false;
  return group;
}

void BuildTransitionHandler(engine::SceneObject& root) {
  auto* canvas = OverlayCanvas(root, 900);
  // Each curtain covers the screen and takes every tap while it is on; the default one goes off with the
  // canvas, the surprise one lets taps through once its opening animation has begun.
  engine::SceneObject* curtain = FullScreen("DefaultTransition", root.GetTransform());
  curtain->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 1);
  auto* curtainAnimator = curtain->AddComponent<engine::Animator>(
      BoolController("DefaultTransition", "loading", false, true, "Closed", "Open", 1.0f));
  engine::SceneObject* surprise = FullScreen("SurpriseTransition", root.GetTransform());
  surprise->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 1);
  HiddenGroup(*surprise);
  auto* surpriseAnimator = surprise->AddComponent<engine::Animator>(
      BoolController("SurpriseTransition", "Active", false, true, "Closed", "Open", 1.0f, true));
  auto* handler = root.AddComponent<VTSceneTransitionHandler>();
  handler->m_Canvas = canvas;
  handler->m_DefaultTransition = curtain;
  handler->m_DefaultAnimator = curtainAnimator;
  handler->m_SurpriseTransition = surprise;
  handler->m_SurpriseAnimator = surpriseAnimator;
}

void BuildScreenLock(engine::SceneObject& root) {
  OverlayCanvas(root, 950);
  // A clear full-screen graphic that takes every tap while shown.
  engine::SceneObject* blocker = FullScreen("Blocker", root.GetTransform());
  blocker->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0);
  HiddenGroup(*blocker);
  auto* animator = blocker->AddComponent<engine::Animator>(
      BoolController("ScreenLock", "Active", false, true, "Shown", "Hidden", 0.3f, true));
  auto* lock = root.AddComponent<ScreenlockHelper>();
  lock->m_Animator = animator;
}

void BuildSleepLock(engine::SceneObject& root) {
  // Over the app but under the parent gate and the message box; the panel takes every tap but its button's.
  OverlayCanvas(root, 960);
  engine::SceneObject* panel = FullScreen("Root", root.GetTransform());
  panel->AddComponent<engine::Image>()->color = engine::Color(0.05f, 0.05f, 0.15f, 0.92f);
  auto* snore = panel->AddComponent<engine::AudioSource>();
  snore->clip = SnoreClip();
  snore->loop = true;
  snore->playOnAwake = false;
  auto* gateButton = engine::DefaultControls::CreateButton("GateButton", &panel->GetTransform(), {360, 120}, {0, -300});
  auto* lock = root.AddComponent<SleepLock>();
  lock->m_Root = panel;
  lock->m_SnoreAudioSource = snore;
  engine::Ref<SleepLock> self(lock);
  gateButton->onClick.AddListener([self] {
    if (self) self->OpenGate();
  });
}

void BuildMessageBox(engine::SceneObject& root) {
  auto* canvas = OverlayCanvas(root, 1000);
  // The darkened panel covers the screen, so nothing under the box takes a tap while it is up.
  engine::SceneObject* panelObject = FullScreen("BlockPanel", root.GetTransform());
  auto* panel = panelObject->AddComponent<engine::Image>();
  panel->color = engine::Color(0, 0, 0, 0);
  engine::SceneObject* box = UiChild("Root", root.GetTransform(), 900, 520);
  HiddenGroup(*box);
  auto* boxAnimator = box->AddComponent<engine::Animator>(
      BoolController("MessageBox", "Hidden", true, false, "Shown", "Hidden", 0.3f, true));
  box->AddComponent<engine::Image>();
  engine::SceneObject* content = FullScreen("Content", box->GetTransform());
  HiddenGroup(*content);
  auto* contentAnimator = content->AddComponent<engine::Animator>(
      BoolController("MessageBoxContent", "Hidden", true, false, "Shown", "Hidden", 0.3f, true));
  auto* text = engine::DefaultControls::CreateText("Text", &content->GetTransform(), "", {840, 300});
  static_cast<engine::RectTransform&>(text->GetTransform()).SetAnchoredPosition({0, 80});
  text->fontSize = 36;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  auto* ok = engine::DefaultControls::CreateButton("OkButton", &content->GetTransform(), {300, 110}, {180, -160}, "OK");
  auto* cancel =
      engine::DefaultControls::CreateButton("CancelButton", &content->GetTransform(), {300, 110}, {-180, -160}, "X");
  engine::SceneObject* cancelObject = &cancel->Object();
  auto* box_ = root.AddComponent<MessageBox>();
  box_->m_Canvas = canvas;
  box_->m_TextMessage = text;
  box_->m_BlockPanel = panel;
  box_->m_Root = &box->GetTransform();
  box_->m_CancelButton = cancelObject;
  box_->m_BoxAnimator = boxAnimator;
  box_->m_ContentAnimator = contentAnimator;
  engine::Ref<MessageBox> self(box_);
  ok->onClick.AddListener([self] { if (self) self->Apply(); });
  cancel->onClick.AddListener([self] { if (self) self->Cancel(); });
}

void BuildHorizontalBars(engine::SceneObject& root) {
  auto* animator = root.AddComponent<engine::Animator>(
      BoolController("HorizontalBars", "Active", false, true, "ShownBars", "HiddenBars", 0.5f));
  engine::SceneObject* bars = engine::SceneObject::Create("Bars", &root.GetTransform());
  bars->SetActive(false);
  auto* component = root.AddComponent<VTHorizontalBars>();
  component->m_Animator = animator;
  component->m_Root = bars;
}

void BuildClicktip(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({0, 0});
  engine::SceneObject* hand = UiChild("Hand", root.GetTransform(), 120, 120);
  hand->AddComponent<engine::Image>();
  auto* handButton = hand->AddComponent<engine::Button>();
  engine::SceneObject* bubble = UiChild("Bubble", hand->GetTransform(), 420, 160);
  static_cast<engine::RectTransform&>(bubble->GetTransform()).SetAnchoredPosition({0, 150});
  auto* bubbleAnimator = bubble->AddComponent<engine::Animator>(
      BoolController("ClicktipBubble", "Hidden", true, false, "Shown", "Hidden", 0.3f));
  auto* text = UiChild("Text", bubble->GetTransform(), 400, 140)->AddComponent<engine::Text>();
  text->fontSize = 30;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  auto* tip = root.AddComponent<VTClicktip>();
  tip->m_HandButton = handButton;
  tip->m_MessageText = text;
  tip->m_MessageBoxAnimator = bubbleAnimator;
}

void BuildAppRater(engine::SceneObject& root) {
  OverlayCanvas(root, 980);
  engine::SceneObject* box = engine::SceneObject::Create("Root", &root.GetTransform());
  box->SetActive(false);
  auto* animator = box->AddComponent<engine::Animator>(
      BoolController("AppRater", "Hidden", false, false, "Shown", "Hidden", 0.3f));
  auto* title = UiChild("Title", box->GetTransform(), 800, 120)->AddComponent<engine::Text>();
  title->fontSize = 40;
  title->alignment = engine::TextAnchor::MiddleCenter;
  auto* rater = root.AddComponent<AppRaterRenderer>();
  auto button = [&](const std::string& name, float y, engine::Ref<engine::Text>& label) {
    engine::SceneObject* object = UiChild(name, box->GetTransform(), 500, 100);
    static_cast<engine::RectTransform&>(object->GetTransform()).SetAnchoredPosition({0, y});
    object->AddComponent<engine::Image>();
    auto* b = object->AddComponent<engine::Button>();
    auto* t = UiChild("Text", object->GetTransform(), 480, 90)->AddComponent<engine::Text>();
    t->fontSize = 32;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    label = t;
    return b;
  };
  rater->m_YesButton = button("YesButton", -60, rater->m_YesText);
  rater->m_NoButton = button("NoButton", -180, rater->m_NoText);
  rater->m_RemindMeLaterButton = button("LaterButton", -300, rater->m_LaterText);
  rater->m_BoxAnimator = animator;
  rater->m_Root = box;
  rater->m_TitleText = title;
}

}  // namespace


// The button's label shows the text of `key` in the current language.
engine::Button* Localized(engine::Button* button, const char* key) {
  if (auto* label = button->Object().GetComponentInChildren<engine::Text>(true))
    label->Object().AddComponent<VTLocalizedText>()->LocalizedKey = key;
  return button;
}

// Root (VTMainMenu) / "Canvas" (animator "Hub"): the star count, the avatar container, the buttons along the
// bottom, the branded shortcut, the islands panel (animator "Window") in a phone and a tablet layout with
// one button and one promotion picture per island, and the full-screen "Blocker" on top.
void BuildMainMenu(engine::SceneObject& root) {
  auto* menu = root.AddComponent<VTMainMenu>();
  engine::SceneObject* canvasObject = FullScreen("Canvas", root.GetTransform());
  auto* canvas = OverlayCanvas(*canvasObject, 500);
  menu->m_CanvasRoot = canvas;
  menu->m_MainMenuAnimator = canvasObject->AddComponent<engine::Animator>(
      BoolController("MainMenu", "Hub", false, true, "Shown", "Hidden", 0.3f, false));
  engine::Transform& top = canvasObject->GetTransform();
  menu->m_StarCounterText = engine::DefaultControls::CreateText("Stars", &top, "0", {200, 60});
  static_cast<engine::RectTransform&>(menu->m_StarCounterText->GetTransform()).SetAnchoredPosition({-800, 460});
  menu->m_AvatarContainer = UiChild("Avatar", top, 300, 400);
  auto button = [&](const char* name, const char* key, float x, float y) {
    return Localized(engine::DefaultControls::CreateButton(name, &top, {160, 120}, {x, y}, ""), key);
  };
  menu->m_QRButton = button("QRButton", "MAIN_MENU_QR", -600, -420);
  menu->m_PlayRoomButton = button("PlayRoomButton", "MAIN_MENU_PLAYROOM", -300, -420);
  menu->m_IslandsButton = button("IslandsButton", "MAIN_MENU_ISLANDS", 0, -420);
  menu->m_AvatarButton = button("AvatarButton", "MAIN_MENU_AVATAR", 300, -420);
  menu->m_ParentalButton = button("ParentalButton", "PARENTAL_CONTROL", 600, -420);
  menu->m_CloseMainButton = button("CloseButton", "MAIN_MENU_CLOSE", 850, 450);
  engine::SceneObject* branded = UiChild("Branded", top, 200, 200);
  static_cast<engine::RectTransform&>(branded->GetTransform()).SetAnchoredPosition({800, 0});
  menu->m_BrandedContentContainer = branded;
  menu->m_BrandedButton =
      engine::DefaultControls::CreateButton("BrandedButton", &branded->GetTransform(), {200, 200}, {}, "");
  menu->m_BrandedContentImage = menu->m_BrandedButton->Object().GetComponent<engine::Image>();

  engine::SceneObject* islands = UiChild("Islands", top, 1400, 500);
  static_cast<engine::RectTransform&>(islands->GetTransform()).SetAnchoredPosition({0, 120});
  menu->m_IslandsMenuAnimator = islands->AddComponent<engine::Animator>(
      BoolController("IslandsMenu", "Window", false, true, "Open", "Closed", 0.3f, false));
  menu->m_CloseIslandsButton =
      engine::DefaultControls::CreateButton("CloseIslandsButton", &islands->GetTransform(), {100, 100}, {650, 200}, "X");
  engine::SceneObject* phone = FullScreen("Phone", islands->GetTransform());
  engine::SceneObject* tablet = FullScreen("Tablet", islands->GetTransform());
  menu->m_PhoneIslandsMenu = phone;
  menu->m_TabletIslandsMenu = tablet;
  struct IslandEntry {
    IslandType island;
    const char* name;
    const char* key;
  };
  const IslandEntry kIslands[] = {{IslandType::Home, "Home", "ISLAND_HOME"},
                                  {IslandType::Nature, "Nature", "ISLAND_NATURE"},
                                  {IslandType::Creative, "Creative", "ISLAND_CREATIVE"},
                                  {IslandType::City, "City", "ISLAND_CITY"},
                                  {IslandType::Fantasy, "Fantasy", "ISLAND_FANTASY"}};
  float x = -520;
  for (const auto& [island, name, key] : kIslands) {
    VTIslandButton islandButton;
    VTIslandLogoImage logo;
    for (engine::SceneObject* panel : {phone, tablet}) {
      const bool isTablet = panel == tablet;
      auto* b = Localized(engine::DefaultControls::CreateButton(std::string(name) + "Button", &panel->GetTransform(),
                                                                {200, 200}, {x, -60}, ""),
                          key);
      engine::SceneObject* container = UiChild(std::string(name) + "Logo", panel->GetTransform(), 200, 100);
      static_cast<engine::RectTransform&>(container->GetTransform()).SetAnchoredPosition({x, 120});
      auto* image = engine::DefaultControls::CreateImage("Image", &container->GetTransform(), {200, 100});
      image->raycastTarget = false;
      (isTablet ? islandButton.m_ButtonTablet : islandButton.m_ButtonPhone) = b;
      (isTablet ? logo.m_ImageTablet : logo.m_ImagePhone) = image;
      (isTablet ? logo.m_ContainerTablet : logo.m_ContainerPhone) = container;
    }
    menu->m_IslandsButtons.Add({island, islandButton});
    menu->m_IslandsLogos.Add({island, logo});
    x += 260;
  }

  engine::SceneObject* blocker = FullScreen("Blocker", top);
  blocker->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0);
  blocker->SetActive(false);
  menu->m_Blocker = blocker;
}

void RegisterShellTemplates(engine::TemplateRegistry& templates) {
  templates.Register(std::string(SleepLock::Template.Name), BuildSleepLock);
  templates.Register(std::string(VTLanguageManager::Template.Name), BuildLanguageManager);
  templates.Register(std::string(VTSceneTransitionHandler::Template.Name), BuildTransitionHandler);
  templates.Register(std::string(ScreenlockHelper::Template.Name), BuildScreenLock);
  templates.Register(std::string(MessageBox::Template.Name), BuildMessageBox);
  templates.Register(std::string(VTHorizontalBars::Template.Name), BuildHorizontalBars);
  templates.Register(std::string(VTClicktip::Template.Name), BuildClicktip);
  templates.Register(std::string(AppRaterRenderer::Template.Name), BuildAppRater);
  templates.Register(std::string(VTMainMenu::Template.Name), BuildMainMenu);
}

}  // namespace vta
