#pragma once
// A 4 x 4 matrix of four columns; column 3 holds the translation of a transform matrix.

#include "engine/math/Math.h"

namespace engine {

struct Matrix4x4 {
  Vector4 columns[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 Identity() { return {}; }
  // Translation, then rotation, then scale, as a transform places its children.
  static Matrix4x4 TRS(Vector3 position, const Quaternion& rotation, Vector3 scale) {
    Matrix4x4 m;
    const Vector3 x = rotation * Vector3{scale.x, 0, 0};
    const Vector3 y = rotation * Vector3{0, scale.y, 0};
    const Vector3 z = rotation * Vector3{0, 0, scale.z};
    m.columns[0] = {x.x, x.y, x.z, 0};
    m.columns[1] = {y.x, y.y, y.z, 0};
    m.columns[2] = {z.x, z.y, z.z, 0};
    m.columns[3] = {position.x, position.y, position.z, 1};
    return m;
  }
  Vector4 GetColumn(int index) const { return columns[index]; }
  void SetColumn(int index, Vector4 column) { columns[index] = column; }
  Vector3 MultiplyPoint3x4(Vector3 p) const {
    const Vector4 &a = columns[0], &b = columns[1], &c = columns[2], &t = columns[3];
    return {a.x * p.x + b.x * p.y + c.x * p.z + t.x, a.y * p.x + b.y * p.y + c.y * p.z + t.y,
            a.z * p.x + b.z * p.y + c.z * p.z + t.z};
  }
};

}  // namespace engine
