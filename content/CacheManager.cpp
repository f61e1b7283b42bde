#include "content/CacheManager.h"

namespace vta {

void CacheManager::ClearMemCache() {
  // No memory items are held yet. The engine frees an asset when its last holder lets it go, so there is no
  // separate pass over unused assets to ask for.
  m_CurrentMemUsage = 0;
}

}  // namespace vta
