/*
 * Owns the objects of each scene and carries scenes from building to release. A scene holds its
 * objects in a list with holes, closed before the list is read. The manager finds a builder in the
 * registry by name, runs it on a new scene, then marks the scene loaded, activates it if due and
 * signals. Unloading destroys the objects, moves the scene to m_graveyard and signals; the memory
 * stays until ReleaseUnloaded, so pointers to a scene survive its own unload callbacks.
 * Asynchronous requests wait in m_operations and go through the same load and unload code when
 * ProcessOperations runs.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(std::string name, int handle) : m_name(std::move(name)), m_handle(handle) {}
Scene::~Scene() = default;

SceneObject* Scene::CreateObject(const std::string& name, Transform* parent) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(name, this));
  SceneObject* raw = obj.get();
  Add(std::move(obj));
  // The object must already belong to this scene here, because SetParent compares scenes and may
  // move the subtree through Take. Passing false keeps the local pose as created instead of
  // preserving the world pose.
  if (parent) raw->GetTransform().SetParent(parent, false);
  return raw;
}

void Scene::Add(std::unique_ptr<SceneObject> object) {
  // The index is the slot the object is about to fill; Take relies on it to find the object
  // without a search.
  object->m_sceneIndex = m_objects.size();
  m_objects.push_back(std::move(object));
}

// Hands ownership to the caller and leaves a null slot, counted in m_holes. The slot must hold
// this very object, so one that belongs to another scene gives null and changes nothing.
std::unique_ptr<SceneObject> Scene::Take(SceneObject* object) {
  const size_t i = object->m_sceneIndex;
  if (i >= m_objects.size() || m_objects[i].get() != object) return nullptr;
  ++m_holes;
  return std::move(m_objects[i]);
}

void Scene::Compact() const {
  if (m_holes == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < m_objects.size(); ++r) {
    if (!m_objects[r]) continue;
    // The index is written while slot r still owns the object; after the move below that slot is
    // null. With slots [a, null, c], c goes from index 2 to 1 and the list shrinks to two.
    m_objects[r]->m_sceneIndex = w;
    if (w != r) m_objects[w] = std::move(m_objects[r]);
    ++w;
  }
  m_objects.resize(w);
  m_holes = 0;
}

std::vector<SceneObject*> Scene::RootObjects() const {
  // Closing the holes first is what lets the loop dereference each slot without a null check.
  Compact();
  std::vector<SceneObject*> out;
  for (auto& o : m_objects)
    if (!o->GetTransform().Parent() && !o->IsDestroying()) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Scene::AllObjects() const {
  Compact();
  std::vector<SceneObject*> out;
  out.reserve(m_objects.size());
  for (auto& o : m_objects) out.push_back(o.get());
  return out;
}

// The pointer refers to the map's own entry. Adding other names does not move it, but registering
// the same name again replaces the builder behind it.
const SceneBuilder* SceneRegistry::Find(const std::string& name) const {
  auto it = m_builders.find(name);
  return it == m_builders.end() ? nullptr : &it->second;
}

void SceneRegistry::Register(const std::string& name, SceneBuilder builder) {
  // A repeated name gets the new builder but keeps its first place in m_order, so build indices
  // stay stable.
  if (!m_builders.count(name)) m_order.push_back(name);
  m_builders[name] = std::move(builder);
}

std::string SceneRegistry::NameAt(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(m_order.size())) return {};
  return m_order[static_cast<size_t>(buildIndex)];
}

// Names come out in the map's sorted order, not in build index order.
std::vector<std::string> SceneRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [name, b] : m_builders) out.push_back(name);
  return out;
}

const TemplateBuilder* TemplateRegistry::Find(const std::string& path) const {
  auto it = m_builders.find(path);
  return it == m_builders.end() ? nullptr : &it->second;
}

SceneObject* Instantiate(const std::string& path, Transform* parent) {
  Engine& e = Engine::Current();
  const TemplateBuilder* builder = e.Templates().Find(path);
  if (!builder) {
    Log::Error("The object template '" + path + "' is missing from the resources");
    return nullptr;
  }
  // "UI/Panels/Shop" gives an object named "Shop"; a path without a slash is used whole.
  auto slash = path.find_last_of('/');
  return Instantiate(*builder, slash == std::string::npos ? path : path.substr(slash + 1), parent);
}

SceneObject* Instantiate(const TemplateBuilder& builder, const std::string& name, Transform* parent) {
  Engine& e = Engine::Current();
  // A parent decides the scene, since a child has to live where its parent does. Without one, the
  // scene being built comes before the active scene.
  Scene* scene = parent ? parent->Object().GetScene()
                        : (e.BuildTarget() ? e.BuildTarget() : e.SceneLoader().GetActiveScene());
  SceneObject* root = nullptr;
  {
    Engine::BuildScope scope(scene);
    root = scene->CreateObject(name, parent);
    builder(*root);
  }
  return root;
}

SceneObject* Instantiate(const std::string& path, Vector3 position, Quaternion rotation, Transform* parent) {
  SceneObject* root = Instantiate(path, parent);
  if (root) {
    // The pose is set in world space after the builder has run, so it overrides a root pose the
    // builder chose.
    root->GetTransform().SetPosition(position);
    root->GetTransform().SetRotation(rotation);
  }
  return root;
}

// ---- SceneManager -------------------------------------------------------------------------------

SceneManager::SceneManager(SceneRegistry& registry) : m_registry(registry) {}
SceneManager::~SceneManager() = default;

Scene& SceneManager::PersistentScene() {
  if (!m_persistent) {
    // Scene's constructor is private and open to this class as a friend, which std::make_unique
    // could not use. Handle -1 stays apart from the others, which count up from 1.
    m_persistent.reset(new Scene("DontDestroyOnLoad", -1));
    m_persistent->m_loaded = true;
  }
  return *m_persistent;
}

// Adds to the loaded scenes without unloading others and without raising sceneLoaded.
Scene* SceneManager::CreateScene(const std::string& name) {
  auto s = std::unique_ptr<Scene>(new Scene(name, m_nextHandle++));
  Scene* raw = s.get();
  raw->m_loaded = true;
  m_scenes.push_back(std::move(s));
  if (!m_active) SetActiveScene(raw);
  return raw;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : m_scenes) out.push_back(s.get());
  return out;
}

std::vector<Scene*> SceneManager::AllScenes() const {
  std::vector<Scene*> out = LoadedScenes();
  if (m_persistent) out.push_back(m_persistent.get());
  return out;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (auto& s : m_scenes)
    if (s->Name() == name) return s.get();
  return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  // The persistent scene can't be active, and neither can one whose builder is still running, as
  // m_loaded is set after it returns.
  if (!scene || !scene->IsLoaded() || scene == m_persistent.get()) return false;
  Scene* previous = m_active;
  m_active = scene;
  if (previous != scene) activeSceneChanged(previous, scene);
  return true;
}

Scene* SceneManager::DoLoad(const std::string& name, LoadSceneMode mode) {
  // The lookup comes before the unloading, so an unknown name leaves the present scenes untouched.
  const SceneBuilder* builder = m_registry.Find(name);
  if (!builder) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
    return nullptr;
  }
  if (mode == LoadSceneMode::Single) {
    // A copy is needed because DoUnload erases from m_scenes.
    auto loaded = LoadedScenes();
    for (Scene* s : loaded) DoUnload(s);
    m_active = nullptr;
  }
  auto s = std::unique_ptr<Scene>(new Scene(name, m_nextHandle++));
  Scene* raw = s.get();
  m_scenes.push_back(std::move(s));
  {
    Engine::BuildScope scope(raw);
    (*builder)(*raw);
  }
  // Must precede SetActiveScene, which refuses a scene that is not loaded. An additive load
  // becomes active only when no scene is.
  raw->m_loaded = true;
  if (mode == LoadSceneMode::Single || !m_active) SetActiveScene(raw);
  Log::Info("[Scene] " + name + " loaded" + (mode == LoadSceneMode::Additive ? " (additive)" : ""));
  sceneLoaded(*raw, mode);
  return raw;
}

void SceneManager::DoUnload(Scene* scene) {
  Engine& e = Engine::Current();
  // Callbacks of the dying objects may create objects in this scene (a store rebuilt from OnDisable, say);
  // they go with the scene too, so nothing outlives the scene that owns its memory.
  constexpr int kMaxPasses = 16;
  for (int pass = 0; pass < kMaxPasses && scene->ObjectCount() > 0; ++pass) {
    // The roots are a snapshot, since destroying objects changes the scene's list. A further pass
    // picks up what callbacks created meanwhile.
    auto roots = scene->RootObjects();
    for (SceneObject* o : roots) e.DestroyObjectNow(o);
  }
  if (scene->ObjectCount() > 0) {
    Log::Error("Scene " + scene->Name() + " kept creating objects while it was unloaded; they were destroyed");
    for (SceneObject* o : scene->AllObjects()) e.DestroyObjectNow(o);
  }
  scene->m_loaded = false;
  auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [scene](auto& p) { return p.get() == scene; });
  if (it != m_scenes.end()) {
    // Keeps the scene alive for the name lookup and the sceneUnloaded handlers below.
    m_graveyard.push_back(std::move(*it));
    m_scenes.erase(it);
  }
  if (m_active == scene) m_active = m_scenes.empty() ? nullptr : m_scenes.front().get();
  // Scenes loaded by name are told about; the engine's own working scene goes quietly.
  if (m_registry.Has(scene->Name())) Log::Info("[Scene] " + scene->Name() + " unloaded");
  sceneUnloaded(*scene);
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { return DoLoad(name, mode); }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  if (!m_registry.Has(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
    return nullptr;
  }
  auto op = std::make_shared<SceneLoadOperation>();
  op->m_sceneName = name;
  op->m_mode = mode;
  m_operations.push_back(op);
  return op;
}

bool SceneManager::UnloadScene(const std::string& name) {
  Scene* s = GetSceneByName(name);
  if (!s) return false;
  if (m_scenes.size() == 1) {
    Log::Error("Unloading the last loaded scene " + name + " is not supported");
    return false;
  }
  DoUnload(s);
  return true;
}

// The name is stored rather than the scene, and is looked up again when the operation runs.
std::shared_ptr<SceneLoadOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  if (!GetSceneByName(name)) return nullptr;
  auto op = std::make_shared<SceneLoadOperation>();
  op->m_sceneName = name;
  op->m_unload = true;
  m_operations.push_back(op);
  return op;
}

void SceneManager::ProcessOperations() {
  // Operations complete one at a time, in request order, as they do in the engine we stand in for.
  while (!m_operations.empty()) {
    // This copy of the shared pointer keeps the operation alive after it is erased from the queue.
    auto op = m_operations.front();
    op->m_framesWaited++;
    if (op->m_unload) {
      UnloadScene(op->m_sceneName);
    } else {
      // The first call counts 1 and stops at 0.9; the second counts 2 and loads, if activation is
      // allowed. Returning here also holds back the operations queued behind.
      if (op->m_framesWaited < 2 || !op->allowSceneActivation) {
        op->m_progress = 0.9f;
        return;
      }
      DoLoad(op->m_sceneName, op->m_mode);
    }
    op->m_progress = 1.0f;
    op->m_done = true;
    // Removed before the handlers run, so a request made from `completed` joins the queue behind
    // the finished entry's successors and this loop can reach it.
    m_operations.erase(m_operations.begin());
    op->completed();
  }
}

void SceneManager::ReleaseUnloaded() { m_graveyard.clear(); }

// Goes through DoUnload directly, so the last scene goes too, which UnloadScene refuses. The
// persistent scene loses its objects but stays allocated, and waiting operations are dropped
// without raising `completed`.
void SceneManager::UnloadAll() {
  auto loaded = LoadedScenes();
  for (Scene* s : loaded) DoUnload(s);
  if (m_persistent) {
    auto roots = m_persistent->RootObjects();
    for (SceneObject* o : roots) Engine::Current().DestroyObjectNow(o);
  }
  m_active = nullptr;
  m_operations.clear();
}

}  // namespace engine
