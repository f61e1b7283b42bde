/*
 * Builds in code the pieces a painting scene is made of: camera, canvas quad, the painter's
 * texture and materials, bar buttons, saved message and pencil box. Each builder hangs its objects
 * under the scene or parent it is given and hands back pointers for the caller to wire up. The
 * camera's view, the canvas quad and the render texture share one 16:9 measure, so their sizes
 * have to change together. Touches reach the canvas through the event system, the camera's
 * raycaster and the quad's collider. The canvas container and the pencil box are handed over
 * inactive, so the caller has to activate them.
 */
#include "painting/engine/ui/PaintSceneParts.h"

#include <iterator>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "framework/Theme/Theme.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/space/Collider.h"
#include "engine/space/PhysicsRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Mask.h"
#include "engine/ui/controls/BackKey.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerInputModule.h"
#include "painting/engine/PaintShaders.h"
#include "painting/engine/PaintingRenderer.h"
#include "painting/engine/ui/PaintScreen.h"

namespace VTPaintEngine::PaintSceneParts {

namespace {

namespace UI = engine::DefaultControls;

// The colours of the pencil box, in order.
const engine::Color kPencilColors[] = {
    {0.9f, 0.1f, 0.1f, 1}, {1.0f, 0.5f, 0.0f, 1}, {1.0f, 0.85f, 0.1f, 1}, {0.4f, 0.8f, 0.2f, 1},
    {0.1f, 0.6f, 0.3f, 1}, {0.2f, 0.7f, 0.95f, 1}, {0.0f, 0.0f, 1.0f, 1}, {0.5f, 0.2f, 0.7f, 1},
    {0.95f, 0.5f, 0.7f, 1}, {0.55f, 0.35f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.0f, 0.0f, 0.0f, 1},
};

// One pencil of the box under `parent`.
PaintPencil* MakePencil(engine::Transform& parent) {
  engine::Button* button = UI::CreateButton("Pencil", &parent, {130, 260});
  engine::Image* tint = UI::CreateImage("Tint", &button->GetTransform(), {100, 200});
  // The tint lies over the button, so it must let touches through or it would take the pencil's
  // taps.
  tint->raycastTarget = false;
  auto* pencil = button->Object().AddComponent<PaintPencil>();
  pencil->m_PencilButton = button;
  pencil->m_TintImage = tint;
  return pencil;
}

}  // namespace

// Makes the camera with an animator that starts in Intro and passes on to Idle by exit time, with
// no parameter involved. `setup` may be empty; when given, it runs before Idle and the transition
// to it exist, so it can add to the intro but can't count on finding Idle.
engine::Animator* BuildCamera(
    engine::Scene& scene, const std::string& controllerName,
    const std::function<void(engine::AnimatorController& controller, engine::AnimatorState& intro)>& setup) {
  engine::SceneObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // Half the view's height: 2 x 0.54 = 1.08 world units, exactly the height of the canvas quad. At
  // 16:9 the width is 1.92, so the canvas fills the view.
  camera->orthographicSize = 0.54f;
  camera->backgroundColor = engine::Color(0.55f, 0.75f, 0.9f, 1);
  cameraObject->GetTransform().SetPosition({0, 0, -2});
  // Turns pointer positions into hits on colliders; without it the canvas, which is no UI element,
  // would get no pointer events.
  cameraObject->AddComponent<engine::PhysicsRaycaster>();
  cameraObject->AddComponent<CameraGyroscope>();
  auto controller = std::make_shared<engine::AnimatorController>(controllerName);
  auto& intro = controller->AddState("Intro", 1.5f);
  if (setup) setup(*controller, intro);
  // `intro` is used again after `setup` may have added states, so references from AddState must
  // outlive later additions.
  intro.AddTransition("Idle", true).ExitTime(1.0f);
  controller->AddState("Idle", 1.0f, true);
  controller->SetDefaultState("Intro");
  return cameraObject->AddComponent<engine::Animator>(controller);
}

// Returns the canvas and sets `container` to its parent, the object to switch on and off.
engine::SceneObject* BuildCanvasQuad(engine::Scene& scene, engine::SceneObject*& container) {
  container = scene.CreateObject("DrawingContainer");
  engine::SceneObject* canvas = engine::SceneObject::Create("Canvas", &container->GetTransform());
  // Slightly nearer to the camera at z -2 than the container's own plane, so a picture placed at
  // the container's z 0 lies behind the paint.
  canvas->GetTransform().SetLocalPosition({0, 0, -0.01f});
  canvas->GetTransform().SetLocalScale({1.92f, 1.08f, 1});
  // A 1 x 1 mesh sized only by the scale keeps local x and y within -0.5..0.5, the range the
  // painter's CanvasPixel relies on.
  canvas->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(1, 1);
  canvas->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Transparent"));
  canvas->AddComponent<engine::BoxCollider>()->size = {1, 1, 0.01f};
  container->SetActive(false);
  return canvas;
}

void SetupPainter(PaintingRenderer& painter) {
  // Comes first because the two materials below are created from the names of these shaders.
  RegisterPaintShaders();
  // 1920 pixels over 1.92 units and 1080 over 1.08 both give 1000 pixels a unit, so a square stamp
  // stays square on the quad.
  painter.m_RenderTexture = std::make_shared<engine::RenderTexture>(1920, 1080);
  painter.m_PenMaterial = std::make_shared<engine::Material>(kPenShader);
  painter.m_RenderTextureMergeMat = std::make_shared<engine::Material>(kMergeShader);
}

// The grid sits on the same object that `container` receives, so whatever is parented to that
// object is laid out by the returned grid.
engine::GridLayoutGroup* Group(engine::Transform& parent, const std::string& name, engine::Vector2 at,
                               engine::Vector2 size, engine::Ref<engine::SceneObject>& container) {
  engine::RectTransform* rect = UI::CreateRect(name, &parent, size, at);
  container = &rect->Object();
  return rect->Object().AddComponent<engine::GridLayoutGroup>();
}

namespace {

// The bar's words in the child's language, through the host (the word itself where the host has none);
// play is an icon, signs and "3D" stay as they are.
struct BarWord {
  const char* label;
  // May be null only in a row with an icon: BarButton turns the key into a string for rows without
  // one.
  const char* key;   // localization key, or null
  const char* icon;  // theme icon, or null
};
constexpr BarWord kBarWords[] = {
    {"New", "PAINT_NEW", nullptr},     {"Fill", "PAINT_FILL", nullptr},     {"Brush", "PAINT_BRUSH", nullptr},
    {"Rub", "PAINT_RUBBER", nullptr},  {"Pen", "PAINT_PEN", nullptr},       {"Photo", "PAINT_PHOTO", nullptr},
    {"Camera", "PAINT_CAMERA", nullptr}, {"Swap", "PAINT_SWAP", nullptr},   {"Play", nullptr, "play"},
};

std::string InChildsLanguage(const std::string& key, const std::string& fallback) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (!host.GetLocalizedString) return fallback;
  const std::string language = host.GetAppContext ? host.GetAppContext().LanguageCode : std::string();
  const std::string text = host.GetLocalizedString(key, language);
  // A host may answer an unknown key with nothing or with the key itself; both count as
  // untranslated. So "PAINT_NEW" coming back for "PAINT_NEW" shows "New".
  return text.empty() || text == key ? fallback : text;
}

}  // namespace

engine::Text* BuildSavedMessage(engine::Transform& root) {
  engine::Text* saved = UI::CreateText("SavedMessage", &root, InChildsLanguage("PAINT_SAVED", "SAVED"), {600, 80});
  saved->GetTransform().SetLocalPosition({0, -380, 0});
  saved->alignment = engine::TextAnchor::MiddleCenter;
  saved->fontSize = 48;
  // Alpha 0: the message exists but can't be seen until its alpha is raised.
  saved->color = engine::Color(0.2f, 0.2f, 0.2f, 0);
  saved->raycastTarget = false;
  return saved;
}

engine::Button* BarButton(engine::Transform& parent, const std::string& name, const std::string& label) {
  const BarWord* word = nullptr;
  for (const BarWord& w : kBarWords)
    if (label == w.label) word = &w;
  // Three cases: "3D" is not in the table and is shown as it stands, "Play" has an icon and gets
  // no text, "New" is looked up by its key. The icon is tested before the key is used, which keeps
  // Play's null key out of the lookup. Labels must match the table exactly, case included.
  const std::string shown = !word ? label : word->icon ? std::string() : InChildsLanguage(word->key, label);
  // Filled in the theme's colour, so a bar button shows on the white page as well as on the desk.
  engine::Button* button = UI::CreateButton(name, &parent, {120, 120}, {}, shown);
  vta::theme::StyleButton(*button, vta::theme::ButtonStyle::Primary, word && word->icon ? word->icon : "");
  return button;
}

engine::Button* CloseButton(engine::Transform& root) {
  engine::Button* button = UI::CreateButton("CloseButton", &root, {140, 140}, {870, 450}, "");
  vta::theme::StyleButton(*button, vta::theme::ButtonStyle::Close, "close");
  button->Object().AddComponent<engine::BackKey>();  // back leaves the activity, as the button does
  return button;
}

// Fills in the set's fields but makes no pencils: the set gets the colours and MakePencil as the
// means to build them.
void BuildPencilBox(engine::Transform& root, PencilSetRenderer& set) {
  engine::Image* box = UI::CreateImage("PencilBox", &root, {1500, 420}, {0, -260});
  set.m_Container = &box->Object();
  // The pencils scroll inside the viewport between the arrows, clipped to it, so none lies under an arrow.
  engine::RectTransform* viewport = UI::CreateRect("Viewport", &box->GetTransform(), {1180, 320});
  viewport->Object().AddComponent<engine::RectMask2D>();
  // Wide enough for the twelve pencils: 12 x 130 plus 11 gaps of 20 is 1780. A change to the
  // colours, the pencil width or the spacing needs a new sum here. With a viewport of 1180, 600
  // remain to scroll.
  engine::RectTransform* content = UI::CreateRect("Pencils", &viewport->GetTransform(), {1780, 300});
  content->Object().AddComponent<engine::HorizontalLayoutGroup>()->spacing = 20;
  auto* scroll = box->Object().AddComponent<engine::ScrollRect>();
  scroll->content = content;
  scroll->viewport = viewport;
  scroll->vertical = false;
  set.m_ScrollView = scroll;
  set.m_PencilContainer = content;
  set.m_PencilTemplate = MakePencil;
  set.m_ColorSet.assign(std::begin(kPencilColors), std::end(kPencilColors));
  // Buttons a child's finger covers (the smallest tap target and more).
  set.m_PrevButton = UI::CreateButton("PrevButton", &box->GetTransform(), {130, 130}, {-670, 0}, "");
  vta::theme::StyleButton(*set.m_PrevButton, vta::theme::ButtonStyle::Primary, "previous");
  set.m_NextButton = UI::CreateButton("NextButton", &box->GetTransform(), {130, 130}, {670, 0}, "");
  vta::theme::StyleButton(*set.m_NextButton, vta::theme::ButtonStyle::Primary, "next");
  set.m_CloseButton = UI::CreateButton("CloseButton", &box->GetTransform(), {130, 130}, {705, 175}, "");
  vta::theme::StyleButton(*set.m_CloseButton, vta::theme::ButtonStyle::Close, "close");
  set.m_CloseButton->Object().AddComponent<engine::BackKey>();  // back closes the box before the activity
  auto animation = std::make_shared<engine::AnimatorController>("PencilBox");
  animation->AddParameter("Color_selection", engine::AnimatorControllerParameterType::Bool);
  auto& open = animation->AddState("Open", 0.5f);
  auto& closed = animation->AddState("Closed", 0.5f);
  // The one bool drives both ways: false leads from Open to Closed, true back again. The name must
  // match in the parameter and in both conditions.
  open.AddTransition("Closed").When(engine::AnimatorConditionMode::IfNot, "Color_selection");
  closed.AddTransition("Open").When(engine::AnimatorConditionMode::If, "Color_selection");
  animation->SetDefaultState("Closed");
  set.m_Animator = box->Object().AddComponent<engine::Animator>(animation);
  set.m_OpenBoxClip = engine::AudioClip::Create("OpenBox", 11025, 1, 22050);
  // This is the object held in m_Container, and the animator sits on it too, so the box has to be
  // activated before its opening can be seen.
  box->Object().SetActive(false);
}

// Can be called repeatedly: a current event system is kept, even if it was made elsewhere, and
// only without one is a new one created in `scene`.
void EnsureEventSystem(engine::Scene& scene) {
  if (engine::EventSystem::Current()) return;
  engine::SceneObject* events = scene.CreateObject("EventSystem");
  events->AddComponent<engine::EventSystem>();
  events->AddComponent<engine::StandaloneInputModule>();
}

}  // namespace VTPaintEngine::PaintSceneParts
