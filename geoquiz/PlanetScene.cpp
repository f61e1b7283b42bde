/*
 * Builds the quiz's scene in code: BuildPlanetScene loads the assets, creates the store, then
 * calls one builder for each area, and the builders make objects, add components and wire them by
 * setting their pointer fields. The order of calls counts, because later children of the canvas
 * are drawn over earlier ones and some parts need pointers to others made before them. Panels,
 * answers, mascot and vehicle change their looks through animators whose clips find child objects
 * by name, so those names are part of the wiring.
 */
#include "geoquiz/PlanetScene.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/render/Shader.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Mask.h"
#include "engine/ui/controls/BackKey.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerInputModule.h"
#include "framework/Theme/Theme.h"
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
#include "geoquiz/globe/WorldMap.h"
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

// Makes a controller with a single looping state and no transitions. Setting a parameter therefore
// changes nothing on screen by itself; the parameters hold flags for the components that share the
// animator.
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
    // The child is found by its name when the clip plays, not here: callers add this animator to
    // the holder first and create the child afterwards, so both spellings must agree. The animator
    // sits on the holder because the clip switches the child off, and the holder has to stay
    // active to bring it back.
    clip->SetCurve(content, engine::AnimatedProperty::Active, engine::AnimationCurve::Constant(0, 0.25f, active));
    controller->AddState(state, clip);
  }
  // Starting hidden is why the callers do not deactivate their content themselves.
  controller->SetDefaultState("Hidden");
  controller->Layers()[0].stateMachine.FindState("Hidden")->AddTransition("Shown").When(engine::AnimatorConditionMode::If, shown);
  controller->Layers()[0].stateMachine.FindState("Shown")->AddTransition("Hidden").When(engine::AnimatorConditionMode::IfNot, shown);
  return object.AddComponent<engine::Animator>(controller);
}

// Makes an empty text that the owning component fills in later. Wherever a text has a shadow, the
// shadow's label is made first so that the real text is drawn over it, shifted a little to the
// right and down: {3, 297} against {0, 300}.
engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 size, engine::Vector2 at) {
  engine::Text* text = DC::CreateText(name, parent, "", size);
  text->GetComponent<engine::RectTransform>()->SetAnchoredPosition(at);
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->fontSize = 36;
  // Labels never take a touch from the buttons under them.
  text->raycastTarget = false;
  return text;
}

namespace theme = vta::theme;

// A button of the quiz with its own text and shadow: the theme's rounded fill, its texts on it.
void ThemeTextButton(engine::Button& button, theme::ButtonStyle style) {
  if (auto* image = button.GetComponent<engine::Image>()) {
    theme::Rounded(*image);
    image->color = theme::Fill(style);
  }
  // Restyles the texts that exist at this moment, inactive ones included, so the labels have to be
  // created before this call. A shadow is recognised by "Shadow" in its object's name:
  // "TextShadow" turns clear, while "Text" and "Answer" get the style's text colour.
  for (engine::Text* text : button.Object().GetComponentsInChildren<engine::Text>(true)) {
    // The theme's filled buttons need no shadow under their text.
    const bool shadow = text->Object().Name().find("Shadow") != std::string::npos;
    theme::Style(*text, theme::type::Button, shadow ? engine::Color::Clear() : theme::OnColor(style));
  }
}

// A panel of the quiz: the theme's rounded card.
void ThemePanel(engine::Image& panel) {
  theme::Rounded(panel);
  panel.color = theme::palette::Card;
}

struct Ui {
  engine::Transform* canvas = nullptr;
  PlanetMascotRenderer* mascot = nullptr;
};


// In world units. The clouds, the north marker and the waypoint positions follow from this radius,
// but the stop cubes, the ribbon's width and the vehicle's boxes have fixed sizes and would look
// larger or smaller beside a globe of another size.
constexpr float kGlobeRadius = 5.0f;
// Distance of the view behind the rig, which rides on the globe's surface.
constexpr float kViewDistance = 12.0f;

// A blended material in one colour, for see-through things (solid ones take engine::Material::Solid).
std::shared_ptr<engine::Material> Colored(engine::Color c) {
  auto m = std::make_shared<engine::Material>();
  m->SetMainColor(c);
  return m;
}

engine::SceneObject* Shape(engine::Scene& scene, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material, engine::Transform* parent = nullptr) {
  // Without a parent the object becomes a root of the scene; with one it is created beneath it and
  // its local position counts from there.
  engine::SceneObject* o = parent ? engine::SceneObject::Create(name, parent) : scene.CreateObject(name);
  o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return o;
}

// A thin ribbon over the route's waypoints, lifted a little above the surface. Its u runs from 0 at the
// route's first waypoint to 1 at its last, by distance, as the route display counts the travelled part.
std::shared_ptr<engine::Mesh> RouteMesh(const PlanetDataContainer& route) {
  // Reads the waypoints' world positions, not their coordinates, so BuildGlobe has to work those
  // out first.
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Route";
  float total = 0;
  // The whole length is needed before the first vertex is made, since each u is a share of it.
  for (const PlanetRouteSegmentData& segment : route.PlanetRoute) total += RouteRenderer::GetSegmentDistance(segment.Waypoints);
  float along = 0;
  for (const PlanetRouteSegmentData& segment : route.PlanetRoute) {
    for (size_t i = 1; i < segment.Waypoints.size(); ++i) {
      // Scaling from the globe's centre lifts the ribbon: a point at radius 5 moves to 5.05, so
      // the surface does not hide it.
      const engine::Vector3 a = segment.Waypoints[i - 1].Position * 1.01f;
      const engine::Vector3 b = segment.Waypoints[i].Position * 1.01f;
      // The cross product is at right angles to both the direction of travel and the outward
      // direction, so the ribbon lies flat on the globe. Each side is 0.04 away from the middle,
      // which makes it 0.08 wide.
      const engine::Vector3 side = engine::Vector3::Cross(b - a, a).Normalized() * 0.04f;
      const float u0 = total > 0 ? along / total : 0;
      // Moved on between u0 and u1, so the next piece of the segment starts at the u where this
      // one ends. With a total of 20, a piece from 5 to 6 runs from u 0.25 to 0.3. The distance is
      // taken between the unlifted positions.
      along += engine::Vector3::Distance(segment.Waypoints[i - 1].Position, segment.Waypoints[i].Position);
      const float u1 = total > 0 ? along / total : 0;
      // Each piece adds four vertices of its own, so its two triangles count from here; for the
      // second piece base is 4 and the triangles are 4, 5, 6 and 4, 6, 7.
      const int base = static_cast<int>(mesh->vertices.size());
      mesh->vertices.insert(mesh->vertices.end(), {a - side, a + side, b + side, b - side});
      mesh->uv.insert(mesh->uv.end(), {{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}});
      mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  return mesh;
}

// The route line: the travelled stretch (from "_RouteStart", "_RouteLength" of the route, wrapping past
// its end) bright and solid, the rest a faint dashed line.
constexpr const char* kRouteShader = R"(
uniform vec4 _Color;
uniform vec4 _CompletedColor;
uniform float _RouteStart;
uniform float _RouteLength;
void main() {
  float d = fract(v_uv.x - _RouteStart + 1.0);
  if (_RouteLength > 0.0 && d <= _RouteLength) {
    fragColor = _CompletedColor;
  } else {
    float dash = step(0.5, fract(v_uv.x * 180.0));
    fragColor = vec4(_Color.rgb, _Color.a * (0.35 + 0.65 * dash));
  }
}
)";

void RegisterRouteShader() {
  // Building the scene again finds the shader in place and leaves it alone.
  if (engine::Shader::Exists("Route")) return;
  engine::ShaderDesc route;
  // The fragment code measures how far a point lies past the start, wrapping round at 1. With
  // start 0.9 and length 0.3, u = 0.1 gives 0.2 and counts as travelled, while u = 0.5 gives 0.6
  // and is dashed.
  route.fragment = kRouteShader;
  // In the untravelled part half of each of the 180 dash cycles keeps this alpha of 0.6 and the
  // other half falls to 0.6 * 0.35 = 0.21.
  route.defaultColors["_Color"] = engine::Color(1, 1, 1, 0.6f);
  route.defaultColors["_CompletedColor"] = vta::theme::palette::Sun;
  route.defaultFloats["_RouteStart"] = 0;
  // A length of 0 means nothing travelled: the shader tests for more than 0, so even the point at
  // the start stays dashed until a length is set.
  route.defaultFloats["_RouteLength"] = 0;
  engine::Shader::Register("Route", route);
}

// One of the vehicle's looks: a few boxes under the vehicle, each (centre, size, colour).
struct Box {
  engine::Vector3 centre, size;
  engine::Color color;
};
void BuildLook(engine::Scene& scene, engine::Transform& vehicle, const std::string& name, const std::vector<Box>& boxes) {
  // The look's name is the key to it: the clips in VehicleAnimator switch the children "Car",
  // "Boat" and "Airplane" on and off by these names.
  engine::SceneObject* look = engine::SceneObject::Create(name, &vehicle);
  for (size_t i = 0; i < boxes.size(); ++i) {
    engine::SceneObject* part = Shape(scene, name + "Part" + std::to_string(i), engine::Mesh::Cube(boxes[i].size),
                                      engine::Material::Solid(boxes[i].color), &look->GetTransform());
    part->GetTransform().SetLocalPosition(boxes[i].centre);
  }
}

// The vehicle's animator shows the look of the trigger last set: car, boat or plane.
engine::Animator* VehicleAnimator(engine::SceneObject& vehicle) {
  auto controller = std::make_shared<engine::AnimatorController>("Vehicle");
  for (const char* trigger : {VehicleController::ANIM_CAR_PARAM, VehicleController::ANIM_BOAT_PARAM,
                              VehicleController::ANIM_AIRPLANE_PARAM})
    controller->AddParameter(trigger, P::Trigger);
  controller->AddParameter(VehicleController::ANIM_MOTION_PARAM, P::Bool);
  controller->AddParameter(VehicleController::ANIM_SPEED_PARAM, P::Float);
  const std::pair<const char*, const char*> looks[] = {{"Car", VehicleController::ANIM_CAR_PARAM},
                                                       {"Boat", VehicleController::ANIM_BOAT_PARAM},
                                                       {"Airplane", VehicleController::ANIM_AIRPLANE_PARAM}};
  for (const auto& [state, trigger] : looks) {
    auto clip = std::make_shared<engine::AnimationClip>(state, 0.25f, true);
    // Each clip sets all three looks, not just its own, so exactly one shows whichever came
    // before: "Boat" writes Car 0, Boat 1, Airplane 0.
    for (const auto& [other, unused] : looks)
      clip->SetCurve(other, engine::AnimatedProperty::Active,
                     engine::AnimationCurve::Constant(0, 0.25f, std::string(other) == state ? 1.0f : 0.0f));
    controller->AddState(state, clip);
    // Leaving from any state lets the vehicle change straight from one look to another without a
    // transition for each pair.
    controller->AddAnyStateTransition(state).When(engine::AnimatorConditionMode::If, trigger);
  }
  // The look before a trigger has been set.
  controller->SetDefaultState("Car");
  return vehicle.AddComponent<engine::Animator>(controller);
}

// What later builders need from BuildGlobe: the planet gets its music from BuildPresentation, the
// camera gets the mascot's animator, and the continue panel works on the camera's animator. The
// pointers own nothing; the objects belong to the scene.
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
  // The globe wears the world map: the sphere's u and v follow longitude and latitude as the quiz places
  // its stops.
  auto earth = std::make_shared<engine::Material>("Standard");
  earth->SetMainTexture(WorldMapTexture());
  engine::SceneObject* sphere = Shape(scene, "Globe", engine::Mesh::Sphere(kGlobeRadius, 72, 36), earth);
  engine::SceneObject* north = scene.CreateObject("NorthPole");
  north->GetTransform().SetPosition({0, kGlobeRadius * 3, 0});
  auto* planet = sphere->AddComponent<PlanetRenderer>();
  planet->m_PlanetTransform = &sphere->GetTransform();
  planet->m_MasterEffects = sphere->AddComponent<MasterEffectsController>();
  planet->GetPlanetBounds();
  globe.planet = planet;

  // The route's waypoints take their world positions on this globe.
  for (PlanetRouteSegmentData& segment : store.PlanetSaveData.PlanetRoute) {
    // Writes into the store's own route, over whatever Position and Normal the file held. The
    // normal is computed from the position set just before it, and the ribbon built further down
    // reads these positions, so this loop has to come first.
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
  // Gives the drag area something for a touch to hit although nothing of it is seen; unlike the
  // purely decorative images, it keeps its raycast target on.
  engine::Image* catcher = dragArea->Object().AddComponent<engine::Image>();
  catcher->color = engine::Color::Clear();
  // Starts off, so drags do nothing until the area is switched on.
  dragArea->Object().SetActive(false);

  // Three nested objects: the rig carries the controller, the correction under it is a separate
  // transform handed to that controller, and the camera hangs 12 units back on the correction's z
  // axis. Turning either parent swings the camera round the rig's position at that distance.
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

  // The vehicle: a car, a boat and a plane of boxes, forward along z, up along y.
  engine::SceneObject* vehicleObject = scene.CreateObject("Vehicle");
  namespace palette = vta::theme::palette;
  const engine::Color tyre{0.15f, 0.15f, 0.18f}, glass{0.75f, 0.9f, 1.0f}, wood{0.55f, 0.35f, 0.2f};
  // Local units, small beside the globe's radius of 5. Parts are centred a little above the
  // vehicle's origin: the car's body, 0.06 high at y 0.04, reaches from 0.01 to 0.07, and the
  // tyres reach down to -0.01.
  BuildLook(scene, vehicleObject->GetTransform(), "Car",
            {{{0, 0.04f, 0}, {0.16f, 0.06f, 0.28f}, palette::Coral},
             {{0, 0.09f, -0.02f}, {0.13f, 0.05f, 0.13f}, glass},
             {{0.085f, 0.015f, 0.09f}, {0.03f, 0.05f, 0.05f}, tyre},
             {{-0.085f, 0.015f, 0.09f}, {0.03f, 0.05f, 0.05f}, tyre},
             {{0.085f, 0.015f, -0.09f}, {0.03f, 0.05f, 0.05f}, tyre},
             {{-0.085f, 0.015f, -0.09f}, {0.03f, 0.05f, 0.05f}, tyre}});
  BuildLook(scene, vehicleObject->GetTransform(), "Boat",
            {{{0, 0.03f, 0}, {0.14f, 0.05f, 0.3f}, wood},
             {{0, 0.06f, 0.13f}, {0.09f, 0.03f, 0.06f}, wood},
             {{0, 0.15f, 0}, {0.01f, 0.16f, 0.02f}, tyre},
             {{0.0f, 0.14f, -0.05f}, {0.005f, 0.13f, 0.1f}, palette::Card}});
  BuildLook(scene, vehicleObject->GetTransform(), "Airplane",
            {{{0, 0.05f, 0}, {0.06f, 0.06f, 0.32f}, palette::Card},
             {{0, 0.05f, 0.02f}, {0.4f, 0.015f, 0.08f}, palette::Ocean},
             {{0, 0.05f, -0.13f}, {0.14f, 0.012f, 0.05f}, palette::Ocean},
             {{0, 0.09f, -0.14f}, {0.012f, 0.07f, 0.05f}, palette::Coral},
             {{0, 0.06f, 0.15f}, {0.04f, 0.03f, 0.03f}, glass}});
  auto* vehicle = vehicleObject->AddComponent<VehicleController>();
  vehicle->m_Animator = VehicleAnimator(*vehicleObject);
  auto* engineSound = vehicleObject->AddComponent<engine::AudioSource>();
  // One looping source serves all three looks. It is given no clip here, so it is silent until one
  // of the clips below is put on it.
  engineSound->playOnAwake = false;
  engineSound->loop = true;
  vehicle->m_AudioSource = engineSound;
  vehicle->m_CarAudioClip = PlanetSounds::Glide("Car", 110, 110, 1.0f, 0.25f, 6);
  vehicle->m_BoatAudioClip = PlanetSounds::Glide("Boat", 90, 90, 1.0f, 0.25f, 1.5f);
  vehicle->m_AirPlaneAudioClip = PlanetSounds::Glide("Airplane", 180, 180, 1.0f, 0.2f, 12);
  vehicle->m_ShowVehicle = PlanetSounds::Tune("ShowVehicle", {12, 19}, 0.1f);
  vehicle->m_CameraController = controller;
  vehicle->m_PlanetRenderer = planet;
  // Vehicle and camera controller point at each other, so one of the links can be set only now
  // that both exist; the route renderer is handed to the vehicle later for the same reason.
  controller->m_Target = &vehicleObject->GetTransform();

  // Registered before the material below asks for "Route" by name.
  RegisterRouteShader();
  engine::SceneObject* routeObject =
      Shape(scene, "Route", RouteMesh(store.PlanetSaveData), std::make_shared<engine::Material>("Route"));
  auto* route = routeObject->AddComponent<RouteRenderer>();
  route->m_RouteRenderer = routeObject->GetComponent<engine::MeshRenderer>();
  engine::SceneObject* stops = scene.CreateObject("RouteStops");
  route->m_RouteStopsContainer = &stops->GetTransform();
  for (const PlanetRouteSegmentData& segment : store.PlanetSaveData.PlanetRoute) {
    engine::SceneObject* marker = engine::SceneObject::Create("Stop" + std::to_string(segment.Id), &stops->GetTransform());
    // One marker for each segment, at the stop where it starts, so a route of ten segments has ten
    // markers. The second argument raises the marker by 0.02 above the surface.
    marker->GetTransform().SetPosition(planet->ConvertGeoPositionToWorld(segment.PointA, 0.02f));
    auto* stop = marker->AddComponent<PlanetStopRenderer>();
    // Ties the marker to its segment, which it needs to tell whether its stop has been passed.
    stop->SegmentId = segment.Id;
    stop->Completed = Shape(scene, "Completed", engine::Mesh::Cube({0.12f, 0.12f, 0.12f}), engine::Material::Solid(vta::theme::palette::Sun), &marker->GetTransform());
    stop->NotCompleted = Shape(scene, "NotCompleted", engine::Mesh::Cube({0.12f, 0.12f, 0.12f}), engine::Material::Solid(vta::theme::palette::Card), &marker->GetTransform());
    // Both cubes were just created in the same place, so the marker is put into one definite state
    // at once.
    stop->SetCompleted(false);
  }
  vehicle->m_RouteRenderer = route;

  // Clouds that lean with the device.
  engine::SceneObject* clouds = Shape(scene, "Clouds", engine::Mesh::Sphere(kGlobeRadius * 1.05f, 16, 8), Colored({1, 1, 1, 0.15f}));
  // The clouds are a root object of their own, so leaning them leaves the globe, the route and the
  // stops in place. At 5 * 1.05 = 5.25 their shell lies outside the ribbon at 5.05.
  clouds->AddComponent<engine::GyroRotation>();
  return globe;
}

// The presentation around the globe: music, fonts, progress bar and continent banner.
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
  // The planet is built before the music exists, so it gets this link here; that is what the
  // planet parameter is for.
  planet->m_MusicRenderer = music;

  engine::RectTransform* bar = DC::CreateRect("Progress", canvas, {600, 40}, {0, 480});
  auto* progress = bar->Object().AddComponent<WorldProgressionRenderer>();
  progress->m_ParentRectTransform = bar;
  // The bar: a pale rounded track with the route still to go drawn along its middle, filled from the
  // right end by the share not yet travelled, and the stretch travelled from the left end, a pill in the
  // sun's colour; the percentage reads on both.
  engine::Image* track = DC::CreateImage("Track", &bar->GetTransform(), {600, 40});
  theme::Rounded(*track, 20);
  track->color = theme::palette::Card;
  track->raycastTarget = false;
  engine::Image* fill = DC::CreateImage("Fill", &bar->GetTransform(), {560, 8});
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  fill->fillOrigin = 1;
  fill->color = theme::palette::Sky;
  fill->raycastTarget = false;
  progress->m_ProgressImage = fill;
  engine::Image* travelled = DC::CreateImage("Travelled", &bar->GetTransform(), {0, 40});
  theme::Rounded(*travelled, 20);
  // Anchored and pivoted at the left middle, the pill starts with no width and grows to the right
  // when its width is set: 150 would cover the left quarter of the 600 wide bar.
  travelled->GetRectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
  travelled->GetRectTransform()->SetPivot({0, 0.5f});
  travelled->color = theme::palette::Sun;
  travelled->raycastTarget = false;
  progress->m_ProgressRouteTransform = travelled->GetRectTransform();
  progress->m_ProgressTextShadow = Label("PercentShadow", &bar->GetTransform(), {200, 40}, {1, -1});
  progress->m_ProgressText = Label("Percent", &bar->GetTransform(), {200, 40}, {0, 0});
  // The bar and its percentage take the touch, a target the size of a finger.
  progress->m_OpenButton = DC::CreateButton("Open", &bar->GetTransform(), {600, 130}, {0, -30});
  // The whole bar takes the touch; the button itself is seen through.
  progress->m_OpenButton->GetComponent<engine::Image>()->color = engine::Color::Clear();
  // It takes taps once the tour's buttons show (before, the welcome pages lie over it).
  progress->m_OpenButton->SetInteractable(false);
  // Styled after Label has set its own size and alignment; the shadow is made fully clear, so just
  // one percentage is seen although the renderer is given both texts.
  if (auto* text = progress->m_ProgressText.Get()) theme::Style(*text, theme::type::Caption, theme::palette::Ink);
  if (auto* shadow = progress->m_ProgressTextShadow.Get()) theme::Style(*shadow, theme::type::Caption, engine::Color::Clear());

  engine::RectTransform* zone = DC::CreateRect("ZoneChange", canvas, {1920, 1080});
  auto* banner = zone->Object().AddComponent<ZoneChangeRenderer>();
  engine::Image* ribbon = DC::CreateImage("Banner", &zone->GetTransform(), {900, 160}, {0, 300});
  ThemePanel(*ribbon);
  banner->m_Container = &ribbon->Object();
  banner->m_NewZoneClip = PlanetSounds::Tune("NewZone", {0, 4, 7, 12}, 0.12f);
  banner->m_ZoneTextShadow = Label("ZoneShadow", &ribbon->GetTransform(), {880, 140}, {3, -3});
  banner->m_ZoneText = Label("Zone", &ribbon->GetTransform(), {880, 140}, {0, 0});
  // Only the ribbon is switched off. The component sits on the full-screen parent, which stays
  // active, so that it can bring the ribbon back; the welcome and continue panels are arranged in
  // the same way.
  ribbon->Object().SetActive(false);
}

// The exit button, the canvas's last child: drawn over every panel (the welcome pages' full-screen touch
// among them), so a tap on it and the back key always reach it.
void BuildExit(engine::Transform* canvas) {
  // A square of 140 centred at (-860, 450) spans -930 to -790 across and 380 to 520 up, which
  // keeps it inside the top left corner of a 1920 by 1080 layout.
  const vta::theme::ThemedButton exit = vta::theme::MakeButton(
      "Exit", *canvas, {.label = "", .icon = "close", .style = vta::theme::ButtonStyle::Close, .size = {140, 140}, .position = {-860, 450}});
  exit.Object().AddComponent<CloseContentButton>();
  exit.Object().AddComponent<engine::BackKey>();
}

// Every text of the quiz's canvas takes the theme's font, or that of the child's language.
void BuildFonts(engine::Transform* canvas) {
  auto* fonts = canvas->Object().AddComponent<PlanetFontHandler>();
  // The true takes in inactive objects as well; without it the welcome, continue and picture
  // parts, which start hidden, would be passed over. A text created after this call is not in the
  // list.
  for (engine::Text* text : canvas->Object().GetComponentsInChildren<engine::Text>(true)) {
    text->font = vta::theme::kFont;
    fonts->m_TextToChange.emplace_back(text);
  }
  // Keyed by language code. Hebrew and Arabic name fonts of their own here; other languages have
  // no entry.
  fonts->m_FontHub["he"] = "Noto Sans Hebrew";
  fonts->m_FontHub["ar"] = "Noto Sans Arabic";
}

// A picture keeps its sprite's proportions inside its frame.
void KeepAspect(engine::Image& image) {
  // Fitting works against the parent's size, so each picture is put into a container of its own,
  // such as the 360 by 240 one in the question panel, and not straight onto the card.
  image.Object().AddComponent<engine::AspectRatioFitter>()->SetAspectMode(engine::AspectRatioFitter::AspectMode::FitInParent);
  image.Object().AddComponent<AutoAspectRatioFitter>();
}

// The mascot's picture: a little round space traveller with a helmet, drawn in code.
std::shared_ptr<engine::Sprite> MascotSprite() {
  constexpr int kSize = 128;
  auto texture = std::make_shared<engine::Texture2D>(kSize, kSize);
  const engine::Color32 clear(0, 0, 0, 0), helmet(200, 230, 250, 150), body(120, 200, 110, 255), cheek(240, 150, 150, 255),
      eye(40, 35, 60, 255), shine(255, 255, 255, 255), antenna(255, 200, 60, 255);
  // Tests whether a point lies in a disc, comparing squares so that no root is needed; a point
  // exactly on the edge counts as inside.
  auto in = [](float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      // Later tests win, so the drawing runs from back to front. Pixel (51, 63) is in turn helmet,
      // body and eye, and ends as shine. Colours replace each other instead of blending, so the
      // half-clear helmet remains only as a rim around the body.
      engine::Color32 c = clear;
      if (in(fx, fy, 64, 58, 54)) c = helmet;
      if (in(fx, fy, 64, 52, 40)) c = body;
      if (in(fx, fy, 48, 60, 9) || in(fx, fy, 80, 60, 9)) c = eye;
      if (in(fx, fy, 51, 63, 3) || in(fx, fy, 83, 63, 3)) c = shine;
      if (in(fx, fy, 38, 44, 6) || in(fx, fy, 90, 44, 6)) c = cheek;
      // The smile: a lower arc.
      const float d = std::sqrt((fx - 64) * (fx - 64) + (fy - 46) * (fy - 46));
      // A ring around (64, 46) between radius 14 and 19, cut off at y 42 so that just its lower
      // part is left: (64, 30) is 16 away and drawn, while (64, 62), equally far, is too high.
      if (fy < 42 && d > 14 && d < 19) c = eye;
      if (std::fabs(fx - 64) < 2 && fy > 92 && fy < 112) c = antenna;
      if (in(fx, fy, 64, 116, 7)) c = antenna;
      texture->SetPixel32(x, y, c);
    }
  texture->Apply();
  return engine::Sprite::Create(texture);
}

// The mascot's moves about where it stands: it bobs while idle, squashes and stretches while it talks,
// leaps and lands on a jump, squints on a blink, rocks side to side on a wave and leans over, breathing
// slowly, while it sleeps.
std::shared_ptr<engine::AnimatorController> MascotAnimation(engine::Vector2 home) {
  using engine::AnimatedProperty;
  using Mode = engine::AnimatorConditionMode;
  // One row of the table below. The rise is measured from the mascot's resting height, the scales
  // are factors, and the tilt is in degrees; a list with a single key holds that value for the
  // whole move.
  struct Move {
    const char* state;
    float length;
    bool loop;
    std::vector<std::pair<float, float>> rise, scaleX, scaleY, tilt;  // (time, value) keys
  };
  // In the jump the rise peaks at 90 after 0.3 seconds and is back at 0 after 0.6; the squash to
  // 1.1 wide and 0.88 high follows at 0.65, as the mascot lands, with a small bounce of 6 at 0.7.
  const Move moves[] = {
      {"Mascot_idle", 2.0f, true, {{0, 0}, {1, 8}, {2, 0}}, {{0, 1}}, {{0, 1}}, {{0, 0}}},
      {"Mascot_talk", 0.4f, true, {{0, 0}}, {{0, 1}, {0.2f, 0.96f}, {0.4f, 1}}, {{0, 1}, {0.2f, 1.07f}, {0.4f, 1}}, {{0, 0}}},
      {PlanetMascotRenderer::JumpStateName, 0.8f, false, {{0, 0}, {0.3f, 90}, {0.6f, 0}, {0.7f, 6}, {0.8f, 0}},
       {{0, 1}, {0.6f, 1}, {0.65f, 1.1f}, {0.8f, 1}}, {{0, 1}, {0.6f, 1}, {0.65f, 0.88f}, {0.8f, 1}}, {{0, 0}}},
      {"Mascot_blink", 0.35f, false, {{0, 0}}, {{0, 1}, {0.17f, 1.05f}, {0.35f, 1}}, {{0, 1}, {0.17f, 0.85f}, {0.35f, 1}}, {{0, 0}}},
      {"Mascot_wave", 1.5f, false, {{0, 0}}, {{0, 1}}, {{0, 1}}, {{0, 0}, {0.375f, 12}, {0.75f, -12}, {1.125f, 12}, {1.5f, 0}}},
      {"Mascot_sleep", 3.0f, true, {{0, -12}}, {{0, 1}, {1.5f, 1.04f}, {3, 1}}, {{0, 1}, {1.5f, 1.04f}, {3, 1}}, {{0, 14}}},
  };
  auto curve = [](const std::vector<std::pair<float, float>>& points, float offset) {
    engine::AnimationCurve c;
    // The offset turns a relative key into a position: with a resting height of -380, the jump's
    // 90 becomes -290. Scales and tilt pass 0 and stay as written.
    for (auto [t, v] : points) c.AddKey(t, v + offset);
    return c;
  };
  auto controller = std::make_shared<engine::AnimatorController>("Mascot");
  for (const char* b : {"Talk", "Sleep", "Standby"}) controller->AddParameter(b, P::Bool);
  for (const char* t : {"Jump", "Wave", "Blink"}) controller->AddParameter(t, P::Trigger);
  for (const Move& m : moves) {
    auto clip = std::make_shared<engine::AnimationClip>(m.state, m.length, m.loop);
    // Each clip writes the same five properties, even those it holds still. Otherwise a move would
    // leave its pose behind: the tilt of 14 from sleeping would stay on when idle takes over.
    clip->SetCurve("", AnimatedProperty::LocalPositionX, curve({{0, 0}}, home.x));
    clip->SetCurve("", AnimatedProperty::LocalPositionY, curve(m.rise, home.y));
    clip->SetCurve("", AnimatedProperty::LocalScaleX, curve(m.scaleX, 0));
    clip->SetCurve("", AnimatedProperty::LocalScaleY, curve(m.scaleY, 0));
    clip->SetCurve("", AnimatedProperty::LocalEulerZ, curve(m.tilt, 0));
    controller->AddState(m.state, clip);
  }
  controller->SetDefaultState("Mascot_idle");
  auto& states = controller->Layers()[0].stateMachine;
  // A jump can break into whatever is playing, while talking, sleeping, blinking and waving start
  // from idle alone.
  controller->AddAnyStateTransition(PlanetMascotRenderer::JumpStateName).When(Mode::If, "Jump");
  engine::AnimatorState& idle = *states.FindState("Mascot_idle");
  idle.AddTransition("Mascot_talk").When(Mode::If, "Talk");
  // Talking and sleeping last as long as their bool is set. After a jump the mascot passes through
  // idle and goes back to talking if "Talk" is still on.
  states.FindState("Mascot_talk")->AddTransition("Mascot_idle").When(Mode::IfNot, "Talk");
  idle.AddTransition("Mascot_sleep").When(Mode::If, "Sleep");
  states.FindState("Mascot_sleep")->AddTransition("Mascot_idle").When(Mode::IfNot, "Sleep");
  idle.AddTransition("Mascot_blink").When(Mode::If, "Blink");
  idle.AddTransition("Mascot_wave").When(Mode::If, "Wave");
  // These moves play once, so they return to idle with no parameter to wait for.
  for (const char* once : {PlanetMascotRenderer::JumpStateName, "Mascot_blink", "Mascot_wave"})
    states.FindState(once)->AddTransition("Mascot_idle", true);
  return controller;
}

PlanetMascotRenderer* BuildMascot(engine::Transform* canvas) {
  engine::Image* image = DC::CreateImage("Mascot", canvas, {220, 220}, {-800, -380});
  image->sprite = MascotSprite();
  image->raycastTarget = false;
  engine::SceneObject& object = image->Object();
  // The resting place is read back from the image, so moving the mascot means changing its
  // position above and nowhere else.
  auto* animator = object.AddComponent<engine::Animator>(MascotAnimation(image->GetRectTransform()->AnchoredPosition()));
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

// An answer button's looks. Idle: the usual fill. Chosen, by the button's own press: right turns it green
// with a tick and a little pop, wrong red with a cross and a flinch; the white answer keeps 4.5:1 on
// each. "Disabled" (the right answer was chosen elsewhere) shrinks it away. "Correct" says which sign a
// press shows; the button's own tint is off, so a button never greys its answer out.
engine::Animator* AnswerAnimator(engine::Button& button) {
  using engine::AnimatedProperty;
  using engine::AnimationCurve;
  // The clips below set the button's colour themselves, and a tint transition would work on the
  // same image.
  button.transition = engine::Selectable::Transition::None;
  engine::Transform& root = button.GetTransform();
  // The discs' names are used again by the clips below to show and hide them. Centred at (170, 44)
  // on a button of 400 by 130, each sits on the upper right corner and reaches a little past the
  // edge.
  for (const auto& [name, icon, colour] : {std::tuple{"Right", "check", theme::palette::Leaf}, {"Wrong", "close", theme::palette::Coral}}) {
    engine::Image* disc = DC::CreateImage(name, &root, {84, 84}, {170, 44});
    disc->sprite = theme::DiscSprite();
    disc->color = colour;
    // A tap on the sign goes through to the button under it.
    disc->raycastTarget = false;
    theme::IconImage("Icon", disc->GetTransform(), icon, 56);
    disc->Object().SetActive(false);
  }
  auto look = [](const char* name, float length, bool loop, engine::Color fill, float right, float wrong,
                 AnimationCurve scale) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
    // The fill is set by a function instead of an animated property. It is captured by value
    // because the clip goes on using it long after this builder has returned.
    clip->SetCurve("", [fill](engine::SceneObject& o, float) {
      if (auto* image = o.GetComponent<engine::Image>()) image->color = fill;
    }, AnimationCurve::Constant(0, length, 1));
    // Each look states both signs, so changing from one look to another cannot leave an old sign
    // showing.
    clip->SetCurve("Right", AnimatedProperty::Active, AnimationCurve::Constant(0, length, right));
    clip->SetCurve("Wrong", AnimatedProperty::Active, AnimationCurve::Constant(0, length, wrong));
    clip->SetCurve("", AnimatedProperty::LocalScaleX, scale);
    clip->SetCurve("", AnimatedProperty::LocalScaleY, scale);
    return clip;
  };
  auto keys = [](std::initializer_list<std::pair<float, float>> points) {
    AnimationCurve curve;
    for (auto [t, v] : points) curve.AddKey(t, v);
    return curve;
  };
  const engine::Color usual = theme::Fill(theme::ButtonStyle::Primary);
  auto controller = std::make_shared<engine::AnimatorController>("Answer");
  for (const auto& [parameter, type] : {std::pair{"Correct", P::Bool}, {"Interactable", P::Bool}, {"Disabled", P::Trigger}, {"Chosen", P::Trigger}})
    controller->AddParameter(parameter, type);
  auto& idle = controller->AddState("Idle", look("Idle", 1, true, usual, 0, 0, AnimationCurve::Constant(0, 1, 1)));
  // The pop: up to 1.12 of its size after 0.15 seconds and back to 1 at the end. The wrong answer
  // does the opposite, shrinking to 0.9 after 0.1 seconds.
  controller->AddState("Right", look("Right", 0.4f, false, theme::palette::Leaf, 1, 0, keys({{0, 1}, {0.15f, 1.12f}, {0.4f, 1}})));
  auto& wrong = controller->AddState("Wrong", look("Wrong", 0.3f, false, theme::palette::Coral, 0, 1, keys({{0, 1}, {0.1f, 0.9f}, {0.3f, 1}})));
  // Ends at scale 0, which takes the button out of sight without deactivating its object.
  controller->AddState("Gone", look("Gone", 0.3f, false, usual, 0, 0, keys({{0, 1}, {0.3f, 0}})));
  controller->SetDefaultState("Idle");
  // "Correct" has to be set before the press, since the press sets "Chosen" alone. The two
  // transitions ask for opposite values of "Correct", so one press can lead to just one of them.
  idle.AddTransition("Right").When(engine::AnimatorConditionMode::If, "Chosen").When(engine::AnimatorConditionMode::If, "Correct");
  idle.AddTransition("Wrong").When(engine::AnimatorConditionMode::If, "Chosen").When(engine::AnimatorConditionMode::IfNot, "Correct");
  // Leaves out "Right": the answer that was chosen correctly stays on show while idle and wrong
  // ones shrink away.
  for (engine::AnimatorState* from : {&idle, &wrong}) from->AddTransition("Gone").When(engine::AnimatorConditionMode::If, "Disabled");
  auto* animator = button.Object().AddComponent<engine::Animator>(controller);
  // The animator is on the button's own object, so the captured pointer belongs to the same object
  // as the listener.
  button.onClick.AddListener([animator] { animator->SetTrigger("Chosen"); });
  return animator;
}

// Shown a moment after a right answer: a tick in a green disc among stars.
void BuildSuccess(engine::Transform& panel) {
  engine::RectTransform* success = DC::CreateRect("Success", &panel, {600, 600});
  engine::Image* disc = DC::CreateImage("Disc", &success->GetTransform(), {300, 300});
  disc->sprite = theme::DiscSprite();
  disc->color = theme::palette::Leaf;
  disc->raycastTarget = false;
  theme::IconImage("Tick", disc->GetTransform(), "check", 200);
  for (int i = 0; i < 6; ++i) {
    // Six stars 60 degrees apart, turned by 0.5 radians (about 29 degrees) so that none sits
    // exactly to the right. The first lands near (202, 110). At 230 from the centre they clear the
    // disc's radius of 150, and with a size of 80 they stay within the 600 square.
    const float a = 6.2831855f * static_cast<float>(i) / 6.0f + 0.5f;
    theme::IconImage("Star" + std::to_string(i), success->GetTransform(), "star", 80,
                     {230 * std::cos(a), 230 * std::sin(a)}, theme::palette::Sun);
  }
  // Inactive until the question panel's renderer, which gets this object as m_SuccessEffect, shows
  // it.
  success->Object().SetActive(false);
}

void BuildQuestionPanel(engine::Transform* canvas, PlanetMascotRenderer* mascot, PlanetFlagLoader* flags) {
  engine::Button* questionButton = DC::CreateButton("QuestionButton", canvas, {200, 200}, {780, -360}, "");
  theme::StyleButton(*questionButton, theme::ButtonStyle::Sun, "question");
  auto* questionButtonRenderer = questionButton->Object().AddComponent<QuestionButtonRenderer>();
  questionButtonRenderer->m_Button = questionButton;
  questionButtonRenderer->m_ClickClip = PlanetSounds::Tune("Click", {24}, 0.05f);

  engine::RectTransform* holder = DC::CreateRect("QuestionPanel", canvas, {1400, 900});
  auto* renderer = holder->Object().AddComponent<QuestionRenderer>();
  // Added to the holder, whose child "Content" is made on the next line; the renderer is on the
  // holder too and so stays active while the panel is hidden.
  renderer->m_Animator = AddShowingAnimator(holder->Object(), "QuestionPanel", "Question", "Content", {{"Answers", P::Bool}});
  engine::Image* panel = DC::CreateImage("Content", &holder->GetTransform(), {1400, 900});
  panel->raycastTarget = false;
  ThemePanel(*panel);
  renderer->m_QuestionTextShadow = Label("QuestionShadow", &panel->GetTransform(), {1200, 160}, {3, 297});
  renderer->m_QuestionText = Label("Question", &panel->GetTransform(), {1200, 160}, {0, 300});
  engine::RectTransform* pictureContainer = DC::CreateRect("PictureContainer", &panel->GetTransform(), {360, 240}, {0, 60});
  renderer->m_PictureContainer = &pictureContainer->Object();
  renderer->m_Picture = DC::CreateImage("Picture", &pictureContainer->GetTransform(), {360, 240});
  KeepAspect(*renderer->m_Picture);
  // Hidden at first, so a question without a picture shows no empty frame.
  pictureContainer->Object().SetActive(false);
  // Made once and shared by the three answer buttons.
  const auto correct = PlanetSounds::Tune("Correct", {0, 4, 7, 12}, 0.1f);
  const auto wrong = PlanetSounds::Glide("Wrong", 160, 110, 0.35f, 0.4f);
  // Centres at -450, 0 and 450 with a width of 400 leave gaps of 50 and reach from -650 to 650,
  // inside the card's 1400. A fourth answer would need a new layout, and would not be shown
  // without a button here.
  for (int i = 0; i < 3; ++i) {
    engine::Button* button =
        DC::CreateButton("Answer" + std::to_string(i), &panel->GetTransform(), {400, 130}, {-450.0f + 450.0f * i, -250});
    engine::SceneObject& object = button->Object();
    auto* answer = object.AddComponent<AnswerRenderer>();
    answer->m_Button = button;
    answer->m_TextShadow = Label("TextShadow", &object.GetTransform(), {380, 100}, {2, -2});
    answer->m_Text = Label("Answer", &object.GetTransform(), {380, 100}, {0, 0});
    // Comes after the labels, which it restyles, and before the animator, whose clips then take
    // charge of the button's fill.
    ThemeTextButton(*button, theme::ButtonStyle::Primary);
    answer->m_Animator = AnswerAnimator(*button);
    answer->m_Mascot = mascot;
    answer->m_CorrectClip = correct;
    answer->m_WrongClip = wrong;
    // No answer can be pressed until the button is enabled.
    button->SetInteractable(false);
    renderer->m_Answers.emplace_back(answer);
  }
  // Made after the answers, so the success picture is drawn over them.
  BuildSuccess(panel->GetTransform());
  // Found by the name that BuildSuccess gives it; the two have to be changed together.
  renderer->m_SuccessEffect = &panel->GetTransform().Find("Success")->Object();
  renderer->m_FlagLoader = flags;
  renderer->m_QuestionClip = PlanetSounds::Tune("Question", {12, 16}, 0.15f);

  // The info button and its scrolling panel.
  engine::RectTransform* info = DC::CreateRect("Info", canvas, {1920, 1080});
  auto* infoRenderer = info->Object().AddComponent<AdditionalInfoRenderer>();
  engine::Button* infoButton = DC::CreateButton("InfoButton", &info->GetTransform(), {140, 140}, {780, 360}, "");
  theme::StyleButton(*infoButton, theme::ButtonStyle::Primary, "info");
  infoRenderer->m_InfoButton = infoButton;
  infoRenderer->m_InfoButtonAnimator = AddAnimator(infoButton->Object(), "InfoButton", {{"Panel_ON", P::Bool}});
  // Shown over the question as a dialog: the question dimmed behind a scrim that takes the taps, the card
  // of the text over it (the quiz's exit stays over both).
  engine::RectTransform* infoHolder = DC::CreateRect("InfoPanel", &info->GetTransform(), {1920, 1080});
  // The clip switches "Window", the scrim, and the card is its child, so one flag shows or hides
  // both.
  infoRenderer->m_InfoPanelAnimator = AddShowingAnimator(infoHolder->Object(), "InfoPanel", "Panel_ON", "Window");
  engine::Image* scrim = DC::CreateImage("Window", &infoHolder->GetTransform(), {1920, 1080});
  scrim->color = theme::palette::Scrim;
  engine::Image* infoPanel = DC::CreateImage("Card", &scrim->GetTransform(), {1000, 700});
  ThemePanel(*infoPanel);
  auto* scroll = infoPanel->Object().AddComponent<engine::ScrollRect>();
  // The content is 1200 high in a card of 700, which leaves 500 to scroll, and only up and down.
  engine::RectTransform* content = DC::CreateRect("Content", &infoPanel->GetTransform(), {900, 1200});
  scroll->content = content;
  scroll->horizontal = false;
  infoRenderer->m_ScrollView = scroll;
  engine::RectTransform* infoPictureContainer = DC::CreateRect("InfoPictureContainer", &content->GetTransform(), {300, 200}, {0, 450});
  // This picture lies in the info panel but belongs to the question's renderer, which also holds
  // the flag loader; AdditionalInfoRenderer is given just the text and the controls.
  renderer->m_InfoPictureContainer = &infoPictureContainer->Object();
  renderer->m_InfoPicture = DC::CreateImage("InfoPicture", &infoPictureContainer->GetTransform(), {300, 200});
  KeepAspect(*renderer->m_InfoPicture);
  infoPictureContainer->Object().SetActive(false);
  // The text from under the picture down, clipped to the card as it scrolls.
  infoRenderer->m_InfoText = Label("InfoText", &content->GetTransform(), {880, 900}, {0, -120});
  // Replaces the middle alignment from Label so that long text grows downwards. The text box is
  // 900 high around -120 and starts at 330, which is 20 below the picture's lower edge at 350.
  infoRenderer->m_InfoText->alignment = engine::TextAnchor::UpperCenter;
  infoPanel->Object().AddComponent<engine::RectMask2D>();
  // A child of the card and not of the content, so it stays put while the text scrolls. At (435,
  // 285) with a size of 130 it fits exactly into the top right corner of the 1000 by 700 card.
  infoRenderer->m_CloseButton = DC::CreateButton("CloseButton", &infoPanel->GetTransform(), {130, 130}, {435, 285}, "");
  theme::StyleButton(*infoRenderer->m_CloseButton, theme::ButtonStyle::Close, "close");
  infoRenderer->m_CloseButton->Object().AddComponent<engine::BackKey>();  // back closes the panel before the quiz
}

// The welcome panel's pages: "State" (0, 1 or 2) shows that page's message and its shadow only.
engine::Animator* WelcomeAnimator(engine::SceneObject& root) {
  auto controller = std::make_shared<engine::AnimatorController>("Welcome");
  controller->AddParameter("State", P::Float);
  controller->AddParameter("Info", P::Bool);
  for (int page = 0; page < 3; ++page) {
    auto clip = std::make_shared<engine::AnimationClip>("Page" + std::to_string(page), 0.25f, true);
    // Each page's clip switches all three pairs of texts, so no message of another page stays on.
    // Pages count from 0 but the objects from 1: page 0 shows "Message1" and "MessageShadow1".
    for (int other = 0; other < 3; ++other) {
      const float shown = other == page ? 1.0f : 0.0f;
      for (const char* name : {"Message", "MessageShadow"})
        clip->SetCurve(name + std::to_string(other + 1), engine::AnimatedProperty::Active,
                       engine::AnimationCurve::Constant(0, 0.25f, shown));
    }
    controller->AddState("Page" + std::to_string(page), clip);
  }
  auto& machine = controller->Layers()[0].stateMachine;
  for (int page = 0; page < 2; ++page) {
    // The switch lies halfway between two pages, so the float never has to match exactly. Going
    // from page 0, a State of 1 is over 0.5 and leads to page 1, and not being over 1.5 it stops
    // there; a State of 2 goes on through page 1 to page 2.
    const float between = static_cast<float>(page) + 0.5f;
    machine.FindState("Page" + std::to_string(page))
        ->AddTransition("Page" + std::to_string(page + 1))
        .When(engine::AnimatorConditionMode::Greater, "State", between);
    machine.FindState("Page" + std::to_string(page + 1))
        ->AddTransition("Page" + std::to_string(page))
        .When(engine::AnimatorConditionMode::Less, "State", between);
  }
  controller->SetDefaultState("Page0");
  return root.AddComponent<engine::Animator>(controller);
}

void BuildFramePanels(engine::Transform* canvas, engine::Animator* cameraAnimator) {
  // Welcome pages of a first visit.
  engine::RectTransform* welcome = DC::CreateRect("WelcomePanel", canvas, {1920, 1080});
  auto* intro = welcome->Object().AddComponent<InitialInfoRenderer>();
  engine::RectTransform* root = DC::CreateRect("Root", &welcome->GetTransform(), {1920, 1080});
  intro->m_Root = &root->Object();
  // The animator is on "Root" because its clips look for the messages directly beneath it.
  intro->m_Animator = WelcomeAnimator(root->Object());
  intro->m_Effects = root->Object().AddComponent<MasterEffectsController>();
  intro->m_TouchButton = DC::CreateButton("Touch", &root->GetTransform(), {1920, 1080});
  // The touch area is the whole screen, seen through.
  intro->m_TouchButton->GetComponent<engine::Image>()->color = engine::Color::Clear();
  // The pages' words stand on a card: over the dark sky and the globe they could not be read.
  theme::Panel("Card", root->GetTransform(), {1320, 320}, {0, 100})->raycastTarget = false;
  // The names made here have to match those in WelcomeAnimator, while the arrays count from 0:
  // index 0 holds "Message1". The shadow's centre is 3 to the right and 3 below the text's.
  for (int i = 0; i < 3; ++i) {
    intro->m_TextShadows[static_cast<size_t>(i)] = Label("MessageShadow" + std::to_string(i + 1), &root->GetTransform(), {1200, 300}, {3, 97});
    intro->m_Texts[static_cast<size_t>(i)] = Label("Message" + std::to_string(i + 1), &root->GetTransform(), {1200, 300}, {0, 100});
  }
  // Made after the full-screen touch button, so both arrows lie over it and receive their own
  // taps.
  intro->m_PreviousButton = DC::CreateButton("Previous", &root->GetTransform(), {160, 160}, {-520, -400}, "");
  intro->m_NextButton = DC::CreateButton("Next", &root->GetTransform(), {160, 160}, {520, -400}, "");
  theme::StyleButton(*intro->m_PreviousButton, theme::ButtonStyle::Primary, "previous");
  theme::StyleButton(*intro->m_NextButton, theme::ButtonStyle::Go, "next");
  // The panel's component is on the parent, which remains active and can show the pages when they
  // are wanted.
  root->Object().SetActive(false);

  // The continue button of a saved tour.
  engine::RectTransform* resume = DC::CreateRect("ContinuePanel", canvas, {1920, 1080});
  auto* play = resume->Object().AddComponent<PlanetPlayButtonRenderer>();
  // The camera's animator: zooming in sets "Planet_ON", the continue button clears it.
  play->m_Animator = cameraAnimator;
  engine::Button* continueButton = DC::CreateButton("Root", &resume->GetTransform(), {420, 160}, {0, -200});
  // The button is its own root here: switching the root off takes the button and its labels with
  // it.
  play->m_Root = &continueButton->Object();
  play->m_Button = continueButton;
  play->m_TextShadow = Label("TextShadow", &continueButton->GetTransform(), {400, 140}, {2, -2});
  play->m_Text = Label("Text", &continueButton->GetTransform(), {400, 140}, {0, 0});
  ThemeTextButton(*continueButton, theme::ButtonStyle::Go);
  continueButton->Object().SetActive(false);

  // The finish panel of a completed tour.
  engine::RectTransform* finishHolder = DC::CreateRect("FinishPanel", canvas, {1200, 700});
  auto* end = finishHolder->Object().AddComponent<FinishRestartRenderer>();
  // Shows the child "Content", which is created next, once the bool "Finish" is set.
  end->m_Animator = AddShowingAnimator(finishHolder->Object(), "Finish", "Finish", "Content");
  engine::Image* finish = DC::CreateImage("Content", &finishHolder->GetTransform(), {1200, 700});
  ThemePanel(*finish);
  end->m_FinishTextShadow = Label("FinishShadow", &finish->GetTransform(), {1000, 200}, {3, 147});
  end->m_FinishText = Label("Finish", &finish->GetTransform(), {1000, 200}, {0, 150});
  // Restart and exit are 360 wide at -220 and 220, which leaves 80 between them.
  engine::Button* restart = DC::CreateButton("Restart", &finish->GetTransform(), {360, 140}, {-220, -200});
  end->m_RestartButton = restart;
  end->m_RestartTextShadow = Label("TextShadow", &restart->GetTransform(), {340, 120}, {2, -2});
  end->m_RestartText = Label("Text", &restart->GetTransform(), {340, 120}, {0, 0});
  ThemeTextButton(*restart, theme::ButtonStyle::Go);
  // Has an icon and no words, so it needs no label or shadow and nothing to translate.
  end->m_ExitButton = DC::CreateButton("Exit", &finish->GetTransform(), {360, 140}, {220, -200}, "");
  theme::StyleButton(*end->m_ExitButton, theme::ButtonStyle::Close, "close");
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
  // A copy of the loaded route. BuildGlobe writes the world positions into this one, so code that
  // needs them has to read the store's route. The quiz databases, in contrast, are shared through
  // their pointers.
  store->PlanetSaveData = assets.Route;
  auto* effects = storeObject->AddComponent<engine::AudioSource>();
  effects->playOnAwake = false;
  store->m_AudioSource = effects;
  auto* flags = storeObject->AddComponent<PlanetFlagLoader>();
  flags->Flags = assets.Flags;

  engine::Canvas* canvas = DC::CreateCanvas("PlanetCanvas");
  engine::Transform* ui = &canvas->GetTransform();
  // Comes first on the canvas, so that its drag area ends up behind the panels and buttons added
  // by the calls below.
  Globe globe = BuildGlobe(scene, *store, ui);
  BuildPresentation(scene, ui, globe.planet);
  PlanetMascotRenderer* mascot = BuildMascot(ui);
  // Set here because the camera is built before the mascot exists.
  globe.camera->m_MascotAnimator = mascot->m_MascotAnimator;
  // Gets the mascot and the flag loader from above: each answer button is linked to the mascot,
  // and the question's renderer to the flags.
  BuildQuestionPanel(ui, mascot, flags);
  BuildFramePanels(ui, globe.cameraAnimator);
  BuildExit(ui);
  // Last of the builders, since it collects the texts that are on the canvas when it runs.
  BuildFonts(ui);
  // The quiz's own event system: without it no tap and no back key reaches the canvas.
  if (!engine::EventSystem::Current()) {
    // Made only when none is current, so a scene opened beside a running event system does not add
    // a second one.
    engine::SceneObject* events = scene.CreateObject("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
  }
}

// Hands over the builder as a function under the scene's name, so BuildPlanetScene has to work
// from the scene it is given and nothing else.
void RegisterGeoQuizScenes(engine::SceneRegistry& scenes) { scenes.Register(PlanetSceneName, BuildPlanetScene); }

}  // namespace vta::Planet
