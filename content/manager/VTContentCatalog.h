#pragma once
// The content catalog of the play room and the video channel: content items that open a module, video
// items, and containers that group items into channels and categories.
//
//   VTContentCatalog catalog(jsonText, locale);   // throws std::runtime_error on a broken catalog
//   for (const CatalogItemPtr& item : catalog.CatalogItems) ...
//
// The JSON is {"result": {"timestamp": int, "catalogitems": [items], "catalogstructure": [references]}};
// a reference is {"id": int, "referenceList": [references]} and names an item of "catalogitems". An item may
// appear in several lists (as the same object); within one list each id occurs once, at its first
// reference, so a container referenced twice gathers the children of both references.

#include <memory>
#include <string>
#include <vector>

#include "appbase/localization/Locale.h"

namespace vta {

enum class CatalogItemType : int { Content = 100, Container = 200, Video = 300 };
enum class CatalogContainerType : int { Video = 10, Game = 20, Other = 30, VideoCategory = 40 };

// The read-only view of a catalog item.
class ICatalogItem {
 public:
  virtual ~ICatalogItem() = default;
  virtual CatalogItemType ItemType() const = 0;
  virtual int ID() const = 0;
  virtual const std::string& Title() const = 0;
  virtual const std::string& EnglishTitle() const = 0;
  virtual const std::string& ImageURL() const = 0;
  virtual const std::string& LogoURL() const = 0;
  virtual const std::string& SmallImageURL() const = 0;
  virtual const std::string& DetailImageURL() const = 0;
  virtual const std::string& Link() const = 0;
  virtual bool IsNew() const = 0;
};

using CatalogItemPtr = std::shared_ptr<ICatalogItem>;

class BaseCatalogItem : public ICatalogItem {
 public:
  BaseCatalogItem(int id, std::string title, std::string englishTitle, std::string imageURL, std::string logoURL,
                  std::string detailImageURL, std::string smallImageURL, std::string description, int age,
                  std::string link, bool isNew)
      : m_ID(id),
        m_Title(std::move(title)),
        m_EnglishTitle(std::move(englishTitle)),
        m_ImageURL(std::move(imageURL)),
        m_LogoURL(std::move(logoURL)),
        m_SmallImageURL(std::move(smallImageURL)),
        m_DetailImageURL(std::move(detailImageURL)),
        m_Description(std::move(description)),
        m_Link(std::move(link)),
        m_Age(age),
        m_IsNew(isNew) {}

  int ID() const override { return m_ID; }
  // The localized title; the English one serves analytics and is a story's English title.
  const std::string& Title() const override { return m_Title; }
  const std::string& EnglishTitle() const override { return m_EnglishTitle; }
  const std::string& ImageURL() const override { return m_ImageURL; }
  const std::string& LogoURL() const override { return m_LogoURL; }
  const std::string& SmallImageURL() const override { return m_SmallImageURL; }
  const std::string& DetailImageURL() const override { return m_DetailImageURL; }
  const std::string& Description() const { return m_Description; }
  // A story file or video address; always empty for a container.
  const std::string& Link() const override { return m_Link; }
  int Age() const { return m_Age; }
  bool IsNew() const override { return m_IsNew; }

 protected:
  int m_ID;
  std::string m_Title;
  std::string m_EnglishTitle;
  std::string m_ImageURL;
  std::string m_LogoURL;
  std::string m_SmallImageURL;
  std::string m_DetailImageURL;
  std::string m_Description;
  std::string m_Link;
  int m_Age;
  bool m_IsNew;
};

// An item that opens a content module, shown on a play-room object.
class CatalogContent : public BaseCatalogItem {
 public:
  using BaseCatalogItem::BaseCatalogItem;
  CatalogItemType ItemType() const override { return CatalogItemType::Content; }
  int ContentID = 0;
  const std::string& PlayRoomID() const { return m_PlayRoomID; }
  void SetPlayRoomID(std::string id) { m_PlayRoomID = std::move(id); }

 private:
  std::string m_PlayRoomID;
};

class CatalogContainer : public BaseCatalogItem {
 public:
  using BaseCatalogItem::BaseCatalogItem;
  CatalogItemType ItemType() const override { return CatalogItemType::Container; }
  CatalogContainerType ContainerType = CatalogContainerType::Video;
  std::vector<CatalogItemPtr> CatalogItems;
  std::string BackgroundImageUrl;
  bool IsThematicChannel = false;
};

// A video; its derived properties belong to the video channel.
class CatalogVideo : public BaseCatalogItem {
 public:
  using BaseCatalogItem::BaseCatalogItem;
  CatalogItemType ItemType() const override { return CatalogItemType::Video; }
  // The downloadable file form of the stream: Link with every "m3u8" replaced by "mp4".
  std::string DownloadURL() const { return FileFormOf(Link()); }
  // A stream address turned into its file form, as DownloadURL does.
  static std::string FileFormOf(const std::string& link);
  // Link asks for the 360-degree player ("video=360").
  bool Is360() const;
  // Link lies on the protected-video host (setting "video.protectedHostBase").
  bool IsDRMProtectedVideo() const;
};

class VTContentCatalog {
 public:
  // An empty catalog for the locale.
  explicit VTContentCatalog(vta::Locale locale) : Locale(std::move(locale)) {}
  // Parses the catalog JSON; throws std::runtime_error when the text is not JSON, an id is repeated in
  // "catalogitems" or a reference names an id that is not there.
  VTContentCatalog(const std::string& json, vta::Locale locale);

  std::vector<CatalogItemPtr> CatalogItems;
  int TimeStamp = 0;
  vta::Locale Locale;
};

}  // namespace vta
