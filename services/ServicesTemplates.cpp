#include "services/ServicesTemplates.h"

#include "services/ServiceManager.h"

namespace vta {

void RegisterServicesTemplates(engine::TemplateRegistry& templates) { ServiceManager::RegisterTemplate(templates); }

}  // namespace vta
