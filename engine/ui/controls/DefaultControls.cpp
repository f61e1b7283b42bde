/*
 * Assembles UI objects in steps that build on each other: CreateUIObject makes the object with its
 * rect transform, CreateRect sizes and places it, and CreateImage, CreateText and CreateButton add
 * the drawn components. CreateCanvas starts from CreateUIObject too, but with no parent.
 */
#include "engine/ui/controls/DefaultControls.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/GraphicRaycaster.h"

namespace engine::DefaultControls {

SceneObject* CreateUIObject(const std::string& name, Transform* parent) {
  SceneObject* obj = SceneObject::Create(name, parent);
  obj->AddComponent<RectTransform>();
  obj->SetLayer(5);  // the UI layer
  return obj;
}

Canvas* CreateCanvas(const std::string& name, int sortingOrder) {
  SceneObject* obj = CreateUIObject(name);
  auto* canvas = obj->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  obj->AddComponent<CanvasScaler>();
  obj->AddComponent<GraphicRaycaster>();
  // The layout is updated last, when the sorting order is set and the scaler is already on the
  // object.
  canvas->UpdateLayout();
  return canvas;
}

RectTransform* CreateRect(const std::string& name, Transform* parent, Vector2 size, Vector2 anchoredPosition) {
  SceneObject* obj = CreateUIObject(name, parent);
  // The unchecked cast relies on CreateUIObject having added a RectTransform as the object's
  // transform.
  auto* rt = static_cast<RectTransform*>(&obj->GetTransform());
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(anchoredPosition);
  return rt;
}

Image* CreateImage(const std::string& name, Transform* parent, Vector2 size, Vector2 anchoredPosition) {
  RectTransform* rt = CreateRect(name, parent, size, anchoredPosition);
  return rt->Object().AddComponent<Image>();
}

Button* CreateButton(const std::string& name, Transform* parent, Vector2 size, Vector2 anchoredPosition,
                     const std::string& label) {
  Image* image = CreateImage(name, parent, size, anchoredPosition);
  auto* button = image->Object().AddComponent<Button>();
  // The image's object carries the button as well, so the graphic it tints and the one that is
  // tapped are the same.
  button->targetGraphic = image;
  Text* text = CreateText("Text", &image->GetTransform(), label, size);
  text->alignment = TextAnchor::MiddleCenter;
  // The label lies over the image; as it is no raycast target, taps reach the image below it.
  text->raycastTarget = false;
  static_cast<RectTransform&>(text->GetTransform()).Stretch();
  return button;
}

Text* CreateText(const std::string& name, Transform* parent, const std::string& text, Vector2 size) {
  RectTransform* rt = CreateRect(name, parent, size);
  auto* t = rt->Object().AddComponent<Text>();
  t->text = text;
  t->color = Color(0.196f, 0.196f, 0.196f, 1);
  return t;
}

}  // namespace engine::DefaultControls
