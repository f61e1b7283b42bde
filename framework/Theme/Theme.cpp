/*
 * Builds the themed interface from engine primitives: colors and text styling at the bottom, then
 * buttons, panels, dialogs, backdrops, simple mesh figures and short synthesized sounds. New and
 * existing buttons take the same path: Face turns the root image into a lip with a lighter face on
 * it, then PlaceContent arranges the icon and label inside that face. Later steps find earlier
 * work by child name, so "Card" links Panel to Dialog and "Icon" links the button builders to
 * ReadRightToLeft, which must run after them. Apart from a mutex-guarded cache of cropped
 * backdrops, the helpers here keep no state between calls.
 */
#include "framework/Theme/Theme.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"

namespace vta::theme {
namespace {

using engine::Color;
using engine::Vector2;

// The cast is unchecked, so this is valid only for objects whose transform is a RectTransform,
// such as those made by DefaultControls.
engine::RectTransform& Rect(engine::SceneObject& object) { return static_cast<engine::RectTransform&>(object.GetTransform()); }

// Scales the color channels and leaves alpha alone, so a darkened translucent color stays just as
// translucent. Nothing is clamped: a factor above 1 can push a channel past 1.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

float Channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(const Color& c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }

}  // namespace

// WCAG contrast ratio. The lighter color goes on top, so argument order does not matter; the
// result runs from 1 for equal luminance to 21 for black on white (1.05 / 0.05). Alpha is ignored,
// so a translucent color must be blended with its backdrop before it is passed in.
float Contrast(const engine::Color& a, const engine::Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// ----- Shapes and icons (the pictures themselves are painted in ThemePictures.cpp) -----

void Rounded(engine::Image& image, float radius) {
  image.sprite = RoundedSprite();
  image.type = engine::Image::Type::Sliced;
  // The multiplier is inverse to the radius: 31 gives 1, 62 gives 0.5. The floor of 1 keeps a zero
  // or negative radius from dividing by zero or flipping the sign.
  image.pixelsPerUnitMultiplier = 31.0f / std::max(radius, 1.0f);
}

engine::Image* IconImage(const std::string& objectName, engine::Transform& parent, std::string_view icon, float size,
                         engine::Vector2 position, engine::Color color) {
  auto* image = engine::DefaultControls::CreateImage(objectName, &parent, {size, size}, position);
  image->sprite = Icon(icon);
  image->preserveAspect = true;
  image->color = color;
  // An icon usually sits on something tappable, so it must not take the pointer from what lies
  // beneath it.
  image->raycastTarget = false;
  return image;
}

// ----- Text -----

void Style(engine::Text& text, int fontSize, engine::Color color) {
  text.font = kFont;
  text.fontSize = fontSize;
  text.color = color;
  text.resizeTextForBestFit = true;
  text.resizeTextMaxSize = fontSize;
  // Best fit may shrink long text to 60% of the requested size but not below 12: a size of 40 can
  // fall to 24, while 15 stops at 12 rather than 9.
  text.resizeTextMinSize = std::max(12, fontSize * 6 / 10);
}

// The anchored position is set after creation because CreateText is given a size but no position.
// Style then makes fontSize the upper limit, so a long translation shrinks within the given size.
engine::Text* Label(const std::string& name, engine::Transform& parent, const std::string& text, int fontSize,
                    engine::Vector2 size, engine::Vector2 position, engine::Color color) {
  auto* label = engine::DefaultControls::CreateText(name, &parent, text, size);
  Rect(label->Object()).SetAnchoredPosition(position);
  Style(*label, fontSize, color);
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  return label;
}

// ----- Buttons -----

engine::Color Fill(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary: return palette::Ocean;
    case ButtonStyle::Go: return palette::Leaf;
    case ButtonStyle::Close: return palette::Coral;
    case ButtonStyle::Parents: return palette::Berry;
    case ButtonStyle::Accent: return palette::Plum;
    case ButtonStyle::Sun: return palette::Sun;
    case ButtonStyle::Card: return palette::Card;
  }
  // Reached only by a value outside the listed styles. The switch has no default, which lets
  // compilers warn when a new style is added without a color.
  return palette::Ocean;
}

// Text and icon color for a fill: the Sun and Card styles take dark ink, the others the shared
// on-fill color. A new pale style has to be added here as well as in Fill.
engine::Color OnColor(ButtonStyle style) {
  return style == ButtonStyle::Sun || style == ButtonStyle::Card ? palette::Ink : palette::OnFill;
}

// Goes through the button component, so it may be called only once button is set, as MakeButton
// does.
engine::SceneObject& ThemedButton::Object() const { return button->Object(); }

namespace {

// The face over the button's darker lip: what the child sees pressed down when tapped.
engine::Image* Face(engine::Image& root, ButtonStyle style) {
  // The root itself becomes the lip: the same fill at 72% brightness, visible only where the face
  // does not cover it.
  root.color = Shade(Fill(style), 0.72f);
  Rounded(root);
  engine::SceneObject* faceObject = engine::DefaultControls::CreateUIObject("Face", &root.GetTransform());
  auto& rt = Rect(*faceObject);
  rt.Stretch();
  // Lifts the face's lower edge by 8 units, which is the strip of lip left showing. PlaceContent
  // subtracts the same 8 from the height, so the two numbers must change together.
  rt.SetOffsetMin({0, 8});
  auto* face = faceObject->AddComponent<engine::Image>();
  face->color = Fill(style);
  // The face covers most of the root but lets the pointer through, so taps land on the root, where
  // the Button component sits.
  face->raycastTarget = false;
  Rounded(*face);
  return face;
}

// Takes the size of the whole button, lip included, and lays out whichever of icon and label is
// present; with neither it does nothing. Both must be children of the face, since the offsets are
// relative to it.
void PlaceContent(engine::Image& face, engine::Image* icon, engine::Text* label, Vector2 size, ButtonLayout layout) {
  const float h = size.y - 8, w = size.x;
  if (icon && !label) {
    const float s = std::min(w, h) * 0.6f;
    Rect(icon->Object()).SetSizeDelta({s, s});
    Rect(icon->Object()).SetAnchoredPosition({0, 0});
    return;
  }
  if (label && !icon) {
    auto& rt = Rect(label->Object());
    rt.Stretch();
    rt.SetOffsetMin({18, 6});
    rt.SetOffsetMax({-18, -6});
    return;
  }
  if (!label || !icon) return;
  (void)face;
  auto& lt = Rect(label->Object());
  if (layout == ButtonLayout::Row) {
    // For a 300 by 108 button h is 100 and the icon is min(62, 90) = 62 wide. Its center lies at
    // -150 + 22 + 31 = -97, leaving 22 units to its left, so it ends 84 units in; the label starts
    // at 30 + 62 = 92, a gap of 8.
    const float s = std::min(h * 0.62f, w * 0.3f);
    Rect(icon->Object()).SetAnchoredPosition({-w / 2 + 22 + s / 2, 0});
    Rect(icon->Object()).SetSizeDelta({s, s});
    lt.Stretch();
    lt.SetOffsetMin({30 + s, 6});
    lt.SetOffsetMax({-16, -6});
  } else {
    // For a 200 by 208 button h is 200 and the icon is min(100, 120) = 100 high. Centered at 100 -
    // 14 - 50 = 36, it ends 114 units below the top; the label's top inset of 120 leaves a gap of
    // 6.
    const float s = std::min(h * 0.5f, w * 0.6f);
    Rect(icon->Object()).SetAnchoredPosition({0, h / 2 - 14 - s / 2});
    Rect(icon->Object()).SetSizeDelta({s, s});
    lt.Stretch();
    lt.SetOffsetMin({10, 6});
    lt.SetOffsetMax({-10, -(s + 20)});
  }
}

}  // namespace

ThemedButton MakeButton(const std::string& name, engine::Transform& parent, const ButtonSpec& look) {
  // The adjusted size, not the requested one, goes to both the root and PlaceContent, so the
  // content fits the button as it is really built.
  const Vector2 size = AtLeastTarget(look.size);
  ThemedButton result;
  result.background = engine::DefaultControls::CreateImage(name, &parent, size, look.position);
  engine::SceneObject& object = result.background->Object();
  engine::Image* face = Face(*result.background, look.style);
  result.button = object.AddComponent<engine::Button>();
  // State tints apply to the face and leave the lip unchanged. ReadRightToLeft also reaches the
  // face through this field.
  result.button->targetGraphic = face;
  if (!look.icon.empty())
    result.icon = IconImage("Icon", face->GetTransform(), look.icon, 64, {}, OnColor(look.style));
  // A button without an icon gets a label even when its text is empty, so a caller can fill it in
  // later. An icon-only button leaves result.label null.
  if (!look.label.empty() || look.icon.empty()) {
    result.label = Label("Text", face->GetTransform(), look.label, look.fontSize, size, {}, OnColor(look.style));
  }
  PlaceContent(*face, result.icon, result.label, size, look.layout);
  return result;
}

// Gives an existing button the look MakeButton produces, keeping its label object and text.
// Without an Image on the button's own object it changes nothing. Each call adds a Face child, so
// it is meant to run once per button.
void StyleButton(engine::Button& button, ButtonStyle style, std::string_view icon) {
  auto* image = button.Object().GetComponent<engine::Image>();
  if (!image) return;
  auto* label = button.Object().GetComponentInChildren<engine::Text>(true);
  auto& rt = Rect(button.Object());
  const Vector2 size = AtLeastTarget(rt.SizeDelta());
  rt.SetSizeDelta(size);
  engine::Image* face = Face(*image, style);
  button.targetGraphic = face;
  engine::Image* iconImage = icon.empty() ? nullptr : IconImage("Icon", face->GetTransform(), icon, 64, {}, OnColor(style));
  if (label) {
    // The face is added after the existing children and would be drawn over the label, so the
    // label moves into it. Passing false keeps its local values instead of its world position;
    // PlaceContent then sets the final rectangle.
    label->GetTransform().SetParent(&face->GetTransform(), false);
    // A label size above 14 is kept but capped at type::Button; 14 or less is replaced by
    // type::Button.
    Style(*label, std::min(label->fontSize > 14 ? label->fontSize : type::Button, type::Button), OnColor(style));
    label->alignment = engine::TextAnchor::MiddleCenter;
    // An empty label beside an icon is dropped from the layout so that the icon is centered at its
    // larger size. The label object itself stays under the face.
    if (label->text.empty() && iconImage) label = nullptr;
  }
  // Roughly square or tall buttons put the icon above the word: 100 by 95 stacks because 95
  // exceeds 90, while 200 by 100 becomes a row.
  PlaceContent(*face, iconImage, label, size, size.y > size.x * 0.9f ? ButtonLayout::Stack : ButtonLayout::Row);
}

// Mirrors a button already built by MakeButton or StyleButton: it finds the face through
// targetGraphic and the icon by its child name. A button with another target graphic, or without
// an icon, is left as it is.
void ReadRightToLeft(engine::Button& button) {
  auto* face = dynamic_cast<engine::Image*>(button.targetGraphic.Get());
  engine::Transform* iconAt = face ? face->GetTransform().Find("Icon") : nullptr;
  auto* icon = iconAt ? iconAt->Object().GetComponent<engine::Image>() : nullptr;
  if (!icon) return;
  auto& it = Rect(icon->Object());
  for (std::string_view pointing : {"next", "previous", "back"})
    if (icon->sprite == Icon(pointing)) {
      // Icons that point somewhere must point the other way in a mirrored layout. They are
      // recognized by their sprite, and a negative x scale flips the drawing without needing a
      // second picture.
      const engine::Vector3 scale = it.LocalScale();
      it.SetLocalScale({-scale.x, scale.y, scale.z});
    }
  auto* label = face->Object().GetComponentInChildren<engine::Text>(true);
  // Only a row has its icon left of center. Stacked and icon-only buttons have it at x = 0, so
  // they have no sides to trade.
  if (!label || label->text.empty() || it.AnchoredPosition().x >= 0) return;
  // A row: the icon and the word trade sides.
  it.SetAnchoredPosition({-it.AnchoredPosition().x, it.AnchoredPosition().y});
  auto& lt = Rect(label->Object());
  // Both offsets are read before either is written, since each new value needs the other's old
  // one. Insets of 92 on the left and 16 on the right (min.x 92, max.x -16) become min.x 16 and
  // max.x -92.
  const Vector2 min = lt.OffsetMin(), max = lt.OffsetMax();
  lt.SetOffsetMin({-max.x, min.y});
  lt.SetOffsetMax({-min.x, max.y});
}

// ----- Panels, dialogs, backgrounds, curtain -----

engine::Image* Panel(const std::string& name, engine::Transform& parent, engine::Vector2 size, engine::Vector2 position,
                     engine::Color color) {
  // The shadow is the root and carries the name, size and position; the card is its child. The
  // caller gets the shadow back, so moving or destroying it takes the card along, while content
  // belongs under "Card".
  auto* shadow = engine::DefaultControls::CreateImage(name, &parent, size, position);
  shadow->color = Color(palette::Ink.r, palette::Ink.g, palette::Ink.b, 0.18f);
  Rounded(*shadow, kCorner + 4);
  engine::SceneObject* cardObject = engine::DefaultControls::CreateUIObject("Card", &shadow->GetTransform());
  auto& rt = Rect(*cardObject);
  rt.Stretch();
  // Leaves 10 units of shadow showing beneath the card.
  rt.SetOffsetMin({0, 10});
  auto* card = cardObject->AddComponent<engine::Image>();
  card->color = color;
  card->raycastTarget = false;
  Rounded(*card, kCorner);
  (void)card;
  return shadow;
}

engine::RectTransform* ScanFrame(const std::string& name, engine::Transform& parent, float side,
                                 engine::Vector2 position) {
  engine::RectTransform* frame = engine::DefaultControls::CreateRect(name, &parent, {side, side}, position);
  // Arms scale with the frame while the thickness stays fixed: a side of 600 gives arms of 130 by
  // 18.
  const float half = side / 2, arm = side * 13 / 60, thick = 18;
  for (int corner = 0; corner < 4; ++corner) {
    // Corners run top left, top right, bottom left, bottom right: odd numbers are on the right,
    // the first two at the top.
    const float sx = corner % 2 ? 1.0f : -1.0f, sy = corner < 2 ? 1.0f : -1.0f;
    const std::string part = "Corner" + std::to_string(corner);
    for (bool across : {true, false}) {
      const engine::Vector2 size = across ? engine::Vector2{arm, thick} : engine::Vector2{thick, arm};
      // Pulls each bar in by half its own size so its outer edges lie on the square. With a side
      // of 600, the top left horizontal bar is centered at (-235, 291) and reaches exactly to -300
      // and 300.
      const engine::Vector2 at{sx * (half - size.x / 2), sy * (half - size.y / 2)};
      engine::Image* bar = engine::DefaultControls::CreateImage(part + (across ? "Across" : "Down"), &frame->GetTransform(), size, at);
      Rounded(*bar, thick / 2);
      bar->color = palette::Sun;
      bar->raycastTarget = false;
    }
  }
  return frame;
}

namespace {

// The part of a backdrop that covers a screen of `aspect` (width / height) without stretching it: the
// whole picture's height and as much of its width as the screen's shape takes, around its middle.
std::shared_ptr<engine::Sprite> Cover(const std::shared_ptr<engine::Sprite>& picture, float aspect) {
  const auto& texture = picture->GetTexture();
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  // A 2000 by 1000 picture on a 1.5 screen keeps 1500 columns, starting at x = 250. A screen wider
  // than the picture is capped at the full width and gets the whole picture.
  const float width = std::round(std::min(w, h * aspect));
  if (width >= w - 1) return picture;
  // Crops are shared by texture and pixel width, so screens of the same shape reuse one sprite.
  // The lock spans both lookup and creation, so two threads cannot make the same crop twice.
  static std::mutex mutex;
  static std::map<std::pair<const engine::Texture2D*, int>, std::shared_ptr<engine::Sprite>> cache;
  std::lock_guard lock(mutex);
  auto& sprite = cache[{texture.get(), static_cast<int>(width)}];
  if (!sprite) sprite = engine::Sprite::Create(texture, engine::Rect((w - width) / 2, 0, width, h));
  return sprite;
}

}  // namespace

engine::Image* Background(engine::Transform& parent, Scenery scenery) {
  engine::SceneObject* object = engine::DefaultControls::CreateUIObject("Background", &parent);
  Rect(*object).Stretch();
  // Siblings are drawn in order, so going first puts the backdrop behind everything else under
  // this parent, even when it is added last.
  object->GetTransform().SetAsFirstSibling();
  auto* image = object->AddComponent<engine::Image>();
  const float width = static_cast<float>(engine::Screen::Width()), height = static_cast<float>(engine::Screen::Height());
  // The screen is measured once, here; a later change of shape does not alter the crop. A height
  // of zero falls back to 16:9 instead of dividing by zero.
  const float aspect = height > 0 ? width / height : 16.0f / 9.0f;
  // A portrait screen would keep only a narrow strip of the wide sky, so it gets the tall picture.
  // The other sceneries are cropped as they are.
  if (scenery == Scenery::Sky && aspect < 1) scenery = Scenery::TallSky;
  image->sprite = Cover(BackgroundSprite(scenery), aspect);
  image->raycastTarget = false;
  return image;
}

ThemedDialog Dialog(const std::string& name, engine::Transform& parent, engine::Vector2 size, engine::Color scrim) {
  ThemedDialog dialog;
  engine::SceneObject* scrimObject = engine::DefaultControls::CreateUIObject(name, &parent);
  Rect(*scrimObject).Stretch();
  dialog.scrim = scrimObject->AddComponent<engine::Image>();
  dialog.scrim->color = scrim;
  engine::Image* panel = Panel("Panel", scrimObject->GetTransform(), size);
  // Neither lookup is checked for null, because Panel has just created a "Card" child with an
  // Image. Renaming that child in Panel would break this line.
  dialog.card = panel->Object().GetTransform().Find("Card")->Object().GetComponent<engine::Image>();
  dialog.content = &dialog.card->GetTransform();
  return dialog;
}

void StyleCurtain(engine::Image& image) {
  image.sprite = CurtainSprite();
  // Resets any slicing and tint left on the image, so the curtain picture is drawn whole and in
  // its own colors.
  image.type = engine::Image::Type::Simple;
  image.color = Color(1, 1, 1, 1);
}

// ----- Figures -----

namespace {

// Position and scale are local to the parent, so moving or scaling the figure's root carries all
// its parts along.
engine::SceneObject* Part(const std::string& name, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                          Color color, engine::Vector3 position, engine::Vector3 scale = {1, 1, 1}) {
  engine::SceneObject* object = engine::SceneObject::Create(name, &parent);
  object->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Solid(color));
  object->GetTransform().SetLocalPosition(position);
  object->GetTransform().SetLocalScale(scale);
  return object;
}

}  // namespace

// All positions and sizes are fractions of look.height, with the root at the feet and the face
// toward negative z. Doubling the height therefore doubles the figure without changing its
// proportions.
engine::SceneObject* Figure(const std::string& name, engine::Transform* parent, const FigureSpec& look) {
  engine::SceneObject* root = engine::SceneObject::Create(name, parent);
  engine::Transform& t = root->GetTransform();
  const float h = look.height;
  // One mesh serves all the round parts. Its diameter is 1, so each part's scale is also its size:
  // a head scaled to h * 0.4 is 0.4 h across.
  auto sphere = engine::Mesh::Sphere(0.5f, 24, 12);
  const Color eye{0.1f, 0.08f, 0.12f};
  switch (look.kind) {
    case FigureSpec::Kind::Child:
      Part("Body", t, sphere, look.body, {0, h * 0.3f, 0}, {h * 0.42f, h * 0.55f, h * 0.36f});
      Part("Head", t, sphere, look.skin, {0, h * 0.74f, 0}, {h * 0.4f, h * 0.4f, h * 0.4f});
      // Slightly wider than the head (0.42 against 0.4) and flattened, so it wraps the crown
      // instead of vanishing inside it.
      Part("Hat", t, sphere, look.accent, {0, h * 0.88f, 0}, {h * 0.42f, h * 0.16f, h * 0.42f});
      Part("EyeLeft", t, sphere, eye, {-h * 0.07f, h * 0.76f, -h * 0.18f}, {h * 0.06f, h * 0.08f, h * 0.04f});
      Part("EyeRight", t, sphere, eye, {h * 0.07f, h * 0.76f, -h * 0.18f}, {h * 0.06f, h * 0.08f, h * 0.04f});
      Part("FootLeft", t, sphere, Shade(look.body, 0.6f), {-h * 0.1f, h * 0.03f, -h * 0.04f}, {h * 0.14f, h * 0.07f, h * 0.2f});
      Part("FootRight", t, sphere, Shade(look.body, 0.6f), {h * 0.1f, h * 0.03f, -h * 0.04f}, {h * 0.14f, h * 0.07f, h * 0.2f});
      break;
    case FigureSpec::Kind::Bear:
      Part("Body", t, sphere, look.body, {0, h * 0.3f, 0}, {h * 0.5f, h * 0.58f, h * 0.45f});
      Part("Head", t, sphere, look.body, {0, h * 0.74f, 0}, {h * 0.42f, h * 0.38f, h * 0.38f});
      Part("EarLeft", t, sphere, look.accent, {-h * 0.16f, h * 0.92f, 0}, {h * 0.14f, h * 0.14f, h * 0.08f});
      Part("EarRight", t, sphere, look.accent, {h * 0.16f, h * 0.92f, 0}, {h * 0.14f, h * 0.14f, h * 0.08f});
      // Its front reaches 0.22 h, past the head's 0.19 h, so the snout stands out from the face.
      Part("Snout", t, sphere, look.skin, {0, h * 0.7f, -h * 0.17f}, {h * 0.16f, h * 0.12f, h * 0.1f});
      Part("EyeLeft", t, sphere, eye, {-h * 0.08f, h * 0.8f, -h * 0.17f}, {h * 0.05f, h * 0.06f, h * 0.04f});
      Part("EyeRight", t, sphere, eye, {h * 0.08f, h * 0.8f, -h * 0.17f}, {h * 0.05f, h * 0.06f, h * 0.04f});
      break;
    case FigureSpec::Kind::Bird:
      Part("Body", t, sphere, look.body, {0, h * 0.4f, 0}, {h * 0.6f, h * 0.6f, h * 0.55f});
      Part("Head", t, sphere, look.body, {0, h * 0.8f, -h * 0.05f}, {h * 0.36f, h * 0.36f, h * 0.36f});
      Part("Beak", t, engine::Mesh::Cube(), look.accent, {0, h * 0.78f, -h * 0.22f}, {h * 0.08f, h * 0.06f, h * 0.14f});
      // Out of the head, which stands forward of the body.
      Part("EyeLeft", t, sphere, eye, {-h * 0.08f, h * 0.86f, -h * 0.19f}, {h * 0.05f, h * 0.06f, h * 0.04f});
      Part("EyeRight", t, sphere, eye, {h * 0.08f, h * 0.86f, -h * 0.19f}, {h * 0.05f, h * 0.06f, h * 0.04f});
      Part("Wing", t, sphere, Shade(look.body, 0.8f), {h * 0.3f, h * 0.42f, 0}, {h * 0.12f, h * 0.36f, h * 0.4f});
      break;
  }
  return root;
}

std::shared_ptr<engine::AudioClip> Chime(const std::string& name, std::initializer_list<float> notes, float noteSeconds) {
  constexpr int kRate = 22050;
  // At least one sample per note, so a tiny or negative duration still gives a valid count. Half a
  // second is 11025 samples, and two such notes make a one-second clip.
  const int perNote = std::max(1, static_cast<int>(noteSeconds * kRate));
  std::vector<float> samples;
  samples.reserve(static_cast<size_t>(perNote) * notes.size());
  for (float frequency : notes)
    for (int i = 0; i < perNote; ++i) {
      // Time restarts with each note, so each sine begins at zero; with the previous note faded
      // out by then, the joins do not click.
      const float t = static_cast<float>(i) / kRate;
      // Falls linearly from 1 to almost 0 across the note. With the 0.3 gain, the peak level is
      // 0.3 at the start and 0.15 halfway through.
      const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(perNote);
      samples.push_back(0.3f * fade * std::sin(2 * engine::Mathf::PI * frequency * t));
    }
  auto clip = engine::AudioClip::Create(name, static_cast<int>(samples.size()), 1, kRate);
  clip->SetData(samples, 0);
  return clip;
}

}  // namespace vta::theme
