/*
 * Builds the animated drawings' scene in code and registers, by name, the templates it loads while
 * running. The scene builder creates the store first and hangs the manager, cameras, music and
 * sheet holder on it, then lays out the screen and connects the buttons to the holder. The sheet
 * builders supply the guide pictures and name a figure, whose parts must stand in the same order
 * as the sheet's steps. Stroke width, template paths and sheet names are shared between these
 * pieces, so a change to one has to be followed in the others.
 */
#include "shapedrawing/animated/AnimatedDrawingsScene.h"

#include <cmath>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "framework/Theme/Theme.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/LineRenderer.h"
#include "engine/media/images/Texture2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Effector2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/BackKey.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/PointerInputModule.h"
#include "shapedrawing/animated/ADEngine.h"
#include "shapedrawing/animated/ADScreen.h"
#include "shapedrawing/animated/ADSheets.h"
#include "shapedrawing/animated/ADStore.h"
#include "shapedrawing/physics/PhysicsDrawingsScene.h"

namespace VTAnimatedDrawings {

namespace {

namespace UI = engine::DefaultControls;


// A guide picture: the points of a path drawn as a dark line on transparency (128 pixels a unit).
std::shared_ptr<engine::Texture2D> Guide(const std::vector<engine::Vector2>& path, bool closed) {
  // The path's origin is the middle of the texture and one path unit is 40 pixels, so the point
  // (1.6, 0) lands on pixel (192, 128). Points beyond about 3.2 units from the middle on either
  // axis fall outside the picture.
  constexpr int kSize = 256;
  auto texture = std::make_shared<engine::Texture2D>(kSize, kSize);
  std::vector<engine::Color32> pixels(kSize * kSize, engine::Color32(0, 0, 0, 0));
  auto plot = [&](engine::Vector2 p) {
    const int cx = static_cast<int>(kSize / 2 + p.x * 40), cy = static_cast<int>(kSize / 2 + p.y * 40);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = cx + dx, y = cy + dy;
        // Clips the 5 by 5 dot at the borders. Without the test on x, a dot at the right edge
        // would continue at the left of the next row, and one past the last row would write
        // outside the vector.
        if (x >= 0 && y >= 0 && x < kSize && y < kSize) pixels[static_cast<size_t>(y * kSize + x)] = {60, 60, 60, 255};
      }
  };
  // A closed path gets one more segment, from its last point back to the first: with 24 points, i
  // reaches 24 and 24 % 24 picks point 0. An open path never wraps. An empty path draws nothing in
  // either case.
  const size_t count = closed ? path.size() + 1 : path.size();
  for (size_t i = 1; i < count; ++i) {
    const engine::Vector2 a = path[i - 1], b = path[i % path.size()];
    // Places 21 dots along the segment, both ends included. The dots are 5 pixels wide, so a
    // segment of up to 100 pixels (2.5 units) shows no gaps; a longer one would start to look
    // dotted.
    for (int k = 0; k <= 20; ++k) plot(a + (b - a) * (static_cast<float>(k) / 20.0f));
  }
  texture->SetPixels32(pixels);
  texture->Apply();
  return texture;
}

std::vector<engine::Vector2> Ring(engine::Vector2 centre, float rx, float ry, int n = 24) {
  std::vector<engine::Vector2> out;
  for (int i = 0; i < n; ++i) {
    // Spreads n points evenly over a full turn without repeating the first: with 24 they are 15
    // degrees apart and the last is at 345. The outline therefore needs Guide's closed flag to
    // join up.
    const float a = 6.2831855f * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
  }
  return out;
}

// The stroke: a line with a body and colliders; it stays where it was drawn once the finger lifts.
void BuildStroke(engine::SceneObject& root) {
  // The layer below is looked up by its name, so the names have to be in place first.
  VTPhysicsDrawings::NameDrawingLayers();
  root.SetLayer(engine::LayerMask::NameToLayer(VTPhysicsDrawings::DrawingLayerName));
  root.AddComponent<engine::LineRenderer>();
  root.AddComponent<engine::Rigidbody2D>();
  root.AddComponent<engine::PolygonCollider2D>();
  root.AddComponent<engine::EdgeCollider2D>();
  root.AddComponent<ADDestroyPath>();
  root.AddComponent<ADDrawnStep>();
  auto* settle = root.AddComponent<ADCustomDrawnObject>();
  // A static body is moved neither by gravity nor by contacts, so a stroke hung on a figure's part
  // follows that part alone.
  settle->BodyType = engine::RigidbodyType2D::Static;
  settle->Zed = 0;
}

void BuildExplosion(engine::SceneObject& root) {
  VTPhysicsDrawings::BuildExplosionBody(root);
  root.AddComponent<ADExplosion>();
}

// A figure with named parts and a looping animation of them; the step map lists the parts by step.
void BuildFigure(engine::SceneObject& root, const std::vector<std::string>& parts,
                 const std::vector<std::pair<std::string, float>>& swings) {
  // The position in StepParents is the step number, so the parts must be listed in the order of
  // the sheet's _AdSteps. The part names matter too, since the swing curves find the parts by
  // them.
  auto* mapper = root.AddComponent<ADStepMapper>();
  for (const std::string& part : parts)
    mapper->StepParents.emplace_back(engine::SceneObject::Create(part, &root.GetTransform()));
  // The loop lasts 1.2 seconds and its curves start and end on the same value, so it repeats
  // without a jump. With 20 degrees a part turns to 20 at 0.3 s, to -20 at 0.9 s and back to 0 at
  // 1.2 s. A part without a swing, such as the fish's Eye, gets no rotation curve.
  auto clip = std::make_shared<engine::AnimationClip>("Alive", 1.2f, true);
  for (const auto& [part, degrees] : swings)
    clip->SetCurve(part, engine::AnimatedProperty::LocalEulerZ,
                   engine::AnimationCurve({{0, 0}, {0.3f, degrees}, {0.9f, -degrees}, {1.2f, 0}}));
  clip->SetCurve("", engine::AnimatedProperty::LocalPositionY, engine::AnimationCurve({{0, 0}, {0.6f, 0.3f}, {1.2f, 0}}));
  auto controller = std::make_shared<engine::AnimatorController>("Figure");
  controller->AddState("Alive", clip);
  // The only state is the default one, so the figure moves as soon as its animator runs, with no
  // parameter to set.
  controller->SetDefaultState("Alive");
  root.AddComponent<engine::Animator>(controller);
}

// Leaves the matching settings at ADStep's defaults and the contour picture null.
ADStep Step(const std::string& name, std::shared_ptr<engine::Texture2D> picture) {
  ADStep step;
  step.name = name;
  step.texture = std::move(picture);
  return step;
}

// Sets what the three sheets have in common. Call it before a sheet's own settings, because it
// overwrites the helper position: the doodle sheet sets its own afterwards. The stroke template
// and the width of 0.2 are the same as the drawing manager's.
void SheetBase(ADDrawStepByStep& sheet, const std::string& name, StepByStepType type) {
  sheet.Name = name;
  sheet.Type = type;
  sheet.DrawObjectTemplate = StrokeTemplatePath;
  sheet.LineWidth = 0.2f;
  sheet.HelperPosition = HelperPositions::Center;
}

void BuildFishSheet(engine::SceneObject& root) {
  auto* sheet = root.AddComponent<ADDrawStepByStep>();
  SheetBase(*sheet, "Fish", StepByStepType::StepByStep);
  sheet->Skeleton = "AnimatedDrawings/FishFigure";
  const auto body = Ring({0, 0}, 1.6f, 1.0f);
  const std::vector<engine::Vector2> tail{{1.6f, 0}, {2.6f, 0.8f}, {2.6f, -0.8f}};
  const auto eye = Ring({-0.8f, 0.3f}, 0.15f, 0.15f, 8);
  // The order Body, Tail, Eye is repeated in the FishFigure template, which is how the stroke of
  // the second step ends up on the swinging tail.
  sheet->_AdSteps = {Step("Body", Guide(body, true)), Step("Tail", Guide(tail, true)), Step("Eye", Guide(eye, true))};
  // The final picture is one open line through the body's 24 points and then the tail's three, so
  // it runs straight from the last body point, near (1.55, -0.26), to the tail's root at (1.6, 0).
  std::vector<engine::Vector2> all = body;
  all.insert(all.end(), tail.begin(), tail.end());
  sheet->Final = Guide(all, false);
}

void BuildSnakeSheet(engine::SceneObject& root) {
  auto* sheet = root.AddComponent<ADDrawStepByStep>();
  SheetBase(*sheet, "Snake", StepByStepType::LimitedSteps);
  sheet->Skeleton = "AnimatedDrawings/SnakeFigure";
  const auto head = Ring({-2.2f, 0.4f}, 0.5f, 0.4f);
  std::vector<engine::Vector2> body;
  // Thirteen points along a sine wave, from x = -1.7 to -1.7 + 12 * 0.35 = 2.5. The start matches
  // the right edge of the head, whose centre is at -2.2 with a radius of 0.5.
  for (int i = 0; i <= 12; ++i) body.push_back({-1.7f + 0.35f * static_cast<float>(i), 0.5f * std::sin(static_cast<float>(i) * 0.8f)});
  sheet->_AdSteps = {Step("Head", Guide(head, true)), Step("Body", Guide(body, false))};
  sheet->Final = Guide(body, false);
}

// A free drawing without steps or a figure of its own, so its strokes are gathered under a plain
// object named after the sheet. Being repeatable, it keeps the drawing manager enabled even when
// the sheet is done.
void BuildDoodleSheet(engine::SceneObject& root) {
  auto* sheet = root.AddComponent<ADDrawStepByStep>();
  SheetBase(*sheet, "Doodle", StepByStepType::UnlimitedSteps);
  sheet->HelperPosition = HelperPositions::None;
  sheet->Repeatable = true;
  sheet->Final = Guide(Ring({0, 0}, 2, 2), true);
}

// A clip that eases one property from `from` to `to` over `length` seconds and holds the end.
std::shared_ptr<engine::AnimationClip> Ease(const std::string& name, float length,
                                            std::vector<std::tuple<engine::AnimatedProperty, float, float>> moves) {
  auto clip = std::make_shared<engine::AnimationClip>(name, length);
  // A move with equal ends gives a constant curve, which the animators below use to hold a
  // property in place for as long as a state is active.
  for (const auto& [property, from, to] : moves)
    clip->SetCurve("", property, engine::AnimationCurve::EaseInOut(0, from, length, to));
  return clip;
}

// The finished picture in the corner: shown at its size, and shrunk away while "Hidden" is set.
engine::Animator* TemplatePictureAnimator(engine::SceneObject& object) {
  using P = engine::AnimatedProperty;
  auto controller = std::make_shared<engine::AnimatorController>("TemplatePicture");
  // A flag, not a trigger: the two states test it in opposite ways, so the picture follows its
  // current value in both directions. The constant scale of 1 in "Shown" is what brings the
  // picture back from the 0 that "Hidden" ends on.
  controller->AddParameter(ADTemplateRenderer::Hidden, engine::AnimatorControllerParameterType::Bool);
  controller->AddState("Shown", Ease("Shown", 0.3f, {{P::LocalScaleX, 1, 1}, {P::LocalScaleY, 1, 1}}))
      .AddTransition("Hidden")
      .When(engine::AnimatorConditionMode::If, ADTemplateRenderer::Hidden);
  controller->AddState("Hidden", Ease("Hidden", 0.4f, {{P::LocalScaleX, 1, 0}, {P::LocalScaleY, 1, 0}}))
      .AddTransition("Shown")
      .When(engine::AnimatorConditionMode::IfNot, ADTemplateRenderer::Hidden);
  controller->SetDefaultState("Shown");
  return object.AddComponent<engine::Animator>(controller);
}

// The paper sheet with the step guides: it slides down out of the way when the figure comes alive
// ("Sheet_down"), and a new sheet slides in from the right at "Change_Drawing".
engine::Animator* PaperSheetAnimator(engine::SceneObject& object, float y) {
  using P = engine::AnimatedProperty;
  // Both places are off the screen for a sheet of 1500 by 900 in a 1920 by 1080 layout: at y =
  // -1200 its top edge is at -750, and at x = 2000 its left edge is at 1250.
  constexpr float kBelow = -1200, kRight = 2000;
  auto controller = std::make_shared<engine::AnimatorController>("PaperSheet");
  controller->AddParameter(ADPaperSheetRenderer::SheetDown, engine::AnimatorControllerParameterType::Bool);
  controller->AddParameter(ADPaperSheetRenderer::ChangeDrawing, engine::AnimatorControllerParameterType::Trigger);
  // The three states each drive both axes, even where a value stays constant, so that no offset is
  // left over from the state before, such as the x of a slide that was under way.
  controller->AddState("Up", Ease("Up", 0.2f, {{P::LocalPositionX, 0, 0}, {P::LocalPositionY, y, y}}))
      .AddTransition("Down")
      .When(engine::AnimatorConditionMode::If, ADPaperSheetRenderer::SheetDown);
  controller->AddState("Down", Ease("Down", 0.8f, {{P::LocalPositionX, 0, 0}, {P::LocalPositionY, y, kBelow}}))
      .AddTransition("Up")
      .When(engine::AnimatorConditionMode::IfNot, ADPaperSheetRenderer::SheetDown);
  // Has no condition: it goes on to "Up" once the slide has played to its end. If the sheet-down
  // flag is set by then, "Up" leads straight on to "Down".
  controller->AddState("Change", Ease("Change", 0.8f, {{P::LocalPositionX, kRight, 0}, {P::LocalPositionY, y, y}}))
      .AddTransition("Up", true)
      .ExitTime(1);
  // Reachable from any state, so a new sheet can slide in while the old one is still down. The
  // trigger is used up by the transition, so one request gives one slide.
  controller->AddAnyStateTransition("Change").When(engine::AnimatorConditionMode::If, ADPaperSheetRenderer::ChangeDrawing);
  controller->SetDefaultState("Up");
  return object.AddComponent<engine::Animator>(controller);
}

}  // namespace

void BuildAnimatedDrawingsScene(engine::Scene& scene) {
  using Style = vta::theme::ButtonStyle;
  VTPhysicsDrawings::NameDrawingLayers();
  // Created first, so that its fields can take the other parts as they are built.
  auto* store = scene.CreateObject("ADStore")->AddComponent<ADStore>();
  auto* music = store->Object().AddComponent<engine::AudioSource>();
  music->clip = VTPhysicsDrawings::Sweep("Music", 220, 220, 2.0f);
  music->loop = true;
  // The store reads this as the original volume when it starts and returns to it after the quiet
  // spell of a finished drawing, so it has to be set here, before the store starts.
  music->SetVolume(0.6f);
  store->_BackgroundMusic = music;
  store->_ExplosionTemplate = ExplosionTemplatePath;

  engine::SceneObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // This is half the height of the view: 10.8 units from bottom to top, or 100 layout pixels a
  // unit at a height of 1080.
  camera->orthographicSize = 5.4f;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = engine::Color(0.98f, 0.96f, 0.9f, 1);
  cameraObject->GetTransform().SetPosition({0, 0, -10});

  // The print camera and the evaluator's settings (nothing is recognised here).
  engine::SceneObject* printObject = scene.CreateObject("PrintCamera");
  auto* printCamera = printObject->AddComponent<engine::Camera>();
  // The mask holds one bit per layer, so the layer's number has to be shifted into place: layer 8
  // would give 256. This camera sees the print layer alone.
  printCamera->cullingMask = 1 << engine::LayerMask::NameToLayer(VTPhysicsDrawings::PrintLayerName);
  // Disabled, it draws nothing during normal frames.
  printCamera->SetEnabled(false);
  store->_PrintCamera = printObject->AddComponent<ADPrintCamera>();
  store->_ShapeEvaluator = scene.CreateObject("ShapeEvaluator")->AddComponent<ADShapeEvaluator>();

  // The pointer body and the drawing manager.
  engine::SceneObject* pointer = scene.CreateObject("MousePointer");
  pointer->SetLayer(engine::LayerMask::NameToLayer(VTPhysicsDrawings::DrawingLayerName));
  auto* pointerBody = pointer->AddComponent<engine::Rigidbody2D>();
  // The pointer body is pulled about by the joint below, so it must neither fall nor spin. Its
  // collider is a trigger, which notices overlaps without pushing what it touches.
  pointerBody->SetGravityScale(0);
  pointerBody->SetFreezeRotation(true);
  pointer->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
  auto* joint = pointer->AddComponent<engine::TargetJoint2D>();
  // Keeps the joint from choosing its own target, so the body goes where code sends it. The large
  // force and the high frequency make it follow closely instead of trailing behind.
  joint->autoConfigureTarget = false;
  joint->SetMaxForce(100000);
  joint->SetFrequency(20);

  auto* manager = scene.CreateObject("DrawingManager")->AddComponent<ADDrawingManager>();
  manager->Camera = camera;
  manager->Path = StrokeTemplatePath;
  manager->WidthStart = manager->WidthEnd = 0.2f;
  manager->VerticesDistance = 0.1f;
  // Takes the default layers and clears the drawing layer's bit. Strokes and the pointer body are
  // on that layer, so queries with this mask pass them by.
  manager->LayerMask = engine::LayerMask::kDefaultRaycastLayers &
                       ~(1 << engine::LayerMask::NameToLayer(VTPhysicsDrawings::DrawingLayerName));
  manager->tagCantDraw = "NoDraw";
  store->_DrawingManager = manager;
  // Strokes stay where they are drawn, so the figure can carry them.
  auto* settings = scene.CreateObject("DrawingSettings")->AddComponent<ADCustomDrawingManagerSettings>();
  settings->FreezeWhileDrawing = false;
  settings->IsPermanent = true;
  settings->StartWidth = settings->EndWidth = 0.2f;
  scene.CreateObject("Gravity")->AddComponent<ADGyroscopeGravity>();

  // The screen.
  engine::Canvas* ui = UI::CreateCanvas("AnimatedDrawingsCanvas", 10);
  engine::Transform& root = ui->GetTransform();
  // The raycaster comes with the canvas, so the manager, built earlier, can be given it only now.
  manager->Raycaster = ui->Object().GetComponent<engine::GraphicRaycaster>();
  engine::Image* paper = UI::CreateImage("PaperSheet", &root, {1500, 900}, {0, -60});
  // Fully transparent: the sheet itself is not seen but serves as the carrier that moves the two
  // guide images. With raycasts off it also lets touches through to the drawing area.
  paper->color = engine::Color(1, 1, 1, 0.0f);
  paper->raycastTarget = false;
  auto* paperRenderer = paper->Object().AddComponent<ADPaperSheetRenderer>();
  // The -60 repeats the image's own y above. The "Up" state holds the sheet at this value, so
  // change the two together.
  paperRenderer->_Animator = PaperSheetAnimator(paper->Object(), -60);
  engine::Image* templateImage = UI::CreateImage("TemplatePicture", &root, {300, 300}, {-760, 300});
  templateImage->raycastTarget = false;
  auto* templateRenderer = templateImage->Object().AddComponent<ADTemplateRenderer>();
  templateRenderer->_Template = templateImage;
  templateRenderer->_Animator = TemplatePictureAnimator(templateImage->Object());
  // The step guides lie on the paper sheet and go with it.
  engine::Image* ghost = UI::CreateImage("CenterGhostImage", &paper->GetTransform(), {600, 600}, {0, 60});
  ghost->color = engine::Color(1, 1, 1, 0.35f);
  ghost->raycastTarget = false;
  engine::Image* step = UI::CreateImage("CenterStepImage", &paper->GetTransform(), {600, 600}, {0, 60});
  step->raycastTarget = false;
  // Spans x from -960 to 0, the left half of the layout. It is created after the paper and before
  // the buttons, so it is drawn over the first and under the second.
  engine::Image* cover = UI::CreateImage("LeftSheetCover", &root, {960, 1080}, {-480, 0});
  cover->color = engine::Color(0.9f, 0.88f, 0.8f, 1);

  auto* bar = ui->Object().AddComponent<ADTopLayerRenderer>();
  bar->_ResetBtn = VTPhysicsDrawings::BarButton(root, "ResetButton", {-870, 450}, "paint", Style::Sun);
  bar->_CloseBtn = VTPhysicsDrawings::BarButton(root, "CloseButton", {870, 450}, "close", Style::Close);
  bar->_CloseBtn->Object().AddComponent<engine::BackKey>();  // back leaves the activity, as the button does
  bar->_TapAudioSource = ui->Object().AddComponent<engine::AudioSource>();
  // Otherwise the tap would sound as soon as the scene opens.
  bar->_TapAudioSource->playOnAwake = false;
  bar->_TapAudioSource->clip = VTPhysicsDrawings::Sweep("Tap", 880, 880, 0.06f);
  engine::Button* done = VTPhysicsDrawings::BarButton(root, "DoneButton", {870, -450}, "check", Style::Go);
  engine::Button* previous = VTPhysicsDrawings::BarButton(root, "PreviousButton", {-870, 0}, "previous", Style::Sun);
  engine::Button* next = VTPhysicsDrawings::BarButton(root, "NextButton", {870, 0}, "next", Style::Sun);

  engine::SceneObject* sheets = scene.CreateObject("Sheets");
  auto* holder = sheets->AddComponent<ADSheetHolder>();
  holder->DoneButton = done;
  holder->CenterGhostImage = ghost;
  holder->CenterStepImage = step;
  holder->LeftSheetCover = &cover->Object();
  // The same array supplies the names under which the sheet templates are registered below, so a
  // name added to it needs a template there before the holder can load it.
  holder->sheetsNames.assign(std::begin(SheetNames), std::end(SheetNames));
  store->_SheetHolder = holder;
  // The listeners hold a plain pointer to the holder, so the buttons must not be clicked after it
  // is gone; both belong to this scene.
  done->onClick.AddListener([holder] { holder->Done(); });
  previous->onClick.AddListener([holder] { holder->Previous(); });
  next->onClick.AddListener([holder] { holder->Next(); });

  auto* audio = scene.CreateObject("Audio")->AddComponent<ADAudioPlayer>();
  audio->_Draw = VTPhysicsDrawings::Sweep("Draw", 330, 330, 0.5f);
  audio->_Transformation = VTPhysicsDrawings::Sweep("Transformation", 660, 660, 0.3f);
  audio->_Explosion = VTPhysicsDrawings::Sweep("Explosion", 90, 90, 0.4f);
  audio->_AudioSource = audio->Object().AddComponent<engine::AudioSource>();
  // Looping is a setting of the source, not of the clip, so a second source lets a repeating sound
  // and a single one play together.
  audio->_AudioSourceLoop = audio->Object().AddComponent<engine::AudioSource>();
  audio->_AudioSourceLoop->loop = true;
  music->Play();

  // Added only if none is active, as when another open scene has brought its own; two would
  // compete for the same input.
  if (!engine::EventSystem::Current()) {
    engine::SceneObject* events = scene.CreateObject("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
  }
}

// Nothing is built here: the registries keep the builder functions under their names. Call this
// before the scene is opened, because strokes, sheets and figures are then looked up by these
// names.
void RegisterAnimatedDrawingsScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  VTPhysicsDrawings::NameDrawingLayers();
  scenes.Register(AnimatedDrawingsSceneName, BuildAnimatedDrawingsScene);
  templates.Register(StrokeTemplatePath, BuildStroke);
  templates.Register(ExplosionTemplatePath, BuildExplosion);
  templates.Register(SheetNames[0], BuildFishSheet);
  templates.Register(SheetNames[1], BuildSnakeSheet);
  templates.Register(SheetNames[2], BuildDoodleSheet);
  templates.Register("AnimatedDrawings/FishFigure", [](engine::SceneObject& root) {
    BuildFigure(root, {"Body", "Tail", "Eye"}, {{"Tail", 20.0f}});
  });
  // Head and Body both hang directly on the root, so the head's 10 degrees are not added to the
  // body's 6.
  templates.Register("AnimatedDrawings/SnakeFigure", [](engine::SceneObject& root) {
    BuildFigure(root, {"Head", "Body"}, {{"Head", 10.0f}, {"Body", 6.0f}});
  });
}

}  // namespace VTAnimatedDrawings
