#pragma once
// Scenes, built in code: a registry of scene builders by name, object templates by resource path, and the
// scene manager that loads (single or additive, at once or as an operation), unloads and reports.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
namespace detail {
void MoveSubtreeToScene(SceneObject& root, Scene* from, Scene* to);
}

class Scene {
 public:
  ~Scene();
  const std::string& Name() const { return m_name; }
  int Handle() const { return m_handle; }
  bool IsLoaded() const { return m_loaded; }
  // Creates an object in this scene (under a parent of this scene when given).
  SceneObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  std::vector<SceneObject*> RootObjects() const;
  std::vector<SceneObject*> AllObjects() const;
  // Calls `f` with each object as AllObjects lists them, without a copy of the list; `f` must not create
  // or destroy objects.
  template <class F>
  void ForEachObject(F&& f) const {
    Compact();
    for (auto& o : m_objects) f(o.get());
  }
  size_t ObjectCount() const { return m_objects.size() - m_holes; }

 private:
  friend class SceneManager;
  friend class SceneObject;
  friend class Engine;
  friend class Transform;
  friend void detail::MoveSubtreeToScene(SceneObject&, Scene*, Scene*);
  Scene(std::string name, int handle);

  // Objects join at the end and leave in O(1): the slot they leave stays empty until the list is next
  // read, when the holes are closed in one pass that keeps the order.
  void Add(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> Take(SceneObject* object);
  void Compact() const;

  std::string m_name;
  int m_handle = 0;
  bool m_loaded = false;
  mutable std::vector<std::unique_ptr<SceneObject>> m_objects;
  mutable size_t m_holes = 0;
};

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(Scene&)>;
// Fills the root object of a new instance (created inactive; it is activated when the builder returns).
using TemplateBuilder = std::function<void(SceneObject& root)>;
// An object template handed over as an asset (a bundle's "template" asset names one of the app's): the
// registry path it was found under and its builder.
struct ObjectTemplate {
  std::string path;
  TemplateBuilder builder;
};

class SceneRegistry {
 public:
  void Register(const std::string& name, SceneBuilder builder);
  bool Has(const std::string& name) const { return m_builders.count(name) != 0; }
  const SceneBuilder* Find(const std::string& name) const;
  std::vector<std::string> Names() const;
  // Scenes are numbered in the order they were first registered (their build index); empty when no scene
  // has that number.
  std::string NameAt(int buildIndex) const;

 private:
  std::map<std::string, SceneBuilder> m_builders;
  std::vector<std::string> m_order;
};

class TemplateRegistry {
 public:
  void Register(const std::string& path, TemplateBuilder builder) { m_builders[path] = std::move(builder); }
  bool Has(const std::string& path) const { return m_builders.count(path) != 0; }
  const TemplateBuilder* Find(const std::string& path) const;

 private:
  std::map<std::string, TemplateBuilder> m_builders;
};

// Builds a new instance of the template at `path`; null (with an error logged) when there is none.
// The root object is named after the last segment of the path.
SceneObject* Instantiate(const std::string& path, Transform* parent = nullptr);
SceneObject* Instantiate(const std::string& path, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// Builds a new instance of a template held directly (one loaded from a resource bundle), named `name`.
SceneObject* Instantiate(const TemplateBuilder& builder, const std::string& name, Transform* parent = nullptr);

class SceneLoadOperation : public AsyncOperation {
 public:
  bool IsDone() const override { return m_done; }
  float Progress() const override { return m_progress; }
  // While false, an asynchronous load stops at progress 0.9 and does not activate the scene.
  bool allowSceneActivation = true;
  // Called once when the operation has finished.
  Signal<> completed;

 private:
  friend class SceneManager;
  std::string m_sceneName;
  LoadSceneMode m_mode = LoadSceneMode::Single;
  bool m_unload = false;
  bool m_done = false;
  float m_progress = 0.0f;
  int m_framesWaited = 0;
};

class SceneManager {
 public:
  SceneManager(SceneRegistry& registry);
  ~SceneManager();

  // Loads at once. Single mode first unloads every loaded scene but the persistent one. Unknown name: logs
  // an error and returns null.
  Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads over the next frames; progress reaches 0.9 after one frame and 1 when the scene is active.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                     LoadSceneMode mode = LoadSceneMode::Single);
  bool UnloadScene(const std::string& name);
  std::shared_ptr<SceneLoadOperation> UnloadSceneAsync(const std::string& name);

  Scene* GetActiveScene() const { return m_active; }
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByName(const std::string& name) const;
  std::vector<Scene*> LoadedScenes() const;  // excludes the persistent scene
  // The scene of objects kept across loads ("DontDestroyOnLoad").
  Scene& PersistentScene();
  // Scenes that hold objects: the loaded ones and the persistent one.
  std::vector<Scene*> AllScenes() const;
  // Calls `f` with each of them, in that order, without a copy of the list; `f` must not load or unload
  // scenes.
  template <class F>
  void ForEachScene(F&& f) const {
    for (auto& s : m_scenes) f(s.get());
    if (m_persistent) f(m_persistent.get());
  }

  Signal<Scene&, LoadSceneMode> sceneLoaded;
  Signal<Scene&> sceneUnloaded;
  Signal<Scene*, Scene*> activeSceneChanged;

  // An empty scene, loaded at once (the engine starts with one).
  Scene* CreateScene(const std::string& name);

  // Frame-loop steps: advance asynchronous loads; release unloaded scenes.
  void ProcessOperations();
  void ReleaseUnloaded();
  // Destroys every scene (engine shutdown).
  void UnloadAll();

 private:
  Scene* DoLoad(const std::string& name, LoadSceneMode mode);
  void DoUnload(Scene* scene);

  SceneRegistry& m_registry;
  std::vector<std::unique_ptr<Scene>> m_scenes;
  std::unique_ptr<Scene> m_persistent;
  std::vector<std::unique_ptr<Scene>> m_graveyard;
  std::vector<std::shared_ptr<SceneLoadOperation>> m_operations;
  Scene* m_active = nullptr;
  int m_nextHandle = 1;

  friend class Engine;
};

}  // namespace engine
