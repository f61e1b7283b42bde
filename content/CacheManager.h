#pragma once
// The resource cache: URL resources kept in memory and on disk. A component singleton kept across scene
// loads, built from "Templates/CacheManager".
//
// FIXME: only releasing the memory items is here so far, as the navigator frees memory between contents;
// loading, the disk index, requests and callbacks come with the cache itself.

#include "framework/Toolkit/ComponentSingleton.h"

namespace vta {

class CacheManager : public ComponentSingleton<CacheManager> {
 public:
  static constexpr TemplateAttribute Template{"Templates/CacheManager"};

  // Releases every memory item (disk copies stay) and resets the memory usage.
  void ClearMemCache();
  long long CurrentMemUsage() const { return m_CurrentMemUsage; }

 private:
  long long m_CurrentMemUsage = 0;
};

}  // namespace vta
