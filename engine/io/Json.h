#pragma once
// JSON for declared fields, with the engine's rules: fields in declaration order, missing fields keep their
// defaults, enums as integers, vectors as {"x","y","z"}, colours as {"r","g","b","a"}, nested records as
// objects, lists as arrays. A record declares its fields once:
//
//   struct Pet {
//     std::string Name;
//     int Age = 0;
//     VTA_FIELDS(Name, Age)                        // keys are the member names
//   };
//   struct Token {
//     std::string m_Value;
//     template <class V> void Fields(V& v) { v("_Value", m_Value); }   // keys of their own
//   };
//
// A record may also have OnBeforeSerialize() and OnAfterDeserialize(), called around writing and reading.
// The parser lives in Json.cpp, so this header stays light.

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Streaming writer of compact JSON. Text that is not valid UTF-8 is written with U+FFFD in place of each
// ill-formed part, so the writer never produces what the reader refuses.
class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);
  void Null();
  void Bool(bool v);
  void Int(int64_t v);
  void UInt(uint64_t v);
  void Double(double v);
  void Float(float v);
  void String(std::string_view v);
  // Inserts already serialized JSON as a value.
  void Raw(std::string_view json);
  const std::string& Str() const { return m_out; }
  std::string Take() { return std::move(m_out); }

 private:
  void BeforeValue();
  void AppendQuoted(std::string_view v);
  std::string m_out;
  std::vector<bool> m_first;
  bool m_afterKey = false;
};

// A read-only node of a parsed document; copies share the document.
class JsonNode {
 public:
  JsonNode();
  // Throws JsonError when the text is not JSON.
  static JsonNode Parse(std::string_view text);
  static std::optional<JsonNode> TryParse(std::string_view text);

  bool IsNull() const;
  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsNumber() const;
  bool IsInteger() const;
  bool IsBool() const;

  bool Has(std::string_view key) const;
  // A null node when the key is missing or this is not an object.
  JsonNode operator[](std::string_view key) const;
  size_t Size() const;
  JsonNode At(size_t index) const;
  std::vector<std::string> Keys() const;

  // Fractions are dropped toward zero; numbers beyond the 64-bit range give its nearest end.
  int64_t AsInt(int64_t fallback = 0) const;
  uint64_t AsUInt(uint64_t fallback = 0) const;
  // The number as an integer within [lo, hi] (fractions dropped toward zero); nullopt when this is not a
  // number or the number lies outside, so that it never wraps or overflows.
  std::optional<int64_t> IntegerIn(int64_t lo, int64_t hi) const;
  std::optional<uint64_t> UnsignedUpTo(uint64_t hi) const;
  double AsDouble(double fallback = 0) const;
  bool AsBool(bool fallback = false) const;
  std::string AsString(std::string fallback = {}) const;
  // The node as JSON text (compact, or indented by `indent` spaces).
  std::string Dump(int indent = -1) const;

 private:
  JsonNode(std::shared_ptr<const void> doc, const void* node) : m_doc(std::move(doc)), m_node(node) {}
  std::shared_ptr<const void> m_doc;
  const void* m_node = nullptr;
};

// Measuring a document before it is parsed: one pass over the text that builds nothing, so that a hostile
// document (millions of tiny values in a few megabytes) costs a moment and no memory, and can be refused
// before its tree exists.
//
//   const JsonShape shape = ScanJson(text, 100000, 64, [&](const std::vector<JsonStep>& place, size_t entries) {
//     if (place.size() == 1 && place[0].key == "Pages") pages = entries;
//   });
//   if (!shape.complete) ... // more than 100000 values, or nested deeper than 64: the scan stopped there
//
// One step of the way from the top of a document to a value: an object's key, or a list's entry.
struct JsonStep {
  std::string key;   // the key, when the value belongs to an object
  size_t index = 0;  // the entry's position, when it belongs to a list
  bool entry = false;
};
struct JsonShape {
  size_t values = 0;       // every value, lists and objects included
  size_t listEntries = 0;  // entries of all lists together
  size_t depth = 0;        // the deepest nesting
  bool complete = true;    // false: the scan stopped at `maxValues` or at `maxDepth`
  bool tooDeep = false;    // it stopped at `maxDepth`
};
// Called when a list ends, with where it stands and its number of entries.
using JsonListVisitor = void (*)(void* context, const std::vector<JsonStep>& place, size_t entries);
// Throws JsonError when the text is not JSON (as far as it was scanned).
// The scan stops at the value past `maxValues`, or at a list or object nested past `maxDepth`.
JsonShape ScanJson(std::string_view text, size_t maxValues, size_t maxDepth, JsonListVisitor onList = nullptr,
                   void* context = nullptr);
template <class F>
JsonShape ScanJson(std::string_view text, size_t maxValues, size_t maxDepth, F&& onList) {
  return ScanJson(text, maxValues, maxDepth,
                  [](void* c, const std::vector<JsonStep>& place, size_t entries) { (*static_cast<F*>(c))(place, entries); },
                  &onList);
}

namespace json {

struct FieldProbe {
  template <class U>
  void operator()(const char*, U&) {}
};

template <class T>
concept HasFields = requires(T& t, FieldProbe& p) { t.Fields(p); };
template <class T>
concept HasBeforeSerialize = requires(T& t) { t.OnBeforeSerialize(); };
template <class T>
concept HasAfterDeserialize = requires(T& t) { t.OnAfterDeserialize(); };
template <class T>
concept HasCustomJson = requires(const T& t, T& m, JsonWriter& w, const JsonNode& n) {
  t.WriteJson(w);
  m.ReadJson(n);
};

template <class T> struct IsVector : std::false_type {};
template <class U, class A> struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class U> struct IsOptional<std::optional<U>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class U> struct IsStringMap<std::map<std::string, U>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class U, size_t N> struct IsArray<std::array<U, N>> : std::true_type {};

template <class T> void Write(JsonWriter& w, const T& value);
template <class T> void Read(const JsonNode& n, T& value);

// Logs that the number `n` does not fit an integer field, which keeps its value.
void ReportOutOfRange(const JsonNode& n);

template <class I>
void ReadInteger(const JsonNode& n, I& value) {
  if (!n.IsNumber()) return;
  if constexpr (std::is_signed_v<I>) {
    if (auto v = n.IntegerIn(std::numeric_limits<I>::min(), std::numeric_limits<I>::max()))
      value = static_cast<I>(*v);
    else
      ReportOutOfRange(n);
  } else {
    if (auto v = n.UnsignedUpTo(std::numeric_limits<I>::max()))
      value = static_cast<I>(*v);
    else
      ReportOutOfRange(n);
  }
}

struct FieldWriter {
  JsonWriter& w;
  template <class U>
  void operator()(const char* key, U& value) {
    w.Key(key);
    Write(w, static_cast<const U&>(value));
  }
};

struct FieldReader {
  const JsonNode& n;
  template <class U>
  void operator()(const char* key, U& value) {
    if (n.Has(key)) Read(n[key], value);
  }
};

template <class T>
void Write(JsonWriter& w, const T& value) {
  if constexpr (HasCustomJson<T>) {
    value.WriteJson(w);
  } else if constexpr (std::is_same_v<T, bool>) {
    w.Bool(value);
  } else if constexpr (std::is_enum_v<T>) {
    w.Int(static_cast<int64_t>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    w.Int(static_cast<int64_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    w.UInt(static_cast<uint64_t>(value));
  } else if constexpr (std::is_same_v<T, float>) {
    w.Float(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    w.Double(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    w.String(value);
  } else if constexpr (std::is_same_v<T, Vector2>) {
    w.BeginObject(); w.Key("x"); w.Float(value.x); w.Key("y"); w.Float(value.y); w.EndObject();
  } else if constexpr (std::is_same_v<T, Vector3>) {
    w.BeginObject(); w.Key("x"); w.Float(value.x); w.Key("y"); w.Float(value.y);
    w.Key("z"); w.Float(value.z); w.EndObject();
  } else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>) {
    w.BeginObject(); w.Key("x"); w.Float(value.x); w.Key("y"); w.Float(value.y);
    w.Key("z"); w.Float(value.z); w.Key("w"); w.Float(value.w); w.EndObject();
  } else if constexpr (std::is_same_v<T, Color>) {
    w.BeginObject(); w.Key("r"); w.Float(value.r); w.Key("g"); w.Float(value.g);
    w.Key("b"); w.Float(value.b); w.Key("a"); w.Float(value.a); w.EndObject();
  } else if constexpr (std::is_same_v<T, Color32>) {
    w.BeginObject(); w.Key("r"); w.Int(value.r); w.Key("g"); w.Int(value.g);
    w.Key("b"); w.Int(value.b); w.Key("a"); w.Int(value.a); w.EndObject();
  } else if constexpr (std::is_same_v<T, Rect>) {
    w.BeginObject(); w.Key("x"); w.Float(value.x); w.Key("y"); w.Float(value.y);
    w.Key("width"); w.Float(value.width); w.Key("height"); w.Float(value.height); w.EndObject();
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    w.BeginArray();
    for (const auto& item : value) Write(w, item);
    w.EndArray();
  } else if constexpr (IsOptional<T>::value) {
    if (value) Write(w, *value); else w.Null();
  } else if constexpr (IsSharedPtr<T>::value) {
    using U = typename T::element_type;
    if (value) Write(w, *value); else Write(w, U{});
  } else if constexpr (IsStringMap<T>::value) {
    w.BeginObject();
    for (const auto& [k, v] : value) { w.Key(k); Write(w, v); }
    w.EndObject();
  } else if constexpr (HasFields<T>) {
    T& mutableValue = const_cast<T&>(value);
    if constexpr (HasBeforeSerialize<T>) mutableValue.OnBeforeSerialize();
    w.BeginObject();
    FieldWriter fw{w};
    mutableValue.Fields(fw);
    w.EndObject();
  } else {
    static_assert(sizeof(T) == 0, "type has no JSON form: declare its fields with VTA_FIELDS or Fields()");
  }
}

template <class T>
void Read(const JsonNode& n, T& value) {
  if constexpr (HasCustomJson<T>) {
    value.ReadJson(n);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (n.IsBool() || n.IsNumber()) value = n.AsBool(value);
  } else if constexpr (std::is_enum_v<T>) {
    auto raw = static_cast<std::underlying_type_t<T>>(value);
    ReadInteger(n, raw);
    value = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    ReadInteger(n, value);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (n.IsNumber()) value = static_cast<T>(n.AsDouble());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (n.IsString()) value = n.AsString();
  } else if constexpr (std::is_same_v<T, Vector2>) {
    Read(n["x"], value.x); Read(n["y"], value.y);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    Read(n["x"], value.x); Read(n["y"], value.y); Read(n["z"], value.z);
  } else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>) {
    Read(n["x"], value.x); Read(n["y"], value.y); Read(n["z"], value.z); Read(n["w"], value.w);
  } else if constexpr (std::is_same_v<T, Color> || std::is_same_v<T, Color32>) {
    Read(n["r"], value.r); Read(n["g"], value.g); Read(n["b"], value.b); Read(n["a"], value.a);
  } else if constexpr (std::is_same_v<T, Rect>) {
    Read(n["x"], value.x); Read(n["y"], value.y); Read(n["width"], value.width); Read(n["height"], value.height);
  } else if constexpr (IsVector<T>::value) {
    if (!n.IsArray()) return;
    value.clear();
    value.resize(n.Size());
    for (size_t i = 0; i < n.Size(); ++i) Read(n.At(i), value[i]);
  } else if constexpr (IsArray<T>::value) {
    if (!n.IsArray()) return;
    for (size_t i = 0; i < n.Size() && i < value.size(); ++i) Read(n.At(i), value[i]);
  } else if constexpr (IsOptional<T>::value) {
    if (n.IsNull()) { value.reset(); return; }
    typename T::value_type inner{};
    Read(n, inner);
    value = std::move(inner);
  } else if constexpr (IsSharedPtr<T>::value) {
    using U = typename T::element_type;
    if (!value) value = std::make_shared<U>();
    Read(n, *value);
  } else if constexpr (IsStringMap<T>::value) {
    if (!n.IsObject()) return;
    value.clear();
    for (const auto& k : n.Keys()) Read(n[k], value[k]);
  } else if constexpr (HasFields<T>) {
    if (n.IsObject()) {
      FieldReader fr{n};
      value.Fields(fr);
    }
    if constexpr (HasAfterDeserialize<T>) value.OnAfterDeserialize();
  } else {
    static_assert(sizeof(T) == 0, "type has no JSON form: declare its fields with VTA_FIELDS or Fields()");
  }
}

// Splits "a, b, c" (the stringized member list of VTA_FIELDS) into names.
std::vector<std::string> SplitFieldNames(const char* list);

template <class V, class... Members>
void VisitNamed(V& v, const std::vector<std::string>& names, Members&... members) {
  size_t i = 0;
  (v(names[i++].c_str(), members), ...);
}

}  // namespace json

#define VTA_FIELDS(...)                                                                   \
  template <class VtaVisitor>                                                             \
  void Fields(VtaVisitor& vtaVisitor) {                                                   \
    static const std::vector<std::string> vtaNames = ::engine::json::SplitFieldNames(#__VA_ARGS__); \
    ::engine::json::VisitNamed(vtaVisitor, vtaNames, __VA_ARGS__);                        \
  }

namespace JsonUtility {

template <class T>
std::string ToJson(const T& value, bool pretty = false) {
  JsonWriter w;
  json::Write(w, value);
  if (!pretty) return w.Take();
  return JsonNode::Parse(w.Str()).Dump(4);
}

// Throws JsonError when the text is not JSON.
template <class T>
void FromJsonOverwrite(std::string_view text, T& value) {
  JsonNode n = JsonNode::Parse(text);
  json::Read(n, value);
}

template <class T>
T FromJson(std::string_view text) {
  T value{};
  FromJsonOverwrite(text, value);
  return value;
}

}  // namespace JsonUtility

}  // namespace engine
