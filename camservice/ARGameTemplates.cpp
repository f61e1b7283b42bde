/*
 * Builds the scene objects of the AR feature in code, where one would otherwise load prefabs.
 * RegisterARGameTemplates pairs template names with build functions; a build function receives a
 * bare root, adds components and children to it, and stores references to them in the fields the
 * game code reads. Larger pieces point to one another by template or resource name, so a module
 * holds the name of the Letters game and the Letters game holds the names of its cubes. Small
 * helpers (MeshPart, MessageBox, Anchor) carry the repeated steps, and the kIslands table drives
 * whatever is done per island. Animator controllers are made here too, and their state and
 * parameter names must match the strings used by the components that read or set them.
 */
#include "camservice/ARGameTemplates.h"

#include <initializer_list>
#include <memory>

#include "appbase/components/BoolAnimatorController.h"
#include "appbase/localization/VTLocalizedText.h"
#include "camservice/ARFallbackModule.h"
#include "camservice/ARModule.h"
#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/ARSurprise2DToken.h"
#include "camservice/argames/letters/ARBaseCube.h"
#include "camservice/argames/letters/ARCubesRenderer.h"
#include "camservice/argames/letters/ARLettersCubeRaycaster.h"
#include "camservice/argames/letters/ARLettersStore.h"
#include "camservice/argames/letters/ARLettersUI.h"
#include "appbase/model/IslandType.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/drawing/TextMesh.h"
#include "engine/render/Shader.h"
#include "engine/space/Collider.h"
#include "engine/space/Rigidbody.h"
#include "engine/audio/AudioSource.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "framework/Theme/Theme.h"

namespace vta {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::DefaultControls::CreateCanvas;
using engine::DefaultControls::CreateImage;
using engine::DefaultControls::CreateRect;

// The shader of the colour cube, whose material names its own colour property.
constexpr const char* kCubeColorShader = "AR/ColorCube";

// Has to run before a colour cube is built, since that cube's material asks for the shader by
// name. RegisterARGameTemplates therefore calls it first.
void RegisterShaders() {
  engine::ShaderDesc cube;
  // The light term runs from 0.35 for a face turned away from the light to 0.35 + 0.65 = 1.0 for
  // one facing it squarely, so a cube's dark side keeps a third of its colour. The uniform is
  // multiplied with the mesh's vertex colour.
  cube.fragment = R"(
uniform vec4 Color_459B74AE;
void main() {
  vec3 n = normalize(v_normal);
  float diffuse = max(dot(n, normalize(vec3(0.3, 0.8, -0.5))), 0.0);
  fragColor = vec4(Color_459B74AE.rgb * v_color.rgb * (0.35 + 0.65 * diffuse), 1.0);
}
)";
  cube.blend = false;
  // The key has to be spelled exactly like the uniform in the fragment source. White is neutral in
  // the multiplication, so a cube whose colour has not been set yet shows its vertex colour as it
  // is.
  cube.defaultColors["Color_459B74AE"] = Color::White();
  engine::Shader::Register(kCubeColorShader, cube);
}

// One island's row. The name is the tail of both the template path and the resource name, so
// changing it renames both at once, and the bundle's entries have to follow.
struct IslandLook {
  IslandType island;
  const char* name;
  Color ground;
  Color terrain;
};

// The single list of islands: Board and BoardResource search it, ModulePieces fills the modules'
// Environments from it, and registration makes one board template per row. An island without a row
// gets an empty name and no board.
constexpr IslandLook kIslands[] = {
    {IslandType::Nature, "Nature", theme::palette::Grass, {0.45f, 0.33f, 0.22f}},
    {IslandType::Creative, "Creative", theme::palette::Sun, {0.55f, 0.35f, 0.55f}},
    {IslandType::City, "City", {0.70f, 0.72f, 0.76f}, {0.40f, 0.42f, 0.48f}},
    {IslandType::Fantasy, "Fantasy", {0.78f, 0.66f, 0.93f}, {0.35f, 0.25f, 0.55f}},
};

// An animator with the named parameters only (the piece's looks are switched by code).
engine::Animator* Parameters(SceneObject& object, const std::string& name, std::initializer_list<const char*> bools,
                             std::initializer_list<const char*> triggers = {}, std::initializer_list<const char*> floats = {}) {
  // The controller has parameters but no states or clips, so the animator moves nothing by itself.
  // It serves as a named set of flags: the letter slot's bools are set through it and read back by
  // LetterSlotLook.
  auto controller = std::make_shared<engine::AnimatorController>(name);
  for (const char* b : bools) controller->AddParameter(b, engine::AnimatorControllerParameterType::Bool);
  for (const char* t : triggers) controller->AddParameter(t, engine::AnimatorControllerParameterType::Trigger);
  for (const char* f : floats) controller->AddParameter(f, engine::AnimatorControllerParameterType::Float);
  return object.AddComponent<engine::Animator>(controller);
}

// Makes a child object with a mesh and a material of its own. Because a new material is created
// per call, recolouring one part later leaves the others as they are, even where they use the same
// shader.
engine::MeshRenderer* MeshPart(const std::string& name, Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                               Color color, Vector3 position, const char* shader = "Standard") {
  SceneObject* object = SceneObject::Create(name, &parent);
  object->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto material = std::make_shared<engine::Material>(shader);
  material->SetMainColor(color);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(material);
  object->GetTransform().SetLocalPosition(position);
  return renderer;
}

// An unchecked cast: the component must sit on an object whose transform is a RectTransform, as it
// does for the canvas pieces passed in here.
engine::RectTransform* Rect(engine::Component& c) { return static_cast<engine::RectTransform*>(&c.GetTransform()); }

// Puts both anchors on one point, so the rect keeps its own size when the parent is resized and
// the position counts from that point. With {0.5, 1} and {0, -190} it hangs 190 below the middle
// of the top edge.
void Anchor(engine::RectTransform& rect, Vector2 anchor, Vector2 position) {
  rect.SetAnchors(anchor, anchor);
  rect.SetAnchoredPosition(position);
}

// A message box: a card with one text, faded in and out by its bool "Hidden".
engine::Text* MessageBox(const std::string& name, Transform& canvas, Vector2 anchor, Vector2 position,
                         engine::Ref<engine::Animator>* animator) {
  engine::Image* card = theme::Panel(name, canvas, {940, 200});
  Anchor(*Rect(*card), anchor, position);
  // A box with an animator fades in and out by it; one without is shown and hidden whole.
  if (animator) card->Object().AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
  // The return value is the text, so the animator goes back through the pointer. Passing nullptr
  // leaves the card without animator and CanvasGroup, and the caller then has to switch the card
  // object on and off.
  if (animator)
    *animator = card->Object().AddComponent<engine::Animator>(
        BoolController(name, ARBaseModule::HiddenParameter, true, false, "Shown", "Hidden", 0.3f, true));
  // The text is a direct child of the card. BuildLettersOverlay relies on that when it reaches the
  // card through the text's Parent() to resize or hide it, so no object may be put between the
  // two.
  engine::Text* text = theme::Label("Text", card->GetTransform(), "", theme::type::Body, {880, 180});
  text->alignment = engine::TextAnchor::MiddleCenter;
  return text;
}

// The canvas is made on its own and then hung under the root with its local values kept. The
// modules pass order 10 and the Letters overlay uses 12, which keeps the game's interface in front
// of the module's.
engine::Canvas* ModuleCanvas(SceneObject& root, const std::string& name, int order) {
  engine::Canvas* canvas = CreateCanvas(name, order);
  canvas->GetTransform().SetParent(&root.GetTransform(), false);
  return canvas;
}

// Fills the fields both modules inherit from ARBaseModule, so the AR module and the fallback start
// from the same games, boards and token. The placeholder is made here as well, which is why
// BuildARModule may scale it only after this call.
void ModulePieces(ARBaseModule& module, SceneObject& root, Transform& canvas) {
  module.MessageText = MessageBox("MessageBox", canvas, {0.5f, 0}, {0, 340}, &module.MessageBoxAnimator);
  module.ARSurprise2DToken = ARGameTemplateNames::SurpriseToken;
  module.ARGamesTemplateList.insert_or_assign(ARGameType::Letters, ARGameTemplateNames::Letters);
  // Environments holds resource names such as "Board_Nature", not template paths such as
  // "CamService/Boards/Nature"; the two are not interchangeable.
  for (const IslandLook& island : kIslands)
    module.Environments.insert_or_assign(island.island, ARGameTemplateNames::BoardResource(island.island));
  module.GamePlaceholder = SceneObject::Create("GamePlaceholder", &root.GetTransform());
}

// The scale set at the end shrinks whatever is placed under the placeholder: the 4.6 by 3.9 ground
// becomes 0.69 by 0.585 units, and a 0.5 cube becomes 0.075. The boards themselves are built at
// one size for both modules.
void BuildARModule(SceneObject& root) {
  auto* module = root.AddComponent<ARModule>();
  ModulePieces(*module, root, ModuleCanvas(root, "Canvas", 10)->GetTransform());
  // On a real floor the board is the size of a play mat, its pieces spaced to match.
  module->GamePlaceholder->GetTransform().SetLocalScale(Vector3(0.15f, 0.15f, 0.15f));
}

// The canvas's children are drawn in the order they are made: camera picture, surprise, Play
// button, message box. Making the feed later would cover the others. Unlike in the AR module, the
// placeholder keeps its full scale here.
void BuildARFallbackModule(SceneObject& root) {
  auto* module = root.AddComponent<ARFallbackModule>();
  engine::Canvas* canvas = ModuleCanvas(root, "Canvas", 10);
  Transform& t = canvas->GetTransform();
  module->Canvas = canvas;
  // The camera picture behind everything, and the surprise standing over it (drawn in the canvas's
  // pixels: one unit of the surprise is 520 of them).
  engine::RectTransform* feed = CreateRect("CamFeed", &t, {1920, 1080});
  module->CamFeed = feed->Object().AddComponent<engine::RawImage>();
  auto* fitter = feed->Object().AddComponent<engine::AspectRatioFitter>();
  // EnvelopeParent keeps the picture's proportions and grows it until the parent is covered,
  // letting the excess run over the edges. The 1920 by 1080 given above is thus just a starting
  // size.
  fitter->SetAspectMode(engine::AspectRatioFitter::AspectMode::EnvelopeParent);
  module->RatioFitter = fitter;
  engine::RectTransform* show = CreateRect("SurpriseShow", &t, {520, 520});
  show->SetLocalScale(Vector3(520, 520, 520));
  module->SurpriseShow = &show->Object();
  theme::ThemedButton play =
      theme::MakeButton("Play", t, {.label = "Play", .icon = "play", .style = theme::ButtonStyle::Go, .size = {420, 150}});
  Anchor(*Rect(*play.button), {0.5f, 0}, {0, 160});
  play.label->Object().AddComponent<VTLocalizedText>()->LocalizedKey = "AR_PLAY";
  // The button starts switched off, and the module gets hold of it through its Play field.
  play.Object().SetActive(false);
  module->Play = play.button;
  ModulePieces(*module, root, t);
}

// A flat picture standing upright on its lower edge; its material shows the surprise's thumbnail.
void BuildSurpriseToken(SceneObject& root) {
  auto* token = root.AddComponent<ARSurprise2DToken>();
  // The quad is one unit high and centred on its own origin, so raising it by 0.5 puts its lower
  // edge at y 0, the level of the token's root.
  token->PlaceHolder = MeshPart("Picture", root.GetTransform(), engine::Mesh::Quad(1, 1), Color::White(), {0, 0.5f, 0});
  // This material takes the place of the one MeshPart made, so the white given to MeshPart is lost
  // and has to be set again. White leaves the thumbnail's colours untinted.
  auto material = ARSurprise2DToken::PictureMaterial();
  material->SetMainColor(Color::White());
  token->PlaceHolder->SetSharedMaterial(material);
}

// Lays out a board whose ground surface is at y 0 and whose front is towards negative z. The other
// heights and places below are measured from that surface.
void BuildBoard(SceneObject& root, const IslandLook& look) {
  auto* board = root.AddComponent<ARGameEnvironment>();
  Transform& t = root.GetTransform();
  // The ground: the cubes' places in front, the surprise's own place behind them (the camera looks down
  // on the board from its front, so the surprise stands in view over the back row).
  const Vector3 ground(4.6f, 0.12f, 3.9f);
  // Moves the ground back from the origin, where the cubes are centred. Being 3.9 deep, it reaches
  // from z -1.5 to 2.4; the cubes' area ends at 1.35, which leaves a strip behind it for the
  // surprise at 1.85.
  constexpr float kGroundMiddle = 0.45f;
  // The slab is 0.12 thick and centred at -0.06, so its top lies exactly at y 0. A change of
  // thickness needs a matching change of this offset, or the cubes' resting height no longer fits.
  board->BoardMesh = MeshPart("Ground", t, engine::Mesh::Cube(ground), look.ground, {0, -0.06f, kGroundMiddle});
  board->BoardMesh->Object().AddComponent<engine::BoxCollider>()->size = ground;
  // The tag is read from ARBaseCube's own constant, so the ground and the cubes that look for it
  // cannot drift apart in spelling.
  board->BoardMesh->Object().SetTag(ARBaseCube::FloorTag);
  // The sphere is flattened into a mound wider than the slab. With a radius of 0.5 and a centre at
  // -0.55 its top is at -0.05, inside the slab and below its surface, so the mound does not show
  // through the ground.
  engine::MeshRenderer* terrain =
      MeshPart("Terrain3D", t, engine::Mesh::Sphere(0.5f, 32, 16), look.terrain, {0, -0.55f, kGroundMiddle});
  terrain->GetTransform().SetLocalScale(Vector3(6.4f, 1.0f, 5.3f));
  board->Terrain3D = &terrain->Object();
  // Two places for the surprise: the middle of the board, which is also the middle of the cubes'
  // area, and the side place behind the cubes' area.
  board->SurpriseBoardCenter = SceneObject::Create("SurpriseCenter", &t);
  board->SurpriseBoardCenter->GetTransform().SetLocalPosition(Vector3(0, 0, 0));
  board->SurpriseBoardSide = SceneObject::Create("SurpriseSide", &t);
  board->SurpriseBoardSide->GetTransform().SetLocalPosition(Vector3(0, 0, 1.85f));
  board->CubesContainer = &SceneObject::Create("Cubes", &t)->GetTransform();
  // Five by three places, 0.9 apart (a cube in front leaves the middle of the one behind it in view from
  // the orbit camera), the cubes resting on the ground.
  board->AnchorStart = &SceneObject::Create("AnchorStart", &t)->GetTransform();
  // The anchors are opposite corners of the cubes' area. It is 4.5 wide and 2.7 deep, and at a
  // spacing of 0.9 that gives 4.5 / 0.9 = 5 columns and 2.7 / 0.9 = 3 rows. Anchors and spacing
  // have to be changed together.
  board->AnchorStart->SetLocalPosition(Vector3(-2.25f, 0, -1.35f));
  board->AnchorEnd = &SceneObject::Create("AnchorEnd", &t)->GetTransform();
  board->AnchorEnd->SetLocalPosition(Vector3(2.25f, 0, 1.35f));
  board->CubeDistanceAR = 0.9f;
  // Half of a cube's 0.5 edge: a cube centred at this height has its underside at y 0, on the
  // ground. Equal minimum and maximum leave no variation in height. BuildCube's kSize and these
  // two values belong together.
  board->MinCubeHeightAR = 0.25f;
  board->MaxCubeHeightAR = 0.25f;
  // The celebration: stars rising around the board.
  SceneObject* celebration = SceneObject::Create("Celebration", &t);
  // Six pieces from x -2.0 to 2.0 in steps of 0.8, at heights cycling through 1.4, 1.7 and 2.0, in
  // two alternating colours.
  for (int i = 0; i < 6; ++i) {
    const float x = -2.0f + 0.8f * static_cast<float>(i);
    MeshPart("Star" + std::to_string(i), celebration->GetTransform(), engine::Mesh::Sphere(0.18f, 16, 8),
             i % 2 ? theme::palette::Sun : theme::palette::Plum, {x, 1.4f + 0.3f * static_cast<float>(i % 3), 1.4f});
  }
  // Built along with the board but switched off, so that it can be shown later by activating this
  // one object.
  celebration->SetActive(false);
  board->Celebration = celebration;
}

// What a cube's animator states show, set by their clips' curves: the sign on the face nearest the camera
// (green once found, red when wrong, sunny yellow for a hint; the cube's FaceContainer holds the three
// plates, just under the letter) and the cube's motion (a hop, a shake, a turn of the body and the faces).
class CubeLook : public engine::Component {
 public:
  // The numbers have two uses: they index Plates and the name list in BuildCube, and they travel
  // through animation curves as floats. Renumbering them means changing those places too.
  enum Sign { None = 0, Correct = 1, Fail = 2, Hint = 3 };
  // Indexed by Sign. Slot 0 stays empty, since None has no plate.
  engine::Ref<engine::SceneObject> Plates[4];
  // The children that hop, shake and turn. The cube's root is not among them: it carries the
  // Rigidbody, and moving it from a clip would fight the physics.
  std::vector<engine::Ref<engine::Transform>> Moving;
  // Shared by two curves: the lift writes y and the shake writes x. Each changes its own part and
  // then calls Place, so neither wipes out the other.
  Vector3 Offset;
  float Turn = 0;

  void Show(float sign) {
    // The sign arrives as a sampled float, so it is rounded before being compared with the plate
    // numbers. Zero, or a number without a plate, hides all three. SetActive is called just for a
    // plate whose state really changes, as this runs with each sample.
    const int shown = engine::Mathf::RoundToInt(sign);
    for (int i = 1; i < 4; ++i)
      if (Plates[i] && Plates[i]->ActiveSelf() != (i == shown)) Plates[i]->SetActive(i == shown);
  }
  // Writes the whole local position and rotation rather than adding to them, so repeated samples
  // do not pile up. It follows that the moving parts must rest at the root's origin without
  // rotation, as Body and Faces do.
  void Place() {
    for (auto& t : Moving) {
      if (!t) continue;
      t->SetLocalPosition(Offset);
      t->SetLocalEulerAngles(Vector3(0, Turn, 0));
    }
  }

  // A curve of the clip that drives one of the look's values.
  static engine::AnimationClip::Setter Sets(void (*apply)(CubeLook&, float)) {
    // The look is fetched from the animated object at each call, so the clip holds no pointer to a
    // particular cube. An object without a CubeLook is passed over. As apply is a plain function
    // pointer, the lambdas given to Sets may not capture.
    return [apply](SceneObject& root, float value) {
      if (auto* look = root.GetComponent<CubeLook>()) apply(*look, value);
    };
  }
};

// Turns {time, value} pairs into a curve; list them in order of time. A lone {0, 0} key stands for
// a value that stays at rest.
engine::AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
  std::vector<engine::Keyframe> frames;
  for (const auto& [t, v] : keys) frames.emplace_back(t, v);
  return engine::AnimationCurve(std::move(frames));
}

// The faces' animator: resting until a trigger; "Correct" and "Fail" show their sign with a hop or a shake,
// the hints "Jump" and "Spin" show the hint's sign with two hops or a turn; each lasts until the cube sets
// "Hidden" again (ARBaseCube::AnimationTime).
std::shared_ptr<engine::AnimatorController> CubeFacesController() {
  auto controller = std::make_shared<engine::AnimatorController>("CubeFaces");
  // Hidden starts as true, and a true Hidden leads a sign's state back to Idle. Whoever fires a
  // trigger therefore has to clear it first for the sign to stay.
  controller->AddParameter("Hidden", engine::AnimatorControllerParameterType::Bool, 1.0f);
  const auto sign = CubeLook::Sets([](CubeLook& l, float v) { l.Show(v); });
  const auto lift = CubeLook::Sets([](CubeLook& l, float v) {
    l.Offset.y = v;
    l.Place();
  });
  const auto shake = CubeLook::Sets([](CubeLook& l, float v) {
    l.Offset.x = v;
    l.Place();
  });
  const auto turn = CubeLook::Sets([](CubeLook& l, float v) {
    l.Turn = v;
    l.Place();
  });
  struct Look {
    const char* name;
    CubeLook::Sign sign;
    engine::AnimationCurve lift, shake, turn;
  };
  const float end = ARBaseCube::AnimationTime;
  // Each look names all three motions, even those it leaves at zero. That is what cleans up after
  // an interrupted look: if a Spin is cut off at 180 degrees by Correct, the zero turn curve of
  // Correct sets the cube straight again.
  const std::vector<Look> looks = {
      {"Idle", CubeLook::None, Keys({{0, 0}}), Keys({{0, 0}}), Keys({{0, 0}})},
      {"Correct", CubeLook::Correct, Keys({{0, 0}, {0.2f, 0.3f}, {0.45f, 0}, {end, 0}}), Keys({{0, 0}}), Keys({{0, 0}})},
      {"Fail", CubeLook::Fail, Keys({{0, 0}}),
       Keys({{0, 0}, {0.08f, 0.09f}, {0.2f, -0.09f}, {0.32f, 0.07f}, {0.44f, -0.07f}, {0.56f, 0.04f}, {0.68f, 0}, {end, 0}}),
       Keys({{0, 0}})},
      {"Jump", CubeLook::Hint, Keys({{0, 0}, {0.2f, 0.35f}, {0.4f, 0}, {0.6f, 0.25f}, {0.8f, 0}, {end, 0}}), Keys({{0, 0}}),
       Keys({{0, 0}})},
      {"Spin", CubeLook::Hint, Keys({{0, 0}, {0.5f, 0.15f}, {1.0f, 0}, {end, 0}}), Keys({{0, 0}}),
       engine::AnimationCurve::Linear(0, 0, 1.0f, 360.0f)},
  };
  for (const Look& look : looks) {
    // Idle is the one look without a sign. Its clip is a looping second, while the others play
    // once over ARBaseCube::AnimationTime.
    const bool resting = look.sign == CubeLook::None;
    auto clip = std::make_shared<engine::AnimationClip>(look.name, resting ? 1.0f : end, resting);
    // The enum value is held as a constant for the length of the clip, so Fail sends 2.0 to Show
    // throughout. The empty path addresses the object that carries the animator.
    clip->SetCurve("", sign, engine::AnimationCurve::Constant(0, clip->length, static_cast<float>(look.sign)));
    clip->SetCurve("", lift, look.lift);
    clip->SetCurve("", shake, look.shake);
    clip->SetCurve("", turn, look.turn);
    engine::AnimatorState& state = controller->AddState(look.name, clip);
    // Idle needs no trigger or way out of its own: the any-state transitions of the other looks
    // leave it.
    if (resting) continue;
    controller->AddParameter(look.name, engine::AnimatorControllerParameterType::Trigger);
    // State and trigger share one name. Starting from any state lets a Correct or Fail break into
    // a running hint without waiting for it to end.
    controller->AddAnyStateTransition(look.name).When(engine::AnimatorConditionMode::If, look.name);
    state.AddTransition("Idle").When(engine::AnimatorConditionMode::If, "Hidden");
  }
  controller->SetDefaultState("Idle");
  return controller;
}

// A cube with its value on five faces (all but the bottom), the text readable from outside. It drops onto
// the board (the ground is tagged Floor) upright, and its sounds are made here.
template <class Cube>
Cube* BuildCube(SceneObject& root, Color body) {
  constexpr float kSize = 0.5f;
  auto* cube = root.AddComponent<Cube>();
  root.AddComponent<engine::BoxCollider>()->size = Vector3(kSize, kSize, kSize);
  auto* rigidbody = root.AddComponent<engine::Rigidbody>();
  // With rotation, x and z frozen, a cube can move along y alone: it falls straight down and is
  // not pushed off its place by a neighbour.
  rigidbody->constraints = engine::FreezeRotation | engine::FreezePositionX | engine::FreezePositionZ;
  cube->Rigidbody = rigidbody;
  cube->AudioSource = root.AddComponent<engine::AudioSource>();
  cube->AudioSource->playOnAwake = false;
  // The notes rise for a right cube and fall for a wrong one, so the two can be told apart by ear.
  cube->ValidSound = theme::Chime("CubeFound", {660.0f, 880.0f, 1320.0f}, 0.1f);
  cube->InvalidSound = theme::Chime("CubeWrong", {330.0f, 247.0f}, 0.16f);
  cube->SmokeSound = theme::Chime("CubeSmoke", {523.0f, 392.0f, 262.0f}, 0.05f);
  cube->DropClip = theme::Chime("CubeDrop", {196.0f}, 0.07f);
  // Just the colour cube uses the shader registered above, the one with its own colour property;
  // letter and number cubes are tinted through the standard material's main colour.
  const char* shader = std::is_same_v<Cube, ARCubeColor> ? kCubeColorShader : "Standard";
  cube->MeshRenderer = MeshPart("Body", root.GetTransform(), engine::Mesh::Cube({kSize, kSize, kSize}), body, {}, shader);
  SceneObject* faces = SceneObject::Create("Faces", &root.GetTransform());
  struct Side {
    Vector3 position;
    Vector3 euler;
  };
  // Comes to 0.255, which lifts the letters 0.005 off the body's surface at 0.25. At exactly 0.25
  // text and body would share a plane and flicker.
  const float h = kSize * 0.5f + 0.005f;
  // Front, top, left, right and back, which is also the order of FaceList. Each rotation turns the
  // face's +z towards the cube's centre: the front needs none, the back needs 180 degrees.
  for (const Side& side : {Side{{0, 0, -h}, {0, 0, 0}}, Side{{0, h, 0}, {90, 0, 0}}, Side{{-h, 0, 0}, {0, 90, 0}},
                           Side{{h, 0, 0}, {0, -90, 0}}, Side{{0, 0, h}, {0, 180, 0}}}) {
    SceneObject* face = SceneObject::Create("Face", &faces->GetTransform());
    face->GetTransform().SetLocalPosition(side.position);
    face->GetTransform().SetLocalEulerAngles(side.euler);
    auto* text = face->AddComponent<engine::TextMesh>();
    text->font = theme::kFont;
    text->fontSize = 48;
    text->characterSize = 0.07f;
    auto* letterFace = face->AddComponent<ARCubeLetterFace>();
    letterFace->Text = text;
    cube->FaceList.push_back(letterFace);
  }
  // The signs: plates just under the letter of whichever face the cube's FaceContainer follows (a face's
  // inside is its +z).
  auto* look = root.AddComponent<CubeLook>();
  SceneObject* signs = SceneObject::Create("Sign", &root.GetTransform());
  cube->FaceContainer = signs;
  const std::pair<CubeLook::Sign, Color> plates[] = {
      {CubeLook::Correct, theme::palette::Grass}, {CubeLook::Fail, theme::palette::Coral}, {CubeLook::Hint, theme::palette::Sun}};
  for (const auto& [sign, color] : plates) {
    static constexpr const char* kNames[] = {"", "Correct", "Fail", "Hint"};
    // The 0.003 pushes the plate inwards from the letter. On a face at 0.255 it lies at 0.252,
    // behind the text but still 0.002 outside the body, so neither hides the other wrongly.
    engine::MeshRenderer* plate = MeshPart(kNames[sign], signs->GetTransform(), engine::Mesh::Quad(kSize * 0.92f, kSize * 0.92f),
                                           color, {0, 0, 0.003f}, "Unlit/Texture");
    // All plates start switched off, which agrees with the sign None of the default state.
    plate->Object().SetActive(false);
    look->Plates[sign] = &plate->Object();
  }
  look->Moving = {&cube->MeshRenderer->GetTransform(), &faces->GetTransform()};
  cube->FaceAnimator = root.AddComponent<engine::Animator>(CubeFacesController());
  // These strings must be trigger names from CubeFacesController; a hint added there has to be
  // added here to be picked.
  cube->RandomAnimName = {"Jump", "Spin"};
  // Needs if constexpr: with a plain if, the assignment to Renderer would have to compile for the
  // other cube types as well.
  if constexpr (std::is_same_v<Cube, ARCubeColor>) cube->Renderer = cube->MeshRenderer;
  return cube;
}

void BuildCubeSmoke(SceneObject& root) {
  engine::MeshRenderer* puff = MeshPart("Puff", root.GetTransform(), engine::Mesh::Sphere(0.3f, 16, 8),
                                        Color(1, 1, 1, 0.6f), {}, "Default");
  puff->GetTransform().SetLocalScale(Vector3(0.6f, 0.4f, 0.6f));
  engine::Destroy(&root, 0.8f);  // the puff clears
}

// The look of a letter slot from its animator's bools: a blank bar until the letter is found ("Selected"),
// the letter once found, the faint hint letter while it blinks, nothing for a space ("Hidden").
class LetterSlotLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> Animator;
  engine::Ref<engine::CanvasGroup> Main, Shadow, Blank, Whole;

  // Reads the bools each frame instead of using clips, and runs after the ordinary updates, so a
  // flag set during the frame shows in that same frame. Being found outranks blinking, the bar
  // stays while the hint letter shows, and Hidden fades the whole slot through the group on its
  // root, whatever the parts' own alphas are.
  void LateUpdate() override {
    if (!Animator) return;
    const bool found = Animator->GetBool("Selected");
    const bool hidden = Animator->GetBool("Hidden");
    if (Whole) Whole->alpha = hidden ? 0.0f : 1.0f;
    if (Main) Main->alpha = found ? 1.0f : 0.0f;
    if (Blank) Blank->alpha = found ? 0.0f : 1.0f;
    if (Shadow) Shadow->alpha = !found && Animator->GetBool("Blink") ? 1.0f : 0.0f;
  }
};

// One place of the answer: the letter once found (a bar until then) and, when hinted, the letter faintly.
void BuildLetterSlot(SceneObject& root) {
  auto* rect = root.AddComponent<engine::RectTransform>();
  // Fourteen places fit a row of a portrait screen.
  rect->SetSizeDelta({64, 100});
  auto* slot = root.AddComponent<ARLettersUILetter>();
  auto* look = root.AddComponent<LetterSlotLook>();
  look->Whole = root.AddComponent<engine::CanvasGroup>();
  // Bar, hint letter and found letter are made in this order, so the found letter is drawn on top.
  // Each has a CanvasGroup of its own for LetterSlotLook to fade.
  engine::Image* blank = CreateImage("Blank", &root.GetTransform(), {52, 10}, {0, -30});
  blank->sprite = theme::RoundedSprite();
  blank->color = theme::palette::Ink;
  look->Blank = blank->Object().AddComponent<engine::CanvasGroup>();
  slot->ShadowLetter = theme::Label("ShadowLetter", root.GetTransform(), "?", theme::type::Title, {64, 100});
  slot->ShadowLetter->alignment = engine::TextAnchor::MiddleCenter;
  slot->ShadowLetter->color = theme::palette::InkSoft;
  look->Shadow = slot->ShadowLetter->Object().AddComponent<engine::CanvasGroup>();
  slot->MainLetter = theme::Label("MainLetter", root.GetTransform(), "_", theme::type::Title, {64, 100});
  slot->MainLetter->alignment = engine::TextAnchor::MiddleCenter;
  look->Main = slot->MainLetter->Object().AddComponent<engine::CanvasGroup>();
  // The three names are the ones LetterSlotLook asks for; a renamed parameter has to be changed in
  // both places.
  slot->LetterAnimator = Parameters(root, "LetterSlot", {"Blink", "Selected", "Hidden"});
  look->Animator = slot->LetterAnimator;
  // Applies the look at once. With all bools still false this leaves just the bar in view; without
  // it, the placeholder "?" and "_" could be seen until the first LateUpdate.
  look->LateUpdate();
}

// One row of the answer; the slots go under its first child, side by side.
void BuildWordRow(SceneObject& root) {
  auto* rect = root.AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({960, ARLettersUIRenderer::LineHeight});
  engine::RectTransform* letters = CreateRect("Letters", &root.GetTransform(), {960, ARLettersUIRenderer::LineHeight});
  auto* layout = letters->Object().AddComponent<engine::HorizontalLayoutGroup>();
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  // Fourteen slots take 14 x 64 + 13 x 4 = 948 of the row's 960. A fifteenth would need 1016 and
  // run over, so slot width, spacing and row width depend on one another.
  layout->spacing = 4;
  // Without forced expansion the slots keep their own size and stay together in the middle;
  // otherwise a short word would be spread over the whole row.
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
}

// The AR aim's animator: "Pressed" flashes the aim (a pop) green for a cube that was right and red when
// "Fail" is set, then it rests in its own colour; "Fill" is the gaze's progress.
std::shared_ptr<engine::AnimatorController> AimController() {
  auto controller = std::make_shared<engine::AnimatorController>("Aim");
  controller->AddParameter("Fail", engine::AnimatorControllerParameterType::Bool);
  controller->AddParameter("Pressed", engine::AnimatorControllerParameterType::Trigger);
  controller->AddParameter("Fill", engine::AnimatorControllerParameterType::Float);
  // Makes the setter for one clip. Whether it is the pressed or the resting look is fixed when the
  // clip is built, while Fail is read from the animator at each sample. Fail should therefore be
  // set before Pressed is triggered, or the flash starts in the wrong colour.
  const auto look = [](bool pressed) {
    return [pressed](SceneObject& aim, float pop) {
      auto* image = aim.GetComponent<engine::Image>();
      auto* animator = aim.GetComponent<engine::Animator>();
      if (image)
        image->color = !pressed ? theme::palette::OnFill
                       : animator && animator->GetBool("Fail") ? theme::palette::Coral
                                                               : theme::palette::Grass;
      aim.GetTransform().SetLocalScale(Vector3(pop, pop, 1));
    };
  };
  auto resting = std::make_shared<engine::AnimationClip>("Idle", 1.0f, true);
  resting->SetCurve("", look(false), engine::AnimationCurve::Constant(0, 1, 1));
  auto pressed = std::make_shared<engine::AnimationClip>("Pressed", 0.6f, false);
  // The curve's value is the scale: up to 1.3 at 0.15 seconds, back to 1 at 0.35, then held so the
  // colour remains until 0.6.
  pressed->SetCurve("", look(true), Keys({{0, 1}, {0.15f, 1.3f}, {0.35f, 1}, {0.6f, 1}}));
  controller->AddState("Idle", resting);
  // An exit time of 1.0 lets the flash play to its end before the aim goes back to Idle, with no
  // flag for the caller to reset.
  controller->AddState("Pressed", pressed).AddTransition("Idle", true).ExitTime(1.0f);
  controller->AddAnyStateTransition("Pressed").When(engine::AnimatorConditionMode::If, "Pressed");
  controller->SetDefaultState("Idle");
  return controller;
}

// Builds the game's interface and hands its parts to ARLettersUIRenderer and the raycaster.
// Children made later are drawn over earlier ones, so the full-screen selection layer comes first;
// placed later, it would lie over the boxes and the button and take their taps.
void BuildLettersOverlay(SceneObject& root, ARCubesRenderer&) {
  engine::Canvas* canvas = CreateCanvas("LettersCanvas", 12);
  Transform& t = canvas->GetTransform();
  t.SetParent(&root.GetTransform(), false);
  auto* ui = canvas->Object().AddComponent<ARLettersUIRenderer>();

  // Selection: taps on the screen pick the cube under them (in AR the aim does, by gaze).
  engine::Image* noAR = CreateImage("Selection", &t, {1920, 1080});
  engine::RectTransform* full = Rect(*noAR);
  // Anchors in opposite corners with a size delta of zero stretch the layer over the whole canvas,
  // replacing the fixed size it was made with.
  full->SetAnchors({0, 0}, {1, 1});
  full->SetSizeDelta({0, 0});
  // Fully transparent, yet still an image, so there is something for taps to hit.
  noAR->color = Color(1, 1, 1, 0);
  auto* raycaster = noAR->Object().AddComponent<ARLettersCubeRaycaster>();
  raycaster->NoAR = noAR;
  noAR->Object().SetActive(false);
  ui->Target = raycaster;

  engine::Image* aim = theme::IconImage("ARTarget", t, "scan", 160, {0, 0}, theme::palette::OnFill);
  raycaster->CenterTarget = aim;
  aim->type = engine::Image::Type::Filled;
  raycaster->TargetAnimator = aim->Object().AddComponent<engine::Animator>(AimController());
  // The raycaster and the interface share this one animator, and below they share the aim object
  // too, so a change made by either is seen by both.
  ui->AimAnimator = raycaster->TargetAnimator;
  aim->Object().SetActive(false);
  raycaster->ARTarget = &aim->Object();
  ui->ARTarget = &aim->Object();

  engine::Ref<engine::Animator> top;
  ui->TopBoxText = MessageBox("TopBox", t, {0.5f, 1}, {0, -190}, &top);
  // Narrow enough to stand clear of the close button in the top corner of a portrait screen.
  static_cast<engine::RectTransform&>(*ui->TopBoxText->GetTransform().Parent()).SetSizeDelta({700, 200});
  static_cast<engine::RectTransform&>(ui->TopBoxText->GetTransform()).SetSizeDelta({640, 180});
  ui->TopBoxAnimator = top;
  // Made without an animator, so this box has no fade: it appears and disappears by switching
  // BottomBox, the card object, on and off.
  ui->BottomBoxText = MessageBox("BottomBox", t, {0.5f, 0}, {0, 200}, nullptr);
  ui->BottomBox = &ui->BottomBoxText->GetTransform().Parent()->Object();
  ui->BottomBox->SetActive(false);

  // The picture of a cube shown with the selection hint.
  engine::Image* cubePicture = theme::Panel("CubePicture", t, {180, 180}, {}, theme::palette::Ocean);
  Anchor(*Rect(*cubePicture), {0.5f, 0}, {0, 420});
  engine::Text* letter = theme::Label("Letter", cubePicture->GetTransform(), "A", theme::type::Display, {160, 160});
  letter->alignment = engine::TextAnchor::MiddleCenter;
  letter->color = theme::palette::OnFill;
  cubePicture->Object().SetActive(false);
  ui->CubeRT = &cubePicture->Object();

  engine::Image* wordBox = theme::Panel("WordBox", t, {1000, 260});
  Anchor(*Rect(*wordBox), {0.5f, 1}, {0, -470});
  // Rows of the answer are stacked in here. It is made one LineHeight high and with the same width
  // as a word row.
  engine::RectTransform* rows = CreateRect("Rows", &wordBox->GetTransform(), {960, ARLettersUIRenderer::LineHeight});
  auto* rowLayout = rows->Object().AddComponent<engine::VerticalLayoutGroup>();
  rowLayout->childAlignment = engine::TextAnchor::MiddleCenter;
  rowLayout->childForceExpandWidth = false;
  rowLayout->childForceExpandHeight = false;
  ui->VerticalLayoutRoot = rows;
  ui->LettersContainer = &rows->Object();
  // Names, not objects: the slots and rows are created from their templates while the game runs,
  // slots inside rows and rows inside LettersContainer.
  ui->LetterTemplate = ARGameTemplateNames::LetterSlot;
  ui->HorizontalWordTemplate = ARGameTemplateNames::WordRow;
  wordBox->Object().SetActive(false);
  ui->WordBox = &wordBox->Object();

  // The countdown of timed levels: the time left and a bar of the time gone.
  engine::Image* timer = theme::Panel("Timer", t, {300, 130});
  timer->Object().AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
  Anchor(*Rect(*timer), {1, 1}, {-200, -700});
  auto timerController = BoolController("LettersTimer", "Hidden", true, false, "Shown", "Hidden", 0.3f, true);
  // The shared show-and-hide controller is extended with a float before the animator receives it,
  // so one animator carries both the timer's visibility and its Timer value.
  timerController->AddParameter("Timer", engine::AnimatorControllerParameterType::Float);
  ui->TimerAnimator = timer->Object().AddComponent<engine::Animator>(timerController);
  ui->TimerRemainingText = theme::Label("Remaining", timer->GetTransform(), "00:00", theme::type::Title, {260, 70});
  Rect(*ui->TimerRemainingText)->SetAnchoredPosition({0, 16});
  ui->TimerRemainingText->alignment = engine::TextAnchor::MiddleCenter;
  // Text and bar share the 130-high panel: the text, raised by 16, reaches down to -19, and the
  // bar fills -49 to -31, so they do not touch.
  engine::Image* bar = CreateImage("Progress", &timer->GetTransform(), {240, 18}, {0, -40});
  bar->sprite = theme::RoundedSprite();
  // The Filled type lets the bar be drawn in part, which a countdown needs.
  bar->type = engine::Image::Type::Filled;
  bar->color = theme::palette::Coral;
  ui->TimerProgress = bar;

  // Leaves AR for the plain 3D view (shown in AR only).
  theme::ThemedButton leave = theme::MakeButton(
      "FallbackButton", t, {.label = "No camera", .icon = "video", .style = theme::ButtonStyle::Accent, .size = {420, 140}});
  Anchor(*Rect(*leave.button), {1, 0}, {-250, 110});
  leave.label->Object().AddComponent<VTLocalizedText>()->LocalizedKey = "AR_PLAY_WITHOUT_CAMERA";
  // The listener captures a Ref rather than the bare pointer and tests it on each click, so a
  // click after the interface is gone does nothing.
  engine::Ref<ARLettersUIRenderer> target(ui);
  leave.button->onClick.AddListener([target] {
    if (target) target->SwitchARtoFallback();
  });
  ui->FallbackButton = &leave.Object();
}

// The store sits on the template's root, while cubes and overlay hang under the child "Root".
// Switching that child off hides the game but leaves the store's own object active.
void BuildLetters(SceneObject& root) {
  auto* store = root.AddComponent<ARLettersStore>();
  SceneObject* visual = SceneObject::Create("Root", &root.GetTransform());
  store->Root = visual;
  auto* cubes = SceneObject::Create("Cubes", &visual->GetTransform())->AddComponent<ARCubesRenderer>();
  cubes->CubeLetterTemplate = ARGameTemplateNames::LetterCube;
  cubes->CubeNumberTemplate = ARGameTemplateNames::NumberCube;
  cubes->CubeColorTemplate = ARGameTemplateNames::ColorCube;
  cubes->CubeDestroyEffect = ARGameTemplateNames::CubeSmoke;
  cubes->CubeColors = LettersContent::CubeColors();
  // Copies each alphabet into the renderer's dictionary under its language code; a code already
  // present is replaced.
  for (const auto& [language, letters] : LettersContent::Alphabets())
    cubes->AlphabetDict.insert_or_assign(language, AlphabetList{letters});
  BuildLettersOverlay(*visual, *cubes);
}

std::vector<std::string> Letters(std::initializer_list<const char*> letters) { return {letters.begin(), letters.end()}; }

}  // namespace

// Gives "CamService/Boards/Nature" for Nature. An island that is not in the table gives an empty
// string, which callers have to expect.
std::string ARGameTemplateNames::Board(IslandType island) {
  for (const IslandLook& look : kIslands)
    if (look.island == island) return std::string("CamService/Boards/") + look.name;
  return {};
}

// The same search with the other prefix, giving "Board_Nature". It must stay in step with the
// names used in the resource bundle.
std::string ARGameTemplateNames::BoardResource(IslandType island) {
  for (const IslandLook& look : kIslands)
    if (look.island == island) return std::string("Board_") + look.name;
  return {};
}

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. Letters are strings, not chars, because "Ñ" and the Hebrew and Arabic letters take more
// than one byte in UTF-8. The Hebrew list has the 22 basic letters without the final forms.
const std::vector<std::pair<std::string, std::vector<std::string>>>& LettersContent::Alphabets() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> alphabets = {
      {"en", Letters({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
                      "T", "U", "V", "W", "X", "Y", "Z"})},
      {"es", Letters({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "Ñ", "O", "P", "Q", "R",
                      "S", "T", "U", "V", "W", "X", "Y", "Z"})},
      {"he", Letters({"א", "ב", "ג", "ד", "ה", "ו", "ז", "ח", "ט", "י", "כ", "ל", "מ", "נ", "ס", "ע", "פ", "צ", "ק",
                      "ר", "ש", "ת"})},
      {"ar", Letters({"ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر", "ز", "س", "ش", "ص", "ض", "ط", "ظ", "ع", "غ",
                      "ف", "ق", "ك", "ل", "م", "ن", "ه", "و", "ي"})},
  };
  return alphabets;
}

// Colours as "#RRGGBB" text. As with the alphabets, the list is made once and the reference stays
// valid.
const std::vector<std::string>& LettersContent::CubeColors() {
  // Red, orange, yellow, green, blue, violet, pink, brown, black and white.
  static const std::vector<std::string> colors = {"#E53935", "#FB8C00", "#FDD835", "#43A047", "#1E88E5",
                                                  "#8E24AA", "#EC407A", "#6D4C41", "#212121", "#FFFFFF"};
  return colors;
}

// Call this before any of these templates is created. Registering builds no scene objects; a build
// function runs when its template is asked for.
void RegisterARGameTemplates(engine::TemplateRegistry& templates) {
  RegisterShaders();
  templates.Register(ARGameTemplateNames::ARModule, BuildARModule);
  templates.Register(ARGameTemplateNames::ARFallbackModule, BuildARFallbackModule);
  templates.Register(ARGameTemplateNames::SurpriseToken, BuildSurpriseToken);
  // The row is captured by value, so the stored function does not depend on the loop variable.
  for (const IslandLook& look : kIslands)
    templates.Register(ARGameTemplateNames::Board(look.island), [look](SceneObject& root) { BuildBoard(root, look); });
  templates.Register(ARGameTemplateNames::Letters, BuildLetters);
  // The three cubes share one build function and differ in their component type and body colour.
  // The colour cube starts white, so that the colour it is given later is not mixed with another.
  templates.Register(ARGameTemplateNames::LetterCube,
                     [](SceneObject& root) { BuildCube<ARCubeLetter>(root, theme::palette::Ocean); });
  templates.Register(ARGameTemplateNames::NumberCube,
                     [](SceneObject& root) { BuildCube<ARCubeNumber>(root, theme::palette::Berry); });
  templates.Register(ARGameTemplateNames::ColorCube,
                     [](SceneObject& root) { BuildCube<ARCubeColor>(root, Color::White()); });
  templates.Register(ARGameTemplateNames::CubeSmoke, BuildCubeSmoke);
  templates.Register(ARGameTemplateNames::LetterSlot, BuildLetterSlot);
  templates.Register(ARGameTemplateNames::WordRow, BuildWordRow);
}

}  // namespace vta
