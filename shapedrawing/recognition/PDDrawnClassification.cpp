/*
 * Turns a finished stroke into either a clean coloured shape or a coloured line. Awake starts the
 * Classify routine, which waits while PDFreezeMoving reports a freeze, arms a collision detector
 * with a random colour and effect, has the print camera photograph the line and hands the picture
 * to the store. When the answer is a recognised shape with a mesh, DrawShape builds a child object
 * from it and removes the line; otherwise the line stays and takes the colour. The photograph
 * depends on the layer that PrintCameraLayer::Start found, because the drawing is moved there
 * while it is taken.
 */
#include "shapedrawing/recognition/PDDrawnClassification.h"

#include <cmath>
#include <stdexcept>

#include "engine/device/screen/Screen.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/LineRenderer.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/ui/Text.h"
#include "shapedrawing/engine/PDDrawingComponents.h"
#include "shapedrawing/physics/PDHost.h"
#include "shapedrawing/physics/PDStore.h"
#include "shapedrawing/recognition/PDCollisions.h"

namespace VTPhysicsDrawings {

// ---- print camera ----

void PrintCameraLayer::Start() {
  _Camera = GetComponent<engine::Camera>();
  const int mask = _Camera ? _Camera->cullingMask : 0;
  int layer = -1;
  // The scan stops at the lowest set bit: a mask of 12 (bits 2 and 3) gives layer 2. An empty mask
  // leaves -1 and ends in the exception.
  for (int i = 0; i < 32 && layer < 0; ++i)
    if (mask & (1 << i)) layer = i;
  if (layer < 0) throw std::logic_error(EmptyMaskError);
  _TargetLayer = layer;
  if (engine::SceneObject* canvas = PrintCanvas.Get()) _PrintCanvasLayer = canvas->Layer();
}

PDPicture PDPrintCamera::PrintObjectToTexture(bool includeUI) {
  engine::SceneObject* canvas = PrintCanvas.Get();
  // The canvas visits the print layer only for this call; the matching line at the end puts it
  // back even when there is no camera.
  if (includeUI && canvas) canvas->SetLayer(_TargetLayer);
  engine::Camera* camera = _Camera.Get();
  PDPicture picture;
  if (camera) {
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    // The render texture is kept between prints and replaced only when the screen size has
    // changed.
    if (!camera->targetTexture || camera->targetTexture->Width() != width || camera->targetTexture->Height() != height)
      camera->targetTexture = std::make_shared<engine::RenderTexture>(width, height, 24);
    // ReadPixels reads from the active render texture, so the camera's texture must stay active
    // until the pixels are copied, and the earlier one is restored afterwards.
    engine::RenderTexture* previous = engine::RenderTexture::Active();
    engine::RenderTexture::SetActive(camera->targetTexture.get());
    camera->Render();
    engine::Texture2D shot(width, height);
    shot.ReadPixels(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    shot.Apply();
    engine::RenderTexture::SetActive(previous);
    if (engine::Camera* main = MainCamera.Get() ? MainCamera.Get() : engine::Camera::Main()) main->Render();
    // Textures keep their bottom row first; the picture starts at the top of the screen.
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const auto pixels = shot.Pixels();
    for (int y = 0; y < height; ++y) {
      // With a height of 3, picture row 0 is filled from texture row 2, and row 2 from texture row
      // 0.
      const engine::Color32* row = &pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width)];
      uint8_t* out = &picture.rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4];
      for (int x = 0; x < width; ++x, out += 4) {
        out[0] = row[x].r;
        out[1] = row[x].g;
        out[2] = row[x].b;
        out[3] = row[x].a;
      }
    }
  }
  if (includeUI && canvas) canvas->SetLayer(_PrintCanvasLayer);
  return picture;
}

// ---- a drawing's classification ----

engine::Color DrawnClassificationSettings::Arm(PDShapeCollisionDetector& detector) const {
  // Using the list's size as the limit relies on Range leaving out its upper bound. An empty list
  // gives black instead of an index into nothing.
  const engine::Color color = Colors.empty()
                                  ? engine::Color::Black()
                                  : Colors[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Colors.size())))];
  detector.Color = color;
  if (!ParticleSystems.empty())
    detector.ParticleSystem =
        ParticleSystems[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ParticleSystems.size())))];
  return color;
}

void DrawnClassificationSettings::CloseIfNear(engine::LineRenderer& line) const {
  // The count is tested first, so the end points are not asked for on an empty line.
  if (line.PositionCount() > 5 &&
      engine::Vector3::Distance(line.GetPosition(0), line.GetPosition(line.PositionCount() - 1)) < MaximumClosedLineDistance)
    line.loop = true;
}

void PDDrawnClassification::Awake() {
  PDSheetSceneObject::Awake();
  _MainCamera = engine::Camera::Main();
  StartCoroutine(Classify());
  PDDispatcher::Instance().Dispatch(std::make_shared<PDPlayAudioShot>(PDAudioType::Draw, true));
  _Settings = engine::FindObjectOfType<PDCustomDrawingManagerSettings>();
  if (!s_Text.Get()) s_Text = engine::Ref<engine::Text>(engine::FindObjectOfType<engine::Text>());
}

void PDDrawnClassification::OnDestroy() {
  // Covers a drawing destroyed before Classify reached its own stop. Without a store nothing is
  // dispatched during teardown.
  if (PDStore::InstanceExists())
    PDDispatcher::Instance().Dispatch(std::make_shared<PDStopAudioShot>(PDAudioType::Draw));
  PDSheetSceneObject::OnDestroy();
}

engine::Routine PDDrawnClassification::Classify() {
  while (PDFreezeMoving::Freeze()) co_yield engine::WaitForEndOfFrame{};
  PDDispatcher::Instance().Dispatch(std::make_shared<PDStopAudioShot>(PDAudioType::Draw));
  // Added before recognition, so an unrecognised drawing carries a detector too; DrawShape later
  // gives it the shape's area.
  auto* detector = Object().AddComponent<PDShapeCollisionDetector>();
  const engine::Color color = Arm(*detector);
  detector->DrawnClassification = this;
  // Set before the shape is known, but no yield follows, so the routine settles the shape in the
  // same run.
  _Classified = true;

  engine::LineRenderer* line = GetComponent<engine::LineRenderer>();
  if (!line) co_return;
  PDStore* store = PDStore::InstanceExists() ? PDStore::Instance() : nullptr;
  if (line->PositionCount() > 5 && store) {
    CloseIfNear(*line);
    PDPicture picture;
    if (PDPrintCamera* printer = store->PrintCamera()) {
      // On the print layer the line shows white on the camera's dark background.
      const int ownLayer = Object().Layer();
      const engine::Color start = line->startColor, end = line->endColor;
      // Layer and line colours are changed only around the print. Both must be restored before
      // going on, or an unrecognised drawing would stay on the print layer.
      Object().SetLayer(printer->TargetLayer());
      line->SetColors(engine::Color::White(), engine::Color::White());
      picture = printer->PrintObjectToTexture(false);
      line->SetColors(start, end);
      Object().SetLayer(ownLayer);
    }
    _Shape = store->Classify(picture, false);
    if (_Shape && _Shape->IsRecognized()) {
      const std::string name = _Shape->ToString();
      TrackAnalyticsEvent("Drawn Shape", name);
      if (engine::Text* label = s_Text.Get().Get()) label->text = name;
      // DrawShape destroys the line on success, so this branch must return before the colouring at
      // the end. A shape without a mesh falls through and keeps its line.
      if (DrawShape(*_Shape, color)) {
        PDDispatcher::Instance().Dispatch(std::make_shared<PDPlayAudioShot>(PDAudioType::Transformation, false));
        if (auto* settings = _Settings.Get()) {
          engine::Transform& t = GetTransform();
          const engine::Vector3 p = t.Position();
          if (std::fabs(p.z - settings->DrawnObjectsTargetZed) > 0.01f) t.SetPosition({p.x, p.y, settings->DrawnObjectsTargetZed});
        }
        co_return;
      }
    }
  }
  line->SetColors(color, color);
}

engine::Vector3 PDDrawnClassification::GetTopLeft(const std::vector<engine::Vector3>& points, float angle) const {
  const float radians = angle * (3.1415927f / 180.0f);
  const float c = std::cos(radians), s = std::sin(radians);
  engine::Camera* camera = _MainCamera.Get() ? _MainCamera.Get() : engine::Camera::Main();
  engine::Vector3 corner;
  if (camera)
    corner = camera->ScreenToWorldPoint({static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()), 0});
  // The search starts from three times the world position of the screen's top right corner, as a
  // value expected to exceed the points. An empty list returns this start value.
  float u = 3 * corner.x, v = 3 * corner.y;
  for (const engine::Vector3& p : points) {
    u = std::min(u, c * p.x + s * p.y);
    v = std::min(v, c * p.y + s * p.x);
  }
  return {u, v, 0};
}

bool PDDrawnClassification::DrawShape(const PDShape& shape, const engine::Color& color) {
  std::shared_ptr<engine::Mesh> mesh = shape.ToMesh();
  if (!mesh) return false;
  engine::SceneObject* object = engine::SceneObject::Create("Shape", &GetTransform());
  engine::Transform& t = object->GetTransform();
  t.SetLocalRotation(engine::Quaternion::Euler(0, 0, shape.ShapeRotation()));
  object->SetTag(Object().Tag());
  const int finished = engine::LayerMask::NameToLayer(FinishedLayerName);
  if (finished >= 0) object->SetLayer(finished);
  object->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
  auto material = std::make_shared<engine::Material>(PDStore::InstanceExists() ? PDStore::Instance()->UnlitShader() : "Unlit/Color");
  material->SetMainColor(color);
  object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  shape.AddCollider(*object);

  std::vector<engine::Vector3> linePoints;
  if (auto* line = GetComponent<engine::LineRenderer>()) linePoints = line->Positions();
  const engine::Vector3 a = GetTopLeft(linePoints, 0);
  const engine::Vector3 b = GetTopLeft(mesh->vertices, shape.ShapeRotation());
  // Subtracting the minima lays the mesh over the stroke: a stroke minimum of (2, 1) and a mesh
  // minimum of (-0.5, -0.5) place the object at (2.5, 1.5).
  const engine::Vector3 place = a - b;
  t.SetPosition({place.x, place.y, 0});

  if (auto* detector = GetComponent<PDShapeCollisionDetector>()) detector->Size = shape.Area();
  // The line goes only now because its positions were needed for the placement above. The polygon
  // collider goes with it, since the child object has the shape's own.
  if (auto* line = GetComponent<engine::LineRenderer>()) engine::Destroy(line);
  if (auto* polygon = GetComponent<engine::PolygonCollider2D>()) engine::Destroy(polygon);

  auto* joint = Object().AddComponent<engine::TargetJoint2D>();
  const engine::Vector2 centroid = shape.Centroid();
  joint->SetAnchor({place.x + centroid.x, place.y + centroid.y});
  joint->autoConfigureTarget = false;
  joint->SetEnabled(false);
  Object().AddComponent<PDDraggableObject>();
  return true;
}

}  // namespace VTPhysicsDrawings
