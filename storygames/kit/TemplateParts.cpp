#include "storygames/kit/TemplateParts.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace vta::TemplateParts {

engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
  return engine::SceneObject::Create(name, &parent.GetTransform());
}

engine::RectTransform* UiChild(engine::SceneObject& parent, const char* name) {
  return Child(parent, name)->AddComponent<engine::RectTransform>();
}

}  // namespace vta::TemplateParts
