/*
 * Builds the pieces that the music game's screens are put together from: a camera, canvases,
 * cards, localized buttons and texts, popups, tour markers and coloured meshes. The larger helpers
 * are made of the smaller ones, so a popup's message and buttons get their language handling from
 * the same calls a screen would use. Positions are offsets from the parent's centre. Reading
 * direction is looked up while a button is being built and is not kept here.
 */
#include "musicgame/scenes/SceneParts.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/space/PhysicsRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "musicgame/reskin/Reskinnable.h"
#include "musicgame/tutorial/Tutorial.h"
#include "musicgame/ui/ScoreVisualizer.h"
#include "studiokit/l10n/Localizers.h"
#include "studiokit/l10n/Service.h"
#include "studiokit/ui/Popup.h"

namespace Tessant::Gnombles::SceneParts {

namespace DC = engine::DefaultControls;
namespace theme = vta::theme;

namespace {

// The text of `key`, shown the host's way for the language (its font, and right to left where it reads so).
void Localize(engine::Text& text, const std::string& key) {
  // With no key the text gets no localizer and keeps the string it was built with, leaving the
  // caller free to set it.
  if (key.empty()) return;
  text.Object().AddComponent<StudioKit::Localization::Music::LocalizerTextPro>()->localizationKey = key;
}

// The catalog's language reads right to left: the screens' buttons are laid out so.
bool ReadsRightToLeft() {
  const StudioKit::Localization::Service* service = StudioKit::Localization::Service::Instance();
  // Without a localization service the layout falls back to left to right.
  return service && service->IsLanguageRightToLeft();
}

}  // namespace

// The icon and number sit side by side in the 260 wide card: the 72 wide star centred at -70 spans
// -106 to -34, and the 140 wide label centred at 40 spans -30 to 110. Widening either one means
// moving the other.
ScoreVisualizer* StarCounter(engine::Transform* canvas) {
  engine::Image* badge = Card(canvas, "StarCount", {260, 110}, {790, 450});
  theme::IconImage("Star", badge->GetTransform(), "star", 72, {-70, 0}, theme::palette::Sun);
  engine::Text* text = theme::Label("Stars", badge->GetTransform(), "0", theme::type::Title, {140, 90}, {40, 0});
  auto* counter = text->Object().AddComponent<ScoreVisualizer>();
  counter->scoreText = text;
  return counter;
}

engine::Camera* MainCamera() {
  engine::SceneObject* object = engine::SceneObject::Create("Main Camera");
  object->SetTag("MainCamera");
  object->GetTransform().SetPosition({2.6f, 0.0f, -7.8f});
  auto* camera = object->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = theme::palette::Sky;
  object->AddComponent<engine::PhysicsRaycaster>();
  return camera;
}

engine::Transform* Canvas(const std::string& name, bool backdrop) {
  engine::Canvas* canvas = DC::CreateCanvas(name);
  // The backdrop goes in before the caller adds anything, so it comes first among the canvas's
  // children.
  if (backdrop) theme::Background(canvas->GetTransform());
  return &canvas->GetTransform();
}

engine::Button* Button(engine::Transform* parent, const std::string& name, engine::Vector2 at, const ButtonLook& look,
                       std::function<void()> onClick) {
  // A single space asks for a label without showing a word before Localize attaches the key. With
  // no key the label string is empty, and the check on b.label below covers a button that has only
  // an icon.
  theme::ThemedButton b = theme::MakeButton(
      name, *parent, {.label = look.key.empty() ? std::string() : std::string(" "), .icon = look.icon,
                      .style = look.style, .size = look.size, .position = at});
  if (b.label) Localize(*b.label, look.key);
  if (ReadsRightToLeft()) theme::ReadRightToLeft(*b.button);
  // An empty function is left out, because calling one would throw. Popup passes no handler for
  // its two buttons.
  if (onClick) b.button->onClick.AddListener(std::move(onClick));
  return b.button;
}

engine::Text* Text(engine::Transform* parent, const std::string& name, const std::string& key, int fontSize,
                   engine::Vector2 size, engine::Vector2 at) {
  engine::Text* text = theme::Label(name, *parent, std::string(), fontSize, size, at);
  Localize(*text, key);
  return text;
}

// The returned popup sits on the full-size scrim, with the card as its child, so hiding the scrim
// object hides everything. Both button fields are filled before the object is deactivated, so they
// are already set when it first wakes.
StudioKit::Music::UIPopup* Popup(engine::Transform* parent, const std::string& name, const std::string& messageKey) {
  engine::Image* scrim = DC::CreateImage(name, parent, {1920, 1080});
  scrim->color = theme::palette::Scrim;
  scrim->Object().AddComponent<engine::CanvasGroup>();
  auto* popup = scrim->Object().AddComponent<StudioKit::Music::UIPopup>();
  engine::Transform& card = theme::Panel("Card", scrim->GetTransform(), {1000, 560})->GetTransform();
  Text(&card, "Message", messageKey, theme::type::Title, {780, 260}, {0, 60});
  popup->confirmButton = Button(&card, "Confirm", {0, -170}, {.key = "button_ok", .icon = "check", .style = theme::ButtonStyle::Go});
  // On the 1000 by 560 card the top right corner is at (500, 280), so (440, 220) puts the button's
  // centre 60 in from both edges. Resizing the card means changing this too.
  popup->closeButton = Button(&card, "Close", {440, 220}, {.key = {}, .icon = "close", .style = theme::ButtonStyle::Close,
                                                          .size = {theme::kMinTarget, theme::kMinTarget}});
  // Hidden until its screen shows it; the engine wakes it (and it subscribes its buttons) then.
  popup->SetIsVisible(false);
  scrim->Object().SetActive(false);
  return popup;
}

StudioKit::Music::UIPopup* MessagePopup(engine::Transform* parent, const std::string& name,
                                        const std::string& messageKey) {
  StudioKit::Music::UIPopup* popup = Popup(parent, name, messageKey);
  // The listener holds a Ref and checks it on each click, so it does nothing once the popup is
  // gone.
  engine::Ref<StudioKit::Music::UIPopup> ref(popup);
  if (popup->confirmButton)
    popup->confirmButton->onClick.AddListener([ref] {
      if (StudioKit::Music::UIPopup* p = ref.Get()) p->Hide();
    });
  return popup;
}

engine::Image* Card(engine::Transform* parent, const std::string& name, engine::Vector2 size, engine::Vector2 at) {
  engine::Image* card = theme::Panel(name, *parent, size, at);
  // Turns off raycasts on the panel's image and on those of its descendants, so the card doesn't
  // catch clicks. It is a std::function because a plain lambda can't call itself by name. Children
  // added after Card returns are not visited and keep their own setting.
  std::function<void(engine::Transform&)> quiet = [&](engine::Transform& t) {
    if (auto* image = t.Object().GetComponent<engine::Image>()) image->raycastTarget = false;
    for (engine::Transform* child : t.Children()) quiet(*child);
  };
  quiet(card->GetTransform());
  return card;
}

void PlaceTour(Tutorial& tour, StudioKit::Music::UIView& view, engine::Transform& canvas, engine::Vector2 arrowAt,
               float degrees, const std::vector<engine::Button*>& locked) {
  engine::Image* arrow = theme::IconImage("TourArrow", canvas, "next", 140, arrowAt, theme::palette::Sun);
  arrow->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 0, degrees));
  auto animation = std::make_shared<engine::AnimatorController>("TourArrow");
  animation->AddParameter("Show", engine::AnimatorControllerParameterType::Trigger);
  animation->AddState("Pointing", 1.0f, true);
  tour.arrowAnim = engine::Ref<engine::Animator>(arrow->Object().AddComponent<engine::Animator>(animation));
  arrow->Object().SetActive(false);
  for (engine::Button* button : locked) {
    // Null entries are skipped, so tour.locks can be shorter than the list passed in and its
    // indexes need not match.
    if (!button) continue;
    // The lock sits in the control's top right corner, over nothing of its label.
    engine::Vector2 corner{0, 0};
    // Half the size reaches the corner from the centre, and 8 is taken off each axis: a 200 by 100
    // button gives (92, 42). Without a RectTransform the lock stays at the centre.
    if (auto* rect = button->GetComponent<engine::RectTransform>()) corner = rect->SizeDelta() * 0.5f - engine::Vector2{8, 8};
    engine::Image* lock = theme::IconImage("TourLock", button->GetTransform(), "lock", 56, corner, theme::palette::Sun);
    lock->Object().AddComponent<TourLock>()->control = engine::Ref<engine::Selectable>(button);
    lock->Object().SetActive(false);
    tour.locks.emplace_back(&lock->Object());
  }
  view.tutorial = engine::Ref<StudioKit::Music::ViewTutorial>(&tour);
}

engine::Image* CharacterFace(engine::Transform* canvas, engine::Vector2 at, float size) {
  engine::Image* face = DC::CreateImage("CharacterFace", canvas, {size, size}, at);
  face->raycastTarget = false;
  auto* reskin = face->Object().AddComponent<ReskinnableSprite>();
  // No sprite is chosen here; the component gets the image to work on and the kind of sprite
  // wanted.
  reskin->imageComponent = face;
  reskin->spriteType = ReskinSpriteType::GnombleFace;
  return face;
}

void Shape(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh, engine::Color colour) {
  object.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  object.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Solid(colour));
}

// Purple and yellow follow the theme palette, while turquoise and pink are fixed here, so a
// palette change moves only the first two. Other values get the soft ink colour.
engine::Color NoteColour(NoteType type) {
  switch (type) {
    case NoteType::Purple: return theme::palette::Berry;
    case NoteType::Turquoise: return {0.10f, 0.62f, 0.62f, 1};
    case NoteType::Yellow: return theme::palette::Sun;
    case NoteType::Pink: return {0.93f, 0.42f, 0.64f, 1};
    default: return theme::palette::InkSoft;
  }
}

}  // namespace Tessant::Gnombles::SceneParts
