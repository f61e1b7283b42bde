/*
 * Holds the preferences as one JSON object in memory and writes that object out whole after a
 * change. The accessors reach it through P(), which reads the file on the first use and again
 * after Reset; the setters and deletes change the object and then call Write(). When the text does
 * not parse to an object, loading makes a second pass that collects what it can. A flag set while
 * loading tells Write() that an unread file still lies at the path and has to be moved aside
 * first.
 */
#include "engine/io/PlayerPrefs.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/util/Utf8.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct Prefs {
  bool loaded = false;
  std::string path;
  Json data = Json::object();
  // The file is there but was neither read nor moved aside: it is moved aside before the first write.
  bool keepFileBeforeWrite = false;
};

// Gives the state without loading it, which Reset() relies on; code that needs the values goes
// through P().
Prefs& Storage() { return EngineState<Prefs>(); }

// Collects the top-level keys with plain values of a damaged file up to the damage.
class Salvage : public nlohmann::json_sax<Json> {
 public:
  // Values go straight into the caller's object, so what was taken before the damage stays there
  // when the parse stops.
  explicit Salvage(Json& into) : m_into(into) {}
  bool null() override { return Take(nullptr); }
  bool boolean(bool v) override { return Take(v); }
  bool number_integer(number_integer_t v) override { return Take(v); }
  bool number_unsigned(number_unsigned_t v) override { return Take(v); }
  bool number_float(number_float_t v, const string_t&) override { return Take(v); }
  bool string(string_t& v) override { return Take(v); }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_array() override { return Close(); }
  // Keys of nested objects overwrite m_key too. That does no harm: Take() uses it only at depth 1,
  // and a top-level value comes right after its own key.
  bool key(string_t& k) override {
    m_key = k;
    return true;
  }
  // False ends the parse at the damage without an exception.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool Take(Json v) {
    // Depth 1 means directly inside the root. From {"a":1,"b":{"c":2},"d":3 with the rest cut off,
    // a and d are kept and c, at depth 2, is passed over. A key that occurs twice keeps its later
    // value.
    if (m_depth == 1 && m_rootIsObject) m_into[m_key] = std::move(v);
    return true;
  }
  bool Open(bool object) {
    // Entries of a root list are at depth 1 as well but have no key, so the kind of the root is
    // noted for Take() to refuse them.
    if (m_depth == 0) m_rootIsObject = object;
    ++m_depth;
    return true;
  }
  bool Close() {
    --m_depth;
    return true;
  }
  Json& m_into;
  std::string m_key;
  int m_depth = 0;
  bool m_rootIsObject = false;
};

// Expects p.data to be an empty object. A missing file gives no error text and leaves it so
// without a log line.
void LoadFile(Prefs& p) {
  std::string readError;
  auto text = Files::ReadText(p.path, &readError);
  if (!text) {
    if (!readError.empty()) {
      Log::Error("PlayerPrefs file " + p.path + " is there but could not be read (" + readError +
                 "); it is left in place and the preferences start empty");
      p.keepFileBeforeWrite = true;
    }
    return;
  }
  std::string damage;
  try {
    // Parsed into a local first, so p.data is still the empty object for the salvage if this
    // throws.
    Json parsed = Json::parse(*text);
    if (parsed.is_object()) {
      p.data = std::move(parsed);
      return;
    }
    // Valid JSON with another root, such as [1,2], is treated as damaged too: the salvage finds
    // nothing in it and the file is moved aside.
    damage = "it does not hold an object";
  } catch (const std::exception& e) {
    damage = e.what();
  }
  // Damaged: keep what can still be read (text made valid first, so one bad byte costs nothing more), and
  // the file itself aside as the saved records do.
  Salvage salvage(p.data);
  Json::sax_parse(Utf8::MakeValid(*text), &salvage);
  const std::string aside = Files::KeepAside(p.path, ".corrupt-");
  // The damaged file is still at the path, so Write() must try again to move it before it puts a
  // new one there.
  if (aside.empty()) p.keepFileBeforeWrite = true;
  Log::Error("PlayerPrefs file " + p.path + " is damaged (" + damage + "); " + std::to_string(p.data.size()) +
             " keys could be read, and the file " + (aside.empty() ? "could not be moved aside" : "was kept as " + aside));
}

Prefs& P() {
  Prefs& p = Storage();
  if (!p.loaded) {
    // Everything but the flag is set anew here because Reset() clears only the flag: the path
    // follows a changed data folder, and old values do not mix with those read next.
    p.loaded = true;
    p.path = Application::PersistentDataPath() + "/PlayerPrefs.json";
    p.data = Json::object();
    p.keepFileBeforeWrite = false;
    LoadFile(p);
  }
  return p;
}

void Write() {
  Prefs& p = P();
  // If the file has gone in the meantime there is nothing to keep, and the save goes ahead.
  if (p.keepFileBeforeWrite && Files::Exists(p.path)) {
    if (Files::KeepAside(p.path, ".unreadable-").empty()) {
      Log::Error("PlayerPrefs were not saved: the file " + p.path +
                 " that could not be read cannot be moved aside, and is not overwritten");
      // The flag stays set and the change stays in memory, so the next change tries the move and
      // the save again.
      return;
    }
  }
  p.keepFileBeforeWrite = false;
  try {
    // With the replace handler, ill-formed text becomes U+FFFD where dump would otherwise throw.
    // After a failed write the values are still in memory, and the next save writes them all.
    Files::WriteAtomic(p.path, p.data.dump(-1, ' ', false, Json::error_handler_t::replace));
  } catch (const std::exception& e) {
    Log::Error(std::string("PlayerPrefs could not be saved: ") + e.what());
  }
}

// Keys are stored as valid text, so they are looked up so too.
std::string K(const std::string& key) { return Utf8::MakeValid(key); }

// The pointer leads into the live object, so it must be used before the next change or reload. A
// missing key and a value of another type both give null.
const Json* Number(const std::string& key) {
  auto& d = P().data;
  auto it = d.find(K(key));
  return (it != d.end() && it->is_number()) ? &*it : nullptr;
}

void OutOfRange(const std::string& key, const Json& value, const char* type) {
  Log::Warning("PlayerPrefs value " + value.dump() + " of \"" + key + "\" does not fit " + type +
               "; the fallback is used");
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int fallback) {
  const Json* n = Number(key);
  if (!n) return fallback;
  const double v = n->get<double>();
  // The cast cuts off the fraction, so the limits lie one beyond the int range: 2147483647.5
  // passes and becomes 2147483647, while 2147483648 is refused. Written as a negation so that NaN,
  // which fails both comparisons, is refused too.
  if (!(v > INT_MIN - 1.0 && v < INT_MAX + 1.0)) {
    OutOfRange(key, *n, "an int");
    return fallback;
  }
  return static_cast<int>(v);
}

float PlayerPrefs::GetFloat(const std::string& key, float fallback) {
  const Json* n = Number(key);
  if (!n) return fallback;
  const double v = n->get<double>();
  // Checked before the cast because a double such as 1e39 has no float value.
  if (std::fabs(v) > FLT_MAX) {
    OutOfRange(key, *n, "a float");
    return fallback;
  }
  return static_cast<float>(v);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
  auto& d = P().data;
  auto it = d.find(K(key));
  return (it != d.end() && it->is_string()) ? it->get<std::string>() : fallback;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  P().data[K(key)] = value;
  Write();
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  P().data[K(key)] = value;
  Write();
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  P().data[K(key)] = Utf8::MakeValid(value);
  Write();
}

// True for a value of any type, so a key can exist while a getter of another type still returns
// its fallback.
bool PlayerPrefs::HasKey(const std::string& key) { return P().data.contains(K(key)); }

void PlayerPrefs::DeleteKey(const std::string& key) {
  P().data.erase(K(key));
  Write();
}

void PlayerPrefs::DeleteAll() {
  // An empty object, not null, so that the saved file still has an object as its root.
  P().data = Json::object();
  Write();
}

void PlayerPrefs::Save() { Write(); }

// Uses Storage() because P() would load the file first, only for it to be forgotten.
void PlayerPrefs::Reset() { Storage().loaded = false; }
}  // namespace engine
