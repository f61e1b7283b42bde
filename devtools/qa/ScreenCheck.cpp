#include "devtools/qa/ScreenCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "appbase/dialogs/Guide.h"
#include "appbase/localization/VTLanguageManager.h"
#include "appbase/localization/VTLocalizedText.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/media/drawing/TextMesh.h"
#include "engine/media/images/Texture2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/space/Collider.h"
#include "engine/space/Physics.h"
#include "engine/space/TapTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Drifting.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/util/Utf8.h"

namespace vta::qa {
namespace {

using engine::Color;
using engine::Color32;
using engine::Rect;
using engine::Vector2;

// One colour over this share of the frame makes it blank.
constexpr double kBlankShare = 0.97;
// WCAG's contrast for text, and for large text (24 px and up).
constexpr double kTextContrast = 4.5;
constexpr double kLargeTextContrast = 3.0;
constexpr float kLargeTextPixels = 24.0f;
// Below this measured contrast the letters are not seen at all (covered, or drawn in the background's colour).
constexpr double kUnseen = 1.5;
constexpr float kMinTargetDp = 48.0f;
// Layout units a glyph may reach past its box (anti-aliasing, rounding) before it counts as cut.
constexpr float kGlyphSlack = 1.5f;
// Below this alpha (after the canvas groups) a graphic cannot be seen.
constexpr float kSeenAlpha = 0.02f;
// Pixels by which a picture may fall short of the screen's edges and still cover it.
constexpr float kEdgeSlack = 2.0f;
// Pixels inside its scroll view's edge that a control's centre must lie to be judged as on view.
constexpr float kScrolledOutSlack = 1.0f;

// ---- geometry and colour ----

Rect Inset(const Rect& r, float by) {
  return Rect(r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by));
}

bool Inside(const Rect& r, Vector2 p) { return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax(); }

bool Covers(const Rect& r, const Rect& screen) {
  return r.xMin() <= screen.xMin() + kEdgeSlack && r.yMin() <= screen.yMin() + kEdgeSlack &&
         r.xMax() >= screen.xMax() - kEdgeSlack && r.yMax() >= screen.yMax() - kEdgeSlack;
}

double Channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(double r, double g, double b) { return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b); }

double Contrast(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

struct Rgb {
  double r = 0, g = 0, b = 0;
  double Lum() const { return Luminance(r, g, b); }
  std::string Hex() const {
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(r), byte(g), byte(b));
  }
};

Rgb FromPixel(Color32 c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0}; }

// Capitals and digits in words joined by single underscores, starting with a capital: "MAIN_MENU_TITLE".
bool KeyShaped(const std::string& text) {
  if (text.empty() || text.front() < 'A' || text.front() > 'Z' || text.back() == '_') return false;
  bool joined = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '_') {
      if (text[i - 1] == '_') return false;
      joined = true;
    } else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return joined;
}

std::string PathOf(const engine::SceneObject& o) { return o.GetTransform().Path(); }

// ---- what the frame draws, in the order it draws it ----

struct Drawn {
  const engine::Graphic* graphic = nullptr;
  Rect screen;  // its rectangle on the screen
  Rect clip;    // what its masks leave visible
  size_t order = 0;
};

std::optional<Rect> ScreenRect(const engine::SceneObject& o) {
  if (!dynamic_cast<const engine::RectTransform*>(&o.GetTransform()) || !o.GetComponentInParent<engine::Canvas>())
    return std::nullopt;
  return engine::RectTransformUtility::ScreenRectOf(o);
}

// What the masks above an object leave visible (a scroll view's rectangle); nothing when no mask clips it.
std::optional<Rect> MaskedView(const engine::SceneObject& object) {
  std::optional<Rect> clip;
  for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
    const engine::SceneObject& o = t->Object();
    const auto* mask = o.GetComponent<engine::Mask>();
    const auto* rectMask = o.GetComponent<engine::RectMask2D>();
    const bool clips = (mask && mask->IsActiveAndEnabled()) || (rectMask && rectMask->IsActiveAndEnabled());
    if (!clips) continue;
    if (auto r = ScreenRect(o)) clip = clip ? clip->Intersection(*r) : *r;
  }
  return clip;
}

class DrawList {
 public:
  explicit DrawList(const Rect& screen) : m_screen(screen) {
    for (engine::Camera* camera : engine::Camera::AllCameras()) {
      if (camera->targetTexture || !camera->IsActiveAndEnabled()) continue;
      for (engine::Renderer* renderer : engine::FindObjectsOfType<engine::Renderer>())
        if (renderer->IsVisible() && (camera->cullingMask & (1 << renderer->Object().Layer()))) sceneDrawn = true;
      std::vector<engine::Canvas*> canvases;
      for (engine::Canvas* c : engine::FindObjectsOfType<engine::Canvas>())
        if (c->IsRootCanvas() && !c->IsScreenSpaceOverlay() && c->EventCamera() == camera) canvases.push_back(c);
      Walk(Sorted(canvases));
    }
    std::vector<engine::Canvas*> overlays;
    for (engine::Canvas* c : engine::FindObjectsOfType<engine::Canvas>())
      if (c->IsRootCanvas() && c->IsScreenSpaceOverlay()) overlays.push_back(c);
    Walk(Sorted(overlays));
  }

  std::vector<Drawn> items;
  bool sceneDrawn = false;  // a camera draws 3D renderers under the canvases

  const Drawn* Find(const engine::Graphic* g) const {
    for (const Drawn& d : items)
      if (d.graphic == g) return &d;
    return nullptr;
  }

 private:
  static std::vector<engine::Canvas*> Sorted(std::vector<engine::Canvas*> canvases) {
    std::stable_sort(canvases.begin(), canvases.end(), [](engine::Canvas* a, engine::Canvas* b) {
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      return a->RenderOrder() < b->RenderOrder();
    });
    return canvases;
  }

  void Walk(const std::vector<engine::Canvas*>& canvases) {
    for (engine::Canvas* c : canvases) Visit(c->GetTransform(), m_screen);
  }

  void Visit(const engine::Transform& node, Rect clip) {
    const engine::SceneObject& o = node.Object();
    if (!o.ActiveInHierarchy()) return;
    if (auto* nested = o.GetComponent<engine::Canvas>(); nested && !nested->Enabled()) return;
    const std::optional<Rect> rect = ScreenRect(o);
    if (const auto* g = o.GetComponent<engine::Graphic>(); g && g->IsActiveAndEnabled() && rect)
      items.push_back({g, *rect, clip, items.size()});
    const auto* mask = o.GetComponent<engine::Mask>();
    const auto* rectMask = o.GetComponent<engine::RectMask2D>();
    if (rect && ((mask && mask->IsActiveAndEnabled()) || (rectMask && rectMask->IsActiveAndEnabled())))
      clip = clip.Intersection(*rect);
    for (const engine::Transform* child : node.Children()) Visit(*child, clip);
  }

  Rect m_screen;
};

// ---- the frame's pixels ----

class Pixels {
 public:
  explicit Pixels(const engine::Texture2D& frame)
      : m_w(frame.Width()), m_h(frame.Height()), m_pixels(frame.GetPixels32()) {}
  int Width() const { return m_w; }
  int Height() const { return m_h; }
  bool Empty() const { return m_pixels.empty() || m_w <= 0 || m_h <= 0; }
  const std::vector<Color32>& All() const { return m_pixels; }

  // A sample of at most about `most` pixels of a screen rectangle.
  std::vector<Color32> Sample(const Rect& r, int most = 4096) const {
    const int x0 = std::clamp(static_cast<int>(std::floor(r.xMin())), 0, m_w);
    const int x1 = std::clamp(static_cast<int>(std::ceil(r.xMax())), 0, m_w);
    const int y0 = std::clamp(static_cast<int>(std::floor(r.yMin())), 0, m_h);
    const int y1 = std::clamp(static_cast<int>(std::ceil(r.yMax())), 0, m_h);
    std::vector<Color32> out;
    const int area = (x1 - x0) * (y1 - y0);
    if (area <= 0) return out;
    const int step = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(area) / most)));
    for (int y = y0; y < y1; y += step)
      for (int x = x0; x < x1; x += step) out.push_back(m_pixels[static_cast<size_t>(y) * m_w + x]);
    return out;
  }

 private:
  int m_w, m_h;
  std::vector<Color32> m_pixels;
};

// The commonest colour of a sample (to 4 bits a channel), averaged over the pixels that have it.
Rgb Commonest(const std::vector<Color32>& sample, double* share = nullptr) {
  std::unordered_map<uint32_t, std::pair<size_t, Rgb>> buckets;
  uint32_t best = 0;
  size_t bestCount = 0;
  for (const Color32& c : sample) {
    const uint32_t key = (uint32_t(c.r >> 4) << 8) | (uint32_t(c.g >> 4) << 4) | uint32_t(c.b >> 4);
    auto& [count, sum] = buckets[key];
    ++count;
    sum.r += c.r / 255.0;
    sum.g += c.g / 255.0;
    sum.b += c.b / 255.0;
    if (count > bestCount) {
      bestCount = count;
      best = key;
    }
  }
  if (bestCount == 0) return {};
  const auto& [count, sum] = buckets[best];
  if (share) *share = static_cast<double>(count) / static_cast<double>(sample.size());
  const double n = static_cast<double>(count);
  return {sum.r / n, sum.g / n, sum.b / n};
}

// ---- the rules ----

class Checker {
 public:
  Checker(const engine::Texture2D& frame, std::vector<Violation>& out)
      : m_pixels(frame), m_screen(0, 0, static_cast<float>(frame.Width()), static_cast<float>(frame.Height())),
        m_draw(m_screen), m_out(out) {}

  void Run() {
    CheckBlank();
    for (const Drawn& d : m_draw.items)
      if (const auto* text = dynamic_cast<const engine::Text*>(d.graphic); text && Shown(*text, d) && !BehindDialog(d))
        CheckText(*text, d);
    CheckSceneTexts();
    CheckEdges();
    CheckControls();
    CheckGuides();
  }

 private:
  void Add(const char* rule, const engine::SceneObject* o, std::string detail) {
    m_out.push_back({rule, o ? PathOf(*o) : std::string(), std::move(detail)});
  }

  bool Shown(const engine::Text& text, const Drawn& d) const {
    if (text.DrawColor().a < 0.05f) return false;
    const std::string visible = text.DisplayedText();
    if (visible.find_first_not_of(" \t\r\n") == std::string::npos) return false;
    const Rect seen = d.screen.Intersection(d.clip).Intersection(m_screen);
    return seen.width > 0 && seen.height > 0;
  }

  // ---- blank ----

  void CheckBlank() {
    if (m_pixels.Empty()) {
      Add("blank", nullptr, "the frame has no pixels");
      return;
    }
    double share = 0;
    const Rgb most = Commonest(m_pixels.Sample(m_screen, 1 << 16), &share);
    if (share >= kBlankShare)
      Add("blank", nullptr, fmt::format("one colour ({}) covers {:.1f}% of the frame", most.Hex(), share * 100));
    // From the top down: a picture under a dialog or a screen's backdrop is hidden with the rest.
    for (auto it = m_draw.items.rbegin(); it != m_draw.items.rend(); ++it) {
      const Drawn& d = *it;
      if (BehindDialog(d)) continue;
      const bool picture = dynamic_cast<const engine::Image*>(d.graphic) || dynamic_cast<const engine::RawImage*>(d.graphic);
      const float alpha = d.graphic->DrawColor().a;
      if (!picture || alpha < 0.05f || !Covers(d.screen, m_screen) || !Covers(d.clip, m_screen)) continue;
      if (!HidesSomething(d)) continue;
      // The backdrop of what shows over it (a dialog, opaque or dimming what lies behind it; a screen), or
      // a curtain on its way: what it lies over is not for the person now, and is not judged.
      if (Moving(d.graphic->Object()) || DrawnOver(d)) {
        m_dialogs.push_back(&d);
        continue;
      }
      if (alpha < 0.99f) continue;
      Add("blank", &d.graphic->Object(), "an opaque full-screen picture lies over the scene, and nothing shows over it");
    }
  }

  // Drawn before a full-screen dialog or a moving curtain: hidden from the person for now.
  bool BehindDialog(const Drawn& d) const {
    for (const Drawn* dialog : m_dialogs)
      if (dialog->order > d.order) return true;
    return false;
  }

  bool HidesSomething(const Drawn& picture) const {
    if (m_draw.sceneDrawn) return true;
    for (const Drawn& d : m_draw.items) {
      if (d.order >= picture.order) break;
      if (d.graphic->DrawColor().a < 0.05f) continue;
      const Rect seen = d.screen.Intersection(d.clip).Intersection(m_screen);
      if (seen.width > 0 && seen.height > 0) return true;
    }
    return false;
  }

  // A curtain on its way: an animator above it is fading or playing a state that has not ended.
  static bool Moving(const engine::SceneObject& o) {
    for (const engine::Transform* t = &o.GetTransform(); t; t = t->Parent()) {
      const auto* animator = t->Object().GetComponent<engine::Animator>();
      if (!animator || !animator->IsActiveAndEnabled()) continue;
      if (animator->IsInTransition(0)) return true;
      const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
      if (state.length > 0 && !state.loop && state.normalizedTime < 1.0f) return true;
    }
    return false;
  }

  // Something shows over the picture (a dialog's own controls and words, a game drawn on its backdrop):
  // the picture is the backdrop of what the person sees now.
  bool DrawnOver(const Drawn& picture) const {
    for (const Drawn& d : m_draw.items) {
      if (d.order <= picture.order || d.graphic->DrawColor().a < 0.05f) continue;
      const Rect seen = d.screen.Intersection(d.clip).Intersection(m_screen);
      if (seen.width > 0 && seen.height > 0) return true;
    }
    return false;
  }

  // ---- the screen's edges ----

  // What the person sees of a picture or a text ends at the screen's edge only where it is meant to: a
  // backdrop over the whole screen, a band across it (a floor, a sky), or a decoration on its way.
  void CheckEdges() {
    const auto cut = [&](const Rect& r) {
      return r.xMin() < m_screen.xMin() - kEdgeSlack || r.yMin() < m_screen.yMin() - kEdgeSlack ||
             r.xMax() > m_screen.xMax() + kEdgeSlack || r.yMax() > m_screen.yMax() + kEdgeSlack;
    };
    for (const Drawn& d : m_draw.items) {
      if (BehindDialog(d) || d.graphic->DrawColor().a < 0.05f) continue;
      const engine::SceneObject& o = d.graphic->Object();
      // What its masks leave (the frame's clip starts at the screen, which is what is judged here).
      const std::optional<Rect> masked = MaskedView(o);
      const Rect seen = masked ? d.screen.Intersection(*masked) : d.screen;
      if (seen.width <= 0 || seen.height <= 0 || !cut(seen) || seen.Intersection(m_screen).width <= 0 ||
          seen.Intersection(m_screen).height <= 0)
        continue;
      const bool acrossX = seen.xMin() <= m_screen.xMin() + kEdgeSlack && seen.xMax() >= m_screen.xMax() - kEdgeSlack;
      const bool acrossY = seen.yMin() <= m_screen.yMin() + kEdgeSlack && seen.yMax() >= m_screen.yMax() - kEdgeSlack;
      const auto* image = dynamic_cast<const engine::Image*>(d.graphic);
      if (image && image->type == engine::Image::Type::Sliced && (seen.width > m_screen.width || seen.height > m_screen.height)) {
        Add("edge", &o, fmt::format("a panel of {:.0f}x{:.0f} px is {} than the {:.0f}x{:.0f} screen", seen.width,
                                    seen.height, seen.width > m_screen.width ? "wider" : "taller", m_screen.width,
                                    m_screen.height));
        continue;
      }
      if (const auto* text = dynamic_cast<const engine::Text*>(d.graphic)) {
        if (!Shown(*text, d)) continue;
        const Rect ink = masked ? InkOnScreen(*text).Intersection(*masked) : InkOnScreen(*text);
        if (ink.width > 0 && ink.height > 0 && cut(ink) && !Moving(o) && !Tweened(o))
          Add("edge", &o, fmt::format("\"{}\" runs past the screen's edge ({:.0f},{:.0f} to {:.0f},{:.0f})",
                                      engine::Utf8::Prefix(text->VisibleText(), 30), ink.xMin(), ink.yMin(), ink.xMax(),
                                      ink.yMax()));
        continue;
      }
      if (acrossX || acrossY || Moving(o) || Tweened(o)) continue;
      Add("edge", &o, fmt::format("the picture is cut by the screen's edge ({:.0f},{:.0f} to {:.0f},{:.0f})", seen.xMin(),
                                  seen.yMin(), seen.xMax(), seen.yMax()));
    }
  }

  // A tween moves or scales the object or one above it, or one of them drifts by itself.
  static bool Tweened(const engine::SceneObject& o) {
    for (const engine::Transform* t = &o.GetTransform(); t; t = t->Parent()) {
      for (const auto& c : t->Object().Components())
        if (const auto* drifting = dynamic_cast<const engine::IDrifting*>(c.get()); drifting && drifting->IsDrifting())
          return true;
      if (engine::Tween::IsTweening(static_cast<const engine::Lifetime*>(t)) ||
          engine::Tween::IsTweening(static_cast<const engine::Lifetime*>(&t->Object())))
        return true;
    }
    return false;
  }

  // The screen rectangle of a text's letters as drawn.
  static Rect InkOnScreen(const engine::Text& text) {
    const Rect bounds = text.DrawnBounds();
    const engine::Canvas* canvas = text.GetComponentInParent<engine::Canvas>();
    const engine::Camera* camera = canvas ? const_cast<engine::Canvas*>(canvas)->EventCamera() : nullptr;
    float sx0 = 1e9f, sy0 = 1e9f, sx1 = -1e9f, sy1 = -1e9f;
    for (Vector2 corner : {Vector2{bounds.xMin(), bounds.yMin()}, Vector2{bounds.xMax(), bounds.yMin()},
                           Vector2{bounds.xMin(), bounds.yMax()}, Vector2{bounds.xMax(), bounds.yMax()}}) {
      const Vector2 p = engine::RectTransformUtility::WorldToScreenPoint(
          camera, text.GetTransform().TransformPoint({corner.x, corner.y, 0}));
      sx0 = std::min(sx0, p.x);
      sy0 = std::min(sy0, p.y);
      sx1 = std::max(sx1, p.x);
      sy1 = std::max(sy1, p.y);
    }
    return Rect(sx0, sy0, sx1 - sx0, sy1 - sy0);
  }

  // ---- texts ----

  void CheckText(const engine::Text& text, const Drawn& d) {
    CheckKey(text);
    CheckFit(text);
    CheckContrast(text, d);
  }

  void CheckKey(const engine::Text& text) { CheckKeyOf(text.Object(), text.VisibleText()); }

  void CheckKeyOf(const engine::SceneObject& o, std::string shown) {
    const size_t first = shown.find_first_not_of(" \t\r\n"), last = shown.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) return;
    shown = shown.substr(first, last - first + 1);
    if (KeyShaped(shown)) {
      Add("key", &o, "shows \"" + shown + "\", which reads as a localisation key");
      return;
    }
    if (!VTLanguageManager::HasInstance()) return;
    const VTLanguageManager* languages = VTLanguageManager::Instance();
    const std::string language = languages->CurrentLanguageCode();
    const std::string asKey = languages->GetTextValue(shown);
    if (!asKey.empty() && asKey != shown) Add("key", &o, "shows the key \"" + shown + "\" instead of its text \"" + asKey + "\"");
    if (const auto* localized = o.GetComponent<VTLocalizedText>(); localized && localized->IsActiveAndEnabled())
      if (languages->GetTextValue(localized->LocalizedKey).empty())
        Add("key", &o, "uses the key \"" + localized->LocalizedKey + "\", which has no text in \"" + language + "\"");
  }

  // Texts in the 3D scene: what they show, when a camera draws them and no dialog lies over the scene.
  void CheckSceneTexts() {
    if (!m_dialogs.empty()) return;
    for (engine::TextMesh* mesh : engine::FindObjectsOfType<engine::TextMesh>()) {
      const auto* renderer = mesh->GetComponent<engine::Renderer>();
      if (renderer && !renderer->IsVisible()) continue;
      CheckKeyOf(mesh->Object(), mesh->text);
    }
  }

  // As the engine measures the drawn glyphs: every line shown, no word cut inside, the ink within the sides.
  void CheckFit(const engine::Text& text) {
    if (text.DrawnWhole()) return;
    const auto* rt = text.GetRectTransform();
    if (!rt) return;
    const Rect box = rt->GetRect();
    const Rect ink = text.DrawnBounds();
    std::string why;
    if (text.verticalOverflow == engine::VerticalWrapMode::Truncate && text.PreferredHeight() > box.height + 0.5f)
      why = fmt::format("its {} lines need {:.0f} units of height and the box has {:.0f}: the last are cut off",
                        text.LineCount(text.FontSizeUsed()), text.PreferredHeight(), box.height);
    else if (ink.xMin() < box.xMin() - 1 || ink.xMax() > box.xMax() + 1)
      why = fmt::format("its letters reach {:.0f} units past the sides of its {:.0f}-unit box",
                        std::max(box.xMin() - ink.xMin(), ink.xMax() - box.xMax()), box.width);
    else
      why = fmt::format("a word is wider than its {:.0f}-unit box and is cut inside", box.width);
    Add("fit", &text.Object(), "\"" + engine::Utf8::Prefix(text.VisibleText(), 40) + "\" is not drawn whole: " + why);
  }

  void CheckContrast(const engine::Text& text, const Drawn& d) {
    const Rect bounds = text.DrawnBounds();
    if (bounds.width <= 0 || bounds.height <= 0) return;
    const engine::SceneObject& o = text.Object();
    const engine::Canvas* canvas = text.GetComponentInParent<engine::Canvas>();
    const Rect letters = InkOnScreen(text).Intersection(d.clip).Intersection(m_screen);
    const std::vector<Color32> sample = m_pixels.Sample(letters);
    if (sample.empty()) return;
    // The background is what the edges of the letters' box show: the glyphs touch them only at their
    // extremes, where inside the box large letters can outnumber a background that shades (a gradient).
    std::vector<Color32> edges;
    for (const Rect& side : {Rect(letters.xMin(), letters.yMin(), letters.width, 1), Rect(letters.xMin(), letters.yMax() - 1, letters.width, 1),
                             Rect(letters.xMin(), letters.yMin(), 1, letters.height), Rect(letters.xMax() - 1, letters.yMin(), 1, letters.height)})
      for (const Color32& c : m_pixels.Sample(side)) edges.push_back(c);
    const Rgb background = Commonest(edges.empty() ? sample : edges);
    const Color c = text.DrawColor();
    const double a = std::clamp<double>(c.a, 0, 1);
    const Rgb ink{c.r * a + background.r * (1 - a), c.g * a + background.g * (1 - a), c.b * a + background.b * (1 - a)};
    double contrast = Contrast(ink.Lum(), background.Lum());
    // What the frame shows: letters covered by something drawn later, or drawn in the background's own
    // colour, leave no pixel that stands out.
    double seen = 1;
    for (const Color32& p : sample) seen = std::max(seen, Contrast(FromPixel(p).Lum(), background.Lum()));
    if (seen < kUnseen) contrast = std::min(contrast, seen);
    const float pixels = static_cast<float>(text.FontSizeUsed()) * (canvas ? const_cast<engine::Canvas*>(canvas)->ScaleFactor() : 1.0f);
    const double needed = pixels >= kLargeTextPixels ? kLargeTextContrast : kTextContrast;
    if (contrast + 1e-6 < needed)
      Add("contrast", &o, fmt::format("\"{}\": contrast {:.2f}:1 ({} on {}), {:.0f} px text needs {:.1f}:1",
                                      engine::Utf8::Prefix(text.VisibleText(), 30), contrast, ink.Hex(),
                                      background.Hex(), pixels, needed));
  }

  // ---- controls ----

  void CheckControls() {
    const float dpi = engine::Screen::Dpi() > 0 ? engine::Screen::Dpi() : 160.0f;
    const float minPixels = kMinTargetDp * dpi / 160.0f;
    auto reaches = [](const engine::SceneObject* hit, const engine::SceneObject& o) {
      return hit && hit->GetTransform().IsChildOf(&o.GetTransform());
    };
    auto check = [&](const engine::SceneObject& o, Vector2 centre, Rect rect, bool seen) {
      const bool onScreen = Inside(m_screen, centre);
      const engine::SceneObject* hit = onScreen ? WhatATapReaches(centre) : nullptr;
      bool reachesIt = reaches(hit, o);
      // A scrim over the whole screen (a tap beside a panel closes it) is tapped around what lies over it.
      if (!reachesIt && hit && Covers(rect, m_screen))
        for (int i = 1; i < 8 && !reachesIt; ++i)
          for (int j = 1; j < 8 && !reachesIt; ++j)
            if (reaches(WhatATapReaches({rect.x + rect.width * i / 8, rect.y + rect.height * j / 8}), o)) {
              reachesIt = true;
              hit = &o;
            }
      // A control drawn fully transparent is not there for the person, unless it still takes the tap.
      if (!seen) {
        if (reachesIt) Add("control", &o, "it cannot be seen, yet a tap at its centre reaches it");
        return;
      }
      if (!onScreen) {
        Add("control", &o, fmt::format("its centre ({:.0f},{:.0f}) is off the {:.0f}x{:.0f} screen", centre.x, centre.y,
                                       m_screen.width, m_screen.height));
        return;
      }
      const float side = std::min(rect.width, rect.height);
      if (side + 0.5f < minPixels)
        Add("control", &o, fmt::format("its touch target is {:.0f}x{:.0f} px, under {:.0f} dp ({:.0f} px at {:.0f} dpi)",
                                       rect.width, rect.height, kMinTargetDp, minPixels, dpi));
      if (!hit)
        Add("control", &o, fmt::format("a tap at its centre ({:.0f},{:.0f}) reaches nothing", centre.x, centre.y));
      else if (!reachesIt)
        Add("control", &o, fmt::format("a tap at its centre ({:.0f},{:.0f}) reaches {} instead", centre.x, centre.y,
                                       PathOf(*hit)));
    };
    // Every UI object that takes a touch, whatever makes it do so: a control, a story element waiting
    // for a tap, a board's card, a tool that is dragged.
    std::vector<const engine::SceneObject*> touched;
    for (engine::Component* c : engine::FindObjectsOfType<engine::Component>())
      if (c->Enabled() && TakesTouch(*c) && std::find(touched.begin(), touched.end(), &c->Object()) == touched.end())
        touched.push_back(&c->Object());
    for (const engine::SceneObject* object : touched) {
      const engine::SceneObject& o = *object;
      if (!dynamic_cast<const engine::RectTransform*>(&o.GetTransform())) continue;
      if (const auto* s = o.GetComponent<engine::Selectable>(); s ? !s->IsInteractable() : !TapCanLandOn(o)) continue;
      const std::optional<Rect> rect = ScreenRect(o);
      const Drawn* drawn = FirstDrawn(o);
      if (!rect || !drawn || BehindDialog(*drawn)) continue;
      const Vector2 centre = engine::RectTransformUtility::ScreenCenterOf(o);
      // Scrolled out of its view, or half out with its centre on the view's edge (often the screen's
      // too): not there to be tapped, wherever its centre falls, and a tap on the edge would say nothing.
      if (const std::optional<Rect> view = MaskedView(o); view && !Inside(Inset(*view, kScrolledOutSlack), centre))
        continue;
      // A control must be seen to be there; a surface that takes touches for what lies under it (a film,
      // a globe, a game's drag area) may be drawn clear.
      check(o, centre, *rect, !o.GetComponent<engine::Selectable>() || Seen(o));
    }
    // 3D objects that take taps: a collider and a pointer handler, or a tap target of its owner's own ray,
    // seen through the main camera.
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !m_dialogs.empty()) return;
    std::vector<const engine::SceneObject*> judged;
    for (engine::Component* c : engine::FindObjectsOfType<engine::Component>()) {
      const bool ownRay = dynamic_cast<engine::ITapTarget*>(c) != nullptr;
      if (!c->Enabled() || (!ownRay && !TakesTouch(*c))) continue;
      const engine::SceneObject& o = c->Object();
      if (dynamic_cast<const engine::RectTransform*>(&o.GetTransform())) continue;
      if (std::find(judged.begin(), judged.end(), &o) != judged.end()) continue;
      judged.push_back(&o);
      std::optional<engine::Bounds> bounds;
      if (auto* collider = o.GetComponent<engine::Collider>(); collider && collider->IsActiveAndEnabled()) bounds = collider->GetBounds();
      else if (auto* c2 = o.GetComponent<engine::Collider2D>(); c2 && c2->IsActiveAndEnabled()) bounds = c2->GetBounds();
      if (!bounds) continue;
      float sx0 = 1e9f, sy0 = 1e9f, sx1 = -1e9f, sy1 = -1e9f;
      bool behind = false;
      for (int i = 0; i < 8; ++i) {
        const engine::Vector3 e = bounds->extents;
        const engine::Vector3 corner = bounds->center + engine::Vector3{i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z};
        const engine::Vector3 p = camera->WorldToScreenPoint(corner);
        behind = behind || p.z <= 0;
        sx0 = std::min(sx0, p.x);
        sy0 = std::min(sy0, p.y);
        sx1 = std::max(sx1, p.x);
        sy1 = std::max(sy1, p.y);
      }
      const engine::Vector3 centre = camera->WorldToScreenPoint(bounds->center);
      if (behind || centre.z <= 0) {
        Add("control", &o, "it takes taps but lies behind the camera");
        continue;
      }
      const Rect shown(sx0, sy0, sx1 - sx0, sy1 - sy0);
      CheckSeenWhole(o);
      if (ownRay) {
        // Its owner casts its own ray: a tap at its middle must meet its collider first.
        const float side = std::min(shown.width, shown.height);
        engine::RaycastHit hit;
        if (!Inside(m_screen, {centre.x, centre.y}))
          Add("control", &o, fmt::format("its centre ({:.0f},{:.0f}) is off the screen", centre.x, centre.y));
        else if (!engine::Physics::Raycast(camera->ScreenPointToRay({centre.x, centre.y, 0}), hit) ||
                 !hit.collider->Object().GetTransform().IsChildOf(&o.GetTransform()))
          Add("control", &o, fmt::format("a tap at its centre ({:.0f},{:.0f}) does not meet it", centre.x, centre.y));
        else if (side + 0.5f < minPixels)
          Add("control", &o, fmt::format("its touch target is {:.0f}x{:.0f} px, under {:.0f} dp", shown.width,
                                         shown.height, kMinTargetDp));
        continue;
      }
      check(o, {centre.x, centre.y}, shown, true);
    }
  }

  // A press, a release, a click or a drag on the object reaches this component.
  static bool TakesTouch(const engine::Component& c) {
    return dynamic_cast<const engine::IPointerDownHandler*>(&c) || dynamic_cast<const engine::IPointerUpHandler*>(&c) ||
           dynamic_cast<const engine::IPointerClickHandler*>(&c) ||
           dynamic_cast<const engine::IInitializePotentialDragHandler*>(&c) ||
           dynamic_cast<const engine::IBeginDragHandler*>(&c) || dynamic_cast<const engine::IDragHandler*>(&c);
  }

  // A touch can land on the UI object: a graphic of its own or below it is a target of the event
  // system's rays, and no canvas group above lets them through (a story element that waits for no tap
  // keeps its picture out of them; cards stacked for their deal let taps through).
  static bool TapCanLandOn(const engine::SceneObject& o) {
    for (const engine::Graphic* g : o.GetComponentsInChildren<engine::Graphic>())
      if (g->raycastTarget && g->IsActiveAndEnabled() && engine::CanvasGroup::AllowsRaycasts(g->Object())) return true;
    return false;
  }

  // A 3D object that takes taps, as the camera that draws it shows its meshes: smaller than the screen
  // and yet reaching past its edge, it was put where the child cannot see it whole (one larger than the
  // screen is seen from close by, as the child zoomed in).
  void CheckSeenWhole(const engine::SceneObject& o) {
    std::optional<engine::Bounds> meshes;
    for (const engine::Renderer* r : o.GetComponentsInChildren<engine::Renderer>()) {
      if (!r->IsVisible()) continue;
      const engine::Bounds b = r->GetBounds();
      if (!meshes) meshes = b;
      meshes->Encapsulate(b.Min());
      meshes->Encapsulate(b.Max());
    }
    if (!meshes) return;
    for (engine::Camera* camera : engine::Camera::AllCameras()) {
      if (camera->targetTexture || !camera->IsActiveAndEnabled() || !(camera->cullingMask & (1 << o.Layer()))) continue;
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (int i = 0; i < 8; ++i) {
        const engine::Vector3 e = meshes->extents;
        const engine::Vector3 p = camera->WorldToScreenPoint(
            meshes->center + engine::Vector3{i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z});
        if (p.z <= 0) return;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
      }
      const Rect shown(x0, y0, x1 - x0, y1 - y0);
      const bool cut = shown.xMin() < -kEdgeSlack || shown.yMin() < -kEdgeSlack ||
                       shown.xMax() > m_screen.xMax() + kEdgeSlack || shown.yMax() > m_screen.yMax() + kEdgeSlack;
      const Rect seen = shown.Intersection(m_screen);
      if (cut && seen.width > 0 && seen.height > 0 && shown.width <= m_screen.width && shown.height <= m_screen.height)
        Add("edge", &o, fmt::format("it takes taps and is cut by the screen's edge ({:.0f},{:.0f} to {:.0f},{:.0f})",
                                    shown.xMin(), shown.yMin(), shown.xMax(), shown.yMax()));
      return;
    }
  }

  // ---- guides ----

  // One pointing hand at a time: two guides shown together tell the child two things at once.
  void CheckGuides() {
    std::vector<const engine::SceneObject*> shown;
    for (engine::Component* c : engine::FindObjectsOfType<engine::Component>())
      if (const auto* guide = dynamic_cast<const IGuide*>(c); guide && guide->IsGuiding()) shown.push_back(&c->Object());
    if (shown.size() < 2) return;
    std::string names;
    for (const engine::SceneObject* o : shown) names += (names.empty() ? "" : " and ") + PathOf(*o);
    Add("guide", shown[1], fmt::format("{} guides show at once: {}", shown.size(), names));
  }

  // Whether any graphic of the control (its own or one below it) is drawn, not fully transparent.
  bool Seen(const engine::SceneObject& o) const {
    for (const Drawn& d : m_draw.items)
      if (d.graphic->GetTransform().IsChildOf(&o.GetTransform()) && d.graphic->DrawColor().a >= kSeenAlpha) return true;
    return false;
  }

  // The first graphic of the control (its own or one below it) in the frame; null when none is drawn.
  const Drawn* FirstDrawn(const engine::SceneObject& o) const {
    for (const Drawn& d : m_draw.items)
      if (d.graphic->GetTransform().IsChildOf(&o.GetTransform())) return &d;
    return nullptr;
  }

  Pixels m_pixels;
  Rect m_screen;
  DrawList m_draw;
  std::vector<const Drawn*> m_dialogs;
  std::vector<Violation>& m_out;
};

}  // namespace

std::vector<Violation> CheckScreen(const engine::Texture2D& frame) {
  std::vector<Violation> found;
  if (!engine::Engine::Exists()) return found;
  engine::Canvas::ForceUpdateCanvases();
  Checker(frame, found).Run();
  return found;
}

std::optional<engine::Vector2> TapPoint(const engine::SceneObject& object) {
  if (ScreenRect(object)) return engine::RectTransformUtility::ScreenCenterOf(object);
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return std::nullopt;
  engine::Vector3 centre = object.GetTransform().Position();
  if (auto* collider = object.GetComponent<engine::Collider>(); collider && collider->IsActiveAndEnabled())
    centre = collider->GetBounds().center;
  else if (auto* c2 = object.GetComponent<engine::Collider2D>(); c2 && c2->IsActiveAndEnabled())
    centre = c2->GetBounds().center;
  const engine::Vector3 p = camera->WorldToScreenPoint(centre);
  if (p.z <= 0) return std::nullopt;
  return Vector2{p.x, p.y};
}

bool IsSeen(const engine::SceneObject& object) {
  if (!ScreenRect(object)) return true;
  for (const engine::Graphic* g : object.GetComponentsInChildren<engine::Graphic>()) {
    if (!g->IsActiveAndEnabled() || g->DrawColor().a < kSeenAlpha) continue;
    const engine::Canvas* canvas = g->GetComponentInParent<engine::Canvas>();
    if (canvas && canvas->IsActiveAndEnabled()) return true;
  }
  return false;
}

engine::SceneObject* WhatATapReaches(Vector2 point) {
  engine::EventSystem* events = engine::EventSystem::EnsureCurrent();
  engine::PointerEventData data(events->CurrentInputModule());
  data.position = point;
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(data, hits);
  return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

std::string Describe(const std::vector<Violation>& violations) {
  std::string text;
  for (const Violation& v : violations)
    text += "[" + v.rule + "] " + (v.path.empty() ? "(frame)" : v.path) + ": " + v.detail + "\n";
  return text;
}

}  // namespace vta::qa
