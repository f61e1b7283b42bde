#pragma once
// The toolkit's twin file serializers: an object graph (numbers, texts, lists, maps, the engine's vectors,
// quaternions, colours and 2D textures) written to a binary file and read back, and a dictionary of named
// objects saved and loaded whole. `Serializer` keeps its dictionary per instance, `StaticSerializer` one
// for the program. Textures are written as PNG, JPG or raw texel data by the serializer's
// Texture2DCompressionType, which the file does not record: reading needs the type used for writing.
//
// The file: "LVSG", a format byte (1), then the value; each value is a kind byte and its payload (numbers
// little-endian, texts and byte runs after a 32-bit length). A damaged or foreign file reads as null with
// the reason logged.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Texture2D;
}

namespace Lorvane {

class Object;
using ObjectList = std::vector<Object>;
using ObjectMap = std::map<std::string, Object>;

// One value of a serialisable graph; a default Object is null.
class Object {
 public:
  using Value = std::variant<std::monostate, bool, int64_t, double, std::string, engine::Vector2, engine::Vector3,
                             engine::Vector4, engine::Quaternion, engine::Color, engine::Color32,
                             std::shared_ptr<engine::Texture2D>, std::shared_ptr<ObjectList>,
                             std::shared_ptr<ObjectMap>>;
  Object() = default;
  template <class T>
    requires std::is_constructible_v<Value, T>
  Object(T value) : value(std::move(value)) {}  // NOLINT: implicit on purpose, as a boxed value
  Object(int v) : value(static_cast<int64_t>(v)) {}
  Object(float v) : value(static_cast<double>(v)) {}
  Object(const char* v) : value(std::string(v)) {}
  Object(ObjectList list) : value(std::make_shared<ObjectList>(std::move(list))) {}
  Object(ObjectMap map) : value(std::make_shared<ObjectMap>(std::move(map))) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
  template <class T>
  const T* As() const {
    return std::get_if<T>(&value);
  }
  const ObjectList* AsList() const;
  const ObjectMap* AsMap() const;
  // Same kind and equal contents (textures by size, format and pixels).
  bool operator==(const Object& other) const;

  Value value;
};

enum class TEXTURE2D_COMPRESSION_TYPE { RAW = 0, PNG = 1, JPG = 2 };

// The writers and readers of the engine types ("surrogates"); the texture one codes by its type.
struct SurrogateSelector {
  TEXTURE2D_COMPRESSION_TYPE texture = TEXTURE2D_COMPRESSION_TYPE::PNG;
  std::vector<uint8_t> Write(const Object& graph) const;
  // Null and `error` set for a damaged or foreign file.
  Object Read(const std::vector<uint8_t>& bytes, std::string& error) const;
};

class Serializer {
 public:
  static TEXTURE2D_COMPRESSION_TYPE Texture2DCompressionType;
  static TEXTURE2D_COMPRESSION_TYPE Texture2DCompressionType_old;

  ObjectMap dict;

  void Save(const Object& obj, const std::string& path);
  // Null when the file does not exist (or cannot be read as a graph).
  Object Load(const std::string& path);
  // False, writing nothing, when the dictionary is empty.
  bool SaveDictionary(const std::string& path);
  // False when the file does not exist (or holds no dictionary); else replaces the dictionary.
  bool LoadDictionary(const std::string& path);
  bool AddToDictionary(const std::string& key, const Object& obj);
  Object GetFromDictionary(const std::string& key) const;
  std::vector<std::string> GetAllKeys() const;
  void ClearDictionary();

  static SurrogateSelector& ss();
};

class StaticSerializer {
 public:
  static TEXTURE2D_COMPRESSION_TYPE Texture2DCompressionType;
  static TEXTURE2D_COMPRESSION_TYPE Texture2DCompressionType_old;
  static ObjectMap dict;

  static void Save(const Object& obj, const std::string& path);
  static Object Load(const std::string& path);
  static bool SaveDictionary(const std::string& path);
  static bool LoadDictionary(const std::string& path);
  static bool AddToDictionary(const std::string& key, const Object& obj);
  static Object GetFromDictionary(const std::string& key);
  static std::vector<std::string> GetAllKeys();
  static void ClearDictionary();

  static SurrogateSelector& ss();
};

}  // namespace Lorvane
