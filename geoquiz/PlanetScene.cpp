#include "geoquiz/PlanetScene.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/Mesh.h"
#include "engine/ui/AspectRatioFitter.h"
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
#include "geoquiz/PlanetSounds.h"
#include "geoquiz/PlanetStore.h"
#include "geoquiz/globe/CameraController.h"
#include "engine/device/input/GyroRotation.h"
#include "geoquiz/globe/PlanetRenderer.h"
#include "geoquiz/globe/PlanetStopRenderer.h"
#include "geoquiz/globe/RouteRenderer.h"
#include "geoquiz/globe/VehicleController.h"
#include "geoquiz/panels/AdditionalInfoRenderer.h"
#include "geoquiz/panels/AnswerRenderer.h"
#include "geoquiz/panels/FinishRestartRenderer.h"
#include "geoquiz/panels/InitialInfoRenderer.h"
#include "geoquiz/panels/PlanetPlayButtonRenderer.h"
#include "geoquiz/panels/QuestionButtonRenderer.h"
#include "geoquiz/panels/QuestionRenderer.h"
#include "geoquiz/presentation/AutoAspectRatioFitter.h"
#include "geoquiz/presentation/CloseContentButton.h"
#include "geoquiz/presentation/PlanetBackgroundMusicRenderer.h"
#include "geoquiz/presentation/PlanetFontHandler.h"
#include "geoquiz/presentation/PlanetMascotRenderer.h"
#include "geoquiz/presentation/WorldProgressionRenderer.h"
#include "geoquiz/presentation/ZoneChangeRenderer.h"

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

// An animator whose bool `shown` shows the object's child `content` (and hides it when cleared).
engine::Animator* AddShowingAnimator(engine::SceneObject& object, const std::string& name, const char* shown,
                                     const std::string& content,
                                     std::initializer_list<std::pair<const char*, P>> others = {}) {
  auto controller = std::make_shared<engine::AnimatorController>(name);
  controller->AddParameter(shown, P::Bool);
  for (const auto& [parameter, type] : others) controller->AddParameter(parameter, type);
  for (const auto& [state, active] : {std::pair{"Hidden", 0.0f}, std::pair{"Shown", 1.0f}}) {
    auto clip = std::make_shared<engine::AnimationClip>(state, 0.25f, true);
    clip->SetCurve(content, engine::AnimatedProperty::Active, engine::AnimationCurve::Constant(0, 0.25f, active));
    controller->AddState(state, clip);
  }
  controller->SetDefaultState("Hidden");
  controller->Layers()[0].stateMachine.FindState("Hidden")->AddTransition("Shown").When(engine::AnimatorConditionMode::If, shown);
  controller->Layers()[0].stateMachine.FindState("Shown")->AddTransition("Hidden").When(engine::AnimatorConditionMode::IfNot, shown);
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


constexpr float kGlobeRadius = 5.0f;
// Distance of the view behind the rig, which rides on the globe's surface.
constexpr float kViewDistance = 12.0f;

std::shared_ptr<engine::Material> Colored(engine::Color c, const std::string& shader = "Default") {
  auto m = std::make_shared<engine::Material>(shader);
  m->SetMainColor(c);
  return m;
}

engine::SceneObject* Shape(engine::Scene& scene, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material, engine::Transform* parent = nullptr) {
  engine::SceneObject* o = parent ? engine::SceneObject::Create(name, parent) : scene.CreateObject(name);
  o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return o;
}

// A thin ribbon over the route's waypoints, lifted a little above the surface.
std::shared_ptr<engine::Mesh> RouteMesh(const PlanetDataContainer& route) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Route";
  for (const PlanetRouteSegmentData& segment : route.PlanetRoute) {
    for (size_t i = 1; i < segment.Waypoints.size(); ++i) {
      const engine::Vector3 a = segment.Waypoints[i - 1].Position * 1.01f;
      const engine::Vector3 b = segment.Waypoints[i].Position * 1.01f;
      const engine::Vector3 side = engine::Vector3::Cross(b - a, a).Normalized() * 0.04f;
      const int base = static_cast<int>(mesh->vertices.size());
      mesh->vertices.insert(mesh->vertices.end(), {a - side, a + side, b + side, b - side});
      mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  return mesh;
}

struct Globe {
  PlanetRenderer* planet = nullptr;
  CameraController* camera = nullptr;
  engine::Animator* cameraAnimator = nullptr;
};

// The globe, its camera rig, the vehicle and the route. Their observers register before the panels':
// the globe advances the current stop before anybody else reads it, and the camera chooses a new tour's
// start stop before the vehicle is placed on it.
Globe BuildGlobe(engine::Scene& scene, PlanetStore& store, engine::Transform* canvas) {
  Globe globe;
  engine::SceneObject* sphere = Shape(scene, "Globe", engine::Mesh::Sphere(kGlobeRadius), Colored({0.2f, 0.45f, 0.8f}));
  engine::SceneObject* north = scene.CreateObject("NorthPole");
  north->GetTransform().SetPosition({0, kGlobeRadius * 3, 0});
  auto* planet = sphere->AddComponent<PlanetRenderer>();
  planet->m_PlanetTransform = &sphere->GetTransform();
  planet->m_MasterEffects = sphere->AddComponent<MasterEffectsController>();
  planet->GetPlanetBounds();
  globe.planet = planet;

  // The route's waypoints take their world positions on this globe.
  for (PlanetRouteSegmentData& segment : store.PlanetSaveData.PlanetRoute) {
    for (RouteWaypoint& wp : segment.Waypoints) {
      wp.Position = planet->ConvertGeoPositionToWorld(wp.Coordinate, 0);
      wp.Normal = planet->CalculateNormal(wp.Position);
    }
  }

  // The drag surface behind every other control.
  engine::RectTransform* dragArea = DC::CreateRect("Navigation", canvas, {1920, 1080});
  auto* scroll = dragArea->Object().AddComponent<engine::ScrollRect>();
  scroll->content = DC::CreateRect("Content", &dragArea->GetTransform(), {1920, 1080});
  scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
  engine::Image* catcher = dragArea->Object().AddComponent<engine::Image>();
  catcher->color = engine::Color::Clear();
  dragArea->Object().SetActive(false);

  engine::SceneObject* rig = scene.CreateObject("CameraRig");
  engine::SceneObject* correction = engine::SceneObject::Create("CameraCorrection", &rig->GetTransform());
  engine::SceneObject* view = engine::SceneObject::Create("Main Camera", &correction->GetTransform());
  view->SetTag("MainCamera");
  view->GetTransform().SetLocalPosition({0, 0, -kViewDistance});
  auto* camera = view->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.05f, 0.07f, 0.2f, 1.0f};
  view->AddComponent<engine::AudioListener>();
  globe.cameraAnimator = AddAnimator(*view, "Camera", {{"Planet_ON", P::Bool}});
  planet->m_CameraAnimator = globe.cameraAnimator;
  auto* controller = rig->AddComponent<CameraController>();
  controller->m_NavigationRect = scroll;
  controller->m_PlanetRenderer = planet;
  controller->m_NorthPole = &north->GetTransform();
  controller->m_CameraCorrection = &correction->GetTransform();
  // The circuit slows over the oceans a little: degrees per second by longitude / 360.
  controller->m_GlobeSpeedCurve = engine::AnimationCurve({engine::Keyframe(0, 50), engine::Keyframe(0.5f, 70), engine::Keyframe(1, 50)});
  globe.camera = controller;

  engine::SceneObject* vehicleObject = Shape(scene, "Vehicle", engine::Mesh::Cube({0.15f, 0.1f, 0.25f}), Colored({0.9f, 0.3f, 0.2f}));
  auto* vehicle = vehicleObject->AddComponent<VehicleController>();
  vehicle->m_Animator = AddAnimator(*vehicleObject, "Vehicle", {{VehicleController::ANIM_CAR_PARAM, P::Trigger},
                                                                {VehicleController::ANIM_BOAT_PARAM, P::Trigger},
                                                                {VehicleController::ANIM_AIRPLANE_PARAM, P::Trigger},
                                                                {VehicleController::ANIM_MOTION_PARAM, P::Bool},
                                                                {VehicleController::ANIM_SPEED_PARAM, P::Float}});
  auto* engineSound = vehicleObject->AddComponent<engine::AudioSource>();
  engineSound->playOnAwake = false;
  engineSound->loop = true;
  vehicle->m_AudioSource = engineSound;
  vehicle->m_CarAudioClip = PlanetSounds::Glide("Car", 110, 110, 1.0f, 0.25f, 6);
  vehicle->m_BoatAudioClip = PlanetSounds::Glide("Boat", 90, 90, 1.0f, 0.25f, 1.5f);
  vehicle->m_AirPlaneAudioClip = PlanetSounds::Glide("Airplane", 180, 180, 1.0f, 0.2f, 12);
  vehicle->m_ShowVehicle = PlanetSounds::Tune("ShowVehicle", {12, 19}, 0.1f);
  vehicle->m_CameraController = controller;
  vehicle->m_PlanetRenderer = planet;
  controller->m_Target = &vehicleObject->GetTransform();

  engine::SceneObject* routeObject = Shape(scene, "Route", RouteMesh(store.PlanetSaveData), Colored({1, 1, 1}, "Route"));
  auto* route = routeObject->AddComponent<RouteRenderer>();
  route->m_RouteRenderer = routeObject->GetComponent<engine::MeshRenderer>();
  engine::SceneObject* stops = scene.CreateObject("RouteStops");
  route->m_RouteStopsContainer = &stops->GetTransform();
  for (const PlanetRouteSegmentData& segment : store.PlanetSaveData.PlanetRoute) {
    engine::SceneObject* marker = engine::SceneObject::Create("Stop" + std::to_string(segment.Id), &stops->GetTransform());
    marker->GetTransform().SetPosition(planet->ConvertGeoPositionToWorld(segment.PointA, 0.02f));
    auto* stop = marker->AddComponent<PlanetStopRenderer>();
    stop->SegmentId = segment.Id;
    stop->Completed = Shape(scene, "Completed", engine::Mesh::Cube({0.12f, 0.12f, 0.12f}), Colored({1.0f, 0.85f, 0.1f}), &marker->GetTransform());
    stop->NotCompleted = Shape(scene, "NotCompleted", engine::Mesh::Cube({0.12f, 0.12f, 0.12f}), Colored({0.6f, 0.6f, 0.6f}), &marker->GetTransform());
    stop->SetCompleted(false);
  }
  vehicle->m_RouteRenderer = route;

  // Clouds that lean with the device.
  engine::SceneObject* clouds = Shape(scene, "Clouds", engine::Mesh::Sphere(kGlobeRadius * 1.05f, 16, 8), Colored({1, 1, 1, 0.15f}));
  clouds->AddComponent<engine::GyroRotation>();
  return globe;
}

// The presentation around the globe: music, fonts, progress bar, continent banner and the exit button.
void BuildPresentation(engine::Scene& scene, engine::Transform* canvas, PlanetRenderer* planet) {
  engine::SceneObject* musicObject = scene.CreateObject("Music");
  auto* musicSource = musicObject->AddComponent<engine::AudioSource>();
  musicSource->playOnAwake = false;
  auto* music = musicObject->AddComponent<PlanetBackgroundMusicRenderer>();
  music->m_AudioSource = musicSource;
  music->m_LowPassFilter = musicObject->AddComponent<engine::AudioLowPassFilter>();
  // A little tune for every continent, each in a scale of its own.
  constexpr int R = -100;  // a rest
  music->m_IntroMusic = PlanetSounds::Tune("Intro", {0, 4, 7, 12, 7, 4, 0, R}, 0.3f);
  music->m_EuropeMusic = PlanetSounds::Tune("Europe", {0, 2, 4, 5, 7, 5, 4, 2}, 0.3f);
  music->m_AsiaMusic = PlanetSounds::Tune("Asia", {0, 2, 4, 7, 9, 7, 4, 2}, 0.35f);
  music->m_AfricaMusic = PlanetSounds::Tune("Africa", {0, 3, 5, 7, 10, 7, 5, R}, 0.25f);
  music->m_NorthAmericaMusic = PlanetSounds::Tune("NorthAmerica", {0, 4, 7, 9, 7, 4, 2, R}, 0.28f);
  music->m_SouthAmericaMusic = PlanetSounds::Tune("SouthAmerica", {0, 3, 7, 8, 7, 3, 2, 3}, 0.22f);
  music->m_OceaniaMusic = PlanetSounds::Tune("Oceania", {0, 5, 7, 12, 7, 5, 0, R}, 0.32f);
  planet->m_MusicRenderer = music;

  engine::RectTransform* bar = DC::CreateRect("Progress", canvas, {600, 40}, {0, 480});
  auto* progress = bar->Object().AddComponent<WorldProgressionRenderer>();
  progress->m_ParentRectTransform = bar;
  engine::Image* fill = DC::CreateImage("Fill", &bar->GetTransform(), {600, 40});
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  fill->fillOrigin = 1;
  progress->m_ProgressImage = fill;
  engine::RectTransform* travelled = DC::CreateRect("Travelled", &bar->GetTransform(), {0, 40});
  travelled->SetAnchors({0, 0.5f}, {0, 0.5f});
  travelled->SetPivot({0, 0.5f});
  progress->m_ProgressRouteTransform = travelled;
  progress->m_ProgressTextShadow = Label("PercentShadow", &bar->GetTransform(), {200, 40}, {2, -42});
  progress->m_ProgressText = Label("Percent", &bar->GetTransform(), {200, 40}, {0, -40});
  progress->m_OpenButton = DC::CreateButton("Open", &bar->GetTransform(), {600, 40});

  engine::RectTransform* zone = DC::CreateRect("ZoneChange", canvas, {1920, 1080});
  auto* banner = zone->Object().AddComponent<ZoneChangeRenderer>();
  engine::Image* ribbon = DC::CreateImage("Banner", &zone->GetTransform(), {900, 160}, {0, 300});
  banner->m_Container = &ribbon->Object();
  banner->m_NewZoneClip = PlanetSounds::Tune("NewZone", {0, 4, 7, 12}, 0.12f);
  banner->m_ZoneTextShadow = Label("ZoneShadow", &ribbon->GetTransform(), {880, 140}, {3, -3});
  banner->m_ZoneText = Label("Zone", &ribbon->GetTransform(), {880, 140}, {0, 0});
  ribbon->Object().SetActive(false);

  engine::Image* exit = DC::CreateImage("Exit", canvas, {120, 120}, {-880, 460});
  exit->Object().AddComponent<CloseContentButton>();
}

// Every text of the quiz's canvas takes the font of the child's language.
void BuildFonts(engine::Transform* canvas) {
  auto* fonts = canvas->Object().AddComponent<PlanetFontHandler>();
  for (engine::Text* text : canvas->Object().GetComponentsInChildren<engine::Text>(true)) fonts->m_TextToChange.emplace_back(text);
  fonts->m_FontHub["he"] = "Noto Sans Hebrew";
  fonts->m_FontHub["ar"] = "Noto Sans Arabic";
}

// A picture keeps its sprite's proportions inside its frame.
void KeepAspect(engine::Image& image) {
  image.Object().AddComponent<engine::AspectRatioFitter>()->SetAspectMode(engine::AspectRatioFitter::AspectMode::FitInParent);
  image.Object().AddComponent<AutoAspectRatioFitter>();
}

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
  mascot->m_TalkClip = AudioClipSetting{PlanetSounds::Tune("Talk", {7, 5, 9, 4, 7, 2, 9, 5}, 0.12f), 0.8f, 1.0f, true};
  mascot->m_JumpClip = AudioClipSetting{PlanetSounds::Glide("Jump", 300, 700, 0.3f), 1.0f, 1.0f, false};
  mascot->m_WhohoClip = AudioClipSetting{PlanetSounds::Tune("Whoho", {7, 12, 16, 19}, 0.1f), 1.0f, 1.0f, false};
  mascot->m_BlinkClip = AudioClipSetting{PlanetSounds::Glide("Blink", 900, 1100, 0.08f, 0.3f), 1.0f, 1.0f, false};
  mascot->m_SnoringClip = AudioClipSetting{PlanetSounds::Glide("Snore", 70, 90, 1.6f, 0.3f, 0.6f), 1.0f, 1.0f, true};
  mascot->m_SpaceshipClip = AudioClipSetting{PlanetSounds::Glide("Spaceship", 200, 1200, 1.5f, 0.3f, 4), 1.0f, 1.0f, false};
  return mascot;
}

void BuildQuestionPanel(engine::Transform* canvas, PlanetMascotRenderer* mascot, PlanetFlagLoader* flags) {
  engine::Button* questionButton = DC::CreateButton("QuestionButton", canvas, {200, 200}, {780, -360}, "?");
  auto* questionButtonRenderer = questionButton->Object().AddComponent<QuestionButtonRenderer>();
  questionButtonRenderer->m_Button = questionButton;
  questionButtonRenderer->m_ClickClip = PlanetSounds::Tune("Click", {24}, 0.05f);

  engine::RectTransform* holder = DC::CreateRect("QuestionPanel", canvas, {1400, 900});
  auto* renderer = holder->Object().AddComponent<QuestionRenderer>();
  renderer->m_Animator = AddShowingAnimator(holder->Object(), "QuestionPanel", "Question", "Content", {{"Answers", P::Bool}});
  engine::Image* panel = DC::CreateImage("Content", &holder->GetTransform(), {1400, 900});
  panel->raycastTarget = false;
  renderer->m_QuestionTextShadow = Label("QuestionShadow", &panel->GetTransform(), {1200, 160}, {3, 297});
  renderer->m_QuestionText = Label("Question", &panel->GetTransform(), {1200, 160}, {0, 300});
  engine::RectTransform* pictureContainer = DC::CreateRect("PictureContainer", &panel->GetTransform(), {360, 240}, {0, 60});
  renderer->m_PictureContainer = &pictureContainer->Object();
  renderer->m_Picture = DC::CreateImage("Picture", &pictureContainer->GetTransform(), {360, 240});
  KeepAspect(*renderer->m_Picture);
  pictureContainer->Object().SetActive(false);
  const auto correct = PlanetSounds::Tune("Correct", {0, 4, 7, 12}, 0.1f);
  const auto wrong = PlanetSounds::Glide("Wrong", 160, 110, 0.35f, 0.4f);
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
    answer->m_CorrectClip = correct;
    answer->m_WrongClip = wrong;
    button->SetInteractable(false);
    renderer->m_Answers.emplace_back(answer);
  }
  engine::RectTransform* success = DC::CreateRect("Success", &panel->GetTransform(), {600, 600});
  success->Object().SetActive(false);
  renderer->m_SuccessEffect = &success->Object();
  renderer->m_FlagLoader = flags;
  renderer->m_QuestionClip = PlanetSounds::Tune("Question", {12, 16}, 0.15f);

  // The info button and its scrolling panel.
  engine::RectTransform* info = DC::CreateRect("Info", canvas, {1920, 1080});
  auto* infoRenderer = info->Object().AddComponent<AdditionalInfoRenderer>();
  engine::Button* infoButton = DC::CreateButton("InfoButton", &info->GetTransform(), {140, 140}, {780, 360}, "i");
  infoRenderer->m_InfoButton = infoButton;
  infoRenderer->m_InfoButtonAnimator = AddAnimator(infoButton->Object(), "InfoButton", {{"Panel_ON", P::Bool}});
  engine::RectTransform* infoHolder = DC::CreateRect("InfoPanel", &info->GetTransform(), {1000, 700});
  infoRenderer->m_InfoPanelAnimator = AddShowingAnimator(infoHolder->Object(), "InfoPanel", "Panel_ON", "Window");
  engine::Image* infoPanel = DC::CreateImage("Window", &infoHolder->GetTransform(), {1000, 700});
  auto* scroll = infoPanel->Object().AddComponent<engine::ScrollRect>();
  engine::RectTransform* content = DC::CreateRect("Content", &infoPanel->GetTransform(), {900, 1200});
  scroll->content = content;
  scroll->horizontal = false;
  infoRenderer->m_ScrollView = scroll;
  engine::RectTransform* infoPictureContainer = DC::CreateRect("InfoPictureContainer", &content->GetTransform(), {300, 200}, {0, 450});
  renderer->m_InfoPictureContainer = &infoPictureContainer->Object();
  renderer->m_InfoPicture = DC::CreateImage("InfoPicture", &infoPictureContainer->GetTransform(), {300, 200});
  KeepAspect(*renderer->m_InfoPicture);
  infoPictureContainer->Object().SetActive(false);
  infoRenderer->m_InfoText = Label("InfoText", &content->GetTransform(), {880, 900}, {0, -150});
  infoRenderer->m_CloseButton = DC::CreateButton("CloseButton", &infoPanel->GetTransform(), {100, 100}, {450, 300}, "x");
}

void BuildFramePanels(engine::Transform* canvas, engine::Animator* cameraAnimator) {
  // Welcome pages of a first visit.
  engine::RectTransform* welcome = DC::CreateRect("WelcomePanel", canvas, {1920, 1080});
  auto* intro = welcome->Object().AddComponent<InitialInfoRenderer>();
  engine::RectTransform* root = DC::CreateRect("Root", &welcome->GetTransform(), {1920, 1080});
  intro->m_Root = &root->Object();
  intro->m_Animator = AddAnimator(root->Object(), "Welcome", {{"State", P::Float}, {"Info", P::Bool}});
  intro->m_Effects = root->Object().AddComponent<MasterEffectsController>();
  intro->m_TouchButton = DC::CreateButton("Touch", &root->GetTransform(), {1920, 1080});
  // The touch area is the whole screen, seen through.
  intro->m_TouchButton->GetComponent<engine::Image>()->color = engine::Color::Clear();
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
  // The camera's animator: zooming in sets "Planet_ON", the continue button clears it.
  play->m_Animator = cameraAnimator;
  engine::Button* continueButton = DC::CreateButton("Root", &resume->GetTransform(), {420, 160}, {0, -200});
  play->m_Root = &continueButton->Object();
  play->m_Button = continueButton;
  play->m_TextShadow = Label("TextShadow", &continueButton->GetTransform(), {400, 140}, {2, -2});
  play->m_Text = Label("Text", &continueButton->GetTransform(), {400, 140}, {0, 0});
  continueButton->Object().SetActive(false);

  // The finish panel of a completed tour.
  engine::RectTransform* finishHolder = DC::CreateRect("FinishPanel", canvas, {1200, 700});
  auto* end = finishHolder->Object().AddComponent<FinishRestartRenderer>();
  end->m_Animator = AddShowingAnimator(finishHolder->Object(), "Finish", "Finish", "Content");
  engine::Image* finish = DC::CreateImage("Content", &finishHolder->GetTransform(), {1200, 700});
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
  Globe globe = BuildGlobe(scene, *store, ui);
  BuildPresentation(scene, ui, globe.planet);
  PlanetMascotRenderer* mascot = BuildMascot(ui);
  globe.camera->m_MascotAnimator = mascot->m_MascotAnimator;
  BuildQuestionPanel(ui, mascot, flags);
  BuildFramePanels(ui, globe.cameraAnimator);
  BuildFonts(ui);
}

void RegisterGeoQuizScenes(engine::SceneRegistry& scenes) { scenes.Register(PlanetSceneName, BuildPlanetScene); }

}  // namespace vta::Planet
