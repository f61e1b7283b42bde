#pragma once
// What a room object opens: a design-time record naming the room object and the catalog id that points at
// it, plus the values of the matched catalog item, filled at run time (memory only; each catalog load
// overwrites them).

#include <memory>
#include <string>

#include "playroom/PlayRoomObjectType.h"

namespace vta {

class ContentInfo;
class CatalogContent;

class PlayRoomContentInfo {
 public:
  PlayRoomContentInfo() = default;
  PlayRoomContentInfo(std::string objectID, PlayRoomObjectType objectType)
      : m_ObjectID(std::move(objectID)), m_ObjectType(objectType) {}

  const std::shared_ptr<vta::ContentInfo>& ContentInfo() const { return m_ContentInfo; }
  const std::string& ObjectID() const { return m_ObjectID; }
  PlayRoomObjectType ObjectType() const { return m_ObjectType; }
  const std::string& DownloadLink() const { return m_DownloadLink; }
  int ServerID() const { return m_ServerID; }
  const std::string& AnalyticsTitle() const { return m_AnalyticsTitle; }
  const std::string& ImageLink() const { return m_ImageLink; }

  // Takes the module and the catalog item's link, image address, id and English title.
  void Load(std::shared_ptr<vta::ContentInfo> content, const CatalogContent& item);

  // Design-time values.
  std::shared_ptr<vta::ContentInfo> m_ContentInfo;
  std::string m_ObjectID;
  PlayRoomObjectType m_ObjectType = PlayRoomObjectType::Planet;
  std::string m_DownloadLink;
  int m_ServerID = 0;
  std::string m_AnalyticsTitle;
  std::string m_ImageLink;
};

using PlayRoomContentInfoPtr = std::shared_ptr<PlayRoomContentInfo>;

}  // namespace vta
