#include "geoquiz/PlanetScene.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/ScrollRect.h"
#include "framework/Toolkit/effects/MasterEffectsController.h"
#include "geoquiz/PlanetAssets.h"
#include "geoquiz/PlanetFlagLoader.h"
#include "geoquiz/PlanetStore.h"
#include "geoquiz/panels/AdditionalInfoRenderer.h"
#include "geoquiz/panels/AnswerRenderer.h"
#include "geoquiz/panels/FinishRestartRenderer.h"
#include "geoquiz/panels/InitialInfoRenderer.h"
#include "geoquiz/panels/PlanetPlayButtonRenderer.h"
#include "geoquiz/panels/QuestionButtonRenderer.h"
#include "geoquiz/panels/QuestionRenderer.h"
#include "geoquiz/presentation/PlanetMascotRenderer.h"

namespace vta::Planet {

namespace {

namespace DC = engine::DefaultControls;
using P = engine::AnimatorControllerParameterType;

engine::Animator* AddAnimator(engine::SceneObject& object, const std::string& name,
                              std::initializer_list<std::pair<const char*, P>> parameters) {
  auto controller = std::make_shared<engine::AnimatorController>(name);
  for (const auto& [parameter, type] : parameters) controller->AddParameter(parameter, type);
  controller->AddState("Idle", 1.0f, true);
  return object.AddComponent<engine::Animator>(controller);
}

engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 size, engine::Vector2 at) {
  engine::Text* text = DC::CreateText(name, parent, "", size);
  text->GetComponent<engine::RectTransform>()->SetAnchoredPosition(at);
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->fontSize = 36;
  // Labels never take a touch from the buttons under them.
  text->raycastTarget = false;
  return text;
}

struct Ui {
  engine::Transform* canvas = nullptr;
  PlanetMascotRenderer* mascot = nullptr;
};

PlanetMascotRenderer* BuildMascot(engine::Transform* canvas) {
  engine::Image* image = DC::CreateImage("Mascot", canvas, {220, 220}, {-800, -380});
  engine::SceneObject& object = image->Object();
  auto controller = std::make_shared<engine::AnimatorController>("Mascot");
  for (const char* b : {"Talk", "Sleep", "Standby"}) controller->AddParameter(b, P::Bool);
  for (const char* t : {"Jump", "Wave", "Blink"}) controller->AddParameter(t, P::Trigger);
  controller->AddState("Mascot_idle", 1.0f, true);
  controller->AddState(PlanetMascotRenderer::JumpStateName, 0.8f);
  controller->SetDefaultState("Mascot_idle");
  controller->AddAnyStateTransition(PlanetMascotRenderer::JumpStateName).When(engine::AnimatorConditionMode::If, "Jump");
  controller->Layers()[0].stateMachine.FindState(PlanetMascotRenderer::JumpStateName)->AddTransition("Mascot_idle", true);
  auto* animator = object.AddComponent<engine::Animator>(controller);
  auto* source = object.AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  auto* mascot = object.AddComponent<PlanetMascotRenderer>();
  mascot->m_MascotAnimator = animator;
  mascot->m_AudioSource = source;
  return mascot;
}

void BuildQuestionPanel(engine::Transform* canvas, PlanetMascotRenderer* mascot, PlanetFlagLoader* flags) {
  engine::Button* questionButton = DC::CreateButton("QuestionButton", canvas, {200, 200}, {780, -360}, "?");
  questionButton->Object().AddComponent<QuestionButtonRenderer>()->m_Button = questionButton;

  engine::RectTransform* panel = DC::CreateRect("QuestionPanel", canvas, {1400, 900});
  auto* renderer = panel->Object().AddComponent<QuestionRenderer>();
  renderer->m_Animator = AddAnimator(panel->Object(), "QuestionPanel", {{"Question", P::Bool}, {"Answers", P::Bool}});
  renderer->m_QuestionTextShadow = Label("QuestionShadow", &panel->GetTransform(), {1200, 160}, {3, 297});
  renderer->m_QuestionText = Label("Question", &panel->GetTransform(), {1200, 160}, {0, 300});
  engine::RectTransform* pictureContainer = DC::CreateRect("PictureContainer", &panel->GetTransform(), {360, 240}, {0, 60});
  renderer->m_PictureContainer = &pictureContainer->Object();
  renderer->m_Picture = DC::CreateImage("Picture", &pictureContainer->GetTransform(), {360, 240});
  pictureContainer->Object().SetActive(false);
  for (int i = 0; i < 3; ++i) {
    engine::Button* button =
        DC::CreateButton("Answer" + std::to_string(i), &panel->GetTransform(), {400, 120}, {-450.0f + 450.0f * i, -250});
    engine::SceneObject& object = button->Object();
    auto* answer = object.AddComponent<AnswerRenderer>();
    answer->m_Animator = AddAnimator(object, "Answer", {{"Correct", P::Bool}, {"Interactable", P::Bool}, {"Disabled", P::Trigger}});
    answer->m_Button = button;
    answer->m_TextShadow = Label("TextShadow", &object.GetTransform(), {380, 100}, {2, -2});
    answer->m_Text = Label("Answer", &object.GetTransform(), {380, 100}, {0, 0});
    answer->m_Mascot = mascot;
    button->SetInteractable(false);
    renderer->m_Answers.emplace_back(answer);
  }
  engine::RectTransform* success = DC::CreateRect("Success", &panel->GetTransform(), {600, 600});
  success->Object().SetActive(false);
  renderer->m_SuccessEffect = &success->Object();
  renderer->m_FlagLoader = flags;

  // The info button and its scrolling panel.
  engine::RectTransform* info = DC::CreateRect("Info", canvas, {1920, 1080});
  auto* infoRenderer = info->Object().AddComponent<AdditionalInfoRenderer>();
  engine::Button* infoButton = DC::CreateButton("InfoButton", &info->GetTransform(), {140, 140}, {780, 360}, "i");
  infoRenderer->m_InfoButton = infoButton;
  infoRenderer->m_InfoButtonAnimator = AddAnimator(infoButton->Object(), "InfoButton", {{"Panel_ON", P::Bool}});
  engine::Image* infoPanel = DC::CreateImage("InfoPanel", &info->GetTransform(), {1000, 700});
  infoRenderer->m_InfoPanelAnimator = AddAnimator(infoPanel->Object(), "InfoPanel", {{"Panel_ON", P::Bool}});
  auto* scroll = infoPanel->Object().AddComponent<engine::ScrollRect>();
  engine::RectTransform* content = DC::CreateRect("Content", &infoPanel->GetTransform(), {900, 1200});
  scroll->content = content;
  scroll->horizontal = false;
  infoRenderer->m_ScrollView = scroll;
  engine::RectTransform* infoPictureContainer = DC::CreateRect("InfoPictureContainer", &content->GetTransform(), {300, 200}, {0, 450});
  renderer->m_InfoPictureContainer = &infoPictureContainer->Object();
  renderer->m_InfoPicture = DC::CreateImage("InfoPicture", &infoPictureContainer->GetTransform(), {300, 200});
  infoPictureContainer->Object().SetActive(false);
  infoRenderer->m_InfoText = Label("InfoText", &content->GetTransform(), {880, 900}, {0, -150});
  infoRenderer->m_CloseButton = DC::CreateButton("CloseButton", &infoPanel->GetTransform(), {100, 100}, {450, 300}, "x");
}

void BuildFramePanels(engine::Transform* canvas) {
  // Welcome pages of a first visit.
  engine::RectTransform* welcome = DC::CreateRect("WelcomePanel", canvas, {1920, 1080});
  auto* intro = welcome->Object().AddComponent<InitialInfoRenderer>();
  engine::RectTransform* root = DC::CreateRect("Root", &welcome->GetTransform(), {1920, 1080});
  intro->m_Root = &root->Object();
  intro->m_Animator = AddAnimator(root->Object(), "Welcome", {{"State", P::Float}, {"Info", P::Bool}});
  intro->m_Effects = root->Object().AddComponent<MasterEffectsController>();
  intro->m_TouchButton = DC::CreateButton("Touch", &root->GetTransform(), {1920, 1080});
  for (int i = 0; i < 3; ++i) {
    intro->m_TextShadows[static_cast<size_t>(i)] = Label("MessageShadow" + std::to_string(i + 1), &root->GetTransform(), {1200, 300}, {3, 97});
    intro->m_Texts[static_cast<size_t>(i)] = Label("Message" + std::to_string(i + 1), &root->GetTransform(), {1200, 300}, {0, 100});
  }
  intro->m_PreviousButton = DC::CreateButton("Previous", &root->GetTransform(), {160, 160}, {-800, -300}, "<");
  intro->m_NextButton = DC::CreateButton("Next", &root->GetTransform(), {160, 160}, {800, -300}, ">");
  root->Object().SetActive(false);

  // The continue button of a saved tour.
  engine::RectTransform* resume = DC::CreateRect("ContinuePanel", canvas, {1920, 1080});
  auto* play = resume->Object().AddComponent<PlanetPlayButtonRenderer>();
  play->m_Animator = AddAnimator(resume->Object(), "Continue", {{"Planet_ON", P::Bool}});
  engine::Button* continueButton = DC::CreateButton("Root", &resume->GetTransform(), {420, 160}, {0, -200});
  play->m_Root = &continueButton->Object();
  play->m_Button = continueButton;
  play->m_TextShadow = Label("TextShadow", &continueButton->GetTransform(), {400, 140}, {2, -2});
  play->m_Text = Label("Text", &continueButton->GetTransform(), {400, 140}, {0, 0});
  continueButton->Object().SetActive(false);

  // The finish panel of a completed tour.
  engine::RectTransform* finish = DC::CreateRect("FinishPanel", canvas, {1200, 700});
  auto* end = finish->Object().AddComponent<FinishRestartRenderer>();
  end->m_Animator = AddAnimator(finish->Object(), "Finish", {{"Finish", P::Bool}});
  end->m_FinishTextShadow = Label("FinishShadow", &finish->GetTransform(), {1000, 200}, {3, 147});
  end->m_FinishText = Label("Finish", &finish->GetTransform(), {1000, 200}, {0, 150});
  engine::Button* restart = DC::CreateButton("Restart", &finish->GetTransform(), {360, 140}, {-220, -200});
  end->m_RestartButton = restart;
  end->m_RestartTextShadow = Label("TextShadow", &restart->GetTransform(), {340, 120}, {2, -2});
  end->m_RestartText = Label("Text", &restart->GetTransform(), {340, 120}, {0, 0});
  end->m_ExitButton = DC::CreateButton("Exit", &finish->GetTransform(), {360, 140}, {220, -200}, "x");
}

}  // namespace

void BuildPlanetScene(engine::Scene& scene) {
  PlanetAssets assets = PlanetAssets::Load();

  // The store first: its observers find it when they start.
  engine::SceneObject* storeObject = scene.CreateObject("PlanetStore");
  auto* store = storeObject->AddComponent<PlanetStore>();
  store->m_LanguageDbs = assets.LanguageDbs;
  store->m_DefaultQuizDb = assets.DefaultQuizDb;
  store->m_CountriesDB = assets.CountriesDB;
  store->PlanetSaveData = assets.Route;
  auto* effects = storeObject->AddComponent<engine::AudioSource>();
  effects->playOnAwake = false;
  store->m_AudioSource = effects;
  auto* flags = storeObject->AddComponent<PlanetFlagLoader>();
  flags->Flags = assets.Flags;

  engine::Canvas* canvas = DC::CreateCanvas("PlanetCanvas");
  engine::Transform* ui = &canvas->GetTransform();
  PlanetMascotRenderer* mascot = BuildMascot(ui);
  BuildQuestionPanel(ui, mascot, flags);
  BuildFramePanels(ui);
}

void RegisterGeoQuizScenes(engine::SceneRegistry& scenes) { scenes.Register(PlanetSceneName, BuildPlanetScene); }

}  // namespace vta::Planet
