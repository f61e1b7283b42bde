#pragma once
// The app server's surprise catalog answer: the surprises, their AR-game assets, the island promotions and
// the main menu's branded shortcuts. The JSON keys are the field names.

#include <string>
#include <vector>

#include "appbase/model/SvSurpriseState.h"
#include "engine/io/Json.h"

namespace vta {

class SvSurpriseInfo {
 public:
  int SurpriseID = 0;
  std::string Name;
  std::string ThumbnailLink;
  int ThumbnailVersion = 0;
  std::string DownloadLink;
  std::string AssetName;
  int IslandType = 0;
  int IslandPositionID = 0;
  int AssetVersion = 0;
  bool Is2D = false;
  std::vector<std::string> QRCodes;
  bool Expired = false;
  bool ShowBubble = false;
  int StarsCost = 0;

  VTA_FIELDS(SurpriseID, Name, ThumbnailLink, ThumbnailVersion, DownloadLink, AssetName, IslandType,
             IslandPositionID, AssetVersion, Is2D, QRCodes, Expired, ShowBubble, StarsCost)
};

class SvPromotion {
 public:
  std::string Name;
  std::string ImageLink;
  int IslandType = 0;
  bool IsStartingPoint = false;
  bool Expired = false;

  VTA_FIELDS(Name, ImageLink, IslandType, IsStartingPoint, Expired)
};

class SvBrandedContent {
 public:
  int ContentID = 0;
  std::string ImageURL;
  std::string PlayroomID;

  VTA_FIELDS(ContentID, ImageURL, PlayroomID)
};

class SvSurpriseData {
 public:
  // The catalog version; the client sends it back, "0" asks for the full catalog.
  std::string Timestamp;
  std::vector<SvSurpriseInfo> SurpriseList;
  std::vector<SvSurpriseGameAsset> SurpriseGameAssets;
  std::vector<SvPromotion> Promotions;
  std::vector<SvBrandedContent> BrandedContent;

  VTA_FIELDS(Timestamp, SurpriseList, SurpriseGameAssets, Promotions, BrandedContent)
};

}  // namespace vta
