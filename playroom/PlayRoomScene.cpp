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
#include "engine/core/Log.h"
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
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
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
#include "playroom/screens/PlayRoomObjectCaption.h"
#include "playroom/screens/PlayRoomUIRenderer.h"

namespace vta {

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr const char* kPictureShader = "PlayRoom/Picture";
constexpr const char* kCutOutShader = "PlayRoom/CutOutPicture";
constexpr const char* kBubbleTemplate = "PlayRoom/Bubble";

// What a room object looks like: small models of the things a child knows, so each activity can be told
// from the others across the room.
enum class Look { Easel, PhotoCamera, Television, Island, Globe, Shelf };

// Room objects in navigation order: where they stand on the circle round the room's centre, their colour
// and the catalog id that names them. `size` is the tap area; the model stands inside it.
struct Station {
  PlayRoomObjectType type;
  const char* objectID;  // empty: always shown, no catalog record
  engine::Color color;
  Vector3 size;
  Look look;
};

const Station kStations[] = {
    {PlayRoomObjectType::MagicDraw, "", {0.9f, 0.4f, 0.7f}, {1.2f, 1.6f, 0.6f}, Look::Easel},
    {PlayRoomObjectType::FreeDraw, "", {0.3f, 0.6f, 0.9f}, {1.2f, 1.6f, 0.6f}, Look::Easel},
    {PlayRoomObjectType::CameraDraw, "", {0.3f, 0.8f, 0.5f}, {1.0f, 1.4f, 0.8f}, Look::PhotoCamera},
    // The two shape-drawing easels: shapes that fall, and figures that come alive.
    {PlayRoomObjectType::PhysicsDraw, "", theme::palette::Coral, {1.2f, 1.6f, 0.6f}, Look::Easel},
    {PlayRoomObjectType::AnimatedDraw, "", theme::palette::Plum, {1.2f, 1.6f, 0.6f}, Look::Easel},
    {PlayRoomObjectType::Videos, "television", {0.2f, 0.2f, 0.25f}, {1.8f, 1.4f, 0.5f}, Look::Television},
    {PlayRoomObjectType::Surpriseland, "", {1.0f, 0.8f, 0.2f}, {1.6f, 1.4f, 1.6f}, Look::Island},
    {PlayRoomObjectType::Planet, "planet", {0.2f, 0.5f, 0.95f}, {1.2f, 1.4f, 1.2f}, Look::Globe},
    {PlayRoomObjectType::BrandedContent1, "shelf_1", {0.8f, 0.55f, 0.3f}, {1.2f, 1.6f, 0.5f}, Look::Shelf},
    {PlayRoomObjectType::BrandedContent2, "shelf_2", {0.7f, 0.5f, 0.3f}, {1.2f, 1.6f, 0.5f}, Look::Shelf},
    {PlayRoomObjectType::BrandedContent3, "shelf_3", {0.6f, 0.45f, 0.3f}, {1.2f, 1.6f, 0.5f}, Look::Shelf},
};

// The catalog shipped for a first start without the server; it names shipped files (a sample story)
// through "{StreamingAssets}", the file address of the shipped streaming assets.
std::string ShippedCatalog() {
  return engine::Application::WithShippedAddresses(
      engine::Resources::LoadText("PlayRoom/FallbackCatalog.json").value_or(""));
}

constexpr float kRoomRadius = 6.0f;
constexpr float kViewDistance = 2.6f;
constexpr float kEyeHeight = 1.6f;
constexpr float kWallRadius = 8.5f;
constexpr float kWallHeight = 5.0f;
constexpr engine::Color kFloor{0.78f, 0.6f, 0.42f};
constexpr engine::Color kWallWarm{1.0f, 0.86f, 0.7f};
constexpr engine::Color kWallLight{1.0f, 0.92f, 0.8f};
constexpr engine::Color kSkirting{0.62f, 0.42f, 0.24f};

// The room's things are solid (they hide what stands behind them): shaded by the light for the models,
// flat for the floor, the walls and the pictures on boards.
using Shading = engine::Material::Shading;

engine::SceneObject* Shape(engine::Scene& scene, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                           engine::Color color, engine::Transform* parent = nullptr, Shading shading = Shading::Lit) {
  engine::SceneObject* o = parent ? engine::SceneObject::Create(name, parent) : scene.CreateObject(name);
  o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Solid(color, shading));
  return o;
}

// Pictures of the room (hung drawings, branded pictures) take their texture from the "_MainTexture"
// property that the room's objects set; a cut-out picture (an easel's) lets the sheet show round it.
std::shared_ptr<engine::Material> PictureMaterial(bool cutOut = false) {
  static const bool registered = [] {
    engine::Shader::Register(kPictureShader, engine::Shader::TexturedTint("_MainTexture", false));
    engine::Shader::Register(kCutOutShader, engine::Shader::TexturedTint("_MainTexture", true));
    return true;
  }();
  (void)registered;
  return std::make_shared<engine::Material>(cutOut ? kCutOutShader : kPictureShader);
}

engine::SceneObject* AsPicture(engine::SceneObject* o, Vector2 size, bool cutOut = false) {
  o->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(size.x, size.y);
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(PictureMaterial(cutOut));
  return o;
}
engine::SceneObject* Picture(engine::Scene& scene, const std::string& name, Vector2 size) {
  return AsPicture(scene.CreateObject(name), size);
}
engine::SceneObject* Picture(const std::string& name, Vector2 size, engine::Transform& parent, bool cutOut) {
  return AsPicture(engine::SceneObject::Create(name, &parent), size, cutOut);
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

// A part of a model: a mesh in a colour, placed, scaled and turned in its parent's space.
engine::SceneObject* Part(const std::string& name, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                          engine::Color color, Vector3 position, Vector3 scale = Vector3::One(), Vector3 euler = {}) {
  engine::SceneObject* o = engine::SceneObject::Create(name, &parent);
  o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Solid(color));
  o->GetTransform().SetLocalPosition(position);
  o->GetTransform().SetLocalScale(scale);
  o->GetTransform().SetLocalEulerAngles(euler);
  return o;
}

// A part of a picture on a board or a screen: drawn flat, so it keeps its colours whatever the light.
engine::SceneObject* Paint(const std::string& name, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                           engine::Color color, Vector3 position, Vector3 scale = Vector3::One(), Vector3 euler = {}) {
  engine::SceneObject* o = Part(name, parent, std::move(mesh), color, position, scale, euler);
  o->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Solid(color, Shading::Flat));
  return o;
}

engine::Color Shade(engine::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The mesh the room object itself carries (its middle is where the camera looks and a tap lands), in the
// object's space: centred on the origin, the floor at -size.y / 2, the room's centre towards +z.
std::shared_ptr<engine::Mesh> BodyMesh(const Station& s) {
  switch (s.look) {
    case Look::Easel: return engine::Mesh::Cube({1.1f, 0.8f, 0.06f});        // the board
    case Look::PhotoCamera: return engine::Mesh::Cube({0.62f, 0.42f, 0.3f});  // the camera's body
    case Look::Television: return engine::Mesh::Cube({1.7f, 1.0f, 0.14f});
    case Look::Island: return engine::Mesh::Cube({0.5f, 0.34f, 0.34f});      // the treasure chest
    case Look::Globe: return engine::Mesh::Sphere(0.42f, 32, 16);
    case Look::Shelf: return engine::Mesh::Cube({1.1f, 1.5f, 0.06f});        // the back board
  }
  return engine::Mesh::Cube(s.size);
}

engine::Color BodyColor(const Station& s) {
  switch (s.look) {
    case Look::Easel: return {0.98f, 0.97f, 0.93f};  // a white sheet
    case Look::PhotoCamera: return {0.22f, 0.22f, 0.26f};
    case Look::Television: return {0.16f, 0.16f, 0.2f};
    case Look::Island: return {0.55f, 0.33f, 0.16f};
    case Look::Globe: return {0.2f, 0.5f, 0.95f};    // the sea
    case Look::Shelf: return s.color;
  }
  return s.color;
}

// The rest of the model round the body: legs, frames, screens, land, books.
void BuildModel(const Station& s, engine::Transform& root) {
  auto cube = [](Vector3 size) { return engine::Mesh::Cube(size); };
  auto ball = [] { return engine::Mesh::Sphere(0.5f, 20, 10); };
  const float floor = -s.size.y / 2;
  const engine::Color wood{0.62f, 0.42f, 0.24f};
  switch (s.look) {
    case Look::Easel: {
      // A frame in the easel's colour, three legs and a picture of what the easel is for.
      const float top = 0.4f, bottom = -0.4f;
      Part("FrameTop", root, cube({1.2f, 0.06f, 0.08f}), s.color, {0, top, 0});
      Part("Ledge", root, cube({1.2f, 0.08f, 0.2f}), s.color, {0, bottom - 0.04f, 0.06f});
      Part("LegLeft", root, cube({0.07f, 1.7f, 0.07f}), wood, {-0.45f, floor + 0.82f, -0.06f}, Vector3::One(), {0, 0, -8});
      Part("LegRight", root, cube({0.07f, 1.7f, 0.07f}), wood, {0.45f, floor + 0.82f, -0.06f}, Vector3::One(), {0, 0, 8});
      Part("LegBack", root, cube({0.07f, 1.6f, 0.07f}), wood, {0, floor + 0.76f, -0.3f}, Vector3::One(), {-18, 0, 0});
      // The sheet shows a picture of what the easel is for (shipped as PlayRoom/Easels/<type>.png).
      engine::SceneObject* picture = Picture("Picture", {1.04f, 0.756f}, root, true);
      picture->GetTransform().SetLocalPosition({0, 0, 0.035f});
      const std::string file = "PlayRoom/Easels/" + PlayRoomObjectTypeName(s.type) + ".png";
      auto texture = std::make_shared<engine::Texture2D>(2, 2);
      const auto bytes = engine::Resources::LoadBytes(file);
      if (bytes && texture->LoadImage(*bytes)) {
        picture->GetComponent<engine::MeshRenderer>()->GetMaterial()->SetTexture("_MainTexture", texture);
      } else {
        engine::Log::Warning("[PlayRoom] The easel's picture " + file + " could not be read; its sheet stays white");
        picture->SetActive(false);
      }
      break;
    }
    case Look::PhotoCamera: {
      // A camera on a tripod: lens, flash and button.
      Part("LensRing", root, ball(), s.color, {0, 0, 0.16f}, {0.3f, 0.3f, 0.08f});
      Part("Lens", root, ball(), {0.1f, 0.12f, 0.2f}, {0, 0, 0.2f}, {0.2f, 0.2f, 0.04f});
      Part("Flash", root, cube({0.14f, 0.08f, 0.04f}), {0.95f, 0.95f, 0.85f}, {0.2f, 0.13f, 0.16f});
      Part("Button", root, cube({0.1f, 0.05f, 0.1f}), theme::palette::Coral, {-0.2f, 0.23f, 0});
      for (int i = 0; i < 3; ++i) {
        const float a = 2.1f * static_cast<float>(i);
        Part("TripodLeg" + std::to_string(i), root, cube({0.05f, 0.62f, 0.05f}), {0.3f, 0.3f, 0.34f},
             {0.14f * std::sin(a), -0.48f, 0.14f * std::cos(a)}, Vector3::One(),
             {14 * std::cos(a), 0, -14 * std::sin(a)});
      }
      break;
    }
    case Look::Television: {
      // A screen showing a picture, on two feet, with an antenna.
      const float z = 0.075f;
      Paint("Screen", root, cube({1.5f, 0.82f, 0.01f}), {0.45f, 0.75f, 0.95f}, {0, 0.02f, z});
      Paint("Hill", root, ball(), theme::palette::Grass, {-0.2f, -0.3f, z + 0.01f}, {1.0f, 0.3f, 0.01f});
      Paint("PictureSun", root, ball(), theme::palette::Sun, {0.45f, 0.2f, z + 0.01f}, {0.22f, 0.22f, 0.01f});
      Part("FootLeft", root, cube({0.1f, 0.2f, 0.3f}), {0.16f, 0.16f, 0.2f}, {-0.6f, floor + 0.1f, 0});
      Part("FootRight", root, cube({0.1f, 0.2f, 0.3f}), {0.16f, 0.16f, 0.2f}, {0.6f, floor + 0.1f, 0});
      Part("AntennaLeft", root, cube({0.03f, 0.4f, 0.03f}), {0.3f, 0.3f, 0.34f}, {-0.1f, 0.66f, 0}, Vector3::One(), {0, 0, 25});
      Part("AntennaRight", root, cube({0.03f, 0.4f, 0.03f}), {0.3f, 0.3f, 0.34f}, {0.1f, 0.66f, 0}, Vector3::One(), {0, 0, -25});
      break;
    }
    case Look::Island: {
      // A sandy island in a ring of sea, a palm tree and the treasure chest on it.
      Part("Sea", root, ball(), {0.25f, 0.6f, 0.85f}, {0, floor, 0}, {1.6f, 0.08f, 1.6f});
      Part("Sand", root, ball(), {0.96f, 0.85f, 0.55f}, {0, floor, 0}, {1.2f, 0.7f, 1.2f});
      Part("Lid", root, cube({0.52f, 0.08f, 0.36f}), s.color, {0, 0.2f, 0});
      Part("Lock", root, cube({0.08f, 0.1f, 0.02f}), s.color, {0, 0.08f, 0.18f});
      Part("Trunk", root, cube({0.08f, 0.9f, 0.08f}), wood, {-0.42f, 0.1f, -0.2f}, Vector3::One(), {0, 0, -8});
      for (int i = 0; i < 4; ++i)
        Part("Leaf" + std::to_string(i), root, ball(), theme::palette::Grass, {-0.36f, 0.56f, -0.2f}, {0.7f, 0.08f, 0.22f},
             {0, 45.0f * static_cast<float>(i), -12});
      break;
    }
    case Look::Globe: {
      // Land on the sea, on a stand.
      const engine::Color land = theme::palette::Grass;
      Part("LandWest", root, ball(), land, {-0.18f, 0.12f, 0.34f}, {0.3f, 0.36f, 0.2f});
      Part("LandEast", root, ball(), land, {0.2f, -0.06f, 0.33f}, {0.28f, 0.4f, 0.2f});
      Part("LandNorth", root, ball(), {0.95f, 0.97f, 1.0f}, {0, 0.4f, 0}, {0.3f, 0.06f, 0.3f});
      Part("Pole", root, cube({0.06f, 0.3f, 0.06f}), wood, {0, floor + 0.15f, 0});
      Part("Base", root, ball(), wood, {0, floor + 0.02f, 0}, {0.5f, 0.05f, 0.5f});
      break;
    }
    case Look::Shelf: {
      // Sides and boards in front of the back, books on each board.
      const float depth = 0.34f, z = depth / 2;
      Part("SideLeft", root, cube({0.06f, 1.5f, depth}), Shade(s.color, 0.8f), {-0.55f, 0, z});
      Part("SideRight", root, cube({0.06f, 1.5f, depth}), Shade(s.color, 0.8f), {0.55f, 0, z});
      const engine::Color books[] = {theme::palette::Coral, theme::palette::Ocean, theme::palette::Sun,
                                     theme::palette::Leaf, theme::palette::Berry};
      for (int board = 0; board < 3; ++board) {
        const float y = -0.72f + 0.48f * static_cast<float>(board);
        Part("Board" + std::to_string(board), root, cube({1.1f, 0.05f, depth}), Shade(s.color, 0.8f), {0, y, z});
        for (int b = 0; b < 5; ++b) {
          const float height = 0.3f + 0.04f * static_cast<float>((b + board) % 3);
          Part("Book" + std::to_string(board) + std::to_string(b), root, cube({0.12f, height, 0.24f}),
               books[(b + board * 2) % 5], {-0.38f + 0.17f * static_cast<float>(b), y + 0.025f + height / 2, z});
        }
      }
      break;
    }
  }
}

PlayRoomObject* RoomObject(engine::Scene& scene, const Station& s, int index, int count) {
  float angle = 2 * engine::Mathf::PI * static_cast<float>(index) / static_cast<float>(count);
  Vector3 outward(std::sin(angle), 0, std::cos(angle));
  engine::SceneObject* o =
      Shape(scene, PlayRoomObjectTypeName(s.type), BodyMesh(s), BodyColor(s), nullptr,
            s.look == Look::Easel ? Shading::Flat : Shading::Lit);
  BuildModel(s, o->GetTransform());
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
    engine::SceneObject* picture = Picture("Picture", {s.size.x * 0.8f, s.size.y * 0.6f}, o->GetTransform(), false);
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
  ui->_Bubbles = &bubbles->Object();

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
  // What the object in focus is, in words.
  engine::Image* captionCard = theme::Panel("Caption", b, {760, 120}, {0, -440});
  captionCard->raycastTarget = false;
  auto* caption = canvas->Object().AddComponent<PlayRoomObjectCaption>();
  caption->_CameraNavigation = navigation;
  caption->_Root = &captionCard->Object();
  caption->_Text = theme::Label("Text", captionCard->GetTransform(), "", theme::type::Title, {720, 100});
  captionCard->Object().SetActive(false);

  // It takes the taps meant for the room's buttons while something else is open over the room; it shows
  // nothing, so the room stays seen behind the menu or a prompt.
  engine::Image* blockerImage = engine::DefaultControls::CreateImage("ButtonsBlocker", &root, {1920, 1080});
  blockerImage->color = {0, 0, 0, 0};
  engine::SceneObject* blocker = &blockerImage->Object();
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
  // The room: a wooden floor with a round rug, and a ring of warm walls behind the objects.
  Shape(scene, "Floor", engine::Mesh::Plane(2 * kRoomRadius + 6, 2 * kRoomRadius + 6), kFloor, nullptr, Shading::Flat);
  engine::SceneObject* rug = Shape(scene, "Rug", engine::Mesh::Sphere(0.5f, 32, 4), {0.95f, 0.72f, 0.62f}, nullptr, Shading::Flat);
  rug->GetTransform().SetLocalScale({7, 0.02f, 7});
  constexpr int kWalls = 12;
  const float wallWidth = 2 * kWallRadius * std::tan(engine::Mathf::PI / kWalls) + 0.05f;
  for (int i = 0; i < kWalls; ++i) {
    const float angle = 2 * engine::Mathf::PI * (static_cast<float>(i) + 0.5f) / kWalls;
    const Vector3 outward(std::sin(angle), 0, std::cos(angle));
    engine::SceneObject* wall = Shape(scene, "Wall" + std::to_string(i), engine::Mesh::Cube({wallWidth, kWallHeight, 0.2f}),
                                      i % 2 ? kWallLight : kWallWarm, nullptr, Shading::Flat);
    wall->GetTransform().SetPosition(outward * kWallRadius + Vector3(0, kWallHeight / 2, 0));
    wall->GetTransform().SetRotation(engine::Quaternion::LookRotation(-outward));
    engine::SceneObject* skirting = Shape(scene, "Skirting" + std::to_string(i), engine::Mesh::Cube({wallWidth, 0.3f, 0.25f}),
                                          kSkirting, nullptr, Shading::Flat);
    skirting->GetTransform().SetPosition(outward * (kWallRadius - 0.05f) + Vector3(0, 0.15f, 0));
    skirting->GetTransform().SetRotation(engine::Quaternion::LookRotation(-outward));
  }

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
      frame->GetTransform().SetPosition({-1.2f + 1.2f * i, photo ? 1.05f : 1.7f, kRoomRadius + 0.9f});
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
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = kWallLight;
  cameraObject->GetTransform().SetPosition({0, kEyeHeight, 0});
  auto* audio = cameraObject->AddComponent<engine::AudioSource>();
  engine::SceneObject* navObject = scene.CreateObject("CameraNavigation");
  auto* input = navObject->AddComponent<PlayRoomInputManager>();
  auto* navigation = navObject->AddComponent<PlayRoomCameraNavigation>();
  navigation->_Camera = camera;
  navigation->_CameraGO = cameraObject;
  navigation->_InputManager = input;
  navigation->_AudioSource = audio;
  navigation->_FocusClip = theme::Chime("PlayRoomFocus", {880.0f}, 0.12f);
  // A first visit starts at the magic easel; a swipe moves to the next or previous object.
  navigation->_FirstTimeRandom = false;
  navigation->NavMethod = PlayRoomCameraNavigation::NavigationMethod::UserInterface;
  auto* main = navObject->AddComponent<PlayRoomMainRenderer>();
  main->_CameraNavigation = navigation;
  main->_AudioSource = audio;
  main->_OpenClip = theme::Chime("PlayRoomOpen", {660.0f, 880.0f, 1320.0f}, 0.1f);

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
