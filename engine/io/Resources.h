#pragma once
// The app's shipped data (the data/ folder): VTA_RESOURCES_DIR when set, else the source tree's data/.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
 public:
  static std::string Root();
  static void SetRoot(std::string root);
  static std::string FullPath(const std::string& relative);
  static bool Exists(const std::string& relative);
  // Text of a resource; tries the path as given, then with ".json" and ".txt".
  static std::optional<std::string> LoadText(const std::string& relative);
  static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& relative);

  // Asks the engine to free assets that nothing holds any more. Assets here are shared objects freed with
  // their last holder, so this only counts the requests (a test reads the count).
  static void UnloadUnusedAssets();
  static int UnloadUnusedAssetsRequests();
};

}  // namespace engine
