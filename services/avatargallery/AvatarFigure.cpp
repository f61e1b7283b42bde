/*
 * Builds a simple figure from cubes and spheres for an avatar type and stands it in the scene or
 * in a screen rectangle. LookOf picks the colours and the head style, and BuildAvatarFigure turns
 * them into parts under one "Figure" object. PlaceAvatarModel makes a model from a template and,
 * when the container is a rectangle, hands it to FitAvatarFigure to be scaled, placed and turned.
 */
#include "services/avatargallery/AvatarFigure.h"

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/ui/RectTransform.h"

namespace vta {

namespace {

using engine::Color;
using engine::Vector3;

// LookOf fills these fields by position, so a change of order here needs the same change in its
// brace lists. The hat colour also paints the robot's antenna.
struct Look {
  Color skin, suit, legs, arms, hat;
  bool boxHead = false;   // the robot
  bool visor = false;     // a band across the eyes (diver's mask, pilot's goggles)
  Color visorColor{};
};

Look LookOf(AvatarModelType type) {
  const Color skin{0.96f, 0.78f, 0.62f, 1};
  switch (type) {
    case AvatarModelType::Scuba:
      return {skin, {0.1f, 0.35f, 0.75f, 1}, {0.08f, 0.2f, 0.45f, 1}, {0.1f, 0.35f, 0.75f, 1}, {0.95f, 0.8f, 0.1f, 1}, false, true, {0.4f, 0.85f, 0.95f, 1}};
    case AvatarModelType::Pilot:
      return {skin, {0.55f, 0.35f, 0.18f, 1}, {0.3f, 0.4f, 0.25f, 1}, {0.55f, 0.35f, 0.18f, 1}, {0.35f, 0.22f, 0.1f, 1}, false, true, {0.2f, 0.2f, 0.25f, 1}};
    case AvatarModelType::Warrior:
      // The list ends after the hat colour, so boxHead and visor keep their false defaults.
      return {skin, {0.8f, 0.15f, 0.15f, 1}, {0.45f, 0.3f, 0.15f, 1}, {0.75f, 0.75f, 0.8f, 1}, {0.75f, 0.75f, 0.8f, 1}};
    case AvatarModelType::Robot:
      return {{0.7f, 0.72f, 0.78f, 1}, {0.45f, 0.5f, 0.6f, 1}, {0.35f, 0.38f, 0.45f, 1}, {0.55f, 0.6f, 0.7f, 1}, {0.95f, 0.3f, 0.2f, 1}, true};
    case AvatarModelType::Firefighter:
      return {skin, {0.9f, 0.35f, 0.1f, 1}, {0.2f, 0.2f, 0.22f, 1}, {0.9f, 0.35f, 0.1f, 1}, {0.98f, 0.82f, 0.1f, 1}};
    // Shares its look with default, so a type without a case of its own still gets a complete
    // figure.
    case AvatarModelType::Climber:
    default:
      return {skin, {0.2f, 0.65f, 0.3f, 1}, {0.2f, 0.3f, 0.6f, 1}, {0.2f, 0.65f, 0.3f, 1}, {0.95f, 0.5f, 0.1f, 1}};
  }
}

engine::SceneObject* Part(engine::Transform& parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                          Color color, Vector3 position) {
  engine::SceneObject* part = engine::SceneObject::Create(name, &parent);
  part->GetTransform().SetLocalPosition(position);
  part->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Solid(color));  // lit, so the parts read as solids
  return part;
}

}  // namespace

void BuildAvatarFigure(engine::SceneObject& root, AvatarModelType type) {
  const Look look = LookOf(type);
  engine::SceneObject* figure = engine::SceneObject::Create("Figure", &root.GetTransform());
  engine::Transform& f = figure->GetTransform();
  // Parts in the order a viewer in front sees them pile up: what lies behind first.
  Part(f, "LeftLeg", engine::Mesh::Cube({0.26f, 0.8f, 0.3f}), look.legs, {-0.17f, 0.4f, 0});
  // Each leg is 0.8 high and centred at 0.4, so it stands from 0 to 0.8 and the soles meet the
  // root's origin.
  Part(f, "RightLeg", engine::Mesh::Cube({0.26f, 0.8f, 0.3f}), look.legs, {0.17f, 0.4f, 0});
  // The body spans 0.795 to 1.545 and so overlaps the legs by 0.005, which leaves no gap at the
  // hip.
  Part(f, "Body", engine::Mesh::Cube({0.72f, 0.75f, 0.42f}), look.suit, {0, 1.17f, 0});
  Part(f, "LeftArm", engine::Mesh::Cube({0.2f, 0.7f, 0.26f}), look.arms, {-0.48f, 1.18f, 0});
  Part(f, "RightArm", engine::Mesh::Cube({0.2f, 0.7f, 0.26f}), look.arms, {0.48f, 1.18f, 0});
  if (look.boxHead) {
    Part(f, "Head", engine::Mesh::Cube({0.5f, 0.46f, 0.46f}), look.skin, {0, 1.8f, 0});
    Part(f, "Antenna", engine::Mesh::Sphere(0.08f, 12, 6), look.hat, {0, 2.12f, 0});
  } else {
    Part(f, "Head", engine::Mesh::Sphere(0.3f, 24, 12), look.skin, {0, 1.84f, 0});
    Part(f, "Hat", engine::Mesh::Cube({0.56f, 0.14f, 0.56f}), look.hat, {0, 2.09f, 0});
  }
  const Color eyes = look.boxHead ? Color{0.3f, 0.95f, 1, 1} : Color{0.1f, 0.1f, 0.12f, 1};
  // The band's front is at z 0.31, while the eyes, centred at 0.3, stand out beyond it and stay
  // visible.
  if (look.visor) Part(f, "Visor", engine::Mesh::Cube({0.5f, 0.14f, 0.08f}), look.visorColor, {0, 1.88f, 0.27f});
  Part(f, "LeftEye", engine::Mesh::Sphere(0.05f, 10, 5), eyes, {-0.1f, 1.88f, look.boxHead ? 0.24f : 0.3f});
  // The box head is 0.46 deep with its face at z 0.23, so the eyes sit at 0.24 there and at 0.3 on
  // the round head.
  Part(f, "RightEye", engine::Mesh::Sphere(0.05f, 10, 5), eyes, {0.1f, 1.88f, look.boxHead ? 0.24f : 0.3f});
}

void FitAvatarFigure(engine::SceneObject& figure, const engine::RectTransform& rect) {
  const engine::Rect r = rect.GetRect();
  // 2.2 figure units map to the rectangle's height: a height of 440 gives scale 200.
  const float scale = r.height / (AvatarFigureHeight * 1.1f);
  engine::Transform& t = figure.GetTransform();
  t.SetLocalScale(Vector3::One() * scale);
  // The rectangle's own coordinates serve as the local position, which only holds for a direct
  // child. The feet stand 3 percent up, 13.2 for a height of 440.
  t.SetLocalPosition({r.x + r.width / 2, r.y + r.height * 0.03f, 0});
  // A figure faces +z; the child looks into the screen, along +z.
  t.SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
}

engine::SceneObject* PlaceAvatarModel(const std::string& templatePath, engine::SceneObject* container) {
  // Without a container the model gets no parent and takes the else branch below.
  engine::SceneObject* model = engine::Instantiate(templatePath, container ? &container->GetTransform() : nullptr);
  if (!model) return nullptr;
  if (const auto* rect = container ? dynamic_cast<const engine::RectTransform*>(&container->GetTransform()) : nullptr) {
    FitAvatarFigure(*model, *rect);
  } else {
    model->GetTransform().SetLocalPosition(Vector3::Zero());
    model->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
  }
  return model;
}

}  // namespace vta
