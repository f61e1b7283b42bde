/*
 * Keeps the current projection and a stack of saved ones in the engine's state. Loading a matrix
 * only records it; CurrentMatrix gives the one to draw with, and works out the pixel matrix at
 * that moment when none is loaded. Clear goes to the render device, or to the active texture's own
 * pixels without one.
 */
#include "engine/render/GL.h"

#include <optional>
#include <vector>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/images/RenderTexture.h"

namespace engine {
namespace {

struct MatrixState {
  // Unset: pixels of whatever target is drawn into.
  std::optional<ClipMatrix> loaded;
  std::vector<std::optional<ClipMatrix>> stack;
};

MatrixState& M() { return EngineState<MatrixState>(); }

}  // namespace

ClipMatrix GL::OrthoMatrix(float left, float right, float bottom, float top) {
  ClipMatrix c;
  float* m = c.m;
  // Elements 12 and 13 hold the translation, as GL's column order has it. For 0 to 800, m[0] is
  // 0.0025 and m[12] is -1, so x = 400 lands on 0. Opposite edges must differ, or this divides by
  // zero.
  m[0] = 2.0f / (right - left);
  m[5] = 2.0f / (top - bottom);
  m[10] = 0.0f;  // flat: quads and UI at any z are drawn, in order
  m[12] = -(right + left) / (right - left);
  m[13] = -(top + bottom) / (top - bottom);
  return c;
}

ClipMatrix GL::CurrentMatrix(const RenderTexture* target) {
  if (M().loaded) return *M().loaded;
  float w = target ? static_cast<float>(target->Width()) : static_cast<float>(Screen::Width());
  float h = target ? static_cast<float>(target->Height()) : static_cast<float>(Screen::Height());
  return OrthoMatrix(0, w, 0, h);
}

// An unset matrix is saved as unset, so popping it brings back pixels of the target then in use.
void GL::PushMatrix() { M().stack.push_back(M().loaded); }

void GL::PopMatrix() {
  if (M().stack.empty()) return;
  M().loaded = M().stack.back();
  M().stack.pop_back();
}

void GL::LoadPixelMatrix() { M().loaded.reset(); }

void GL::LoadPixelMatrix(float left, float right, float bottom, float top) {
  M().loaded = OrthoMatrix(left, right, bottom, top);
}

void GL::LoadOrtho() { M().loaded = OrthoMatrix(0, 1, 0, 1); }

void GL::Clear(bool clearDepth, bool clearColor, Color backgroundColor, float /*depth*/) {
  RenderTexture* target = RenderTexture::Active();
  if (RenderDevice::Available()) {
    RenderDevice::Get().Clear(target, clearDepth, clearColor, backgroundColor, Rect());
  } else if (target && clearColor) {
    target->Clear(Color32(backgroundColor));
  }
}

void GL::Reset() {
  M().loaded.reset();
  M().stack.clear();
}

}  // namespace engine
