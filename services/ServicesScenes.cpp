#include "services/ServicesScenes.h"

#include <memory>
#include <string>
#include <utility>

#include "appbase/LinkOpener.h"
#include "content/avatars/AvatarFigure.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "framework/App/VTConstants.h"
#include "services/accounts/VTAvatarDictionary.h"
#include "services/avatargallery/AvatarGalleryMainRenderer.h"
#include "services/avatargallery/AvatarGalleryModelRenderer.h"
#include "services/dashboard/AboutOpener.h"
#include "services/dashboard/AccessRenderer.h"
#include "services/dashboard/RegisterRenderer.h"
#include "services/dashboard/ScreenManager.h"
#include "services/dashboard/VTWebView.h"
#include "services/userstore/LoginHandler.h"

namespace vta {

namespace {

namespace ui = engine::DefaultControls;
using engine::RectTransform;
using engine::Vector2;

// A screen-space canvas on the scene's root object, receiving taps.
engine::Canvas* RootCanvas(engine::SceneObject& root, int sortingOrder) {
  root.AddComponent<RectTransform>();
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = sortingOrder;
  root.AddComponent<engine::CanvasScaler>();
  root.AddComponent<engine::GraphicRaycaster>();
  canvas->UpdateLayout();
  return canvas;
}

Vector2 ScreenSize() {
  return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

engine::Text* Label(const std::string& name, RectTransform* parent, Vector2 size, Vector2 at) {
  engine::Text* text = ui::CreateText(name, parent, "", size);
  text->GetRectTransform()->SetAnchoredPosition(at);
  text->raycastTarget = false;
  return text;
}

// A tappable text field with its label child "Text".
engine::InputField* Field(const std::string& name, RectTransform* parent, Vector2 size, Vector2 at,
                          engine::InputField::ContentType type = engine::InputField::ContentType::Standard) {
  engine::Image* background = ui::CreateImage(name, parent, size, at);
  auto* field = background->Object().AddComponent<engine::InputField>();
  field->targetGraphic = background;
  field->contentType = type;
  engine::Text* text = ui::CreateText("Text", background->GetRectTransform(), "", size);
  text->raycastTarget = false;
  field->textComponent = text;
  return field;
}

// The label of a button made by CreateButton.
engine::Text* ButtonLabel(engine::Button* button) {
  engine::Transform* label = button->GetTransform().Find("Text");
  return label ? label->Object().GetComponent<engine::Text>() : nullptr;
}

template <class T, class F>
void Bind(engine::Button* button, T* target, F&& call) {
  engine::Ref<T> ref(target);
  button->onClick.AddListener([ref, call = std::forward<F>(call)] {
    if (ref) call(*ref.Get());
  });
}

// ---- Parental dashboard ----------------------------------------------------------------------------------

// Canvas "Dashboard" (ScreenManager) with "Title", "CloseButton", "AboutButton", the tabs "RegisterTab" and
// "AccessTab", the panels "Access", "Register" and "About", and "WebView" (the page holder).
void BuildDashboard(engine::Scene& scene) {
  engine::SceneObject* root = scene.CreateObject("Dashboard");
  RootCanvas(*root, 100);
  const Vector2 screen = ScreenSize();
  auto* rootRect = root->GetComponent<RectTransform>();
  auto* screenManager = root->AddComponent<Dashboard::ScreenManager>();

  engine::SceneObject* webHolder = ui::CreateUIObject("WebView", &root->GetTransform());
  auto* webView = webHolder->AddComponent<VTWebView>();
  screenManager->m_WebView = webView;

  const float top = screen.y / 2;
  screenManager->m_Title = Label("Title", rootRect, {800, 70}, {0, top - 50});
  engine::Button* close = ui::CreateButton("CloseButton", rootRect, {90, 90}, {screen.x / 2 - 60, top - 60}, "X");
  Bind(close, screenManager, [](Dashboard::ScreenManager& m) { m.Close(); });

  engine::Button* registerTab = ui::CreateButton("RegisterTab", rootRect, {320, 70}, {-170, top - 130});
  engine::Button* accessTab = ui::CreateButton("AccessTab", rootRect, {320, 70}, {170, top - 130});
  Bind(registerTab, screenManager, [](Dashboard::ScreenManager& m) {
    m.SelectRegister();
    m.RefreshAnalytics();
  });
  Bind(accessTab, screenManager, [](Dashboard::ScreenManager& m) {
    m.SelectAccess();
    m.RefreshAnalytics();
  });

  // Access panel: the login form for the guest, the log-out for a signed-in parent.
  RectTransform* access = ui::CreateRect("Access", &root->GetTransform(), {screen.x, screen.y - 200}, {0, -100});
  auto* accessRenderer = root->AddComponent<Dashboard::AccessRenderer>();
  screenManager->m_AccessHandler = accessRenderer;
  accessRenderer->m_Root = &access->Object();
  accessRenderer->m_WebView = webView;
  accessRenderer->m_RegisterTab = ButtonLabel(registerTab);
  accessRenderer->m_AccessTab = ButtonLabel(accessTab);
  accessRenderer->m_AccessTitle = Label("AccessTitle", access, {900, 60}, {0, 260});
  accessRenderer->m_EmailLabel = Label("EmailLabel", access, {900, 40}, {0, 200});

  RectTransform* loginForm = ui::CreateRect("LoginPanel", access, {900, 420}, {0, -20});
  auto* login = loginForm->Object().AddComponent<LoginHandler>();
  accessRenderer->m_LoginPanel = login;
  accessRenderer->m_AccessEmail = Label("EmailPrompt", loginForm, {600, 40}, {0, 160});
  login->EmailField = Field("EmailField", loginForm, {600, 60}, {0, 110}, engine::InputField::ContentType::EmailAddress);
  accessRenderer->m_AccessPassword = Label("PasswordPrompt", loginForm, {600, 40}, {0, 50});
  login->PasswordField = Field("PasswordField", loginForm, {600, 60}, {0, 0}, engine::InputField::ContentType::Password);
  engine::Button* loginButton = ui::CreateButton("LoginButton", loginForm, {360, 80}, {0, -90});
  accessRenderer->m_Login = ButtonLabel(loginButton);
  Bind(loginButton, login, [](LoginHandler& form) { form.BeginLogin(); });
  engine::Button* forgot = ui::CreateButton("ForgotPassword", loginForm, {500, 50}, {0, -170});
  accessRenderer->m_ForgotPassword = ButtonLabel(forgot);
  Bind(forgot, accessRenderer, [](Dashboard::AccessRenderer& a) { a.ResetPassword(); });

  RectTransform* logoutPanel = ui::CreateRect("LogoutPanel", access, {900, 200}, {0, -20});
  logoutPanel->Object().SetActive(false);
  accessRenderer->m_LogoutPanel = &logoutPanel->Object();
  engine::Button* logout = ui::CreateButton("LogoutButton", logoutPanel, {360, 80}, {0, 0}, "Logout");
  accessRenderer->m_LogoutButton = &logout->Object();
  Bind(logout, accessRenderer, [](Dashboard::AccessRenderer& a) { a.LogOut(); });

  // Register panel: step 1 (address and terms), step 2 (check your inbox), step 3 (the SMS code).
  auto* reg = root->AddComponent<Dashboard::RegisterRenderer>();
  screenManager->m_RegisterRenderer = reg;
  reg->m_WebView = webView;
  reg->m_RegistrationTab = ButtonLabel(registerTab);
  reg->m_AccessTab = ButtonLabel(accessTab);
  RectTransform* regRoot = ui::CreateRect("Register", &root->GetTransform(), {screen.x, screen.y - 200}, {0, -100});
  reg->RootPanel = &regRoot->Object();
  RectTransform* titleTab = ui::CreateRect("TitleTab", regRoot, {900, 60}, {-300, 280});
  reg->TitleTab = &titleTab->Object();
  reg->m_Title = Label("Title", titleTab, {900, 60}, {});
  RectTransform* uperTab = ui::CreateRect("UperTab", regRoot, {900, 40}, {-300, 230});
  reg->UperTab = &uperTab->Object();
  reg->m_DataControl = Label("DataControl", uperTab, {220, 40}, {-330, 0});
  reg->m_ScreenTime = Label("ScreenTime", uperTab, {220, 40}, {-110, 0});
  reg->m_Profiles = Label("Profiles", uperTab, {220, 40}, {110, 0});
  reg->m_Communications = Label("Communications", uperTab, {220, 40}, {330, 0});

  RectTransform* step1 = ui::CreateRect("Step1Panel", regRoot, {1000, 400}, {-300, -20});
  reg->Step1Panel = &step1->Object();
  reg->m_AddressPrompt = Label("AddressPrompt", step1, {700, 40}, {0, 150});
  reg->EmailField = Field("EmailField", step1, {700, 60}, {0, 95}, engine::InputField::ContentType::EmailAddress);
  engine::Image* termsBox = ui::CreateImage("TermsToggle", step1, {50, 50}, {-420, 20});
  auto* terms = termsBox->Object().AddComponent<engine::Toggle>();
  terms->targetGraphic = termsBox;
  engine::Image* check = ui::CreateImage("Checkmark", termsBox->GetRectTransform(), {40, 40});
  check->raycastTarget = false;
  terms->graphic = check;
  terms->SetIsOnWithoutNotify(false);
  reg->m_Terms = Label("Terms", step1, {760, 60}, {20, 20});
  // The terms sentence carries the two links.
  reg->m_Terms->raycastTarget = true;
  reg->m_Terms->Object().AddComponent<LinkOpener>();
  Bind(ui::CreateButton("TermsLink", step1, {200, 40}, {-120, -30}), reg,
       [](Dashboard::RegisterRenderer& r) { r.OpenTerms(); });
  Bind(ui::CreateButton("PrivacyLink", step1, {200, 40}, {120, -30}), reg,
       [](Dashboard::RegisterRenderer& r) { r.OpenPrivacyPolicyURL(); });
  engine::Button* create = ui::CreateButton("RegisterButton", step1, {420, 80}, {0, -120});
  create->SetInteractable(false);
  reg->RegisterButton = create;
  reg->m_CreateAccount = ButtonLabel(create);
  Bind(create, reg, [](Dashboard::RegisterRenderer& r) { r.StartRegister(); });
  engine::Ref<Dashboard::RegisterRenderer> regRef(reg);
  terms->onValueChanged.AddListener([regRef](bool on) {
    if (regRef) regRef->OnTermsChange(on);
  });

  RectTransform* step2 = ui::CreateRect("Step2Panel", regRoot, {1000, 400}, {-300, -20});
  step2->Object().SetActive(false);
  reg->Step2Panel = &step2->Object();
  reg->m_StoredEmail = Label("StoredEmail", step2, {700, 40}, {0, 160});
  reg->EmailLabel = Label("EmailLabel", step2, {700, 40}, {0, 115});
  reg->m_ConfirmTitle = Label("ConfirmTitle", step2, {900, 50}, {0, 60});
  reg->m_ConfirmInfo = Label("ConfirmInfo", step2, {900, 80}, {0, -5});
  reg->m_ConfirmQuestion = Label("ConfirmQuestion", step2, {900, 40}, {0, -70});
  engine::Button* tryAgain = ui::CreateButton("TryAgainButton", step2, {420, 70}, {0, -140});
  reg->m_ConfirmTryAgain = ButtonLabel(tryAgain);
  Bind(tryAgain, reg, [](Dashboard::RegisterRenderer& r) { r.RequestConfirmation(); });

  RectTransform* step3 = ui::CreateRect("Step3Panel", regRoot, {1000, 400}, {-300, -20});
  step3->Object().SetActive(false);
  reg->Step3Panel = &step3->Object();
  reg->m_TryCode = Label("TryCode", step3, {900, 40}, {0, 170});
  reg->m_EnterCode = Label("EnterCode", step3, {900, 40}, {0, 120});
  reg->Step3NumberPanel = Label("NumberText", step3, {900, 40}, {0, 70});
  reg->m_Code = Label("CodePrompt", step3, {400, 40}, {0, 20});
  reg->m_VerifyCode = Field("CodeField", step3, {400, 60}, {0, -40}, engine::InputField::ContentType::IntegerNumber);
  engine::Button* confirm = ui::CreateButton("ConfirmButton", step3, {420, 70}, {0, -130}, "OK");
  Bind(confirm, reg, [](Dashboard::RegisterRenderer& r) { r.VerifyCode(); });

  RectTransform* starInfo = ui::CreateRect("StarInfo", &root->GetTransform(), {600, 80}, {-300, -top + 60});
  reg->StarInfo = &starInfo->Object();
  reg->m_EarnStars = Label("EarnStars", starInfo, {600, 80}, {});

  RectTransform* info = ui::CreateRect("Info", regRoot, {560, 600}, {screen.x / 2 - 320, -20});
  reg->m_InfoText = Label("InfoText", info, {540, 240}, {0, 160});
  reg->m_InfoDataControl = Label("DataControl", info, {540, 40}, {0, 10});
  reg->m_InfoScreenTime = Label("ScreenTime", info, {540, 40}, {0, -35});
  reg->m_InfoProfiles = Label("Profiles", info, {540, 40}, {0, -80});
  reg->m_InfoCommunications = Label("Communications", info, {540, 40}, {0, -125});
  reg->m_Contact = Label("Contact", info, {540, 40}, {0, -190});
  reg->m_ClosingLine = Label("ClosingLine", info, {540, 60}, {0, -250});

  // About panel, over everything else while open.
  auto* about = root->AddComponent<Dashboard::AboutOpener>();
  about->m_ScreenManager = screenManager;
  engine::Button* aboutButton = ui::CreateButton("AboutButton", rootRect, {90, 90}, {-screen.x / 2 + 60, top - 60}, "?");
  Bind(aboutButton, about, [](Dashboard::AboutOpener& a) { a.OpenAbout(); });
  engine::Image* aboutPanel = ui::CreateImage("About", &root->GetTransform(), screen);
  aboutPanel->Object().SetActive(false);
  RectTransform* aboutRect = aboutPanel->GetRectTransform();
  about->m_Panel = &aboutPanel->Object();
  about->m_InfoText = Label("InfoText", aboutRect, {1000, 240}, {0, 250});
  about->m_DataControl = Label("DataControl", aboutRect, {600, 40}, {0, 90});
  about->m_ScreenTime = Label("ScreenTime", aboutRect, {600, 40}, {0, 45});
  about->m_Profiles = Label("Profiles", aboutRect, {600, 40}, {0, 0});
  about->m_Communications = Label("Communications", aboutRect, {600, 40}, {0, -45});
  engine::Button* contact = ui::CreateButton("ContactButton", aboutRect, {600, 50}, {0, -120});
  about->m_Contact = ButtonLabel(contact);
  Bind(contact, about, [](Dashboard::AboutOpener& a) { a.MailTo(); });
  about->m_ClosingLine = Label("ClosingLine", aboutRect, {1000, 60}, {0, -200});
  engine::Button* closeAbout = ui::CreateButton("CloseAboutButton", aboutRect, {90, 90}, {screen.x / 2 - 60, top - 60}, "X");
  Bind(closeAbout, about, [](Dashboard::AboutOpener& a) { a.CloseAbout(); });
}

// ---- Avatar gallery ----------------------------------------------------------------------------------------

struct TileInfo {
  AvatarModelType id;
  int cost;
};

// The prices of the gallery. Scuba and Pilot belong to every child.
constexpr TileInfo kTiles[] = {
    {AvatarModelType::Scuba, 0},       {AvatarModelType::Pilot, 0},    {AvatarModelType::Warrior, 50},
    {AvatarModelType::Robot, 75},      {AvatarModelType::Firefighter, 100}, {AvatarModelType::Climber, 150},
};
constexpr float kTileWidth = 440;
constexpr float kTileSpacing = 40;

// Tile animator: float "State" (1 unlocked, 0 locked), triggers "Selected" and "Normal".
std::shared_ptr<engine::AnimatorController> TileController() {
  auto ctrl = std::make_shared<engine::AnimatorController>("AvatarTile");
  ctrl->AddParameter("State", engine::AnimatorControllerParameterType::Float, 0.0f);
  ctrl->AddParameter("Selected", engine::AnimatorControllerParameterType::Trigger);
  ctrl->AddParameter("Normal", engine::AnimatorControllerParameterType::Trigger);
  auto& normal = ctrl->AddState("Tile_Normal", 0.25f);
  auto& selected = ctrl->AddState("Tile_Selected", 0.25f);
  ctrl->SetDefaultState("Tile_Normal");
  normal.AddTransition("Tile_Selected").When(engine::AnimatorConditionMode::If, "Selected");
  selected.AddTransition("Tile_Normal").When(engine::AnimatorConditionMode::If, "Normal");
  return ctrl;
}

// The model's animator: idle, and a cheer on "Selected".
std::shared_ptr<engine::AnimatorController> ModelController() {
  auto ctrl = std::make_shared<engine::AnimatorController>("AvatarModel");
  ctrl->AddParameter("Selected", engine::AnimatorControllerParameterType::Trigger);
  auto& idle = ctrl->AddState("Idle", 2.0f, true);
  auto& cheer = ctrl->AddState("Cheer", 1.5f);
  ctrl->SetDefaultState("Idle");
  idle.AddTransition("Cheer").When(engine::AnimatorConditionMode::If, "Selected");
  cheer.AddTransition("Idle", true);
  return ctrl;
}

// Purchase panel: its "Window" child is shown while "Panel_ON" is set.
std::shared_ptr<engine::AnimatorController> PurchaseController() {
  auto hiddenClip = std::make_shared<engine::AnimationClip>("Panel_Hidden", 0.3f);
  hiddenClip->SetCurve("Window", engine::AnimatedProperty::Active, engine::AnimationCurve::Constant(0, 0.3f, 0));
  auto shownClip = std::make_shared<engine::AnimationClip>("Panel_Shown", 0.3f);
  shownClip->SetCurve("Window", engine::AnimatedProperty::Active, engine::AnimationCurve::Constant(0, 0.3f, 1));
  auto ctrl = std::make_shared<engine::AnimatorController>("AvatarPurchase");
  ctrl->AddParameter("Panel_ON", engine::AnimatorControllerParameterType::Bool, 0.0f);
  auto& hidden = ctrl->AddState("Panel_Hidden", hiddenClip);
  auto& shown = ctrl->AddState("Panel_Shown", shownClip);
  ctrl->SetDefaultState("Panel_Hidden");
  hidden.AddTransition("Panel_Shown").When(engine::AnimatorConditionMode::If, "Panel_ON");
  shown.AddTransition("Panel_Hidden").When(engine::AnimatorConditionMode::IfNot, "Panel_ON");
  return ctrl;
}

std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
  constexpr int kRate = 22050;
  return engine::AudioClip::Create(name, static_cast<int>(seconds * kRate), 1, kRate);
}

// "Main Camera" (orthographic over the screen, so the tiles' corners project to screen points), the
// background "Background" and canvas "AvatarGallery" with "Stars", "CloseButton", the list "Scroll" /
// "Content" / one tile per avatar named after it ("Warrior/Button", "Warrior/Cost", "Warrior/Model",
// "Warrior/ModelCamera"), "Blocker" and "PurchasePanel" / "Window" ("Price", "BuyButton").
void BuildGallery(engine::Scene& scene) {
  const Vector2 screen = ScreenSize();

  engine::SceneObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = screen.y / 2;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 2000.0f;
  cameraObject->GetTransform().SetPosition({screen.x / 2, screen.y / 2, -1000});

  engine::SceneObject* background = scene.CreateObject("Background");

  engine::SceneObject* root = scene.CreateObject("AvatarGallery");
  RootCanvas(*root, 100);
  auto* rootRect = root->GetComponent<RectTransform>();
  auto* gallery = root->AddComponent<AvatarGallery::AvatarGalleryMainRenderer>();
  gallery->m_BGContainer = &background->GetTransform();
  gallery->m_AudioSource = root->AddComponent<engine::AudioSource>();
  gallery->m_SelectClip = Clip("AvatarSelect", 0.4f);
  gallery->m_PurchaseClip = Clip("AvatarPurchase", 0.8f);
  gallery->m_NoStarsClip = Clip("AvatarNoStars", 0.5f);

  const float top = screen.y / 2;
  gallery->m_UserStars = Label("Stars", rootRect, {240, 70}, {-screen.x / 2 + 160, top - 60});
  gallery->m_CloseBtn = ui::CreateButton("CloseButton", rootRect, {90, 90}, {screen.x / 2 - 60, top - 60}, "X");

  engine::Image* scrollImage = ui::CreateImage("Scroll", rootRect, {screen.x, 640}, {0, -40});
  scrollImage->Object().AddComponent<engine::Mask>();
  auto* scroll = scrollImage->Object().AddComponent<engine::ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  gallery->m_ScrollRect = scroll;
  const int count = static_cast<int>(std::size(kTiles));
  const float contentWidth = count * kTileWidth + (count + 1) * kTileSpacing;
  RectTransform* content = ui::CreateRect("Content", scrollImage->GetRectTransform(), {contentWidth, 600});
  // Left-aligned in the view.
  content->SetAnchors({0, 0.5f}, {0, 0.5f});
  content->SetPivot({0, 0.5f});
  content->SetAnchoredPosition({0, 0});
  scroll->content = content;
  gallery->m_UIContainer = content;

  auto tileController = TileController();
  auto modelController = ModelController();
  for (int i = 0; i < count; ++i) {
    const TileInfo params = kTiles[i];
    const std::string name = AvatarModelTypeExtensions::Name(params.id);
    RectTransform* tileRect = ui::CreateRect(name, content, {kTileWidth, 560});
    tileRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    tileRect->SetAnchoredPosition({kTileSpacing + kTileWidth / 2 + i * (kTileWidth + kTileSpacing), 0});
    auto* tile = tileRect->Object().AddComponent<AvatarGallery::AvatarGalleryModelRenderer>();
    tile->m_AvatarID = params.id;
    tile->m_StarCost = params.cost;
    tile->m_UIContainer = tileRect;
    tile->m_UIAnimator = tileRect->Object().AddComponent<engine::Animator>(tileController);

    engine::Button* button = ui::CreateButton("Button", tileRect, {kTileWidth, 560});
    tile->m_UIButton = button;
    button->Object().SetActive(false);
    auto texture = std::make_shared<engine::RenderTexture>(256, 256, 16);
    engine::SceneObject* picture = ui::CreateUIObject("Picture", &button->GetTransform());
    auto* raw = picture->AddComponent<engine::RawImage>();
    raw->texture = texture;
    raw->raycastTarget = false;
    picture->GetComponent<RectTransform>()->SetSizeDelta({400, 400});
    tile->m_StarCostText = Label("Cost", tileRect, {200, 50}, {0, -240});

    // The model stands far away from the UI; its own camera draws it into the tile's picture.
    const engine::Vector3 stage{10000.0f + i * 100.0f, 0, 0};
    engine::SceneObject* model = scene.CreateObject(name + "Model");
    model->GetTransform().SetPosition(stage);
    model->SetActive(false);
    tile->m_ModelContainer = model;
    BuildAvatarFigure(*model, params.id);
    if (engine::Transform* figure = model->GetTransform().Find("Figure"))
      figure->SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));  // facing its camera
    tile->m_3DAnimator = model->AddComponent<engine::Animator>(modelController);
    engine::SceneObject* modelCamera = scene.CreateObject(name + "ModelCamera");
    modelCamera->GetTransform().SetPosition(stage + engine::Vector3{0, 1.1f, -3.6f});
    auto* rt = modelCamera->AddComponent<engine::Camera>();
    rt->targetTexture = texture;
    rt->clearFlags = engine::CameraClearFlags::SolidColor;
    modelCamera->SetActive(false);
    tile->m_RTCamera = rt;

    gallery->m_ModelRenderers.Add({params.id, engine::Ref<AvatarGallery::AvatarGalleryModelRenderer>(tile)});
  }

  // A tap outside the panel closes it.
  engine::Button* blocker = ui::CreateButton("Blocker", rootRect, screen);
  blocker->Object().SetActive(false);
  gallery->m_Blocker = blocker;

  RectTransform* purchase = ui::CreateRect("PurchasePanel", rootRect, {700, 420});
  gallery->m_PurchaseAnimator = purchase->Object().AddComponent<engine::Animator>(PurchaseController());
  engine::Image* window = ui::CreateImage("Window", purchase, {700, 420});
  window->Object().SetActive(false);
  gallery->m_AvatarCostStars = Label("Price", window->GetRectTransform(), {300, 80}, {0, 80});
  gallery->m_PurchaseBtn = ui::CreateButton("BuyButton", window->GetRectTransform(), {360, 90}, {0, -110}, "OK");
}

}  // namespace

void BuildUserDashboardScene(engine::Scene& scene) { BuildDashboard(scene); }
void BuildAvatarGalleryScene(engine::Scene& scene) { BuildGallery(scene); }

void RegisterServicesScenes(engine::SceneRegistry& scenes) {
  scenes.Register(VTConstants::ParentalDashboardSceneName, BuildUserDashboardScene);
  scenes.Register("AvatarGalleryScene", BuildAvatarGalleryScene);
}

}  // namespace vta
