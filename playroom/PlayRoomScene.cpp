#include "playroom/PlayRoomScene.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "appbase/components/BoolAnimatorController.h"
#include "appbase/components/VTTouchInputModule.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/io/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Shader.h"
#include "framework/Theme/Theme.h"
#include "content/hub/HubButtons.h"
#include "playroom/BubbleControl.h"
#include "playroom/BubbleSpawner.h"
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

constexpr const char* kPictureShader = "PlayRoom/Picture";
constexpr const char* kBubbleTemplate = "PlayRoom/Bubble";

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
    // The two shape-drawing easels: shapes that fall, and figures that come alive.
    {PlayRoomObjectType::PhysicsDraw, "", theme::palette::Coral, {1.2f, 1.6f, 0.2f}},
    {PlayRoomObjectType::AnimatedDraw, "", theme::palette::Plum, {1.2f, 1.6f, 0.2f}},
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

// Pictures of the room (hung drawings, branded pictures) take their texture from the "_MainTexture"
// property that the room's objects set.
std::shared_ptr<engine::Material> PictureMaterial() {
  static const bool registered = [] {
    engine::Shader::Register(kPictureShader, engine::Shader::TexturedTint("_MainTexture", false));
    return true;
  }();
  (void)registered;
  return std::make_shared<engine::Material>(kPictureShader);
}

engine::SceneObject* Picture(engine::Scene& scene, const std::string& name, Vector2 size, engine::Transform* parent = nullptr) {
  engine::SceneObject* o = parent ? engine::SceneObject::Create(name, parent) : scene.CreateObject(name);
  o->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(size.x, size.y);
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(PictureMaterial());
  return o;
}

// A short chime of rising notes (frequencies in Hz), fading out: the room's open and focus sounds.
std::shared_ptr<engine::AudioClip> Chime(const std::string& name, std::initializer_list<float> notes, float noteSeconds) {
  constexpr int kRate = 22050;
  const int perNote = static_cast<int>(noteSeconds * kRate);
  std::vector<float> samples;
  samples.reserve(perNote * notes.size());
  for (float frequency : notes)
    for (int i = 0; i < perNote; ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(perNote);
      samples.push_back(0.3f * fade * std::sin(2 * engine::Mathf::PI * frequency * t));
    }
  auto clip = engine::AudioClip::Create(name, static_cast<int>(samples.size()), 1, kRate);
  clip->SetData(samples, 0);
  return clip;
}

// A bubble of the overlay's pastime: a tinted disc with a shine, popped by a tap.
void BuildBubble(engine::SceneObject& root) {
  auto* rect = root.AddComponent<engine::RectTransform>();
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetSizeDelta({130, 130});  // a child's tap target
  auto* disc = root.AddComponent<engine::Image>();
  disc->sprite = theme::DiscSprite();
  disc->color = {1, 1, 1, 0.75f};
  engine::Image* shine = engine::DefaultControls::CreateImage("Shine", &root.GetTransform(), {34, 34}, {-26, 28});
  shine->sprite = theme::DiscSprite();
  shine->color = {1, 1, 1, 0.8f};
  shine->raycastTarget = false;
  auto* bubble = root.AddComponent<BubbleControl>();
  bubble->RTransform = rect;
  bubble->BubbleList.emplace_back(disc);
  auto* button = root.AddComponent<engine::Button>();
  button->targetGraphic = disc;
  bubble->TapArea = button;
  engine::Ref<BubbleControl> self(bubble);
  button->onClick.AddListener([self] {
    if (self) self->Click();
  });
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
    engine::SceneObject* picture = Picture(scene, "Picture", {s.size.x * 0.8f, s.size.y * 0.6f}, &o->GetTransform());
    picture->GetTransform().SetLocalPosition({0, 0.1f, -s.size.z / 2 - 0.01f});
    object->ImagePlaceholder = picture->GetComponent<engine::MeshRenderer>();
  }
  return object;
}

void BuildOverlay(PlayRoomCameraNavigation* navigation, PlayRoomMainRenderer* main) {
  engine::Canvas* canvas = engine::DefaultControls::CreateCanvas("PlayRoomCanvas", 100);
  engine::Transform& root = canvas->GetTransform();
  auto* ui = canvas->Object().AddComponent<PlayRoomUIRenderer>();
  ui->_CanvasRoot = canvas;
  ui->_CameraNavigation = navigation;
  // The bubbles rise on both sides of the object in focus, between the two columns of buttons.
  engine::RectTransform* bubbles = engine::DefaultControls::CreateRect("Bubbles", &root, {1920, 1080});
  bubbles->SetAnchors({0, 0}, {1, 1});
  bubbles->SetSizeDelta({-2 * 280.0f, 0});
  engine::SceneObject* bin = engine::DefaultControls::CreateUIObject("BubbleBin", &root);
  bin->SetActive(false);
  auto* spawner = bubbles->Object().AddComponent<BubbleSpawner>();
  spawner->RTContainer = bubbles;
  spawner->RecycleBin = bin;
  spawner->BubbleTemplate = kBubbleTemplate;

  engine::SceneObject* buttons = engine::DefaultControls::CreateUIObject("Buttons", &root);
  ui->_ButtonsContainer = buttons;
  engine::Transform& b = buttons->GetTransform();
  ui->_HomeButton = HubIconButton(b, "HomeButton", {-820, 420}, "home", theme::ButtonStyle::Go, true);  // back: the menu
  ui->_QRButton = HubIconButton(b, "QRButton", {820, 420}, "scan");
  ui->_AvatarButton = HubIconButton(b, "AvatarButton", {-820, -420}, "avatar", theme::ButtonStyle::Accent);
  ui->_ParentalDashboardButton = HubIconButton(b, "ParentsButton", {820, -420}, "parents", theme::ButtonStyle::Parents);
  ui->_LeftArrowButton = HubIconButton(b, "LeftArrow", {-820, 0}, "previous", theme::ButtonStyle::Sun);
  ui->_RightArrowButton = HubIconButton(b, "RightArrow", {820, 0}, "next", theme::ButtonStyle::Sun);
  ui->_AvatarContainer = engine::DefaultControls::CreateUIObject("AvatarContainer", &b);
  {
    auto& rect = static_cast<engine::RectTransform&>(ui->_AvatarContainer->GetTransform());
    rect.SetSizeDelta({160, 200});
    rect.SetAnchoredPosition({-820, -230});  // over the avatar button
  }
  engine::SceneObject* blocker = &engine::DefaultControls::CreateImage("ButtonsBlocker", &root, {1920, 1080})->Object();
  blocker->SetActive(false);
  ui->_ButtonsBlocker = blocker;

  // The download panel.
  engine::SceneObject* panel = &theme::Panel("DownloadPanel", root, {900, 520})->Object();
  auto* download = canvas->Object().AddComponent<DownloadRenderer>();
  download->_Root = panel;
  download->_LoadingText = theme::Label("LoadingText", panel->GetTransform(), "", theme::type::Body, {800, 200}, {0, 110});
  download->_ProgressText = theme::Label("ProgressText", panel->GetTransform(), "", theme::type::Body, {200, 60}, {0, -60});
  engine::Image* bar = engine::DefaultControls::CreateImage("ProgressBar", &panel->GetTransform(), {480, 30}, {0, -120});
  bar->color = theme::palette::Leaf;
  download->_ProgressBar = static_cast<engine::RectTransform*>(&bar->GetTransform());
  download->_CancelButton = HubIconButton(panel->GetTransform(), "CancelButton", {0, -190}, "close", theme::ButtonStyle::Close);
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
      engine::SceneObject* frame = Picture(scene, photo ? "PhotoDrawing" : "FreeDrawing", {0.8f, 0.45f});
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
  navigation->_FocusClip = Chime("PlayRoomFocus", {880.0f}, 0.12f);
  // A first visit starts at the magic easel; a swipe moves to the next or previous object.
  navigation->_FirstTimeRandom = false;
  navigation->NavMethod = PlayRoomCameraNavigation::NavigationMethod::UserInterface;
  auto* main = navObject->AddComponent<PlayRoomMainRenderer>();
  main->_CameraNavigation = navigation;
  main->_AudioSource = audio;
  main->_OpenClip = Chime("PlayRoomOpen", {660.0f, 880.0f, 1320.0f}, 0.1f);

  BuildOverlay(navigation, main);
  if (!engine::EventSystem::Current()) {
    engine::SceneObject* events = scene.CreateObject("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<VTTouchInputModule>();
  }
}

void RegisterPlayRoomScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  scenes.Register(PlayRoomSceneName, BuildPlayRoomScene);
  templates.Register(kBubbleTemplate, BuildBubble);
}

}  // namespace vta
