/*
 * Lays pooled markers along a path and takes them back when the avatar touches them or the path is
 * replaced. The list holds the markers in use, and a marker leaves it before it is recycled. A
 * touch travels from the marker's trigger through its callback to the tracker.
 */
#include "surpriseland/navigation/AvatarPathTracker.h"

#include <algorithm>

#include "framework/Toolkit/containers/VTRecycler.h"

namespace vta {

void AvatarPathItem::OnTriggerEnter(engine::Collider&) {
  if (OnAvatarTouch) OnAvatarTouch(this);
}

void AvatarPathTracker::Start() { Prefill(); }

void AvatarPathTracker::Prefill() {
  for (int i = 0; i < PrefillCount; ++i) CreateItem(m_StepTemplate, engine::Vector3::Zero());
}

AvatarPathItem* AvatarPathTracker::CreateItem(const std::string& templatePath, engine::Vector3 position) {
  if (!m_Recycler) return nullptr;
  AvatarPathItem* item = m_Recycler->Create<AvatarPathItem>(templatePath);
  if (!item) return nullptr;
  item->GetTransform().SetParent(&GetTransform(), true);
  item->GetTransform().SetPosition(position);
  item->Object().SetActive(true);
  // The callback is set anew on each use of a marker and holds a Ref, so a touch does nothing once
  // the tracker is gone.
  engine::Ref<AvatarPathTracker> self(this);
  item->OnAvatarTouch = [self](AvatarPathItem* touched) {
    if (self) self->OnItemTouched(touched);
  };
  m_PathItemList.emplace_back(item);
  return item;
}

void AvatarPathTracker::OnItemTouched(AvatarPathItem* item) {
  auto at = std::find_if(m_PathItemList.begin(), m_PathItemList.end(),
                         [item](const engine::Ref<AvatarPathItem>& listed) { return listed.Get() == item; });
  // A marker that is not listed was given back already; returning here keeps it from being
  // recycled twice.
  if (at == m_PathItemList.end()) return;
  m_PathItemList.erase(at);
  if (m_Recycler) m_Recycler->Recycle(item);
}

void AvatarPathTracker::SetPath(const engine::NavMeshPath& path) {
  // The markers made here go straight back in Reset, which stocks the pool before the path draws
  // on it.
  Prefill();
  Reset();
  if (path.corners.empty()) return;
  // Three corners give two step markers and one target marker; a single corner gives only the
  // target.
  for (size_t i = 0; i + 1 < path.corners.size(); ++i) CreateItem(m_StepTemplate, path.corners[i]);
  CreateItem(m_TargetTemplate, path.corners.back());
}

void AvatarPathTracker::Reset() {
  std::vector<engine::Ref<AvatarPathItem>> items;
  items.swap(m_PathItemList);
  if (!m_Recycler) return;
  for (auto& item : items)
    if (item) m_Recycler->Recycle(item.Get());
}

}  // namespace vta
