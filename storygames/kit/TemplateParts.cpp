/*
 * Builds the recurring pieces of the games' templates: plain children, UI children, the canvas and
 * the top-right label. UiChild builds on Child, and TopRightLabel on UiChild.
 */
#include "storygames/kit/TemplateParts.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"

namespace vta::TemplateParts {

engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
  return engine::SceneObject::Create(name, &parent.GetTransform());
}

engine::RectTransform* UiChild(engine::SceneObject& parent, const char* name) {
  return Child(parent, name)->AddComponent<engine::RectTransform>();
}

engine::Canvas* AddCanvas(engine::SceneObject& object, int order) {
  object.AddComponent<engine::RectTransform>();
  auto* canvas = object.AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->sortingOrder = order;
  object.AddComponent<engine::CanvasScaler>()->referenceResolution = {1920, 1080};
  object.AddComponent<engine::GraphicRaycaster>();
  return canvas;
}

engine::RectTransform* TopRightLabel(engine::SceneObject& parent, const char* name, float width, float height) {
  engine::RectTransform* label = UiChild(parent, name);
  // Anchor and pivot share the parent's top-right corner, so the negative offsets move the label
  // left and down, and a larger size grows it away from the corner. The 170 units clear a button
  // that reaches 20 + 128 = 148 units in, leaving a gap of 22.
  label->SetAnchors({1, 1}, {1, 1});
  label->SetPivot({1, 1});
  label->SetAnchoredPosition({-kBesideCornerButton, -40});
  label->SetSizeDelta({width, height});
  return label;
}

}  // namespace vta::TemplateParts
