/*
 * Gives painting tests a recording host app and a small canvas whose pixels can be read back. The
 * installed handlers answer from the host's fields and collect analytics events and closes in its
 * vectors. After SetUp, a test makes the store, then the painter. Pointer events go straight to
 * the painter's handlers with raycasts filled in by hand, so no scene input is involved. What was
 * painted is then read from the render texture the painter draws into.
 */
#include "tests/painting/PaintTestSupport.h"

#include "engine/io/Files.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/images/Texture2D.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace vta::test {

void RecordingHost::Install() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  // The handlers hold this and read the fields at each call, so a test can change gameData or
  // payload after Install. The host must stay at the same address while they are installed.
  host.GetAppContext = [this] {
    VTExternal::VTAppContextData context;
    context.ChildID = childID;
    context.ContentSavePath = savePath;
    context.GameData = gameData;
    context.Payload = payload;
    return context;
  };
  host.TrackAnalyticsEvent = [this](const std::string& c, const std::string& a, const std::string& l,
                                    std::optional<int> v) { events.push_back({c, a, l, v}); };
  host.CloseExternalApp = [this](const std::string& data) { closed.push_back(data); };
}

int RecordingHost::Count(const std::string& action) const {
  int n = 0;
  // Only the action is compared; a match adds 1 whatever its category, label or value.
  for (const auto& e : events) n += e.action == action;
  return n;
}

void PaintFixture::SetUp() {
  RenderFixture::SetUp();
  if (IsSkipped()) return;
  m_host.savePath = DataDir() + "/ContentManager/DrawingsFree/";
  engine::Files::CreateDirectories(m_host.savePath);
  m_host.Install();
}

VTFreePaint::FPStore& PaintFixture::MakeStore() {
  auto* object = engine::SceneObject::Create("FPStore");
  m_store = object->AddComponent<VTFreePaint::FPStore>();
  // The settings are filled in before the frames are ticked, so the start task already finds the
  // small canvas and the test brush.
  m_store->Settings->PaintCanvasSize = engine::Vector2(kWidth, kHeight);
  m_store->Settings->LineWidth = 4;
  auto brush = std::make_shared<engine::Texture2D>(4, 4);
  brush->Fill(engine::Color32(255, 255, 255, 255));
  brush->filterMode = engine::FilterMode::Point;
  brush->Apply();
  m_store->Settings->BrushTexture = brush;
  TickFrames(2);
  return *m_store;
}

VTFreePaint::FPPaintingRenderer& PaintFixture::MakePainter() {
  auto* quad = engine::SceneObject::Create("Canvas");
  quad->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(1, 1);
  quad->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Transparent"));
  m_painter = quad->AddComponent<VTFreePaint::FPPaintingRenderer>();
  m_canvas = std::make_shared<engine::RenderTexture>(kWidth, kHeight);
  // The painter gets its texture before Initialize, and the fixture keeps the same one to read the
  // pixels back.
  m_painter->m_RenderTexture = m_canvas;
  auto paper = std::make_shared<engine::Texture2D>(8, 8);
  paper->Fill(engine::Color32(255, 255, 255, 255));
  paper->Apply();
  m_painter->m_PaperTexBg = paper;
  m_painter->Initialize(nullptr);
  m_elsewhere = engine::SceneObject::Create("Table");
  return *m_painter;
}

namespace {
engine::PointerEventData Event(engine::SceneObject* over, float x, float y, int pointer) {
  engine::PointerEventData e;
  e.pointerId = pointer;
  e.pointerCurrentRaycast.gameObject = over;
  e.pointerCurrentRaycast.worldPosition = engine::Vector3(x, y, 0);
  return e;
}
}  // namespace

void PaintFixture::Down(float x, float y, int pointer) {
  auto e = Event(&m_painter->Object(), x, y, pointer);
  m_painter->OnPointerDown(e);
}
void PaintFixture::Drag(float x, float y, int pointer) {
  auto e = Event(&m_painter->Object(), x, y, pointer);
  m_painter->OnDrag(e);
}
void PaintFixture::DragOutside(int pointer) {
  // The event names another object, and its point also lies beyond the canvas edge at 0.5.
  auto e = Event(m_elsewhere, 0.9f, 0.9f, pointer);
  m_painter->OnDrag(e);
}
void PaintFixture::Up(int pointer) {
  auto e = Event(&m_painter->Object(), 0, 0, pointer);
  m_painter->OnPointerUp(e);
}

void PaintFixture::Stroke(const std::vector<engine::Vector2>& points) {
  // The list must hold at least one point; with just one the stroke is a tap.
  Down(points.front().x, points.front().y);
  for (size_t i = 1; i < points.size(); ++i) Drag(points[i].x, points[i].y);
  Up();
}

std::vector<engine::Color32> PaintFixture::CanvasPixels() const {
  auto pixels = m_canvas->Pixels();
  return {pixels.begin(), pixels.end()};
}

engine::Color32 PaintFixture::CanvasAt(float x, float y) const {
  // The quad spans -0.5 to 0.5, so x = 0 gives column 96 and y = 0 row 54; x = -0.1 gives 76.8,
  // cut to 76. Both must stay below 0.5, since x = 0.5 would give column 192, one past the last.
  const int px = static_cast<int>((0.5f + x) * kWidth);
  const int py = static_cast<int>((0.5f + y) * kHeight);
  return m_canvas->GetPixel32(px, py);
}

}  // namespace vta::test
