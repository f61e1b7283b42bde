/*
 * Copies server answers into the saved surprise and asset records. Each Update overwrites the
 * server's side and leaves the device's versions untouched, so a later comparison of the two shows
 * whether a file must be downloaded again.
 */
#include "content/surprises/SurpriseInfo.h"

#include <algorithm>

namespace vta {

// The bundle's file name comes from the id, so surprise 12 is stored as "Surprise12". Update does
// not change it, which keeps the downloaded file reachable after a catalog merge.
SurpriseInfo::SurpriseInfo(const SvSurpriseInfo& info)
    : m_SurpriseID(info.SurpriseID), m_BundleName("Surprise" + std::to_string(info.SurpriseID)) {
  Update(info);
}

void SurpriseInfo::Update(const SvSurpriseInfo& info) {
  m_Name = info.Name;
  m_QRCodes = info.QRCodes;
  m_ThumbnailLink = info.ThumbnailLink;
  m_DownloadLink = info.DownloadLink;
  m_AssetName = info.AssetName;
  m_IslandType = static_cast<vta::IslandType>(info.IslandType);
  m_IslandPositionID = info.IslandPositionID;
  m_Is2D = info.Is2D;
  m_RemoteVersion = info.AssetVersion;
  m_RemoteThumbVersion = info.ThumbnailVersion;
  m_ShowBubble = info.ShowBubble;
  m_StarCost = info.StarsCost;
}

void SurpriseInfo::UpdateGameData(const SvSurpriseState& state) {
  m_GameDataTimestamp = state.Timestamp;
  m_GameType = static_cast<ARGameType>(state.GameType);
  m_GameParams = state.GameParams;
  // A missing list keeps the known asset ids, whereas a list that is present but empty clears
  // them.
  if (!state.SurpriseGameAssets) return;
  m_AssetList.clear();
  for (const SvSurpriseGameAsset& asset : *state.SurpriseGameAssets)
    if (!asset.Expired) m_AssetList.push_back(asset.AssetID);
}

void SurpriseInfo::AddLocalQR(const std::string& code) {
  if (std::find(m_LocalQRCodes.begin(), m_LocalQRCodes.end(), code) == m_LocalQRCodes.end())
    m_LocalQRCodes.push_back(code);
}

SurpriseGameAssetInfo::SurpriseGameAssetInfo(const SvSurpriseGameAsset& asset)
    : m_AssetID(asset.AssetID),
      m_Name(asset.Name),
      m_DownloadLink(asset.DownloadLink),
      m_AssetName(asset.AssetName),
      m_BundleName("SupAsset" + std::to_string(asset.AssetID)),
      m_RemoteVersion(asset.AssetVersion) {}

void SurpriseGameAssetInfo::Update(const SvSurpriseGameAsset& asset) {
  m_Name = asset.Name;
  m_DownloadLink = asset.DownloadLink;
  m_AssetName = asset.AssetName;
  // A changed name also changes the file's path, so the asset counts as absent until it is
  // downloaded under the new name.
  m_BundleName = asset.BundleName;
  m_RemoteVersion = asset.AssetVersion;
}

}  // namespace vta
