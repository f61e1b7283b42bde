#pragma once
// Immediate-mode drawing state: the matrix that Graphics::DrawTexture draws under, with a stack, and a
// clear of the active target.
//
// With nothing loaded, quads are given in pixels of the active target (the screen when none is active),
// origin bottom-left. LoadPixelMatrix spans the target's pixels, or any rectangle; LoadOrtho spans 0..1.

#include "engine/math/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class GL {
 public:
  static void PushMatrix();
  static void PopMatrix();
  // Pixels of the active target.
  static void LoadPixelMatrix();
  static void LoadPixelMatrix(float left, float right, float bottom, float top);
  static void LoadOrtho();
  // Clears the active target (the screen when none).
  static void Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth = 1.0f);

  // An orthographic projection of the rectangle [left, right] x [bottom, top]; z is flattened, so nothing
  // is clipped by depth.
  static ClipMatrix OrthoMatrix(float left, float right, float bottom, float top);
  // The matrix in force for a draw into `target`.
  static ClipMatrix CurrentMatrix(const RenderTexture* target);
  // Drops the loaded matrix and the stack (between tests).
  static void Reset();
};

}  // namespace engine
