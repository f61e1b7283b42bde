#include "content/ContentTemplates.h"

#include "content/CacheManager.h"

namespace vta {

void RegisterContentTemplates(engine::TemplateRegistry& templates) {
  templates.Register(std::string(CacheManager::Template.Name),
                     [](engine::SceneObject& root) { root.AddComponent<CacheManager>(); });
}

}  // namespace vta
