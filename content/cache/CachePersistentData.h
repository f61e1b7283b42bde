#pragma once
// The resource cache's disk index, the saved record "CacheData": URL -> CachedFile.

#include <cstdint>
#include <string>

#include "framework/Toolkit/PersistentDataHelper.h"
#include "framework/Toolkit/containers/VTDictionary.h"

namespace vta {

struct CachedFile {
  std::string URL;
  // The file's full path with the cache folder removed (it begins with "/").
  std::string Filename;
  int ResourceType = 0;
  // Seconds since 1970-01-01 of the local wall-clock time, whole seconds.
  int64_t LastAccess = 0;
  int64_t CreatedDate = 0;
  int SizeOnDisk = 0;
  int SizeOnMemory = 0;
  VTA_FIELDS(URL, Filename, ResourceType, LastAccess, CreatedDate, SizeOnDisk, SizeOnMemory)
};

using CacheDictionary = VTDictionary<std::string, CachedFile>;

struct CachePersistentData : PersistentDataHelper<CachePersistentData> {
  CacheDictionary m_CachedFiles;

  template <class V>
  void Fields(V& v) {
    v("_CachedFiles", m_CachedFiles);
  }
};

}  // namespace vta
