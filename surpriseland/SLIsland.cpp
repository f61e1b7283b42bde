/*
 * Brings an island's scenery in step by step: Init stores the start callback, Start runs it and
 * begins a coroutine, and each detail level then passes through request, path lookup, a short
 * delay and instantiation. The second level is requested from the first one's placed callback, so
 * a first level that fails to load or to be placed leaves the second out too. The callbacks hold a
 * Ref to the island and test it, because the island can be destroyed while a request is pending.
 */
#include "surpriseland/SLIsland.h"

#include <any>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/system/SystemInfo.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace vta {

std::string SLTemplatePath(const std::any& loaded) {
  std::string path;
  if (auto named = VTExternal::HostObjectAs<engine::ObjectTemplate>(loaded)) {
    path = named->path;
  } else if (auto text = VTExternal::HostObjectAs<std::string>(loaded)) {
    path = *text;
  } else if (auto bytes = VTExternal::HostObjectAs<std::vector<uint8_t>>(loaded)) {
    path.assign(bytes->begin(), bytes->end());
  } else if (const auto* plain = std::any_cast<std::string>(&loaded)) {
    path = *plain;
  }
  // Stray white space would make the lookup below miss: for "\n a/b \n" first is 2 and the last
  // kept index is 4, so substr takes 3 characters, "a/b".
  const auto first = path.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  path = path.substr(first, path.find_last_not_of(" \t\r\n") - first + 1);
  if (!engine::Engine::Current().Templates().Has(path)) return {};
  return path;
}

void SLIsland::Init(std::function<void()> callback, std::shared_ptr<std::vector<int>> claimedStars) {
  Object().SetActive(true);
  m_ClaimedStars = std::move(claimedStars);
  m_OnStartCallback = std::move(callback);
}

void SLIsland::DespawnLod2() {
  if (m_LOD2) engine::Destroy(m_LOD2.Get());
  m_LOD2 = nullptr;
}

void SLIsland::Start() {
  if (m_OnStartCallback) {
    // Moved out and cleared before the call, so a callback that calls Init again does not have its
    // new callback wiped afterwards.
    std::function<void()> callback = std::move(m_OnStartCallback);
    m_OnStartCallback = nullptr;
    callback();
  }
  if (!m_Lod1Name.empty()) StartCoroutine(LoadLods());
}

engine::Routine SLIsland::LoadLods() {
  co_yield engine::WaitForSeconds{Lod1RequestDelay};
  engine::Ref<SLIsland> self(this);
  RequestLod(m_Lod1Name, [self](engine::SceneObject*) {
    if (!self || self->m_Lod2Name.empty()) return;
    // The limit itself is excluded: a device reporting exactly 1200 stays with the first level.
    if (engine::SystemInfo::SystemMemorySize() <= Lod2MinSystemMemory) return;
    self->RequestLod(self->m_Lod2Name, [self](engine::SceneObject* lod2) {
      if (self) self->m_LOD2 = lod2;
    });
  });
}

void SLIsland::RequestLod(const std::string& name, std::function<void(engine::SceneObject*)> placed) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (!host.LoadResourceAsync) {
    engine::Log::Warning("[SLIsland] No host loads the detail level " + name);
    return;
  }
  engine::Ref<SLIsland> self(this);
  host.LoadResourceAsync(name, [self, name, placed](VTExternal::HostObject loaded) {
    if (!self) return;
    std::string path = SLTemplatePath(loaded);
    if (path.empty()) return;
    self->Invoke(
        [self, path, placed] {
          if (!self) return;
          engine::SceneObject* lod = self->PlaceLod(path);
          if (lod && placed) placed(lod);
        },
        LodSpawnDelay);
  });
}

engine::SceneObject* SLIsland::PlaceLod(const std::string& templatePath) {
  engine::SceneObject* lod = engine::Instantiate(templatePath);
  if (!lod) return nullptr;
  lod->GetTransform().SetParent(&GetTransform(), true);
  return lod;
}

}  // namespace vta
