#include "services/ServicesTemplates.h"

#include <string>

#include "content/manager/ContentManager.h"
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
#include "services/ServiceManager.h"
#include "services/analytics/AnalyticsStore.h"
#include "services/migration/DBManager.h"
#include "services/parental/ParentGate.h"
#include "services/parental/ReasonRegisterRenderer.h"

namespace vta {

namespace {

namespace ui = engine::DefaultControls;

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
  auto ctrl = std::make_shared<engine::AnimatorController>("ParentGate");
  ctrl->AddParameter("Hidden", engine::AnimatorControllerParameterType::Bool, 0.0f);
  auto& shown = ctrl->AddState("Parental_control_Shown", 0.3f);
  auto& hidden = ctrl->AddState("Parental_control_Hidden", 0.3f);
  ctrl->SetDefaultState("Parental_control_Shown");
  shown.AddTransition("Parental_control_Hidden").When(engine::AnimatorConditionMode::If, "Hidden");
  hidden.AddTransition("Parental_control_Shown").When(engine::AnimatorConditionMode::IfNot, "Hidden");
  return ctrl;
}

// Canvas "ParentGate" / "Root" (panel, animator) / "Gate" (shaken) with the title, the instruction, the
// three number words ("Numbers/Number0".."Number2"), the message, ten number buttons "Buttons/Button0" ..
// "Buttons/Button9" (toggles standing for 0 to 9) and "Cancel".
void BuildParentGate(engine::SceneObject& root) {
  OverlayCanvas(root, 990);
  auto* gate = root.AddComponent<ParentGate>();

  engine::RectTransform* panel = ui::CreateRect("Root", &root.GetTransform(), {1280, 720});
  panel->Object().SetActive(false);
  gate->m_Root = &panel->Object();
  gate->m_GateAnimator = panel->Object().AddComponent<engine::Animator>(GateController());

  engine::RectTransform* box = ui::CreateRect("Gate", panel, {900, 600});
  gate->m_GateRect = box;
  gate->m_TitleText = ui::CreateText("Title", box, "", {800, 60});
  gate->m_TitleText->GetRectTransform()->SetAnchoredPosition({0, 250});
  gate->m_SubTitleText = ui::CreateText("SubTitle", box, "", {800, 40});
  gate->m_SubTitleText->GetRectTransform()->SetAnchoredPosition({0, 190});

  engine::RectTransform* numbers = ui::CreateRect("Numbers", box, {800, 60}, {0, 120});
  for (int i = 0; i < 3; ++i) {
    engine::Text* field = ui::CreateText("Number" + std::to_string(i), numbers, "", {240, 60});
    field->GetRectTransform()->SetAnchoredPosition({(i - 1) * 260.0f, 0});
    gate->m_NumberFields.emplace_back(field);
  }

  engine::RectTransform* message = ui::CreateRect("MessageContainer", box, {800, 50}, {0, 60});
  message->Object().SetActive(false);
  gate->m_MessageContainer = &message->Object();
  gate->m_Message = ui::CreateText("Message", message, "", {800, 50});

  engine::RectTransform* buttons = ui::CreateRect("Buttons", box, {800, 220}, {0, -90});
  engine::Ref<ParentGate> gateRef(gate);
  for (int digit = 0; digit <= 9; ++digit) {
    const engine::Vector2 at{(digit % 5 - 2) * 150.0f, digit < 5 ? 55.0f : -55.0f};
    engine::Image* background = ui::CreateImage("Button" + std::to_string(digit), buttons, {120, 100}, at);
    engine::SceneObject& object = background->Object();
    auto* toggle = object.AddComponent<engine::Toggle>();
    toggle->targetGraphic = background;
    engine::Image* on = ui::CreateImage("On", &object.GetTransform(), {120, 100});
    on->raycastTarget = false;
    engine::Image* off = ui::CreateImage("Off", &object.GetTransform(), {120, 100});
    off->raycastTarget = false;
    engine::Text* label = ui::CreateText("Label", &object.GetTransform(), std::to_string(digit), {120, 100});
    label->raycastTarget = false;
    auto* button = object.AddComponent<ParentGateButton>();
    button->Number = digit;
    button->ImageOn = &on->Object();
    button->ImageOff = &off->Object();
    engine::Ref<ParentGateButton> buttonRef(button);
    button->OnToggle.AddListener([gateRef, buttonRef] {
      if (gateRef && buttonRef) gateRef->SetNumber(buttonRef.Get());
    });
  }

  engine::Button* cancel = ui::CreateButton("Cancel", box, {200, 70}, {0, -250}, "X");
  cancel->onClick.AddListener([gateRef] {
    if (gateRef) gateRef->Cancel();
  });
}

// The prompt's panel plays "Open" and leaves it for "Closed" on the trigger "close".
std::shared_ptr<engine::AnimatorController> PromptController() {
  auto ctrl = std::make_shared<engine::AnimatorController>("ReasonToRegister");
  ctrl->AddParameter("close", engine::AnimatorControllerParameterType::Trigger, 0.0f);
  auto& open = ctrl->AddState("Open", 0.5f);
  ctrl->AddState("Closed", 1.0f);
  ctrl->SetDefaultState("Open");
  open.AddTransition("Closed").When(engine::AnimatorConditionMode::If, "close");
  return ctrl;
}

// Canvas "ReasonToRegister" (off until shown) / "Panel" (animator) with the title, the reward line,
// "CloseButton" and "RegisterButton".
void BuildReasonToRegister(engine::SceneObject& root) {
  engine::Canvas* canvas = OverlayCanvas(root, 800);
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->SetEnabled(false);
  auto* prompt = root.AddComponent<ReasonRegisterRenderer>();
  prompt->m_Canvas = canvas;

  engine::RectTransform* panel = ui::CreateRect("Panel", &root.GetTransform(), {900, 560});
  prompt->m_Animator = panel->Object().AddComponent<engine::Animator>(PromptController());
  prompt->m_TitleText = ui::CreateText("Title", panel, "", {800, 70});
  prompt->m_TitleText->GetRectTransform()->SetAnchoredPosition({0, 200});
  prompt->m_RewardText = ui::CreateText("Reward", panel, "", {800, 120});
  prompt->m_RewardText->GetRectTransform()->SetAnchoredPosition({0, 60});
  prompt->m_CloseButton = ui::CreateButton("CloseButton", panel, {80, 80}, {400, 240}, "X");
  prompt->m_RegisterButton = ui::CreateButton("RegisterButton", panel, {360, 100}, {0, -170});
  prompt->m_RegisterText = prompt->m_RegisterButton->GetTransform().Find("Text")->Object().GetComponent<engine::Text>();
}

}  // namespace

void RegisterServicesTemplates(engine::TemplateRegistry& templates) {
  ServiceManager::RegisterTemplate(templates);
  ContentManager::RegisterTemplate(templates);
  DBManager::RegisterTemplate(templates);
  templates.Register(std::string(ParentGate::Template.Name), BuildParentGate);
  AnalyticsStore::RegisterTemplate(templates);
  templates.Register(std::string(ReasonRegisterRenderer::Template.Name), BuildReasonToRegister);
}

}  // namespace vta
