/*
 * Builds the parental dashboard and the avatar gallery entirely in code and registers both
 * builders under their scene names. A builder creates the canvas, adds the controlling components
 * to its root object and then hands them pointers to the labels, panels and buttons it creates.
 * Dashboard buttons are connected here through Bind, while the gallery's buttons are only handed
 * to their renderers. In the gallery each avatar is a tile in the list plus a model and a camera
 * elsewhere in the scene, joined by a shared render texture.
 */
#include "services/ServicesScenes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "appbase/LinkOpener.h"
#include "services/avatargallery/AvatarFigure.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/RenderTexture.h"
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
#include "appbase/components/BackKey.h"
#include "appbase/localization/VTLocalizedText.h"
#include "framework/Theme/Theme.h"
#include "services/accounts/AvatarLook.h"
#include "services/accounts/VTAvatarDictionary.h"
#include "services/avatargallery/AvatarGalleryMainRenderer.h"
#include "services/avatargallery/AvatarGalleryModelRenderer.h"
#include "services/dashboard/AboutOpener.h"
#include "services/dashboard/AccessRenderer.h"
#include "services/dashboard/RegisterRenderer.h"
#include "services/dashboard/ScreenManager.h"
#include "services/dashboard/VTWebView.h"
#include "services/parental/ParentalConstants.h"
#include "services/userstore/LoginHandler.h"

namespace vta {

namespace {

namespace ui = engine::DefaultControls;
namespace theme = vta::theme;
using engine::RectTransform;
using engine::Vector2;

// A screen-space canvas on the scene's root object, receiving taps.
engine::Canvas* RootCanvas(engine::SceneObject& root, int sortingOrder) {
  // Both builders fetch this RectTransform right after the call and use it without a null check,
  // so it has to be added here.
  root.AddComponent<RectTransform>();
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = sortingOrder;
  root.AddComponent<engine::CanvasScaler>();
  root.AddComponent<engine::GraphicRaycaster>();
  canvas->UpdateLayout();
  return canvas;
}

// Read once while the gallery is being built, so its layout follows the screen size of that
// moment. The dashboard does not use it and works in fixed reference units instead.
Vector2 ScreenSize() {
  return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

// The label starts empty. Its text has to come from whoever receives the returned pointer, or from
// a VTLocalizedText added to it.
engine::Text* Label(const std::string& name, RectTransform* parent, Vector2 size, Vector2 at,
                    int fontSize = theme::type::Body) {
  return theme::Label(name, *parent, "", fontSize, size, at);
}

// A tappable text field on a white rounded box, with its label child "Text".
engine::InputField* Field(const std::string& name, RectTransform* parent, Vector2 size, Vector2 at,
                          engine::InputField::ContentType type = engine::InputField::ContentType::Standard) {
  // The box is raised to the minimum tap height when the caller asks for less; the text child
  // below keeps the height that was asked for.
  engine::Image* background = ui::CreateImage(name, parent, {size.x, std::max(size.y, theme::kMinTarget)}, at);
  background->color = engine::Color::White();
  theme::Rounded(*background, 18);
  auto* field = background->Object().AddComponent<engine::InputField>();
  field->targetGraphic = background;
  field->contentType = type;
  // The text is 40 units narrower than its box and centred in it, which leaves a margin of 20 on
  // either side. A field 800 wide gets a text 760 wide.
  engine::Text* text = theme::Label("Text", *background->GetRectTransform(), "", theme::type::Body,
                                    {size.x - 40, size.y}, {}, theme::palette::Ink);
  text->alignment = engine::TextAnchor::MiddleLeft;
  field->textComponent = text;
  return field;
}

// A themed button whose label is named "Text" (the renderers localize it).
engine::Button* Button(const std::string& name, RectTransform* parent, Vector2 size, Vector2 at, const char* icon,
                       theme::ButtonStyle style, const std::string& label = " ") {
  // Only the button is passed on from what MakeButton returns. Callers that need the label look it
  // up again with ButtonLabel.
  return theme::MakeButton(name, *parent, {.label = label, .icon = icon, .style = style, .size = size, .position = at})
      .button;
}

// The label of a themed button.
engine::Text* ButtonLabel(engine::Button* button) {
  // Callers store the result in a renderer or dereference it at once, so this is meant for buttons
  // that were made with a label.
  return button->Object().GetComponentInChildren<engine::Text>(true);
}

// A close or back button that the back key presses too.
engine::Button* CloseButton(const std::string& name, RectTransform* parent, Vector2 at) {
  auto b = theme::MakeButton(name, *parent, {.label = "", .icon = "close", .style = theme::ButtonStyle::Close,
                                             .size = {theme::kMinTarget, theme::kMinTarget}, .position = at});
  b.Object().AddComponent<BackKey>();
  return b.button;
}

template <class T, class F>
void Bind(engine::Button* button, T* target, F&& call) {
  // The listener holds a Ref instead of the raw pointer and tests it on each click, so a click
  // that arrives after the target is gone does nothing. The callable is stored inside the listener
  // and must not capture locals of the builder by reference.
  engine::Ref<T> ref(target);
  button->onClick.AddListener([ref, call = std::forward<F>(call)] {
    if (ref) call(*ref.Get());
  });
}

// ---- Parental dashboard ----------------------------------------------------------------------------------

// Canvas "Dashboard" (ScreenManager), laid out for the portrait screen the dashboard opens on, with "Title",
// "CloseButton", "AboutButton", the tabs "RegisterTab" and "AccessTab", the panels "Access", "Register" and
// "About" over one card, and "WebView" (the page holder).
void BuildDashboard(engine::Scene& scene) {
  engine::SceneObject* root = scene.CreateObject("Dashboard");
  RootCanvas(*root, 100);
  // A column of 1080 x 1920 units, scaled to fit whatever the screen is.
  auto* scaler = root->GetComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080, 1920};
  scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
  // The positions below are in these reference units, not in pixels, because the scaler converts
  // them. The origin is the middle of the screen, so x runs from -540 to 540 and y from -960 to
  // 960.
  const Vector2 screen{1080, 1920};
  auto* rootRect = root->GetComponent<RectTransform>();
  theme::Background(*rootRect, theme::Scenery::TallSky);
  // This component and the renderers further down sit on the root and not on the panels they
  // control. Switching a panel object off therefore leaves its renderer running and able to switch
  // it on again.
  auto* screenManager = root->AddComponent<Dashboard::ScreenManager>();

  engine::SceneObject* webHolder = ui::CreateUIObject("WebView", &root->GetTransform());
  auto* webView = webHolder->AddComponent<VTWebView>();
  screenManager->m_WebView = webView;

  // This is 960, so the title is centred at y 870 and the close button at x 450, y 870.
  const float top = screen.y / 2;
  screenManager->m_Title = Label("Title", rootRect, {700, 100}, {0, top - 90}, theme::type::Title);
  engine::Button* close = CloseButton("CloseButton", rootRect, {screen.x / 2 - 90, top - 90});
  Bind(close, screenManager, [](Dashboard::ScreenManager& m) { m.Close(); });

  // The two tabs mirror each other: 470 wide and centred at -250 and 250, they cover -485 to -15
  // and 15 to 485, with a gap of 30 between them.
  engine::Button* registerTab =
      Button("RegisterTab", rootRect, {470, theme::kMinTarget}, {-250, top - 240}, "star", theme::ButtonStyle::Primary);
  engine::Button* accessTab =
      Button("AccessTab", rootRect, {470, theme::kMinTarget}, {250, top - 240}, "lock", theme::ButtonStyle::Parents);
  Bind(registerTab, screenManager, [](Dashboard::ScreenManager& m) {
    m.SelectRegister();
    m.RefreshAnalytics();
  });
  Bind(accessTab, screenManager, [](Dashboard::ScreenManager& m) {
    m.SelectAccess();
    m.RefreshAnalytics();
  });
  // Created before the panels that share its size and place, so they come later among the root's
  // children and are drawn over it. It spans y from 580 down to -800.
  theme::Panel("Card", *rootRect, {1000, 1380}, {0, -110});
  const Vector2 panelSize{1000, 1380};
  const Vector2 panelAt{0, -110};
  // Both panels open their pages in the one web view and name the two tabs.
  const auto wirePanel = [&](Dashboard::DashboardPanel& panel) {
    panel.m_WebView = webView;
    // Both panels receive the same two label pointers, so a tab text written by one of them is
    // also what the other one shows.
    panel.m_RegisterTab = ButtonLabel(registerTab);
    panel.m_AccessTab = ButtonLabel(accessTab);
  };

  // Access panel: the login form for the guest, the log-out for a signed-in parent.
  RectTransform* access = ui::CreateRect("Access", &root->GetTransform(), panelSize, panelAt);
  auto* accessRenderer = root->AddComponent<Dashboard::AccessRenderer>();
  screenManager->m_AccessHandler = accessRenderer;
  // The renderer gets the panel as an object so that it can be switched as a whole; the login form
  // and the log-out panel are children of it and go with it.
  accessRenderer->m_Root = &access->Object();
  wirePanel(*accessRenderer);
  accessRenderer->m_AccessTitle = Label("AccessTitle", access, {900, 90}, {0, 600}, theme::type::Title);
  accessRenderer->m_EmailLabel = Label("EmailLabel", access, {900, 60}, {0, 520});

  // LoginHandler sits on the form object itself, unlike the renderers on the root, so it is
  // inactive whenever the form is. Positions inside the form are relative to the form's centre,
  // which lies 120 above the centre of the access panel.
  RectTransform* loginForm = ui::CreateRect("LoginPanel", access, {900, 760}, {0, 120});
  auto* login = loginForm->Object().AddComponent<LoginHandler>();
  accessRenderer->m_LoginPanel = login;
  accessRenderer->m_AccessEmail = Label("EmailPrompt", loginForm, {800, 60}, {0, 330});
  login->EmailField = Field("EmailField", loginForm, {800, 110}, {0, 230}, engine::InputField::ContentType::EmailAddress);
  accessRenderer->m_AccessPassword = Label("PasswordPrompt", loginForm, {800, 60}, {0, 130});
  login->PasswordField = Field("PasswordField", loginForm, {800, 110}, {0, 40}, engine::InputField::ContentType::Password);
  engine::Button* loginButton =
      Button("LoginButton", loginForm, {560, 140}, {0, -100}, "check", theme::ButtonStyle::Go);
  accessRenderer->m_Login = ButtonLabel(loginButton);
  // Bound to the form's handler, which owns the two input fields, while the password reset below
  // goes to the access renderer.
  Bind(loginButton, login, [](LoginHandler& form) { form.BeginLogin(); });
  engine::Button* forgot = Button("ForgotPassword", loginForm, {700, theme::kMinTarget}, {0, -270}, "mail",
                                  theme::ButtonStyle::Card);
  accessRenderer->m_ForgotPassword = ButtonLabel(forgot);
  Bind(forgot, accessRenderer, [](Dashboard::AccessRenderer& a) { a.ResetPassword(); });

  // Has the same centre as the login form, so the two are alternatives and must not be shown
  // together. It starts inactive, which leaves the guest's form as the initial state until the
  // renderer decides otherwise.
  RectTransform* logoutPanel = ui::CreateRect("LogoutPanel", access, {900, 200}, {0, 120});
  logoutPanel->Object().SetActive(false);
  accessRenderer->m_LogoutPanel = &logoutPanel->Object();
  // The text is given here because the renderer receives only the button object and not its label.
  engine::Button* logout =
      Button("LogoutButton", logoutPanel, {460, 140}, {0, 0}, "back", theme::ButtonStyle::Close, "Logout");
  accessRenderer->m_LogoutButton = &logout->Object();
  Bind(logout, accessRenderer, [](Dashboard::AccessRenderer& a) { a.LogOut(); });

  // Register panel: step 1 (address and terms), step 2 (check your inbox), step 3 (the SMS code), and the
  // account's benefits under them.
  auto* reg = root->AddComponent<Dashboard::RegisterRenderer>();
  screenManager->m_RegisterRenderer = reg;
  wirePanel(*reg);
  // The blocks of this panel are stacked without overlap: the title covers y 565 to 655, the tab
  // under it 455 to 565, the steps -190 to 450 and the info box -670 to -210. The panel itself
  // reaches from -690 to 690, so a taller block means moving its neighbours.
  RectTransform* regRoot = ui::CreateRect("Register", &root->GetTransform(), panelSize, panelAt);
  reg->RootPanel = &regRoot->Object();
  RectTransform* titleTab = ui::CreateRect("TitleTab", regRoot, {900, 90}, {0, 610});
  reg->TitleTab = &titleTab->Object();
  reg->m_Title = Label("Title", titleTab, {900, 90}, {}, theme::type::Title);
  RectTransform* uperTab = ui::CreateRect("UperTab", regRoot, {900, 110}, {0, 510});
  reg->UperTab = &uperTab->Object();
  // The four captions form a grid of two columns and two rows. At a width of 430 and centres of
  // -225 and 225 the columns leave a gap of 20 and stay inside the 900 of the tab.
  reg->m_DataControl = Label("DataControl", uperTab, {430, 50}, {-225, 28}, theme::type::Caption);
  reg->m_ScreenTime = Label("ScreenTime", uperTab, {430, 50}, {225, 28}, theme::type::Caption);
  reg->m_Profiles = Label("Profiles", uperTab, {430, 50}, {-225, -28}, theme::type::Caption);
  reg->m_Communications = Label("Communications", uperTab, {430, 50}, {225, -28}, theme::type::Caption);

  // The three steps share one size and place and are meant to be shown one at a time. Step 1
  // starts active; steps 2 and 3 are switched off as they are built.
  const Vector2 stepSize{940, 640};
  const Vector2 stepAt{0, 130};
  RectTransform* step1 = ui::CreateRect("Step1Panel", regRoot, stepSize, stepAt);
  reg->Step1Panel = &step1->Object();
  reg->m_AddressPrompt = Label("AddressPrompt", step1, {860, 60}, {0, 280});
  reg->EmailField = Field("EmailField", step1, {860, 110}, {0, 185}, engine::InputField::ContentType::EmailAddress);
  engine::Image* termsBox = ui::CreateImage("TermsToggle", step1, {theme::kMinTarget, theme::kMinTarget}, {-400, 50});
  termsBox->color = theme::palette::Sky;
  theme::Rounded(*termsBox, 20);
  // The toggle is assembled by hand: the box image is its tap target, and the check mark is the
  // graphic that shows its state.
  auto* terms = termsBox->Object().AddComponent<engine::Toggle>();
  terms->targetGraphic = termsBox;
  engine::Image* check = ui::CreateImage("Checkmark", termsBox->GetRectTransform(), {100, 100});
  check->sprite = theme::Icon("check");
  check->color = theme::palette::Leaf;
  // The check mark lies over the box, so it must let taps through to it.
  check->raycastTarget = false;
  terms->graphic = check;
  // Sets the start state without raising the change event. It has to agree with the register
  // button, which starts disabled further down.
  terms->SetIsOnWithoutNotify(false);
  reg->m_Terms = Label("Terms", step1, {740, 130}, {90, 50}, theme::type::Caption);
  reg->m_Terms->alignment = engine::TextAnchor::MiddleLeft;
  // The terms sentence carries the two links.
  reg->m_Terms->raycastTarget = true;
  reg->m_Terms->Object().AddComponent<LinkOpener>();
  engine::Button* termsLink =
      Button("TermsLink", step1, {440, theme::kMinTarget}, {-230, -100}, "book", theme::ButtonStyle::Card);
  // No renderer member receives this label, so the component with its key supplies the text. The
  // privacy link below works the same way.
  ButtonLabel(termsLink)->Object().AddComponent<VTLocalizedText>()->LocalizedKey = ParentalConstants::RegisterAgree2;
  Bind(termsLink, reg, [](Dashboard::RegisterRenderer& r) { r.OpenTerms(); });
  engine::Button* privacyLink =
      Button("PrivacyLink", step1, {440, theme::kMinTarget}, {230, -100}, "lock", theme::ButtonStyle::Card);
  ButtonLabel(privacyLink)->Object().AddComponent<VTLocalizedText>()->LocalizedKey = ParentalConstants::RegisterAgree4;
  Bind(privacyLink, reg, [](Dashboard::RegisterRenderer& r) { r.OpenPrivacyPolicyURL(); });
  engine::Button* create = Button("RegisterButton", step1, {640, 140}, {0, -250}, "check", theme::ButtonStyle::Go);
  // Starts disabled to match the terms toggle, which starts off. RegisterRenderer hears of later
  // changes through OnTermsChange and holds this button in RegisterButton.
  create->SetInteractable(false);
  reg->RegisterButton = create;
  reg->m_CreateAccount = ButtonLabel(create);
  Bind(create, reg, [](Dashboard::RegisterRenderer& r) { r.StartRegister(); });
  // Bind serves only the click event of buttons, and this event carries a bool, so the guard
  // against a vanished renderer is repeated by hand. The listener is added after RegisterButton
  // has been stored, so no change can reach the renderer before it has its button.
  engine::Ref<Dashboard::RegisterRenderer> regRef(reg);
  terms->onValueChanged.AddListener([regRef](bool on) {
    if (regRef) regRef->OnTermsChange(on);
  });

  RectTransform* step2 = ui::CreateRect("Step2Panel", regRoot, stepSize, stepAt);
  step2->Object().SetActive(false);
  reg->Step2Panel = &step2->Object();
  // This label and EmailLabel below it are separate lines, 65 units apart: both are filled by the
  // renderer, and neither has a text until then.
  reg->m_StoredEmail = Label("StoredEmail", step2, {860, 60}, {0, 280});
  reg->EmailLabel = Label("EmailLabel", step2, {860, 60}, {0, 215});
  reg->m_ConfirmTitle = Label("ConfirmTitle", step2, {860, 70}, {0, 140}, theme::type::Title);
  reg->m_ConfirmInfo = Label("ConfirmInfo", step2, {860, 150}, {0, 20});
  reg->m_ConfirmQuestion = Label("ConfirmQuestion", step2, {860, 60}, {0, -100});
  engine::Button* tryAgain = Button("TryAgainButton", step2, {640, 140}, {0, -240}, "mail", theme::ButtonStyle::Primary);
  reg->m_ConfirmTryAgain = ButtonLabel(tryAgain);
  Bind(tryAgain, reg, [](Dashboard::RegisterRenderer& r) { r.RequestConfirmation(); });

  RectTransform* step3 = ui::CreateRect("Step3Panel", regRoot, stepSize, stepAt);
  step3->Object().SetActive(false);
  reg->Step3Panel = &step3->Object();
  reg->m_TryCode = Label("TryCode", step3, {860, 60}, {0, 280});
  reg->m_EnterCode = Label("EnterCode", step3, {860, 60}, {0, 215});
  reg->Step3NumberPanel = Label("NumberText", step3, {860, 60}, {0, 150});
  reg->m_Code = Label("CodePrompt", step3, {600, 60}, {0, 80});
  reg->m_VerifyCode = Field("CodeField", step3, {500, 110}, {0, -10}, engine::InputField::ContentType::IntegerNumber);
  // The label is passed in as a fixed text because no renderer member receives it, in contrast to
  // the buttons of steps 1 and 2.
  engine::Button* confirm =
      Button("ConfirmButton", step3, {560, 140}, {0, -200}, "check", theme::ButtonStyle::Go, "OK");
  Bind(confirm, reg, [](Dashboard::RegisterRenderer& r) { r.VerifyCode(); });

  // A child of the root and not of the Register panel, so hiding that panel does not hide it; the
  // renderer gets its own pointer to switch it. Centred at y -890 and 90 high, it ends at -845,
  // just below the card's lower edge at -800.
  RectTransform* starInfo = ui::CreateRect("StarInfo", &root->GetTransform(), {900, 90}, {0, -top + 70});
  reg->StarInfo = &starInfo->Object();
  // The star covers x -445 to -375 and the text beside it starts at -350, so the two do not touch.
  theme::IconImage("Star", *starInfo, "star", 70, {-410, 0}, theme::palette::Sun);
  reg->m_EarnStars = Label("EarnStars", starInfo, {780, 90}, {40, 0});

  // The four captions in this box have the same object names as those in UperTab, and the About
  // card uses the names once more. A lookup by name has to start from the right parent.
  engine::Image* info = theme::Panel("Info", *regRoot, {900, 460}, {0, -440}, theme::palette::Cream);
  RectTransform* infoRect = info->GetRectTransform();
  reg->m_InfoText = Label("InfoText", infoRect, {840, 150}, {0, 150}, theme::type::Caption);
  reg->m_InfoDataControl = Label("DataControl", infoRect, {410, 50}, {-210, 45}, theme::type::Caption);
  reg->m_InfoScreenTime = Label("ScreenTime", infoRect, {410, 50}, {210, 45}, theme::type::Caption);
  reg->m_InfoProfiles = Label("Profiles", infoRect, {410, 50}, {-210, -10}, theme::type::Caption);
  reg->m_InfoCommunications = Label("Communications", infoRect, {410, 50}, {210, -10}, theme::type::Caption);
  reg->m_Contact = Label("Contact", infoRect, {840, 60}, {0, -90}, theme::type::Caption);
  reg->m_ClosingLine = Label("ClosingLine", infoRect, {840, 90}, {0, -170}, theme::type::Caption);

  // About panel, over everything else while open.
  auto* about = root->AddComponent<Dashboard::AboutOpener>();
  about->m_ScreenManager = screenManager;
  // Built directly with MakeButton because the Button helper returns a button with at least a
  // blank label, and this one shows just its icon. It mirrors the close button, at x -450 instead
  // of 450.
  auto aboutButton = theme::MakeButton("AboutButton", *rootRect,
                                       {.label = "", .icon = "book", .style = theme::ButtonStyle::Primary,
                                        .size = {theme::kMinTarget, theme::kMinTarget},
                                        .position = {-screen.x / 2 + 90, top - 90}});
  Bind(aboutButton.button, about, [](Dashboard::AboutOpener& a) { a.OpenAbout(); });
  // Created last among the root's children, which is what lets it cover the tabs, the card and the
  // panels. A new root child added after it would be drawn over it.
  engine::Image* aboutPanel = ui::CreateImage("About", &root->GetTransform(), screen);
  aboutPanel->sprite = theme::BackgroundSprite(theme::Scenery::TallSky);
  aboutPanel->Object().SetActive(false);
  RectTransform* aboutRect = aboutPanel->GetRectTransform();
  about->m_Panel = &aboutPanel->Object();
  engine::Image* aboutCard = theme::Panel("Card", *aboutRect, {1000, 1300}, {0, -60});
  RectTransform* aboutCardRect = aboutCard->GetRectTransform();
  about->m_InfoText = Label("InfoText", aboutCardRect, {900, 360}, {0, 420});
  about->m_DataControl = Label("DataControl", aboutCardRect, {800, 60}, {0, 180});
  about->m_ScreenTime = Label("ScreenTime", aboutCardRect, {800, 60}, {0, 110});
  about->m_Profiles = Label("Profiles", aboutCardRect, {800, 60}, {0, 40});
  about->m_Communications = Label("Communications", aboutCardRect, {800, 60}, {0, -30});
  engine::Button* contact =
      Button("ContactButton", aboutCardRect, {800, 140}, {0, -200}, "mail", theme::ButtonStyle::Primary);
  about->m_Contact = ButtonLabel(contact);
  Bind(contact, about, [](Dashboard::AboutOpener& a) { a.MailTo(); });
  about->m_ClosingLine = Label("ClosingLine", aboutCardRect, {900, 160}, {0, -400}, theme::type::Caption);
  // A child of the About panel, so the button and its back key component come and go with the
  // panel. It has the same position as the dashboard's own close button, at x 450, y 870.
  engine::Button* closeAbout = CloseButton("CloseAboutButton", aboutRect, {screen.x / 2 - 90, top - 90});
  Bind(closeAbout, about, [](Dashboard::AboutOpener& a) { a.CloseAbout(); });
}

// ---- Avatar gallery ----------------------------------------------------------------------------------------

struct TileInfo {
  // One row per tile: the order of the rows is the order in the list, and the cost is a number of
  // stars. An avatar must appear only once, since its id is the key under which the gallery stores
  // the tile.
  AvatarModelType id;
  int cost;
};

// The prices of the gallery. Scuba and Pilot belong to every child.
constexpr TileInfo kTiles[] = {
    {AvatarModelType::Scuba, 0},       {AvatarModelType::Pilot, 0},    {AvatarModelType::Warrior, 50},
    {AvatarModelType::Robot, 75},      {AvatarModelType::Firefighter, 100}, {AvatarModelType::Climber, 150},
};
// Width and spacing feed both the length of the content and the position of each tile, so the two
// stay in step when a value changes here.
constexpr float kTileWidth = 440;
constexpr float kTileSpacing = 40;

// Tile animator: float "State" (1 unlocked, 0 locked), triggers "Selected" and "Normal".
std::shared_ptr<engine::AnimatorController> TileController() {
  auto ctrl = std::make_shared<engine::AnimatorController>("AvatarTile");
  // Neither transition below depends on this parameter; locking and selection are independent of
  // each other.
  ctrl->AddParameter("State", engine::AnimatorControllerParameterType::Float, 0.0f);
  ctrl->AddParameter("Selected", engine::AnimatorControllerParameterType::Trigger);
  ctrl->AddParameter("Normal", engine::AnimatorControllerParameterType::Trigger);
  auto& normal = ctrl->AddState("Tile_Normal", 0.25f);
  auto& selected = ctrl->AddState("Tile_Selected", 0.25f);
  ctrl->SetDefaultState("Tile_Normal");
  // States are linked by name, so this text must equal the one given to AddState. Selecting and
  // deselecting each need their own trigger; a tile does not fall back to normal by itself.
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
  // This transition has no condition, so the cheer leads back to idle without a second trigger.
  cheer.AddTransition("Idle", true);
  return ctrl;
}

// Purchase panel: its "Window" child is shown while "Panel_ON" is set.
std::shared_ptr<engine::AnimatorController> PurchaseController() {
  // The state of the window is held by the clips: a constant 0 keeps the child "Window" switched
  // off and a constant 1 keeps it on. The path is relative to the object with the animator and
  // must equal the name given to that child in BuildGallery.
  auto hiddenClip = std::make_shared<engine::AnimationClip>("Panel_Hidden", 0.3f);
  hiddenClip->SetCurve("Window", engine::AnimatedProperty::Active, engine::AnimationCurve::Constant(0, 0.3f, 0));
  auto shownClip = std::make_shared<engine::AnimationClip>("Panel_Shown", 0.3f);
  shownClip->SetCurve("Window", engine::AnimatedProperty::Active, engine::AnimationCurve::Constant(0, 0.3f, 1));
  auto ctrl = std::make_shared<engine::AnimatorController>("AvatarPurchase");
  ctrl->AddParameter("Panel_ON", engine::AnimatorControllerParameterType::Bool, 0.0f);
  auto& hidden = ctrl->AddState("Panel_Hidden", hiddenClip);
  auto& shown = ctrl->AddState("Panel_Shown", shownClip);
  ctrl->SetDefaultState("Panel_Hidden");
  // Both directions follow the value of one bool instead of triggers, so the panel settles in the
  // state that matches the latest value, even if it changes back quickly.
  hidden.AddTransition("Panel_Shown").When(engine::AnimatorConditionMode::If, "Panel_ON");
  shown.AddTransition("Panel_Hidden").When(engine::AnimatorConditionMode::IfNot, "Panel_ON");
  return ctrl;
}

// Creates a clip with one channel whose length in samples is the duration times the rate, cut to a
// whole number: 0.5 seconds give 11025 samples.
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
  // Half the screen height as the orthographic size makes one world unit equal one pixel. On a
  // 1920 x 1080 screen the size is 540 and the camera stands at x 960, y 540, so it sees x from 0
  // to 1920 and y from 0 to 1080.
  camera->orthographicSize = screen.y / 2;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 2000.0f;
  cameraObject->GetTransform().SetPosition({screen.x / 2, screen.y / 2, -1000});

  // An empty object; the gallery receives its transform as a container.
  engine::SceneObject* background = scene.CreateObject("Background");

  engine::SceneObject* root = scene.CreateObject("AvatarGallery");
  RootCanvas(*root, 100);
  auto* rootRect = root->GetComponent<RectTransform>();
  theme::Background(*rootRect);
  auto* gallery = root->AddComponent<AvatarGallery::AvatarGalleryMainRenderer>();
  gallery->m_BGContainer = &background->GetTransform();
  gallery->m_AudioSource = root->AddComponent<engine::AudioSource>();
  gallery->m_SelectClip = Clip("AvatarSelect", 0.4f);
  gallery->m_PurchaseClip = Clip("AvatarPurchase", 0.8f);
  gallery->m_NoStarsClip = Clip("AvatarNoStars", 0.5f);

  const float top = screen.y / 2;
  // The counter's left edge is 40 from the edge of the screen. The number is a child of the root
  // and not of this panel, so both positions have to be changed together: it is centred 45 to the
  // right of the panel's centre, beside the star.
  engine::Image* starPill = theme::Panel("StarCounter", *rootRect, {280, 120}, {-screen.x / 2 + 180, top - 90});
  theme::IconImage("Icon", *starPill->GetRectTransform(), "star", 76, {-80, 4}, theme::palette::Sun);
  gallery->m_UserStars = Label("Stars", rootRect, {150, 90}, {-screen.x / 2 + 225, top - 86}, theme::type::Title);
  // No listener is added here, nor to the gallery's other buttons below; the renderers get the
  // pointers and have to connect them themselves.
  gallery->m_CloseBtn = CloseButton("CloseButton", rootRect, {screen.x / 2 - 90, top - 90});

  // The list's view stands in the middle of the screen, where a tile brought into view ends up.
  engine::Image* scrollImage = ui::CreateImage("Scroll", rootRect, {screen.x, 700});
  // The image is invisible but still required, because the mask clips the row of tiles to its
  // shape.
  scrollImage->color = engine::Color(1, 1, 1, 0);
  scrollImage->Object().AddComponent<engine::Mask>()->showMaskGraphic = false;
  auto* scroll = scrollImage->Object().AddComponent<engine::ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  // Clamping stops the content at its ends, so the row cannot be pulled away from the edges of the
  // view.
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  gallery->m_ScrollRect = scroll;
  const int count = static_cast<int>(std::size(kTiles));
  // There is one gap more than there are tiles, so that the row also has a margin at both ends.
  // Six tiles give 6 * 440 + 7 * 40 = 2920.
  const float contentWidth = count * kTileWidth + (count + 1) * kTileSpacing;
  RectTransform* content = ui::CreateRect("Content", scrollImage->GetRectTransform(), {contentWidth, 660});
  // Left-aligned in the view, anchored at its middle: the content position that brings a tile into view
  // (minus the tile's place in the content) puts the tile in the middle of the view, where the list can
  // scroll that far, and leaves the row at its height.
  content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  content->SetPivot({0, 0.5f});
  // Puts the left end of the row at the left edge of the view. On a screen 1920 wide this is -960;
  // the fourth tile, centred at 1700 in the content, reaches the middle at -1700, while the first
  // would need -260 and is held at -960 by the clamping.
  content->SetAnchoredPosition({-screen.x / 2, 0});
  scroll->content = content;
  gallery->m_UIContainer = content;

  // The controllers are built once and shared by the tiles and by the models; each tile and each
  // model gets an Animator of its own.
  auto tileController = TileController();
  auto modelController = ModelController();
  for (int i = 0; i < count; ++i) {
    const TileInfo params = kTiles[i];
    const std::string name = AvatarModelTypeExtensions::Name(params.id);
    const AvatarLook look = AvatarLookOf(params.id);
    RectTransform* tileRect = ui::CreateRect(name, content, {kTileWidth, 620});
    tileRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    // Measured from the left edge of the content, because the tile is anchored there. The first
    // tile is centred at 260, the second at 740 and the sixth at 2660, whose right edge at 2880
    // leaves the final margin of 40.
    tileRect->SetAnchoredPosition({kTileSpacing + kTileWidth / 2 + i * (kTileWidth + kTileSpacing), 0});
    auto* tile = tileRect->Object().AddComponent<AvatarGallery::AvatarGalleryModelRenderer>();
    tile->m_AvatarID = params.id;
    tile->m_StarCost = params.cost;
    tile->m_UIContainer = tileRect;
    tile->m_UIAnimator = tileRect->Object().AddComponent<engine::Animator>(tileController);

    // The tile: a card with the avatar's picture (its figure, drawn by its own camera), its name and price.
    auto themed = theme::MakeButton("Button", *tileRect, {.label = "", .icon = "", .style = theme::ButtonStyle::Card,
                                                          .size = {kTileWidth, 620}});
    engine::Button* button = themed.button;
    // The card has its own name label further down, so a label that MakeButton may have created is
    // removed. It can be null, hence the test.
    if (themed.label) engine::Destroy(&themed.label->Object());
    tile->m_UIButton = button;
    // The button, the model and the model's camera all start inactive. The tile's renderer holds
    // pointers to the three and has to switch them on for the picture to appear.
    button->Object().SetActive(false);
    // The picture and the name are children of the button's graphic and not of the tile, so they
    // move with the card and are hidden together with the button.
    engine::Transform& face = *themed.button->targetGraphic->GetRectTransform();
    // The texture is the link between the two halves of a tile: the model's camera draws into it
    // and the picture shows it. Both it and the picture are square, so the figure is not
    // stretched.
    auto texture = std::make_shared<engine::RenderTexture>(256, 256, 16);
    engine::SceneObject* picture = ui::CreateUIObject("Picture", &face);
    auto* raw = picture->AddComponent<engine::RawImage>();
    raw->texture = texture;
    // Lets taps on the picture go through to the card behind it.
    raw->raycastTarget = false;
    picture->GetComponent<RectTransform>()->SetSizeDelta({380, 380});
    picture->GetComponent<RectTransform>()->SetAnchoredPosition({0, 85});
    auto* nameLabel = theme::Label("Name", face, "", theme::type::Title, {400, 80}, {0, -165});
    nameLabel->Object().AddComponent<VTLocalizedText>()->LocalizedKey = look.nameKey;
    // The star, the price and the lock badge are children of the tile and not of the button, so
    // switching the button off does not hide them. They are created after it and therefore drawn
    // over the card.
    theme::IconImage("Star", *tileRect, "star", 50, {-60, -250}, theme::palette::Sun);
    tile->m_StarCostText = Label("Cost", tileRect, {150, 60}, {30, -250});
    engine::Image* lock = ui::CreateImage("Lock", tileRect, {110, 110}, {160, 260});
    lock->sprite = theme::DiscSprite();
    lock->color = theme::palette::Ink;
    lock->raycastTarget = false;
    theme::IconImage("Icon", lock->GetTransform(), "lock", 64);
    // Starts hidden whatever the price is; the renderer receives the badge and decides when to
    // show it.
    lock->Object().SetActive(false);
    tile->m_LockBadge = &lock->Object();

    // The model stands far away from the UI; its own camera draws it into the tile's picture.
    const engine::Vector3 stage{10000.0f + i * 100.0f, 0, 0};
    // The model and its camera are top-level objects of the scene, named after the avatar with
    // "Model" and "ModelCamera" appended, so destroying the tile would not remove them.
    // Neighbouring stages are 100 units apart, which keeps a figure out of the next camera's
    // picture; the third stands at x 10200.
    engine::SceneObject* model = scene.CreateObject(name + "Model");
    model->GetTransform().SetPosition(stage);
    model->SetActive(false);
    tile->m_ModelContainer = model;
    BuildAvatarFigure(*model, params.id);
    // The figure has to be built before this lookup can find it. Only this child is turned, so the
    // container with the animator keeps its own rotation.
    if (engine::Transform* figure = model->GetTransform().Find("Figure"))
      figure->SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));  // facing its camera
    tile->m_3DAnimator = model->AddComponent<engine::Animator>(modelController);
    engine::SceneObject* modelCamera = scene.CreateObject(name + "ModelCamera");
    // The camera stands 1.1 units up and 3.6 units in front of the figure, on the negative z side.
    // For the third avatar that is x 10200, y 1.1, z -3.6.
    modelCamera->GetTransform().SetPosition(stage + engine::Vector3{0, 1.1f, -3.6f});
    auto* rt = modelCamera->AddComponent<engine::Camera>();
    rt->targetTexture = texture;
    rt->clearFlags = engine::CameraClearFlags::SolidColor;
    // Three quarters of the way from the avatar's colour to white, so pure red (1, 0, 0) becomes
    // the pale (1, 0.75, 0.75).
    rt->backgroundColor = engine::Color::Lerp(look.color, engine::Color::White(), 0.75f);
    modelCamera->SetActive(false);
    tile->m_RTCamera = rt;

    // Stored under the avatar's id, so the gallery can reach a tile without searching the list.
    // The entry is a Ref and does not own the tile.
    gallery->m_ModelRenderers.Add({params.id, engine::Ref<AvatarGallery::AvatarGalleryModelRenderer>(tile)});
  }

  // A tap outside the panel closes it; so does the back key.
  engine::Image* blockerImage = ui::CreateImage("Blocker", rootRect, screen);
  blockerImage->color = theme::palette::Scrim;
  auto* blocker = blockerImage->Object().AddComponent<engine::Button>();
  blocker->targetGraphic = blockerImage;
  blockerImage->Object().AddComponent<BackKey>();
  // Off until a panel is open, since it covers the whole screen and would take the taps meant for
  // the list. It is created after the list and before the purchase panel, so it lies over the one
  // and under the other.
  blocker->Object().SetActive(false);
  gallery->m_Blocker = blocker;

  RectTransform* purchase = ui::CreateRect("PurchasePanel", rootRect, {860, 580});
  // The animator sits on the outer object, which stays active, and switches the "Window" child. On
  // the window itself it would be switched off along with it and could not bring it back.
  gallery->m_PurchaseAnimator = purchase->Object().AddComponent<engine::Animator>(PurchaseController());
  engine::Image* window = theme::Panel("Window", *purchase, {860, 580});
  // Agrees with the controller's default state, so the window is not visible before the animator
  // first runs.
  window->Object().SetActive(false);
  theme::IconImage("Star", *window->GetRectTransform(), "star", 110, {-110, 160}, theme::palette::Sun);
  gallery->m_AvatarCostStars = Label("Price", window->GetRectTransform(), {260, 110}, {60, 160}, theme::type::Display);
  gallery->m_AvatarCostInfo = Label("Info", window->GetRectTransform(), {780, 120}, {0, 30}, theme::type::Body);
  gallery->m_AvatarCostInfo->alignment = engine::TextAnchor::MiddleCenter;
  auto buy = theme::MakeButton("BuyButton", *window->GetRectTransform(),
                               {.label = "OK", .icon = "check", .style = theme::ButtonStyle::Go, .size = {440, 150},
                                .position = {0, -160}});
  // Adds the translated text by key; the "OK" given above serves as the initial label and makes
  // sure that there is a label to attach this to.
  buy.label->Object().AddComponent<VTLocalizedText>()->LocalizedKey = "COMMON_OK";
  gallery->m_PurchaseBtn = buy.button;
}

}  // namespace

// The two public functions give the builders above, which are local to this namespace block, a
// name that other code can call.
void BuildUserDashboardScene(engine::Scene& scene) { BuildDashboard(scene); }
void BuildAvatarGalleryScene(engine::Scene& scene) { BuildGallery(scene); }

void RegisterServicesScenes(engine::SceneRegistry& scenes) {
  // Only the functions are registered here, and nothing is built yet. The names must equal those
  // used to load the scenes.
  scenes.Register(VTConstants::ParentalDashboardSceneName, BuildUserDashboardScene);
  scenes.Register("AvatarGalleryScene", BuildAvatarGalleryScene);
}

}  // namespace vta
