/*
 * Builds in code the object trees behind the service templates and enters them in the template
 * registry. Two builders live here, one for the parent gate and one for the registration prompt;
 * the other three templates are registered by their own classes. Each builder puts a canvas on the
 * root, adds the controlling component, then creates the children and stores pointers to them in
 * that component's fields, so the component never has to look them up by name. Most texts start
 * out empty. The gate's tap listeners are wired here, while the prompt is only handed its buttons.
 */
#include "services/ServicesTemplates.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "framework/Theme/Theme.h"
#include "appbase/components/BackKey.h"
#include "appbase/localization/VTLocalizedText.h"
#include "services/ServiceManager.h"
#include "services/analytics/AnalyticsStore.h"
#include "services/migration/DBManager.h"
#include "services/parental/ParentGate.h"
#include "services/parental/ReasonRegisterRenderer.h"

namespace vta {

namespace {

namespace ui = engine::DefaultControls;
namespace theme = vta::theme;

// Adds a RectTransform only where the root has none, but adds the canvas and raycaster
// unconditionally, so call it once per root. The returned canvas can still be adjusted by the
// caller, as the prompt does with its render mode.
engine::Canvas* OverlayCanvas(engine::SceneObject& root, int sortingOrder) {
  if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>();
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = sortingOrder;
  root.AddComponent<engine::GraphicRaycaster>();
  return canvas;
}

// The gate's panel shows at once and hides when "Hidden" is set, ending in "Parental_control_Hidden".
std::shared_ptr<engine::AnimatorController> GateController() {
  // "Hidden" is a Bool and not a trigger: it keeps its value, so setting it plays the hide state
  // and clearing it leads back to the shown one. It starts at 0, which keeps the default state in
  // place.
  auto ctrl = std::make_shared<engine::AnimatorController>("ParentGate");
  ctrl->AddParameter("Hidden", engine::AnimatorControllerParameterType::Bool, 0.0f);
  auto& shown = ctrl->AddState("Parental_control_Shown", 0.3f);
  auto& hidden = ctrl->AddState("Parental_control_Hidden", 0.3f);
  ctrl->SetDefaultState("Parental_control_Shown");
  shown.AddTransition("Parental_control_Hidden").When(engine::AnimatorConditionMode::If, "Hidden");
  hidden.AddTransition("Parental_control_Shown").When(engine::AnimatorConditionMode::IfNot, "Hidden");
  return ctrl;
}

// Canvas "ParentGate" / "Root" (a full-screen scrim with the animator: nothing under the gate shows through
// its words or takes a tap) / "Gate" (the card, shaken) with the title, the instruction, the three number
// words ("Numbers/Number0".."Number2"), the message, ten number buttons "Buttons/Button0" .. "Buttons/Button9"
// (toggles standing for 0 to 9) and "Cancel".
void BuildParentGate(engine::SceneObject& root) {
  OverlayCanvas(root, 990);
  auto* gate = root.AddComponent<ParentGate>();

  engine::RectTransform* panel = ui::CreateRect("Root", &root.GetTransform(), {0, 0});
  panel->Stretch();
  panel->Object().AddComponent<engine::Image>()->color = engine::Color(theme::palette::Scrim.r, theme::palette::Scrim.g,
                                                                         theme::palette::Scrim.b, 0.8f);
  // Only the panel is switched off. The ParentGate component sits on the root above it, so it
  // isn't deactivated along with the scrim and card.
  panel->Object().SetActive(false);
  gate->m_Root = &panel->Object();
  gate->m_GateAnimator = panel->Object().AddComponent<engine::Animator>(GateController());

  engine::Image* card = theme::Panel("Gate", *panel, {1200, 900});
  auto* box = card->GetRectTransform();
  // This is the card's rect and not the full-screen panel's, so moving it leaves the scrim
  // covering the screen.
  gate->m_GateRect = box;
  gate->m_TitleText = theme::Label("Title", *box, "", theme::type::Title, {1000, 80}, {0, 360});
  gate->m_SubTitleText = theme::Label("SubTitle", *box, "", theme::type::Body, {1000, 70}, {0, 290});

  engine::RectTransform* numbers = ui::CreateRect("Numbers", box, {1000, 90}, {0, 200});
  // The x offsets come out as -310, 0 and 310, which leaves a gap of 30 between pills 280 wide.
  // Pill and word are siblings, with the pill created first so that it lies behind its word. The
  // fields are appended in order, so index i in m_NumberFields is "Number" i.
  for (int i = 0; i < 3; ++i) {
    engine::Image* pill = theme::Panel("Pill" + std::to_string(i), *numbers, {280, 90}, {(i - 1) * 310.0f, 0},
                                       theme::palette::Cream);
    pill->raycastTarget = false;
    engine::Text* field = theme::Label("Number" + std::to_string(i), *numbers, "", theme::type::Title, {260, 80},
                                       {(i - 1) * 310.0f, 4}, theme::palette::Berry);
    gate->m_NumberFields.emplace_back(field);
  }

  // The text is a child of this container, so switching the container shows or hides the message
  // without touching its wording.
  engine::RectTransform* message = ui::CreateRect("MessageContainer", box, {1000, 60}, {0, 120});
  message->Object().SetActive(false);
  gate->m_MessageContainer = &message->Object();
  gate->m_Message = theme::Label("Message", *message, "", theme::type::Body, {1000, 60});

  engine::RectTransform* buttons = ui::CreateRect("Buttons", box, {1000, 320}, {0, -70});
  // The listeners below capture this reference by value and test it before use, since they may
  // outlive the gate.
  engine::Ref<ParentGate> gateRef(gate);
  const engine::Vector2 size{theme::kMinTarget + 20, theme::kMinTarget + 12};
  for (int digit = 0; digit <= 9; ++digit) {
    // Two rows of five: 0 to 4 on top, 5 to 9 below. Digit 7 gives 7 % 5 - 2 = 0, so it stands in
    // the middle column at x 0, y -80.
    const engine::Vector2 at{(digit % 5 - 2) * 175.0f, digit < 5 ? 80.0f : -80.0f};
    engine::Image* background = ui::CreateImage("Button" + std::to_string(digit), buttons, size, at);
    background->color = theme::Fill(theme::ButtonStyle::Primary);
    theme::Rounded(*background);
    engine::SceneObject& object = background->Object();
    auto* toggle = object.AddComponent<engine::Toggle>();
    toggle->targetGraphic = background;
    // "On" and "Off" are the same size and "Off" is created later, so it covers "On" while both
    // are active. The label comes last and stays readable over either face.
    engine::Image* on = ui::CreateImage("On", &object.GetTransform(), size);
    on->color = theme::Fill(theme::ButtonStyle::Go);
    theme::Rounded(*on);
    // The faces lie over the background, which is the toggle's target graphic; with their raycasts
    // off they don't catch the tap themselves.
    on->raycastTarget = false;
    // A child of "On", so the tick appears only with that face. Its centre is 28 in from the top
    // and right edges; at size 44 that leaves a margin of 6.
    theme::IconImage("Check", on->GetTransform(), "check", 44, {size.x / 2 - 28, size.y / 2 - 28});
    engine::Image* off = ui::CreateImage("Off", &object.GetTransform(), size);
    off->color = theme::Fill(theme::ButtonStyle::Primary);
    theme::Rounded(*off);
    off->raycastTarget = false;
    theme::Label("Label", object.GetTransform(), std::to_string(digit), theme::type::Display, size, {}, theme::palette::OnFill);
    auto* button = object.AddComponent<ParentGateButton>();
    button->Number = digit;
    button->ImageOn = &on->Object();
    button->ImageOff = &off->Object();
    engine::Ref<ParentGateButton> buttonRef(button);
    // Passes the button itself and not just its digit, so the gate can reach both Number and the
    // button's state.
    button->OnToggle.AddListener([gateRef, buttonRef] {
      if (gateRef && buttonRef) gateRef->SetNumber(buttonRef.Get());
    });
  }

  auto cancel = theme::MakeButton("Cancel", *box, {.label = "Cancel", .icon = "close", .style = theme::ButtonStyle::Close,
                                                   .size = {340, theme::kMinTarget}, .position = {0, -345}});
  cancel.label->Object().AddComponent<VTLocalizedText>()->LocalizedKey = "COMMON_CANCEL";
  cancel.Object().AddComponent<BackKey>();
  cancel.button->onClick.AddListener([gateRef] {
    if (gateRef) gateRef->Cancel();
  });
}

// The prompt's panel plays "Open" and leaves it for "Closed" on the trigger "close".
std::shared_ptr<engine::AnimatorController> PromptController() {
  auto ctrl = std::make_shared<engine::AnimatorController>("ReasonToRegister");
  ctrl->AddParameter("close", engine::AnimatorControllerParameterType::Trigger, 0.0f);
  auto& open = ctrl->AddState("Open", 0.5f);
  // "Closed" has no transition out, so firing "close" again does nothing until the animator is
  // started over from "Open".
  ctrl->AddState("Closed", 1.0f);
  ctrl->SetDefaultState("Open");
  open.AddTransition("Closed").When(engine::AnimatorConditionMode::If, "close");
  return ctrl;
}

// Canvas "ReasonToRegister" (off until shown) / "Panel" (animator) with the title, the reward line,
// "CloseButton" and "RegisterButton".
void BuildReasonToRegister(engine::SceneObject& root) {
  engine::Canvas* canvas = OverlayCanvas(root, 800);
  // Replaces the overlay mode that OverlayCanvas has just set; the sorting order of 800 stays.
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  // Disables the canvas component and not its object, so the ReasonRegisterRenderer added next
  // sits on an object that this leaves active.
  canvas->SetEnabled(false);
  auto* prompt = root.AddComponent<ReasonRegisterRenderer>();
  prompt->m_Canvas = canvas;

  engine::RectTransform* panel = ui::CreateRect("Panel", &root.GetTransform(), {900, 560});
  prompt->m_Animator = panel->Object().AddComponent<engine::Animator>(PromptController());
  // Created first among the panel's children so that it lies behind them. The texts and buttons
  // hang from the panel, which carries the animator, and not from the card.
  theme::Panel("Card", *panel, {900, 560});
  theme::IconImage("Star", *panel, "star", 90, {-360, 200}, theme::palette::Sun);
  prompt->m_TitleText = theme::Label("Title", *panel, "", theme::type::Title, {640, 130}, {0, 180});
  prompt->m_RewardText = theme::Label("Reward", *panel, "", theme::type::Body, {800, 140}, {0, 50});
  auto close = theme::MakeButton("CloseButton", *panel, {.label = "", .icon = "close", .style = theme::ButtonStyle::Close,
                                                         .size = {theme::kMinTarget, theme::kMinTarget},
                                                         .position = {400, 250}});
  close.Object().AddComponent<BackKey>();
  prompt->m_CloseButton = close.button;
  auto reg = theme::MakeButton("RegisterButton", *panel, {.label = " ", .icon = "parents", .style = theme::ButtonStyle::Go,
                                                          .size = {520, 140}, .position = {0, -160}});
  prompt->m_RegisterButton = reg.button;
  prompt->m_RegisterText = reg.label;
}

}  // namespace

// For the gate and the prompt this hands over the builder functions and builds nothing itself. The
// names come from each class's Template constant, so registration and lookup through that constant
// can't drift apart.
void RegisterServicesTemplates(engine::TemplateRegistry& templates) {
  ServiceManager::RegisterTemplate(templates);
  DBManager::RegisterTemplate(templates);
  templates.Register(std::string(ParentGate::Template.Name), BuildParentGate);
  AnalyticsStore::RegisterTemplate(templates);
  templates.Register(std::string(ReasonRegisterRenderer::Template.Name), BuildReasonToRegister);
}

}  // namespace vta
