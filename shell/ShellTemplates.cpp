#include "shell/ShellTemplates.h"

#include <cmath>

#include "appbase/components/BackKey.h"
#include "appbase/localization/VTLocalizedText.h"
#include "services/parental/AppRaterRenderer.h"
#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/ScreenlockHelper.h"
#include "services/parental/SleepLock.h"
#include "appbase/dialogs/VTClicktip.h"
#include "appbase/dialogs/VTHorizontalBars.h"
#include "appbase/dialogs/VTSceneTransitionHandler.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/anim/Animator.h"
#include "appbase/components/BoolAnimatorController.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "framework/Theme/Theme.h"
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

// The language manager's data assets, read once for each engine: from the data that engine runs on (a
// test's engine may run on other data than the one before it).
// The text hub, the largest of them, keeps its tables apart and reads each when it is first asked for.
std::shared_ptr<VTLocalizationHub> LoadHub(const std::string& path) {
  auto text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Error("[VTLanguageManager] Missing localization data " + path);
    return nullptr;
  }
  std::string error;
  std::shared_ptr<VTLocalizationHub> hub = VTLocalizationHub::FromText(std::move(*text), &error);
  if (!hub) engine::Log::Error("[VTLanguageManager] Unreadable localization data " + path + ": " + error);
  return hub;
}

struct LocalizationAssets {
  std::shared_ptr<VTLocalizationHub> hub = LoadHub("Localization/LocalizationHub.json");
  std::shared_ptr<VTLocalizationFonts> fonts = LoadDataAsset<VTLocalizationFonts>("Localization/LocalizationFonts.json");
  std::shared_ptr<VTLocalizationVoices> voices =
      LoadDataAsset<VTLocalizationVoices>("Localization/LocalizationVoices.json");
};

void BuildLanguageManager(engine::SceneObject& root) {
  const LocalizationAssets& assets = engine::EngineState<LocalizationAssets>();
  auto* manager = root.AddComponent<VTLanguageManager>();
  manager->m_Hub = assets.hub ? assets.hub : std::make_shared<VTLocalizationHub>();
  manager->m_FontHub = assets.fonts;
  manager->m_VoicesHub = assets.voices;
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
  vta::theme::StyleCurtain(*curtain->AddComponent<engine::Image>());
  vta::theme::IconImage("Star", curtain->GetTransform(), "star", 160, {0, 0}, vta::theme::palette::Sun);
  auto* curtainAnimator = curtain->AddComponent<engine::Animator>(
      BoolController("DefaultTransition", "loading", false, true, "Closed", "Open", 1.0f));
  engine::SceneObject* surprise = FullScreen("SurpriseTransition", root.GetTransform());
  vta::theme::StyleCurtain(*surprise->AddComponent<engine::Image>());
  surprise->GetComponent<engine::Image>()->color = engine::Color(1.0f, 0.85f, 0.7f, 1);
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
  namespace theme = vta::theme;
  // Over the app but under the parent gate and the message box; the panel takes every tap but its button's.
  OverlayCanvas(root, 960);
  engine::SceneObject* panel = FullScreen("Root", root.GetTransform());
  panel->AddComponent<engine::Image>()->sprite = theme::BackgroundSprite(theme::Scenery::Evening);
  theme::IconImage("Moon", panel->GetTransform(), "star", 220, {0, 140}, theme::palette::Curtain);
  auto* snore = panel->AddComponent<engine::AudioSource>();
  snore->clip = SnoreClip();
  snore->loop = true;
  snore->playOnAwake = false;
  auto gate = theme::MakeButton("GateButton", panel->GetTransform(),
                                {.label = "", .icon = "parents", .style = theme::ButtonStyle::Parents, .size = {220, 160},
                                 .position = {0, -300}});
  auto* gateButton = gate.button;
  auto* lock = root.AddComponent<SleepLock>();
  lock->m_Root = panel;
  lock->m_SnoreAudioSource = snore;
  engine::Ref<SleepLock> self(lock);
  gateButton->onClick.AddListener([self] {
    if (self) self->OpenGate();
  });
}

void BuildMessageBox(engine::SceneObject& root) {
  namespace theme = vta::theme;
  auto* canvas = OverlayCanvas(root, 1000);
  // The dimmed panel covers the screen, so nothing under the box takes a tap while it is up; its alpha is
  // faded by the box, the scene shows through it.
  engine::SceneObject* panelObject = FullScreen("BlockPanel", root.GetTransform());
  auto* panel = panelObject->AddComponent<engine::Image>();
  panel->color = engine::Color(theme::palette::Scrim.r, theme::palette::Scrim.g, theme::palette::Scrim.b, 0);
  engine::SceneObject* box = UiChild("Root", root.GetTransform(), 900, 520);
  HiddenGroup(*box);
  auto* boxAnimator = box->AddComponent<engine::Animator>(
      BoolController("MessageBox", "Hidden", true, false, "Shown", "Hidden", 0.3f, true));
  engine::Image* card = theme::Panel("Card", box->GetTransform(), {900, 520});
  static_cast<engine::RectTransform&>(card->GetTransform()).Stretch();
  engine::SceneObject* content = FullScreen("Content", box->GetTransform());
  HiddenGroup(*content);
  auto* contentAnimator = content->AddComponent<engine::Animator>(
      BoolController("MessageBoxContent", "Hidden", true, false, "Shown", "Hidden", 0.3f, true));
  auto* text = theme::Label("Text", content->GetTransform(), "", theme::type::Body, {820, 280}, {0, 80});
  auto ok = theme::MakeButton("OkButton", content->GetTransform(),
                              {.label = "OK", .icon = "check", .style = theme::ButtonStyle::Go, .size = {320, 140},
                               .position = {190, -150}});
  ok.label->Object().AddComponent<VTLocalizedText>()->LocalizedKey = "COMMON_OK";
  auto cancel = theme::MakeButton("CancelButton", content->GetTransform(),
                                  {.label = "Cancel", .icon = "close", .style = theme::ButtonStyle::Close,
                                   .size = {320, 140}, .position = {-190, -150}});
  cancel.label->Object().AddComponent<VTLocalizedText>()->LocalizedKey = "COMMON_CANCEL";
  // Back answers the box: its cancel when it has one, else its OK.
  ok.Object().AddComponent<BackKey>();
  cancel.Object().AddComponent<BackKey>();
  engine::SceneObject* cancelObject = &cancel.Object();
  auto* box_ = root.AddComponent<MessageBox>();
  box_->m_Canvas = canvas;
  box_->m_TextMessage = text;
  box_->m_BlockPanel = panel;
  box_->m_Root = &box->GetTransform();
  box_->m_CancelButton = cancelObject;
  box_->m_BoxAnimator = boxAnimator;
  box_->m_ContentAnimator = contentAnimator;
  engine::Ref<MessageBox> self(box_);
  ok.button->onClick.AddListener([self] { if (self) self->Apply(); });
  cancel.button->onClick.AddListener([self] { if (self) self->Cancel(); });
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
  namespace theme = vta::theme;
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({0, 0});
  // The hand points down at its target from just above it (VTClicktip sets its pivot), so the button it
  // points at stays in sight and takes its own taps.
  engine::SceneObject* hand = UiChild("Hand", root.GetTransform(), 150, 150);
  auto* handImage = hand->AddComponent<engine::Image>();
  handImage->sprite = theme::DiscSprite();
  handImage->color = theme::palette::Sun;
  theme::IconImage("Icon", hand->GetTransform(), "hand", 110, {0, -6}, theme::palette::Ink);
  auto* handButton = hand->AddComponent<engine::Button>();
  engine::SceneObject* bubble = UiChild("Bubble", hand->GetTransform(), 560, 170);
  // Beside the hand, clear of the avatar in the middle of the menu.
  static_cast<engine::RectTransform&>(bubble->GetTransform()).SetAnchoredPosition({380, 40});
  HiddenGroup(*bubble);
  auto* bubbleAnimator = bubble->AddComponent<engine::Animator>(
      BoolController("ClicktipBubble", "Hidden", true, false, "Shown", "Hidden", 0.3f, true));
  engine::Image* card = theme::Panel("Card", bubble->GetTransform(), {560, 170});
  card->raycastTarget = false;
  auto* text = theme::Label("Text", bubble->GetTransform(), "", theme::type::Body, {520, 140}, {0, 4});
  auto* tip = root.AddComponent<VTClicktip>();
  tip->m_HandButton = handButton;
  tip->m_MessageText = text;
  tip->m_MessageBoxAnimator = bubbleAnimator;
}

void BuildAppRater(engine::SceneObject& root) {
  namespace theme = vta::theme;
  OverlayCanvas(root, 980);
  engine::SceneObject* box = FullScreen("Root", root.GetTransform());
  box->AddComponent<engine::Image>()->color = theme::palette::Scrim;
  box->SetActive(false);
  auto* animator = box->AddComponent<engine::Animator>(
      BoolController("AppRater", "Hidden", false, false, "Shown", "Hidden", 0.3f));
  engine::Image* card = theme::Panel("Card", box->GetTransform(), {900, 720});
  auto* title = theme::Label("Title", card->GetTransform(), "", theme::type::Title, {820, 140}, {0, 250});
  auto* rater = root.AddComponent<AppRaterRenderer>();
  auto button = [&](const std::string& name, float y, const char* icon, theme::ButtonStyle style,
                    engine::Ref<engine::Text>& label) {
    auto b = theme::MakeButton(name, box->GetTransform(), {.label = " ", .icon = icon, .style = style,
                                                          .size = {620, 130}, .position = {0, y}});
    label = b.label;
    return b.button;
  };
  rater->m_YesButton = button("YesButton", 60, "star", theme::ButtonStyle::Go, rater->m_YesText);
  rater->m_NoButton = button("NoButton", -100, "close", theme::ButtonStyle::Close, rater->m_NoText);
  rater->m_RemindMeLaterButton = button("LaterButton", -260, "next", theme::ButtonStyle::Primary, rater->m_LaterText);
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

// Root (VTMainMenu) / "Canvas" (animator "Hub"): the star count and the avatar's badge, the avatar container,
// the tile buttons along the bottom, the branded shortcut, the islands panel (animator "Window", hidden until
// "Islands" opens it) in a phone and a tablet layout with one button and one promotion picture per island,
// and the full-screen "Blocker" on top. The menu has no backdrop of its own: the scene it opens over shows.
void BuildMainMenu(engine::SceneObject& root) {
  namespace theme = vta::theme;
  auto* menu = root.AddComponent<VTMainMenu>();
  engine::SceneObject* canvasObject = FullScreen("Canvas", root.GetTransform());
  auto* canvas = OverlayCanvas(*canvasObject, 500);
  // Laid out on a 1920 x 1080 phone; a narrower (tablet) screen shows all of it, smaller.
  auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
  menu->m_CanvasRoot = canvas;
  menu->m_MainMenuAnimator = canvasObject->AddComponent<engine::Animator>(
      BoolController("MainMenu", "Hub", false, true, "Shown", "Hidden", 0.3f, false));
  engine::Transform& top = canvasObject->GetTransform();

  engine::Image* stars = theme::Panel("StarCounter", top, {260, 120}, {-780, 440});
  theme::IconImage("Icon", stars->GetTransform(), "star", 76, {-70, 4}, theme::palette::Sun);
  (void)stars;
  menu->m_StarCounterText = theme::Label("Stars", top, "0", theme::type::Title, {140, 90}, {-740, 444});
  engine::Image* badge = theme::Panel("AvatarBadge", top, {330, 120}, {-450, 440});
  menu->m_AvatarBadge = engine::DefaultControls::CreateImage("Colour", &badge->GetTransform(), {84, 84}, {-110, 4});
  menu->m_AvatarBadge->sprite = theme::DiscSprite();
  menu->m_AvatarBadge->raycastTarget = false;
  theme::IconImage("Icon", menu->m_AvatarBadge->GetTransform(), "avatar", 56);
  menu->m_AvatarName = theme::Label("Name", badge->GetTransform(), "", theme::type::Body, {210, 90}, {45, 4});
  menu->m_AvatarContainer = UiChild("Avatar", top, 300, 400);

  struct Tile {
    const char* name;
    const char* key;
    const char* icon;
    theme::ButtonStyle style;
    engine::Ref<engine::Button>& field;
  };
  Tile tiles[] = {{"QRButton", "MAIN_MENU_QR", "scan", theme::ButtonStyle::Primary, menu->m_QRButton},
                  {"PlayRoomButton", "MAIN_MENU_PLAYROOM", "playroom", theme::ButtonStyle::Go, menu->m_PlayRoomButton},
                  {"IslandsButton", "MAIN_MENU_ISLANDS", "islands", theme::ButtonStyle::Sun, menu->m_IslandsButton},
                  {"AvatarButton", "MAIN_MENU_AVATAR", "avatar", theme::ButtonStyle::Accent, menu->m_AvatarButton},
                  {"ParentalButton", "PARENTAL_CONTROL", "parents", theme::ButtonStyle::Parents, menu->m_ParentalButton}};
  float x = -680;
  for (Tile& tile : tiles) {
    auto b = theme::MakeButton(tile.name, top, {.label = tile.key, .icon = tile.icon, .style = tile.style,
                                                .size = {290, 200}, .position = {x, -400},
                                                .layout = theme::ButtonLayout::Stack});
    tile.field = Localized(b.button, tile.key);
    x += 340;
  }
  auto close = theme::MakeButton("CloseButton", top, {.label = "", .icon = "close", .style = theme::ButtonStyle::Close,
                                                      .size = {theme::kMinTarget, theme::kMinTarget},
                                                      .position = {870, 460}});
  menu->m_CloseMainButton = close.button;
  // Back closes the menu over the room or the islands, as its X does (the X shows only over a content).
  close.button->Object().AddComponent<BackKey>();
  engine::SceneObject* branded = UiChild("Branded", top, 220, 220);
  static_cast<engine::RectTransform&>(branded->GetTransform()).SetAnchoredPosition({800, 40});
  menu->m_BrandedContentContainer = branded;
  menu->m_BrandedButton =
      engine::DefaultControls::CreateButton("BrandedButton", &branded->GetTransform(), {220, 220}, {}, "");
  menu->m_BrandedContentImage = menu->m_BrandedButton->Object().GetComponent<engine::Image>();

  // The islands panel: a card of island tiles over a scrim, shown only while open.
  engine::SceneObject* islands = FullScreen("Islands", top);
  islands->AddComponent<engine::Image>()->color = theme::palette::Scrim;
  HiddenGroup(*islands);
  menu->m_IslandsMenuAnimator = islands->AddComponent<engine::Animator>(
      BoolController("IslandsMenu", "Window", false, true, "Open", "Closed", 0.3f, true));
  engine::Image* card = theme::Panel("Card", islands->GetTransform(), {1600, 640}, {0, 60});
  auto* title = theme::Label("Title", card->GetTransform(), "", theme::type::Title, {1000, 90}, {0, 240});
  title->Object().AddComponent<VTLocalizedText>()->LocalizedKey = "MAIN_MENU_ISLANDS_TITLE";
  auto closeIslands = theme::MakeButton("CloseIslandsButton", card->GetTransform(),
                                        {.label = "", .icon = "close", .style = theme::ButtonStyle::Close,
                                         .size = {theme::kMinTarget, theme::kMinTarget}, .position = {710, 230}});
  menu->m_CloseIslandsButton = closeIslands.button;
  closeIslands.button->Object().AddComponent<BackKey>();
  engine::SceneObject* phone = FullScreen("Phone", card->GetTransform());
  engine::SceneObject* tablet = FullScreen("Tablet", card->GetTransform());
  menu->m_PhoneIslandsMenu = phone;
  menu->m_TabletIslandsMenu = tablet;
  struct IslandEntry {
    IslandType island;
    const char* name;
    const char* key;
    theme::ButtonStyle style;
  };
  const IslandEntry kIslands[] = {{IslandType::Home, "Home", "ISLAND_HOME", theme::ButtonStyle::Primary},
                                  {IslandType::Nature, "Nature", "ISLAND_NATURE", theme::ButtonStyle::Go},
                                  {IslandType::Creative, "Creative", "ISLAND_CREATIVE", theme::ButtonStyle::Accent},
                                  {IslandType::City, "City", "ISLAND_CITY", theme::ButtonStyle::Close},
                                  {IslandType::Fantasy, "Fantasy", "ISLAND_FANTASY", theme::ButtonStyle::Parents}};
  x = -600;
  for (const auto& [island, name, key, style] : kIslands) {
    VTIslandButton islandButton;
    VTIslandLogoImage logo;
    for (engine::SceneObject* panel : {phone, tablet}) {
      const bool isTablet = panel == tablet;
      auto b = theme::MakeButton(std::string(name) + "Button", panel->GetTransform(),
                                 {.label = name, .icon = "islands", .style = style, .size = {270, 240},
                                  .position = {x, -90}, .layout = theme::ButtonLayout::Stack});
      b.label->Object().AddComponent<VTLocalizedText>()->LocalizedKey = key;
      engine::SceneObject* container = UiChild(std::string(name) + "Logo", panel->GetTransform(), 240, 110);
      static_cast<engine::RectTransform&>(container->GetTransform()).SetAnchoredPosition({x, 110});
      auto* image = engine::DefaultControls::CreateImage("Image", &container->GetTransform(), {240, 110});
      image->preserveAspect = true;
      image->raycastTarget = false;
      (isTablet ? islandButton.m_ButtonTablet : islandButton.m_ButtonPhone) = b.button;
      (isTablet ? logo.m_ImageTablet : logo.m_ImagePhone) = image;
      (isTablet ? logo.m_ContainerTablet : logo.m_ContainerPhone) = container;
    }
    menu->m_IslandsButtons.Add({island, islandButton});
    menu->m_IslandsLogos.Add({island, logo});
    x += 300;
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
