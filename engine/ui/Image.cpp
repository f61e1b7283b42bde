/*
 * Draws a sprite, or a plain rectangle without one, as a mesh chosen by type. PopulateMesh first
 * settles the rectangle, texture coordinates and pixels per unit, then emits one quad, a nine-part
 * grid, repeated tiles or a partial fill; radial fills come from RadialFan as a triangle fan.
 * AddMeshKey must list what PopulateMesh reads, because an unchanged key lets the old mesh be
 * kept. Pointers are tested separately, against the sprite's alpha.
 */
#include "engine/ui/Image.h"

#include "engine/media/images/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void Image::SetNativeSize() {
  const auto& s = ActiveSprite();
  RectTransform* rt = GetRectTransform();
  if (!s || !rt) return;
  float refPpu = 100.0f;
  if (Canvas* c = GetCanvas()) refPpu = c->ReferencePixelsPerUnit();
  // A sprite of 200 pixels per unit on a canvas with a reference of 100 gives 2, so 64 pixels
  // become 32 units.
  float ppu = s->PixelsPerUnit() / refPpu * pixelsPerUnitMultiplier;
  if (ppu <= 0) ppu = 1;
  Rect r = s->GetRect();
  // The anchors are brought together first, so that the size delta is the whole size and not an
  // addition to a stretched span.
  rt->SetAnchors(rt->AnchorMin(), rt->AnchorMin());
  rt->SetSizeDelta({r.width / ppu, r.height / ppu});
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  if (alphaHitTestMinimumThreshold <= 0) return true;
  // No alpha reaches a threshold above 1, so nothing can be hit.
  if (alphaHitTestMinimumThreshold > 1) return false;
  const auto& s = ActiveSprite();
  const RectTransform* rt = GetRectTransform();
  // With no texture to sample, the whole rectangle accepts.
  if (!s || !s->GetTexture() || !rt) return true;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, eventCamera, local)) return false;
  Rect r = rt->GetRect();
  if (r.width <= 0 || r.height <= 0) return false;
  // The sprite stretched over the rectangle.
  float u = (local.x - r.x) / r.width, v = (local.y - r.y) / r.height;
  Rect tr = s->GetRect();
  // The 0.5 rounds to the nearest pixel: in a sprite 64 wide, u = 0 gives its first column and u =
  // 1 column 63, never the one past its edge.
  int px = static_cast<int>(tr.x + Mathf::Clamp01(u) * (tr.width - 1) + 0.5f);
  int py = static_cast<int>(tr.y + Mathf::Clamp01(v) * (tr.height - 1) + 0.5f);
  const auto& tex = s->GetTexture();
  if (px < 0 || py < 0 || px >= tex->Width() || py >= tex->Height()) return false;
  return tex->GetPixel(px, py).a >= alphaHitTestMinimumThreshold;
}

// A field that PopulateMesh starts to read must be added here too, or a change to it would leave
// the old mesh on screen.
bool Image::AddMeshKey(MeshKey& key) const {
  AddRectAndColor(key);
  // The pivot decides where a picture with preserved aspect sits in its rectangle.
  if (const RectTransform* rt = GetRectTransform()) key.Put(rt->Pivot());
  const auto& s = ActiveSprite();
  key.Put(static_cast<const void*>(s.get()));
  if (s) {
    key.Put(s->GetRect());
    key.Put(s->border);
    key.Put(s->PixelsPerUnit());
    key.Put(s->UV());
    const auto& texture = s->GetTexture();
    key.Put(static_cast<const void*>(texture.get()));
    // Sliced borders are divided by the texture's size, so that size belongs to the key.
    if (texture) key.Put(texture->Width()), key.Put(texture->Height());
  }
  key.Put(type), key.Put(preserveAspect), key.Put(fillCenter), key.Put(fillMethod), key.Put(fillClockwise);
  key.Put(fillOrigin), key.Put(m_fillAmount), key.Put(pixelsPerUnitMultiplier);
  Canvas* canvas = GetCanvas();
  key.Put(canvas ? canvas->ReferencePixelsPerUnit() : 0.0f);
  return true;
}

const Texture* Image::MainTexture() const {
  const auto& s = ActiveSprite();
  return s ? s->GetTexture().get() : nullptr;
}

namespace {

// Where a ray from `p` (inside the unit square) in direction (dx, dy) leaves the square.
Vector2 LeaveSquare(Vector2 p, float dx, float dy) {
  // The smallest t is the first edge met: from the centre along (1, 0) it is 0.5, giving (1, 0.5).
  // Directions within 1e-6 of zero are skipped because the cosine of 90 degrees comes out slightly
  // off zero; from a point on the left edge that would give t = 0 and leave the ray where it
  // started.
  float t = 1e9f;
  if (dx > 1e-6f) t = std::min(t, (1 - p.x) / dx);
  if (dx < -1e-6f) t = std::min(t, -p.x / dx);
  if (dy > 1e-6f) t = std::min(t, (1 - p.y) / dy);
  if (dy < -1e-6f) t = std::min(t, -p.y / dy);
  return {std::clamp(p.x + dx * t, 0.0f, 1.0f), std::clamp(p.y + dy * t, 0.0f, 1.0f)};
}

// The shown part of a radial fill, as points of the unit square: the centre, then the boundary points in
// sweep order (consecutive points lie on one edge, so the fan is exact).
std::vector<Vector2> RadialFan(Image::FillMethod method, int origin, bool clockwise, float amount) {
  Vector2 centre{0.5f, 0.5f};
  float start = 0, sweep = 360;  // degrees, counter-clockwise positive
  // The origin indexes the tables of four below, so a value outside 0..3 is brought to the nearest
  // end.
  origin = std::clamp(origin, 0, 3);
  if (method == Image::FillMethod::Radial360) {
    const float starts[] = {270, 0, 90, 180};  // bottom, right, top, left
    start = starts[origin];
  } else if (method == Image::FillMethod::Radial180) {
    const Vector2 centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
    const float cwStarts[] = {180, 90, 0, 270};
    centre = centres[origin];
    sweep = 180;
    // Counter-clockwise starts from the other end of the same half: at the bottom edge, clockwise
    // runs from 180 down to 0 and counter-clockwise from 0 up to 180.
    start = clockwise ? cwStarts[origin] : cwStarts[origin] - 180;
  } else {
    const Vector2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom-left, top-left, top-right, bottom-right
    const float cwStarts[] = {90, 0, 270, 180};
    centre = corners[origin];
    sweep = 90;
    start = clockwise ? cwStarts[origin] : cwStarts[origin] - 90;
  }
  const float dir = clockwise ? -1.0f : 1.0f;
  const float shown = sweep * Mathf::Clamp01(amount);
  std::vector<float> steps{0, shown};
  // Corners that the sweep passes become points of the fan; without them a triangle would cut
  // straight across the corner.
  for (Vector2 corner : {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}) {
    const float dx = corner.x - centre.x, dy = corner.y - centre.y;
    // In a quarter fill the centre is itself a corner and has no direction.
    if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) continue;
    float a = std::atan2(dy, dx) * Mathf::Rad2Deg;
    // How far along the sweep the corner lies, in 0..360; the 720 keeps fmod's argument positive.
    // For a full circle clockwise from the bottom (start 270), the bottom-left corner at -135
    // gives 405 + 720 = 1125, hence 45. An amount of 0.25 shows 90 degrees, so the steps are 0, 45
    // and 90, and the fan is the centre, (0.5, 0), (0, 0) and (0, 0.5).
    float s = std::fmod((a - start) * dir + 720.0f, 360.0f);
    if (s > 0 && s < shown) steps.push_back(s);
  }
  // The corners were appended after both ends, and the fan needs them in sweep order.
  std::sort(steps.begin(), steps.end());
  std::vector<Vector2> fan{centre};
  for (float s : steps) {
    const float a = (start + dir * s) * Mathf::Deg2Rad;
    fan.push_back(LeaveSquare(centre, std::cos(a), std::sin(a)));
  }
  return fan;
}

}  // namespace

void Image::PopulateMesh(VertexHelper& vh) const {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return;
  Rect r = rt->GetRect();
  const Color c = DrawColor();
  const auto& s = ActiveSprite();
  const bool hasSprite = s && s->GetTexture();
  // Without a sprite the rectangle is drawn plain (sliced and tiled as simple; fills still apply).
  Type shape = type;
  // The sliced case below reads the sprite's border without a check, so it must not be entered
  // without a sprite.
  if (!hasSprite && (shape == Type::Sliced || shape == Type::Tiled)) shape = Type::Simple;
  Rect uv(0, 0, 1, 1), sr(0, 0, r.width, r.height);
  float texW = 1, texH = 1;
  if (hasSprite) {
    const auto uv4 = s->UV();
    // Corners 0 and 2 of the sprite's coordinates are taken as opposite ends of the texture
    // rectangle.
    uv = Rect(uv4[0].x, uv4[0].y, uv4[2].x - uv4[0].x, uv4[2].y - uv4[0].y);
    sr = s->GetRect();
    texW = static_cast<float>(s->GetTexture()->Width());
    texH = static_cast<float>(s->GetTexture()->Height());
  }
  float refPpu = 100.0f;
  if (Canvas* canvas = GetCanvas()) refPpu = canvas->ReferencePixelsPerUnit();
  float ppu = hasSprite ? s->PixelsPerUnit() / refPpu * pixelsPerUnitMultiplier : 1.0f;
  if (ppu <= 0) ppu = 1;

  if (hasSprite && (type == Type::Simple || type == Type::Filled) && preserveAspect && sr.width > 0 && sr.height > 0) {
    const float aspect = sr.width / sr.height;
    const Vector2 pivot = rt->Pivot();
    // The longer side is cut and the spare room divided by the pivot: a square sprite in 200x100
    // becomes 100 wide, and a pivot of 0.5 moves it right by 50.
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    }
  }

  switch (shape) {
    case Type::Simple:
      GraphicMesh::AddQuad(vh, r, uv, c);
      return;
    case Type::Sliced: {
      // Borders in rectangle units, shrunk evenly when the rectangle is smaller than both together.
      float bl = s->border.x / ppu, bb = s->border.y / ppu, br = s->border.z / ppu, bt = s->border.w / ppu;
      // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves no middle
      // column.
      if (bl + br > r.width && bl + br > 0) {
        const float k = r.width / (bl + br);
        bl *= k;
        br *= k;
      }
      if (bb + bt > r.height && bb + bt > 0) {
        const float k = r.height / (bb + bt);
        bb *= k;
        bt *= k;
      }
      const float xs[] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
      const float ys[] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
      // Texture borders keep their full width even when the drawn ones shrink, so corners are
      // squeezed and not cropped.
      const float us[] = {uv.xMin(), uv.xMin() + s->border.x / texW, uv.xMax() - s->border.z / texW, uv.xMax()};
      const float vs[] = {uv.yMin(), uv.yMin() + s->border.y / texH, uv.yMax() - s->border.w / texH, uv.yMax()};
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
          if (x == 1 && y == 1 && !fillCenter) continue;
          // Parts without area are left out, such as the middle of a fully shrunk grid or the side
          // of a zero border.
          if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
          GraphicMesh::AddQuad(vh, Rect(xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]),
                               Rect(us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]), c);
        }
      return;
    }
    case Type::Tiled: {
      // The sprite at its own size, repeated from the bottom-left corner; the last row and column cut.
      const float tw = sr.width / ppu, th = sr.height / ppu;
      if (tw <= 0 || th <= 0) return;
      const int cols = static_cast<int>(std::ceil(r.width / tw)), rows = static_cast<int>(std::ceil(r.height / th));
      // Caps the mesh size: 5-unit tiles over 1000x1000 would need 40000 quads, so the sprite is
      // stretched once instead.
      if (static_cast<long>(cols) * rows > 16384) {
        GraphicMesh::AddQuad(vh, r, uv, c);
        return;
      }
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
          const float x0 = r.x + x * tw, y0 = r.y + y * th;
          // Tiles of 30 across 100 need four columns; the last is 10 wide and takes a third of the
          // texture's width.
          const float w = std::min(tw, r.xMax() - x0), h = std::min(th, r.yMax() - y0);
          GraphicMesh::AddQuad(vh, Rect(x0, y0, w, h), Rect(uv.x, uv.y, uv.width * w / tw, uv.height * h / th), c);
        }
      return;
    }
    case Type::Filled: {
      const float amount = m_fillAmount;
      if (amount <= 0) return;
      if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        const bool fromFar = fillOrigin == 1;  // right or top
        Rect part = r, partUv = uv;
        // The texture is cut along with the rectangle, so the picture is uncovered and not
        // squeezed. A quarter of 0..100 from the right covers 75..100 and shows the texture's last
        // quarter.
        if (horizontal) {
          part.width = r.width * amount;
          partUv.width = uv.width * amount;
          if (fromFar) {
            part.x = r.xMax() - part.width;
            partUv.x = uv.xMax() - partUv.width;
          }
        } else {
          part.height = r.height * amount;
          partUv.height = uv.height * amount;
          if (fromFar) {
            part.y = r.yMax() - part.height;
            partUv.y = uv.yMax() - partUv.height;
          }
        }
        GraphicMesh::AddQuad(vh, part, partUv, c);
        return;
      }
      const std::vector<Vector2> fan = RadialFan(fillMethod, fillOrigin, fillClockwise, amount);
      // The helper may already hold vertices, so the indices count from here.
      const int first = vh.CurrentVertCount();
      for (Vector2 p : fan)
        vh.AddVert({r.x + p.x * r.width, r.y + p.y * r.height, 0}, c, {uv.x + p.x * uv.width, uv.y + p.y * uv.height});
      // Point 0 is the centre, shared by the triangles; four points give (0, 1, 2) and (0, 2, 3).
      for (size_t i = 1; i + 1 < fan.size(); ++i)
        vh.AddTriangle(first, first + static_cast<int>(i), first + static_cast<int>(i) + 1);
      return;
    }
  }
}

}  // namespace engine
