#pragma once
// The saved surprise record of one user: folder "SurpriseStore", file "SurpriseData" + the user's file
// suffix ("_" + user id, or "_Guest"). It keeps every surprise and game asset ever received, the surprise
// list of each country, one promotion per island and the branded shortcuts. Beside them it keeps, for the
// run only, the per-island surprise lists of the current country.

#include <map>
#include <string>
#include <vector>

#include "appbase/model/IslandType.h"
#include "content/surprises/SurpriseInfo.h"
#include "content/surprises/SvSurpriseData.h"
#include "appbase/model/SvSurpriseState.h"
#include "engine/io/Json.h"
#include "framework/Toolkit/PersistentDataHelper.h"
#include "framework/Toolkit/containers/VTDictionary.h"

namespace vta {

class SurpriseIndexTable {
 public:
  std::vector<int> List;
  VTA_FIELDS(List)
};

class SurpriseDictionary : public VTDictionary<int, SurpriseInfo> {};
class CountrySurpriseList : public VTDictionary<std::string, SurpriseIndexTable> {};
class SurpriseAssetsList : public VTDictionary<int, SurpriseGameAssetInfo> {};
class PromoList : public VTDictionary<vta::IslandType, PromotionInfo> {};

class SurpriseData : public PersistentDataHelper<SurpriseData> {
 public:
  static constexpr const char* TimestampFull = "0";

  // "0" into the timestamp when the current user's country differs from the last merged one (ignoring
  // case) and has no list.
  void Initialize();
  // Merges a catalog answer (see UpdatePromos, UpdateBrandedContents, UpdateSurprises); saves after the
  // promotions and after the branded contents.
  void Update(const SvSurpriseData& answer, const std::string& countryID);
  void UpdatePromos(const SvSurpriseData& answer);
  void UpdateBrandedContents(const SvSurpriseData& answer);
  void UpdateSurprises(const SvSurpriseData& answer, const std::string& countryID);
  // Applies an unlock answer to a known surprise (its game assets first); none when it is unknown.
  SurpriseInfo* UpdateSurpriseGameData(const SvSurpriseState& state);
  void AddLocalQR(int surpriseID, const std::string& code);
  // Drops the per-island lists and asks for the full catalog next time.
  void InvalidateCountry();
  void ResetTimestamp() { m_Timestamp = TimestampFull; }
  // The last merged country is the current user's (exactly) and has a list.
  bool CountryInitialized() const;
  // Ids of the surprises on the island that the current user's country shows, in the country's order;
  // computed on the first request and kept until InvalidateCountry.
  const std::vector<int>& GetIslandSurprises(vta::IslandType island);

  const SurpriseInfo* GetSurprise(int id) const;
  SurpriseInfo* GetSurprise(int id);
  const SurpriseGameAssetInfo* GetAsset(int id) const;
  SurpriseGameAssetInfo* GetAsset(int id);
  // The surprises in the record's stored order.
  std::vector<const SurpriseInfo*> OrderedSurprises() const;

  const std::string& Timestamp() const { return m_Timestamp; }
  void SetTimestamp(std::string timestamp) { m_Timestamp = std::move(timestamp); }
  const std::string& LastCountryID() const { return m_LastCountryID; }
  const SurpriseDictionary& Surprises() const { return m_SurpriseDictionary; }
  const CountrySurpriseList& CountrySurprises() const { return m_CountrySurprises; }
  const SurpriseAssetsList& Assets() const { return m_AssetsList; }
  const PromoList& Promotions() const { return m_PromoList; }
  const std::vector<BrandedContentInfo>& BrandedContents() const { return m_BrandedContents; }

  template <class V>
  void Fields(V& v) {
    v("_Timestamp", m_Timestamp);
    v("_SurpriseDictionary", m_SurpriseDictionary);
    v("_CountrySurprises", m_CountrySurprises);
    v("_AssetsList", m_AssetsList);
    v("_PromoList", m_PromoList);
    v("_LastCountryID", m_LastCountryID);
    v("_BrandedContents", m_BrandedContents);
  }

 private:
  void UpdateAsset(const SvSurpriseGameAsset& asset);
  static std::string CurrentCountry();

  std::string m_Timestamp = TimestampFull;
  SurpriseDictionary m_SurpriseDictionary;
  CountrySurpriseList m_CountrySurprises;
  SurpriseAssetsList m_AssetsList;
  PromoList m_PromoList;
  std::string m_LastCountryID;
  std::vector<BrandedContentInfo> m_BrandedContents;

  std::map<vta::IslandType, std::vector<int>> m_IslandSurprises;
};

}  // namespace vta
