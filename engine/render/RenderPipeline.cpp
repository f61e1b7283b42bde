#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/LineRenderer.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/drawing/TextMesh.h"
#include "engine/render/GL.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace engine {
namespace {

ClipMatrix Multiply(const ClipMatrix& a, const ClipMatrix& b) {
  ClipMatrix out;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
      out.m[col * 4 + row] = sum;
    }
  return out;
}

// World to clip space for a camera: camera space has x right, y up and z forward (into the picture).
ClipMatrix CameraMatrix(const Camera& camera) {
  const Transform& t = camera.GetTransform();
  const Vector3 right = t.Right(), up = t.Up(), forward = t.Forward(), pos = t.Position();
  ClipMatrix view;
  float* v = view.m;
  v[0] = right.x, v[4] = right.y, v[8] = right.z, v[12] = -Vector3::Dot(right, pos);
  v[1] = up.x, v[5] = up.y, v[9] = up.z, v[13] = -Vector3::Dot(up, pos);
  v[2] = forward.x, v[6] = forward.y, v[10] = forward.z, v[14] = -Vector3::Dot(forward, pos);
  v[3] = 0, v[7] = 0, v[11] = 0, v[15] = 1;

  const float n = camera.nearClipPlane, f = std::max(camera.farClipPlane, n + 1e-3f), aspect = camera.Aspect();
  ClipMatrix proj;
  float* p = proj.m;
  if (camera.orthographic) {
    const float halfH = camera.orthographicSize, halfW = halfH * aspect;
    p[0] = 1 / halfW;
    p[5] = 1 / halfH;
    p[10] = 2 / (f - n);
    p[14] = -(f + n) / (f - n);
  } else {
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    p[0] = 1 / (tanHalf * aspect);
    p[5] = 1 / tanHalf;
    p[10] = (f + n) / (f - n);
    p[11] = 1;
    p[14] = -2 * f * n / (f - n);
    p[15] = 0;
  }
  return Multiply(proj, view);
}

bool Blends(const Material* m) { return !m || Shader::Find(m->Shader()).blend; }

Vector3 Rotate(const Transform& t, Vector3 d) {
  Vector3 r = t.TransformDirection(d);
  const float len = std::sqrt(Vector3::Dot(r, r));
  return len > 1e-6f ? r * (1.0f / len) : d;
}

// The arrays a frame's draws are made in, kept from frame to frame with their capacity (drawing happens
// on the main thread only), so that a frame like the one before allocates nothing.
// A triangle of a mesh drawn under a canvas, with its depth and its place in the mesh.
struct DepthTriangle {
  float depth;
  uint32_t order;
  std::array<uint32_t, 3> corners;
};

struct Scratch {
  std::vector<RenderVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Vector3> blendedPositions, blendedNormals;
  std::vector<DepthTriangle> triangles;
  std::vector<Vector3> points, sides;
  std::vector<Canvas*> canvases, overlays;
  std::vector<Renderer*> renderers;
  std::vector<TextMesh*> texts;
  std::vector<Camera*> cameras;
  VertexHelper vh;
  int depth = 0;  // canvas walks under way (a walk may draw another canvas into a texture)
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

// What a canvas keeps of a graphic between frames: its mesh in world space and the key of everything it
// was made from (the mesh's own key, and the local position, rotation and scale of the graphic and of
// every transform above it). Made again only when the key changes, or every frame when the graphic cannot
// say what its mesh depends on.
struct PlacedMesh final : Graphic::Kept {
  uint64_t key = 0;
  bool valid = false;
  std::vector<RenderVertex> vertices;
  std::vector<uint32_t> indices;
};

// Where a transform puts its points, as a key: its local placement after its parent's key.
uint64_t PlacementKey(uint64_t parent, const Transform& t) {
  MeshKey key;
  key.h = parent;
  key.Put(t.LocalPosition());
  key.Put(t.LocalRotation());
  key.Put(t.LocalScale());
  return key.h;
}

uint64_t PlacementKeyFromRoot(const Transform& t) {
  return PlacementKey(t.Parent() ? PlacementKeyFromRoot(*t.Parent()) : MeshKey{}.h, t);
}

// The mesh's vertices in world space; a renderer with blend-shape weights draws the blended positions.
void MeshVertices(const Mesh& mesh, const Transform& t, std::vector<RenderVertex>& vertices,
                  const MeshRenderer* renderer = nullptr) {
  std::vector<Vector3>& blendedPositions = TheScratch().blendedPositions;
  std::vector<Vector3>& blendedNormals = TheScratch().blendedNormals;
  const bool blended = renderer && !mesh.blendShapes.empty() && renderer->HasBlendShapeWeights();
  if (blended) mesh.BlendInto(renderer->BlendShapeWeights(), blendedPositions, blendedNormals);
  const std::vector<Vector3>& positions = blended ? blendedPositions : mesh.vertices;
  const std::vector<Vector3>& normals = blended ? blendedNormals : mesh.normals;
  vertices.reserve(vertices.size() + positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    RenderVertex v;
    v.position = t.TransformPoint(positions[i]);
    v.normal = i < normals.size() ? Rotate(t, normals[i]) : Vector3(0, 0, -1);
    v.uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2();
    v.color = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
    v.uv2 = i < mesh.uv2.size() ? mesh.uv2[i] : Vector2();
    vertices.push_back(v);
  }
}

struct Drawable {
  Renderer* renderer;
  float distance;
  bool blended;
  size_t order;  // found in this order: ties keep it
};

// A stable sort of a few items that allocates nothing (std::stable_sort takes a buffer each time).
template <class T, class Less>
void SortFew(std::vector<T>& items, Less less) {
  for (size_t i = 1; i < items.size(); ++i)
    for (size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
}

class CameraPass {
 public:
  explicit CameraPass(Camera& camera)
      : m_camera(camera), m_target(camera.targetTexture.get()), m_matrix(CameraMatrix(camera)),
        m_viewport(camera.PixelRect()) {}

  void Run() {
    RenderDevice& device = RenderDevice::Get();
    switch (m_camera.clearFlags) {
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor:
        device.Clear(m_target, true, true, m_camera.backgroundColor, m_viewport);
        break;
      case CameraClearFlags::Depth:
        device.Clear(m_target, true, false, Color(), m_viewport);
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    // The camera's canvases, by sorting order. Those that sort below its world (a negative order: a sky
    // behind the play area) are its backdrop and go first, under everything it sees; the rest go over it.
    Scratch& scratch = TheScratch();
    std::vector<Canvas*>& canvases = scratch.canvases;
    FindObjectsOfType(canvases);
    std::erase_if(canvases, [this](Canvas* c) {
      return !c->IsActiveAndEnabled() || !c->IsRootCanvas() || c->IsScreenSpaceOverlay() || c->EventCamera() != &m_camera ||
             !Sees(c->Object());
    });
    SortCanvases(canvases);
    const auto firstOver = std::find_if(canvases.begin(), canvases.end(), [](Canvas* c) { return c->sortingOrder >= 0; });
    for (auto c = canvases.begin(); c != firstOver; ++c) RenderCanvas(**c, m_target, m_matrix, m_viewport);

    static std::vector<Drawable> items;  // kept with its capacity, as the scratch arrays are
    items.clear();
    const Vector3 eye = m_camera.GetTransform().Position();
    FindObjectsOfType(scratch.renderers);
    for (Renderer* r : scratch.renderers) {
      if (!r->IsActiveAndEnabled() || !Sees(r->Object())) continue;
      if (r->Object().GetComponentInParent<Canvas>()) continue;  // the canvas draws it, in its own space
      if (OutsideView(*r)) continue;
      const Vector3 d = r->GetBounds().center - eye;
      const bool blended = !dynamic_cast<MeshRenderer*>(r) || Blends(r->SharedMaterial().get());
      const float distance = Vector3::Dot(d, d);
      items.push_back({r, std::isnan(distance) ? INFINITY : distance, blended, items.size()});
    }
    // Opaque first (nearest first), then blended by sorting order and farthest first.
    std::sort(items.begin(), items.end(), [](const Drawable& a, const Drawable& b) {
      if (a.blended != b.blended) return !a.blended;
      if (!a.blended) {
        if (a.distance != b.distance) return a.distance < b.distance;
      } else if (a.renderer->sortingOrder != b.renderer->sortingOrder) {
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
      } else if (a.distance != b.distance) {
        return a.distance > b.distance;
      }
      return a.order < b.order;
    });
    for (const Drawable& item : items) DrawRenderer(*item.renderer, item.blended);
    FindObjectsOfType(scratch.texts);
    for (TextMesh* text : scratch.texts)
      if (text->IsActiveAndEnabled() && Sees(text->Object())) DrawTextMesh(*text);
    for (auto c = firstOver; c != canvases.end(); ++c) RenderCanvas(**c, m_target, m_matrix, m_viewport);
  }

  static void SortCanvases(std::vector<Canvas*>& canvases) {
    SortFew(canvases, [](Canvas* a, Canvas* b) {
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      return a->RenderOrder() < b->RenderOrder();
    });
  }

  static void RenderCanvas(Canvas& canvas, RenderTexture* target, const ClipMatrix& matrix, Rect viewport) {
    CanvasWalk walk{target, matrix, viewport};
    const Transform& root = canvas.GetTransform();
    walk.Visit(root, {}, root.Parent() ? PlacementKeyFromRoot(*root.Parent()) : MeshKey{}.h);
  }

 private:
  bool Sees(const SceneObject& o) const { return (m_camera.cullingMask & (1 << o.Layer())) != 0; }

  // Whether a mesh lies wholly outside the camera's view: every corner of its bounds beyond one side of
  // the clip volume, under the very matrix it would be drawn with, so it would give no pixel. (A mesh
  // moved by blend shapes may leave its bounds, and is always drawn.)
  bool OutsideView(const Renderer& r) const {
    const auto* mesh = dynamic_cast<const MeshRenderer*>(&r);
    if (!mesh || mesh->HasBlendShapeWeights()) return false;
    const Bounds b = r.GetBounds();
    const Vector3 lo = b.Min(), hi = b.Max();
    const float* m = m_matrix.m;
    int outside = 0x3f;  // the sides of the clip volume every corner so far is beyond
    for (int i = 0; i < 8 && outside; ++i) {
      const Vector3 p(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
      const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
      const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14], w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
      outside &= (x < -w ? 1 : 0) | (x > w ? 2 : 0) | (y < -w ? 4 : 0) | (y > w ? 8 : 0) | (z < -w ? 16 : 0) | (z > w ? 32 : 0);
    }
    return outside != 0;
  }

  // Whether every triangle of an opaque mesh turned away from the camera is hidden behind one turned
  // toward it, so that skipping them changes no pixel: a closed mesh, not mirrored (which would turn its
  // triangles round), wholly in front of the near plane (which would otherwise cut it open and show its
  // inside), the camera outside it. A mesh moved by blend shapes may leave its bounds, and keeps them.
  bool BackHidden(const MeshRenderer& r, const Mesh& mesh) const {
    if (!mesh.closed || r.HasBlendShapeWeights()) return false;
    float sign = 1;
    for (const Transform* t = &r.GetTransform(); t; t = t->Parent()) {
      const Vector3 s = t->LocalScale();
      sign *= s.x * s.y * s.z;
      if (!(sign != 0)) return false;
      sign = sign > 0 ? 1.0f : -1.0f;
    }
    if (sign < 0) return false;
    const Bounds b = r.GetBounds();
    const Vector3 lo = b.Min(), hi = b.Max();
    const float* m = m_matrix.m;
    for (int i = 0; i < 8; ++i) {
      const Vector3 p(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
      const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14], w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
      if (!(w > 0 && z > -w)) return false;
    }
    return true;
  }

  void Submit(std::vector<RenderVertex>& vertices, std::vector<uint32_t>& indices, const Renderer& r,
              const Texture* texture, bool depthWrite, const Material* fallback = nullptr, bool cullBack = false) {
    DrawCall call;
    call.vertices = vertices;
    call.indices = indices;
    call.viewProjection = m_matrix;
    std::shared_ptr<Material> material = r.SharedMaterial();
    call.material = material ? material.get() : fallback;
    call.properties = r.PropertyBlock().IsEmpty() ? nullptr : &r.PropertyBlock();
    call.mainTexture = texture;
    call.depthTest = true;
    call.depthWrite = depthWrite;
    call.cullBack = cullBack;
    call.viewport = m_viewport;
    RenderDevice::Get().Draw(m_target, call);
  }

  void DrawRenderer(Renderer& r, bool blended) {
    std::vector<RenderVertex>& vertices = TheScratch().vertices;
    std::vector<uint32_t>& indices = TheScratch().indices;
    vertices.clear();
    indices.clear();
    const Transform& t = r.GetTransform();
    if (auto* mr = dynamic_cast<MeshRenderer*>(&r)) {
      auto* filter = mr->GetComponent<MeshFilter>();
      const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
      if (!mesh || !mesh->IsValid()) return;
      MeshVertices(*mesh, t, vertices, mr);
      for (int index : mesh->triangles) indices.push_back(static_cast<uint32_t>(index));
      static const Material standard("Standard");
      Submit(vertices, indices, r, nullptr, !blended, &standard, !blended && BackHidden(*mr, *mesh));
    } else if (auto* sr = dynamic_cast<SpriteRenderer*>(&r)) {
      if (!sr->sprite || !sr->sprite->GetTexture()) return;
      const Bounds b = sr->drawMode == SpriteDrawMode::Simple ? sr->sprite->GetBounds()
                                                               : Bounds(Vector3::Zero(), Vector3(sr->size.x, sr->size.y, 0));
      auto uv = sr->sprite->UV();
      Vector3 lo = b.Min(), hi = b.Max();
      // Flipping mirrors the corners about the pivot, so each keeps its texture coordinate.
      if (sr->flipX) lo.x = -lo.x, hi.x = -hi.x;
      if (sr->flipY) lo.y = -lo.y, hi.y = -hi.y;
      const Vector3 corners[4] = {{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}};
      for (int i = 0; i < 4; ++i)
        vertices.push_back({t.TransformPoint(corners[i]), Rotate(t, {0, 0, -1}), uv[static_cast<size_t>(i)], sr->color});
      indices.insert(indices.end(), {0, 1, 2, 0, 2, 3});
      static const Material sprites("Sprites/Default");
      Submit(vertices, indices, r, sr->sprite->GetTexture().get(), false, &sprites);
    } else if (auto* lr = dynamic_cast<LineRenderer*>(&r)) {
      BuildLine(*lr, vertices, indices);
      static const Material lines("Sprites/Default");
      Submit(vertices, indices, r, nullptr, false, &lines);
    }
  }

  void DrawTextMesh(const TextMesh& mesh) {
    TextSettings settings;
    settings.font = mesh.font;
    settings.fontSize = std::max(1, static_cast<int>(std::lround(mesh.fontSize)));
    settings.alignment = TextAnchor::MiddleCenter;
    settings.wrap = false;
    settings.truncate = false;
    settings.rightToLeft = mesh.isRightToLeftText;
    settings.rect = Rect(-1e5f, -1e5f, 2e5f, 2e5f);
    const auto laidOut = TextLayout::Cached(mesh.text, settings);  // kept: not shaped again every frame
    const TextBlock& block = *laidOut;
    if (block.glyphs.empty()) return;
    const float k = mesh.characterSize / 10.0f;
    const Transform& t = mesh.GetTransform();
    std::vector<RenderVertex>& vertices = TheScratch().vertices;
    std::vector<uint32_t>& indices = TheScratch().indices;
    vertices.clear();
    indices.clear();
    for (const GlyphQuad& g : block.glyphs) {
      const Rect& p = g.position;
      const Vector3 corners[4] = {{p.xMin() * k, p.yMin() * k, 0}, {p.xMin() * k, p.yMax() * k, 0},
                                  {p.xMax() * k, p.yMax() * k, 0}, {p.xMax() * k, p.yMin() * k, 0}};
      const Vector2 uvs[4] = {{g.uv.xMin(), g.uv.yMin()}, {g.uv.xMin(), g.uv.yMax()}, {g.uv.xMax(), g.uv.yMax()},
                              {g.uv.xMax(), g.uv.yMin()}};
      const auto first = static_cast<uint32_t>(vertices.size());
      for (int i = 0; i < 4; ++i) vertices.push_back({t.TransformPoint(corners[i]), {0, 0, -1}, uvs[i], mesh.color});
      indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    DrawCall call;
    call.vertices = vertices;
    call.indices = indices;
    call.viewProjection = m_matrix;
    static const Material text("Text");
    call.material = mesh.material ? mesh.material.get() : &text;
    call.mainTexture = &TextLayout::Atlas();
    call.depthTest = true;
    call.viewport = m_viewport;
    RenderDevice::Get().Draw(m_target, call);
  }

  // One strip of the interpolated width, turned to face the camera. Consecutive segments share their
  // joint's two vertices, set out along the mitre of the two segments' sides (at most twice the half
  // width, so a sharp turn does not spike), so a bend shows no gap and no overlap.
  void BuildLine(const LineRenderer& line, std::vector<RenderVertex>& vertices, std::vector<uint32_t>& indices) {
    std::vector<Vector3>& points = TheScratch().points;
    points.clear();
    for (const Vector3& p : line.WorldPositions())  // repeated points make no segment
      if (points.empty() || Vector3::Distance(points.back(), p) > 1e-6f) points.push_back(p);
    if (points.size() < 2) return;
    const bool closed = line.loop && points.size() > 2;
    if (closed) points.push_back(points.front());
    const size_t segments = points.size() - 1;
    const Transform& eye = m_camera.GetTransform();
    // Each segment's unit side, facing the camera (zero where it is seen end on).
    std::vector<Vector3>& sides = TheScratch().sides;
    sides.assign(segments, Vector3::Zero());
    for (size_t i = 0; i < segments; ++i) {
      const Vector3 a = points[i], b = points[i + 1];
      const Vector3 toEye = m_camera.orthographic ? eye.Forward() : (a + b) * 0.5f - eye.Position();
      const Vector3 side = Vector3::Cross(b - a, toEye);
      const float len = std::sqrt(Vector3::Dot(side, side));
      sides[i] = len < 1e-7f ? Vector3::Zero() : side * (1.0f / len);
    }
    auto joint = [](Vector3 before, Vector3 after) {
      if (Vector3::Dot(before, before) == 0) return after;
      if (Vector3::Dot(after, after) == 0) return before;
      Vector3 m = before + after;
      const float len = std::sqrt(Vector3::Dot(m, m));
      if (len < 1e-4f) return after;  // a turn right back: no mitre
      m = m * (1.0f / len);
      return m * (1.0f / std::max(Vector3::Dot(m, after), 0.5f));
    };
    for (size_t i = 0; i <= segments; ++i) {
      Vector3 side;
      if (i == 0) side = closed ? joint(sides[segments - 1], sides[0]) : sides[0];
      else if (i == segments) side = closed ? joint(sides[segments - 1], sides[0]) : sides[segments - 1];
      else side = joint(sides[i - 1], sides[i]);
      const float t = static_cast<float>(i) / static_cast<float>(segments);
      const float w = Mathf::Lerp(line.startWidth, line.endWidth, t) * 0.5f;
      const Color c = Color::Lerp(line.startColor, line.endColor, t);
      vertices.push_back({points[i] - side * w, {0, 0, -1}, {t, 0}, c});
      vertices.push_back({points[i] + side * w, {0, 0, -1}, {t, 1}, c});
    }
    for (uint32_t i = 0; i < segments; ++i) {
      const uint32_t a = 2 * i, b = 2 * i + 2;
      indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  }

  // The UI tree in sibling order. A mask whose shape is a rectangle of whole pixels on the target clips by
  // the scissor rectangle; any other shape nests through the stencil buffer.
  struct CanvasWalk {
    RenderTexture* target;
    ClipMatrix matrix;
    Rect viewport;

    // What clips a draw: the stencil count it must match (0: none) and a scissor rectangle.
    struct Clip {
      int stencil = 0;
      bool scissored = false;
      Rect scissor;
    };

    // The graphic's mesh in world space: the one kept, or made again when what it is made from changed.
    static const PlacedMesh& Build(const Graphic& g, uint64_t placement) {
      std::unique_ptr<Graphic::Kept>& kept = g.KeptMesh();
      if (!kept) kept = std::make_unique<PlacedMesh>();
      auto& placed = static_cast<PlacedMesh&>(*kept);
      MeshKey key;
      key.h = placement;
      const bool keyed = GraphicMesh::Key(g, key);
      if (keyed && placed.valid && placed.key == key.h) return placed;
      VertexHelper& vh = TheScratch().vh;
      GraphicMesh::Build(g, vh);
      const Transform& t = g.GetTransform();
      placed.vertices.clear();
      placed.indices.clear();
      for (const UIVertex& v : vh.Vertices())
        placed.vertices.push_back({t.TransformPoint(v.position), {0, 0, -1}, v.uv0, v.color});
      for (int i : vh.Indices()) placed.indices.push_back(static_cast<uint32_t>(i));
      placed.key = key.h;
      placed.valid = keyed;
      return placed;
    }

    // `parentPlacement`: the placement key of the node's parent (PlacementKey).
    void Visit(const Transform& node, const Clip& clip, uint64_t parentPlacement) {
      const SceneObject& o = node.Object();
      if (!o.ActiveInHierarchy()) return;
      if (auto* nested = o.GetComponent<Canvas>(); nested && !nested->Enabled()) return;
      const Graphic* graphic = o.GetComponent<Graphic>();
      if (graphic && !graphic->IsActiveAndEnabled()) graphic = nullptr;
      const Mask* mask = o.GetComponent<Mask>();
      if (mask && !mask->IsActiveAndEnabled()) mask = nullptr;
      const RectMask2D* rectMask = o.GetComponent<RectMask2D>();
      if (rectMask && !rectMask->IsActiveAndEnabled()) rectMask = nullptr;

      const uint64_t placement = PlacementKey(parentPlacement, node);
      std::span<const RenderVertex> vertices;
      std::span<const uint32_t> indices;
      if (graphic) {
        const PlacedMesh& mesh = Build(*graphic, placement);
        vertices = mesh.vertices;
        indices = mesh.indices;
      }
      const StencilMode inside = clip.stencil > 0 ? StencilMode::Test : StencilMode::Off;
      if (const auto* meshRenderer = o.GetComponent<MeshRenderer>(); meshRenderer && meshRenderer->IsActiveAndEnabled())
        DrawMesh(*meshRenderer, inside, clip);

      // The shape that clips the children: a mask's graphic, or a 2D rect mask's padded rectangle.
      std::span<const RenderVertex> clipVertices;
      std::span<const uint32_t> clipIndices;
      RenderVertex rectCorners[4];
      static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
      bool clips = false;
      const bool showsMask = mask && mask->showMaskGraphic;
      if (mask && graphic) {
        clipVertices = vertices;
        clipIndices = indices;
        clips = true;
      } else if (rectMask) {
        if (auto* rt = dynamic_cast<const RectTransform*>(&node)) {
          Rect r = rt->GetRect();
          const Vector4 p = rectMask->padding;
          r = Rect(r.x + p.x, r.y + p.y, std::max(0.0f, r.width - p.x - p.z), std::max(0.0f, r.height - p.y - p.w));
          const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0},
                                      {r.xMax(), r.yMin(), 0}};
          for (int i = 0; i < 4; ++i) rectCorners[i] = {node.TransformPoint(corners[i]), {0, 0, -1}, {}, Color::White()};
          clipVertices = rectCorners;
          clipIndices = kQuad;
          clips = true;
          if (graphic) Draw(graphic, vertices, indices, inside, clip, true);
        }
      } else if (graphic) {
        Draw(graphic, vertices, indices, inside, clip, true);
      }

      if (clips) {
        const int width = target ? target->Width() : Screen::Width(), height = target ? target->Height() : Screen::Height();
        if (const std::optional<Rect> pixels = PixelRectangle(clipVertices, clipIndices, matrix, viewport, width, height)) {
          // The same pixels as the stencil would pass, without filling and testing it.
          if (showsMask) Draw(graphic, clipVertices, clipIndices, inside, clip, true);
          Clip within = clip;
          within.scissor = clip.scissored ? clip.scissor.Intersection(*pixels) : *pixels;
          within.scissored = true;
          for (Transform* child : node.Children()) Visit(*child, within, placement);
          return;
        }
        Clip within = clip;
        within.stencil = clip.stencil + 1;
        Draw(graphic, clipVertices, clipIndices, StencilMode::Increment, within, showsMask);
        for (Transform* child : node.Children()) Visit(*child, within, placement);
        Draw(graphic, clipVertices, clipIndices, StencilMode::Decrement, within, false);
        return;
      }
      for (Transform* child : node.Children()) Visit(*child, clip, placement);
    }

    static void ApplyClip(DrawCall& call, StencilMode mode, const Clip& clip) {
      call.stencil = mode;
      call.stencilRef = clip.stencil;
      call.scissorTest = clip.scissored;
      call.scissor = clip.scissor;
    }

    // A mesh under a canvas (a 3D figure on a screen) is drawn in the canvas's space, in hierarchy order
    // with the graphics; the canvas has no depth, so its triangles are drawn from the farthest (largest
    // z, into the screen) to the nearest.
    void DrawMesh(const MeshRenderer& renderer, StencilMode mode, const Clip& clip) {
      const auto* filter = renderer.GetComponent<MeshFilter>();
      const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
      if (!mesh || !mesh->IsValid()) return;
      const Transform& t = renderer.GetTransform();
      Scratch& scratch = TheScratch();
      std::vector<RenderVertex>& vertices = scratch.vertices;
      vertices.clear();
      MeshVertices(*mesh, t, vertices, &renderer);
      std::vector<DepthTriangle>& triangles = scratch.triangles;
      triangles.clear();
      for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
        const std::array<uint32_t, 3> tri{static_cast<uint32_t>(mesh->triangles[i]), static_cast<uint32_t>(mesh->triangles[i + 1]),
                                          static_cast<uint32_t>(mesh->triangles[i + 2])};
        if (tri[0] >= vertices.size() || tri[1] >= vertices.size() || tri[2] >= vertices.size()) continue;
        const float depth = vertices[tri[0]].position.z + vertices[tri[1]].position.z + vertices[tri[2]].position.z;
        triangles.push_back({std::isnan(depth) ? -INFINITY : depth, static_cast<uint32_t>(triangles.size()), tri});
      }
      // Farthest first; triangles at one depth in the mesh's order.
      std::sort(triangles.begin(), triangles.end(), [](const DepthTriangle& a, const DepthTriangle& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
      });
      std::vector<uint32_t>& indices = scratch.indices;
      indices.clear();
      for (const DepthTriangle& tri : triangles) indices.insert(indices.end(), tri.corners.begin(), tri.corners.end());
      DrawCall call;
      call.vertices = vertices;
      call.indices = indices;
      call.viewProjection = matrix;
      static const Material standard("Standard");
      std::shared_ptr<Material> material = renderer.SharedMaterial();
      call.material = material ? material.get() : &standard;
      call.properties = renderer.PropertyBlock().IsEmpty() ? nullptr : &renderer.PropertyBlock();
      ApplyClip(call, mode, clip);
      call.viewport = viewport;
      RenderDevice::Get().Draw(target, call);
    }

    void Draw(const Graphic* g, std::span<const RenderVertex> vertices, std::span<const uint32_t> indices,
              StencilMode mode, const Clip& clip, bool colorWrite) {
      if (vertices.empty()) return;
      DrawCall call;
      call.vertices = vertices;
      call.indices = indices;
      call.viewProjection = matrix;
      static const Material ui("UI/Default");
      call.material = g && g->material ? g->material.get() : &ui;
      call.mainTexture = g ? g->MainTexture() : nullptr;
      ApplyClip(call, mode, clip);
      call.colorWrite = colorWrite;
      call.viewport = viewport;
      RenderDevice::Get().Draw(target, call);
    }
  };

  Camera& m_camera;
  RenderTexture* m_target;
  ClipMatrix m_matrix;
  Rect m_viewport;
};

}  // namespace

namespace RenderPipeline {

void RenderCamera(Camera& camera) {
  if (!RenderDevice::Available()) return;
  CameraPass(camera).Run();
}

void RenderCanvas(Canvas& canvas, RenderTexture* target) {
  if (!RenderDevice::Available()) return;
  canvas.UpdateLayout();
  if (canvas.IsScreenSpaceOverlay()) {
    const float w = target ? static_cast<float>(target->Width()) : static_cast<float>(Screen::Width());
    const float h = target ? static_cast<float>(target->Height()) : static_cast<float>(Screen::Height());
    CameraPass::RenderCanvas(canvas, target, GL::OrthoMatrix(0, w, 0, h), Rect(0, 0, w, h));
  } else if (Camera* camera = canvas.EventCamera()) {
    CameraPass::RenderCanvas(canvas, target, CameraMatrix(*camera), camera->PixelRect());
  }
}

void RenderFrame(bool present) {
  if (!RenderDevice::Available()) return;
  Renderer::UpdateVisibility();
  Canvas::ForceUpdateCanvases();
  RenderDevice& device = RenderDevice::Get();
  // The screen's draws wait until the frame is complete (see RenderDevice::BeginFrame).
  struct FrameScope {
    RenderDevice& device;
    explicit FrameScope(RenderDevice& d) : device(d) { device.BeginFrame(); }
    ~FrameScope() { device.EndFrame(); }
  } frame(device);
  Scratch& scratch = TheScratch();
  std::vector<Camera*>& cameras = scratch.cameras;
  Camera::AllCameras(cameras);
  // Without a camera drawing to it, the screen starts black.
  const bool screenCleared = std::any_of(cameras.begin(), cameras.end(), [](Camera* c) { return !c->targetTexture; });
  if (!screenCleared) device.Clear(nullptr, true, true, Color::Black(), Rect());
  for (Camera* camera : cameras) CameraPass(*camera).Run();
  std::vector<Canvas*>& overlays = scratch.overlays;
  FindObjectsOfType(overlays);
  std::erase_if(overlays, [](Canvas* c) { return !c->IsActiveAndEnabled() || !c->IsRootCanvas() || !c->IsScreenSpaceOverlay(); });
  CameraPass::SortCanvases(overlays);
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  for (Canvas* c : overlays) CameraPass::RenderCanvas(*c, nullptr, GL::OrthoMatrix(0, w, 0, h), Rect(0, 0, w, h));
  if (present) device.Present();
}

}  // namespace RenderPipeline
}  // namespace engine
