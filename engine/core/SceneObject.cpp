/*
 * Implements scene objects, their components and the transform tree that links them. A scene owns
 * its objects and an object owns its components, the transform among them, while parent and child
 * links are plain pointers. Transforms store local values and compute world values by walking up
 * the parents. Changes of activity, parent or component list are passed to the engine, which does
 * the activation, timing and destruction. Child lists may hold null slots after a removal, so code
 * that depends on positions calls CloseSlots first. The free functions at the end find, destroy
 * and move objects across the loaded scenes.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <atomic>
#include <sstream>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {

// ---- Component ----------------------------------------------------------------------------------

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_object->GetTransform(); }
const std::string& Component::Name() const { return m_object->Name(); }

// Answers from m_enableCalled, not from the m_enabled flag that SetEnabled stores, so the two can
// differ while the object is inactive.
bool Component::IsActiveAndEnabled() const { return m_enableCalled; }

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // Before the component is awake just the flag is kept. Afterwards the engine has to bring the
  // object's activation in line with it.
  if (m_awake && Engine::Exists()) Engine::Current().UpdateActivation(*m_object);
}

TaskHandle Component::StartCoroutine(Routine routine) {
  // An inactive ancestor is enough to refuse, since ActiveInHierarchy looks at the whole parent
  // chain. The caller then gets an empty handle.
  if (!m_object->ActiveInHierarchy() || m_destroying) {
    Log::Error("Coroutine couldn't be started because the the game object '" + m_object->Name() +
               "' is inactive!");
    return {};
  }
  return Engine::Current().Tasks().Start(this, std::move(routine));
}

void Component::StopCoroutine(TaskHandle& handle) { handle.Stop(); }
void Component::StopAllCoroutines() { Engine::Current().Tasks().StopAll(this); }

InvokeId Component::Invoke(std::function<void()> fn, float delay) {
  // The last argument is the place where InvokeRepeating passes its rate; -1 stands there for a
  // call without repetition.
  return Engine::Current().Tasks().Invoke(this, std::move(fn), delay, -1.0f);
}
InvokeId Component::InvokeRepeating(std::function<void()> fn, float firstDelay, float rate) {
  return Engine::Current().Tasks().Invoke(this, std::move(fn), firstDelay, rate);
}
void Component::CancelInvoke(InvokeId id) { Engine::Current().Tasks().CancelInvoke(this, id); }
void Component::CancelInvoke() { Engine::Current().Tasks().CancelInvokes(this); }
bool Component::IsInvoking() const { return Engine::Current().Tasks().IsInvoking(this, 0); }
bool Component::IsInvoking(InvokeId id) const { return Engine::Current().Tasks().IsInvoking(this, id); }

// ---- Transform ----------------------------------------------------------------------------------

void Transform::TakeOver(Transform& old) {
  m_parent = old.m_parent;
  m_children = std::move(old.m_children);
  m_emptySlots = old.m_emptySlots;
  m_slot = old.m_slot;
  // A moved-from vector has no promised content, so it is cleared, and the count of empty slots is
  // reset to agree with it.
  old.m_children.clear();
  old.m_emptySlots = 0;
  m_localPosition = old.m_localPosition;
  m_localRotation = old.m_localRotation;
  m_localScale = old.m_localScale;
  detail::NoteSceneWrite();
  for (Transform* c : m_children)
    if (c) c->m_parent = this;
  if (m_parent) m_parent->m_children[m_slot] = this;
}

void Transform::AddChild(Transform* child) {
  child->m_slot = m_children.size();
  m_children.push_back(child);
}

void Transform::RemoveChild(Transform* child) {
  // The stored slot makes removal possible without a search. It is checked against the list, so a
  // child that is not here is ignored.
  const size_t slot = child->m_slot;
  if (slot >= m_children.size() || m_children[slot] != child) return;
  if (slot + 1 == m_children.size()) {
    m_children.pop_back();
  } else {
    m_children[slot] = nullptr;
    ++m_emptySlots;
  }
  constexpr size_t kFewEmpty = 8;
  // The size counts the empty slots too. Nine empty of 17 closes the list (18 > 17), nine of 18
  // does not, and eight or fewer stay however short the list is. This spreads the cost of closing
  // over many removals.
  if (m_emptySlots > kFewEmpty && m_emptySlots * 2 > m_children.size()) CloseSlots();
}

// Shifts the remaining children down in order and renumbers them, after which m_slot equals the
// sibling index. Writing in place works because w does not pass the slot being read.
void Transform::CloseSlots() const {
  if (m_emptySlots == 0) return;
  size_t w = 0;
  for (Transform* c : m_children) {
    if (!c) continue;
    c->m_slot = w;
    m_children[w++] = c;
  }
  m_children.resize(w);
  m_emptySlots = 0;
}

namespace {
// Lists a parent before its children, so objects moved in this order arrive in the new scene
// parents first.
void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (Transform* c : root.GetTransform().Children()) CollectSubtree(c->Object(), out);
}
}  // namespace
using detail::MoveSubtreeToScene;

namespace {
// One counter serves both component and hierarchy stamps, so no two changes share a value.
// NextStamp starts at 1, which leaves 0 for "no change yet" in g_hierarchyStamp. Relaxed order
// suffices for unique numbers but does not order other memory.
std::atomic<uint64_t> g_stamps{0};
uint64_t NextStamp() { return g_stamps.fetch_add(1, std::memory_order_relaxed) + 1; }
std::atomic<uint64_t> g_hierarchyStamp{0};
}  // namespace

uint64_t Transform::HierarchyStamp() { return g_hierarchyStamp.load(std::memory_order_relaxed); }

void SceneObject::ComponentsChanged() {
  m_componentsStamp = NextStamp();
  detail::NoteSceneWrite();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return;
  // A loop in the parent chain would keep walks such as Root and Position from ending.
  if (parent && (parent == this || parent->IsChildOf(this))) {
    Log::Error("Cannot parent a transform to itself or to one of its children");
    return;
  }
  // World values depend on the parent chain, so they must be read before m_parent changes.
  Vector3 worldPos = Position();
  Quaternion worldRot = Rotation();
  Vector3 worldScale = LossyScale();
  Transform* previous = m_parent;
  if (m_parent) m_parent->RemoveChild(this);
  m_parent = parent;
  g_hierarchyStamp.store(NextStamp(), std::memory_order_relaxed);
  detail::NoteSceneWrite();
  if (parent) parent->AddChild(this);
  // Both parents are told after the links are complete, so a callback sees the new tree. With
  // worldPositionStays the child's world pose is not restored until after these calls.
  if (previous) previous->ChildrenChanged();
  if (parent) parent->ChildrenChanged();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    // Local scale is world scale over parent scale: 6 under a parent of 2 gives 3. Where the
    // parent's scale is zero no quotient exists, and the world value is taken as it is.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  // A detached transform stays in the scene it was in; a new parent in another scene draws the
  // whole subtree over.
  Scene* target = parent ? parent->Object().GetScene() : Object().GetScene();
  if (parent && target != Object().GetScene()) MoveSubtreeToScene(Object(), Object().GetScene(), target);
  for (auto& c : Object().Components()) c->OnTransformParentChanged();
  // Comes last because activity depends on the new ancestors.
  if (Engine::Exists()) Engine::Current().UpdateActivation(Object());
}

namespace {

// The descendant of `from` at `path` (names separated by '/'). A name may hold '/' itself
// ("Templates/VTMainMenu"): at each step every child whose name is the path's next part, or a longer
// start of it ending at a '/', is tried, the exact part first.
const Transform* FindBelow(const Transform& from, std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // Nothing left to match means `from` is the answer, so an empty path finds the starting
  // transform itself.
  if (path.empty()) return &from;
  const size_t slash = path.find('/');
  const std::string_view part = path.substr(0, slash);
  for (Transform* c : from.Children()) {
    // A match that leads nowhere does not end the search: the next child of the same name is
    // tried, then the longer names below.
    if (c->Object().Name() == part && !c->Object().IsDestroying()) {
      if (const Transform* found = FindBelow(*c, slash == std::string_view::npos ? "" : path.substr(slash)))
        return found;
    }
  }
  for (Transform* c : from.Children()) {
    const std::string& name = c->Object().Name();
    // For "Templates/VTMainMenu/Canvas" the part is "Templates". A child named
    // "Templates/VTMainMenu" is longer and matches the first 20 characters; the next one is '/',
    // so the search goes on below it with "/Canvas". Names no longer than the part were dealt with
    // by the loop above.
    if (name.size() <= part.size() || c->Object().IsDestroying() || path.substr(0, name.size()) != name) continue;
    if (path.size() == name.size() || path[name.size()] == '/')
      if (const Transform* found = FindBelow(*c, path.substr(name.size()))) return found;
  }
  return nullptr;
}

}  // namespace

Transform* Transform::Find(const std::string& path) const { return const_cast<Transform*>(FindBelow(*this, path)); }

Transform* Transform::Root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return t;
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->m_parent)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!m_parent) {
    // Roots have no slot, so their index is their position in the scene's list, which leaves out
    // objects being destroyed; such an object gets 0.
    auto roots = Object().GetScene()->RootObjects();
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == &Object()) return static_cast<int>(i);
    return 0;
  }
  // With slots [a, null, c], c holds slot 2 but is the second child; closing makes it 1.
  m_parent->CloseSlots();
  return static_cast<int>(m_slot);
}

void Transform::SetSiblingIndex(int index) {
  if (!m_parent) return;
  m_parent->CloseSlots();
  auto& s = m_parent->m_children;
  s.erase(s.begin() + static_cast<std::ptrdiff_t>(m_slot));
  // Clamped after the removal, so the index refers to the list without this child. With three
  // siblings left, 4 becomes 3 and puts it last, which is how SetAsLastSibling works.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  // Every m_slot must match its position again, or RemoveChild would fail to find the child.
  for (size_t i = 0; i < s.size(); ++i) s[i]->m_slot = i;
  if (Engine::Exists()) Engine::Current().TouchTree();
  m_parent->ChildrenChanged();
}

void Transform::SetAsLastSibling() {
  if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->ChildCount()));
}

void Transform::ChildrenChanged() {
  auto& components = Object().m_components;
  // Walked by index with the size read anew on each turn, since a callback may add components and
  // make the vector reallocate.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c->m_awake && !c->m_destroying) Guarded([&] { c->OnTransformChildrenChanged(); });
  }
}

void Transform::DetachChildren() {
  // SetParent edits the child list, so the loop runs over a copy.
  std::vector<Transform*> children = Children();
  for (Transform* c : children) c->SetParent(nullptr, true);
}

std::string Transform::Path() const {
  std::string path = Object().Name();
  for (const Transform* t = m_parent; t; t = t->m_parent) path = t->Object().Name() + "/" + path;
  return path;
}

// Scales, rotates, then moves, and repeats in the parent. With no rotation, scale 2 and position
// (5, 0, 0), the point (1, 0, 0) becomes (7, 0, 0).
Vector3 Transform::TransformPoint(Vector3 p) const {
  Vector3 local = m_localRotation * Vector3::Scale(p, m_localScale) + m_localPosition;
  return m_parent ? m_parent->TransformPoint(local) : local;
}

// Undoes TransformPoint in the opposite order, outermost parent first: (7, 0, 0) gives (7 - 5) / 2
// = 1 on x. An axis scaled to zero can't be undone and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  Vector3 inParent = m_parent ? m_parent->InverseTransformPoint(p) : p;
  Vector3 v = Quaternion::Inverse(m_localRotation) * (inParent - m_localPosition);
  auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {div(v.x, m_localScale.x), div(v.y, m_localScale.y), div(v.z, m_localScale.z)};
}

Vector3 Transform::Position() const { return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition; }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p); }

Quaternion Transform::Rotation() const { return m_parent ? m_parent->Rotation() * m_localRotation : m_localRotation; }

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(m_parent ? Quaternion::Inverse(m_parent->Rotation()) * q : q);
}

// Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven scale it is
// an approximation.
Vector3 Transform::LossyScale() const {
  return m_parent ? Vector3::Scale(m_parent->LossyScale(), m_localScale) : m_localScale;
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
  SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 euler, bool worldSpace) {
  Quaternion q = Quaternion::Euler(euler);
  if (worldSpace) {
    // Multiplying on the left turns about the world axes; on the right, as below, about the
    // object's own.
    SetRotation(q * Rotation());
  } else {
    SetLocalRotation(m_localRotation * q);
  }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 d = worldPoint - Position();
  // A target closer than about 0.00001 units gives no usable direction, so the rotation is kept.
  if (d.SqrMagnitude() > 1e-10f) SetRotation(Quaternion::LookRotation(d, up));
}

// ---- SceneObject --------------------------------------------------------------------------------

SceneObject::SceneObject(std::string name, Scene* scene) : m_name(std::move(name)), m_scene(scene) {
  auto t = std::make_unique<Transform>();
  t->m_frameCalls = detail::FrameCallsOf<Transform>();
  // Set before Attach, because Attach calls into the engine with the new component and m_transform
  // should be valid by then.
  m_transform = t.get();
  Attach(std::move(t));
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(const std::string& name, Transform* parent) {
  Engine& e = Engine::Current();
  Scene* scene = parent ? parent->Object().GetScene()
                        : (e.BuildTarget() ? e.BuildTarget() : e.SceneLoader().GetActiveScene());
  return scene->CreateObject(name, parent);
}

// An object that is itself active still counts as inactive when an ancestor is switched off or
// being destroyed.
bool SceneObject::ActiveInHierarchy() const {
  for (const Transform* t = m_transform; t; t = t->Parent()) {
    const SceneObject& o = t->Object();
    if (!o.m_activeSelf || o.m_destroying) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  Engine::Current().UpdateActivation(*this);
}

Component* SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner link and the list entry are in place before the engine hears of the component;
  // registration precedes the attach notice.
  raw->m_object = this;
  m_components.push_back(std::move(c));
  ComponentsChanged();
  Engine& e = Engine::Current();
  e.RegisterComponent(raw);
  e.OnComponentAttached(raw);
  return raw;
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> t) {
  Transform* old = m_transform;
  t->m_object = this;
  // Links and pose move over before the old transform is destroyed, so the tree does not point at
  // it by then.
  t->TakeOver(*old);
  Transform* raw = t.get();
  m_transform = raw;
  g_hierarchyStamp.store(NextStamp(), std::memory_order_relaxed);
  ComponentsChanged();
  for (auto& c : m_components) {
    if (c.get() == old) {
      std::unique_ptr<Component> oldOwned = std::move(c);
      // The new transform takes the old one's position in the component list.
      c = std::move(t);
      Engine& e = Engine::Current();
      e.RegisterComponent(raw);
      e.DestroyComponentNow(static_cast<Transform*>(oldOwned.get()));
      // The old transform is handed to the engine instead of being freed at once. Returning right
      // after the calls also keeps the loop from going on over a list they may have changed.
      e.Bury(std::move(oldOwned));
      e.OnComponentAttached(raw);
      return;
    }
  }
}

// ---- free functions -----------------------------------------------------------------------------

void Destroy(SceneObject* object, float delay) {
  if (object) Engine::Current().ScheduleDestroy(object, true, delay);
}
void Destroy(Component* component, float delay) {
  if (component) Engine::Current().ScheduleDestroy(component, false, delay);
}
// Unlike IsDestroying, also true when a destruction is merely due, for the object or for an
// ancestor that would take it along.
bool IsGoing(const SceneObject& object) {
  if (!object.IsAlive()) return true;
  const Engine& engine = Engine::Current();
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    const SceneObject& o = t->Object();
    if (o.IsDestroying() || engine.DestroyDue(&o)) return true;
  }
  return false;
}

void DestroyImmediate(SceneObject* object) {
  if (object) Engine::Current().DestroyObjectNow(object);
}
void DestroyImmediate(Component* component) {
  if (component) Engine::Current().DestroyComponentNow(component);
}

void DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  // Moves the whole tree, even when given a child, since parent and child must share a scene.
  SceneObject& root = object->GetTransform().Root()->Object();
  Scene& persistent = Engine::Current().SceneLoader().PersistentScene();
  if (root.GetScene() != &persistent) MoveSubtreeToScene(root, root.GetScene(), &persistent);
}

SceneObject* Find(const std::string& nameOrPath) {
  auto& loader = Engine::Current().SceneLoader();
  const std::string_view path = nameOrPath;
  const bool isPath = path.find('/') != std::string_view::npos;
  // A path starts at a root object, whose own name may hold '/' ("Templates/VTMainMenu/Canvas"); the
  // root with the longest name that leads to an active object wins.
  SceneObject* best = nullptr;
  size_t bestLength = 0;
  for (Scene* scene : loader.AllScenes()) {
    for (SceneObject* obj : scene->AllObjects()) {
      if (!obj->ActiveInHierarchy()) continue;
      const std::string& name = obj->Name();
      if (!isPath) {
        if (name == nameOrPath) return obj;
        continue;
      }
      // A name that is no longer than the best so far can't win. With roots "Templates" and
      // "Templates/VTMainMenu" both leading to a hit, the lengths 9 and 20 decide for the second
      // in either order; at equal length the first found stays.
      if (obj->GetTransform().Parent() || name.size() <= bestLength || path.substr(0, name.size()) != name) continue;
      SceneObject* hit = nullptr;
      if (path.size() == name.size()) {
        hit = obj;
      } else if (path[name.size()] == '/') {
        Transform* t = obj->GetTransform().Find(nameOrPath.substr(name.size() + 1));
        // A root that matches but leads to nothing active leaves `best` alone, so a shorter name
        // can still win.
        if (t && t->Object().ActiveInHierarchy()) hit = &t->Object();
      }
      if (hit) {
        best = hit;
        bestLength = name.size();
      }
    }
  }
  return best;
}

namespace detail {
// Covers the persistent scene as well as the loaded ones. Without includeInactive, components that
// are not active and enabled are left out.
void ForEachLoadedComponent(const std::function<void(Component*)>& fn, bool includeInactive) {
  // Walked in place (a walk made every frame allocates nothing): `fn` only reads (FindObjectsOfType).
  Engine::Current().SceneLoader().ForEachScene([&](Scene* scene) {
    scene->ForEachObject([&](SceneObject* obj) {
      if (obj->IsDestroying()) return;
      for (auto& c : obj->Components()) {
        if (!c->IsAlive()) continue;
        if (!includeInactive && !c->IsActiveAndEnabled()) continue;
        fn(c.get());
      }
    });
  });
}
}  // namespace detail

namespace detail {
void MoveSubtreeToScene(SceneObject& root, Scene* from, Scene* to) {
  if (Engine::Exists()) Engine::Current().TouchTree();
  std::vector<SceneObject*> subtree;
  // The subtree is listed in full before the first object changes scene. Parent links are not
  // touched; just the owner, the scene index and m_scene change, and object addresses stay the
  // same.
  CollectSubtree(root, subtree);
  for (SceneObject* obj : subtree) {
    std::unique_ptr<SceneObject> owned = from->Take(obj);
    // An object that `from` does not hold is skipped and keeps its scene.
    if (!owned) continue;
    to->Add(std::move(owned));
    obj->m_scene = to;
  }
}
}  // namespace detail

}  // namespace engine
