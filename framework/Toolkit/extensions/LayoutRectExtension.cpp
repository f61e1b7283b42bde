/*
 * Stretches a UI rectangle over its parent, creates child rectangles, and measures a rectangle on
 * screen by projecting two opposite corners.
 */
#include "framework/Toolkit/extensions/LayoutRectExtension.h"

#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace vta {

void LayoutRectExtension::FitParent(engine::RectTransform& rect) {
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
}

engine::RectTransform* LayoutRectExtension::AddChild(engine::RectTransform& rect, const std::string& name) {
  engine::SceneObject* obj = engine::SceneObject::Create(name);
  auto* child = obj->AddComponent<engine::RectTransform>();
  child->SetParent(&rect, false);
  return child;
}

engine::Rect LayoutRectExtension::GetScreenRect(const engine::RectTransform& rect, const engine::Canvas& canvas) {
  auto corners = rect.GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
  // Stays null for an overlay canvas, so the projection below runs without a camera.
  const engine::Camera* camera = nullptr;
  if (canvas.renderMode == engine::RenderMode::ScreenSpaceCamera || canvas.renderMode == engine::RenderMode::WorldSpace)
    camera = canvas.worldCamera.Get();
  engine::Vector2 topLeft = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[1]);
  engine::Vector2 bottomRight = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[3]);
  float height = static_cast<float>(engine::Screen::Height());
  // The projected y grows upwards, so both are flipped before the subtraction, which makes the
  // height positive: on a screen 1080 high, a top at 900 and a bottom at 300 become 180 and 780, a
  // height of 600.
  topLeft.y = height - topLeft.y;
  bottomRight.y = height - bottomRight.y;
  return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

}  // namespace vta
