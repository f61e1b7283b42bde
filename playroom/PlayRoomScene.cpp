#include "playroom/PlayRoomScene.h"

#include <cmath>

#include "appbase/components/BoolAnimatorController.h"
#include "appbase/components/VTTouchInputModule.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/io/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/Mesh.h"
#include "engine/space/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/events/EventSystem.h"
#include "playroom/PlayRoomDrawingRenderer.h"
#include "playroom/PlayRoomDrawingsLoader.h"
#include "playroom/PlayRoomObject.h"
#include "playroom/PlayRoomStore.h"
#include "playroom/navigation/PlayRoomCameraNavigation.h"
#include "playroom/navigation/PlayRoomInputManager.h"
#include "playroom/screens/DownloadRenderer.h"
#include "playroom/screens/PLTooltipManager.h"
#include "playroom/screens/PlayRoomMainRenderer.h"
#include "playroom/screens/PlayRoomUIRenderer.h"

namespace vta {

namespace {

using engine::Vector2;
using engine::Vector3;

// Room objects in navigation order: where they stand on the circle round the room's centre, their colour
// and the catalog id that names them.
struct Station {
  PlayRoomObjectType type;
  const char* objectID;  // empty: always shown, no catalog record
  engine::Color color;
  Vector3 size;
};

const Station kStations[] = {
    {PlayRoomObjectType::MagicDraw, "", {0.9f, 0.4f, 0.7f}, {1.2f, 1.6f, 0.2f}},
    {PlayRoomObjectType::FreeDraw, "", {0.3f, 0.6f, 0.9f}, {1.2f, 1.6f, 0.2f}},
    {PlayRoomObjectType::CameraDraw, "", {0.3f, 0.8f, 0.5f}, {1.0f, 1.0f, 0.6f}},
    {PlayRoomObjectType::Videos, "television", {0.2f, 0.2f, 0.25f}, {1.8f, 1.1f, 0.3f}},
    {PlayRoomObjectType::Surpriseland, "", {1.0f, 0.8f, 0.2f}, {1.4f, 1.0f, 1.4f}},
    {PlayRoomObjectType::Planet, "planet", {0.2f, 0.5f, 0.95f}, {1.2f, 1.2f, 1.2f}},
    {PlayRoomObjectType::BrandedContent1, "shelf_1", {0.8f, 0.55f, 0.3f}, {1.0f, 1.4f, 0.4f}},
    {PlayRoomObjectType::BrandedContent2, "shelf_2", {0.7f, 0.5f, 0.3f}, {1.0f, 1.4f, 0.4f}},
    {PlayRoomObjectType::BrandedContent3, "shelf_3", {0.6f, 0.45f, 0.3f}, {1.0f, 1.4f, 0.4f}},
};

// The catalog shipped for a first start without the server; it names shipped files (a sample story)
// through "{StreamingAssets}", the file address of the shipped streaming assets.
std::string ShippedCatalog() {
  std::string text = engine::Resources::LoadText("PlayRoom/FallbackCatalog.json").value_or("");
  const std::string mark = "{StreamingAssets}";
  const std::string folder = "file://" + engine::Application::StreamingAssetsPath();
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + folder.size()))
    text.replace(at, mark.size(), folder);
  return text;
}

constexpr float kRoomRadius = 6.0f;
constexpr float kViewDistance = 3.2f;
constexpr float kEyeHeight = 1.6f;

std::shared_ptr<engine::Material> Colored(engine::Color c) {
  auto m = std::make_shared<engine::Material>();
  m->SetMainColor(c);
  return m;
}

engine::SceneObject* Shape(engine::Scene& scene, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                           engine::Color color, engine::Transform* parent = nullptr) {
  engine::SceneObject* o = parent ? engine::SceneObject::Create(name, parent) : scene.CreateObject(name);
  o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Colored(color));
  return o;
}

PlayRoomObject* RoomObject(engine::Scene& scene, const Station& s, int index, int count) {
  float angle = 2 * engine::Mathf::PI * static_cast<float>(index) / static_cast<float>(count);
  Vector3 outward(std::sin(angle), 0, std::cos(angle));
  engine::SceneObject* o =
      Shape(scene, PlayRoomObjectTypeName(s.type), engine::Mesh::Cube(s.size), s.color);
  o->GetTransform().SetPosition(outward * kRoomRadius + Vector3(0, s.size.y / 2, 0));
  // Facing the room's centre.
  o->GetTransform().SetRotation(engine::Quaternion::LookRotation(-outward));
  auto* tapArea = o->AddComponent<engine::BoxCollider>();
  tapArea->size = s.size;
  auto* object = o->AddComponent<PlayRoomObject>();
  object->ObjectType = s.type;
  object->AlwaysShow = s.objectID[0] == '\0';
  object->Collider = tapArea;
  engine::SceneObject* view = engine::SceneObject::Create("CameraView", &o->GetTransform());
  view->GetTransform().SetPosition(outward * (kRoomRadius - kViewDistance) + Vector3(0, kEyeHeight, 0));
  view->GetTransform().SetRotation(
      engine::Quaternion::LookRotation(o->GetTransform().Position() - view->GetTransform().Position()));
  object->CameraView = view;
  if (s.type >= PlayRoomObjectType::BrandedContent1 && s.type <= PlayRoomObjectType::BrandedContent3) {
    // The branded picture hangs on the object's front.
    engine::SceneObject* picture =
        Shape(scene, "Picture", engine::Mesh::Quad(s.size.x * 0.8f, s.size.y * 0.6f), engine::Color::White(),
              &o->GetTransform());
    picture->GetTransform().SetLocalPosition({0, 0.1f, -s.size.z / 2 - 0.01f});
    object->ImagePlaceholder = picture->GetComponent<engine::MeshRenderer>();
  }
  return object;
}

engine::Button* OverlayButton(engine::Transform& parent, const std::string& name, Vector2 at, const std::string& label) {
  return engine::DefaultControls::CreateButton(name, &parent, {150, 110}, at, label);
}

void BuildOverlay(PlayRoomCameraNavigation* navigation, PlayRoomMainRenderer* main) {
  engine::Canvas* canvas = engine::DefaultControls::CreateCanvas("PlayRoomCanvas", 100);
  engine::Transform& root = canvas->GetTransform();
  auto* ui = canvas->Object().AddComponent<PlayRoomUIRenderer>();
  ui->_CanvasRoot = canvas;
  ui->_CameraNavigation = navigation;
  engine::SceneObject* buttons = engine::DefaultControls::CreateUIObject("Buttons", &root);
  ui->_ButtonsContainer = buttons;
  engine::Transform& b = buttons->GetTransform();
  ui->_HomeButton = OverlayButton(b, "HomeButton", {-800, 420}, "Home");
  ui->_QRButton = OverlayButton(b, "QRButton", {800, 420}, "QR");
  ui->_AvatarButton = OverlayButton(b, "AvatarButton", {-800, -420}, "Avatar");
  ui->_ParentalDashboardButton = OverlayButton(b, "ParentsButton", {800, -420}, "Parents");
  ui->_LeftArrowButton = OverlayButton(b, "LeftArrow", {-800, 0}, "<");
  ui->_RightArrowButton = OverlayButton(b, "RightArrow", {800, 0}, ">");
  ui->_AvatarContainer = engine::DefaultControls::CreateUIObject("AvatarContainer", &b);
  {
    auto& rect = static_cast<engine::RectTransform&>(ui->_AvatarContainer->GetTransform());
    rect.SetSizeDelta({160, 200});
    rect.SetAnchoredPosition({-800, -250});  // over the avatar button
  }
  engine::SceneObject* blocker = &engine::DefaultControls::CreateImage("ButtonsBlocker", &root, {1920, 1080})->Object();
  blocker->SetActive(false);
  ui->_ButtonsBlocker = blocker;

  // The download panel.
  engine::SceneObject* panel = &engine::DefaultControls::CreateImage("DownloadPanel", &root, {900, 500})->Object();
  auto* download = canvas->Object().AddComponent<DownloadRenderer>();
  download->_Root = panel;
  download->_LoadingText = engine::DefaultControls::CreateText("LoadingText", &panel->GetTransform(), "", {800, 200});
  download->_ProgressText = engine::DefaultControls::CreateText("ProgressText", &panel->GetTransform(), "", {200, 60});
  download->_ProgressBar = engine::DefaultControls::CreateRect("ProgressBar", &panel->GetTransform(), {480, 30}, {0, -150});
  download->_CancelButton = OverlayButton(panel->GetTransform(), "CancelButton", {0, -210}, "X");
  auto panelAnimation = std::make_shared<engine::AnimatorController>("DownloadArea");
  panelAnimation->AddParameter("Close_Window", engine::AnimatorControllerParameterType::Trigger, 0);
  panelAnimation->AddParameter("Loaded", engine::AnimatorControllerParameterType::Trigger, 0);
  panelAnimation->AddState("Open", 0.8f);
  panelAnimation->SetDefaultState("Open");
  download->_DownloadAreaAnimator = panel->AddComponent<engine::Animator>(panelAnimation);
  main->_DownloadRenderer = download;

  // The tooltips: a pointing hand and a message bubble, on an object of their own (the manager switches it
  // off when every tip was shown).
  engine::SceneObject* tipsObject = engine::DefaultControls::CreateUIObject("Tooltips", &root);
  auto* tips = tipsObject->AddComponent<PLTooltipManager>();
  BuildTooltipGuideParts(*tips, canvas);
  tips->_QRButton = ui->_QRButton;
  tips->_MiniMapButton = ui->_HomeButton;
}

}  // namespace

void BuildPlayRoomScene(engine::Scene& scene) {
  // The room: a floor and a low ring of walls.
  Shape(scene, "Floor", engine::Mesh::Plane(2 * kRoomRadius + 4, 2 * kRoomRadius + 4), {0.85f, 0.8f, 0.7f});

  engine::SceneObject* storeObject = scene.CreateObject("PlayRoomStore");
  auto* store = storeObject->AddComponent<PlayRoomStore>();
  const int count = static_cast<int>(std::size(kStations));
  for (int i = 0; i < count; ++i) {
    const Station& s = kStations[i];
    PlayRoomObject* object = RoomObject(scene, s, i, count);
    store->m_NavigationObjects.emplace_back(object);
    if (s.objectID[0] != '\0') store->m_ContentDB.m_Database.push_back(std::make_shared<PlayRoomContentInfo>(s.objectID, s.type));
  }
  for (const char* id : {"shelf_1", "shelf_2", "shelf_3"})
    if (auto record = store->m_ContentDB.GetContentByID(id)) store->m_BrandedContentInfos.push_back(record);
  store->m_FallbackCatalog = ShippedCatalog();

  // Drawings hang on the wall between the first two stations.
  auto* loader = storeObject->AddComponent<PlayRoomDrawingsLoader>();
  for (int i = 0; i < 3; ++i) {
    for (bool photo : {false, true}) {
      engine::SceneObject* frame = Shape(scene, photo ? "PhotoDrawing" : "FreeDrawing", engine::Mesh::Quad(0.8f, 0.45f),
                                         engine::Color::White());
      frame->GetTransform().SetPosition({-1.2f + 1.2f * i, photo ? 1.2f : 2.0f, kRoomRadius + 0.9f});
      frame->AddComponent<engine::BoxCollider>()->size = {0.8f, 0.45f, 0.05f};
      auto* slot = frame->AddComponent<PlayRoomDrawingRenderer>();
      slot->m_Renderer = frame->GetComponent<engine::MeshRenderer>();
      frame->SetActive(false);
      (photo ? loader->m_PhotoDrawings : loader->m_FreeDrawings).emplace_back(slot);
    }
  }

  // The camera and its navigation.
  engine::SceneObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->fieldOfView = PlayRoomCameraNavigation::FocusFieldOfView;
  cameraObject->GetTransform().SetPosition({0, kEyeHeight, 0});
  auto* audio = cameraObject->AddComponent<engine::AudioSource>();
  engine::SceneObject* navObject = scene.CreateObject("CameraNavigation");
  auto* input = navObject->AddComponent<PlayRoomInputManager>();
  auto* navigation = navObject->AddComponent<PlayRoomCameraNavigation>();
  navigation->_Camera = camera;
  navigation->_CameraGO = cameraObject;
  navigation->_InputManager = input;
  navigation->_AudioSource = audio;
  // A first visit starts at the magic easel.
  navigation->_FirstTimeRandom = false;
  auto* main = navObject->AddComponent<PlayRoomMainRenderer>();
  main->_CameraNavigation = navigation;
  main->_AudioSource = audio;

  BuildOverlay(navigation, main);
  if (!engine::EventSystem::Current()) {
    engine::SceneObject* events = scene.CreateObject("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<VTTouchInputModule>();
  }
}

void RegisterPlayRoomScenes(engine::SceneRegistry& scenes) { scenes.Register(PlayRoomSceneName, BuildPlayRoomScene); }

}  // namespace vta
