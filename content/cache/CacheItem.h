#pragma once
// Entries of the resource cache: one per URL, holding the resource in memory (or not) and addressing its
// copy on disk. The resource travels as a host object: a std::string for texts and for the paths of
// folders and generic files, a std::shared_ptr<engine::Texture2D> for textures, a
// std::shared_ptr<engine::AudioClip> for audio clips.

#include <memory>
#include <string>

#include "engine/util/DateTime.h"
#include "framework/VTExternal/HostObject.h"
#include "framework/VTExternal/ResourceType.h"

namespace vta {

class ICacheItem {
 public:
  virtual ~ICacheItem() = default;
  virtual bool HasLoaded() const = 0;
  virtual engine::DateTime LastAccess() const = 0;
  virtual engine::DateTime CreatedDate() const = 0;
  virtual int SizeOnMemory() const = 0;
  virtual int SizeOnDisk() const = 0;
  virtual const std::string& URL() const = 0;
  virtual const std::string& FileFullPath() const = 0;
  virtual VTExternal::ResourceType ResourceType() const = 0;
  // Stamps LastAccess and returns the resource; throws std::logic_error on an entry without one.
  virtual VTExternal::HostObject GetResource() = 0;
  // Throws std::logic_error for an empty resource.
  virtual void SetResource(VTExternal::HostObject resource) = 0;
  virtual void Release() = 0;
  // Release, then delete the file or folder (nothing when it is missing).
  virtual void Delete() = 0;
  virtual void Update(VTExternal::HostObject resource, const std::string& filename, int size, bool updateAccess) = 0;
};

class CacheItem : public ICacheItem {
 public:
  // An entry created with its resource (not empty, else std::logic_error "Tried to create a CacheItem with
  // nulled resource."): held, both dates now.
  CacheItem(std::string url, std::string fileFullPath, VTExternal::HostObject resource, int sizeOnDisk);
  // An entry from the index: not held, the stored dates and sizes.
  CacheItem(std::string url, std::string fileFullPath, engine::DateTime lastAccess, engine::DateTime createdDate,
            int sizeOnDisk, int sizeOnMemory);

  bool HasLoaded() const override { return m_HasLoaded; }
  engine::DateTime LastAccess() const override { return m_LastAccess; }
  engine::DateTime CreatedDate() const override { return m_CreatedDate; }
  int SizeOnMemory() const override { return m_SizeOnMemory; }
  int SizeOnDisk() const override { return m_SizeOnDisk; }
  const std::string& URL() const override { return m_URL; }
  const std::string& FileFullPath() const override { return m_FileFullPath; }

  VTExternal::HostObject GetResource() override;
  void SetResource(VTExternal::HostObject resource) override;
  void Release() override;
  void Delete() override;
  void Update(VTExternal::HostObject resource, const std::string& filename, int size, bool updateAccess) override;

  // The item type for a resource type; null for an unknown value.
  static std::shared_ptr<ICacheItem> Create(VTExternal::ResourceType type, std::string url, std::string path,
                                            VTExternal::HostObject resource, int sizeOnDisk);
  static std::shared_ptr<ICacheItem> FromIndex(VTExternal::ResourceType type, std::string url, std::string path,
                                               engine::DateTime lastAccess, engine::DateTime createdDate,
                                               int sizeOnDisk, int sizeOnMemory);

 protected:
  virtual void DeleteFromDisk();
  virtual int CalcMemSize() const { return 0; }
  void Init(VTExternal::HostObject resource);

  bool m_HasLoaded = false;
  engine::DateTime m_LastAccess{};
  engine::DateTime m_CreatedDate{};
  int m_SizeOnMemory = 0;
  int m_SizeOnDisk = 0;
  std::string m_URL;
  std::string m_FileFullPath;
  VTExternal::HostObject m_Resource;
};

class TextCacheItem : public CacheItem {
 public:
  using CacheItem::CacheItem;
  VTExternal::ResourceType ResourceType() const override { return VTExternal::ResourceType::TEXT; }
};

class TextureCacheItem : public CacheItem {
 public:
  TextureCacheItem(std::string url, std::string fileFullPath, VTExternal::HostObject resource, int sizeOnDisk);
  using CacheItem::CacheItem;
  VTExternal::ResourceType ResourceType() const override { return VTExternal::ResourceType::TEXTURE; }

 protected:
  int CalcMemSize() const override;
};

class AudioCacheItem : public CacheItem {
 public:
  using CacheItem::CacheItem;
  VTExternal::ResourceType ResourceType() const override { return VTExternal::ResourceType::AUDIO; }
};

// Folder and generic-file entries hold their own path as resource; releasing keeps it.
class FolderCacheItem : public CacheItem {
 public:
  using CacheItem::CacheItem;
  VTExternal::ResourceType ResourceType() const override { return VTExternal::ResourceType::FOLDER; }
  void Release() override {}

 protected:
  void DeleteFromDisk() override;
};

class GenericFileCacheItem : public CacheItem {
 public:
  using CacheItem::CacheItem;
  VTExternal::ResourceType ResourceType() const override { return VTExternal::ResourceType::GENERIC_FILE; }
  void Release() override {}
};

}  // namespace vta
