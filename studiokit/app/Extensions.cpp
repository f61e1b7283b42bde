/*
 * Implements the hierarchy helpers on top of one lazy breadth-first walk, whose queue lives in the
 * HierarchyWalk and is used up by its iterators. Advance takes nodes from that queue and adds
 * their children, and the layer setters run over the same walk. Helpers taking a root pointer for
 * a walk throw ArgumentNullError on null before any object is touched.
 */
#include "studiokit/app/Extensions.h"

#include "engine/space/Collider.h"

namespace Tessant::StudioKit {

void HierarchyWalk::iterator::Advance() {
  // Iterators compare by m_current alone, so null here already equals end().
  m_current = nullptr;
  if (!m_walk) return;
  while (!m_walk->m_queue.empty()) {
    engine::Transform* node = m_walk->m_queue.front().Get();
    m_walk->m_queue.pop_front();
    if (!node || node->Object().IsDestroying() || m_walk->m_ignore.count(node)) continue;
    // Children are queued before the caller sees the node, so those it adds to this node in the
    // loop body are not visited. A root A with children B and C, and D under B, comes out as A, B,
    // C, D.
    for (engine::Transform* child : node->Children()) m_walk->m_queue.emplace_back(child);
    m_current = node;
    return;
  }
  m_walk = nullptr;
}

std::string TransformExtensions::GetFullPath(const engine::Transform& transform, const std::string& delimiter,
                                             const std::string& prefix) {
  std::vector<const engine::Transform*> chain;
  for (const engine::Transform* t = &transform; t; t = t->Parent()) chain.push_back(t);
  std::string path = prefix;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // No delimiter follows the prefix: prefix "/" with A above B gives "/A/B".
    if (it != chain.rbegin()) path += delimiter;
    path += (*it)->Object().Name();
  }
  return path;
}

HierarchyWalk TransformExtensions::EnumerateHierarchy(engine::Transform* root) {
  if (!root) throw ArgumentNullError("root");
  return HierarchyWalk(*root, {});
}

HierarchyWalk TransformExtensions::EnumerateHierarchy(engine::Transform* root,
                                                      const std::unordered_set<const engine::Transform*>* ignore) {
  if (!root) throw ArgumentNullError("root");
  if (!ignore)
    throw ArgumentNullError("ignore", "Ignore collection can't be null, use EnumerateHierarchy(root) instead.");
  return HierarchyWalk(*root, *ignore);
}

engine::Bounds TransformExtensions::GetColliderBounds(engine::Transform& transform) {
  bool any = false;
  engine::Bounds bounds;
  for (engine::Collider* collider : transform.Object().GetComponentsInChildren<engine::Collider>(true)) {
    const engine::Bounds b = collider->GetBounds();
    // The first box is copied, since growing the initial zero box would take in the origin: spans
    // 2 to 3 and 5 to 6 must give 2 to 6, not 0 to 6.
    if (!any) {
      bounds = b;
      any = true;
    } else {
      bounds.Encapsulate(b.Min());
      bounds.Encapsulate(b.Max());
    }
  }
  return bounds;
}

bool TransformExtensions::IsParentOrChildOf(const engine::Transform& transform1, const engine::Transform& transform2) {
  return transform1.IsChildOf(&transform2) || transform2.IsChildOf(&transform1);
}

engine::Transform* SceneObjectExtensions::GetParentRoot(engine::Transform* child) {
  while (child && child->Parent()) child = child->Parent();
  return child;
}

std::string SceneObjectExtensions::GetFullPath(const engine::SceneObject& object) {
  return TransformExtensions::GetFullPath(object.GetTransform(), "/", "");
}

void SceneObjectExtensions::SetLayerRecursively(engine::Transform* root, int layer) {
  if (!root) throw ArgumentNullError("root", "Root transform can't be null.");
  for (engine::Transform* t : TransformExtensions::EnumerateHierarchy(root)) t->Object().SetLayer(layer);
}

void SceneObjectExtensions::SetLayerRecursively(engine::Transform* root, int layer,
                                                std::map<engine::SceneObject*, int>& cache) {
  if (!root) throw ArgumentNullError("root");
  // Former layers from an earlier call are dropped. Calling twice with the same cache therefore
  // records the layer set by the first call, so restore from it before calling again.
  cache.clear();
  for (engine::Transform* t : TransformExtensions::EnumerateHierarchy(root)) {
    cache[&t->Object()] = t->Object().Layer();
    t->Object().SetLayer(layer);
  }
}

}  // namespace Tessant::StudioKit
