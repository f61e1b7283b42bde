/*
 * Picks a board's piece size from its piece count, and projects a world box onto the screen
 * through two opposite corners.
 */
#include "storygames/jigsaw/JigsawPuzzleUtilities.h"

#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"

namespace vta::JigsawPuzzleUtilities {

float GetPieceSize(int columns, int rows) {
  const int n = columns * rows;
  if (n < 10) return 1.3f;
  if (n < 16) return 1.5f;
  if (n <= 25) return 1.15f;
  return 0.9f;
}

engine::Rect BoundsToScreenRect(const engine::Bounds& box) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return {};
  const engine::Vector3 first = camera->WorldToScreenPoint({box.Min().x, box.Max().y, box.center.z});
  const engine::Vector3 second = camera->WorldToScreenPoint({box.Max().x, box.Min().y, box.center.z});
  // Projected y grows upwards, so it is flipped here: on a screen 1000 pixels high, corners at y
  // 700 and 400 give a top of 300 and a height of 300.
  return engine::Rect(first.x, static_cast<float>(engine::Screen::Height()) - first.y, second.x - first.x,
                      first.y - second.y);
}

}  // namespace vta::JigsawPuzzleUtilities
