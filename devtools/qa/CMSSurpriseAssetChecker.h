#pragma once
// A quality check of the whole surprise catalog on a device: when its scene starts it fetches the catalog
// for the current user, downloads every surprise's bundle and loads each surprise, one at a time, logging
// for each whether its model came (or why not). Failures are logged and the check goes on.

#include <memory>
#include <string>
#include <vector>

#include "content/surprises/SurpriseData.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace vta {

class CMSSurpriseAssetChecker : public engine::Component {
 public:
  static constexpr const char* FolderName = "SurpriseStore";
  static constexpr const char* FileName = "SurpriseData";

  SurpriseData _SurpriseData;
  std::string _SurprisePath;

  // What each surprise's load came to, in catalog order.
  struct Report {
    int SurpriseID = 0;
    bool Loaded = false;
    bool HasModel = false;
  };
  const std::vector<Report>& Reports() const { return m_reports; }
  bool Done() const { return m_done; }

  void Start() override;

 private:
  engine::Routine Check();
  engine::Routine LoadOne(const SurpriseInfo& surprise);
  std::vector<Report> m_reports;
  bool m_done = false;
};

}  // namespace vta
