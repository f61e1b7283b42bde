/*
 * Pools scene objects in first-in, first-out bins keyed by a hash of the template path.
 * CreateComponent tries the bin before it instantiates, and gives each new object a ticket with
 * its bin id; Recycle reads that ticket to queue the object again and parks it inactive. The
 * queued references can turn null while they wait, so Dequeue and Cleanup drop such entries. Start
 * launches the coroutine that trims the bins.
 */
#include "framework/Toolkit/containers/VTRecycler.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace vta {

engine::Component* RecycleQueue::Dequeue() {
  while (!m_Queue.empty()) {
    engine::Component* item = m_Queue.front().Get();
    m_Queue.pop_front();
    if (item) return item;
  }
  return nullptr;
}

void RecycleQueue::Cleanup() {
  // Objects destroyed while they waited (with their scene, say) are no longer part of the bin.
  std::erase_if(m_Queue, [](const engine::Ref<engine::Component>& item) { return item == nullptr; });
  // A capacity of 0 or less means no limit: dead entries are still dropped, but no waiting object
  // is destroyed.
  if (m_MaxObjects <= 0) return;
  int removed = 0;
  // The cap spreads a large surplus over several passes: with capacity 10 and 35 waiting,
  // successive passes leave 25, 15 and 10.
  while (static_cast<int>(m_Queue.size()) > m_MaxObjects && removed < VTRecycler::kMaxCleanupPerPass) {
    engine::Component* item = m_Queue.front().Get();
    m_Queue.pop_front();
    engine::Destroy(&item->Object());
    ++removed;
  }
}

int VTRecycler::TemplateID(const std::string& templatePath) {
  // FNV-1a: stable across runs and processes, so a bin id can be written down.
  uint32_t hash = 2166136261u;
  // Reading bytes as unsigned keeps those above 127 from being sign-extended into the upper bits
  // of the hash.
  for (unsigned char c : templatePath) {
    hash ^= c;
    hash *= 16777619u;
  }
  // Hashes of 2^31 and above become negative ids, which work as map keys like any other.
  return static_cast<int>(hash);
}

RecycleQueue& VTRecycler::BinFor(int pID) {
  auto found = m_Bin.find(pID);
  if (found == m_Bin.end()) found = m_Bin.emplace(pID, RecycleQueue(DefaultMaxObjects)).first;
  return found->second;
}

void VTRecycler::InitializeQueue(int pID, int maxObjects) {
  // An existing bin keeps its capacity, so this must run before the first Recycle creates the bin
  // with DefaultMaxObjects.
  if (m_Bin.count(pID) == 0) m_Bin.emplace(pID, RecycleQueue(maxObjects));
}

const RecycleQueue* VTRecycler::Bin(int pID) const {
  auto found = m_Bin.find(pID);
  return found == m_Bin.end() ? nullptr : &found->second;
}

engine::Component* VTRecycler::CreateComponent(const std::string& templatePath, ComponentPicker pick) {
  const int id = TemplateID(templatePath);
  auto found = m_Bin.find(id);
  if (found != m_Bin.end()) {
    while (engine::Component* waiting = found->second.Dequeue()) {
      if (engine::Component* wanted = pick(waiting->Object())) return wanted;
      engine::Log::Error("VTRecycler: a waiting object of " + templatePath + " lacks the component asked for");
    }
  }
  engine::SceneObject* root = engine::Instantiate(templatePath);
  if (!root) return nullptr;
  engine::Component* wanted = pick(*root);
  if (!wanted) {
    engine::Log::Error("VTRecycler: the template " + templatePath + " lacks the component asked for");
    engine::Destroy(root);
    return nullptr;
  }
  root->AddComponent<VTRecycleTicket>()->BinID = id;
  return wanted;
}

engine::SceneObject* VTRecycler::Create(const std::string& templatePath) {
  engine::Component* made = CreateComponent(
      templatePath, [](engine::SceneObject& root) -> engine::Component* { return &root.GetTransform(); });
  return made ? &made->Object() : nullptr;
}

void VTRecycler::Recycle(engine::Component* item) {
  if (!item || !item->IsAlive()) return;
  engine::SceneObject& object = item->Object();
  if (object.IsDestroying()) return;
  // The handler runs before the object is queued and moved, so it still sees the old parent.
  if (auto* handler = object.GetComponent<IOnRecycleHandler>()) handler->OnRecycled();
  const VTRecycleTicket* ticket = object.GetComponent<VTRecycleTicket>();
  BinFor(ticket ? ticket->BinID : TemplateID(object.Name())).Enqueue(item);
  if (engine::Transform* bin = RecycleBin.Get())
    object.GetTransform().SetParent(bin, false);
  else
    object.SetActive(false);  // without a bin object, a waiting object is still inactive
}

void VTRecycler::Recycle(engine::SceneObject* item) {
  if (item) Recycle(&item->GetTransform());
}

void VTRecycler::CleanupBins() {
  for (auto& [id, bin] : m_Bin) bin.Cleanup();
}

void VTRecycler::Start() {
  if (engine::Transform* bin = RecycleBin.Get()) bin->Object().SetActive(false);
  if (CleanupDelay > 0) StartCoroutine(CleanupTask());
}

engine::Routine VTRecycler::CleanupTask() {
  for (;;) {
    // Waiting comes first, so the first pass runs one full delay after Start; CleanupDelay is read
    // again each round.
    co_yield engine::WaitForSeconds{CleanupDelay};
    CleanupBins();
  }
}

}  // namespace vta
