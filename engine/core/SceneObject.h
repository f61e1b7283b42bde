#pragma once
// Scene objects, their components and transforms.
//
// A scene owns its objects; an object owns its components. Everything else holds Ref<T>. Lifecycle, as the
// frame loop calls it: Awake (when the component is added to an active object, or when its object first
// becomes active; inside a build scope, when the scope closes), OnEnable, Start (before the first Update),
// Update / FixedUpdate / LateUpdate each frame, OnDisable (also before destruction), OnDestroy.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class Collider;
struct Collision;

using InvokeId = int;

namespace detail {
void MoveSubtreeToScene(SceneObject& root, Scene* from, Scene* to);

// Counts what SceneStamp() follows. The scene is written on the engine's thread only, so a plain load and
// store keep it (relaxed: readers on other threads see a count, never a torn one).
inline std::atomic<uint64_t> g_sceneWrites{0};
inline void NoteSceneWrite() {
  g_sceneWrites.store(g_sceneWrites.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
}  // namespace detail

// Changes whenever any transform's local position, rotation or scale is set, any transform gets another
// parent, any object's layer is set or any object's components change (to any value, the same one too):
// what is worked out from these is still good while this stays the same.
inline uint64_t SceneStamp() { return detail::g_sceneWrites.load(std::memory_order_relaxed); }

namespace detail {
// The frame calls a component type makes its own; the frame loop makes only those (see FrameCallsOf).
enum FrameCall : uint8_t { kStart = 1, kFixedUpdate = 2, kUpdate = 4, kLateUpdate = 8, kAllFrameCalls = 15 };
}  // namespace detail

class Component : public Lifetime {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Object() const { return *m_object; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  // A disabled component gets no Update and no OnEnable; its routines are stopped.
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsAwake() const { return m_awake; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Frame tasks owned by this component. The first step runs at once; the task is stopped when the
  // component is disabled or destroyed, or its object deactivated. Starting on an inactive component
  // logs an error and returns an invalid handle.
  TaskHandle StartCoroutine(Routine routine);
  void StopCoroutine(TaskHandle& handle);
  void StopAllCoroutines();

  // Delayed calls owned by this component (cancelled when it is destroyed).
  InvokeId Invoke(std::function<void()> fn, float delay);
  InvokeId InvokeRepeating(std::function<void()> fn, float firstDelay, float rate);
  void CancelInvoke(InvokeId id);
  void CancelInvoke();
  bool IsInvoking() const;
  bool IsInvoking(InvokeId id) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnLowMemory() {}
  // The object's transform changed parent (for layout-aware components).
  virtual void OnTransformParentChanged() {}
  // A child joined or left the object's transform, or moved among its siblings.
  virtual void OnTransformChildrenChanged() {}
  // 3D trigger overlaps and contacts of the object's colliders, told after each physics step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend class Transform;

  SceneObject* m_object = nullptr;
  bool m_enabled = true;
  bool m_awake = false;
  bool m_enableCalled = false;  // OnEnable ran and OnDisable has not yet
  bool m_started = false;
  bool m_destroying = false;
  // The frame calls of its type (all of them unless its type was known when it was added).
  uint8_t m_frameCalls = detail::kAllFrameCalls;
  size_t m_engineIndex = static_cast<size_t>(-1);
  size_t m_framedIndex = static_cast<size_t>(-1);  // in the engine's list of components with frame calls
};

namespace detail {
// Whether T leaves the frame call F as Component has it (an override it hides from us counts as one).
#define VTA_KEEPS_FRAME_CALL(T, F) \
  requires { requires std::is_same_v<decltype(&T::F), void (Component::*)()>; }
// The frame calls T overrides, worked out when the type is compiled: a component that overrides none of
// Start, FixedUpdate, Update and LateUpdate is left out of the frame loop's walks.
template <class T>
constexpr uint8_t FrameCallsOf() {
  uint8_t calls = 0;
  if constexpr (!VTA_KEEPS_FRAME_CALL(T, Start)) calls |= kStart;
  if constexpr (!VTA_KEEPS_FRAME_CALL(T, FixedUpdate)) calls |= kFixedUpdate;
  if constexpr (!VTA_KEEPS_FRAME_CALL(T, Update)) calls |= kUpdate;
  if constexpr (!VTA_KEEPS_FRAME_CALL(T, LateUpdate)) calls |= kLateUpdate;
  return calls;
}
#undef VTA_KEEPS_FRAME_CALL
}  // namespace detail

// The children of a transform, in order, as a walk reads them. A child that leaves empties its slot (the
// slots are closed up, order kept, once half of them are empty or a child is asked for by position), so a
// child leaves in O(1) amortised time. A walk checks its place at every step: children that join or leave
// during a walk never make it read past the list (one that leaves is not met; closing the slots may make the
// walk pass over some). Converting to a vector takes a copy that later changes leave alone.
class ChildList {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Transform*;
    using difference_type = std::ptrdiff_t;
    using pointer = Transform* const*;
    using reference = Transform*;

    iterator() = default;
    Transform* operator*() const { return (*m_slots)[m_at]; }
    iterator& operator++() {
      ++m_at;
      SkipEmpty();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& o) const { return AtEnd() ? o.AtEnd() : !o.AtEnd() && m_at == o.m_at; }

   private:
    friend class ChildList;
    iterator(const std::vector<Transform*>* slots, size_t at) : m_slots(slots), m_at(at) { SkipEmpty(); }
    bool AtEnd() const { return !m_slots || m_at >= m_slots->size(); }
    void SkipEmpty() {
      while (!AtEnd() && !(*m_slots)[m_at]) ++m_at;
    }
    const std::vector<Transform*>* m_slots = nullptr;
    size_t m_at = 0;
  };

  ChildList(const std::vector<Transform*>& slots, const size_t& empty) : m_slots(&slots), m_empty(&empty) {}
  iterator begin() const { return iterator(m_slots, 0); }
  iterator end() const { return iterator(m_slots, static_cast<size_t>(-1)); }
  size_t size() const { return m_slots->size() - *m_empty; }
  bool empty() const { return size() == 0; }
  operator std::vector<Transform*>() const { return {begin(), end()}; }

 private:
  const std::vector<Transform*>* m_slots;
  const size_t* m_empty;
};

class Transform : public Component {
 public:
  // Changes whenever any transform anywhere gets another parent: what is cached about the hierarchy is
  // still good while this stays the same.
  static uint64_t HierarchyStamp();

  Transform* Parent() const { return m_parent; }
  // worldPositionStays keeps the world position, rotation and scale; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t ChildCount() const { return m_children.size() - m_emptySlots; }
  Transform* GetChild(size_t index) const {
    CloseSlots();
    return m_children.at(index);
  }
  ChildList Children() const { return ChildList(m_children, m_emptySlots); }
  // Finds a descendant by a path of names separated by '/'.
  Transform* Find(const std::string& path) const;
  Transform* Root();
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();
  // Object path from the root: "Root/Child/Grandchild".
  std::string Path() const;

  Vector3 LocalPosition() const { return m_localPosition; }
  void SetLocalPosition(Vector3 p) {
    m_localPosition = p;
    detail::NoteSceneWrite();
  }
  Quaternion LocalRotation() const { return m_localRotation; }
  void SetLocalRotation(const Quaternion& q) {
    m_localRotation = q;
    detail::NoteSceneWrite();
  }
  Vector3 LocalScale() const { return m_localScale; }
  void SetLocalScale(Vector3 s) {
    m_localScale = s;
    detail::NoteSceneWrite();
  }
  Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
  void Translate(Vector3 delta, bool worldSpace = false);
  void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());

 protected:
  // Copies hierarchy and local values from the transform this one replaces (see SceneObject::AddComponent).
  virtual void TakeOver(Transform& old);

 private:
  friend class SceneObject;
  friend class Engine;
  // Tells this object's components that its list of children changed.
  void ChildrenChanged();
  void AddChild(Transform* child);
  void RemoveChild(Transform* child);
  void CloseSlots() const;
  Transform* m_parent = nullptr;
  // In order, with an empty slot where a child left (see ChildList); each child knows its slot.
  mutable std::vector<Transform*> m_children;
  mutable size_t m_emptySlots = 0;
  mutable size_t m_slot = 0;
  Vector3 m_localPosition;
  Quaternion m_localRotation;
  Vector3 m_localScale = Vector3::One();
};

class SceneObject : public Lifetime {
 public:
  // Creates an object in the scene being built (inside a build scope) or else the active scene;
  // with a parent, in the parent's scene.
  static SceneObject* Create(const std::string& name = "New Object", Transform* parent = nullptr);
  ~SceneObject() override;

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::string& Tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return m_tag == tag; }
  int Layer() const { return m_layer; }
  void SetLayer(int layer) {
    m_layer = layer;
    detail::NoteSceneWrite();
  }

  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  Transform& GetTransform() const { return *m_transform; }
  Scene* GetScene() const { return m_scene; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
  // Changes whenever a component is added to or removed from this object, and is never the same for two
  // objects: what is cached about the components is still good while this stays the same.
  uint64_t ComponentsStamp() const { return m_componentsStamp; }

  // Destroyed, or being destroyed at the end of this frame.
  bool IsDestroying() const { return m_destroying; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend void detail::MoveSubtreeToScene(SceneObject&, Scene*, Scene*);
  SceneObject(std::string name, Scene* scene);
  Component* Attach(std::unique_ptr<Component> c);
  void ReplaceTransform(std::unique_ptr<Transform> t);

  std::string m_name;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_destroying = false;
  Scene* m_scene = nullptr;
  size_t m_sceneIndex = 0;  // slot in m_scene's object list
  Transform* m_transform = nullptr;
  std::vector<std::unique_ptr<Component>> m_components;
  uint64_t m_componentsStamp = 0;
  void ComponentsChanged();
};

// Destroys at the end of the frame (after `delay` seconds of scaled time when given).
void Destroy(SceneObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
// Destroyed, or it or an object above it is to be destroyed at the end of this frame.
bool IsGoing(const SceneObject& object);
// Runs OnDisable and OnDestroy now; the memory is released at the end of the frame.
void DestroyImmediate(SceneObject* object);
void DestroyImmediate(Component* component);
// Moves the object (a root object; a child's root is moved) to the scene that survives scene loads.
void DontDestroyOnLoad(SceneObject* object);
// Finds an active object by name or by path ("Root/Child").
SceneObject* Find(const std::string& nameOrPath);

// Every component of type T in the loaded scenes (active and enabled only unless includeInactive).
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
// The same into `out` (emptied first), which keeps its capacity: a walk made every frame allocates nothing.
template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);
template <class T> T* FindObjectOfType(bool includeInactive = false);

// ---- implementation -------------------------------------------------------------------------------

namespace detail {
void ForEachLoadedComponent(const std::function<void(Component*)>& fn, bool includeInactive);
}

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  raw->m_frameCalls = detail::FrameCallsOf<T>();
  if constexpr (std::is_base_of_v<Transform, T>) {
    ReplaceTransform(std::move(c));
    return raw;
  } else {
    Attach(std::move(c));
    return raw;
  }
}

template <class T>
T* SceneObject::GetComponent() const {
  for (auto& c : m_components) {
    if (c->IsAlive() && !c->m_destroying)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : m_components) {
    if (c->IsAlive() && !c->m_destroying)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : m_transform->Children()) {
    if (auto* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !ActiveInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : m_transform->Children()) {
    for (T* t : child->Object().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = m_transform; t; t = t->Parent()) {
    if (auto* found = t->Object().GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return m_object->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return m_object->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return m_object->GetComponentInParent<T>(); }

template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
  out.clear();
  detail::ForEachLoadedComponent(
      [&out](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
      },
      includeInactive);
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  FindObjectsOfType(out, includeInactive);
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
