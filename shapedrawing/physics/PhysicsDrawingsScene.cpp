/*
 * Builds the activity's scene in code and registers the builders for what appears later.
 * BuildPhysicsDrawingsScene makes the store first, then cameras, evaluator, drawing manager,
 * pointer body, walls, page and controls, handing each one the references it needs as it goes.
 * Drawings, bursts and explosions are not made there: their builders are registered under template
 * paths, and the scene's components carry those paths. Layers are named before they are looked up
 * by name, which is why several entry points call NameDrawingLayers themselves.
 */
#include "shapedrawing/physics/PhysicsDrawingsScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/LineRenderer.h"
#include "engine/media/drawing/Material.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/BackKey.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerInputModule.h"
#include "shapedrawing/engine/PDDrawingComponents.h"
#include "shapedrawing/engine/PDDrawingManager.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/physics2d/Effector2D.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Theme/Theme.h"
#include "shapedrawing/recognition/PDCollisions.h"
#include "shapedrawing/recognition/PDDrawnClassification.h"
#include "shapedrawing/recognition/PDShapeEvaluator.h"
#include "shapedrawing/physics/PDScreen.h"
#include "shapedrawing/physics/PDSheets.h"
#include "shapedrawing/physics/PDStore.h"

namespace VTPhysicsDrawings {

namespace {

namespace UI = engine::DefaultControls;


// One drawing: a line, a body and both collider kinds (the manager keeps the one it draws with).
void BuildDrawing(engine::SceneObject& root) {
  NameDrawingLayers();
  root.SetLayer(engine::LayerMask::NameToLayer(DrawingLayerName));
  root.AddComponent<engine::LineRenderer>();
  root.AddComponent<engine::Rigidbody2D>();
  root.AddComponent<engine::PolygonCollider2D>();
  root.AddComponent<engine::EdgeCollider2D>();
  root.AddComponent<PDDestroyPath>();
  auto* classification = root.AddComponent<PDDrawnClassification>();
  // These are template paths, not objects; RegisterShapeDrawingScenes registers a burst builder
  // under each of the three.
  classification->ParticleSystems = {BurstTemplatePaths[0], BurstTemplatePaths[1], BurstTemplatePaths[2]};
}

// The burst object goes once its particles have played.
class PDBurstLifetime : public engine::Component {
 public:
  // The particles are emitted at time zero and live 0.6 s, so one second leaves 0.4 s to spare. A
  // startLifetime above 1 would be cut off here.
  void Start() override { engine::Destroy(&Object(), 1.0f); }
};

// A burst of particles in the drawing's colours.
void BuildBurst(engine::SceneObject& root, engine::Color color) {
  auto* particles = root.AddComponent<engine::ParticleSystem>();
  particles->main.loop = false;
  particles->main.duration = 0.6f;
  particles->main.startLifetime = 0.6f;
  particles->main.startSpeed = 4.0f;
  particles->main.startSize = 0.25f;
  particles->main.startColor = color;
  particles->main.playOnAwake = true;
  // With no steady rate, the 40 particles of the single burst at time zero are the whole effect.
  // At speed 4 for 0.6 s they fly about 2.4 units before any scaling.
  particles->emission.rateOverTime = 0;
  particles->emission.bursts = {{0.0f, 40}};
  root.AddComponent<PDBurstLifetime>();
}

void BuildExplosion(engine::SceneObject& root) {
  // The body brings the area effector that PDExplosion turns against gravity in its Start.
  BuildExplosionBody(root);
  root.AddComponent<PDExplosion>();
}

}  // namespace

// Adds up the phase sample by sample, so the pitch glides without jumps in the wave, while the
// volume falls in a straight line from 0.3 towards zero and the sound ends without a click. For
// 300 to 340 Hz over 0.5 s there are 11025 samples; halfway through, t is about 0.5, the pitch 320
// Hz, the phase step about 0.091 radians and the amplitude 0.15.
std::shared_ptr<engine::AudioClip> Sweep(const std::string& name, float fromHz, float toHz, float seconds) {
  constexpr int kRate = 22050;
  const int n = static_cast<int>(seconds * kRate);
  std::vector<float> samples(static_cast<size_t>(n));
  float phase = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    phase += 6.2831855f * (fromHz + (toHz - fromHz) * t) / kRate;
    samples[static_cast<size_t>(i)] = 0.3f * std::sin(phase) * (1.0f - t);
  }
  auto clip = engine::AudioClip::Create(name, n, 1, kRate);
  clip->SetData(samples, 0);
  return clip;
}

engine::Button* BarButton(engine::Transform& root, const std::string& name, engine::Vector2 at, std::string_view icon,
                          vta::theme::ButtonStyle style) {
  namespace theme = vta::theme;
  return theme::MakeButton(name, root, {.label = "", .icon = std::string(icon), .style = style,
                                        .size = {theme::kMinTarget, theme::kMinTarget}, .position = at})
      .button;
}

void Backdrop(engine::Camera& camera) {
  engine::Canvas* canvas = UI::CreateCanvas("BackdropCanvas", -100);
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = &camera;
  // Just short of the far plane: beyond it the backdrop would be clipped, and much nearer it could
  // cover the drawings. A far plane of 1000 would put it at 900.
  canvas->planeDistance = camera.farClipPlane * 0.9f;
  vta::theme::Background(canvas->GetTransform())->raycastTarget = false;
}

void BuildExplosionBody(engine::SceneObject& root) {
  auto* circle = root.AddComponent<engine::CircleCollider2D>();
  // As a trigger the circle blocks nothing; it marks the area in which the two effectors push.
  circle->SetIsTrigger(true);
  circle->SetUsedByEffector(true);
  auto* point = root.AddComponent<engine::PointEffector2D>();
  // The push weakens with distance from the centre. Its strength and the circle's radius are not
  // set here, because PDShapeCollisionDetector::Touch derives them from the sizes of the two
  // drawings that burst.
  point->forceMode = engine::EffectorForceMode2D::InverseLinear;
  auto* area = root.AddComponent<engine::AreaEffector2D>();
  // The angle is measured in world space, which is how PDExplosion::AimAgainstGravity computes it;
  // the object's own rotation then has no effect.
  area->useGlobalAngle = true;
  area->forceMagnitude = 20.0f;
}

namespace {

// A static wall of the play area.
void AddWall(engine::Scene& scene, engine::Transform& parent, const std::string& name, engine::Vector2 centre,
             engine::Vector2 size) {
  // The wall gets no Rigidbody2D, so its collider is static and drawings cannot push it.
  engine::SceneObject* wall = scene.CreateObject(name, &parent);
  wall->GetTransform().SetPosition({centre.x, centre.y, 0});
  wall->AddComponent<engine::BoxCollider2D>()->SetSize(size);
}

}  // namespace

void BuildPhysicsDrawingsScene(engine::Scene& scene) {
  // Must come before the masks and layers below, which turn layer names into numbers.
  NameDrawingLayers();
  // The store first, so it is made before every other component of the scene.
  auto* store = scene.CreateObject("PDStore")->AddComponent<PDStore>();

  // The camera with its intro; drawing starts 0.9 of the way through.
  engine::SceneObject* cameraObject = scene.CreateObject("Main Camera");
  // Camera::Main finds the camera by this tag; the collision code hangs its bursts on that camera.
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // Half the height of the view: it shows y from -5.4 to 5.4 and, on a 16:9 screen, x from -9.6 to
  // 9.6. The walls further down are placed by these numbers, so change them together.
  camera->orthographicSize = 5.4f;
  camera->backgroundColor = engine::Color(0.96f, 0.94f, 0.88f, 1);
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  auto controller = std::make_shared<engine::AnimatorController>("PhysicsDrawingsCamera");
  auto& intro = controller->AddState("Intro", 1.0f);
  intro.AddStateMachineBehaviour<PDIntroAnimNotifier>();
  // Intro is left only after its full second. An exit time below 0.9 would leave the state before
  // the notifier's mark.
  intro.AddTransition("Idle", true).ExitTime(1.0f);
  controller->AddState("Idle", 1.0f, true);
  controller->SetDefaultState("Intro");
  cameraObject->AddComponent<engine::Animator>(controller);

  // The print camera sees only the print layer: drawings show white on black there.
  engine::SceneObject* printObject = scene.CreateObject("PrintCamera");
  printObject->GetTransform().SetPosition({0, 0, -10});
  auto* printCamera = printObject->AddComponent<engine::Camera>();
  printCamera->orthographic = true;
  // Same place and same size as the main camera, so a point has the same position in both
  // pictures.
  printCamera->orthographicSize = camera->orthographicSize;
  printCamera->clearFlags = engine::CameraClearFlags::SolidColor;
  printCamera->backgroundColor = engine::Color::Black();
  // NameToLayer gives a layer's index, while the mask wants its bit: index 8, for example, becomes
  // 256.
  printCamera->cullingMask = 1 << engine::LayerMask::NameToLayer(PrintLayerName);
  printCamera->depth = -10;
  // Takes the screen's size as it is when the scene is built, which gives the print picture the
  // same proportions as the screen.
  printCamera->targetTexture = std::make_shared<engine::RenderTexture>(engine::Screen::Width(), engine::Screen::Height(), 24);
  auto* printer = printObject->AddComponent<PDPrintCamera>();
  printer->MainCamera = camera;
  store->_PrintCamera = printer;
  auto* evaluator = scene.CreateObject("ShapeEvaluator")->AddComponent<PDShapeEvaluator>();
  evaluator->_MainCamera = camera;
  store->_ShapeEvaluator = evaluator;
  store->_ExplosionTemplate = ExplosionTemplatePath;

  // Taps on recognised shapes are read before the drawing manager moves its pointer body to the finger.
  scene.CreateObject("ClickableObjects")->AddComponent<PDClickableObjectsManager>()->_Camera = camera;

  // The drawing manager and the holder of its drawings.
  engine::SceneObject* shapes = scene.CreateObject("ShapesHolder");
  auto* manager = scene.CreateObject("DrawingManager")->AddComponent<PDDrawingManager>();
  // PDStore::CurrentActiveShapes counts this object's children as the drawings on screen, so
  // nothing else should be parented to it.
  manager->ShapesHolder = &shapes->GetTransform();
  manager->Camera = camera;
  manager->Path = DrawingTemplatePath;
  manager->PathMaterial = std::make_shared<engine::Material>("Sprites/Default");
  manager->PhysicsMaterial = std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{"Drawing", 0.6f, 0.1f});
  // The probes see everything but the pointer body and the drawing being drawn.
  manager->LayerMask = engine::LayerMask::kDefaultRaycastLayers & ~(1 << engine::LayerMask::NameToLayer(DrawingLayerName));
  manager->IsPermanent = true;
  store->_DrawingManager = manager;

  // The pointer body: pulled towards the finger, it samples the strokes.
  engine::SceneObject* pointer = scene.CreateObject("MousePointer");
  pointer->SetLayer(engine::LayerMask::NameToLayer(DrawingLayerName));
  auto* pointerBody = pointer->AddComponent<engine::Rigidbody2D>();
  // Without gravity or rotation the pointer body is moved by its joint, and its trigger circle
  // lets it pass through drawings without pushing them.
  pointerBody->SetGravityScale(0);
  pointerBody->SetFreezeRotation(true);
  auto* circle = pointer->AddComponent<engine::CircleCollider2D>();
  circle->SetIsTrigger(true);
  auto* joint = pointer->AddComponent<engine::TargetJoint2D>();
  // Keeps the joint from choosing its own target from the body's position, so the target stays
  // where code puts it.
  joint->autoConfigureTarget = false;
  // The high force limit and the frequency of 20 make a stiff spring, so the body keeps close to a
  // fast finger.
  joint->SetMaxForce(100000);
  joint->SetFrequency(20);
  manager->MousePointer = pointer;
  manager->MousePointerCircleCollider = circle;
  manager->MousePointerTargetJoin = joint;

  // The play area's walls, just outside the camera's view, and the tilt that steers gravity.
  engine::SceneObject* walls = scene.CreateObject("Walls");
  // The inner faces lie on the edge of the view: the floor's centre at -5.9 plus half its height
  // of 1 gives -5.4, and the left wall's -10.1 plus 0.5 gives -9.6. The lengths of 24 and 12 make
  // the walls overlap at the corners, so no drawing can slip out between them.
  AddWall(scene, walls->GetTransform(), "Floor", {0, -5.9f}, {24, 1});
  AddWall(scene, walls->GetTransform(), "Ceiling", {0, 5.9f}, {24, 1});
  AddWall(scene, walls->GetTransform(), "Left", {-10.1f, 0}, {1, 12});
  AddWall(scene, walls->GetTransform(), "Right", {10.1f, 0}, {1, 12});
  walls->AddComponent<PDGyroscopeGravity>();

  // One plain page covering the whole screen.
  engine::SceneObject* sheets = scene.CreateObject("Sheets");
  auto* page = engine::SceneObject::Create("Sheet0", &sheets->GetTransform())->AddComponent<PDSheet>();
  // The same path as the manager's own Path above, since the holder configures the manager from
  // the current page.
  page->DrawObjectTemplate = DrawingTemplatePath;
  page->LineWidth = 0.2f;
  auto* holder = sheets->AddComponent<PDSheetHolder>();
  // The holder's index starts at 0, so this single page is the current one from the beginning.
  holder->_PdSheets.emplace_back(page);
  holder->_PdDrawingManager = manager;

  // The screen: the backdrop, reset and close in the top corners, and the sounds.
  Backdrop(*camera);
  engine::Canvas* ui = UI::CreateCanvas("PhysicsDrawingsCanvas", 10);
  engine::Transform& root = ui->GetTransform();
  // The label of the last recognised shape: the first text of the scene.
  engine::Text* label = UI::CreateText("ShapeLabel", &root, "", {600, 100});
  vta::theme::Style(*label, vta::theme::type::Title);
  label->alignment = engine::TextAnchor::MiddleCenter;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&label->GetTransform())) rect->SetAnchoredPosition({0, 460});
  auto* bar = ui->Object().AddComponent<PDTopLayerRenderer>();
  bar->_ResetBtn = BarButton(root, "ResetButton", {-870, 450}, "paint", vta::theme::ButtonStyle::Sun);
  bar->_CloseBtn = BarButton(root, "CloseButton", {870, 450}, "close", vta::theme::ButtonStyle::Close);
  bar->_CloseBtn->Object().AddComponent<engine::BackKey>();  // back leaves the activity, as the button does
  bar->_TapAudioSource = ui->Object().AddComponent<engine::AudioSource>();
  // Otherwise the tap would sound once as the scene opens.
  bar->_TapAudioSource->playOnAwake = false;
  bar->_TapAudioSource->clip = Sweep("Tap", 900, 700, 0.06f);

  auto* audio = scene.CreateObject("Audio")->AddComponent<PDAudioPlayer>();
  audio->_Draw = Sweep("Draw", 300, 340, 0.5f);
  audio->_Transformation = Sweep("Transformation", 400, 900, 0.35f);
  audio->_Explosion = Sweep("Explosion", 200, 40, 0.5f);
  audio->_AudioSource = audio->Object().AddComponent<engine::AudioSource>();
  // A second source, because looping is a setting of the whole source: a looping sound and a
  // single shot can then play side by side.
  audio->_AudioSourceLoop = audio->Object().AddComponent<engine::AudioSource>();
  audio->_AudioSourceLoop->loop = true;

  // An event system may already be live; a second one would compete with it for input.
  if (!engine::EventSystem::Current()) {
    engine::SceneObject* events = scene.CreateObject("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
  }
}

// Stores builders without running them, so the call creates no scene objects. Anything that
// instantiates one of these templates by path depends on it having run first.
void RegisterShapeDrawingScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  NameDrawingLayers();
  scenes.Register(PhysicsDrawingsSceneName, BuildPhysicsDrawingsScene);
  templates.Register(DrawingTemplatePath, BuildDrawing);
  templates.Register(ExplosionTemplatePath, BuildExplosion);
  const engine::Color bursts[] = {{1, 0.8f, 0.2f, 1}, {1, 1, 1, 1}, {0.6f, 0.9f, 1, 1}};
  // Colour and path are paired by index, so both arrays need three entries. The lambda copies its
  // colour because the local array is gone by the time a burst is built.
  for (int i = 0; i < 3; ++i)
    templates.Register(BurstTemplatePaths[i], [color = bursts[i]](engine::SceneObject& root) { BuildBurst(root, color); });
}

}  // namespace VTPhysicsDrawings
