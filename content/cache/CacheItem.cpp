/*
 * Implements the cache entries: each ties a URL to a resource in memory and to a path on disk.
 * Create makes an entry from a fresh resource, FromIndex restores one from stored dates and sizes,
 * and both pick the subclass by resource type. Release drops only the memory side, while Delete
 * also removes the disk copy through a virtual step that folders override.
 */
#include "content/cache/CacheItem.h"

#include <stdexcept>

#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"

namespace vta {

using VTExternal::HostObject;


CacheItem::CacheItem(std::string url, std::string fileFullPath, HostObject resource, int sizeOnDisk)
    : m_SizeOnDisk(sizeOnDisk), m_URL(std::move(url)), m_FileFullPath(std::move(fileFullPath)) {
  if (!resource.has_value()) throw std::logic_error("Tried to create a CacheItem with nulled resource.");
  m_Resource = std::move(resource);
  m_HasLoaded = true;
  m_LastAccess = m_CreatedDate = engine::DateTimes::Now();
}

CacheItem::CacheItem(std::string url, std::string fileFullPath, engine::DateTime lastAccess,
                     engine::DateTime createdDate, int sizeOnDisk, int sizeOnMemory)
    : m_LastAccess(lastAccess),
      m_CreatedDate(createdDate),
      m_SizeOnMemory(sizeOnMemory),
      m_SizeOnDisk(sizeOnDisk),
      m_URL(std::move(url)),
      m_FileFullPath(std::move(fileFullPath)) {}

HostObject CacheItem::GetResource() {
  if (!m_Resource.has_value()) throw std::logic_error("Trying to access an uninitialized resource from url " + m_URL);
  // Reading counts as an access, so this is not const; LastAccess() reads the date without
  // changing it.
  m_LastAccess = engine::DateTimes::Now();
  return m_Resource;
}

// Leaves the dates and sizes alone, which FromIndex relies on to keep the stored values.
void CacheItem::SetResource(HostObject resource) {
  if (!resource.has_value()) throw std::logic_error("Trying to initialize a resource with a null value.");
  m_Resource = std::move(resource);
  m_HasLoaded = true;
}

void CacheItem::Release() {
  m_Resource.reset();
  m_HasLoaded = false;
}

void CacheItem::Delete() {
  Release();
  DeleteFromDisk();
}

void CacheItem::DeleteFromDisk() {
  // The directory check keeps a file entry from removing a folder that sits at its path;
  // FolderCacheItem makes the opposite check.
  if (!m_FileFullPath.empty() && engine::Files::Exists(m_FileFullPath) && !engine::Files::IsDirectory(m_FileFullPath))
    engine::Files::Delete(m_FileFullPath);
}

void FolderCacheItem::DeleteFromDisk() {
  if (!m_FileFullPath.empty() && engine::Files::IsDirectory(m_FileFullPath)) engine::Files::DeleteTree(m_FileFullPath);
}

void CacheItem::Update(HostObject resource, const std::string& filename, int size, bool updateAccess) {
  m_FileFullPath = filename;
  m_SizeOnDisk = size;
  m_Resource = std::move(resource);
  m_HasLoaded = m_Resource.has_value();
  // Unlike SetResource, an empty resource is accepted here: the entry then counts as not loaded
  // and keeps its previous memory size.
  if (m_HasLoaded) m_SizeOnMemory = CalcMemSize();
  if (updateAccess) m_LastAccess = engine::DateTimes::Now();
}

TextureCacheItem::TextureCacheItem(std::string url, std::string fileFullPath, HostObject resource, int sizeOnDisk)
    : CacheItem(std::move(url), std::move(fileFullPath), std::move(resource), sizeOnDisk) {
  // Computed here because a virtual call in the base constructor would run CacheItem's version,
  // which returns 0.
  m_SizeOnMemory = CalcMemSize();
}

int TextureCacheItem::CalcMemSize() const {
  auto texture = VTExternal::HostObjectAs<engine::Texture2D>(m_Resource);
  // Counts four bytes per pixel whatever the texture's format: 256 x 128 gives 131072. A resource
  // that is not a texture counts as 0.
  return texture ? texture->Width() * texture->Height() * 4 : 0;
}

std::shared_ptr<ICacheItem> CacheItem::Create(VTExternal::ResourceType type, std::string url, std::string path,
                                              HostObject resource, int sizeOnDisk) {
  switch (type) {
    case VTExternal::ResourceType::TEXT: return std::make_shared<TextCacheItem>(url, path, resource, sizeOnDisk);
    case VTExternal::ResourceType::TEXTURE: return std::make_shared<TextureCacheItem>(url, path, resource, sizeOnDisk);
    case VTExternal::ResourceType::AUDIO: return std::make_shared<AudioCacheItem>(url, path, resource, sizeOnDisk);
    // Folders and generic files ignore the resource argument and hold their path, so an empty
    // resource is fine for them; the types above throw on one.
    case VTExternal::ResourceType::FOLDER: return std::make_shared<FolderCacheItem>(url, path, HostObject(path), sizeOnDisk);
    case VTExternal::ResourceType::GENERIC_FILE:
      return std::make_shared<GenericFileCacheItem>(url, path, HostObject(path), sizeOnDisk);
  }
  return nullptr;
}

std::shared_ptr<ICacheItem> CacheItem::FromIndex(VTExternal::ResourceType type, std::string url, std::string path,
                                                 engine::DateTime lastAccess, engine::DateTime createdDate,
                                                 int sizeOnDisk, int sizeOnMemory) {
  std::shared_ptr<CacheItem> item;
  switch (type) {
    case VTExternal::ResourceType::TEXT:
      // Texts and audio clips drop the stored memory size, matching the 0 that CalcMemSize gives
      // for them.
      item = std::make_shared<TextCacheItem>(url, path, lastAccess, createdDate, sizeOnDisk, 0);
      break;
    case VTExternal::ResourceType::TEXTURE:
      item = std::make_shared<TextureCacheItem>(url, path, lastAccess, createdDate, sizeOnDisk, sizeOnMemory);
      break;
    case VTExternal::ResourceType::AUDIO:
      item = std::make_shared<AudioCacheItem>(url, path, lastAccess, createdDate, sizeOnDisk, 0);
      break;
    case VTExternal::ResourceType::FOLDER:
      item = std::make_shared<FolderCacheItem>(url, path, lastAccess, createdDate, sizeOnDisk, sizeOnMemory);
      // The path is all such an entry holds, so it counts as loaded at once. It is set afterwards
      // because the constructor that takes a resource would stamp both dates with the current
      // time.
      item->SetResource(HostObject(path));
      break;
    case VTExternal::ResourceType::GENERIC_FILE:
      item = std::make_shared<GenericFileCacheItem>(url, path, lastAccess, createdDate, sizeOnDisk, sizeOnMemory);
      item->SetResource(HostObject(path));
      break;
  }
  return item;
}

}  // namespace vta
