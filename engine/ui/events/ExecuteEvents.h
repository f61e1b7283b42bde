#pragma once
// Sending an event to the handlers on an object, or to the nearest object up the hierarchy that has one.
//
//   ExecuteEvents::Execute<IPointerClickHandler>(object, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });

#include <vector>

#include "engine/core/SceneObject.h"

namespace engine::ExecuteEvents {

// The active and enabled components of `object` implementing Handler.
template <class Handler>
std::vector<Ref<Component>> Handlers(const SceneObject* object) {
  std::vector<Ref<Component>> out;
  if (!object || !object->IsAlive() || object->IsDestroying() || !object->ActiveInHierarchy()) return out;
  for (auto& c : object->Components()) {
    if (!c->IsAlive() || !c->Enabled()) continue;
    if (dynamic_cast<Handler*>(c.get())) out.emplace_back(c.get());
  }
  return out;
}

template <class Handler>
bool CanHandle(const SceneObject* object) {
  return !Handlers<Handler>(object).empty();
}

// Calls `fn` on each handler of `object`; true when there was one. A handler destroyed or disabled by an
// earlier one is skipped.
template <class Handler, class F>
bool Execute(SceneObject* object, F&& fn) {
  auto handlers = Handlers<Handler>(object);
  for (auto& ref : handlers) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    fn(*dynamic_cast<Handler*>(c));
  }
  return !handlers.empty();
}

// The object itself or its nearest ancestor that handles Handler, or nullptr.
template <class Handler>
SceneObject* GetEventHandler(SceneObject* object) {
  for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
    if (CanHandle<Handler>(&t->Object())) return &t->Object();
  return nullptr;
}

// Sends to the first object from `root` upwards that handles Handler; returns it, or nullptr.
template <class Handler, class F>
SceneObject* ExecuteHierarchy(SceneObject* root, F&& fn) {
  SceneObject* target = GetEventHandler<Handler>(root);
  if (target) Execute<Handler>(target, fn);
  return target;
}

}  // namespace engine::ExecuteEvents
