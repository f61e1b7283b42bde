#pragma once
// Key-value preferences kept in "PlayerPrefs.json" in the persistent-data folder. Every change is written
// through at once (atomically), so nothing is lost when the app is killed. Keys and texts are stored as
// valid UTF-8 (ill-formed bytes become U+FFFD). A damaged file is kept aside as
// "PlayerPrefs.json.corrupt-<unix seconds>" and the keys read before the damage stay; a file that cannot be
// read at all is left in place until the first write moves it aside ("...unreadable-<unix seconds>"). A
// number beyond int or float gives the fallback, with a warning.

#include <string>

namespace engine {

class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0.0f);
  static std::string GetString(const std::string& key, const std::string& fallback = {});
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
  // Forgets what was read, so the next call reads the file again (after the data folder changed).
  static void Reset();
};

}  // namespace engine
