#pragma once
// What SurpriseLand's tests start from: the guest's saved surprise record, read by the surprise store when
// it is made, and a current child owning surprises.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/surprises/SurpriseStore.h"
#include "engine/io/Files.h"
#include "framework/Toolkit/PersistentDataHelper.h"
#include "services/accounts/Child.h"

namespace vta {
// The account tests' stand-in for the user store, the one caller that may edit a child.
class UserStoreTestDouble : public ChildEditor {};
}  // namespace vta

namespace vta::test {

// Writes the record as given (so lists keep their order) and makes the surprise store read it.
// `surprises` and `promotions` are the "keys"/"values" bodies of its two dictionaries; `islandOrder`, when
// given, lists the surprises of the signed-out user's country (which the islands show) in order.
inline void WriteGuestSurprises(const std::string& dataDir, const std::string& surprises, const std::string& promotions,
                                const std::string& islandOrder = {}) {
  std::string json = "{\"_SurpriseDictionary\":{" + surprises + "},\"_PromoList\":{" + promotions + "}";
  if (!islandOrder.empty()) json += ",\"_CountrySurprises\":{\"keys\":[\"\"],\"values\":[{\"List\":[" + islandOrder + "]}]}";
  json += "}";
  const std::string folder = dataDir + "/" + SurpriseStore::FolderName;
  engine::Files::CreateDirectories(folder);
  const std::vector<uint8_t> bytes = persistent::EncodeRecord(json);
  engine::Files::WriteAtomic(folder + "/" + SurpriseStore::FileName + "_Guest.vta", bytes.data(), bytes.size());
  SurpriseStore::Instance();
}

// A current child with these surprise records.
inline std::shared_ptr<Child> OwnSurprises(const std::vector<std::pair<int, std::shared_ptr<ChildSurpriseData>>>& owned) {
  auto child = std::make_shared<Child>();
  UserStoreTestDouble editor;
  for (const auto& [id, record] : owned) child->SetSurpriseData(&editor, id, record);
  Child::SetCurrent(child);
  return child;
}

}  // namespace vta::test
