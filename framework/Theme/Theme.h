#pragma once
// The app's look: one palette, one type scale, and builders for the pieces every screen is made of.
//
// How to use it (every scene builder takes its look from here, nothing picks its own colours):
//
//   namespace theme = vta::theme;
//   theme::Background(*canvas, theme::Scenery::Sky);            // a full-screen warm backdrop
//   auto* card = theme::Panel("Card", parent, {900, 560});       // a rounded cream card
//   auto b = theme::MakeButton("OkButton", card->GetTransform(), {
//       .label = "OK", .icon = "check", .style = theme::ButtonStyle::Go, .size = {320, 140}});
//   b.button->onClick.AddListener(...);                          // b.label is the Text to localize
//   theme::IconImage("Star", parent, "star", 64, {x, y}, theme::palette::Sun);
//   auto* title = theme::Label("Title", parent, "Hello", theme::type::Title, {800, 80});
//   auto d = theme::Dialog("Box", canvasRoot, {900, 520});       // scrim + card, d.content for children
//
// - Colours: theme::palette. Text on a light surface uses palette::Ink, on a filled button
//   palette::OnFill; every pair named here keeps a contrast of 4.5:1 or more.
// - Sizes: theme::type (font sizes in canvas units) and theme::kMinTarget, the smallest side of anything
//   a child taps (48 dp on the app's phone screen). MakeButton never makes a smaller button.
// - Icons: theme::Icon(name) is a white sprite drawn in code at start-up, tinted by the image colour;
//   IconNames() lists them (close, back, next, previous, play, pause, star, camera, paint, scan, parents,
//   playroom, islands, avatar, home, check, mail, lock, music, video, book, globe, info, question). An unknown name
//   gives the "star" icon and a warning in the log.
// - Shapes: RoundedSprite() is a sliced rounded rectangle; Rounded(image, radius) puts it on an image
//   with the given corner radius in canvas units.
// - Screens over a scene: a dialog or menu over a scene shows that scene through its scrim
//   (palette::Scrim); only a screen with nothing behind it takes a Background.
// - Text: Label() sets the Latin font for beginning readers (the engine draws Hebrew and Arabic in their
//   own fonts), best fit between 60% and 100% of the asked size, and no raycast.
// - Figures: Figure() builds a simple character from meshes (a child, a bear, a bird) for scenes that show
//   one; the avatars have their own (services/avatargallery/AvatarFigure.h), their names and colours for badges
//   and tiles are services/accounts/AvatarLook.h.
// - Back: put appbase's BackKey on a screen's close or back button and the back key (Escape) presses it.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Sprite;
class AudioClip;
class Text;
class Transform;
enum class TextAnchor;
}  // namespace engine

namespace vta::theme {

namespace palette {
// Surfaces.
inline constexpr engine::Color Sky{0.62f, 0.85f, 0.96f};       // light sky blue, top of the backdrop
inline constexpr engine::Color Cream{1.0f, 0.96f, 0.86f};      // warm cream, bottom of the backdrop
inline constexpr engine::Color Card{1.0f, 0.98f, 0.94f};       // panels and dialogs
inline constexpr engine::Color Grass{0.55f, 0.80f, 0.42f};     // hills of the backdrop
inline constexpr engine::Color Sun{1.0f, 0.79f, 0.24f};        // sun, stars, the warm highlight
inline constexpr engine::Color Scrim{0.17f, 0.13f, 0.25f, 0.55f};  // over a scene behind a dialog
inline constexpr engine::Color Curtain{0.45f, 0.30f, 0.72f};   // the transition curtain
// Button fills; white text and icons on each keep 4.5:1.
inline constexpr engine::Color Ocean{0.10f, 0.40f, 0.70f};     // the usual action
inline constexpr engine::Color Leaf{0.09f, 0.45f, 0.25f};      // go, confirm, OK
inline constexpr engine::Color Coral{0.75f, 0.22f, 0.13f};     // close, cancel, back
inline constexpr engine::Color Berry{0.42f, 0.23f, 0.68f};     // the parents' things
inline constexpr engine::Color Plum{0.55f, 0.15f, 0.45f};      // a second accent
// Text.
inline constexpr engine::Color Ink{0.17f, 0.13f, 0.25f};       // text on light surfaces
inline constexpr engine::Color InkSoft{0.33f, 0.28f, 0.40f};   // secondary text on light surfaces
inline constexpr engine::Color OnFill{1.0f, 1.0f, 1.0f};       // text and icons on filled buttons
inline constexpr engine::Color Link{0.05f, 0.35f, 0.62f};      // links on light surfaces
}  // namespace palette

namespace type {
// Font sizes in canvas units (the app's canvases are screen pixels of a 1920 x 1080 phone).
inline constexpr int Caption = 28;
inline constexpr int Body = 34;
inline constexpr int Button = 36;
inline constexpr int Title = 50;
inline constexpr int Display = 68;
}  // namespace type

// The Latin font name for labels (the engine's default face for beginning readers).
inline constexpr const char* kFont = "Andika";
// The smallest side of a tap target, in canvas units: 48 dp at the app's screen density (420 dpi).
inline constexpr float kMinTarget = 128.0f;
// A tap target's size with each side raised to kMinTarget.
inline engine::Vector2 AtLeastTarget(engine::Vector2 size) {
  return {size.x < kMinTarget ? kMinTarget : size.x, size.y < kMinTarget ? kMinTarget : size.y};
}
// Corner radius of buttons and cards.
inline constexpr float kCorner = 28.0f;

// Contrast ratio of two opaque colours (WCAG relative luminance), 1 to 21.
float Contrast(const engine::Color& a, const engine::Color& b);

// ----- Shapes and icons ---------------------------------------------------------------------------------

// A white rounded rectangle, sliced (its corners keep their size), shared.
std::shared_ptr<engine::Sprite> RoundedSprite();
// Puts the rounded sprite on `image`, corners of `radius` canvas units.
void Rounded(engine::Image& image, float radius = kCorner);
// A white disc, shared.
std::shared_ptr<engine::Sprite> DiscSprite();

// A white icon drawn in code (cached), or "star" for an unknown name.
std::shared_ptr<engine::Sprite> Icon(std::string_view name);
bool HasIcon(std::string_view name);
const std::vector<std::string>& IconNames();
// An image showing an icon, `size` square, not a raycast target.
engine::Image* IconImage(const std::string& objectName, engine::Transform& parent, std::string_view icon, float size,
                         engine::Vector2 position = {}, engine::Color color = palette::OnFill);

// ----- Text ---------------------------------------------------------------------------------------------

engine::Text* Label(const std::string& name, engine::Transform& parent, const std::string& text, int fontSize,
                    engine::Vector2 size, engine::Vector2 position = {}, engine::Color color = palette::Ink);
// Gives an existing text the theme's font, size (best fit down to 60%) and colour.
void Style(engine::Text& text, int fontSize, engine::Color color = palette::Ink);

// ----- Buttons ------------------------------------------------------------------------------------------

enum class ButtonStyle { Primary, Go, Close, Parents, Accent, Sun, Card };
// The fill of a style and the colour of its label and icon.
engine::Color Fill(ButtonStyle style);
engine::Color OnColor(ButtonStyle style);

enum class ButtonLayout {
  Row,    // icon at the start, label after it (wide buttons)
  Stack,  // icon above, label below (tiles)
};

// Fill it with designated initializers in this order, always starting with .label (empty for an icon-only
// button): the build warns about leading fields left out.
struct ButtonSpec {
  std::string label;           // shown as given (localize the returned label)
  std::string icon;            // icon name, empty for none
  ButtonStyle style = ButtonStyle::Primary;
  engine::Vector2 size{360, kMinTarget};  // each side raised to kMinTarget
  engine::Vector2 position{};
  ButtonLayout layout = ButtonLayout::Row;
  int fontSize = type::Button;
};

struct ThemedButton {
  engine::Button* button = nullptr;
  engine::Image* background = nullptr;  // the button's own image (its target graphic)
  engine::Image* icon = nullptr;        // null without an icon
  engine::Text* label = nullptr;        // null without a label; named "Text"
  engine::SceneObject& Object() const;
};

// A filled rounded button with a soft shadow, its icon and its label, centred at `position`.
ThemedButton MakeButton(const std::string& name, engine::Transform& parent, const ButtonSpec& look);
// Gives a plain button (an image with a "Text" child) the theme's look without moving it.
void StyleButton(engine::Button& button, ButtonStyle style, std::string_view icon = {});
// Lays a themed button out for a language read from right to left, once: in a row its icon comes after the
// word (on the right), and an icon that points the way (next, previous, back) faces the other way.
void ReadRightToLeft(engine::Button& button);

// ----- Panels, dialogs, backgrounds, curtain ------------------------------------------------------------

// The frame a scanner asks the child to hold a code in: a bright bracket at each corner of a square of
// `side` pixels, centred at `position`, taking no taps.
engine::RectTransform* ScanFrame(const std::string& name, engine::Transform& parent, float side,
                                 engine::Vector2 position = {});

// A rounded card with a soft shadow, centred at `position`.
engine::Image* Panel(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                     engine::Vector2 position = {}, engine::Color color = palette::Card);

enum class Scenery { Sky, Evening, TallSky /* for portrait screens */ };
// A full-screen backdrop under everything else of `parent` (first sibling): a sky over hills with a sun,
// cut to the screen's shape (a portrait screen takes the tall sky).
engine::Image* Background(engine::Transform& parent, Scenery scenery = Scenery::Sky);
// The backdrop's picture, shared.
std::shared_ptr<engine::Sprite> BackgroundSprite(Scenery scenery = Scenery::Sky);

struct ThemedDialog {
  engine::Image* scrim = nullptr;   // full screen, takes every tap outside the card
  engine::Image* card = nullptr;
  engine::Transform* content = nullptr;  // the card's transform, for the dialog's children
};
// A full-screen scrim (the scene shows through) and a card over it.
ThemedDialog Dialog(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                    engine::Color scrim = palette::Scrim);

// The curtain's picture (a violet field with stars), shared.
std::shared_ptr<engine::Sprite> CurtainSprite();
// Gives a full-screen image the curtain's look.
void StyleCurtain(engine::Image& image);

// ----- Sounds -------------------------------------------------------------------------------------------

// A short chime of notes (frequencies in Hz, in order), each fading out over noteSeconds: the app's small
// sounds of taps, finds, misses and drops.
std::shared_ptr<engine::AudioClip> Chime(const std::string& name, std::initializer_list<float> notes, float noteSeconds);

// ----- Figures ------------------------------------------------------------------------------------------

struct FigureSpec {
  engine::Color body = palette::Ocean;
  engine::Color skin{0.96f, 0.80f, 0.66f};
  engine::Color accent = palette::Sun;  // a hat or ears
  float height = 1.0f;                  // world units
  enum class Kind { Child, Bear, Bird } kind = Kind::Child;
};
// A simple character made of meshes under `parent` (its feet at the origin, facing -z, the camera's way).
engine::SceneObject* Figure(const std::string& name, engine::Transform* parent, const FigureSpec& look);

}  // namespace vta::theme
