#include "engine/io/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

struct Prefs {
  bool loaded = false;
  std::string path;
  nlohmann::json data = nlohmann::json::object();
};

Prefs& Storage() {
  static Prefs p;
  return p;
}

Prefs& P() {
  Prefs& p = Storage();
  static bool registered = false;
  if (!registered) {
    registered = true;
    Engine::AtShutdown([] { PlayerPrefs::Reset(); });
  }
  if (!p.loaded) {
    p.loaded = true;
    p.path = Application::PersistentDataPath() + "/PlayerPrefs.json";
    p.data = nlohmann::json::object();
    if (auto text = Files::ReadText(p.path)) {
      try {
        auto parsed = nlohmann::json::parse(*text);
        if (parsed.is_object()) p.data = std::move(parsed);
      } catch (const std::exception& e) {
        Log::Error("PlayerPrefs file " + p.path + " is unreadable and was ignored: " + e.what());
      }
    }
  }
  return p;
}

void Write() {
  Prefs& p = P();
  try {
    Files::WriteAtomic(p.path, p.data.dump());
  } catch (const std::exception& e) {
    Log::Error(std::string("PlayerPrefs could not be saved: ") + e.what());
  }
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int fallback) {
  auto& d = P().data;
  auto it = d.find(key);
  return (it != d.end() && it->is_number()) ? it->get<int>() : fallback;
}

float PlayerPrefs::GetFloat(const std::string& key, float fallback) {
  auto& d = P().data;
  auto it = d.find(key);
  return (it != d.end() && it->is_number()) ? it->get<float>() : fallback;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
  auto& d = P().data;
  auto it = d.find(key);
  return (it != d.end() && it->is_string()) ? it->get<std::string>() : fallback;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  P().data[key] = value;
  Write();
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  P().data[key] = value;
  Write();
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  P().data[key] = value;
  Write();
}

bool PlayerPrefs::HasKey(const std::string& key) { return P().data.contains(key); }

void PlayerPrefs::DeleteKey(const std::string& key) {
  P().data.erase(key);
  Write();
}

void PlayerPrefs::DeleteAll() {
  P().data = nlohmann::json::object();
  Write();
}

void PlayerPrefs::Save() { Write(); }

void PlayerPrefs::Reset() { Storage().loaded = false; }

}  // namespace engine
