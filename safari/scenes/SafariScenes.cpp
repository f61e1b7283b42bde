/*
 * Builds the safari's scenes and templates in code: objects, meshes, interface, animator
 * controllers and the references that tie the components together. RegisterSafariScenes files the
 * builder functions under the names in SafariNames, and SafariFlow describes the state machine
 * that loads those scenes by the same names. Builders work from the outside in: parents first,
 * then children, then the links between components. Templates refer to one another by name, so a
 * builder may use one that is registered elsewhere. Species meshes, colours and most animator
 * controllers sit in function-local statics and are shared by whatever is built later, so a change
 * made to one of them at run time shows wherever it is used.
 */
#include "safari/scenes/SafariScenes.h"

#include <array>
#include <map>
#include <tuple>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Spline.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/space/Collider.h"
#include "engine/space/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/Theme/Theme.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/BackKey.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "framework/Toolkit/containers/VTRecycler.h"
#include "safari/animals/Animals.h"
#include "safari/app/ApplicationController.h"
#include "safari/cards/AnimalCards.h"
#include "safari/drive/DriveStates.h"
#include "safari/drive/GameManager.h"
#include "safari/drive/PhotoPhase.h"
#include "safari/facts/Facts.h"
#include "safari/gallery/Gallery.h"
#include "safari/menu/Menus.h"
#include "safari/qr/QRGate.h"
#include "studiokit/flow/SceneAnimation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/ui/CanvasGroup.h"
#include "safari/quiz/DotCounter.h"
#include "safari/quiz/QuizFlow.h"
#include "safari/quiz/QuizManager.h"
#include "studiokit/flow/AnimationManager.h"
#include "engine/anim/Timeline.h"
#include "safari/drive/Track.h"
#include "studiokit/camera/DeviceCameraController.h"
#include "studiokit/flow/FSM_SceneLoader.h"
#include "studiokit/l10n/Localizers.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace Tessant::PellowMiniSafari {

namespace {

using engine::Vector2;
using engine::Vector3;
namespace DC = engine::DefaultControls;

engine::SceneObject* Child(const std::string& name, engine::Transform* parent, Vector3 localPosition = {}) {
  // The object is parented first and then placed, so the position counts from the parent. Without
  // a position it sits at the parent's origin.
  engine::SceneObject* o = engine::SceneObject::Create(name, parent);
  o->GetTransform().SetLocalPosition(localPosition);
  return o;
}

// The world is drawn opaque and lit, one shared material a colour (the renderer draws each object alone,
// so sharing saves only the building; opaque objects write depth and hide what lies behind them).
std::shared_ptr<engine::Material> Solid(const engine::Color& colour) {
  // The key is the four colour values compared exactly, alpha included, so two colours that differ
  // in the last digit get two materials. The map keeps its entries until the program ends.
  // Anything that edits a material from here changes each mesh that was given the same colour; use
  // Coloured for one that has to change.
  static std::map<std::array<float, 4>, std::shared_ptr<engine::Material>> materials;
  std::shared_ptr<engine::Material>& material = materials[{colour.r, colour.g, colour.b, colour.a}];
  if (!material) material = engine::Material::Solid(colour);
  return material;
}

// A blended material of its own (the sky, whose opacity the drive changes).
std::shared_ptr<engine::Material> Coloured(const engine::Color& colour) {
  auto material = std::make_shared<engine::Material>();
  material->SetColor("_Color", colour);
  return material;
}

// Adds both mesh components, so it is meant for an object that has neither yet. Meshes combined
// from coloured parts are passed with white, since their colours are already in the vertices.
void AddMesh(engine::SceneObject& o, std::shared_ptr<engine::Mesh> mesh, const engine::Color& colour) {
  o.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  o.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Solid(colour));
}

// A plain button given the theme's look, its text replaced by an icon.
engine::Button* IconOnly(engine::Button* button, std::string_view icon, vta::theme::ButtonStyle style) {
  // The label is emptied, not removed, and this comes before the theme adds its icon. The texts
  // such as ">" or "X" given to the buttons that pass through here are therefore not seen. A
  // button without a text is accepted.
  if (auto* text = button->Object().GetComponentInChildren<engine::Text>(true)) text->text.clear();
  vta::theme::StyleButton(*button, style, icon);
  return button;
}

// ---- animals ----

using Part = engine::MeshPart;

// The position is the middle of the box, not its foot: a box that stands on the ground needs half
// its height as y, as Legs does. The turn is about that middle too.
Part Box(Vector3 size, Vector3 at, const engine::Color& colour, engine::Quaternion turn = engine::Quaternion::Identity()) {
  return {engine::Mesh::Cube(size), at, colour, turn};
}

// Four legs of `size` under a body `width` wide and `length` long.
void Legs(std::vector<Part>& parts, Vector3 size, float width, float length, const engine::Color& colour) {
  // The legs' outer faces line up with the given width and length. For the lion, legs 0.2 wide
  // under a width of 0.8 stand at x = (0.8 - 0.2) / 2 = 0.3 to either side, so they end at 0.4,
  // and at z = (1.3 - 0.22) / 2 = 0.54. They are centred on the root, even where the body is
  // shifted along z.
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      parts.push_back(Box(size, {x * (width - size.x) / 2.0f, size.y / 2.0f, z * (length - size.z) / 2.0f}, colour));
}

// A pair of eyes on a head facing +z.
void Eyes(std::vector<Part>& parts, float apart, float y, float z, float size = 0.08f) {
  // `apart` is the distance between the two middles: 0.24 puts the eyes at x -0.12 and 0.12. An
  // eye is a plate 0.02 thick, so z has to lie close to the front of the head. The lion's head
  // ends at 0.85 + 0.225 = 1.075 and its eyes at 1.08 reach from 1.07 to 1.09; a smaller z would
  // bury them in the head.
  for (float x : {-apart, apart}) parts.push_back(Box({size, size, 0.02f}, {x / 2.0f, y, z}, {0.08f, 0.06f, 0.05f, 1}));
}

// Each species as a child draws it, from a few blocks: the root stands on the ground, the head looks along
// +z. One mesh a species (shared by every animal of it), coloured by its vertices.
std::vector<Part> LionParts() {
  const engine::Color coat{0.86f, 0.62f, 0.28f, 1}, mane{0.52f, 0.28f, 0.10f, 1};
  std::vector<Part> p;
  // The body reaches from y 0.425 to 0.975 and the legs are 0.48 high, so they run a little way
  // into it. The parts overlap like this on purpose of the look: parts that merely touched could
  // show a seam.
  p.push_back(Box({0.8f, 0.55f, 1.3f}, {0, 0.7f, -0.1f}, coat));
  Legs(p, {0.2f, 0.48f, 0.22f}, 0.8f, 1.3f, coat);
  // The mane is wider and higher than the head and lies behind it. Its front is at z 0.795 and the
  // head's at 1.075, so the face stands clear of it with the mane as a frame.
  p.push_back(Box({0.9f, 0.85f, 0.35f}, {0, 1.0f, 0.62f}, mane));
  p.push_back(Box({0.5f, 0.5f, 0.45f}, {0, 0.98f, 0.85f}, coat));
  p.push_back(Box({0.22f, 0.16f, 0.12f}, {0, 0.85f, 1.12f}, {0.30f, 0.18f, 0.10f, 1}));
  Eyes(p, 0.24f, 1.08f, 1.08f);
  // Tilted by 30 degrees, half the tail's length of 0.6 reaches 0.26 back and 0.15 down from its
  // middle. It ends near y 0.70, z -1.26, which is where the tuft in the next line sits; moving or
  // turning the tail means moving the tuft.
  p.push_back(Box({0.08f, 0.08f, 0.6f}, {0, 0.85f, -1.0f}, coat, engine::Quaternion::Euler(-30, 0, 0)));
  p.push_back(Box({0.16f, 0.16f, 0.16f}, {0, 0.72f, -1.28f}, mane));
  return p;
}

std::vector<Part> ElephantParts() {
  const engine::Color skin{0.58f, 0.58f, 0.62f, 1}, ear{0.64f, 0.60f, 0.64f, 1}, tusk{0.96f, 0.93f, 0.84f, 1};
  std::vector<Part> p;
  p.push_back(Box({1.6f, 1.25f, 2.3f}, {0, 1.4f, -0.15f}, skin));
  // The legs get a width of 1.5 although the body is 1.6 wide, which sets them 0.05 in from the
  // flanks. With a height of 0.85 they reach past the body's underside at 0.775.
  Legs(p, {0.45f, 0.85f, 0.45f}, 1.5f, 2.1f, skin);
  p.push_back(Box({0.95f, 0.95f, 0.8f}, {0, 1.75f, 1.25f}, skin));
  for (float x : {-0.62f, 0.62f}) p.push_back(Box({0.12f, 1.0f, 0.75f}, {x, 1.8f, 1.05f}, ear));
  // The trunk hangs from y 1.6 down to 0.5, clear of the ground. Its top stays below the eyes at
  // 1.95, so it does not cover them.
  p.push_back(Box({0.3f, 1.1f, 0.3f}, {0, 1.05f, 1.6f}, skin));
  for (float x : {-0.25f, 0.25f}) p.push_back(Box({0.1f, 0.1f, 0.45f}, {x, 1.3f, 1.72f}, tusk));
  Eyes(p, 0.6f, 1.95f, 1.66f, 0.1f);
  return p;
}

std::vector<Part> GiraffeParts() {
  const engine::Color coat{0.95f, 0.78f, 0.35f, 1}, spot{0.62f, 0.36f, 0.15f, 1};
  std::vector<Part> p;
  // The body spans y 1.65 to 2.35 and the legs of 1.7 end just inside it. Its flanks are at x
  // 0.375, and the patches further down are centred at 0.38, so they stand out by 0.015; flush
  // with the flank they would flicker against it.
  p.push_back(Box({0.75f, 0.7f, 1.4f}, {0, 2.0f, -0.1f}, coat));
  Legs(p, {0.15f, 1.7f, 0.15f}, 0.7f, 1.3f, coat);
  p.push_back(Box({0.28f, 1.6f, 0.3f}, {0, 3.0f, 0.58f}, coat, engine::Quaternion::Euler(-15, 0, 0)));
  p.push_back(Box({0.35f, 0.35f, 0.65f}, {0, 3.85f, 0.85f}, coat));
  for (float x : {-0.1f, 0.1f}) p.push_back(Box({0.06f, 0.22f, 0.06f}, {x, 4.1f, 0.7f}, spot));
  Eyes(p, 0.38f, 3.92f, 1.0f, 0.07f);
  // Patches on both flanks and the neck.
  for (float x : {-0.38f, 0.38f})
    for (Vector3 at : {Vector3{0, 2.1f, 0.3f}, Vector3{0, 1.9f, -0.25f}, Vector3{0, 2.15f, -0.55f}})
      p.push_back(Box({0.02f, 0.22f, 0.24f}, {x, at.y, at.z}, spot));
  // A patch is 0.3 wide and the neck 0.28, so it shows on both sides by 0.01.
  for (float y : {2.7f, 3.2f}) p.push_back(Box({0.3f, 0.18f, 0.22f}, {0, y, 0.55f + (y - 2.7f) * 0.25f}, spot));
  return p;
}

std::vector<Part> MeerkatParts() {
  const engine::Color fur{0.78f, 0.62f, 0.42f, 1}, dark{0.28f, 0.20f, 0.14f, 1};
  std::vector<Part> p;
  // Standing up on guard.
  p.push_back(Box({0.2f, 0.34f, 0.18f}, {0, 0.3f, 0}, fur));
  p.push_back(Box({0.15f, 0.14f, 0.16f}, {0, 0.53f, 0.03f}, fur));
  p.push_back(Box({0.06f, 0.06f, 0.08f}, {0, 0.51f, 0.13f}, dark));
  Eyes(p, 0.08f, 0.56f, 0.115f, 0.035f);
  // Two feet instead of the four that Legs would make. They are 0.14 high with their middle at
  // 0.07, so they stand on the ground and just enter the body, which begins at 0.13.
  for (float x : {-0.06f, 0.06f}) p.push_back(Box({0.06f, 0.14f, 0.1f}, {x, 0.07f, 0.02f}, fur));
  p.push_back(Box({0.05f, 0.05f, 0.24f}, {0, 0.08f, -0.18f}, dark));
  return p;
}

std::vector<Part> RhinoParts() {
  const engine::Color skin{0.48f, 0.48f, 0.50f, 1}, horn{0.86f, 0.82f, 0.72f, 1};
  std::vector<Part> p;
  p.push_back(Box({1.3f, 1.0f, 2.1f}, {0, 1.0f, -0.15f}, skin));
  Legs(p, {0.35f, 0.55f, 0.38f}, 1.2f, 1.9f, skin);
  p.push_back(Box({0.6f, 0.55f, 0.8f}, {0, 0.95f, 1.2f}, skin));
  // The front horn leans forward by 25 degrees; the small one behind it stays upright.
  p.push_back(Box({0.16f, 0.4f, 0.16f}, {0, 1.35f, 1.5f}, horn, engine::Quaternion::Euler(25, 0, 0)));
  p.push_back(Box({0.1f, 0.2f, 0.1f}, {0, 1.32f, 1.15f}, horn));
  for (float x : {-0.22f, 0.22f}) p.push_back(Box({0.08f, 0.18f, 0.06f}, {x, 1.3f, 0.9f}, skin));
  // These eyes sit on the sides of the head, not on its front. The head's half width is 0.3 and
  // the eyes are centred at x 0.31, so they stick out sideways, and z 1.25 lies well within the
  // head's length.
  Eyes(p, 0.62f, 1.05f, 1.25f);
  return p;
}

// How one species looks and how large it counts. The parts are a plain function pointer, which
// lets the table below be a compile-time constant and puts off building the blocks until
// SpeciesMesh asks for them.
struct SpeciesLook {
  EAnimalType type;
  // Given by hand and not worked out from the parts: a change to a species' blocks does not change
  // its collider.
  Vector3 size;  // the collider the photo judges
  std::vector<Part> (*parts)();
};
// One row a species. RegisterSafariScenes walks this table twice, for the animal templates and for
// the fact scenes' tiles, so a new row gets both. Where the species turns up on the drive is
// decided apart from this, in the tiles' spawn lists.
constexpr SpeciesLook kSpecies[] = {
    {EAnimalType::Elephant, {1.8f, 2.4f, 3.0f}, ElephantParts},
    {EAnimalType::Giraffe, {0.9f, 4.0f, 1.6f}, GiraffeParts},
    {EAnimalType::Lion, {1.0f, 1.2f, 2.0f}, LionParts},
    {EAnimalType::Meerkat, {0.3f, 0.6f, 0.4f}, MeerkatParts},
    {EAnimalType::Rhino, {1.5f, 1.6f, 2.8f}, RhinoParts},
};

// The mesh is combined on the first request and kept under the species' type. The reference points
// into the map, so filling it fills the entry. Since the type alone is the key, a second look with
// the same type would get the first one's mesh.
std::shared_ptr<engine::Mesh> SpeciesMesh(const SpeciesLook& look) {
  static std::map<EAnimalType, std::shared_ptr<engine::Mesh>> meshes;
  std::shared_ptr<engine::Mesh>& mesh = meshes[look.type];
  if (!mesh) mesh = engine::Mesh::Combine(look.parts());
  return mesh;
}

std::shared_ptr<engine::AnimatorController> AnimalController() {
  static std::shared_ptr<engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("Animal");
    // Runs through the animation types by number, so the values have to be consecutive from 0 and
    // Talk has to stay the last one that is wanted here. A type added after Talk would get no
    // state.
    for (int i = 0; i <= static_cast<int>(EAnimationType::Talk); ++i) {
      const std::string name = ToString(static_cast<EAnimationType>(i));
      c->AddParameter(name, engine::AnimatorControllerParameterType::Trigger);
      // Talk plays once and ends; the other animations go on until another trigger comes.
      const bool loop = i != static_cast<int>(EAnimationType::Talk);
      c->AddState(name, 1.0f, loop);
      // State and trigger share one name, so setting the trigger "Walk", say, leads to the state
      // "Walk" from wherever the animator is.
      c->AddAnyStateTransition(name).When(engine::AnimatorConditionMode::If, name);
    }
    // The default is found by its text, so it must match what ToString gives for the idle type.
    c->SetDefaultState("Idle");
    return c;
  }();
  return controller;
}

// Puts the components on the root first and then links them to each other, so that the view, the
// navigation and the animal work on the same animator, collider and follower. The root is named
// after its species; the mesh goes on a child.
void BuildAnimal(engine::SceneObject& root, const SpeciesLook& look) {
  root.SetName(ToString(look.type));
  auto* animator = root.AddComponent<engine::Animator>(AnimalController());
  auto* box = root.AddComponent<engine::BoxCollider>();
  box->size = look.size;
  // The root is at the animal's feet, so the collider is raised by half its height: for the lion,
  // 1.2 high, the middle is at 0.6 and the lower edge at 0. Centred on the root, half of it would
  // be in the ground.
  box->center = {0, look.size.y / 2.0f, 0};
  auto* view = root.AddComponent<NPCView>();
  view->animator = animator;
  view->boxCollider = box;
  auto* follower = root.AddComponent<engine::SplineFollower>();
  // The follower starts switched off in both ways, so a new animal stays where it was placed until
  // something sets it going. It also leaves the rotation alone, so the animal keeps the facing it
  // was given.
  follower->follow = false;
  follower->applyRotation = false;
  follower->SetEnabled(false);
  auto* nav = root.AddComponent<AnimalNavigation>();
  nav->m_splineFollower = follower;
  auto* animal = root.AddComponent<Animal>();
  animal->type = look.type;
  animal->animator = animator;
  animal->view = view;
  animal->nav = nav;
  animal->splineFollower = follower;
  animal->audioSource = root.AddComponent<engine::AudioSource>();
  AddMesh(*Child("Body", &root.GetTransform()), SpeciesMesh(look), engine::Color::White());
}

// ---- tiles ----

engine::Spline* AddSpline(engine::Transform* parent, const std::string& name, std::vector<Vector3> points) {
  // The spline's object lies at the parent's origin without a turn of its own, so the parent's
  // place and rotation are the ones that count for the path.
  engine::SceneObject* o = Child(name, parent);
  auto* spline = o->AddComponent<engine::Spline>();
  spline->points = std::move(points);
  return spline;
}

// What stands on a tile besides its animals, one mesh a kind of tile: the dirt track along the road and
// the acacias and rocks far to the sides, clear of the animals and the view on them.
constexpr engine::Color kDirt{0.72f, 0.56f, 0.36f, 1}, kBark{0.42f, 0.30f, 0.20f, 1}, kLeaves{0.36f, 0.52f, 0.22f, 1},
    kRock{0.62f, 0.58f, 0.54f, 1}, kWater{0.30f, 0.55f, 0.80f, 1};

void Acacia(std::vector<Part>& parts, Vector3 at, float height) {
  // `at` is the foot of the tree. For a height of 4 the trunk reaches from 0 to 4 and the crown,
  // 0.7 thick around 4.3, from 3.95 to 4.65, so the two overlap by 0.05 and no gap shows.
  parts.push_back(Box({0.35f, height, 0.35f}, at + Vector3{0, height / 2.0f, 0}, kBark));
  parts.push_back(Box({5.0f, 0.7f, 4.0f}, at + Vector3{0, height + 0.3f, 0}, kLeaves));
}

std::shared_ptr<engine::Mesh> Scenery(bool trees, bool pond) {
  std::vector<Part> parts;
  // The flat pieces lie at slightly different heights: the tile's ground at -0.05, the track at
  // 0.02 and the water at 0.03. At one height they would flicker through each other.
  parts.push_back({engine::Mesh::Plane(6.0f, SafariNames::TileLength), {0, 0.02f, 0}, kDirt});
  if (trees) {
    Acacia(parts, {-22, 0, -8}, 4.0f);
    Acacia(parts, {24, 0, 9}, 3.2f);
    parts.push_back(Box({2.0f, 1.0f, 1.6f}, {-17, 0.5f, 12}, kRock));
    parts.push_back(Box({1.2f, 0.7f, 1.0f}, {18, 0.35f, -12}, kRock));
  }
  // The pond is 9 wide around x 15, so it begins at 10.5. The spawn points on that side stand at x
  // 9, between the water and the road.
  if (pond) parts.push_back({engine::Mesh::Plane(9.0f, 14.0f), {15, 0.03f, 0}, kWater});
  return engine::Mesh::Combine(parts);
}

// A tile of the common length: the jeep's road along z with a bend of `bend` units, and spawn points on
// both sides allowing the species listed.
void BuildTile(engine::SceneObject& root, float bend, const std::vector<std::vector<Spawnable>>& points,
               int minAnimals, int maxAnimals, const engine::Color& ground, const std::shared_ptr<engine::Mesh>& scenery) {
  // The tile is centred on its root: it begins at -half and ends at half. The road starts and ends
  // there at x 0 whatever the bend, so tiles laid end to end join without a sideways step.
  const float half = SafariNames::TileLength / 2.0f;
  auto* tile = root.AddComponent<LevelTile>();
  tile->tileBegin = &Child("TileBegin", &root.GetTransform(), {0, 0, -half})->GetTransform();
  tile->tileEnd = &Child("TileEnd", &root.GetTransform(), {0, 0, half})->GetTransform();
  // The four points are evenly spaced along z and the two inner ones are moved to opposite sides,
  // which makes an S. A bend of 1 passes x 1 and then x -1; a negative bend gives the mirror
  // image, and 0 a straight road.
  tile->spline = AddSpline(&root.GetTransform(), "Road",
                           {{0, 0, -half}, {bend, 0, -half / 3.0f}, {-bend, 0, half / 3.0f}, {0, 0, half}});
  tile->minAnimals = minAnimals;
  tile->maxAnimals = maxAnimals;
  engine::SceneObject* floor = Child("Ground", &root.GetTransform(), {0, -0.05f, 0});
  AddMesh(*floor, engine::Mesh::Plane(60.0f, SafariNames::TileLength), ground);
  // The scenery comes ready-made from the caller and is shared between tiles of the same kind.
  // White leaves the colours to its parts.
  AddMesh(*Child("Scenery", &root.GetTransform()), scenery, engine::Color::White());
  for (size_t i = 0; i < points.size(); ++i) {
    // Points take turns: even ones on the +x side, odd ones on the -x side. The order of the
    // caller's list therefore decides which species stand on which side.
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    // Divides the length into equal slots and uses the middle of each. Four points lie at 1/8,
    // 3/8, 5/8 and 7/8 of the tile, so none falls on the seam between two tiles. With an empty
    // list the loop does not run, and there is no division by zero.
    const float z = -half + SafariNames::TileLength * (static_cast<float>(i) + 0.5f) / static_cast<float>(points.size());
    engine::SceneObject* o = Child("Spawnpoint" + std::to_string(i), &root.GetTransform(), {side * 9.0f, 0, z});
    // Animals stand facing the road.
    o->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, side > 0 ? -90.0f : 90.0f, 0));
    auto* point = o->AddComponent<Spawnpoint>();
    point->spawnableData = points[i];
    // Both paths start at the spawn point and lead along its own +z, which after the turn above is
    // towards the road. The point is 9 units from the middle of the tile: the walk covers 3 of
    // them and the run 8.
    point->walkingPaths.emplace_back(AddSpline(&o->GetTransform(), "Walk", {{0, 0, 0}, {0, 0, 1.5f}, {0, 0, 3}}));
    point->runningPaths.emplace_back(AddSpline(&o->GetTransform(), "Run", {{0, 0, 0}, {0, 0, 4}, {0, 0, 8}}));
    tile->spawnpoints.emplace_back(point);
  }
}

// The behaviours are bits joined with `|`. This is the common set for an animal at rest; a tile
// adds more to it, as in `kGraze | AllowSleep`, or gives a list of its own.
constexpr int32_t kGraze = AllowIdle | AllowEat | AllowWalk | AllowLookAround;
constexpr engine::Color kGrass{0.60f, 0.66f, 0.32f, 1};

void BuildStartTile(engine::SceneObject& root) {
  // Built on the first start tile and kept, so later ones reuse the mesh. The plains and the
  // waterhole do the same with a static of their own.
  static const auto scenery = Scenery(true, false);
  // A straight tile without spawn points: the drive opens on an empty stretch.
  BuildTile(root, 0.0f, {}, 0, 0, kGrass, scenery);
}

void BuildPlainsTile(engine::SceneObject& root) {
  static const auto scenery = Scenery(true, false);
  // Four points, the first and third on the +x side and the others opposite. The lion is listed at
  // two of them with different behaviours: it may graze or sleep at the first, but run or idle at
  // the third.
  BuildTile(root, 1.0f,
            {{{EAnimalType::Lion, kGraze | AllowSleep}, {EAnimalType::Meerkat, kGraze}},
             {{EAnimalType::Giraffe, kGraze}, {EAnimalType::Elephant, kGraze}},
             {{EAnimalType::Rhino, kGraze | AllowRun}, {EAnimalType::Lion, AllowRun | AllowIdle}},
             {{EAnimalType::Meerkat, kGraze}, {EAnimalType::Giraffe, AllowIdle}}},
            1, 3, kGrass, scenery);
}

void BuildWaterholeTile(engine::SceneObject& root) {
  static const auto scenery = Scenery(false, true);
  // Three points, at 1/6, 1/2 and 5/6 of the length. The first and the last fall on the +x side,
  // which is the pond's side. The bend is stronger than on the plains and goes the other way.
  BuildTile(root, -1.5f,
            {{{EAnimalType::Elephant, kGraze | AllowDrink}, {EAnimalType::Rhino, AllowDrink | AllowIdle}},
             {{EAnimalType::Lion, AllowDrink | AllowIdle}, {EAnimalType::Giraffe, AllowDrink}},
             {{EAnimalType::Meerkat, kGraze}, {EAnimalType::Elephant, AllowIdle | AllowWalk}}},
            1, 3, {0.56f, 0.64f, 0.34f, 1}, scenery);
}

// ---- the application object ----

// The module's flow: a pending quiz first, else the menu; from there the drive scene loads, the drive is
// set up, its intro, cinematic and tutorial run, the objective card opens the round and the photo phase
// plays it; a won round leads to the species' fact and then to the next drive, or at the end of a cycle to
// the quiz, the congratulations and back to the menu. A confirmed quit returns to the menu.
std::shared_ptr<engine::AnimatorController> SafariFlow() {
  // Made anew for each call, unlike the shared controllers elsewhere in these builders: the states
  // hold behaviour objects, and two application objects must not share those.
  auto c = std::make_shared<engine::AnimatorController>("SafariFlow");
  // Conditions name their trigger by text, so a name used in a transition below has to be in this
  // list.
  for (const char* trigger : {"Menu", "Game", "Gallery", "AR", "EduContent", "Quiz", "Exit", "Proceed", "NextQuestion"})
    c->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
  auto state = [&](const std::string& name, std::shared_ptr<engine::StateMachineBehaviour> behaviour) -> engine::AnimatorState& {
    // The state loops, and the transitions below all wait for a trigger. So a state lasts until
    // something sets one that it listens to, not until its time of 1.0 is up.
    engine::AnimatorState& s = c->AddState(name, 1.0f, true);
    // The reference is used again after more states have been added: `mainMenu`, for one, gets its
    // gallery transition after the QR states exist. This relies on the controller keeping its
    // states at a fixed place.
    s.behaviours.push_back(std::move(behaviour));
    return s;
  };
  // A loader holds the one scene it loads, so each loading state below gets a loader object of its
  // own.
  auto loader = std::make_shared<StudioKit::Safari::FSM_SceneLoader>();
  loader->sceneToLoad = StudioKit::SceneField(SafariNames::DriveScene);
  auto proceed = [](engine::AnimatorState& from, const char* to, const char* trigger = "Proceed") {
    // The target is given by name and may be added later: the tutorial points to "LoadMenu" long
    // before that state exists. A misspelt name is not caught by the compiler.
    from.AddTransition(to).When(engine::AnimatorConditionMode::If, trigger);
  };
  proceed(state("LoadDrive", loader), "GameplayInit");
  proceed(state("GameplayInit", std::make_shared<FSMGame_GameplayInit>()), "IntroPopup");
  proceed(state("IntroPopup", std::make_shared<FSMGame_IntroPopup>()), "GameIntro");
  auto cinematic = std::make_shared<FSM_GameIntro>();
  // The timeline is created here without any tracks, so the fixed duration is what gives the intro
  // its length. The quiz's intro and end and the congratulations are timed in the same way.
  cinematic->playbleAsset = std::make_shared<engine::TimelineAsset>("GameIntro");
  cinematic->playbleAsset->fixedDuration = 2.0;
  proceed(state("GameIntro", cinematic), "Tutorial");
  // From here to the end of the photo phase a drive can be left for the menu, so the tutorial, the
  // card and the snap phase have a "Menu" way out. The states before them have just the way
  // forward.
  engine::AnimatorState& tutorial = state("Tutorial", std::make_shared<FSMGame_Tutorial>());
  proceed(tutorial, "AnimalCard");
  proceed(tutorial, "LoadMenu", "Menu");
  engine::AnimatorState& card = state("AnimalCard", std::make_shared<FSMGame_AnimalCard>());
  proceed(card, "SnapPhase");
  proceed(card, "LoadMenu", "Menu");
  engine::AnimatorState& snap = state("SnapPhase", std::make_shared<FSMGame_SnapPhase>());
  // A won round leaves by "EduContent" and not by "Proceed", so a plain "Proceed" does not end the
  // photo phase.
  proceed(snap, "LoadEduContent", "EduContent");
  proceed(snap, "LoadMenu", "Menu");
  auto facts = std::make_shared<StudioKit::Safari::FSM_SceneLoader>();
  facts->sceneToLoad = StudioKit::SceneField(SafariNames::EduContentScene);
  proceed(state("LoadEduContent", facts), "EduContent");
  // The fact decides how the cycle goes on: "Proceed" leads to another drive, "Quiz" to the quiz
  // that closes the cycle.
  engine::AnimatorState& fact = state("EduContent", std::make_shared<FSM_EduContent>());
  proceed(fact, "NextDrive");
  proceed(fact, "LoadQuiz", "Quiz");

  // The quiz: its scene, the intro popup and timeline, then question by question, then its end.
  auto quizScene = std::make_shared<StudioKit::Safari::FSM_SceneLoader>();
  quizScene->sceneToLoad = StudioKit::SceneField(SafariNames::QuizScene);
  proceed(state("LoadQuiz", quizScene), "QuizIntroPopup");
  proceed(state("QuizIntroPopup", std::make_shared<FSM_QuizIntroPopup>()), "IntroQuiz");
  auto intro = std::make_shared<FSM_Intro_Quiz>();
  intro->playbleAsset = std::make_shared<engine::TimelineAsset>("QuizIntro");
  intro->playbleAsset->fixedDuration = 1.0;
  proceed(state("IntroQuiz", intro), "ShowQuestion");
  proceed(state("ShowQuestion", std::make_shared<FSM_ShowQuestion>()), "Quiz");
  // The question loop: "NextQuestion" goes through HideQuestion and ShowQuestion back to this
  // state, and "Proceed" leaves the loop for the end. The number of questions is not part of the
  // flow; whoever sets the trigger decides when the last one is done.
  engine::AnimatorState& question = state("Quiz", std::make_shared<FSM_Quiz>());
  proceed(question, "HideQuestion", "NextQuestion");
  proceed(question, "EndQuiz");
  proceed(state("HideQuestion", std::make_shared<FSM_HideQuestion>()), "ShowQuestion");
  auto end = std::make_shared<FSM_End_Quiz>();
  end->playbleAsset = std::make_shared<engine::TimelineAsset>("QuizEnd");
  end->playbleAsset->fixedDuration = 1.0;
  proceed(state("EndQuiz", end), "LoadCongratulations");
  auto congratsScene = std::make_shared<StudioKit::Safari::FSM_SceneLoader>();
  congratsScene->sceneToLoad = StudioKit::SceneField(SafariNames::CongratulationsScene);
  proceed(state("LoadCongratulations", congratsScene), "Congratulations");
  auto congratulations = std::make_shared<FSM_Congratulations>();
  congratulations->playableAsset = std::make_shared<engine::TimelineAsset>("Congratulations");
  congratulations->playableAsset->fixedDuration = 3.0;
  proceed(state("Congratulations", congratulations), "LoadMenu");

  // At start a pending quiz is resumed first.
  engine::AnimatorState& check = state("IncompleteQuizCheck", std::make_shared<FSM_IncompleteQuizCheck>());
  // With a quiz pending the start goes to the same LoadQuiz state as the end of a cycle, so a
  // resumed quiz passes through the same intro, questions and congratulations.
  proceed(check, "LoadQuiz", "Quiz");
  proceed(check, "LoadMenu");

  // The menu: play in 3D or in AR ("Game"), in AR through the QR gate the first time ("Proceed"), or open
  // the encyclopedia ("Gallery"), which returns by "Menu".
  auto menuScene = std::make_shared<StudioKit::Safari::FSM_SceneLoader>();
  menuScene->sceneToLoad = StudioKit::SceneField(SafariNames::MenuScene);
  proceed(state("LoadMenu", menuScene), "MainMenu");
  engine::AnimatorState& mainMenu = state("MainMenu", std::make_shared<FSM_MainMenu>());
  // "Game" skips the QR states, "Proceed" goes through them. Both ways meet again in LoadDrive.
  proceed(mainMenu, "LoadDrive", "Game");
  proceed(mainMenu, "LoadQR");
  // The QR gate: its intro, the scanner, the stars it pays; then the drive in AR, or back to the menu.
  auto qrScene = std::make_shared<StudioKit::Safari::FSM_SceneLoader>();
  qrScene->sceneToLoad = StudioKit::SceneField(SafariNames::QRScene);
  proceed(state("LoadQR", qrScene), "IntroQR");
  proceed(state("IntroQR", std::make_shared<FSM_Intro_QR>()), "QRCodeScan");
  engine::AnimatorState& scan = state("QRCodeScan", std::make_shared<FSM_QRCodeScan>());
  proceed(scan, "EndQR");
  proceed(scan, "LoadMenu", "Menu");
  // The gate is left by "Game", the same trigger that starts a drive from the menu, so "Proceed"
  // has no effect in this state.
  proceed(state("EndQR", std::make_shared<FSM_End_QR>()), "LoadDrive", "Game");
  proceed(mainMenu, "Gallery", "Gallery");
  // Returns to MainMenu and not to LoadMenu. The encyclopedia is part of the menu's scene, so
  // nothing has to be loaded on the way there or back.
  proceed(state("Gallery", std::make_shared<FSM_Gallery>()), "MainMenu", "Menu");
  // A fresh drive scene for the next round.
  auto again = std::make_shared<StudioKit::Safari::FSM_SceneLoader>();
  // The same scene as in LoadDrive, loaded again so that the next round starts from newly built
  // objects. From GameplayInit on it follows the same states as the first drive.
  again->sceneToLoad = StudioKit::SceneField(SafariNames::DriveScene);
  proceed(state("NextDrive", again), "GameplayInit");
  c->SetDefaultState("IncompleteQuizCheck");
  return c;
}

void BuildController(engine::SceneObject& root) {
  // The flow runs on the animator of the same object as the ApplicationController.
  root.AddComponent<engine::Animator>(SafariFlow());
  root.AddComponent<ApplicationController>();
}

// ---- interface pieces ----

StudioKit::Localization::LocalizerTextPro* LocalizedText(const std::string& name, engine::Transform* parent, Vector2 size,
                                                         Vector2 at = {}) {
  engine::Text* text = DC::CreateText(name, parent, std::string(), size);
  text->GetComponent<engine::RectTransform>()->SetAnchoredPosition(at);
  vta::theme::Style(*text, vta::theme::type::Body);
  auto* localizer = text->Object().AddComponent<StudioKit::Localization::LocalizerTextPro>();
  // The label is empty and does not fill itself in: its owner sets a key and has it localized when
  // there is something to show. Where the text is fixed, the caller sets the key and turns this
  // flag on, as SafariPopup does.
  localizer->localizeOnStart = false;
  return localizer;
}

// Serves more than the cards: Animated, the quiz question's text and the gallery facts use it too.
// They rely on the show and hide triggers, so renaming those, or tying them to something that
// concerns cards alone, reaches the other elements as well. It is built once, on the first call.
std::shared_ptr<engine::AnimatorController> CardController() {
  static std::shared_ptr<engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("AnimalCard");
    for (const char* flag : {"IsUnlocked", "IsKnown", "IsTarget", "IsVisible"})
      c->AddParameter(flag, engine::AnimatorControllerParameterType::Bool);
    for (const char* trigger : {"TriggerShow", "TriggerHide", "TriggerUnlock"})
      c->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    c->AddState("Hidden", 0.25f);
    c->AddState("Shown", 0.25f);
    c->AddState("Unlock", 0.5f);
    // Leads to Shown from any state, so an element can be shown again while it is still hiding.
    // The same holds for the other two transitions.
    c->AddAnyStateTransition("Shown").When(engine::AnimatorConditionMode::If, "TriggerShow");
    c->AddAnyStateTransition("Hidden").When(engine::AnimatorConditionMode::If, "TriggerHide");
    c->AddAnyStateTransition("Unlock").When(engine::AnimatorConditionMode::If, "TriggerUnlock");
    c->SetDefaultState("Hidden");
    return c;
  }();
  return controller;
}

// A card of the objective board: picture, name, size and diet.
AnimalCardUI* BuildCard(engine::SceneObject& root, Vector2 size, bool tappable) {
  // The root may come with a rectangle or without one: the big objective card is made on an object
  // that has it already, the small card's template on a bare one. Adding a second would leave two
  // on the same object.
  auto* rect = root.GetComponent<engine::RectTransform>() ? root.GetComponent<engine::RectTransform>()
                                                          : root.AddComponent<engine::RectTransform>();
  rect->SetSizeDelta(size);
  auto* face = root.AddComponent<engine::Image>();
  face->color = vta::theme::palette::Card;
  vta::theme::Rounded(*face);
  root.AddComponent<engine::Animator>(CardController());
  auto* card = root.AddComponent<AnimalCardUI>();
  if (tappable) {
    // The whole card takes the tap, under its picture and name.
    auto* tap = root.AddComponent<engine::Button>();
    // The listener holds a plain pointer to the card. Button and card sit on the same object, so
    // neither outlives it by much of the other's life.
    tap->onClick.AddListener([card] { card->OnCardTapped(); });
  }
  // Sizes follow the card. At 150 by 200 the picture is 120 by 100 around y 30, so it ends at -20,
  // and the name, 40 high around -40, begins right there. At 560 by 620 the picture is 448 by 310
  // and the name lies at -124.
  card->previewImage = DC::CreateImage("Preview", &root.GetTransform(), {size.x * 0.8f, size.y * 0.5f}, {0, size.y * 0.15f});
  // Without this the picture would take the tap meant for the card's button behind it.
  card->previewImage->raycastTarget = false;
  card->previewImage->preserveAspect = true;
  card->nameText = LocalizedText("Name", &root.GetTransform(), {size.x, 40}, {0, -size.y * 0.2f});
  // The caption style replaces the body style that LocalizedText has just set, so it has to come
  // after it.
  if (auto* name = card->nameText->GetComponent<engine::Text>()) {
    vta::theme::Style(*name, vta::theme::type::Caption);
    name->alignment = engine::TextAnchor::MiddleCenter;
  }
  if (tappable) {
    // Badges in the top corners: the round's target, and a species already photographed.
    auto badge = [&](const std::string& name, std::string_view icon, const engine::Color& fill, const engine::Color& ink, float x) {
      // The disc hangs over the corner. On a card of 150 by 200 it is centred at x 65 or -65 and y
      // 90, and with a radius of 28 it stands out 18 beyond the edge both sideways and upwards.
      engine::Image* disc = DC::CreateImage(name, &root.GetTransform(), {56, 56}, {x, size.y / 2.0f - 10});
      disc->sprite = vta::theme::DiscSprite();
      disc->color = fill;
      disc->raycastTarget = false;
      vta::theme::IconImage("Icon", disc->GetTransform(), icon, 36, {}, ink);
      // Both badges start hidden; the card switches them on through the references stored below.
      // The big card, which is not tappable, has none and leaves these references unset.
      disc->Object().SetActive(false);
      return &disc->Object();
    };
    card->targetMark = engine::Ref<engine::SceneObject>(badge("Target", "star", vta::theme::palette::Sun, vta::theme::palette::Ink, size.x / 2.0f - 10));
    card->unlockedMark = engine::Ref<engine::SceneObject>(badge("Photographed", "check", vta::theme::palette::Leaf, vta::theme::palette::OnFill, -size.x / 2.0f + 10));
  }
  return card;
}

void BuildSmallCard(engine::SceneObject& root) { BuildCard(root, {150, 200}, true); }

// ---- the fact scene ----

void BuildEduContentTile(engine::SceneObject& root, const SpeciesLook& look) {
  // The set of one species' fact: the animal from its own template, a reference camera in front of
  // it and a piece of ground. The animal is instantiated by name, so its template has to be
  // registered when this runs.
  auto* tile = root.AddComponent<EduContentTile>();
  engine::SceneObject* animalObject = engine::Instantiate(std::string(SafariNames::AnimalTemplatePrefix) + ToString(look.type),
                                                          &root.GetTransform());
  // If the template gives no object, the tile is still built and `talkingAnimal` stays unset.
  if (animalObject) {
    // Turned to the camera, which looks at it from the front of the set.
    animalObject->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 180.0f, 0));
    tile->talkingAnimal = animalObject->GetComponent<Animal>();
  }
  engine::SceneObject* reference = Child("CameraReference", &root.GetTransform(), {0, 2.0f, -6.0f});
  tile->cameraReference = reference->AddComponent<engine::Camera>();
  engine::SceneObject* ground = Child("Ground", &root.GetTransform(), {0, -0.05f, 0});
  AddMesh(*ground, engine::Mesh::Plane(20.0f, 20.0f), {0.78f, 0.70f, 0.44f, 1});
}

// Sets up the camera and the interface of the fact scene, but no animal: the species' set is a
// template of its own, chosen at run time.
void BuildEduContentScene(engine::Scene&) {
  engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
  engine::Canvas* canvas = DC::CreateCanvas("EduContentUI", 10);
  auto* ui = canvas->Object().AddComponent<EduContentUI>();
  engine::RectTransform* balloonRect = DC::CreateRect("Baloon", &canvas->GetTransform(), {900, 300}, {200, 300});
  engine::Image* balloonCard = balloonRect->Object().AddComponent<engine::Image>();
  balloonCard->color = vta::theme::palette::Card;
  vta::theme::Rounded(*balloonCard);
  auto* balloon = balloonRect->Object().AddComponent<Baloon>();
  // The text box is 40 smaller than the balloon in both directions of its height and 80 in its
  // width, which keeps the words off the rounded edge.
  balloon->text = LocalizedText("Text", &balloonRect->GetTransform(), {820, 260});
  vta::theme::Style(*balloon->text->GetComponent<engine::Text>(), vta::theme::type::Title);
  balloon->text->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleCenter;
  ui->baloon = balloon;
  ui->nextButton = IconOnly(DC::CreateButton("NextButton", &canvas->GetTransform(), {240, 140}, {820, -420}, ">"), "next", vta::theme::ButtonStyle::Go);
  // Created last, so it is drawn over the balloon and the button. It takes no touches, since
  // otherwise it would block the button even while it is clear.
  engine::Image* fade = DC::CreateImage("FadePanel", &canvas->GetTransform(), {1, 1});
  fade->color = engine::Color::Black();
  fade->raycastTarget = false;
  ui->fadePanel = fade;
}

// ---- the drive ----

template <class T>
T* UIElement(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 at = {}) {
  engine::RectTransform* rect = DC::CreateRect(name, parent, size, at);
  // The image goes on before T, so T already finds it on its object. Callers count on it as well:
  // several read the element's Image and set its colour without checking for null.
  rect->Object().AddComponent<engine::Image>();
  return rect->Object().AddComponent<T>();
}

// The theme's card look on an element's own image.
void CardLook(engine::Component& element) {
  // An element without an image is left as it is.
  if (auto* image = element.GetComponent<engine::Image>()) {
    image->color = vta::theme::palette::Card;
    vta::theme::Rounded(*image);
  }
}

// A bouncing button with the theme's look: its icon, and the literal label when one is given.
StudioKit::Safari::UIButton* SafariButton(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 at,
                                          std::string_view icon = {}, const std::string& label = {},
                                          vta::theme::ButtonStyle style = vta::theme::ButtonStyle::Primary) {
  auto* button = UIElement<StudioKit::Safari::UIButton>(name, parent, size, at);
  // The label has to exist before the theme styles the button. Its name "Text" matters, because
  // LocalizeLabel looks for exactly that. Without a label no text is made at all, and the button
  // shows just its icon.
  if (!label.empty()) DC::CreateText("Text", &button->GetTransform(), label, size);
  vta::theme::StyleButton(*button, style, icon);
  return button;
}


// Puts the catalog's text of `key` on the button's label, in the child's language.
void LocalizeLabel(engine::Component& button, const std::string& key) {
  engine::Text* label = nullptr;
  // Other texts inside the button are passed over by their name. The loop does not stop at the
  // first match, so if several are called "Text" the last one is taken.
  for (engine::Text* text : button.Object().GetComponentsInChildren<engine::Text>(true))
    if (text->Object().Name() == "Text") label = text;
  // A button without such a label is left unchanged.
  if (!label) return;
  auto* localizer = label->Object().AddComponent<StudioKit::Localization::LocalizerTextPro>();
  localizer->localizationKey = key;
}

// A card with its message (the catalog's text of `messageKey`), a close button and, `withConfirm`, an OK.
StudioKit::Safari::Popup* SafariPopup(const std::string& name, engine::Transform* parent, bool withConfirm,
                                      const std::string& messageKey) {
  // The popup is the scrim over the whole screen (it takes the taps around the card), the card on it.
  engine::RectTransform* rect = DC::CreateRect(name, parent, {2000, 1200});
  // The scrim is 2000 by 1200, a margin of 40 and 60 on each side beyond the 1920 by 1080 that the
  // full-screen panels use, so no bright edge is left.
  rect->Object().AddComponent<engine::Image>()->color = vta::theme::palette::Scrim;
  engine::Image* card = DC::CreateImage("Card", &rect->GetTransform(), {900, 600});
  card->color = vta::theme::palette::Card;
  vta::theme::Rounded(*card);
  auto* popup = rect->Object().AddComponent<StudioKit::Safari::Popup>();
  // With an OK button the message is lower in height and sits higher: 300 around y 40, which ends
  // at -110, above the button's upper edge at -136. Without one it gets 400 around -20. The name
  // "Message" is used again by BuildDriveView, which finds the tutorial's text by it.
  StudioKit::Localization::LocalizerTextPro* message =
      LocalizedText("Message", &rect->GetTransform(), {720, withConfirm ? 300.0f : 400.0f}, {-20, withConfirm ? 40.0f : -20.0f});
  message->localizationKey = messageKey;
  message->localizeOnStart = true;
  if (auto* text = message->GetComponent<engine::Text>()) {
    vta::theme::Style(*text, vta::theme::type::Title);
    text->alignment = engine::TextAnchor::MiddleCenter;
  }
  popup->closeButton = IconOnly(DC::CreateButton("Close", &rect->GetTransform(), {128, 128}, {370, 220}, ""), "close",
                                vta::theme::ButtonStyle::Close);
  // Without the confirm option `confirmButton` stays unset, and the close button is the one way
  // out that the popup offers.
  if (withConfirm) {
    popup->confirmButton = DC::CreateButton("Confirm", &rect->GetTransform(), {320, 128}, {0, -200}, "OK");
    vta::theme::StyleButton(*popup->confirmButton, vta::theme::ButtonStyle::Go, "check");
    LocalizeLabel(*popup->confirmButton, "button_ok");
  }
  // Out of the frame until shown: a hidden popup would still be drawn, its scrim over the whole screen.
  rect->Object().SetActive(false);
  return popup;
}

// ---- the quiz scene ----

std::shared_ptr<engine::AnimatorController> AnswerController() {
  // One controller for the answers, built on the first call. The states "Correct" and "Wrong" have
  // triggers of the same name, so the verdict can be shown from any state; they last twice as long
  // as showing and hiding.
  static std::shared_ptr<engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("Answer");
    c->AddParameter("IsVisible", engine::AnimatorControllerParameterType::Bool);
    for (const char* trigger : {"TriggerShow", "TriggerHide", "Correct", "Wrong"})
      c->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    c->AddState("Hidden", 0.25f);
    c->AddState("Shown", 0.25f);
    c->AddState("Correct", 0.5f);
    c->AddState("Wrong", 0.5f);
    c->AddAnyStateTransition("Shown").When(engine::AnimatorConditionMode::If, "TriggerShow");
    c->AddAnyStateTransition("Hidden").When(engine::AnimatorConditionMode::If, "TriggerHide");
    c->AddAnyStateTransition("Correct").When(engine::AnimatorConditionMode::If, "Correct");
    c->AddAnyStateTransition("Wrong").When(engine::AnimatorConditionMode::If, "Wrong");
    c->SetDefaultState("Hidden");
    return c;
  }();
  return controller;
}

void BuildAnswer(engine::SceneObject& root) {
  auto* rect = root.AddComponent<engine::RectTransform>();
  // Tall enough for a child's finger.
  rect->SetSizeDelta({700, 140});
  // The coloured face is also what the tap lands on, since the label on top gives up its touches
  // further down.
  engine::Image* face = root.AddComponent<engine::Image>();
  face->color = vta::theme::palette::Ocean;
  vta::theme::Rounded(*face);
  auto* view = root.AddComponent<AnswerView>();
  view->animator = root.AddComponent<engine::Animator>(AnswerController());
  // The button is handed over through SetButton, while the other parts are assigned directly.
  view->SetButton(root.AddComponent<engine::Button>());
  view->text = LocalizedText("Text", &root.GetTransform(), {660, 120});
  engine::Text* label = view->text->GetComponent<engine::Text>();
  vta::theme::Style(*label, vta::theme::type::Button, vta::theme::palette::OnFill);
  label->alignment = engine::TextAnchor::MiddleCenter;
  // The words lie on the answer: a tap on them is a tap on it.
  label->raycastTarget = false;
}

void BuildDot(engine::SceneObject& root, const engine::Color& colour) {
  // The size is fixed here because the row the dots go into does not stretch its children.
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({40, 40});
  root.AddComponent<engine::Image>()->color = colour;
}

// A shown-and-hidden element with its own animator.
template <class T>
T* Animated(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 at = {}) {
  T* element = UIElement<T>(name, parent, size, at);
  // The word `template` is required: the type of `element` depends on T, and without it the
  // compiler would read the `<` as a comparison.
  element->Object().template AddComponent<engine::Animator>(CardController());
  return element;
}

// The camera of a scene shown against the sky.
engine::Camera* SkyCamera() {
  engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
  return camera;
}

void BuildQuizScene(engine::Scene&) {
  // The quiz scene is drawn on a canvas in front of a plain sky. This builder makes the empty
  // frames: board, answer column, dot row and popup. Answers and dots are created later from the
  // templates whose names are stored here.
  SkyCamera();
  engine::SceneObject* director = engine::SceneObject::Create("Director");
  // The player has nothing to play yet. The timelines belong to the flow's states for the quiz's
  // intro and end, so it must not start by itself.
  director->AddComponent<engine::TimelinePlayer>()->playOnAwake = false;
  director->AddComponent<StudioKit::AnimationManager>();
  engine::SceneObject::Create("QuizManager")->AddComponent<QuizManager>();

  engine::Canvas* canvas = DC::CreateCanvas("QuizUI", 10);
  engine::Transform* root = &canvas->GetTransform();
  auto* ui = canvas->Object().AddComponent<QuizUI>();
  auto* board = Animated<QuizBoard>("QuizBoard", root, {1600, 900});
  CardLook(*board);
  engine::Transform* boardRoot = &board->GetTransform();
  auto* questionText = LocalizedText("Question", boardRoot, {1400, 120}, {0, 360});
  // The question gets its own animator and UIObject, as Animated gives to other elements, so that
  // it can be shown and hidden apart from the board.
  questionText->Object().AddComponent<engine::Animator>(CardController());
  questionText->Object().AddComponent<StudioKit::Safari::UIObject>();
  vta::theme::Style(*questionText->GetComponent<engine::Text>(), vta::theme::type::Title);
  questionText->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleCenter;
  board->questionText = questionText;
  auto* picture = Animated<StudioKit::Safari::UIObject>("Picture", boardRoot, {400, 400}, {-500, 0});
  // UIElement gives the frame an image of its own. It is made clear so that just the picture
  // inside is seen.
  picture->GetComponent<engine::Image>()->color = engine::Color::Clear();
  board->questionImage = DC::CreateImage("Image", &picture->GetTransform(), {380, 380});
  board->questionImage->preserveAspect = true;
  // The column spans x -100 to 700 on the board and the picture's frame ends at -300, so the two
  // keep 200 apart.
  engine::RectTransform* answers = DC::CreateRect("Answers", boardRoot, {800, 600}, {300, -60});
  // The answers one under the other.
  auto* column = answers->Object().AddComponent<engine::VerticalLayoutGroup>();
  // Three answers of 140 with two gaps of 30 take 480 of the column's 600.
  column->spacing = 30;
  // Forced expansion would stretch the answers over the free room; without it they keep the size
  // set in BuildAnswer.
  column->childForceExpandWidth = false;
  column->childForceExpandHeight = false;
  board->answerRoot = &answers->GetTransform();
  board->answerTemplate = SafariNames::AnswerTemplate;
  ui->quizBoard = board;
  engine::SceneObject* dotsObject = DC::CreateUIObject("Dots", root);
  auto* dots = dotsObject->AddComponent<DotCounter>();
  // The row is 60 high around y -480, from -510 to -450, and so begins where the board of 900
  // ends.
  engine::RectTransform* dotRow = DC::CreateRect("Row", &dotsObject->GetTransform(), {600, 60}, {0, -480});
  // The question dots side by side, not on top of one another.
  auto* dotLayout = dotRow->Object().AddComponent<engine::HorizontalLayoutGroup>();
  dotLayout->spacing = 20;
  dotLayout->childForceExpandWidth = dotLayout->childForceExpandHeight = false;
  dotLayout->childAlignment = engine::TextAnchor::MiddleCenter;
  dots->row = &dotRow->GetTransform();
  dots->currentDotTemplate = SafariNames::DotCurrentTemplate;
  dots->nextDotTemplate = SafariNames::DotNextTemplate;
  dots->doneDotTemplate = SafariNames::DotDoneTemplate;
  // Five dots of 40 with four gaps of 20 take 280 of the row's 600.
  dots->count = 5;
  ui->dotCounter = dots;
  ui->nextButton = IconOnly(DC::CreateButton("NextButton", root, {240, 140}, {820, -420}, ">"), "next", vta::theme::ButtonStyle::Go);
  ui->introPopup = SafariPopup("IntroPopup", root, true, "popup_quiz_intro");
}

// ---- the menu scene and its encyclopedia ----

std::shared_ptr<engine::AnimatorController> GalleryBoardController() {
  // The board and its content have separate states and triggers, so the content can be shown or
  // hidden without a trigger for the board itself. Built once and shared.
  static std::shared_ptr<engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("GalleryBoard");
    c->AddParameter("IsVisible", engine::AnimatorControllerParameterType::Bool);
    for (const char* trigger : {"TriggerShow", "TriggerHide", "ShowContent", "HideContent"})
      c->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    for (const char* name : {"Hidden", "Shown", "ShowContent", "HideContent"}) c->AddState(name, 0.25f);
    c->AddAnyStateTransition("Shown").When(engine::AnimatorConditionMode::If, "TriggerShow");
    c->AddAnyStateTransition("Hidden").When(engine::AnimatorConditionMode::If, "TriggerHide");
    c->AddAnyStateTransition("ShowContent").When(engine::AnimatorConditionMode::If, "ShowContent");
    c->AddAnyStateTransition("HideContent").When(engine::AnimatorConditionMode::If, "HideContent");
    c->SetDefaultState("Hidden");
    return c;
  }();
  return controller;
}

void BuildGalleryIcon(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({160, 160});
  auto* icon = root.AddComponent<AnimalGalleryIcon>();
  icon->animalIcon = DC::CreateImage("Icon", &root.GetTransform(), {150, 150});
  icon->animalIcon->preserveAspect = true;
  // The lock is 60 large around (50, -50), so it ends at 80 and fits exactly into the lower right
  // corner of the icon's 160.
  icon->lockImage = vta::theme::IconImage("Lock", root.GetTransform(), "lock", 60, {50, -50}, vta::theme::palette::Ink);
  icon->button = root.AddComponent<engine::Button>();
}

void BuildGalleryFact(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({800, 130});
  auto* fact = root.AddComponent<AnimalGalleryFact>();
  root.AddComponent<engine::Animator>(CardController());
  fact->factBorder = root.AddComponent<engine::Image>();
  // The button covers the whole fact and is made before the text and the lock, which are therefore
  // drawn over it.
  fact->btn = SafariButton("Button", &root.GetTransform(), {800, 130}, {}, {}, {}, vta::theme::ButtonStyle::Card);
  // The text is 680 wide around x -40 and ends at 300; the lock begins at 310. A wider text would
  // run under the lock.
  fact->text = LocalizedText("Text", &root.GetTransform(), {680, 110}, {-40, 0});
  // The words lie on the fact's button: a tap on them is a tap on the button.
  fact->text->GetComponent<engine::Text>()->raycastTarget = false;
  fact->lockImage = vta::theme::IconImage("Lock", root.GetTransform(), "lock", 60, {340, 0}, vta::theme::palette::Ink);
}

// A menu animal that talks and then runs off along its path.
Animal* MenuAnimal(EAnimalType type, Vector3 at) {
  engine::SceneObject* o = engine::Instantiate(std::string(SafariNames::AnimalTemplatePrefix) + ToString(type));
  // Without an object from the template there is no path either, and the caller gets null.
  if (!o) return nullptr;
  o->GetTransform().SetPosition(at);
  o->GetTransform().SetRotation(engine::Quaternion::Euler(0, 180.0f, 0));
  Animal* animal = o->GetComponent<Animal>();
  // The path is an object of its own and not a child of the animal: as a child it would move along
  // with the animal that runs on it. It stays at the world's origin, so its points can be given as
  // world positions.
  engine::SceneObject* path = engine::SceneObject::Create("RunPath");
  auto* spline = path->AddComponent<engine::Spline>();
  // For the lion at (-3, 0, 2) the path leads over (3, 0, 6) to (11, 0, 12): to the right and away
  // from the camera, which stands at z -8.
  spline->points = {at, at + Vector3{6, 0, 4}, at + Vector3{14, 0, 10}};
  animal->runningPath = spline;
  return animal;
}

void BuildMenuScene(engine::Scene&) {
  engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform().SetPosition({0, 2, -8});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
  AddMesh(*engine::SceneObject::Create("Ground"), engine::Mesh::Plane(60.0f, 60.0f), {0.80f, 0.72f, 0.42f, 1});
  engine::SceneObject* director = engine::SceneObject::Create("Director");
  director->AddComponent<engine::TimelinePlayer>()->playOnAwake = false;
  auto* animations = director->AddComponent<StudioKit::AnimationManager>();

  engine::Canvas* canvas = DC::CreateCanvas("MenuUI", 10);
  engine::Transform* root = &canvas->GetTransform();
  // The canvas is switched off before MenuUI is added and on again in the last line of this
  // function. This way the menu does not wake up while its popups, gallery and animals are still
  // unset; anything it needs at its start belongs between the two.
  canvas->Object().SetActive(false);
  auto* menu = canvas->Object().AddComponent<MenuUI>();
  auto* main = Animated<StudioKit::Safari::UIObject>("MainPopup", root, {1200, 700});
  CardLook(*main);
  menu->mainPopup = main;
  // The two play buttons are 400 wide around x -230 and 230, which leaves 60 between them. The
  // gallery button below begins 90 under their lower edge.
  auto* play = SafariButton("Play3DButton", &main->GetTransform(), {400, 200}, {-230, 80}, "play", "Play", vta::theme::ButtonStyle::Go);
  play->onClick.AddListener([menu] { menu->SelectPlay3d(); });
  LocalizeLabel(*play, "button_play");
  auto* ar = SafariButton("PlayARButton", &main->GetTransform(), {400, 200}, {230, 80}, "camera", "AR");
  ar->onClick.AddListener([menu] { menu->SelectPlayAr(); });
  LocalizeLabel(*ar, "button_ar");
  auto* animals = SafariButton("GalleryButton", &main->GetTransform(), {460, 140}, {0, -180}, "book", "Animals", vta::theme::ButtonStyle::Accent);
  animals->onClick.AddListener([menu] { menu->SelectGallery(); });
  LocalizeLabel(*animals, "button_animals");
  // A child of the canvas and not of the main popup, so hiding the popup does not hide it.
  auto* exit = SafariButton("ExitButton", root, {140, 140}, {-860, 440}, "close", {}, vta::theme::ButtonStyle::Close);
  exit->onClick.AddListener([menu] { menu->SelectExit(); });
  exit->Object().AddComponent<engine::BackKey>();
  menu->exitButton = exit;
  menu->confirmPopup = SafariPopup("QuitPopup", root, true, "popup_quit_safari");
  menu->cameraPermissionPopup = SafariPopup("CameraPermissionPopup", root, true, "popup_camera_permission");

  // The encyclopedia has its own close button; the menu's is hidden while it shows (the gallery state).
  auto* gallery = UIElement<GalleryUI>("GalleryUI", root, {1520, 1000}, {40, 0});
  CardLook(*gallery);
  gallery->Object().AddComponent<engine::CanvasGroup>();
  auto* board = UIElement<GalleryBoard>("GalleryBoard", &gallery->GetTransform(), {1460, 900});
  // The gallery's card is the visible background; the board lying on it is made clear.
  board->GetComponent<engine::Image>()->color = engine::Color::Clear();
  board->Object().AddComponent<engine::Animator>(GalleryBoardController());
  board->animalName = LocalizedText("AnimalName", &board->GetTransform(), {520, 80}, {-400, 350});
  vta::theme::Style(*board->animalName->GetComponent<engine::Text>(), vta::theme::type::Title);
  board->animalImage = DC::CreateImage("AnimalImage", &board->GetTransform(), {460, 460}, {-400, 0});
  board->animalImage->preserveAspect = true;
  engine::RectTransform* icons = DC::CreateRect("Icons", &board->GetTransform(), {1400, 180}, {0, -380});
  auto* row = icons->Object().AddComponent<engine::HorizontalLayoutGroup>();
  // Five icons of 160 with four gaps of 40 take 960 of the row's 1400.
  row->spacing = 40;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  row->childAlignment = engine::TextAnchor::MiddleCenter;
  board->iconRoot = &icons->GetTransform();
  engine::RectTransform* facts = DC::CreateRect("Facts", &board->GetTransform(), {820, 600}, {280, 50});
  auto* column = facts->Object().AddComponent<engine::VerticalLayoutGroup>();
  // Four facts of 130 with three gaps of 20 take 580 of the column's 600.
  column->spacing = 20;
  column->childForceExpandWidth = column->childForceExpandHeight = false;
  board->factsRoot = &facts->GetTransform();
  // Icons and facts are not made here. The board gets the names of their templates and the two
  // parents to put them under.
  board->animalGalleryIconTemplate = SafariNames::GalleryIconTemplate;
  board->animalGalleryFactTemplate = SafariNames::GalleryFactTemplate;
  gallery->galleryBoard = board;
  gallery->exitButton = SafariButton("GalleryExit", &gallery->GetTransform(), {140, 140}, {660, 400}, "close", {},
                                     vta::theme::ButtonStyle::Close);
  gallery->exitButton->Object().AddComponent<engine::BackKey>();
  // A child of the gallery, so it goes out of sight with it. It has nothing to confirm and gets no
  // OK button.
  gallery->lockedFactPopup = SafariPopup("LockedFactPopup", &gallery->GetTransform(), false, "popup_locked_fact");
  // The back key closes what is uppermost: a popup, then the encyclopedia, then asks to leave the safari.
  for (StudioKit::Safari::Popup* popup : {menu->confirmPopup.Get(), menu->cameraPermissionPopup.Get(), gallery->lockedFactPopup.Get()})
    if (engine::Button* close = popup ? popup->closeButton.Get() : nullptr) close->Object().AddComponent<engine::BackKey>();
  menu->galleryUI = gallery;

  menu->talkingAnimals.emplace_back(MenuAnimal(EAnimalType::Lion, {-3, 0, 2}));
  menu->talkingAnimals.emplace_back(MenuAnimal(EAnimalType::Giraffe, {3, 0, 4}));
  menu->animationManager = animations;
  menu->playableAsset = std::make_shared<engine::TimelineAsset>("MenuIntro");
  menu->playableAsset->fixedDuration = 2.0;
  // The last step: everything MenuUI refers to has been set by now.
  canvas->Object().SetActive(true);
}

// ---- the QR gate's scene ----

engine::AnimationEvent Event(float time, const char* function) {
  // The function is named by text, so renaming a handler on the panel means changing the name
  // given here too.
  engine::AnimationEvent e;
  e.time = time;
  e.functionName = function;
  return e;
}

std::shared_ptr<engine::AnimatorController> StarPanelController() {
  static std::shared_ptr<engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("StarPoints");
    c->AddParameter("IsVisible", engine::AnimatorControllerParameterType::Bool);
    for (const char* trigger : {"TriggerShow", "TriggerHide", "TriggerIncrease"})
      c->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    c->AddState("Hidden", 0.25f);
    auto shown = std::make_shared<engine::AnimationClip>("Shown", 0.3f);
    // The clip is 0.3 long and its event lies at 0.3, so the panel reports that it is visible when
    // it has finished appearing, not when it begins.
    shown->AddEvent(Event(0.3f, "OnPanelVisible"));
    c->AddState("Shown", shown);
    auto increase = std::make_shared<engine::AnimationClip>("Increase", 0.3f);
    // The number goes up at 0.1, early in the movement, and the end is reported at 0.3. The second
    // event has to stay last, since it stands for the end of the increase.
    increase->AddEvent(Event(0.1f, "IncreaseDisplayedSPs"));
    increase->AddEvent(Event(0.3f, "OnIncreaseAnimationCompleted"));
    c->AddState("Increase", increase);
    c->AddAnyStateTransition("Shown").When(engine::AnimatorConditionMode::If, "TriggerShow");
    c->AddAnyStateTransition("Hidden").When(engine::AnimatorConditionMode::If, "TriggerHide");
    c->AddAnyStateTransition("Increase").When(engine::AnimatorConditionMode::If, "TriggerIncrease");
    c->SetDefaultState("Hidden");
    return c;
  }();
  return controller;
}

// Builds the gate's screen: intro, scanner with the camera's picture, help, exit and the panel
// with the stars. The order of creation is the order of drawing, so the buttons, the tutorial and
// the star panel lie over the picture.
void BuildQRScene(engine::Scene&) {
  engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::SolidColor;
  engine::Canvas* canvas = DC::CreateCanvas("QRCodeUI", 10);
  engine::Transform* root = &canvas->GetTransform();
  auto* ui = canvas->Object().AddComponent<QRCodeUI>();

  engine::SceneObject* intro = DC::CreateUIObject("IntroAnimation", root);
  // Used by this one object, so it is made here and not kept in a static.
  auto introController = std::make_shared<engine::AnimatorController>("QRIntro");
  introController->AddState("Intro", 1.0f);
  intro->AddComponent<engine::Animator>(introController);
  ui->introAnimation = intro->AddComponent<StudioKit::Safari::SceneAnimation>();

  auto* scanPanel = Animated<StudioKit::Safari::UIObject>("ScanPanel", root, {1920, 1080});
  ui->qrCodeScanPanel = scanPanel;
  engine::SceneObject* scannerObject = DC::CreateUIObject("Scanner", &scanPanel->GetTransform());
  auto* scanner = scannerObject->AddComponent<View_ScannerQR>();
  scanner->_ContentRoot_Instructions = DC::CreateUIObject("Instructions", &scannerObject->GetTransform());
  // The camera's picture over the whole screen at its own aspect ratio (cut at the edges, never
  // stretched), under the frame the tutorial asks the child to hold the card in. The picture's parent is
  // the rectangle the camera controller mirrors for a front camera.
  engine::RectTransform* picture = DC::CreateRect("CameraPicture", &scannerObject->GetTransform(), {1920, 1080});
  scanner->_ContentRoot_Scanner = &picture->Object();
  // Dark until the camera's first picture arrives.
  engine::Image* waiting = DC::CreateImage("Waiting", &picture->GetTransform(), {1920, 1080});
  waiting->color = vta::theme::palette::Ink;
  waiting->raycastTarget = false;
  // Made after the dark waiting image and therefore drawn over it.
  engine::RectTransform* feedRect = DC::CreateRect("Feed", &picture->GetTransform(), {1920, 1080});
  feedRect->Object().AddComponent<engine::RawImage>()->raycastTarget = false;
  // The picture is enlarged until it covers its parent. One of 4 to 3 becomes 1920 by 1440 in a
  // frame of 1920 by 1080, and 180 are cut off at the top and at the bottom.
  feedRect->Object().AddComponent<engine::AspectRatioFitter>()->SetAspectMode(engine::AspectRatioFitter::AspectMode::EnvelopeParent);
  scanner->_DeviceCameraController = feedRect->Object().AddComponent<StudioKit::DeviceCameraController>();
  vta::theme::ScanFrame("ScanFrame", picture->GetTransform(), 600);
  ui->qrScanner = scanner;
  SafariButton("HelpButton", root, {140, 140}, {860, 440}, {}, "?")->onClick.AddListener([ui] { ui->OnHelpButtonClicked(); });
  SafariButton("ExitButton", root, {140, 140}, {-860, 440}, "close", {}, vta::theme::ButtonStyle::Close)->onClick.AddListener([ui] { ui->OnExitClicked(); });
  ui->tutorialPopup = SafariPopup("TutorialPopup", root, false, "popup_qr_tutorial");

  auto* stars = UIElement<StarPointsPanel>("StarPointsPanel", root, {700, 300});
  stars->Object().AddComponent<engine::Animator>(StarPanelController());
  // A plain text without a localizer: what it shows is a number, not an entry of the catalog.
  stars->currentSpText = DC::CreateText("Stars", &stars->GetTransform(), "", {400, 120});
  ui->starPointsPanel = stars;
}

// ---- the congratulations scene ----

void BuildCongratulationsScene(engine::Scene&) {
  // The same camera position and the same ground as in the menu's scene.
  SkyCamera()->GetTransform().SetPosition({0, 2, -8});
  AddMesh(*engine::SceneObject::Create("Ground"), engine::Mesh::Plane(60.0f, 60.0f), {0.80f, 0.72f, 0.42f, 1});
  engine::SceneObject* director = engine::SceneObject::Create("Director");
  director->AddComponent<engine::TimelinePlayer>()->playOnAwake = false;
  director->AddComponent<StudioKit::AnimationManager>();
  engine::Canvas* canvas = DC::CreateCanvas("CongratulationsUI", 10);
  auto* ui = canvas->Object().AddComponent<CongratulationsUI>();
  ui->nextButton = IconOnly(DC::CreateButton("NextButton", &canvas->GetTransform(), {240, 140}, {820, -420}, ">"), "next", vta::theme::ButtonStyle::Go);
  StudioKit::Localization::LocalizerTextPro* title = LocalizedText("Title", &canvas->GetTransform(), {1400, 140}, {0, 380});
  title->localizationKey = "congratulations_title";
  title->localizeOnStart = true;
  vta::theme::Style(*title->GetComponent<engine::Text>(), vta::theme::type::Display);
  title->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleCenter;
  engine::SceneObject* vfx = engine::SceneObject::Create("Fireworks");
  // Hidden until the interface switches it on through `vfxRoot`.
  vfx->SetActive(false);
  ui->vfxRoot = vfx;
  // Counts the animals that were really created, not the loop's rounds. With all three the lion
  // stands at x -4, the elephant at 0 and the giraffe at 4.
  int i = 0;
  for (EAnimalType type : {EAnimalType::Lion, EAnimalType::Elephant, EAnimalType::Giraffe}) {
    engine::SceneObject* o = engine::Instantiate(std::string(SafariNames::AnimalTemplatePrefix) + ToString(type));
    if (!o) continue;
    o->GetTransform().SetPosition({-4.0f + 4.0f * static_cast<float>(i), 0, 2});
    o->GetTransform().SetRotation(engine::Quaternion::Euler(0, 180.0f, 0));
    // The second animal created stands in the middle and is the one that talks; the others go to
    // the custom list. The count goes up in this condition, after the position was taken from it.
    // If the lion were not created, the elephant would move to -4 and the giraffe to the middle.
    if (i++ == 1)
      ui->talkingAnimals.emplace_back(o->GetComponent<Animal>());
    else
      ui->customAnimals.emplace_back(o->GetComponent<Animal>());
  }
  // The last child of the canvas, so it can darken the title and the button too.
  engine::Image* fade = DC::CreateImage("FadePanel", &canvas->GetTransform(), {1, 1});
  fade->color = engine::Color::Black();
  fade->raycastTarget = false;
  ui->fadePanel = fade;
}

// The viewfinder: a frame that lets the drive show through, white corners and a mark in the middle.
void BuildViewfinder(StudioKit::Safari::UIObject& panel, Vector2 size) {
  // The panel must come with an image, as UIElement gives it. The image is cleared and lets
  // touches through, so the drive behind it is seen and can be touched.
  engine::Image* glass = panel.GetComponent<engine::Image>();
  glass->color = engine::Color::Clear();
  glass->raycastTarget = false;
  const float arm = 120, thick = 12;
  auto bar = [&](const std::string& name, Vector2 barSize, Vector2 at) {
    engine::Image* line = DC::CreateImage(name, &panel.GetTransform(), barSize, at);
    line->color = engine::Color{1, 1, 1, 0.9f};
    line->raycastTarget = false;
  };
  int corner = 0;
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f}) {
      // The middle of the corner's square, half a bar's thickness inside the edge. For 1600 by 900
      // and a thickness of 12 that is (794, 444) and its mirror images.
      const Vector2 tip{x * (size.x - thick) / 2.0f, y * (size.y - thick) / 2.0f};
      const std::string name = "Corner" + std::to_string(corner++);
      // The bar runs from the corner inwards: 794 - 54 = 740 is its middle, so with a length of
      // 120 it reaches from 680 to 800 and ends flush with the frame. The upright bar does the
      // same along y, from 330 to 450.
      bar(name + "H", {arm, thick}, {tip.x - x * (arm - thick) / 2.0f, tip.y});
      bar(name + "V", {thick, arm}, {tip.x, tip.y - y * (arm - thick) / 2.0f});
    }
  // The middle mark leaves its very middle open, on what is aimed at.
  for (const auto& [name, barSize, at] : {std::tuple{"MarkLeft", Vector2{24, 6}, Vector2{-26, 0}},
                                          std::tuple{"MarkRight", Vector2{24, 6}, Vector2{26, 0}},
                                          std::tuple{"MarkUp", Vector2{6, 24}, Vector2{0, 26}},
                                          std::tuple{"MarkDown", Vector2{6, 24}, Vector2{0, -26}}})
    bar(name, barSize, at);
}

// Builds the whole interface of the drive on one canvas and returns it with two references still
// open: the cameras that CameraUI photographs with exist only after the jeep is built, so
// BuildDriveScene sets them. Children made later are drawn over earlier ones; the few places where
// that is not wanted change the order themselves.
GameUI* BuildDriveView() {
  engine::Canvas* canvas = DC::CreateCanvas("GameUI", 10);
  engine::Transform* root = &canvas->GetTransform();
  auto* ui = canvas->Object().AddComponent<GameUI>();
  ui->uiCanvas = canvas;
  ui->backButton = IconOnly(DC::CreateButton("BackButton", root, {140, 140}, {-860, 440}, "<"), "back", vta::theme::ButtonStyle::Close);
  // The back button asks whether to end the drive (the quit popup), as the menu's close button does.
  ui->backButton->onClick.AddListener([ui] { ui->SelectExit(); });
  ui->helpButton = DC::CreateButton("HelpButton", root, {140, 140}, {860, 440}, "?");
  vta::theme::StyleButton(*ui->helpButton, vta::theme::ButtonStyle::Primary);
  // While aiming, the screen outside the viewfinder is dimmed (four bands round it, so the view itself is
  // drawn once) and the viewfinder's corners and middle mark what the photo takes. Neither takes a touch.
  engine::RectTransform* mask = DC::CreateRect("MaskPanel", root, {1920, 1080});
  const Vector2 finder{1600, 900};
  // With a finder of 1600 by 900 the side bands are 160 wide and the upper and lower ones 90 high.
  // The upper band is centred at y (900 + 90) / 2 = 495 and covers 450 to 540. The side bands are
  // as high as the finder, not as the screen, so they do not overlap the others and no corner gets
  // dimmed twice.
  const float side = (1920 - finder.x) / 2.0f, band = (1080 - finder.y) / 2.0f;
  for (const auto& [name, size, at] : {std::tuple{"Top", Vector2{1920, band}, Vector2{0, (finder.y + band) / 2.0f}},
                                       std::tuple{"Bottom", Vector2{1920, band}, Vector2{0, -(finder.y + band) / 2.0f}},
                                       std::tuple{"Left", Vector2{side, finder.y}, Vector2{-(finder.x + side) / 2.0f, 0}},
                                       std::tuple{"Right", Vector2{side, finder.y}, Vector2{(finder.x + side) / 2.0f, 0}}}) {
    engine::Image* dim = DC::CreateImage(name, &mask->GetTransform(), size, at);
    dim->color = engine::Color{0, 0, 0, 0.35f};
    dim->raycastTarget = false;
  }
  // Under every control of the view, which stay as bright as ever.
  mask->GetTransform().SetAsFirstSibling();
  // Hidden at first, as it belongs to aiming.
  mask->Object().SetActive(false);
  ui->maskPanel = &mask->Object();
  // The same size as the gap in the mask, since both come from `finder`. The photo's area is taken
  // from this panel as well, further down.
  ui->cameraPanel = UIElement<StudioKit::Safari::UIObject>("CameraPanel", root, finder);
  BuildViewfinder(*ui->cameraPanel, finder);
  ui->cameraButton = SafariButton("CameraButton", root, {220, 220}, {800, -220}, "camera", {}, vta::theme::ButtonStyle::Sun);
  // Shown with the viewfinder once the round is on and an animal is near in view, not before.
  ui->cameraButton->Object().SetActive(false);
  ui->skipButton = SafariButton("SkipButton", root, {300, 128}, {760, -440}, "next", "Skip");
  LocalizeLabel(*ui->skipButton, "button_skip");
  ui->cinematicBars = UIElement<StudioKit::Safari::UIObject>("CinematicBars", root, {1920, 1080});
  ui->introPopup = SafariPopup("IntroPopup", root, true, "popup_drive_intro");
  ui->confirmPopup = SafariPopup("QuitPopup", root, true, "popup_quit_drive");
  ui->savePhotoPopup = SafariPopup("SavePhotoPopup", root, true, "popup_save_photo");
  ui->storagePermissionPopup = SafariPopup("StoragePermissionPopup", root, true, "popup_storage_permission");
  ui->savedPhotoPopup = SafariPopup("SavedPhotoPopup", root, true, "popup_saved_photo");
  // The key is the first of the tutorial's texts. The message itself is looked up in the next step
  // and kept, so that its text can be exchanged without a second popup.
  ui->tutorialPopup = SafariPopup("TutorialPopup", root, false, GameUI::TutorialDragKey);
  if (engine::Transform* message = ui->tutorialPopup->GetTransform().Find("Message"))
    ui->tutorialMessage = engine::Ref<StudioKit::Localization::LocalizerTextPro>(
        message->Object().GetComponent<StudioKit::Localization::LocalizerTextPro>());
  ui->acceptPhotoButton = DC::CreateButton("AcceptPhotoButton", root, {320, 128}, {0, -440}, "OK");
  vta::theme::StyleButton(*ui->acceptPhotoButton, vta::theme::ButtonStyle::Go, "check");
  LocalizeLabel(*ui->acceptPhotoButton, "button_ok");
  // A won round opens the save question itself; the button is not there before a photo was won.
  ui->acceptPhotoButton->Object().SetActive(false);
  // The objective cards: the row along the top and the big card of the round's target.
  engine::SceneObject* cardsObject = DC::CreateUIObject("AnimalCards", root);
  auto* cards = cardsObject->AddComponent<AnimalCardListUI>();
  // The board spans y 300 to 530 and x -600 to 600, which leaves the back and help buttons in the
  // upper corners free.
  cards->animalBoard = UIElement<StudioKit::Safari::UIObject>("AnimalBoard", &cardsObject->GetTransform(), {1200, 230}, {0, 415});
  // A tinted board the cards stand out on, the drive showing through it.
  if (engine::Image* board = cards->animalBoard->GetComponent<engine::Image>()) {
    board->color = engine::Color{0.17f, 0.13f, 0.25f, 0.55f};
    vta::theme::Rounded(*board);
    board->raycastTarget = false;
  }
  // The round's cards side by side along the top.
  auto* cardRow = cards->animalBoard->Object().AddComponent<engine::HorizontalLayoutGroup>();
  // Five cards of 150 with four gaps of 24 take 846 of the board's 1200.
  cardRow->spacing = 24;
  cardRow->childForceExpandWidth = cardRow->childForceExpandHeight = false;
  cardRow->childAlignment = engine::TextAnchor::MiddleCenter;
  cards->animalBoardHLGrp = &cards->animalBoard->GetTransform();
  cards->animalCardTemplate = SafariNames::CardTemplate;
  // The round's target under the row of cards, not over it.
  engine::RectTransform* bigRect = DC::CreateRect("ObjectiveCard", &cardsObject->GetTransform(), {560, 620}, {0, -60});
  // Not tappable, so this card gets neither the tap nor the badges; it is closed by its own
  // button.
  AnimalCardUI* big = BuildCard(bigRect->Object(), {560, 620}, false);
  // The big card alone has these two lines. They lie under the name, which ends at y -144: the
  // size covers -168 to -212 and the diet -218 to -262. Small cards leave both references unset.
  big->sizeText = LocalizedText("Size", &bigRect->GetTransform(), {520, 44}, {0, -190});
  big->dietText = LocalizedText("Diet", &bigRect->GetTransform(), {520, 44}, {0, -240});
  for (auto* line : {big->sizeText.Get(), big->dietText.Get()}) line->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleCenter;
  IconOnly(DC::CreateButton("CloseObjective", &bigRect->GetTransform(), {128, 128}, {220, 250}, "X"), "close", vta::theme::ButtonStyle::Close)
      ->onClick.AddListener([big] { big->Hide(); });
  cards->currAnimalPopup = big;
  ui->animalCardListUI = cards;

  // The camera interface: the button, the capture of the game area, the feedback with its reason.
  auto* camera = canvas->Object().AddComponent<CameraUI>();
  camera->cameraButton = ui->cameraButton.Get();
  // The photo takes what lies inside the viewfinder, so changing `finder` changes the photo too.
  camera->gameAreaBounding = ui->cameraPanel->GetComponent<engine::RectTransform>();
  // The ring round the camera button that fills as the camera gets ready; under the button's face, so the
  // camera icon stays in sight.
  camera->fillImage = DC::CreateImage("Fill", &ui->cameraButton->GetTransform(), {252, 252}, {0, -4});
  camera->fillImage->sprite = vta::theme::RoundedSprite();
  // A filled image shows just a part of itself, which is how the ring grows.
  camera->fillImage->type = engine::Image::Type::Filled;
  camera->fillImage->color = engine::Color{1, 1, 1, 0.9f};
  camera->fillImage->raycastTarget = false;
  camera->fillImage->GetTransform().SetAsFirstSibling();
  // The photo as a print on a card, with a green tick or a red cross and the reason under it.
  auto* feedback = UIElement<StudioKit::Safari::UIObject>("FeedbackPanel", root, {1000, 700});
  CardLook(*feedback);
  camera->feedbackPanel = feedback;
  // Two pictures of the same size in the same place, the background made first and so drawn
  // underneath. They are 800 by 450, half the viewfinder's size, so the photo keeps its
  // proportions.
  camera->shotBackgroundImage = DC::CreateRect("ShotBackground", &feedback->GetTransform(), {800, 450}, {0, 60})
                                    ->Object().AddComponent<engine::RawImage>();
  camera->shotImage = DC::CreateRect("Shot", &feedback->GetTransform(), {800, 450}, {0, 60})
                          ->Object().AddComponent<engine::RawImage>();
  auto verdict = [&](const std::string& name, std::string_view icon, const engine::Color& fill) {
    // Both verdicts lie in the same place, at the upper right corner of the card, so just one of
    // them should be visible at a time.
    engine::Image* disc = DC::CreateImage(name, &feedback->GetTransform(), {120, 120}, {420, 290});
    disc->sprite = vta::theme::DiscSprite();
    disc->color = fill;
    vta::theme::IconImage("Icon", disc->GetTransform(), icon, 76);
    return disc;
  };
  camera->okImage = verdict("Ok", "check", vta::theme::palette::Leaf);
  camera->noImage = verdict("No", "close", vta::theme::palette::Coral);
  camera->reason = LocalizedText("Reason", &feedback->GetTransform(), {900, 120}, {0, -250});
  if (auto* text = camera->reason->GetComponent<engine::Text>()) {
    vta::theme::Style(*text, vta::theme::type::Title);
    text->alignment = engine::TextAnchor::MiddleCenter;
  }
  camera->screenshotCanvas = canvas;
  engine::SceneObject* shutter = DC::CreateUIObject("Shutter", root);
  auto shutterController = std::make_shared<engine::AnimatorController>("Shutter");
  shutterController->AddParameter("TriggerShutter", engine::AnimatorControllerParameterType::Trigger);
  // Open loops as the state of rest, and Snap runs once for 0.4 when the trigger comes.
  shutterController->AddState("Open", 1.0f, true);
  shutterController->AddState("Snap", 0.4f);
  shutterController->AddAnyStateTransition("Snap").When(engine::AnimatorConditionMode::If, "TriggerShutter");
  shutterController->SetDefaultState("Open");
  camera->shutterAnimator = shutter->AddComponent<engine::Animator>(shutterController);
  ui->cameraUI = camera;
  // The popups come over the cards and the photo's balloon: the quit question and the help may be asked
  // for while the objective card shows.
  for (StudioKit::Safari::Popup* popup : {ui->introPopup.Get(), ui->confirmPopup.Get(), ui->savePhotoPopup.Get(),
                                          ui->storagePermissionPopup.Get(), ui->savedPhotoPopup.Get(), ui->tutorialPopup.Get()})
    popup->GetTransform().SetAsLastSibling();

  // Made after the popups have been moved to the end, so the fade covers them too. Raising a popup
  // later on would put it over the fade.
  engine::Image* fade = DC::CreateImage("FadePanel", root, {1, 1});
  fade->color = engine::Color::Black();
  fade->raycastTarget = false;
  ui->fadePanel = fade;
  return ui;
}

// The jeep, its camera rig and its view volume.
struct Rig {
  // Plain pointers to components that belong to the scene, handed to BuildDriveScene for wiring.
  // The rig owns none of them.
  SplineController* driver;
  Player* player;
  MoveCamera* steering;
};

std::shared_ptr<engine::Mesh> PyramidMesh() {
  // Apex at +1 on y, base square at -1: scaled by the view volume set-up into the camera's view.
  auto mesh = std::make_shared<engine::Mesh>();
  // Vertex 0 is the apex and 1 to 4 go round the base. The first four triangles are the sides and
  // the last two the base, so the shape is closed. The order of the corners sets which way a face
  // looks; swapping two turns it inside out.
  mesh->vertices = {{0, 1, 0}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}};
  mesh->triangles = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4};
  mesh->RecalculateNormals();
  return mesh;
}

Rig BuildJeep(engine::Transform* parent) {
  // Half a tile back from the world's middle, which is the beginning of a tile centred there.
  engine::SceneObject* jeep = Child("Jeep", parent, {0, 0, -SafariNames::TileLength / 2.0f});
  auto* follower = jeep->AddComponent<engine::SplineFollower>();
  // The follower holds still until the driving code starts it, and it does not turn the jeep.
  follower->follow = false;
  follower->applyRotation = false;
  follower->updateMethod = engine::SplineFollower::UpdateMethod::Update;
  AddMesh(*Child("Body", &jeep->GetTransform(), {0, 0.8f, 0}), engine::Mesh::Cube({2.0f, 1.4f, 4.0f}),
          {0.40f, 0.58f, 0.32f, 1});
  auto* driver = jeep->AddComponent<SplineController>();
  driver->m_splineFollower = follower;
  driver->audioSource = jeep->AddComponent<engine::AudioSource>();

  // The jeep's body reaches up to 0.8 + 0.7 = 1.5, so the camera at 2.2 is above its roof and does
  // not look out from inside the box.
  engine::SceneObject* cameraRoot = Child("CameraRoot", &jeep->GetTransform(), {0, 2.2f, 0});
  driver->m_cameraRoot = &cameraRoot->GetTransform();
  engine::SceneObject* rigObject = Child("PlayerRig", &cameraRoot->GetTransform());
  auto* area = rigObject->AddComponent<engine::RectTransform>();
  area->SetSizeDelta({1920, 1080});
  // Turns interface units into world units: 1920 by 1080 becomes 1.92 by 1.08.
  rigObject->GetTransform().SetLocalScale({0.001f, 0.001f, 0.001f});
  rigObject->AddComponent<engine::BoxCollider>();
  auto* body = rigObject->AddComponent<engine::Rigidbody>();
  // Moved by the jeep it hangs on, not by forces, so neither gravity nor a collision can push it
  // away.
  body->isKinematic = true;
  body->useGravity = false;
  // A sibling of the player's rig and not its child, since below it the camera and its view volume
  // would inherit the scale of 0.001.
  engine::SceneObject* cameraObject = Child("ViewCamera", &cameraRoot->GetTransform());
  // The camera the child looks through, so that what is seen on the screen is where it is touched.
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
  camera->fieldOfView = 50.0f;
  auto* steering = cameraObject->AddComponent<MoveCamera>();
  steering->movementType = MoveCamera::MovementType::Panning;

  engine::SceneObject* holder = Child("FrustumHolder", &cameraObject->GetTransform());
  // Turns the pyramid from upright to lying: its apex, at +y, goes to -z and its base to +z. The
  // narrow end is then towards the camera and the wide end ahead of it.
  holder->GetTransform().SetLocalRotation(engine::Quaternion::Euler(-90.0f, 0, 0));
  engine::SceneObject* sphere = Child("FrustumSphere", &cameraObject->GetTransform());
  // It has a mesh but no renderer, so it is not drawn. In spite of its name it is a box, 1 by 1
  // and 30 deep.
  sphere->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Cube({1, 1, 30.0f});
  engine::SceneObject* pyramidObject = Child("FrustumPyramid", &holder->GetTransform());
  pyramidObject->SetLayer(SafariNames::FrustumLayer);
  auto* pyramidCollider = pyramidObject->AddComponent<engine::MeshCollider>();
  pyramidCollider->sharedMesh = PyramidMesh();
  // A trigger made from a mesh on a moving body needs the convex form. As a trigger it notices
  // what enters the view without pushing it.
  pyramidCollider->convex = true;
  pyramidCollider->isTrigger = true;
  auto* pyramidBody = pyramidObject->AddComponent<engine::Rigidbody>();
  pyramidBody->isKinematic = true;
  pyramidBody->useGravity = false;
  auto* pyramid = pyramidObject->AddComponent<FrustumPyramid>();
  pyramid->cameraFrustumReference = camera;
  pyramid->frustumSphere = &sphere->GetTransform();
  // A mask has one bit for each layer, so the layer's number is turned into its bit: layer 3 would
  // give 8. Passing the number itself would select other layers.
  pyramid->layerMask = 1 << SafariNames::FrustumLayer;

  // Added after the pyramid, which it refers to, and on the rig's object, whose animator it gets
  // below.
  auto* player = rigObject->AddComponent<Player>();
  player->frustumPyramid = pyramid;
  player->playerTransform = area;
  auto controller = std::make_shared<engine::AnimatorController>("CameraRig");
  controller->AddParameter("ZoomIn", engine::AnimatorControllerParameterType::Trigger);
  controller->AddParameter("ZoomOut", engine::AnimatorControllerParameterType::Trigger);
  // Resting loops; the two zooms play once and are started from any state by their trigger.
  controller->AddState("CameraIdle", 1.0f, true);
  controller->AddState("CameraZoomIn", 0.5f, false);
  controller->AddState("CameraZoomOut", 0.5f, false);
  controller->AddAnyStateTransition("CameraZoomIn").When(engine::AnimatorConditionMode::If, "ZoomIn");
  controller->AddAnyStateTransition("CameraZoomOut").When(engine::AnimatorConditionMode::If, "ZoomOut");
  controller->SetDefaultState("CameraIdle");
  player->cameraAnimator = rigObject->AddComponent<engine::Animator>(controller);
  return {driver, player, steering};
}

}  // namespace

// Assembles the drive: first the interface and the jeep, which do not need each other, then the
// surroundings, then the GameManager that links them, and last the spawner and the tile generator.
// No tile or animal is placed here; these come from the generator and the spawner, which share one
// pool.
void BuildDriveScene(engine::Scene&) {
  engine::SceneObject* world = engine::SceneObject::Create("Drive");
  engine::SceneObject* director = Child("Director", &world->GetTransform());
  director->AddComponent<engine::TimelinePlayer>()->playOnAwake = false;
  director->AddComponent<StudioKit::AnimationManager>();
  engine::SceneObject* poolObject = Child("Pool", &world->GetTransform());
  auto* pool = poolObject->AddComponent<vta::VTRecycler>();
  // The bin is a child of the pool's object and so stays in the drive's scene with it.
  pool->RecycleBin = &Child("RecycleBin", &poolObject->GetTransform())->GetTransform();

  GameUI* ui = BuildDriveView();
  const Rig rig = BuildJeep(&world->GetTransform());

  engine::SceneObject* follower = Child("Horizon", &world->GetTransform(), {0, 0, 0});
  auto* horizon = follower->AddComponent<PlayerFollower>();
  horizon->m_PlayerTransform = &rig.driver->GetTransform();
  // The link goes both ways: the horizon knows the jeep to follow, and the jeep's controller lists
  // its followers.
  rig.driver->m_playerFollowers.emplace_back(horizon);

  engine::SceneObject* sky = Child("Sky", &world->GetTransform());
  AddMesh(*sky, engine::Mesh::Sphere(200.0f, 16, 8), {0.55f, 0.75f, 0.95f, 1});
  // The sky blends (in AR it lets the camera picture through): drawn before anything else that blends.
  sky->GetComponent<engine::MeshRenderer>()->sortingOrder = -100;
  // Far hills in the haze, closing the gap between the tiles' end and the sky.
  engine::SceneObject* backdrop = Child("Backdrop", &world->GetTransform(), {0, 3, 150});
  // The strip is 12 high around y 3, from -3 to 9, so its lower edge lies under the ground and no
  // gap shows beneath the hills.
  AddMesh(*backdrop, engine::Mesh::Quad(1200.0f, 12.0f), {0.82f, 0.98f, 0.72f, 1});

  // Sorted at -10 and so behind the drive's interface, which uses 10. It stays off unless the
  // drive is played in AR.
  engine::Canvas* arCanvas = DC::CreateCanvas("ARPanel", -10);
  arCanvas->Object().SetActive(false);
  engine::SceneObject* arCameraObject = Child("ARCamera", &world->GetTransform());
  auto* arCamera = arCameraObject->AddComponent<engine::Camera>();
  // Below the depth of a camera left at 0, so its picture comes first and the others draw over it.
  arCamera->depth = -1;
  arCameraObject->SetActive(false);
  // In AR the camera's picture fills the screen behind the drive at its own aspect ratio (cut at the edges,
  // never stretched); the picture's parent is the rectangle the camera controller mirrors for a front camera.
  engine::RectTransform* arPicture = DC::CreateRect("CameraPicture", &arCanvas->GetTransform(), {1920, 1080});
  engine::RectTransform* feed = DC::CreateRect("Feed", &arPicture->GetTransform(), {1920, 1080});
  feed->Object().AddComponent<engine::RawImage>()->raycastTarget = false;
  feed->Object().AddComponent<engine::AspectRatioFitter>()->SetAspectMode(engine::AspectRatioFitter::AspectMode::EnvelopeParent);
  auto* webcam = feed->Object().AddComponent<StudioKit::DeviceCameraController>();

  engine::SceneObject* managerObject = Child("GameManager", &world->GetTransform());
  // Switched off while its references are filled in, and on again once the photo cameras are set
  // too. Switched on earlier, it could start with some of them still empty.
  managerObject->SetActive(false);
  auto* manager = managerObject->AddComponent<GameManager>();
  manager->player = rig.player;
  manager->splineController = rig.driver;
  manager->gameUI = ui;
  manager->moveCamera = rig.steering;
  manager->ARCamera = arCamera;
  manager->webcamController = webcam;
  manager->ARPanel = &arCanvas->Object();
  // The sky's colour again, but as a material of its own. The sky mesh got the shared one from
  // Solid; fading that would fade whatever else has the same colour.
  manager->environmentMaterial = Coloured({0.55f, 0.75f, 0.95f, 1});
  manager->sphere = sky->GetComponent<engine::MeshRenderer>();
  manager->TwoDsBackground = backdrop;
  manager->jeepToLower = &rig.driver->GetTransform();
  manager->playerToUpper = &rig.player->GetTransform();
  manager->jeepLocalPos = 0.0f;
  manager->playerLocalPos = 0.0f;
  // The two references that BuildDriveView had to leave open. They are set before the manager is
  // switched on.
  ui->cameraUI->renderCamera = rig.steering->GetComponent<engine::Camera>();
  ui->cameraUI->renderCameraBackground = arCamera;
  managerObject->SetActive(true);

  engine::SceneObject* spawnerObject = Child("SpawnController", &world->GetTransform());
  // The same pool as the generator's, so animals and tiles are taken from and returned to one
  // place.
  spawnerObject->AddComponent<SpawnController>()->pool = pool;

  engine::SceneObject* generatorObject = Child("LevelGenerator", &world->GetTransform());
  auto* generator = generatorObject->AddComponent<LevelGenerator>();
  generator->startTileTemplates = {{SafariNames::StartTile, 1.0f}};
  // Tiles are given by template name: a new kind needs an entry here as well as its registration
  // below.
  generator->gameTileTemplates = {{SafariNames::PlainsTile, 2.0f}, {SafariNames::WaterholeTile, 1.0f}};
  generator->splineController = rig.driver;
  generator->pool = pool;
}

// The first scene holds one object, which knows the application controller by its template's name.
// That template carries the flow, whose default state checks for a pending quiz.
void BuildEntryScene(engine::Scene&) {
  engine::SceneObject* o = engine::SceneObject::Create("ApplicationInitializer");
  o->AddComponent<ApplicationInitializer>()->applicationControllerTemplate = SafariNames::ControllerTemplate;
}

// Connects the names with the builders. Nothing is built here, so the order of the lines does not
// matter, even where one template uses another; but all of them have to be registered before the
// first scene that needs them is built.
void RegisterSafariScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  templates.Register(SafariNames::ControllerTemplate, BuildController);
  templates.Register(SafariNames::CardTemplate, BuildSmallCard);
  templates.Register(SafariNames::StartTile, BuildStartTile);
  templates.Register(SafariNames::PlainsTile, BuildPlainsTile);
  templates.Register(SafariNames::WaterholeTile, BuildWaterholeTile);
  // The lambda takes its own copy of the row, so it does not depend on the loop's reference. The
  // row is small: a type, a size and a function pointer.
  for (const SpeciesLook& look : kSpecies)
    templates.Register(std::string(SafariNames::AnimalTemplatePrefix) + ToString(look.type),
                       [look](engine::SceneObject& root) { BuildAnimal(root, look); });
  scenes.Register(SafariNames::EntryScene, BuildEntryScene);
  scenes.Register(SafariNames::DriveScene, BuildDriveScene);
  scenes.Register(SafariNames::EduContentScene, BuildEduContentScene);
  scenes.Register(SafariNames::QuizScene, BuildQuizScene);
  scenes.Register(SafariNames::MenuScene, BuildMenuScene);
  scenes.Register(SafariNames::QRScene, BuildQRScene);
  scenes.Register(SafariNames::CongratulationsScene, BuildCongratulationsScene);
  templates.Register(SafariNames::GalleryIconTemplate, BuildGalleryIcon);
  templates.Register(SafariNames::GalleryFactTemplate, BuildGalleryFact);
  templates.Register(SafariNames::AnswerTemplate, BuildAnswer);
  // The three dots differ in colour alone. The lambdas supply that colour, since a template
  // builder gets nothing but the root.
  templates.Register(SafariNames::DotCurrentTemplate, [](engine::SceneObject& r) { BuildDot(r, {1, 0.8f, 0.2f, 1}); });
  templates.Register(SafariNames::DotNextTemplate, [](engine::SceneObject& r) { BuildDot(r, {1, 1, 1, 0.5f}); });
  templates.Register(SafariNames::DotDoneTemplate, [](engine::SceneObject& r) { BuildDot(r, {0.3f, 0.8f, 0.3f, 1}); });
  // The same table as for the animals, so each species that can be photographed also has a tile
  // for its fact.
  for (const SpeciesLook& look : kSpecies)
    templates.Register(std::string(SafariNames::EduContentTemplatePrefix) + ToString(look.type),
                       [look](engine::SceneObject& root) { BuildEduContentTile(root, look); });
}

}  // namespace Tessant::PellowMiniSafari
