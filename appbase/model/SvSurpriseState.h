#pragma once
// The app server's answer about one surprise (a QR validation, a star unlock or a surprise request), and
// the game assets it lists. A record built on the device for a surprise the child already owns has State 1,
// the surprise id and the child's game-data timestamp of it.

#include <optional>
#include <string>
#include <vector>

#include "engine/io/Json.h"

namespace vta {

class SvSurpriseGameAsset {
 public:
  int AssetID = 0;
  std::string Name;
  std::string DownloadLink;
  std::string AssetName;
  std::string BundleName;
  int AssetVersion = 0;
  bool Expired = false;

  VTA_FIELDS(AssetID, Name, DownloadLink, AssetName, BundleName, AssetVersion, Expired)
};

class SvSurpriseState {
 public:
  int Timestamp = 0;
  int SurpriseID = 0;
  // -1: the code did not unlock the surprise.
  int State = 0;
  int GameType = 0;
  std::string GameParams;
  // None when the answer carries no game-asset list (the surprise keeps its asset list then).
  std::optional<std::vector<SvSurpriseGameAsset>> SurpriseGameAssets;

  VTA_FIELDS(Timestamp, SurpriseID, State, GameType, GameParams, SurpriseGameAssets)
};

}  // namespace vta
