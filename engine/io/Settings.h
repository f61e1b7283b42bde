#pragma once
// Settings: defaults in data/settings.json, a user file (VTA_CONFIG, else $XDG_CONFIG_HOME/vta/settings.json)
// overriding them, and environment variables overriding both. A key is a dotted path into the JSON
// ("server.baseUrl"); its variable is VTA_ followed by the key in upper case with dots as underscores
// (VTA_SERVER_BASEURL). Values that are secrets are read here and never logged.

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Settings {
 public:
  static std::optional<std::string> GetRaw(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& fallback = {});
  static int GetInt(const std::string& key, int fallback = 0);
  static double GetDouble(const std::string& key, double fallback = 0);
  static bool GetBool(const std::string& key, bool fallback = false);
  static bool Has(const std::string& key);

  // In-memory overrides above everything else (tests, command-line options). Cleared by ClearOverrides and
  // when an engine shuts down.
  static void Set(const std::string& key, const std::string& value);
  static void ClearOverrides();
  // Re-reads the files (after a test changed them).
  static void Reload();
  static std::string EnvironmentName(const std::string& key);

  // The shipped defaults declare every key the app reads (a key whose default is worked out in code has
  // null there). Known keys, as sorted dotted paths:
  static std::vector<std::string> KnownKeys();
  static bool IsKnown(const std::string& key);
  // Why `value` does not fit the key's default (a number where a number is expected, true or false for a
  // switch); nothing when it fits or the key has no typed default.
  static std::optional<std::string> CheckValue(const std::string& key, const std::string& value);
};

}  // namespace engine
