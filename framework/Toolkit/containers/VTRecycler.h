#pragma once
// An object pool for scene objects made from object templates. Create hands out a waiting object of the
// template when its bin holds one (the oldest), else a new instance; Recycle files an object in its bin
// under RecycleBin, whose object is inactive, so waiting objects are inactive. A clean-up task trims every
// bin to its capacity, at most 10 objects per bin and pass.
//
//   auto* star = recycler->Create<StarRenderer>("Templates/Star");
//   star->GetTransform().SetParent(island); star->Object().SetActive(true);
//   ...
//   recycler->Recycle(star);
//
// Bins are keyed by an int id derived from the template's resource path (TemplateID). An object made by the
// pool carries a VTRecycleTicket naming its bin, which is how Recycle finds the bin again; an object the
// pool did not make is filed under the id of its object name.

#include <deque>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace vta {

// A component of a recycled object that wants to hear that it was parked.
class IOnRecycleHandler {
 public:
  virtual ~IOnRecycleHandler() = default;
  virtual void OnRecycled() = 0;
};

// The bin of the template an object was made from.
class VTRecycleTicket : public engine::Component {
 public:
  int BinID = 0;
};

class RecycleQueue {
 public:
  explicit RecycleQueue(int maxObjects) : m_MaxObjects(maxObjects) {}

  // Waiting items, destroyed ones included until the next Dequeue or Cleanup drops them.
  int Count() const { return static_cast<int>(m_Queue.size()); }
  int MaxObjects() const { return m_MaxObjects; }
  void Enqueue(engine::Component* item) { m_Queue.emplace_back(item); }
  // The oldest waiting item that is still alive, or null. Destroyed items met on the way are dropped.
  engine::Component* Dequeue();
  // Above capacity (and with a capacity above 0): destroys the oldest waiting objects until the bin holds
  // its capacity, at most 10 in one pass.
  void Cleanup();

 private:
  std::deque<engine::Ref<engine::Component>> m_Queue;
  int m_MaxObjects = 0;
};

class VTRecycler : public engine::Component {
 public:
  static constexpr int kMaxCleanupPerPass = 10;

  // Parent of the waiting objects; its object is made inactive when the pool starts.
  engine::Ref<engine::Transform> RecycleBin;
  // Period of the clean-up pass in seconds; 0 or less switches clean-up off.
  float CleanupDelay = 10.0f;
  // Capacity of a bin created on demand.
  int DefaultMaxObjects = 10;

  // The bin id of a template.
  static int TemplateID(const std::string& templatePath);

  // A waiting object of the template (returned unchanged, still under RecycleBin: the caller re-parents,
  // places and activates it) or a new instance. Null when the template does not exist or its root has
  // no T (both logged as errors).
  template <class T>
  T* Create(const std::string& templatePath) {
    return dynamic_cast<T*>(CreateComponent(templatePath, [](engine::SceneObject& root) -> engine::Component* {
      return root.GetComponent<T>();
    }));
  }
  engine::SceneObject* Create(const std::string& templatePath);

  // Tells the item's IOnRecycleHandler (when its object has one), files the item in its bin (made with
  // DefaultMaxObjects when missing) and moves its object under RecycleBin, keeping its local placement.
  // Null or destroyed items are ignored.
  void Recycle(engine::Component* item);
  void Recycle(engine::SceneObject* item);

  // Creates the bin `pID` with capacity `maxObjects` unless it exists.
  void InitializeQueue(int pID, int maxObjects);

  // The bin `pID`, or null.
  const RecycleQueue* Bin(int pID) const;
  // One clean-up pass over every bin (the clean-up task runs it every CleanupDelay seconds).
  void CleanupBins();

  void Start() override;

 private:
  using ComponentPicker = engine::Component* (*)(engine::SceneObject&);
  engine::Component* CreateComponent(const std::string& templatePath, ComponentPicker pick);
  RecycleQueue& BinFor(int pID);
  engine::Routine CleanupTask();

  std::map<int, RecycleQueue> m_Bin;
};

}  // namespace vta
