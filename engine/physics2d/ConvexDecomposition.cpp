/*
 * Cuts an outline into triangles by ear clipping and then glues them back together.
 * DecomposeConvex first runs Clean, turns the points counter-clockwise, and returns at once when
 * the result is already convex and small enough. Otherwise it cuts ears off a ring of indices,
 * then tries Join and PieceConvex on pairs of pieces until no two can be fused. Pieces hold
 * indices into the cleaned points, so shared edges are matched by index and not by comparing
 * coordinates; they become coordinates only at the end.
 */
#include "engine/physics2d/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. For (0,0), (1,0), (0,1) it gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Strictly inside, or on an edge, of the counter-clockwise triangle abc.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

std::vector<Vector2> Clean(const std::vector<Vector2>& in, float weld) {
  std::vector<Vector2> pts;
  const float weld2 = weld * weld;
  for (Vector2 p : in) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // Compared with the last kept point alone, so an outline that touches itself further on keeps
    // both points.
    if (!pts.empty() && (p - pts.back()).SqrMagnitude() < weld2) continue;
    pts.push_back(p);
  }
  while (pts.size() > 1 && (pts.front() - pts.back()).SqrMagnitude() < weld2) pts.pop_back();
  // Drop points on a straight run (and spikes that double back on themselves).
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      Vector2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
      const float len = (c - a).Magnitude() + (b - a).Magnitude();
      // The tolerance grows with the square of the lengths, as the cross product does, so that
      // rounding on a large outline still counts as straight. For short runs it stays at 1e-6.
      if (std::fabs(Cross(a, b, c)) <= 1e-6f * std::max(1.0f, len * len)) {
        pts.erase(pts.begin() + static_cast<long>(i));
        changed = true;
        // At i = 0 this wraps round and the loop's ++i brings it back to 0, so the point that slid
        // into the gap is looked at next.
        --i;
      }
    }
  }
  return pts;
}

using Piece = std::vector<int>;  // indices into the cleaned outline, counter-clockwise

bool PieceConvex(const Piece& piece, const std::vector<Vector2>& pts) {
  const size_t n = piece.size();
  for (size_t i = 0; i < n; ++i) {
    if (Cross(pts[piece[i]], pts[piece[(i + 1) % n]], pts[piece[(i + 2) % n]]) < -1e-7f) return false;
  }
  return true;
}

// Joins two pieces sharing the edge a->b of the first (b->a of the second), or returns an empty piece.
Piece Join(const Piece& p, const Piece& q, int maxVertices) {
  const size_t n = p.size(), m = q.size();
  // The two shared corners count once: two triangles make 3 + 3 - 2 = 4 corners.
  if (static_cast<int>(n + m - 2) > maxVertices) return {};
  for (size_t i = 0; i < n; ++i) {
    const int a = p[i], b = p[(i + 1) % n];
    for (size_t j = 0; j < m; ++j) {
      // Both pieces wind the same way, so a shared edge runs in opposite directions in them.
      if (q[j] != b || q[(j + 1) % m] != a) continue;
      Piece out;
      // p from b around to a, then q from after a around to before b.
      for (size_t k = 0; k < n; ++k) out.push_back(p[(i + 1 + k) % n]);
      // Starts at 2 because q[j] and the one after it are b and a, which p has already supplied.
      for (size_t k = 2; k < m; ++k) out.push_back(q[(j + k) % m]);
      return out;
    }
  }
  return {};
}

}  // namespace

float SignedArea2(const std::vector<Vector2>& outline) {
  float a = 0;
  for (size_t i = 0, n = outline.size(); i < n; ++i) {
    const Vector2 p = outline[i], q = outline[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

bool IsConvex(const std::vector<Vector2>& outline) {
  const size_t n = outline.size();
  if (n < 3) return false;
  // Lets the test work for either winding: a clockwise outline has its turns negated.
  const float sign = SignedArea2(outline) >= 0 ? 1.0f : -1.0f;
  for (size_t i = 0; i < n; ++i) {
    if (sign * Cross(outline[i], outline[(i + 1) % n], outline[(i + 2) % n]) < -1e-7f) return false;
  }
  return true;
}

std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<Vector2>& outline, int maxVertices, float weld) {
  maxVertices = std::max(3, maxVertices);
  std::vector<Vector2> pts = Clean(outline, weld);
  std::vector<std::vector<Vector2>> result;
  if (pts.size() < 3) return result;
  const float area2 = SignedArea2(pts);
  if (std::fabs(area2) < 1e-8f) return result;
  // From here on a positive cross product means a convex corner.
  if (area2 < 0) std::reverse(pts.begin(), pts.end());
  if (static_cast<int>(pts.size()) <= maxVertices && IsConvex(pts)) {
    result.push_back(pts);
    return result;
  }

  // Ear clipping.
  std::vector<Piece> pieces;
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  while (ring.size() > 3) {
    const size_t n = ring.size();
    size_t ear = n;
    for (size_t i = 0; i < n && ear == n; ++i) {
      const int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      if (Cross(pts[a], pts[b], pts[c]) <= 0) continue;
      bool empty = true;
      for (size_t k = 0; k < n && empty; ++k) {
        const int v = ring[k];
        if (v == a || v == b || v == c) continue;
        // A corner at the same place under another index, as where an outline touches itself,
        // would otherwise block the ear.
        if (pts[v] == pts[a] || pts[v] == pts[b] || pts[v] == pts[c]) continue;
        if (InTriangle(pts[v], pts[a], pts[b], pts[c])) empty = false;
      }
      if (empty) ear = i;
    }
    if (ear == n) {
      // A crossing outline has no clean ear: take its flattest convex corner, or else drop one.
      float best = -1;
      for (size_t i = 0; i < n; ++i) {
        const float c = Cross(pts[ring[(i + n - 1) % n]], pts[ring[i]], pts[ring[(i + 1) % n]]);
        if (c > 0 && (best < 0 || c < best)) {
          best = c;
          ear = i;
        }
      }
      if (ear == n) {
        ring.erase(ring.begin());
        continue;
      }
    }
    pieces.push_back({ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
    ring.erase(ring.begin() + static_cast<long>(ear));
  }
  if (ring.size() == 3 && Cross(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 0) pieces.push_back(ring);

  // Merge neighbours while the union stays convex.
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
      for (size_t j = i + 1; j < pieces.size(); ++j) {
        Piece joined = Join(pieces[i], pieces[j], maxVertices);
        if (joined.empty() || !PieceConvex(joined, pts)) continue;
        pieces[i] = std::move(joined);
        pieces.erase(pieces.begin() + static_cast<long>(j));
        merged = true;
        j = i;  // the grown piece may now join ones already passed
      }
    }
  }

  for (const Piece& piece : pieces) {
    std::vector<Vector2> poly;
    for (int v : piece) poly.push_back(pts[v]);
    if (SignedArea2(poly) > 1e-8f) result.push_back(std::move(poly));
  }
  return result;
}

}  // namespace engine
