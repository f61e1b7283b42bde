/*
 * Builds the whole activity in code: the page templates, and a scene of store, camera rig, paper
 * sheets, screen controls, 3D stage and page view, wired together by setting each other's fields.
 * A row of Pages() becomes both a registered template, which draws the picture and its area map,
 * and an MPDrawing in the store's gallery that refers to it by name. The animator controllers made
 * here answer to parameter names, which the components that drive them must use unchanged.
 * Creation order matters: the store comes first and the top bar comes before the page view, while
 * later screen elements lie over earlier ones.
 */
#include "painting/magicpaintings/MagicPaintingsScene.h"

#include <cmath>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/BendableMesh.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
#include "engine/space/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/BackKey.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "painting/engine/PaintAssets.h"
#include "painting/engine/ui/PaintSceneParts.h"
#include "painting/magicpaintings/MPControls.h"
#include "painting/magicpaintings/MPPageArt.h"
#include "painting/magicpaintings/MPPageView.h"
#include "painting/magicpaintings/MPPaintingRenderer.h"
#include "painting/magicpaintings/model3d/MPAnimals.h"
#include "painting/magicpaintings/model3d/MPMagicDrawingModeRenderer.h"
#include "engine/media/drawing/Camera.h"
#include "engine/space/PhysicsRaycaster.h"
#include "framework/Theme/Theme.h"

namespace VTMagicPaintings {

namespace {

namespace UI = engine::DefaultControls;
namespace Parts = VTPaintEngine::PaintSceneParts;
using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;
using engine::Vector2;

// The pages' art is drawn at a fifth of the canvas size; the map is read point by point.
constexpr int kArtWidth = 384;
// The outlines below use these units, with y growing upward: {192, 108} is the centre of the page,
// and the house's roof, at y 120 to 190, lies above its door, at 30 to 85.
constexpr int kArtHeight = 216;
constexpr float kLine = 4;
constexpr float kPi = 3.14159265358979323846f;

// One gallery page: its name, price and the outlines of its picture; and its 3D animal (its resource
// name, and the UV set the page is mapped through, -1 for the first of each part), if it has one.
struct PageArt {
  const char* name;
  // 0 for a page that costs nothing.
  int starsCost;
  std::function<void(MPPageArt&)> draw;
  const char* animal = nullptr;
  int uvChannel = -1;
};

// Built once and read by both the template registration and the scene, so the two agree on the
// names. The order of the rows is the order of the gallery. A page's name is also the key its
// unlock is stored under, so a renamed page no longer finds an unlock made under the old name.
const std::vector<PageArt>& Pages() {
  static const std::vector<PageArt> pages = {
      {"Sun", 0,
       [](MPPageArt& art) {
         const Vector2 c{192, 108};
         art.Circle(c, 48, kLine);
         art.Circle(c, 26, kLine);
         // Eight rays, one every 45 degrees. For i = 0, d is {1, 0} and the triangle runs {252,
         // 118}, {287, 108}, {252, 98}. Its base is 60 from the centre and the disc ends at 48, so
         // the ray is an area of its own. The ray pointing up ends at y = 108 + 95 = 203, still
         // inside the 216 of the page.
         for (int i = 0; i < 8; ++i) {
           const float a = 2 * kPi * static_cast<float>(i) / 8;
           const Vector2 d{std::cos(a), std::sin(a)};
           art.Polygon({c + d * 60 + Vector2{-d.y, d.x} * 10, c + d * 95, c + d * 60 - Vector2{-d.y, d.x} * 10}, kLine);
         }
       },
       "MP_Animal_Chick", 1},
      {"House", 0,
       [](MPPageArt& art) {
         art.Polygon({{112, 30}, {112, 120}, {272, 120}, {272, 30}}, kLine);
         // The roof stands on the wall's top edge at y = 120 and overhangs it by 12 on both sides
         // (100 against 112, 284 against 272).
         art.Polygon({{100, 120}, {192, 190}, {284, 120}}, kLine);
         art.Polygon({{176, 30}, {176, 85}, {208, 85}, {208, 30}}, kLine);
         art.Polygon({{128, 70}, {128, 100}, {160, 100}, {160, 70}}, kLine);
         art.Polygon({{224, 70}, {224, 100}, {256, 100}, {256, 70}}, kLine);
         // Runs the full width of the page, which parts the ground from the sky. A shorter line
         // would leave a gap that joins them into one area.
         art.Line({0, 30}, {384, 30}, kLine);
       }},
      {"Fish", 10,
       [](MPPageArt& art) {
         art.Ellipse({170, 108}, {90, 52}, kLine);
         // The body's right end is at x = 170 + 90 = 260, so a tail that starts at 258 overlaps
         // its outline and leaves no gap between them.
         art.Polygon({{258, 108}, {320, 150}, {320, 66}}, kLine);
         art.Circle({120, 120}, 10, kLine);
         // Parts the head from the rest of the body. At x = 190 the ellipse spans about y 57.3 to
         // 158.7, so the ends at 58 and 158 fall within the outline's thickness and close both
         // areas.
         art.Line({190, 58}, {190, 158}, kLine);
       },
       "MP_Animal_Fish", -1},
      {"Flower", 0,
       [](MPPageArt& art) {
         const Vector2 c{192, 130};
         // Petal centres lie 34 from the middle and so 34 from each other, less than the 40 of a
         // petal's diameter. Neighbouring petals therefore cross, and the crossings cut off small
         // areas of their own.
         for (int i = 0; i < 6; ++i) {
           const float a = 2 * kPi * static_cast<float>(i) / 6;
           art.Circle(c + Vector2{std::cos(a), std::sin(a)} * 34, 20, kLine);
         }
         art.Circle(c, 18, kLine);
         art.Polygon({{188, 10}, {188, 78}, {196, 78}, {196, 10}}, kLine);
         art.Ellipse({222, 40}, {22, 10}, kLine);
       }},
  };
  return pages;
}

// Ties the free page's template to the store's EmptyDrawing, which refers to it by this name.
constexpr const char* kFreePage = "FreePage";

// The name an MPDrawing carries to find its template. Registration builds its own key from
// PageTemplatePrefix, so the two have to be changed together.
std::string AssetName(const std::string& page) { return "MP_Page_" + page; }

// A colouring page's object: the page quad over the sheet, with its picture, its area maps and its painter.
void BuildPage(engine::SceneObject& root, const std::shared_ptr<engine::Texture2D>& picture,
               const std::shared_ptr<engine::Texture2D>& areas, bool freePage) {
  // Smaller z is nearer the camera: the desk lies at 0.05, the frame at 0.02, the sheet at 0, and
  // the page just in front of its sheet.
  root.GetTransform().SetLocalPosition({0, 0, -0.01f});
  // The same 1.92 by 1.08 as the mesh in BuildSheet, so that the picture covers the sheet exactly.
  root.GetTransform().SetLocalScale({1.92f, 1.08f, 1});
  root.AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(1, 1);
  auto material = std::make_shared<engine::Material>("Unlit/Texture");
  material->SetMainTexture(picture);
  root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  // Sized in the object's own units; the scale above stretches it to the size of the picture along
  // with the quad.
  root.AddComponent<engine::BoxCollider>()->size = {1, 1, 0.01f};
  auto* painter = root.AddComponent<MPPaintingRenderer>();
  painter->OverlayTexture = picture;
  // The free page: one area, the brush goes everywhere; no bucket.
  painter->FreeAreaTexture = areas;
  if (!freePage) painter->AreasTexture = areas;
}

// No samples are written into the clip. The third argument is the channel count, and the sample
// count is cut to a whole number: 0.05 s gives 1102.5, so 1102 samples.
std::shared_ptr<engine::AudioClip> Silence(const std::string& name, float seconds) {
  return engine::AudioClip::Create(name, static_cast<int>(22050 * seconds), 1, 22050);
}

// Moves a sheet from (x0, y0) to (x1, y1) with easing while its bend goes from bend0 through
// bendPeak at half time to bend1. Where one clip follows another, the end values of the first
// should equal the start values of the next, or the sheet jumps.
std::shared_ptr<engine::AnimationClip> Motion(const std::string& name, float length, float x0, float x1, float y0,
                                              float y1, float bend0, float bendPeak, float bend1) {
  auto clip = std::make_shared<engine::AnimationClip>(name, length);
  clip->SetCurve("", engine::AnimatedProperty::LocalPositionX, engine::AnimationCurve::EaseInOut(0, x0, length, x1));
  clip->SetCurve("", engine::AnimatedProperty::LocalPositionY, engine::AnimationCurve::EaseInOut(0, y0, length, y1));
  engine::AnimationCurve bend;
  bend.AddKey(0, bend0);
  bend.AddKey(length * 0.5f, bendPeak);
  bend.AddKey(length, bend1);
  // The bend is a field of a component and not one of the animated properties used above, so the
  // curve sets it through a function. An object without a BendableMesh just moves.
  clip->SetCurve("", [](engine::SceneObject& o, float value) {
    if (auto* sheet = o.GetComponent<engine::BendableMesh>()) sheet->bendAngle = value;
  }, bend);
  return clip;
}

// The sheet's motion: placed at the centre or off to a side at once; "move_left" and "move_right" carry it
// away from the centre or in from the side it waits at, curling as it goes (1 s, inside the page view's
// 1.2 s); "3DView" flies it up (1.5 s, inside 1.7 s) and back down (3.5 s, inside 3.7 s).
std::shared_ptr<engine::AnimatorController> SheetController() {
  auto c = std::make_shared<engine::AnimatorController>("PaperSheet");
  for (const char* trigger : {"Center_position", "Right_position", "Left_position", "move_left", "move_right"})
    c->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
  c->AddParameter("3DView", AnimatorControllerParameterType::Bool);
  // The side position is farther out than the sheet is wide (2.4 against 1.92), so a sheet waiting
  // there leaves 0.48 between itself and the one at the centre.
  constexpr float kSide = 2.4f, kUp = 1.4f;
  c->AddState("Center", Motion("Center", 0.1f, 0, 0, 0, 0, 0, 0, 0), 0);
  c->AddState("Right", Motion("Right", 0.1f, kSide, kSide, 0, 0, 0, 0, 0), 0);
  c->AddState("Left", Motion("Left", 0.1f, -kSide, -kSide, 0, 0, 0, 0, 0), 0);
  // The moving states go on by themselves when their clip ends, into the resting state with the
  // same position and bend. The next trigger thus finds the sheet in Center, Left or Right, the
  // states that answer to it.
  c->AddState("LeaveLeft", Motion("LeaveLeft", 1.0f, 0, -kSide, 0, 0, 0, 120, 0), 0).AddTransition("Left", true).ExitTime(1);
  c->AddState("LeaveRight", Motion("LeaveRight", 1.0f, 0, kSide, 0, 0, 0, -120, 0), 0).AddTransition("Right", true).ExitTime(1);
  c->AddState("FromRight", Motion("FromRight", 1.0f, kSide, 0, 0, 0, 0, 60, 0), 0).AddTransition("Center", true).ExitTime(1);
  c->AddState("FromLeft", Motion("FromLeft", 1.0f, -kSide, 0, 0, 0, 0, -60, 0), 0).AddTransition("Center", true).ExitTime(1);
  // FlyUp ends at height 1.4 with a bend of 40, Up holds both and FlyDown starts from both, so the
  // sheet does not jump between them.
  c->AddState("FlyUp", Motion("FlyUp", 1.5f, 0, 0, 0, kUp, 0, 90, 40), 0).AddTransition("Up", true).ExitTime(1);
  c->AddState("Up", Motion("Up", 0.1f, 0, 0, kUp, kUp, 40, 40, 40), 0);
  c->AddState("FlyDown", Motion("FlyDown", 3.5f, 0, 0, kUp, 0, 40, 20, 0), 0).AddTransition("Center", true).ExitTime(1);
  // Reachable from any state, so a sheet can be put in place even while it is moving.
  c->AddAnyStateTransition("Center").When(AnimatorConditionMode::If, "Center_position");
  c->AddAnyStateTransition("Right").When(AnimatorConditionMode::If, "Right_position");
  c->AddAnyStateTransition("Left").When(AnimatorConditionMode::If, "Left_position");
  auto& layer = c->Layers().front().stateMachine;
  // The same trigger means different motions by where the sheet rests. On "move_left" a sheet at
  // the centre leaves to the left and one waiting at the right comes in, so two sheets given the
  // one trigger change places. A sheet waiting at the left has no transition for it.
  layer.FindState("Center")->AddTransition("LeaveLeft").When(AnimatorConditionMode::If, "move_left");
  layer.FindState("Center")->AddTransition("LeaveRight").When(AnimatorConditionMode::If, "move_right");
  layer.FindState("Right")->AddTransition("FromRight").When(AnimatorConditionMode::If, "move_left");
  layer.FindState("Left")->AddTransition("FromLeft").When(AnimatorConditionMode::If, "move_right");
  // A bool and not a trigger, because the sheet stays up for as long as it is set. Only Up looks
  // for it to be cleared, so clearing it during FlyUp lets the flight finish before the sheet
  // comes down.
  layer.FindState("Center")->AddTransition("FlyUp").When(AnimatorConditionMode::If, "3DView");
  layer.FindState("Up")->AddTransition("FlyDown").When(AnimatorConditionMode::IfNot, "3DView");
  c->SetDefaultState("Center");
  return c;
}

MPPaperSheetRenderer* BuildSheet(engine::Scene& scene, const std::string& name) {
  engine::SceneObject* object = scene.CreateObject(name);
  auto* deformer = object->AddComponent<engine::BendableMesh>();
  deformer->width = 1.92f;
  deformer->height = 1.08f;
  deformer->columns = 32;
  deformer->rows = 2;
  // Builds the mesh from the size and grid just set, so those fields have to be filled in first.
  deformer->UpdateMeshImmediate();
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Texture"));
  auto* sheet = object->AddComponent<MPPaperSheetRenderer>();
  sheet->_SheetDeformer = renderer;
  sheet->_MeshRenderer = renderer;
  // Each sheet gets a controller of its own, and the top bar and the page view reach the sheet's
  // animator through this field.
  sheet->_Animator = object->AddComponent<engine::Animator>(SheetController());
  object->SetActive(false);
  return sheet;
}

// The camera rig sways a little toward the side a page change goes.
engine::Animator* BuildRig(engine::SceneObject& rig) {
  auto c = std::make_shared<engine::AnimatorController>("CameraRig");
  c->AddParameter("move_left", AnimatorControllerParameterType::Trigger);
  c->AddParameter("move_right", AnimatorControllerParameterType::Trigger);
  auto sway = [](const char* name, float dx) {
    auto clip = std::make_shared<engine::AnimationClip>(name, 1.2f);
    engine::AnimationCurve x;
    x.AddKey(0, 0);
    // Starts and ends at 0, the rig's resting place, so the return to Still does not jerk the
    // camera. The peak of 0.03 comes at 0.6 s, halfway through.
    x.AddKey(0.6f, dx);
    x.AddKey(1.2f, 0);
    clip->SetCurve("", engine::AnimatedProperty::LocalPositionX, x);
    return clip;
  };
  c->AddState("Still", 1.0f, true);
  c->AddState("SwayLeft", sway("SwayLeft", -0.03f)).AddTransition("Still", true).ExitTime(1);
  c->AddState("SwayRight", sway("SwayRight", 0.03f)).AddTransition("Still", true).ExitTime(1);
  // From any state, so a page change during a sway the other way is answered at once.
  c->AddAnyStateTransition("SwayLeft").When(AnimatorConditionMode::If, "move_left");
  c->AddAnyStateTransition("SwayRight").When(AnimatorConditionMode::If, "move_right");
  c->SetDefaultState("Still");
  return rig.AddComponent<engine::Animator>(c);
}

// Shows the lock display on a priced page the child has not unlocked yet.
class MPLockDisplay : public Flux::FluxStoreRenderer<MPStore> {
 public:
  engine::Ref<engine::SceneObject> _Root;
  engine::Ref<engine::Text> _Price;  // the page's price in stars, on the button that pays it
  // Only loading a page, loading the free sheet or an unlock can change what is shown; other
  // events leave the panel as it is.
  void Refresh(Flux::EventPtr event) override {
    if (!Flux::Is<MPDrawingLoaded>(event) && !Flux::Is<MPLoadedEmptySheet>(event) && !Flux::Is<MPUnlockDrawing>(event)) return;
    MPStore* store = MPStore::InstanceExists() ? MPStore::Instance() : nullptr;
    // Without a store or a page this is false, so a load event then hides the panel.
    const bool locked = store && store->CurrentDrawing && store->CurrentDrawing->IsLocked();
    // Written only while the page is locked: after an unlock the button keeps its price for the
    // moment it can still be seen.
    if (engine::Text* price = _Price.Get(); price && locked) price->text = std::to_string(store->CurrentDrawing->StarsCost);
    // An unlock is hidden by the lock panel itself, a second later.
    if (auto* root = _Root.Get(); root && (locked || !Flux::Is<MPUnlockDrawing>(event))) root->SetActive(locked);
  }
};

// An animator whose bool `parameter` hides the object's child "Content" while it is set.
engine::Animator* HidingAnimator(engine::SceneObject& object, const std::string& name, const char* parameter,
                                 bool hiddenWhenSet) {
  auto controller = std::make_shared<engine::AnimatorController>(name);
  controller->AddParameter(parameter, AnimatorControllerParameterType::Bool);
  // Each state holds the child at a constant active value, 0 for Off and 1 for On. The curve acts
  // on "Content" and not on the object itself, because the animator sits there and has to keep
  // running to bring the child back.
  for (const auto& [state, active] : {std::pair{"Off", 0.0f}, std::pair{"On", 1.0f}}) {
    auto clip = std::make_shared<engine::AnimationClip>(state, 0.2f, true);
    clip->SetCurve("Content", engine::AnimatedProperty::Active, engine::AnimationCurve::Constant(0, 0.2f, active));
    controller->AddState(state, clip);
  }
  auto& machine = controller->Layers()[0].stateMachine;
  // With hiddenWhenSet false the sense is turned round and the child shows while the parameter is
  // set, as the listening popup needs with "Popup_ON".
  const AnimatorConditionMode toOn = hiddenWhenSet ? AnimatorConditionMode::IfNot : AnimatorConditionMode::If;
  const AnimatorConditionMode toOff = hiddenWhenSet ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
  machine.FindState("Off")->AddTransition("On").When(toOn, parameter);
  machine.FindState("On")->AddTransition("Off").When(toOff, parameter);
  // The content starts out hidden in either case. With hiddenWhenSet and the parameter still
  // unset, the Off to On transition is met right away and brings it up.
  controller->SetDefaultState("Off");
  return object.AddComponent<engine::Animator>(controller);
}

// The 3D mode: the animal's stage far from the page (its own camera, pinch zoom, a raycaster for taps and
// drags), and its buttons on the screen: back, and talk, run and jump.
void Build3DMode(engine::Scene& scene, engine::Transform& ui, engine::Animator* sceneCamera) {
  namespace theme = vta::theme;
  engine::SceneObject* container = scene.CreateObject("Model3D");
  // A hundred units to the side, while the page's surroundings are 2.4 wide, so that neither
  // camera has the other's objects in view.
  container->GetTransform().SetPosition({100, 0, 0});
  engine::SceneObject* pivot = engine::SceneObject::Create("AnimalPivot", &container->GetTransform());
  pivot->GetTransform().SetLocalPosition({0, -0.65f, 0});
  engine::SceneObject* view = engine::SceneObject::Create("AnimalCamera", &container->GetTransform());
  // Taking the 15 degrees below as the vertical angle, the camera sees 2 * 6 * tan(7.5°), about
  // 1.58 units of height at the pivot. The animal's pivot at -0.65 is thus just above the lower
  // edge at -0.79. Distance, angle and pivot height have to be changed together.
  view->GetTransform().SetLocalPosition({0, 0, -6});
  auto* camera = view->AddComponent<engine::Camera>();
  camera->fieldOfView = 15;
  camera->depth = 1;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = theme::palette::Sky;
  view->AddComponent<engine::PhysicsRaycaster>();
  view->AddComponent<MPCameraPinchZoom>()->_Camera = camera;
  // `sceneCamera` may be null; the stage then works without the modifier and without a scene
  // camera.
  if (sceneCamera) sceneCamera->Object().AddComponent<MPFovModifier>();

  engine::RectTransform* buttons = UI::CreateRect("Model3DButtons", &ui, {1920, 1080});
  auto* mode = buttons->Object().AddComponent<MPMagicDrawingModeRenderer>();
  mode->_Container3D = container;
  mode->_ModelSpawnPivot = pivot;
  mode->_CameraAnimator = sceneCamera;
  mode->_AnimalCamera = camera;
  if (sceneCamera) mode->_SceneCamera = sceneCamera->GetComponent<engine::Camera>();
  engine::RectTransform* back = UI::CreateRect("BackHolder", &buttons->GetTransform(), {1920, 1080});
  // The child has to be called "Content", the path HidingAnimator's curves address, and what
  // should hide must be placed under it. The action buttons and the popup follow the same pattern.
  engine::RectTransform* backContent = UI::CreateRect("Content", &back->GetTransform(), {1920, 1080});
  mode->_BackButton = theme::MakeButton("BackButton", backContent->GetTransform(),
                                        {.label = "", .icon = "back", .style = theme::ButtonStyle::Close, .size = {160, 160}, .position = {-820, 420}})
                          .button;
  mode->_BackButton->Object().AddComponent<engine::BackKey>();  // back returns to the page, as the button does
  mode->_Close3DAnimalViewButtonAnimator = HidingAnimator(back->Object(), "BackButton3D", "Hidden", true);
  engine::RectTransform* actions = UI::CreateRect("ActionButtons", &buttons->GetTransform(), {1920, 1080});
  engine::RectTransform* actionContent = UI::CreateRect("Content", &actions->GetTransform(), {1920, 1080});
  // Each row points at the field of `mode` that the loop stores the new button in. The buttons are
  // 170 wide and 220 apart, which leaves 50 between them.
  const std::tuple<const char*, const char*, engine::Ref<engine::Button>*, float> kinds[] = {
      {"TalkButton", "music", &mode->_TalkButton, -220}, {"RunButton", "run", &mode->_RunButton, 0},
      {"JumpButton", "jump", &mode->_JumpButton, 220}};
  for (const auto& [name, icon, field, x] : kinds)
    *field = theme::MakeButton(name, actionContent->GetTransform(),
                               {.label = "", .icon = icon, .style = theme::ButtonStyle::Primary, .size = {170, 170}, .position = {x, -420}})
                 .button;
  mode->_ActionButtonsAnimator = HidingAnimator(actions->Object(), "ActionButtons3D", "Hidden", true);
  engine::RectTransform* popup = UI::CreateRect("ListeningPopup", &buttons->GetTransform(), {1920, 1080});
  engine::Image* bubble = theme::Panel("Content", popup->GetTransform(), {200, 200}, {560, 260});
  theme::IconImage("Ear", bubble->GetTransform(), "music", 120, {}, theme::palette::Ocean);
  mode->_ListeningPopupAnimator = HidingAnimator(popup->Object(), "ListeningPopup", "Popup_ON", false);
}

std::shared_ptr<MPDrawing> Page(const std::string& name, int cost, bool freePage, const char* animal = nullptr,
                                 int uvChannel = -1) {
  auto page = std::make_shared<MPDrawing>();
  if (animal) {
    page->ModelInfo3D = std::make_shared<MPModelInfo3D>();
    page->ModelInfo3D->TemplateName = animal;
    // A negative channel means no custom UV set and is stored as 0. The sun's 1 gives true and 1,
    // the fish's -1 gives false and 0.
    page->ModelInfo3D->UseCustomUVChannel = uvChannel >= 0;
    page->ModelInfo3D->CustomUVChannel = uvChannel < 0 ? 0 : uvChannel;
  }
  page->Name = name;
  page->TemplateName = AssetName(name);
  page->StarsCost = cost;
  page->IsFreeDrawing = freePage;
  return page;
}

}  // namespace

void RegisterMagicPaintingsTemplates(engine::TemplateRegistry& templates) {
  for (const PageArt& page : Pages()) {
    // Copied, so the registered function holds its own drawing routine and does not depend on the
    // loop's variable.
    const std::function<void(MPPageArt&)> draw = page.draw;
    templates.Register(std::string(PageTemplatePrefix) + page.name, [draw](engine::SceneObject& root) {
      MPPageArt art(kArtWidth, kArtHeight);
      draw(art);
      // Picture and area map come from the same art object, so their lines fall on the same
      // pixels. A map drawn apart from the picture could let paint stop beside a line instead of
      // at it.
      BuildPage(root, art.Picture(), art.AreaMap(), false);
    });
  }
  RegisterMagicPaintingsAnimals(templates);
  templates.Register(std::string(PageTemplatePrefix) + kFreePage, [](engine::SceneObject& root) {
    // Nothing is drawn on this art, so without lines the whole page is a single area.
    MPPageArt art(kArtWidth, kArtHeight);
    BuildPage(root, art.Picture(), art.AreaMap(), true);
  });
}

void BuildMagicPaintingsScene(engine::Scene& scene) {
  // The store first, so it is made before every other component of the scene.
  auto* store = scene.CreateObject("MPStore")->AddComponent<MPStore>();
  // This is the very object the store reads when its start coroutine goes on, so the default tool
  // and the gallery have to be filled in here, before that.
  MPSettings& settings = *store->Settings;
  settings.BrushTexture = VTPaintEngine::MakeRoundBrush(64);
  settings.DefaultPaintTool = MPTool::Brush;
  for (const PageArt& page : Pages())
    settings.Gallery->Drawings.push_back(Page(page.name, page.starsCost, false, page.animal, page.uvChannel));
  // Needs the full list: the indices given here serve as cache keys and as the base for stepping
  // to the previous and next page.
  settings.Gallery->NumberPages();
  // Kept out of the gallery, so it is not counted as a page and the previous and next buttons do
  // not stop at it.
  settings.EmptyDrawing = Page(kFreePage, 0, true);

  // The camera under its rig: "3D_View" and "talking" belong to the 3D mode, "move_left" and "move_right"
  // to page changes.
  engine::SceneObject* rig = scene.CreateObject("CameraRig");
  engine::Animator* rigAnimator = BuildRig(*rig);
  engine::Animator* camera = Parts::BuildCamera(scene, "MagicPaintingsCamera",
                                                [](engine::AnimatorController& controller, engine::AnimatorState& intro) {
                                                  for (const char* t : {"3D_View", "move_left", "move_right"})
                                                    controller.AddParameter(t, AnimatorControllerParameterType::Trigger);
                                                  controller.AddParameter("talking", AnimatorControllerParameterType::Bool);
                                                  // The camera's own states the 3D mode leaves alone.
                                                  intro.AddStateMachineBehaviour<MPCameraAnimDisabler>();
                                                });
  // The rig sways by its own local x and the camera plays its own animations beneath it, so the
  // two motions add up instead of overwriting each other.
  camera->GetTransform().SetParent(&rig->GetTransform(), true);

  // The surroundings, the frame behind the page and the drawing container.
  engine::SceneObject* environment = scene.CreateObject("Environment");
  environment->GetTransform().SetPosition({0, 0, 0.05f});
  environment->GetTransform().SetLocalScale({2.4f, 1.35f, 1});
  environment->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(1, 1);
  auto desk = std::make_shared<engine::Material>("Unlit/Texture");
  desk->SetColor("_Color", engine::Color(0.75f, 0.6f, 0.45f, 1));
  environment->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(desk);
  engine::SceneObject* frame = scene.CreateObject("PageFrame");
  // Shifted right and down so that it shows as a shadow on those two sides only. Seen head on, its
  // right edge is at 0.97 + 0.02 = 0.99, past the sheet's 0.96, while its left edge at -0.95 stays
  // behind the sheet's -0.96.
  frame->GetTransform().SetPosition({0.02f, -0.02f, 0.02f});
  frame->GetTransform().SetLocalScale({1.94f, 1.1f, 1});
  frame->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(1, 1);
  auto shadow = std::make_shared<engine::Material>("Unlit/Texture");
  shadow->SetColor("_Color", engine::Color(0.3f, 0.25f, 0.2f, 1));
  frame->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shadow);
  engine::SceneObject* container = scene.CreateObject("DrawingContainer");

  // Two sheets, so that one can leave while the other comes in.
  MPPaperSheetRenderer* sheetA = BuildSheet(scene, "PaperSheetA");
  MPPaperSheetRenderer* sheetB = BuildSheet(scene, "PaperSheetB");

  // The screen. The top bar registers with the store before the page view, so it sees the store ready
  // before the first page is loaded.
  engine::Canvas* ui = UI::CreateCanvas("MagicPaintingsCanvas", 10);
  engine::Transform& root = ui->GetTransform();
  auto* bar = ui->Object().AddComponent<MPTopLayerRenderer>();
  engine::RectTransform* top = UI::CreateRect("TopSection", &root, {1920, 200}, {0, 440});
  bar->_TopSectionRoot = &top->Object();
  engine::Transform& topT = top->GetTransform();
  engine::Ref<engine::SceneObject> leftHolder, rightHolder;
  bar->_LeftGroup = Parts::Group(topT, "LeftGroup", {-700, 0}, {340, 160}, leftHolder);
  bar->_RightGroup = Parts::Group(topT, "RightGroup", {270, 0}, {1000, 160}, rightHolder);
  // Parts::Group returns the group and gives its holder through the last argument; the bar needs
  // both for the right side.
  bar->_TopRightButtonsContainer = rightHolder->GetComponent<engine::RectTransform>();
  engine::Transform& left = bar->_LeftGroup->GetTransform();
  engine::Transform& right = bar->_RightGroup->GetTransform();
  bar->_NewSheetButton = Parts::BarButton(left, "NewSheetButton", "New");
  bar->_ColorPickerButton = Parts::BarButton(left, "ColorPickerButton", "");
  bar->_ColorPickerImage = UI::CreateImage("Color", &bar->_ColorPickerButton->GetTransform(), {80, 80});
  // The swatch covers part of the button and must let taps through to it.
  bar->_ColorPickerImage->raycastTarget = false;
  bar->_BucketButton = Parts::BarButton(right, "BucketButton", "Fill");
  bar->_BrushButton = Parts::BarButton(right, "BrushButton", "Brush");
  bar->_RubberButton = Parts::BarButton(right, "RubberButton", "Rub");
  bar->_PrevButton = Parts::BarButton(right, "UndoButton", "<");
  bar->_PlayButton = Parts::BarButton(right, "PlayButton", "Play");
  bar->_NextButton = Parts::BarButton(right, "RedoButton", ">");
  bar->_3DButton = Parts::BarButton(right, "3DButton", "3D");
  // Placed under the root and not in the top section, so it can be lifted above the lock's scrim
  // further down.
  bar->_CloseBtn = Parts::CloseButton(root);
  bar->_TapAudioSource = ui->Object().AddComponent<engine::AudioSource>();
  bar->_TapAudioSource->playOnAwake = false;
  bar->_TapAudioSource->clip = Silence("Tap", 0.05f);
  bar->_CameraAnimator = camera;
  bar->_PageAAnimator = sheetA->_Animator;
  bar->_PageBAnimator = sheetB->_Animator;

  auto* pencils = UI::CreateUIObject("PencilSet", &root)->AddComponent<MPPencilSetRenderer>();
  Parts::BuildPencilBox(root, *pencils);

  // The page buttons at the sides.
  auto* middle = UI::CreateUIObject("MiddleLayer", &root)->AddComponent<MPMiddleLayerRenderer>();
  engine::RectTransform* middleRoot = UI::CreateRect("MiddleLayerRoot", &root, {1920, 300});
  // The root is a sibling of the component's object, so switching the buttons off does not switch
  // off the component that has to bring them back.
  middle->_MiddleLayerRoot = &middleRoot->Object();
  middle->_PreviousDrawingButton = UI::CreateButton("PreviousDrawingButton", &middleRoot->GetTransform(), {140, 200}, {-860, 0}, "");
  middle->_NextDrawingButton = UI::CreateButton("NextDrawingButton", &middleRoot->GetTransform(), {140, 200}, {860, 0}, "");
  vta::theme::StyleButton(*middle->_PreviousDrawingButton, vta::theme::ButtonStyle::Primary, "previous");
  vta::theme::StyleButton(*middle->_NextDrawingButton, vta::theme::ButtonStyle::Primary, "next");
  middle->_TapAudioSource = bar->_TapAudioSource;

  // The lock of a priced page: the star button, the star's answer and the blocker while it unlocks.
  auto* lock = UI::CreateUIObject("DrawingLock", &root)->AddComponent<MPDrawingLockRenderer>();
  // Also a sibling of its component's object: hiding the panel leaves the lock's component active.
  engine::Image* lockRoot = UI::CreateImage("LockRoot", &root, {1920, 1080});
  lockRoot->color = engine::Color(0, 0, 0, 0.35f);
  lock->_Root = &lockRoot->Object();
  // The page buttons and the way out stay over the lock's scrim: a locked page does not keep the child
  // from the other pages, nor in the activity (its close button and the back key that presses it).
  middleRoot->GetTransform().SetAsLastSibling();
  bar->_CloseBtn->GetTransform().SetAsLastSibling();
  // The locked page's card: a padlock, and the button that pays the page's price in stars (a star and the
  // number, read by a child who cannot read words yet).
  engine::Image* lockCard = vta::theme::Panel("LockCard", lockRoot->GetTransform(), {520, 470});
  vta::theme::IconImage("Padlock", lockCard->GetTransform(), "lock", 150, {0, 110}, vta::theme::palette::InkSoft);
  // The "0" is only there until MPLockDisplay writes the price of a locked page into this label.
  const vta::theme::ThemedButton pay = vta::theme::MakeButton(
      "LockButton", lockCard->GetTransform(),
      {.label = "0", .icon = "star", .style = vta::theme::ButtonStyle::Sun, .size = {300, 150}, .position = {0, -110}, .fontSize = vta::theme::type::Title});
  lock->_LockButton = pay.button;
  // The lambda keeps a bare pointer, so the button must not be pressed after the lock component is
  // gone.
  lock->_LockButton->onClick.AddListener([lock] { lock->OnLockClicked(); });
  auto stars = std::make_shared<engine::AnimatorController>("LockStar");
  stars->AddParameter("Locked", AnimatorControllerParameterType::Trigger);
  stars->AddParameter("Unlocked", AnimatorControllerParameterType::Trigger);
  stars->AddState("Idle", 1.0f, true);
  // Shake and Burst fall back to Idle by themselves after 0.5 s and 1 s, ready for the next tap.
  // Burst lasts as long as the lock panel waits before it hides after an unlock.
  stars->AddState("Shake", 0.5f).AddTransition("Idle", true).ExitTime(1);
  stars->AddState("Burst", 1.0f).AddTransition("Idle", true).ExitTime(1);
  stars->AddAnyStateTransition("Shake").When(AnimatorConditionMode::If, "Locked");
  stars->AddAnyStateTransition("Burst").When(AnimatorConditionMode::If, "Unlocked");
  stars->SetDefaultState("Idle");
  // The star the button pays with shakes when the child has too few, and bursts when the page opens.
  lock->_StarAnimator = pay.icon->Object().AddComponent<engine::Animator>(stars);
  // Created after the two buttons were moved to the front, so it lies over them as well and covers
  // the way to other pages too. Creating it earlier would leave them on top.
  engine::Image* blocker = UI::CreateImage("BlockPanel", &root, {1920, 1080});
  blocker->color = engine::Color(0, 0, 0, 0);
  lock->_BlockPanel = &blocker->Object();
  // Sits on the canvas object and not on the lock root, which it switches off and later has to
  // switch on again.
  auto* lockDisplay = ui->Object().AddComponent<MPLockDisplay>();
  lockDisplay->_Root = lock->_Root;
  lockDisplay->_Price = pay.label;
  // No page is loaded yet; the first load event decides whether the panel shows.
  lockRoot->Object().SetActive(false);

  Build3DMode(scene, root, camera);

  // The page view, last of the observers.
  auto* view = scene.CreateObject("DrawingPage")->AddComponent<MPDrawingPageRenderer>();
  view->_BrushPaintAudio = view->Object().AddComponent<engine::AudioSource>();
  // A stroke can last any length of time, so its sound loops; the bucket's source below does not
  // and has a short clip.
  view->_BrushPaintAudio->loop = true;
  view->_BrushPaintAudio->playOnAwake = false;
  view->_BucketPaintAudio = view->Object().AddComponent<engine::AudioSource>();
  view->_BucketPaintAudio->playOnAwake = false;
  view->_BucketPaintAudio->clip = Silence("Bucket", 0.2f);
  view->_AudioSource = view->Object().AddComponent<engine::AudioSource>();
  view->_AudioSource->playOnAwake = false;
  view->_PageMoveClip = Silence("PageMove", 0.4f);
  view->_SheetRendererA = sheetA;
  view->_SheetRendererB = sheetB;
  // The frame stays where it is when a sheet moves away, so it would be left behind as a shadow
  // without a page.
  view->_ObjectsToHideDuringTransition = {frame};
  view->_Environment = environment;
  view->_DrawingContainer = container;
  // The rig's animator carries the sway of page changes, and the camera's own carries the
  // parameters of the 3D mode.
  view->_CameraParentAnimator = rigAnimator;
  view->_CameraAnimator = camera;
  view->_SavedMessage = Parts::BuildSavedMessage(root);

  Parts::EnsureEventSystem(scene);
}

}  // namespace VTMagicPaintings
