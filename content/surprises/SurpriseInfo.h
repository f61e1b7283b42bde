/*
 * Holds plain value records that pair the server's latest description with the state of the files
 * on this device. Catalog and unlock answers fill the server's side, and the download code sets
 * the current versions once a file is written. Each record lists its members in a Fields template,
 * through which a visitor can read or write them, so the keys there define the saved format.
 */
#pragma once
// The saved records of the surprise catalog: one surprise, one AR-game asset, one island promotion and one
// branded shortcut. Keys start with "_"; a surprise's and an asset's keys are also read without it.
//
// Version fields: RemoteVersion and RemoteThumbVersion are what the server offers; CurrentVersion,
// ThumbnailVersion and CurrentCodeVersion describe the files on the device (-1: none yet).

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "appbase/model/ARGameType.h"
#include "appbase/model/IslandType.h"
#include "content/surprises/SvSurpriseData.h"
#include "appbase/model/SvSurpriseState.h"
#include "engine/io/Json.h"

namespace vta {

namespace surprise_fields {
// Visits `key`; a reader also takes the value under `plainKey` when `key` is missing.
template <class V, class U>
void Field(V& v, const char* key, const char* plainKey, U& value) {
  // Only a reader looks at the plain key; other visitors skip this branch at compile time and use
  // the underscore key. An object with just "Name": "Moon" yields "Moon"; if "_Name" is present
  // too, "_Name" wins.
  if constexpr (std::is_same_v<V, engine::json::FieldReader>) {
    if (!v.n.Has(key) && v.n.Has(plainKey)) {
      engine::json::Read(v.n[plainKey], value);
      return;
    }
  }
  v(key, value);
}
}  // namespace surprise_fields

// One surprise of the catalog. The constructor and Update supply the description, UpdateGameData
// the part that arrives with an unlock answer. Until that answer gives it a game type, the lookup
// by code passes over it.
class SurpriseInfo {
 public:
  SurpriseInfo() = default;
  explicit SurpriseInfo(const SvSurpriseInfo& info);

  // Takes the server's description; local versions, local codes and game data are kept.
  void Update(const SvSurpriseInfo& info);
  // Game data of an unlock answer; a state with a game-asset list replaces AssetList by the ids of its
  // assets that are not expired, in order.
  void UpdateGameData(const SvSurpriseState& state);
  // Adds a code to LocalQRCodes (exact comparison, no duplicates).
  void AddLocalQR(const std::string& code);

  // Built from the id, so the picture of surprise 12 is "12.png" whatever its link says. A new
  // picture under the same name is noticed by its version.
  std::string ThumbnailName() const { return std::to_string(m_SurpriseID) + ".png"; }

  int SurpriseID() const { return m_SurpriseID; }
  const std::string& Name() const { return m_Name; }
  const std::vector<std::string>& QRCodes() const { return m_QRCodes; }
  const std::vector<std::string>& LocalQRCodes() const { return m_LocalQRCodes; }
  const std::string& ThumbnailLink() const { return m_ThumbnailLink; }
  int ThumbnailVersion() const { return m_ThumbnailVersion; }
  const std::string& DownloadLink() const { return m_DownloadLink; }
  const std::string& AssetName() const { return m_AssetName; }
  const std::string& BundleName() const { return m_BundleName; }
  // The accessor has the same name as the enum and hides it inside the class, which is why the
  // type is written with its namespace here and in the members.
  vta::IslandType IslandType() const { return m_IslandType; }
  int IslandPositionID() const { return m_IslandPositionID; }
  bool Is2D() const { return m_Is2D; }
  int CurrentCodeVersion() const { return m_CurrentCodeVersion; }
  int CurrentVersion() const { return m_CurrentVersion; }
  int RemoteVersion() const { return m_RemoteVersion; }
  int RemoteThumbVersion() const { return m_RemoteThumbVersion; }
  int GameDataTimestamp() const { return m_GameDataTimestamp; }
  ARGameType GameType() const { return m_GameType; }
  const std::optional<std::string>& GameParams() const { return m_GameParams; }
  const std::vector<int>& AssetList() const { return m_AssetList; }
  bool ShowBubble() const { return m_ShowBubble; }
  int StarCost() const { return m_StarCost; }

  // These setters record what is on disk, so call them only after the matching file has been
  // written. Setting a version earlier would make a failed download look finished.
  void SetThumbnailVersion(int v) { m_ThumbnailVersion = v; }
  void SetCurrentCodeVersion(int v) { m_CurrentCodeVersion = v; }
  void SetCurrentVersion(int v) { m_CurrentVersion = v; }

  // Changing an underscore key here makes values already saved under the old one unreachable. A
  // new member needs a line here as well, or it is lost when the record is saved and loaded.
  template <class V>
  void Fields(V& v) {
    using surprise_fields::Field;
    Field(v, "_SurpriseID", "SurpriseID", m_SurpriseID);
    Field(v, "_Name", "Name", m_Name);
    Field(v, "_QRCodes", "QRCodes", m_QRCodes);
    Field(v, "_LocalQRCodes", "LocalQRCodes", m_LocalQRCodes);
    Field(v, "_ThumbnailLink", "ThumbnailLink", m_ThumbnailLink);
    Field(v, "_ThumbnailVersion", "ThumbnailVersion", m_ThumbnailVersion);
    Field(v, "_DownloadLink", "DownloadLink", m_DownloadLink);
    Field(v, "_AssetName", "AssetName", m_AssetName);
    Field(v, "_BundleName", "BundleName", m_BundleName);
    Field(v, "_IslandType", "IslandType", m_IslandType);
    Field(v, "_IslandPositionID", "IslandPositionID", m_IslandPositionID);
    Field(v, "_Is2D", "Is2D", m_Is2D);
    Field(v, "_CurrentCodeVersion", "CurrentCodeVersion", m_CurrentCodeVersion);
    Field(v, "_CurrentVersion", "CurrentVersion", m_CurrentVersion);
    Field(v, "_RemoteVersion", "RemoteVersion", m_RemoteVersion);
    Field(v, "_RemoteThumbVersion", "RemoteThumbVersion", m_RemoteThumbVersion);
    Field(v, "_GameDataTimestamp", "GameDataTimestamp", m_GameDataTimestamp);
    Field(v, "_GameType", "GameType", m_GameType);
    Field(v, "_GameParams", "GameParams", m_GameParams);
    Field(v, "_AssetList", "AssetList", m_AssetList);
    Field(v, "_ShowBubble", "ShowBubble", m_ShowBubble);
    Field(v, "_StarCost", "StarCost", m_StarCost);
  }

 private:
  int m_SurpriseID = 0;
  std::string m_Name;
  std::vector<std::string> m_QRCodes;
  // Codes added on this device. They are kept apart from the server's codes because Update
  // replaces those as a whole.
  std::vector<std::string> m_LocalQRCodes;
  std::string m_ThumbnailLink;
  // Starts below the remote default of 0, so a picture offered as version 0 still counts as newer
  // than none.
  int m_ThumbnailVersion = -1;
  std::string m_DownloadLink;
  std::string m_AssetName;
  // Relative file name inside the surprise folder, saved with the record.
  std::string m_BundleName;
  vta::IslandType m_IslandType = vta::IslandType::Home;
  int m_IslandPositionID = 0;
  bool m_Is2D = false;
  // The store's code version at the time the model was downloaded. A 3D surprise is loaded only
  // when this equals the store's present value.
  int m_CurrentCodeVersion = -1;
  // The same rule as for the picture: -1 is less than any remote version from 0 up, so the first
  // download is due.
  int m_CurrentVersion = -1;
  int m_RemoteVersion = 0;
  int m_RemoteThumbVersion = 0;
  int m_GameDataTimestamp = 0;
  ARGameType m_GameType = ARGameType::Unknown;
  // Stays empty until an unlock answer brings parameters, and each such answer replaces it, also
  // with none.
  std::optional<std::string> m_GameParams;
  // Ids into the record's asset list, not the assets themselves. An id may have no asset record,
  // so each lookup has to be checked.
  std::vector<int> m_AssetList;
  bool m_ShowBubble = false;
  int m_StarCost = 0;
};

// An AR game's downloadable asset bundle.
class SurpriseGameAssetInfo {
 public:
  SurpriseGameAssetInfo() = default;
  // A new asset lives in "SupAsset" + id; the answer's bundle name is taken from the next update on.
  explicit SurpriseGameAssetInfo(const SvSurpriseGameAsset& asset);
  // Overwrites the description including the bundle name, and keeps the id and both current
  // versions.
  void Update(const SvSurpriseGameAsset& asset);

  int AssetID() const { return m_AssetID; }
  const std::string& Name() const { return m_Name; }
  const std::string& DownloadLink() const { return m_DownloadLink; }
  const std::string& AssetName() const { return m_AssetName; }
  const std::string& BundleName() const { return m_BundleName; }
  int CurrentCodeVersion() const { return m_CurrentCodeVersion; }
  int CurrentVersion() const { return m_CurrentVersion; }
  int RemoteVersion() const { return m_RemoteVersion; }
  void SetCurrentCodeVersion(int v) { m_CurrentCodeVersion = v; }
  void SetCurrentVersion(int v) { m_CurrentVersion = v; }

  // Reads both key forms, like the surprise's own fields.
  template <class V>
  void Fields(V& v) {
    using surprise_fields::Field;
    Field(v, "_AssetID", "AssetID", m_AssetID);
    Field(v, "_Name", "Name", m_Name);
    Field(v, "_DownloadLink", "DownloadLink", m_DownloadLink);
    Field(v, "_AssetName", "AssetName", m_AssetName);
    Field(v, "_BundleName", "BundleName", m_BundleName);
    Field(v, "_CurrentCodeVersion", "CurrentCodeVersion", m_CurrentCodeVersion);
    Field(v, "_CurrentVersion", "CurrentVersion", m_CurrentVersion);
    Field(v, "_RemoteVersion", "RemoteVersion", m_RemoteVersion);
  }

 private:
  int m_AssetID = 0;
  std::string m_Name;
  std::string m_DownloadLink;
  std::string m_AssetName;
  std::string m_BundleName;
  int m_CurrentCodeVersion = 0;
  // No file yet. The version is raised to the remote one after a successful download.
  int m_CurrentVersion = -1;
  int m_RemoteVersion = 0;
};

// The promotion of one island. The record's merge filters out expired promotions before building
// one, and keeps the first for each island.
class PromotionInfo {
 public:
  PromotionInfo() = default;
  explicit PromotionInfo(const SvPromotion& promotion)
      : m_Name(promotion.Name),
        m_ImageLink(promotion.ImageLink),
        m_IslandType(static_cast<vta::IslandType>(promotion.IslandType)),
        m_IsStartingPoint(promotion.IsStartingPoint),
        m_Expired(promotion.Expired) {}

  const std::string& Name() const { return m_Name; }
  const std::string& ImageLink() const { return m_ImageLink; }
  vta::IslandType IslandType() const { return m_IslandType; }
  bool IsStartingPoint() const { return m_IsStartingPoint; }
  bool Expired() const { return m_Expired; }

  // These keys are read in their underscore form only; there is no plain-key fallback as in the
  // surprise and asset records.
  template <class V>
  void Fields(V& v) {
    v("_Name", m_Name);
    v("_ImageLink", m_ImageLink);
    v("_IslandType", m_IslandType);
    v("_IsStartingPoint", m_IsStartingPoint);
    v("_Expired", m_Expired);
  }

 private:
  std::string m_Name;
  std::string m_ImageLink;
  vta::IslandType m_IslandType = vta::IslandType::Home;
  bool m_IsStartingPoint = false;
  bool m_Expired = false;
};

// A shortcut picture tied to one of the branded slots. The slot keeps the server's spelling, so
// "Branded_1" may be stored; compare it without regard to letter case.
class BrandedContentInfo {
 public:
  BrandedContentInfo() = default;
  explicit BrandedContentInfo(const SvBrandedContent& content)
      : m_ContentID(content.ContentID), m_ImageURL(content.ImageURL), m_PlayroomID(content.PlayroomID) {}

  // The content the shortcut opens, its picture and its slot ("branded_1" to "branded_3").
  int ContentID() const { return m_ContentID; }
  const std::string& ImageURL() const { return m_ImageURL; }
  const std::string& PlayroomID() const { return m_PlayroomID; }

  template <class V>
  void Fields(V& v) {
    v("_ContentID", m_ContentID);
    v("_ImageURL", m_ImageURL);
    v("_PlayroomID", m_PlayroomID);
  }

 private:
  int m_ContentID = 0;
  std::string m_ImageURL;
  std::string m_PlayroomID;
};

}  // namespace vta
