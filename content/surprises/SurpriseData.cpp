/*
 * Merges catalog answers from the server into the saved record and answers lookups on it. Update
 * drives the merge: promotions and branded shortcuts are replaced by each answer, while the
 * country's surprise list is rebuilt only when the answer's timestamp differs from the stored one.
 * Surprise and asset records are shared by the countries and updated in place, so facts about the
 * files on the device survive a merge. Country lists hold ids only, and GetIslandSurprises
 * resolves them through the dictionary and caches the result per island.
 */
#include "content/surprises/SurpriseData.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/util/TextCase.h"
#include "services/accounts/User.h"

namespace vta {
namespace {

using engine::TextCase::EqualsIgnoreCase;

}  // namespace

// Without a signed-in user the country is the empty string, which the callers look up like any
// other key.
std::string SurpriseData::CurrentCountry() {
  auto user = User::Current();
  return user ? user->CountryID() : std::string();
}

// Both conditions must hold: with last country "de" and current "DE" the timestamp stays, and so
// it does for a different country that already has a list.
void SurpriseData::Initialize() {
  const std::string country = CurrentCountry();
  if (!EqualsIgnoreCase(country, m_LastCountryID) && m_CountrySurprises.find(country) == m_CountrySurprises.end())
    m_Timestamp = TimestampFull;
}

bool SurpriseData::CountryInitialized() const {
  const std::string country = CurrentCountry();
  return m_LastCountryID == country && m_CountrySurprises.find(country) != m_CountrySurprises.end();
}

// The country and the surprise list change after the second save, so the caller has to save once
// more to put them on disk.
void SurpriseData::Update(const SvSurpriseData& answer, const std::string& countryID) {
  UpdatePromos(answer);
  Save();
  UpdateBrandedContents(answer);
  Save();
  m_LastCountryID = countryID;
  // An equal timestamp means the stored list is current. After a reset to "0", an answer stamped
  // "17" is merged; a second answer stamped "17" leaves the list alone.
  if (m_Timestamp.empty() || m_Timestamp != answer.Timestamp) {
    m_Timestamp = answer.Timestamp;
    UpdateSurprises(answer, countryID);
  }
}

void SurpriseData::UpdatePromos(const SvSurpriseData& answer) {
  m_PromoList.clear();
  for (const SvPromotion& promotion : answer.Promotions) {
    const auto island = static_cast<vta::IslandType>(promotion.IslandType);
    // The first promotion of an island that is not expired wins; later ones for the same island
    // are dropped.
    if (promotion.Expired || m_PromoList.find(island) != m_PromoList.end()) continue;
    m_PromoList.Add({island, PromotionInfo(promotion)});
  }
}

void SurpriseData::UpdateBrandedContents(const SvSurpriseData& answer) {
  m_BrandedContents.clear();
  for (const SvBrandedContent& content : answer.BrandedContent) {
    // Content whose playroom matches none of the three slots, ignoring case, is left out; the rest
    // keep the answer's order.
    for (const char* slot : {"branded_1", "branded_2", "branded_3"}) {
      if (EqualsIgnoreCase(content.PlayroomID, slot)) {
        m_BrandedContents.emplace_back(content);
        break;
      }
    }
  }
}

// A known asset is updated in place so that its device versions are kept; replacing the record
// would make its file look outdated.
void SurpriseData::UpdateAsset(const SvSurpriseGameAsset& asset) {
  if (SurpriseGameAssetInfo* known = GetAsset(asset.AssetID))
    known->Update(asset);
  else
    m_AssetsList.Add({asset.AssetID, SurpriseGameAssetInfo(asset)});
}

// The country's list is rebuilt from nothing, but dictionary records are not removed. If 4 and 6
// are valid and 5 is expired, the list becomes {4, 6}, and an older record of 5 stays available by
// id.
void SurpriseData::UpdateSurprises(const SvSurpriseData& answer, const std::string& countryID) {
  if (m_CountrySurprises.find(countryID) == m_CountrySurprises.end())
    m_CountrySurprises.Add({countryID, SurpriseIndexTable{}});
  std::vector<int>& list = m_CountrySurprises[countryID].List;
  list.clear();

  for (const SvSurpriseGameAsset& asset : answer.SurpriseGameAssets)
    if (!asset.Expired) UpdateAsset(asset);

  for (const SvSurpriseInfo& info : answer.SurpriseList) {
    if (info.Expired) continue;
    list.push_back(info.SurpriseID);
    if (SurpriseInfo* known = GetSurprise(info.SurpriseID))
      known->Update(info);
    else
      m_SurpriseDictionary.Add({info.SurpriseID, SurpriseInfo(info)});
  }
}

SurpriseInfo* SurpriseData::UpdateSurpriseGameData(const SvSurpriseState& state) {
  SurpriseInfo* surprise = GetSurprise(state.SurpriseID);
  if (!surprise) return nullptr;
  if (state.SurpriseGameAssets)
    for (const SvSurpriseGameAsset& asset : *state.SurpriseGameAssets)
      if (!asset.Expired) UpdateAsset(asset);
  // The surprise takes over the asset ids after the asset records exist, so those ids can be
  // resolved at once.
  surprise->UpdateGameData(state);
  return surprise;
}

void SurpriseData::AddLocalQR(int surpriseID, const std::string& code) {
  if (SurpriseInfo* surprise = GetSurprise(surpriseID)) surprise->AddLocalQR(code);
}

void SurpriseData::InvalidateCountry() {
  m_IslandSurprises.clear();
  m_Timestamp = TimestampFull;
}

const std::vector<int>& SurpriseData::GetIslandSurprises(vta::IslandType island) {
  auto cached = m_IslandSurprises.find(island);
  if (cached != m_IslandSurprises.end()) return cached->second;
  // The reference stays valid while other islands are added, because std::map does not move its
  // nodes. It ends when InvalidateCountry clears the map or the record is replaced.
  std::vector<int>& ids = m_IslandSurprises[island];
  auto country = m_CountrySurprises.find(CurrentCountry());
  if (country == m_CountrySurprises.end()) return ids;
  for (int id : country->second.List) {
    const SurpriseInfo* surprise = GetSurprise(id);
    if (surprise && surprise->IslandType() == island) ids.push_back(id);
  }
  return ids;
}

const SurpriseInfo* SurpriseData::GetSurprise(int id) const {
  auto it = m_SurpriseDictionary.find(id);
  return it == m_SurpriseDictionary.end() ? nullptr : &it->second;
}

SurpriseInfo* SurpriseData::GetSurprise(int id) {
  auto it = m_SurpriseDictionary.find(id);
  return it == m_SurpriseDictionary.end() ? nullptr : &it->second;
}

const SurpriseGameAssetInfo* SurpriseData::GetAsset(int id) const {
  auto it = m_AssetsList.find(id);
  return it == m_AssetsList.end() ? nullptr : &it->second;
}

SurpriseGameAssetInfo* SurpriseData::GetAsset(int id) {
  auto it = m_AssetsList.find(id);
  return it == m_AssetsList.end() ? nullptr : &it->second;
}

// Walks the dictionary's key list, which gives the order that decides which surprise wins a code
// lookup; the set drops repeated keys.
std::vector<const SurpriseInfo*> SurpriseData::OrderedSurprises() const {
  std::vector<const SurpriseInfo*> out;
  std::set<int> seen;
  for (int id : m_SurpriseDictionary.Keys()) {
    const SurpriseInfo* surprise = GetSurprise(id);
    if (surprise && seen.insert(id).second) out.push_back(surprise);
  }
  // Entries the key list does not hold (none in practice) follow in id order.
  std::vector<int> rest;
  for (const auto& [id, info] : m_SurpriseDictionary)
    if (!seen.count(id)) rest.push_back(id);
  std::sort(rest.begin(), rest.end());
  for (int id : rest) out.push_back(GetSurprise(id));
  return out;
}

}  // namespace vta
