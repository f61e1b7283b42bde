/*
 * Builds the SurpriseLand scene and its templates in code from one layout resource. Registration
 * reads only the island names; Layout() reads the rest when the first island or scene is built and
 * keeps it. BuildSurpriselandScene makes the store, home with its bridges, the camera, the grid
 * and the overlay, and ties them together in the island renderer. The islands are not part of the
 * scene: BuildIsland runs when the store instantiates an island's template and fills its SLIsland
 * with the stars and locations of the layout.
 */
#include "surpriseland/SurpriselandScene.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "appbase/components/BoolAnimatorController.h"
#include "appbase/components/VTTouchInputModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/io/JsonParts.h"
#include "engine/io/Resources.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/space/Collider.h"
#include "engine/space/NavMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/Toolkit/containers/VTRecycler.h"
#include "surpriseland/SLGridManager.h"
#include "surpriseland/SLIsland.h"
#include "surpriseland/SLIslandRenderer.h"
#include "surpriseland/SLStore.h"
#include "surpriseland/island/SLBridgeTrigger.h"
#include "surpriseland/island/SLIslandStar.h"
#include "surpriseland/island/SLSurprise2DToken.h"
#include "surpriseland/island/SLSurpriseLocator.h"
#include "surpriseland/navigation/SLCamera.h"
#include "surpriseland/screens/SLBillboardRenderer.h"
#include "surpriseland/screens/SLCanvasRenderer.h"
#include "surpriseland/screens/SLStarView.h"
#include "surpriseland/screens/SLSurprisePanel.h"
#include "surpriseland/screens/SLTooltipManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "content/hub/HubButtons.h"
#include "engine/ui/controls/BackKey.h"
#include "engine/ui/controls/Button.h"
#include "framework/Theme/Theme.h"

namespace vta {

namespace {

using engine::Vector3;

// The shipped layout.
struct IslandLayout {
  // The number of the IslandType; it is cast without a check, so the layout has to hold valid
  // values.
  int Island = 0;
  // The key that ties the parts together: it goes into the template path, into the resource name
  // given to the store and into the names of the bridge objects. The template looks its island up
  // by this name and takes the first match, so names have to be unique.
  std::string Name;
  // World position of the middle of the ground; the grid centre, the landmarks and the billboard
  // are placed from it, and the bridge from home points towards it.
  Vector3 Center;
  // Side length of the square ground.
  float Size = 30;
  engine::Color Color;
  // World position of the island's teleport target, which is turned to face Center.
  Vector3 Teleport;
  std::vector<SLIslandStarData> Stars;
  std::vector<SLSurpriseLocationData> Locations;
  template <class V>
  void Fields(V& v) {
    v("Island", Island);
    v("Name", Name);
    v("Center", Center);
    v("Size", Size);
    v("Color", Color);
    v("Teleport", Teleport);
    v("Stars", Stars);
    v("Locations", Locations);
  }
};

struct HomeLayout {
  float Size = 26;
  engine::Color Color;
  Vector3 Teleport;
  // Measured from the edge of home's ground, not from its middle.
  float BridgeLength = 32;
  template <class V>
  void Fields(V& v) {
    v("Size", Size);
    v("Color", Color);
    v("Teleport", Teleport);
    v("BridgeLength", BridgeLength);
  }
};

struct WorldLayout {
  HomeLayout Home;
  std::vector<IslandLayout> Islands;
  template <class V>
  void Fields(V& v) {
    v("Home", Home);
    v("Islands", Islands);
  }
};

// The layout is read once, at the first call, and kept for the life of the program. A missing or
// unreadable resource is logged and not tried again; when no islands were read, the loops over
// Islands simply do nothing, so the scene has home without bridges.
const WorldLayout& Layout() {
  static const WorldLayout layout = [] {
    WorldLayout read;
    if (auto text = engine::Resources::LoadText(SurpriselandLayoutFile)) {
      try {
        engine::JsonUtility::FromJsonOverwrite(*text, read);
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("[SurpriseLand] The island layout does not read: ") + e.what());
      }
    } else {
      engine::Log::Error(std::string("[SurpriseLand] No island layout ") + SurpriselandLayoutFile);
    }
    return read;
  }();
  return layout;
}

// These paths serve both as registration keys in RegisterTemplates and as the template names given
// to the grid manager and the island renderer, so both sides have to use the same constants.
constexpr const char* kNormalStar = "SurpriseLand/Stars/Normal";
constexpr const char* kLargeStar = "SurpriseLand/Stars/Large";
constexpr const char* kBubble = "SurpriseLand/Bubble";
constexpr const char* kUnlockEffect = "SurpriseLand/UnlockEffect";
constexpr const char* kToken = "SurpriseLand/Surprise2DToken";
constexpr const char* kLocator = "SurpriseLand/SurpriseLocator";
// Cells of the islands' streaming grid.
constexpr int kCells = 6;
// Six cells of 5 units span 30 units each way, which is also the default Size of an island.
constexpr int kCellSize = 5;
// Also the side length of the bridge triggers, so the avatar cannot walk past one on the bridge.
constexpr float kBridgeWidth = 4;

// Solid things get an opaque shaded material, so what stands in front hides what is behind it; see-through
// ones (a bubble) and pictures keep the blended one.
std::shared_ptr<engine::Material> Colored(engine::Color c) {
  if (c.a >= 1) return engine::Material::Solid(c);
  auto m = std::make_shared<engine::Material>();
  m->SetMainColor(c);
  return m;
}

// Gives the object a look but no collider; callers add one where it has to be solid or act as a
// trigger. The parent may be null, as it is for the tap markers.
engine::SceneObject* Shape(const std::string& name, std::shared_ptr<engine::Mesh> mesh, engine::Color color,
                           engine::Transform* parent) {
  engine::SceneObject* o = engine::SceneObject::Create(name, parent);
  o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Colored(color));
  return o;
}

// Walkable ground: a slab whose top is at height 0.
engine::SceneObject* Ground(const std::string& name, Vector3 centre, float width, float depth, engine::Color color,
                            engine::Transform* parent) {
  engine::SceneObject* g = Shape(name, engine::Mesh::Cube({width, 1, depth}), color, parent);
  // The slab is 1 thick and placed by its middle, so moving it down by 0.5 brings its top to the
  // height of the centre: -0.5 + 0.5 = 0.
  g->GetTransform().SetPosition(centre + Vector3(0, -0.5f, 0));
  g->AddComponent<engine::BoxCollider>()->size = {width, 1, depth};
  return g;
}

// The walkable surface is gathered from the children of the root when the scene starts, so ground
// and obstacles have to hang below that root. The agent radius keeps paths away from edges: a
// bridge 4 wide leaves about 4 - 2 * 0.4 = 3.2 to walk on.
engine::NavMeshSurface* Walkable(engine::SceneObject& root) {
  auto* surface = root.AddComponent<engine::NavMeshSurface>();
  surface->collectObjects = engine::CollectObjects::Children;
  surface->agentRadius = 0.4f;
  surface->voxelSize = 0.25f;
  surface->buildOnStart = true;
  return surface;
}

void BuildIsland(engine::SceneObject& root, const IslandLayout& layout) {
  // The layout gives world positions, so the root stays at the origin, where local and world
  // positions of its children agree.
  root.GetTransform().SetPosition(Vector3::Zero());
  auto* island = root.AddComponent<SLIsland>();
  island->m_IslandType = static_cast<IslandType>(layout.Island);
  island->m_GridCenter = layout.Center;
  engine::SceneObject* teleport = engine::SceneObject::Create("TeleportTarget", &root.GetTransform());
  teleport->GetTransform().SetPosition(layout.Teleport);
  teleport->GetTransform().LookAt(layout.Center);
  island->TeleportTarget = &teleport->GetTransform();
  // Only the records are stored here, keyed by their own ids; no star or surprise object is made
  // while the island is built.
  for (const SLIslandStarData& star : layout.Stars) island->m_StarDictionary.Add({star.m_StarID, star});
  for (const SLSurpriseLocationData& location : layout.Locations)
    island->m_SurpriseLocationData.Add({location.m_LocationID, location});
  Ground("Ground", layout.Center, layout.Size, layout.Size, layout.Color, &root.GetTransform());
  // A few landmarks the avatar walks round.
  for (int i = 0; i < 3; ++i) {
    // Steps of 2.1 radians are about 120 degrees, so the three rocks stand evenly on a circle of
    // radius 9. The first angle is 0.5, which puts its rock about 4.3 along x and 7.9 along z from
    // the centre. At a height of 1.5 a rock 3 high stands on the ground.
    const float a = 2.1f * static_cast<float>(i) + 0.5f;
    engine::SceneObject* rock = Shape("Landmark" + std::to_string(i), engine::Mesh::Cube({2, 3, 2}),
                                      {layout.Color.r * 0.6f, layout.Color.g * 0.6f, layout.Color.b * 0.6f, 1},
                                      &root.GetTransform());
    rock->GetTransform().SetPosition(layout.Center + Vector3(std::sin(a) * 9, 1.5f, std::cos(a) * 9));
    // As large as the mesh, so the avatar is stopped where the rock is seen to be.
    rock->AddComponent<engine::BoxCollider>()->size = {2, 3, 2};
  }
  // The island's billboard, showing its promotion picture when there is one.
  engine::SceneObject* board = engine::SceneObject::Create("Billboard", &root.GetTransform());
  // The board stands 2 units inside the edge: for a Size of 30 that is 15 - 2 = 13 from the centre
  // along z.
  board->GetTransform().SetPosition(layout.Center + Vector3(0, 0, layout.Size * 0.5f - 2));
  engine::SceneObject* picture = Shape("Picture", engine::Mesh::Quad(6, 3.5f), engine::Color::White(), &board->GetTransform());
  // White has full alpha, so Shape gave the quad the opaque material; it is replaced by a blended
  // one that belongs to this island's picture alone.
  picture->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>());
  picture->GetTransform().SetLocalPosition({0, 4, 0});
  auto* billboard = root.AddComponent<SLBillboardRenderer>();
  billboard->m_Root = board;
  billboard->m_BilboardRenderer = picture->GetComponent<engine::MeshRenderer>();
  billboard->m_IslandType = island->m_IslandType;
  Walkable(root);
}

void BuildStar(engine::SceneObject& root, bool large) {
  const float size = large ? 1.0f : 0.5f;
  auto* collider = root.AddComponent<engine::SphereCollider>();
  // As a trigger the star notices the avatar without stopping it. The radius is 0.5 for a normal
  // star and 1 for a large one, and the shape is raised by the same amount.
  collider->isTrigger = true;
  collider->radius = size;
  // Rays that skip this layer pass through the star, so the large trigger does not catch a tap
  // meant for the ground behind it.
  root.SetLayer(engine::LayerMask::kIgnoreRaycast);
  Shape("Shape", engine::Mesh::Sphere(size * 0.6f, 12, 6), {1, 0.85f, 0.1f, 1}, &root.GetTransform())
      ->GetTransform()
      .SetLocalPosition({0, size, 0});
  root.AddComponent<SLIslandStar>()->m_Collider = collider;
}

// The islands' names as the layout stores them, found without reading the rest of it: registering the
// templates at start-up needs only the names, the layout itself waits for the first island or scene built.
std::vector<std::string> IslandNames() {
  std::vector<std::string> names;
  // The views taken below point into this text, so it has to live until the names have been copied
  // into strings.
  const std::optional<std::string> text = engine::Resources::LoadText(SurpriselandLayoutFile);
  const std::optional<std::string_view> islands = text ? engine::JsonMemberText(*text, "Islands") : std::nullopt;
  const auto entries = islands ? engine::JsonEntryTexts(*islands) : std::nullopt;
  if (!entries) return names;  // told when the layout is read
  for (std::string_view entry : *entries) {
    const std::optional<std::string_view> name = engine::JsonMemberText(entry, "Name");
    const std::optional<engine::JsonNode> node = name ? engine::JsonNode::TryParse(*name) : std::nullopt;
    // An entry without a readable string as its name is left out and gets no template; the others
    // are still registered.
    if (node && node->IsString()) names.push_back(node->AsString());
  }
  return names;
}

void RegisterTemplates(engine::TemplateRegistry& templates) {
  for (const std::string& name : IslandNames()) {
    // The name is captured by value, because the builder runs long after this loop has ended. The
    // layout is looked up at that time, which keeps registration from reading all of it.
    templates.Register("SurpriseLand/Islands/" + name, [name](engine::SceneObject& root) {
      for (const IslandLayout& layout : Layout().Islands)
        if (layout.Name == name) return BuildIsland(root, layout);
      // The root stays without an SLIsland in this case, so the store finds no island on it,
      // destroys the object and shows the map.
      engine::Log::Error("[SurpriseLand] The island layout has no island " + name);
    });
  }
  templates.Register(kNormalStar, [](engine::SceneObject& root) { BuildStar(root, false); });
  templates.Register(kLargeStar, [](engine::SceneObject& root) { BuildStar(root, true); });
  templates.Register(kBubble, [](engine::SceneObject& root) {
    // The alpha of 0.5 selects the blended material, so the surprise inside the bubble can be
    // seen.
    Shape("Sphere", engine::Mesh::Sphere(1.2f, 24, 12), {0.6f, 0.85f, 1, 0.5f}, &root.GetTransform());
    root.AddComponent<engine::Animator>(BoolController("Bubble", "IsActive", false, true, "Floating", "Popped", 0.5f));
  });
  templates.Register(kUnlockEffect, [](engine::SceneObject& root) {
    // The column is 6 high and raised by 3, so it stands on the root's position instead of being
    // sunk halfway into the ground.
    Shape("Glow", engine::Mesh::Cube({0.4f, 6, 0.4f}), {1, 1, 0.6f, 1}, &root.GetTransform())
        ->GetTransform()
        .SetLocalPosition({0, 3, 0});
  });
  templates.Register(kToken, [](engine::SceneObject& root) {
    engine::SceneObject* quad = Shape("PlaceHolder", engine::Mesh::Quad(1.2f, 1.2f), engine::Color::White(), &root.GetTransform());
    // The surprise's picture, as the camera's token shows it.
    quad->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(ARSurprise2DToken::PictureMaterial());
    // Half the quad's height is 0.6, so its lower edge floats 0.8 - 0.6 = 0.2 above the root.
    quad->GetTransform().SetLocalPosition({0, 0.8f, 0});
    root.AddComponent<SLSurprise2DToken>()->PlaceHolder = quad->GetComponent<engine::MeshRenderer>();
  });
  templates.Register(kLocator, [](engine::SceneObject& root) {
    engine::SceneObject* arrow = Shape("Arrow", engine::Mesh::Cube({0.3f, 0.1f, 1.2f}), {0.2f, 0.9f, 0.3f, 1}, &root.GetTransform());
    // The arrow is 1.2 long and centred 1.2 ahead of the root, so it reaches from 0.6 to 1.8 along
    // z. Turning the root swings it round that point, and the raise of 0.1 keeps it clear of the
    // ground.
    arrow->GetTransform().SetLocalPosition({0, 0.1f, 1.2f});
    auto* locator = root.AddComponent<SLSurpriseLocator>();
    locator->m_Animator = root.AddComponent<engine::Animator>(BoolController("Locator", "Active", false, true, "Shown", "Hidden", 0.3f));
  });
}

void BuildHome(engine::Transform& world) {
  const HomeLayout& home = Layout().Home;
  engine::SceneObject* area = engine::SceneObject::Create("HomeArea", &world);
  Ground("Ground", Vector3::Zero(), home.Size, home.Size, home.Color, &area->GetTransform());
  // A bridge towards each island, with the trigger that loads it at the island's end.
  for (const IslandLayout& island : Layout().Islands) {
    // Only the horizontal direction counts. With the default sizes and an island centred at (60,
    // 0, 0), out is (1, 0, 0) and start is 13; the bridge is centred at 13 + 16 = 29 and runs from
    // 13 to 45, where an island of Size 30 begins.
    const Vector3 out = Vector3(island.Center.x, 0, island.Center.z).Normalized();
    const float start = home.Size * 0.5f;
    const Vector3 middle = out * (start + home.BridgeLength * 0.5f);
    // Ground does not turn its slab, so the long side is laid along x or z, whichever the
    // direction follows more. This fits islands that lie straight along one axis from home.
    const bool alongX = std::fabs(out.x) > std::fabs(out.z);
    Ground("Bridge" + island.Name, middle, alongX ? home.BridgeLength : kBridgeWidth, alongX ? kBridgeWidth : home.BridgeLength,
           {0.6f, 0.45f, 0.3f, 1}, &area->GetTransform());
    engine::SceneObject* trigger = engine::SceneObject::Create("BridgeTrigger" + island.Name, &area->GetTransform());
    // Three quarters along the bridge, at 13 + 24 = 37 in the example above, so the load starts
    // before the avatar reaches the end. The box is 2 high and raised by 1, so it begins at the
    // walking surface.
    trigger->GetTransform().SetPosition(out * (start + home.BridgeLength * 0.75f) + Vector3(0, 1, 0));
    auto* box = trigger->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {kBridgeWidth, 2, kBridgeWidth};
    // Keeps the invisible box from catching taps meant for the bridge.
    trigger->SetLayer(engine::LayerMask::kIgnoreRaycast);
    trigger->AddComponent<SLBridgeTrigger>()->m_IslandType = static_cast<IslandType>(island.Island);
  }
  // Home and its bridges share one walkable surface; each island brings its own with its template.
  Walkable(*area);
}

// A labelled button of the surprise panel.
engine::Button* PanelButton(engine::Transform& parent, const std::string& name, const char* label, const char* icon) {
  // The size and position are fixed, so the Play and Unlock buttons cover the same spot and one of
  // them has to be hidden while the other is used.
  return theme::MakeButton(name, parent, {.label = label, .icon = icon, .style = theme::ButtonStyle::Go, .size = {360, 140}, .position = {0, -200}})
      .button;
}

// The overlay: joystick, the island buttons, stars, the welcome and surprise panels and the tooltips.
engine::Joystick* BuildOverlay() {
  // Builds the controls and hands them to the components that drive them. The joystick is returned
  // because the island renderer, which is made later, needs it too.
  engine::Canvas* canvas = engine::DefaultControls::CreateCanvas("SurpriseLandCanvas", 90);
  engine::Transform& root = canvas->GetTransform();
  auto* ui = canvas->Object().AddComponent<SLCanvasRenderer>();

  engine::SceneObject* island = engine::DefaultControls::CreateUIObject("IslandUI", &root);
  // The cast is unchecked and relies on CreateUIObject making objects with a RectTransform.
  static_cast<engine::RectTransform&>(island->GetTransform()).Stretch();
  ui->m_IslandUI = island;
  engine::Transform& buttons = island->GetTransform();
  // Back opens the map (the menu), as the map button does.
  ui->m_OpenMapButton = HubIconButton(buttons, "MapButton", {-820, 420}, "islands", theme::ButtonStyle::Go, true);
  ui->m_QRButton = HubIconButton(buttons, "QRButton", {820, 420}, "scan");
  ui->m_ParentalDashboard = HubIconButton(buttons, "ParentsButton", {820, -420}, "parents", theme::ButtonStyle::Parents);
  engine::Image* stars = theme::Panel("StarView", buttons, {240, 110}, {-580, 420});
  auto* starView = stars->Object().AddComponent<SLStarView>();
  theme::IconImage("Star", stars->GetTransform(), "star", 70, {-62, 0}, theme::palette::Sun);
  starView->m_StarCountText = theme::Label("Count", stars->GetTransform(), "0", theme::type::Title, {120, 90}, {40, 0});
  auto starAnimation = std::make_shared<engine::AnimatorController>("StarView");
  for (const char* trigger : {"Add_01", "Add_02", "Subtract_01", "Subtract_02"})
    starAnimation->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
  starAnimation->AddState("Idle", 0.5f);
  starView->m_Animator = stars->Object().AddComponent<engine::Animator>(starAnimation);
  ui->m_StarView = starView;

  // The joystick hangs below IslandUI like the buttons, so hiding that one object hides all of
  // them.
  engine::Image* pad = engine::DefaultControls::CreateImage("Joystick", &buttons, {300, 300}, {-700, -300});
  pad->sprite = theme::DiscSprite();
  pad->color = {1, 1, 1, 0.45f};
  auto* joystick = pad->Object().AddComponent<engine::Joystick>();
  engine::Image* knob = engine::DefaultControls::CreateImage("Handle", &pad->GetTransform(), {120, 120});
  knob->sprite = theme::DiscSprite();
  knob->color = theme::palette::Ocean;
  // The knob lies on the pad, whose object carries the Joystick; without this the knob would take
  // the touches itself.
  knob->raycastTarget = false;
  joystick->handle = knob->GetComponent<engine::RectTransform>();
  joystick->handleRange = 0.6f;

  engine::Image* blocker = engine::DefaultControls::CreateImage("BlockerUI", &root, {1920, 1080});
  // Alpha 0 makes the blocker invisible, yet its raycastTarget is not switched off as it is for
  // the knob and the welcome panel, so while active it can hold touches back from what lies below.
  blocker->color = {0, 0, 0, 0};
  ui->m_BlockerUI = &blocker->Object();

  engine::Image* welcome = theme::Panel("WelcomePanel", root, {900, 240}, {0, 260});
  // The welcome text is only for reading, so touches pass through to what lies beneath.
  welcome->raycastTarget = false;
  ui->m_UnlockWelcomePanel = &welcome->Object();
  ui->m_UnlockWelcomeText = theme::Label("WelcomeText", welcome->GetTransform(), "", theme::type::Title, {840, 200});

  // The surprise panel, over a full-screen blocker that closes it.
  engine::Button* panelBlocker = engine::DefaultControls::CreateButton("PanelBlocker", &root, {1920, 1080}, {}, "");
  panelBlocker->GetComponent<engine::Image>()->color = theme::palette::Scrim;
  // A child of the blocker, so it lies in front of the scrim and appears and disappears with it.
  engine::Image* panelImage = theme::Panel("SurprisePanel", panelBlocker->GetTransform(), {800, 600});
  // The component sits on the canvas object and not on the panel, so it stays active when the
  // blocker with the panel below it is switched off.
  auto* panel = canvas->Object().AddComponent<SLSurprisePanel>();
  panel->m_Blocker = panelBlocker;
  panelBlocker->Object().AddComponent<engine::BackKey>();  // back closes the panel, as a tap beside it does
  panel->m_PlayButton = PanelButton(panelImage->GetTransform(), "PlayButton", "Play", "play");
  panel->m_UnlockButton = PanelButton(panelImage->GetTransform(), "UnlockButton", "Unlock", "star");
  engine::SceneObject* price = engine::DefaultControls::CreateUIObject("Price", &panelImage->GetTransform());
  panel->m_StartTextObject = price;
  theme::IconImage("Star", price->GetTransform(), "star", 60, {-70, 0}, theme::palette::Sun);
  panel->m_StarText = theme::Label("StarText", price->GetTransform(), "", theme::type::Title, {140, 80}, {30, 0});
  panel->m_PanelAnimator =
      panelImage->Object().AddComponent<engine::Animator>(BoolController("SurprisePanel", "Panel_ON", false, true, "On", "Off", 0.3f));
  auto starsAnimation = std::make_shared<engine::AnimatorController>("SurpriseStars");
  starsAnimation->AddParameter("Stars", engine::AnimatorControllerParameterType::Float);
  starsAnimation->AddState("Stars", 1.0f);
  panel->m_StarAnimator = price->AddComponent<engine::Animator>(starsAnimation);
  ui->m_SurprisePanel = panel;

  // The tooltips: a pointing hand and a message bubble, on an object of their own (switched off when every
  // tip was shown).
  engine::SceneObject* tipsObject = engine::DefaultControls::CreateUIObject("Tooltips", &root);
  auto* tips = tipsObject->AddComponent<SLTooltipManager>();
  BuildTooltipGuideParts(*tips, canvas);
  // The tips point at buttons that were made above, so this part has to follow the building of the
  // island buttons.
  tips->_QRButton = ui->m_QRButton;
  tips->_MiniMapButton = ui->m_OpenMapButton;
  return joystick;
}

}  // namespace

// The order follows the wiring: home, camera, tap markers, grid and overlay are made first,
// because the island renderer near the end takes pointers to all of them.
void BuildSurpriselandScene(engine::Scene& scene) {
  engine::SceneObject* storeObject = scene.CreateObject("SLStore");
  auto* store = storeObject->AddComponent<SLStore>();
  // This is the resource name the host is asked for, not the registered template path. For an
  // island named Lake the host gets Island_Lake, while the template is registered as
  // SurpriseLand/Islands/Lake; the store instantiates the path that SLTemplatePath takes from what
  // the host returns.
  for (const IslandLayout& island : Layout().Islands)
    store->m_IslandTemplates.Add({static_cast<IslandType>(island.Island), "Island_" + island.Name});

  engine::SceneObject* world = scene.CreateObject("World");
  BuildHome(world->GetTransform());
  engine::SceneObject* teleport = engine::SceneObject::Create("MainIslandTeleport", &world->GetTransform());
  teleport->GetTransform().SetPosition(Layout().Home.Teleport);

  // The islands lie in a sea under a sky.
  engine::SceneObject* sea = Shape("Sea", engine::Mesh::Plane(600, 600), {0.25f, 0.6f, 0.85f, 1}, &world->GetTransform());
  // The shaded material from Shape is replaced by an unlit one, so the sea has the same colour
  // everywhere, whatever the light.
  sea->GetComponent<engine::MeshRenderer>()->SetSharedMaterial([] {
    auto flat = std::make_shared<engine::Material>("Unlit/Texture");
    flat->SetMainColor({0.25f, 0.6f, 0.85f, 1});
    return flat;
  }());
  // The ground slabs reach from 0 down to -1, so the sea lies 0.2 below their undersides and never
  // shares a plane with them. It has no collider and is not below a walkable root, so the avatar
  // cannot walk on it.
  sea->GetTransform().SetPosition({0, -1.2f, 0});

  engine::SceneObject* sun = scene.CreateObject("Sun");
  sun->GetTransform().SetEulerAngles({50, -30, 0});

  // The camera.
  engine::SceneObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->farClipPlane = 400;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = theme::palette::Sky;
  auto* orbit = cameraObject->AddComponent<SLCamera>();
  // Near enough that the child sees the avatar walk.
  orbit->m_Distance = 9;
  orbit->m_Tilt = 38;
  orbit->m_LookAtHeightOffset = 0.5f;

  // Markers of accepted and refused taps.
  engine::SceneObject* target = Shape("TargetTracker", engine::Mesh::Cube({0.8f, 0.05f, 0.8f}), {0.2f, 0.9f, 0.3f, 1}, nullptr);
  engine::SceneObject* invalid = Shape("InvalidTarget", engine::Mesh::Cube({0.8f, 0.05f, 0.8f}), {0.9f, 0.2f, 0.2f, 1}, nullptr);

  // The grid and its pool.
  engine::SceneObject* gridObject = scene.CreateObject("GridManager");
  auto* recycler = gridObject->AddComponent<VTRecycler>();
  engine::SceneObject* bin = engine::SceneObject::Create("RecycleBin", &gridObject->GetTransform());
  // Pooled objects are kept below the grid object, so they go when it goes.
  recycler->RecycleBin = &bin->GetTransform();
  auto* grid = gridObject->AddComponent<SLGridManager>();
  grid->m_NormalStarTemplate = kNormalStar;
  grid->m_LargeStarTemplate = kLargeStar;
  grid->m_ARSurprise2DToken = kToken;
  grid->m_UnlockTemplate = kUnlockEffect;
  grid->m_BubbleTemplate = kBubble;
  grid->m_Recycler = recycler;
  // One count serves both directions, so the grid is square.
  grid->m_NumCellsX = grid->m_NumCellsZ = kCells;
  grid->m_CellSize = kCellSize;

  engine::Joystick* joystick = BuildOverlay();

  engine::SceneObject* rendererObject = scene.CreateObject("IslandRenderer");
  auto* renderer = rendererObject->AddComponent<SLIslandRenderer>();
  renderer->m_SunSource = sun;
  renderer->m_Root = &world->GetTransform();
  renderer->m_MainIslandTeleport = &teleport->GetTransform();
  renderer->m_TargetTracker = target;
  renderer->m_InvalidTarget = invalid;
  renderer->m_GameCam = camera;
  // The avatars are figures 2.2 units tall: this makes the child's figure about half the landmarks' height.
  renderer->m_AvatarScale = 0.7f;
  renderer->m_AvatarJoystick = joystick;
  renderer->m_GridManager = grid;
  renderer->m_SurpriseLocatorTemplate = kLocator;
  renderer->m_GameCamera = orbit;

  // An event system may already exist when the scene is built; a second one would handle the same
  // input again, so one is made only when there is none.
  if (!engine::EventSystem::Current()) {
    engine::SceneObject* events = scene.CreateObject("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<VTTouchInputModule>();
  }
}

// Has to run before the scene is opened, because the grid, the renderer and the store refer to the
// templates by path only. The island names are read from the layout resource during this call.
void RegisterSurpriseLandScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  RegisterTemplates(templates);
  scenes.Register(SurpriselandSceneName, BuildSurpriselandScene);
}

}  // namespace vta
