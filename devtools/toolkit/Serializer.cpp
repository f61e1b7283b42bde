/*
 * Stores a graph of values (scalars, vectors, colours, textures, nested lists and maps) as a
 * compact binary file and reads it back. Writer and Reader are mirror images: each value is a kind
 * byte followed by its payload, and containers recurse. SurrogateSelector adds the header and
 * turns reading errors into text, Fields adds files and the dictionary on top, and the two
 * serializer classes forward to Fields with their own state. A change to the layout on one side
 * has to be made on the other as well.
 */
#include "devtools/toolkit/Serializer.h"

#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"

namespace Lorvane {

namespace {

// The numeric values are stored in files, so the order is part of the format: a new kind goes at
// the end, as inserting one earlier would make existing files read wrongly.
enum class Kind : uint8_t {
  Null, Bool, Int, Double, String, Vector2, Vector3, Vector4, Quaternion, Color, Color32, Texture, List, Map
};
constexpr char kMagic[4] = {'L', 'V', 'S', 'G'};
// The reader refuses every other number, so raising it shuts out files written before.
constexpr uint8_t kFormat = 1;
// The root is at depth 0, so a value at depth 64 is still read and one at 65 is refused. This
// bounds the reader's recursion on damaged input.
constexpr int kMaxDepth = 64;

// Appends values depth first to one growing buffer, with no padding or alignment between them.
class Writer {
 public:
  explicit Writer(TEXTURE2D_COMPRESSION_TYPE texture) : m_texture(texture) {}
  std::vector<uint8_t> out;

  void Value(const Object& object) {
    // The type held by the variant picks the Put overload; those for lists and maps call Value
    // again for each item.
    std::visit([this](const auto& v) { Put(v); }, object.value);
  }

 private:
  void Byte(uint8_t b) { out.push_back(b); }
  void Raw(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
  }
  void U32(uint32_t v) { Raw(&v, 4); }  // little-endian machines only (x86-64, arm64)
  void F32(float v) { Raw(&v, 4); }
  // A length of four bytes goes first, so "abc" takes seven bytes: 3, 0, 0, 0 and the letters. A
  // size beyond 32 bits throws, as a cut length would put the reader out of step.
  void Bytes(const void* data, size_t size) {
    if (size > UINT32_MAX) throw std::length_error("value too large to serialize");
    U32(static_cast<uint32_t>(size));
    Raw(data, size);
  }
  void Tag(Kind kind) { Byte(static_cast<uint8_t>(kind)); }

  void Put(std::monostate) { Tag(Kind::Null); }
  // The comma operator runs left to right, which keeps the kind byte ahead of the payload here and
  // in the overloads below.
  void Put(bool v) { Tag(Kind::Bool), Byte(v ? 1 : 0); }
  void Put(int64_t v) { Tag(Kind::Int), Raw(&v, 8); }
  void Put(double v) { Tag(Kind::Double), Raw(&v, 8); }
  void Put(const std::string& v) { Tag(Kind::String), Bytes(v.data(), v.size()); }
  void Put(const engine::Vector2& v) { Tag(Kind::Vector2), F32(v.x), F32(v.y); }
  void Put(const engine::Vector3& v) { Tag(Kind::Vector3), F32(v.x), F32(v.y), F32(v.z); }
  void Put(const engine::Vector4& v) { Tag(Kind::Vector4), F32(v.x), F32(v.y), F32(v.z), F32(v.w); }
  void Put(const engine::Quaternion& v) { Tag(Kind::Quaternion), F32(v.x), F32(v.y), F32(v.z), F32(v.w); }
  void Put(const engine::Color& v) { Tag(Kind::Color), F32(v.r), F32(v.g), F32(v.b), F32(v.a); }
  void Put(const engine::Color32& v) { Tag(Kind::Color32), Byte(v.r), Byte(v.g), Byte(v.b), Byte(v.a); }
  // A null pointer is stored as Null, so it comes back as an empty Object and not as a null
  // texture. The same holds for lists and maps.
  void Put(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return Put(std::monostate{});
    Tag(Kind::Texture);
    const int width = texture->Width(), height = texture->Height();
    const int format = static_cast<int>(texture->Format());
    engine::Log::Info("GetObjectData:\nWidth:" + std::to_string(width) + "\nHeight:" + std::to_string(height) +
                      "\nFormat:" + std::to_string(format) + "\n");
    U32(static_cast<uint32_t>(width));
    U32(static_cast<uint32_t>(height));
    U32(static_cast<uint32_t>(format));
    std::vector<uint8_t> values;
    // The chosen encoding is not recorded in the file. The reader goes by its own setting, so a
    // texture saved as RAW must also be read with RAW set.
    switch (m_texture) {
      case TEXTURE2D_COMPRESSION_TYPE::PNG: values = texture->EncodeToPNG(); break;
      case TEXTURE2D_COMPRESSION_TYPE::JPG: values = texture->EncodeToJPG(); break;
      case TEXTURE2D_COMPRESSION_TYPE::RAW: values = texture->GetRawTextureData(); break;
    }
    Bytes(values.data(), values.size());
  }
  void Put(const std::shared_ptr<ObjectList>& list) {
    if (!list) return Put(std::monostate{});
    Tag(Kind::List);
    U32(static_cast<uint32_t>(list->size()));
    for (const Object& item : *list) Value(item);
  }
  void Put(const std::shared_ptr<ObjectMap>& map) {
    if (!map) return Put(std::monostate{});
    Tag(Kind::Map);
    U32(static_cast<uint32_t>(map->size()));
    for (const auto& [key, item] : *map) {
      Bytes(key.data(), key.size());
      Value(item);
    }
  }

  TEXTURE2D_COMPRESSION_TYPE m_texture;
};

// Walks a cursor over the bytes and throws at the first thing that does not fit. It keeps only a
// reference to the buffer, which must outlive it.
class Reader {
 public:
  Reader(const std::vector<uint8_t>& bytes, TEXTURE2D_COMPRESSION_TYPE texture) : m_bytes(bytes), m_texture(texture) {}

  Object Graph() {
    // Five bytes are the four magic letters and the format number; testing the size first keeps
    // the comparison inside the buffer.
    if (m_bytes.size() < 5 || std::memcmp(m_bytes.data(), kMagic, 4) != 0) throw std::runtime_error("not a graph file");
    m_at = 4;
    if (Byte() != kFormat) throw std::runtime_error("unknown format");
    Object graph = Value(0);
    // A complete graph ends exactly at the end of the file, so leftover bytes mark it as damaged.
    if (m_at != m_bytes.size()) throw std::runtime_error("bytes after the graph");
    return graph;
  }

 private:
  void Need(size_t n) const {
    // The cursor never passes the end, so the subtraction cannot wrap, whereas adding n to the
    // cursor could overflow. With 10 bytes and the cursor at 7, asking for 4 throws.
    if (m_bytes.size() - m_at < n) throw std::runtime_error("truncated");
  }
  uint8_t Byte() {
    Need(1);
    return m_bytes[m_at++];
  }
  template <class T>
  T Fixed() {
    Need(sizeof(T));
    T v;
    // Copied and not cast, because a value can start at an address that is not aligned for its
    // type.
    std::memcpy(&v, m_bytes.data() + m_at, sizeof(T));
    m_at += sizeof(T);
    return v;
  }
  std::vector<uint8_t> Run() {
    const uint32_t size = Fixed<uint32_t>();
    // Checked before the copy is allocated, so a damaged length fails here and does not reserve
    // gigabytes.
    Need(size);
    std::vector<uint8_t> out(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at),
                             m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at + size));
    m_at += size;
    return out;
  }
  std::string Text() {
    const std::vector<uint8_t> run = Run();
    return {run.begin(), run.end()};
  }
  float F() { return Fixed<float>(); }

  Object Value(int depth) {
    if (depth > kMaxDepth) throw std::runtime_error("nested too deep");
    switch (static_cast<Kind>(Byte())) {
      case Kind::Null: return {};
      case Kind::Bool: return Object(Byte() != 0);
      case Kind::Int: return Object(Fixed<int64_t>());
      case Kind::Double: return Object(Fixed<double>());
      case Kind::String: return Object(Text());
      // Separate declarators are evaluated in order, which ties x to the first four bytes and y to
      // the next. Calls placed in a function's argument list would have no fixed order.
      case Kind::Vector2: { const float x = F(), y = F(); return Object(engine::Vector2{x, y}); }
      case Kind::Vector3: { const float x = F(), y = F(), z = F(); return Object(engine::Vector3{x, y, z}); }
      case Kind::Vector4: { const float x = F(), y = F(), z = F(), w = F(); return Object(engine::Vector4{x, y, z, w}); }
      case Kind::Quaternion: { const float x = F(), y = F(), z = F(), w = F(); return Object(engine::Quaternion{x, y, z, w}); }
      case Kind::Color: { const float r = F(), g = F(), b = F(), a = F(); return Object(engine::Color{r, g, b, a}); }
      case Kind::Color32: {
        const uint8_t r = Byte(), g = Byte(), b = Byte(), a = Byte();
        return Object(engine::Color32{r, g, b, a});
      }
      case Kind::Texture: return Object(Texture());
      case Kind::List: {
        const uint32_t count = Fixed<uint32_t>();
        Need(count);  // each item takes at least its kind byte
        ObjectList list;
        // The count is at most the number of bytes left, so a huge count in a short file has
        // already been refused.
        list.reserve(count);
        for (uint32_t i = 0; i < count; ++i) list.push_back(Value(depth + 1));
        return Object(std::move(list));
      }
      case Kind::Map: {
        const uint32_t count = Fixed<uint32_t>();
        // A loose bound: an entry takes at least five bytes, four for the key's length and one for
        // the kind. Text and Value do the exact checks.
        Need(count);
        ObjectMap map;
        for (uint32_t i = 0; i < count; ++i) {
          std::string key = Text();
          // If a key occurs twice, the later value wins.
          map[std::move(key)] = Value(depth + 1);
        }
        return Object(std::move(map));
      }
    }
    // Reached when the kind byte is 14 or more, outside the enum.
    throw std::runtime_error("unknown value kind");
  }

  std::shared_ptr<engine::Texture2D> Texture() {
    const auto width = static_cast<int>(Fixed<uint32_t>());
    const auto height = static_cast<int>(Fixed<uint32_t>());
    const auto format = static_cast<int>(Fixed<uint32_t>());
    // A stored size above the int range turns negative in the cast and is caught by the lower
    // bound. The checks come before the texture is made, so a damaged header cannot ask for an
    // enormous one.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || format < 0 || format > 3)
      throw std::runtime_error("bad texture header");
    const std::vector<uint8_t> values = Run();
    auto texture = std::make_shared<engine::Texture2D>(width, height, static_cast<engine::TextureFormat>(format), false);
    engine::Log::Info("SetObjectData:\nWidth:" + std::to_string(width) + "\nHeight:" + std::to_string(height) +
                      "\nFormat:" + std::to_string(format) + "\n");
    if (m_texture == TEXTURE2D_COMPRESSION_TYPE::RAW) {
      // Raw data must hold four bytes a pixel: 2 by 3 needs 24. The cast makes the whole product
      // size_t arithmetic.
      if (values.size() != static_cast<size_t>(width) * height * 4) throw std::runtime_error("raw texture size differs");
      texture->LoadRawTextureData(values);
    } else if (!texture->LoadImage(values)) {
      throw std::runtime_error("texture bytes are not an image");
    }
    texture->Apply();
    return texture;
  }

  const std::vector<uint8_t>& m_bytes;
  size_t m_at = 0;
  TEXTURE2D_COMPRESSION_TYPE m_texture;
};

// The operations both serializers share, over their own fields.
struct Fields {
  // These are references, so what Save and LoadDictionary change is the serializer's own state. A
  // Fields object is made for a single call and holds nothing itself.
  TEXTURE2D_COMPRESSION_TYPE& type;
  TEXTURE2D_COMPRESSION_TYPE& old;
  SurrogateSelector& ss;
  ObjectMap& dict;

  void Save(const Object& obj, const std::string& path) {
    if (type != old) {  // the texture surrogate follows the setting from this save on
      ss.texture = type;
      old = type;
    }
    // The graph is encoded in full before the file is touched, so an exception while encoding
    // leaves the existing file as it was.
    const std::vector<uint8_t> bytes = ss.Write(obj);
    engine::Files::WriteAtomic(path, bytes.data(), bytes.size());
  }

  // A missing file gives an empty Object without a log line; a file that cannot be read or decoded
  // gives one with an error logged. Textures are decoded with the setting of the last Save, not
  // with a type changed since.
  Object Load(const std::string& path) const {
    if (!engine::Files::Exists(path)) return {};
    std::string error;
    auto bytes = engine::Files::ReadBytes(path, &error);
    if (!bytes) {
      engine::Log::Error("Cannot read " + path + ": " + error);
      return {};
    }
    Object graph = ss.Read(*bytes, error);
    if (!error.empty()) engine::Log::Error("Cannot read " + path + ": " + error);
    return graph;
  }

  // An empty dictionary is not written: the call returns false and a file already at the path
  // stays.
  bool SaveDictionary(const std::string& path) {
    if (dict.empty()) return false;
    Save(Object(dict), path);
    return true;
  }

  bool LoadDictionary(const std::string& path) {
    if (!engine::Files::Exists(path)) return false;
    const Object graph = Load(path);
    const ObjectMap* map = graph.AsMap();
    // A root that is not a map, which includes the empty Object of a failed load, leaves the
    // present dictionary untouched. On success the content is replaced, not merged.
    if (!map) return false;
    dict = *map;
    return true;
  }

  // An existing key keeps its value and the call returns false.
  bool Add(const std::string& key, const Object& obj) { return dict.emplace(key, obj).second; }
};

// A missing key and a stored null look the same to the caller.
Object Lookup(const ObjectMap& dict, const std::string& key) {
  auto it = dict.find(key);
  return it == dict.end() ? Object{} : it->second;
}

std::vector<std::string> KeysOf(const ObjectMap& dict) {
  std::vector<std::string> keys;
  for (const auto& entry : dict) keys.push_back(entry.first);
  return keys;
}

// Two null pointers are equal, and one null is not equal to a texture. Size and format are
// compared first, so pixel data is fetched only when they agree.
bool SameTexture(const std::shared_ptr<engine::Texture2D>& a, const std::shared_ptr<engine::Texture2D>& b) {
  if (!a || !b) return a == b;
  return a->Width() == b->Width() && a->Height() == b->Height() && a->Format() == b->Format() &&
         a->GetRawTextureData() == b->GetRawTextureData();
}

}  // namespace

// Gives null both for another type and for a list pointer that is itself null. The Object still
// owns the list, so the pointer is good only while that list lives.
const ObjectList* Object::AsList() const {
  auto p = std::get_if<std::shared_ptr<ObjectList>>(&value);
  return p ? p->get() : nullptr;
}

const ObjectMap* Object::AsMap() const {
  auto p = std::get_if<std::shared_ptr<ObjectMap>>(&value);
  return p ? p->get() : nullptr;
}

// Compares content where the variant alone would compare shared pointers by address. The types
// must match first, so the integer 1 differs from the double 1.0, and the texture line may
// dereference the other side. Null lists and maps fall through to the last line, where their
// pointers are compared.
bool Object::operator==(const Object& other) const {
  if (value.index() != other.value.index()) return false;
  if (auto a = As<std::shared_ptr<engine::Texture2D>>()) return SameTexture(*a, *other.As<std::shared_ptr<engine::Texture2D>>());
  if (auto a = AsList()) return other.AsList() && *a == *other.AsList();
  if (auto a = AsMap()) return other.AsMap() && *a == *other.AsMap();
  return value == other.value;
}

std::vector<uint8_t> SurrogateSelector::Write(const Object& graph) const {
  Writer writer(texture);
  writer.out = {static_cast<uint8_t>(kMagic[0]), static_cast<uint8_t>(kMagic[1]), static_cast<uint8_t>(kMagic[2]),
                static_cast<uint8_t>(kMagic[3]), kFormat};
  writer.Value(graph);
  // The buffer is a member of a local, which a plain return would copy, hence the explicit move.
  return std::move(writer.out);
}

// An empty error means success, which is how a caller tells a stored null from a failure. Standard
// exceptions from the reader, allocation failures included, end here as text.
Object SurrogateSelector::Read(const std::vector<uint8_t>& bytes, std::string& error) const {
  error.clear();
  try {
    return Reader(bytes, texture).Graph();
  } catch (const std::exception& e) {
    error = e.what();
    return {};
  }
}

// ---- Serializer -------------------------------------------------------------------------------------

TEXTURE2D_COMPRESSION_TYPE Serializer::Texture2DCompressionType = TEXTURE2D_COMPRESSION_TYPE::PNG;
// The setting last applied to the selector. Save compares against it to notice a change.
TEXTURE2D_COMPRESSION_TYPE Serializer::Texture2DCompressionType_old = TEXTURE2D_COMPRESSION_TYPE::PNG;

SurrogateSelector& Serializer::ss() {
  // Made on first use and then shared by every Serializer. It starts from the applied setting, not
  // the requested one, so a type changed earlier is still noticed by the first Save.
  static SurrogateSelector selector{Texture2DCompressionType_old};
  return selector;
}

// The names resolve in the class of the method that uses the macro, so the same text binds to each
// serializer's own fields.
#define LV_FIELDS Fields{Texture2DCompressionType, Texture2DCompressionType_old, ss(), dict}

void Serializer::Save(const Object& obj, const std::string& path) { LV_FIELDS.Save(obj, path); }
Object Serializer::Load(const std::string& path) { return LV_FIELDS.Load(path); }
bool Serializer::SaveDictionary(const std::string& path) { return LV_FIELDS.SaveDictionary(path); }
bool Serializer::LoadDictionary(const std::string& path) { return LV_FIELDS.LoadDictionary(path); }
bool Serializer::AddToDictionary(const std::string& key, const Object& obj) { return LV_FIELDS.Add(key, obj); }
Object Serializer::GetFromDictionary(const std::string& key) const { return Lookup(dict, key); }
std::vector<std::string> Serializer::GetAllKeys() const { return KeysOf(dict); }
void Serializer::ClearDictionary() { dict.clear(); }

// ---- StaticSerializer -------------------------------------------------------------------------------

TEXTURE2D_COMPRESSION_TYPE StaticSerializer::Texture2DCompressionType = TEXTURE2D_COMPRESSION_TYPE::PNG;
// Kept apart from Serializer's pair: choosing JPG here leaves the other class on its own setting.
TEXTURE2D_COMPRESSION_TYPE StaticSerializer::Texture2DCompressionType_old = TEXTURE2D_COMPRESSION_TYPE::PNG;
ObjectMap StaticSerializer::dict;

// A second selector, so a Save through one class does not change how the other encodes its
// textures.
SurrogateSelector& StaticSerializer::ss() {
  static SurrogateSelector selector{Texture2DCompressionType_old};
  return selector;
}

void StaticSerializer::Save(const Object& obj, const std::string& path) { LV_FIELDS.Save(obj, path); }
Object StaticSerializer::Load(const std::string& path) { return LV_FIELDS.Load(path); }
bool StaticSerializer::SaveDictionary(const std::string& path) { return LV_FIELDS.SaveDictionary(path); }
bool StaticSerializer::LoadDictionary(const std::string& path) { return LV_FIELDS.LoadDictionary(path); }
bool StaticSerializer::AddToDictionary(const std::string& key, const Object& obj) { return LV_FIELDS.Add(key, obj); }
Object StaticSerializer::GetFromDictionary(const std::string& key) { return Lookup(dict, key); }
std::vector<std::string> StaticSerializer::GetAllKeys() { return KeysOf(dict); }
void StaticSerializer::ClearDictionary() { dict.clear(); }

#undef LV_FIELDS

}  // namespace Lorvane
