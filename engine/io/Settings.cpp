/*
 * Answers a dotted key with the first value found among the program's overrides, the environment,
 * the user's file and the shipped file. Values travel as text through GetRaw(), and the typed
 * getters convert that text or return their fallback. The two files are parsed when a lookup first
 * needs them and again after Reload(). The shipped file also serves as the list of known keys, and
 * the types of its values decide what CheckValue() accepts.
 */
#include "engine/io/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/util/Utf8.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

// The shipped and the user's settings files, read once for the process.
struct State {
  // Guards the flag and both trees. A pointer from Lookup() is good only while this is held, since
  // a later load replaces the trees.
  std::mutex mutex;
  bool loaded = false;
  nlohmann::json defaults;
  nlohmann::json user;
};

State& S() {
  static State s;
  return s;
}

// Values set by the program or a test belong to the engine: the next one starts without them.
struct Overrides {
  std::mutex mutex;
  std::map<std::string, std::string> values;
};

Overrides& O() { return EngineState<Overrides>(); }

// No setting nests deeper than this (the shipped file has three levels); a deeper value is no setting, and
// printing or walking it could exhaust the stack.
constexpr int kMaxDepth = 8;

// How deep `value` nests (0 for a scalar), counted without recursion; stops once past `limit`.
int NestingOf(const nlohmann::json& value, int limit) {
  // Pairs of a value and the number of containers around it. {"a":[1]} gives 2: the object counts
  // one, the list inside it two, and the scalar adds nothing. An empty object or list still counts
  // as one level.
  std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
  int deepest = 0;
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    // Past the limit the result says only "too deep", not the full depth.
    if (deepest > limit) break;
    for (const nlohmann::json& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

// Removes every value nested deeper than kMaxDepth from the settings read from `path`, each with an error
// line, so that its default applies.
void DropTooDeepValues(nlohmann::json& root, const std::string& path) {
  if (!root.is_object()) return;
  struct Level {
    nlohmann::json* object;
    std::string prefix;
    int depth;
  };
  // Depth 1 is the root object itself. The walk keeps its own list instead of recursing, as the
  // input may nest far deeper than allowed.
  std::vector<Level> pending{{&root, "", 1}};
  while (!pending.empty()) {
    Level level = pending.back();
    pending.pop_back();
    std::vector<std::string> dropped;
    for (auto it = level.object->begin(); it != level.object->end(); ++it) {
      const std::string key = level.prefix.empty() ? it.key() : level.prefix + "." + it.key();
      // Levels left for a value in this object. In the root it is 7, so a list nested 7 deep stays
      // and one nested 8 deep goes.
      const int room = kMaxDepth - level.depth;
      // Objects are entered while there is room, so that only the member that is too deep is lost
      // and its siblings stay. Lists are judged and dropped whole.
      if (it->is_object() && room > 1) {
        pending.push_back({&*it, key, level.depth + 1});
      } else if (NestingOf(*it, room) > room) {
        dropped.push_back(it.key());
        Log::Error("Settings file " + path + ": the value of " + key + " nests deeper than " +
                   std::to_string(kMaxDepth) + " levels; it is ignored and the default applies");
      }
    }
    // Erased after the loop, because erasing inside it would invalidate the iterator. The pointers
    // in `pending` stay good: they lead to other members, which the erase does not move.
    for (const std::string& key : dropped) level.object->erase(key);
  }
}

// Returns an object in every case, empty on failure, so a bad file acts like one without settings.
// A file that is not there gives no error text and no log line.
nlohmann::json ReadJsonFile(const std::string& path) {
  std::string readError;
  auto text = Files::ReadText(path, &readError);
  if (!text) {
    if (!readError.empty())
      Log::Error("Settings file " + path + " could not be read (" + readError + "); the app goes on without it");
    return nlohmann::json::object();
  }
  try {
    nlohmann::json root = nlohmann::json::parse(*text);
    if (!root.is_object()) {
      Log::Error("Settings file " + path + " holds " + root.type_name() +
                 " where an object of settings is expected; it is ignored and the defaults apply");
      return nlohmann::json::object();
    }
    DropTooDeepValues(root, path);
    return root;
  } catch (const std::exception& e) {
    Log::Error("Settings file " + path + " is not valid JSON: " + e.what());
    return nlohmann::json::object();
  }
}

std::string UserFilePath() {
  // VTA_CONFIG names the file itself; the other two name a folder that the rest of the path is
  // added to. With none of them set the path is empty and no user file is read.
  if (const char* p = std::getenv("VTA_CONFIG")) return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME")) return std::string(x) + "/vta/settings.json";
  if (const char* h = std::getenv("HOME")) return std::string(h) + "/.config/vta/settings.json";
  return {};
}

// The caller must hold s.mutex. A file that failed to load is not tried again until Reload().
void EnsureLoaded(State& s) {
  if (s.loaded) return;
  s.loaded = true;
  s.defaults = ReadJsonFile(Resources::FullPath("settings.json"));
  std::string user = UserFilePath();
  s.user = user.empty() ? nlohmann::json::object() : ReadJsonFile(user);
}

const nlohmann::json* Lookup(const nlohmann::json& root, const std::string& key) {
  const nlohmann::json* node = &root;
  size_t start = 0;
  // One part per round: "a.b" finds "a" in the root, then "b" inside it. A name that itself
  // contains a dot cannot be reached, as the key is split there. The loop runs while start equals
  // the size too, so a trailing dot looks for an empty name instead of returning the section.
  while (start <= key.size()) {
    size_t dot = key.find('.', start);
    std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return node;
}

std::optional<std::string> AsText(const nlohmann::json* j) {
  // A null counts as not set, so a null in the user's file lets the default through.
  if (!j || j->is_null()) return std::nullopt;
  if (j->is_string()) return j->get<std::string>();
  // Numbers and booleans come out as written in JSON, such as 5 or true, which the typed getters
  // read back. Strings are returned above without their quotes.
  return j->dump();
}

}  // namespace

std::string Settings::EnvironmentName(const std::string& key) {
  std::string name = "VTA_";
  // "audio.volume" becomes VTA_AUDIO_VOLUME. Keys that differ only in case, or in a dot against an
  // underscore, share one variable.
  for (char c : key) name += (c == '.') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::optional<std::string> Settings::GetRaw(const std::string& key) {
  {
    // This lock is released at the end of the block, before the other is taken, so the two are
    // never held together and cannot deadlock.
    Overrides& o = O();
    std::lock_guard lock(o.mutex);
    // Values from the command line and the environment may hold any bytes: what goes on from here (into
    // saved records, requests, the log) is valid UTF-8.
    if (auto it = o.values.find(key); it != o.values.end()) return Utf8::MakeValid(it->second);
  }
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Checked before the files are loaded, so a variable answers without reading them. One that is
  // set but empty still counts as a value and hides both files.
  if (const char* env = std::getenv(EnvironmentName(key).c_str())) return Utf8::MakeValid(env);
  EnsureLoaded(s);
  if (auto v = AsText(Lookup(s.user, key))) return v;
  return AsText(Lookup(s.defaults, key));
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
  return GetRaw(key).value_or(fallback);
}

int Settings::GetInt(const std::string& key, int fallback) {
  auto v = GetRaw(key);
  if (!v) return fallback;
  try {
    // Reads the leading number and ignores the rest, so "12px" gives 12 and "2.7" gives 2. Text
    // without a number, or one beyond int, throws and gives the fallback.
    return std::stoi(*v);
  } catch (...) {
    return fallback;
  }
}

double Settings::GetDouble(const std::string& key, double fallback) {
  auto v = GetRaw(key);
  if (!v) return fallback;
  try {
    return std::stod(*v);
  } catch (...) {
    return fallback;
  }
}

bool Settings::GetBool(const std::string& key, bool fallback) {
  auto v = GetRaw(key);
  if (!v) return fallback;
  // Compared exactly, so "True" matches neither list and gives the fallback.
  if (*v == "true" || *v == "1" || *v == "yes" || *v == "on") return true;
  if (*v == "false" || *v == "0" || *v == "no" || *v == "off") return false;
  return fallback;
}

bool Settings::Has(const std::string& key) { return GetRaw(key).has_value(); }

void Settings::Set(const std::string& key, const std::string& value) {
  // Kept in the engine's state, apart from the files, so Reload() does not remove it;
  // ClearOverrides() does.
  Overrides& o = O();
  std::lock_guard lock(o.mutex);
  o.values[key] = value;
}

void Settings::ClearOverrides() {
  Overrides& o = O();
  std::lock_guard lock(o.mutex);
  o.values.clear();
}

namespace {

// Recursion is fine here because values that nest too deep were dropped at load. Lists count as
// single settings, and an empty object adds no key.
void CollectKeys(const nlohmann::json& node, const std::string& prefix, std::vector<std::string>& out) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it->is_object()) {
      CollectKeys(*it, key, out);
    } else {
      out.push_back(key);
    }
  }
}

// A copy of the default's node (null when the key is missing, which reads as an empty object here).
std::optional<nlohmann::json> DefaultNode(const std::string& key) {
  // Returns a copy because the node may be replaced once the lock is released.
  State& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  const nlohmann::json* node = Lookup(s.defaults, key);
  // A section is not a setting: with "audio.volume" in the file, "audio" alone is not known.
  if (!node || node->is_object()) return std::nullopt;
  return *node;
}

}  // namespace

std::vector<std::string> Settings::KnownKeys() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  std::vector<std::string> keys;
  if (s.defaults.is_object()) CollectKeys(s.defaults, "", keys);
  return keys;
}

bool Settings::IsKnown(const std::string& key) { return DefaultNode(key).has_value(); }

std::optional<std::string> Settings::CheckValue(const std::string& key, const std::string& value) {
  auto node = DefaultNode(key);
  // No result means no objection, so an unknown key passes; IsKnown() is the test for that.
  if (!node) return std::nullopt;
  if (node->is_boolean()) {
    // Stricter than GetBool(), which also takes forms such as "yes" and "1".
    if (value == "true" || value == "false") return std::nullopt;
    return "\"" + value + "\" is not true or false";
  }
  if (node->is_number()) {
    try {
      size_t used = 0;
      // The default's own form decides: one written as 1 takes whole numbers only, one written as
      // 1.0 takes fractions too.
      if (node->is_number_integer()) {
        (void)std::stoll(value, &used);
      } else {
        (void)std::stod(value, &used);
      }
      // The whole text must have been used: for a whole number, "1.5" stops after 1 of 3
      // characters and is refused. Empty text throws and is refused below.
      if (used == value.size()) return std::nullopt;
    } catch (const std::exception&) {
    }
    return "\"" + value + "\" is not " + (node->is_number_integer() ? "a whole number" : "a number");
  }
  return std::nullopt;
}

void Settings::Reload() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Only marks the files as unread; the next lookup that needs them, which may be on another
  // thread, does the reading under the same lock.
  s.loaded = false;
}

}  // namespace engine
