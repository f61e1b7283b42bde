/*
 * Holds named colours, numbers, vectors and textures for materials and property blocks, one map
 * per kind. Reads go through Lookup, which never adds an entry; the getters of Material then fall
 * back to a default, while its Find methods and most getters of the block report a missing name as
 * nullopt. Texture scale and offset live in a map of their own, apart from the textures.
 */
#include "engine/media/drawing/Material.h"

namespace engine {

namespace {
// Returns a copy of the value, so the result stays valid when the map changes later. Using find
// rather than operator[] keeps a read from creating the property.
template <class M>
auto Lookup(const M& map, const std::string& name) -> std::optional<typename M::mapped_type> {
  auto it = map.find(name);
  if (it == map.end()) return std::nullopt;
  return it->second;
}
}  // namespace

std::optional<Color> MaterialPropertyBlock::GetColor(const std::string& name) const { return Lookup(m_colors, name); }
std::optional<float> MaterialPropertyBlock::GetFloat(const std::string& name) const { return Lookup(m_floats, name); }
std::optional<Vector4> MaterialPropertyBlock::GetVector(const std::string& name) const {
  return Lookup(m_vectors, name);
}
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(const std::string& name) const {
  // A missing name and a stored null texture look the same to the caller.
  return Lookup(m_textures, name).value_or(nullptr);
}
void MaterialPropertyBlock::Clear() {
  m_colors.clear();
  m_floats.clear();
  m_vectors.clear();
  m_textures.clear();
}

Material::Material(std::string shaderName) : m_shader(std::move(shaderName)) {}

// The maps are copied, so setting a property on the copy leaves the source alone, but the textures
// themselves are shared through their pointers. Instantiating a copy adds the suffix again.
std::shared_ptr<Material> Material::Instantiate(const Material& source) {
  auto copy = std::make_shared<Material>(source);
  copy->name = source.name + " (Instance)";
  return copy;
}

std::shared_ptr<Material> Material::Solid(const Color& color, Shading shading) {
  auto material = std::make_shared<Material>(shading == Shading::Lit ? "Standard" : "Unlit/Texture");
  material->SetMainColor(color);
  return material;
}

void Material::SetColor(const std::string& name, const Color& value) { m_colors[name] = value; }
// A missing colour reads as transparent black; use FindColor to tell it from one that was set so.
Color Material::GetColor(const std::string& name) const { return Lookup(m_colors, name).value_or(Color(0, 0, 0, 0)); }
void Material::SetFloat(const std::string& name, float value) { m_floats[name] = value; }
float Material::GetFloat(const std::string& name) const { return Lookup(m_floats, name).value_or(0.0f); }
void Material::SetVector(const std::string& name, const Vector4& value) { m_vectors[name] = value; }
Vector4 Material::GetVector(const std::string& name) const { return Lookup(m_vectors, name).value_or(Vector4{}); }
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  m_textures[name] = std::move(texture);
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
  return Lookup(m_textures, name).value_or(nullptr);
}

void Material::SetTextureOffset(const std::string& name, Vector2 offset) {
  // Scale sits in x and y, offset in z and w. Starting from the stored value, or from scale 1 and
  // offset 0, keeps the other half intact: offset (0.5, 0) on a new name stores (1, 1, 0.5, 0).
  Vector4 st = Lookup(m_textureST, name).value_or(Vector4(1, 1, 0, 0));
  st.z = offset.x;
  st.w = offset.y;
  m_textureST[name] = st;
}
Vector2 Material::GetTextureOffset(const std::string& name) const {
  Vector4 st = Lookup(m_textureST, name).value_or(Vector4(1, 1, 0, 0));
  return {st.z, st.w};
}
void Material::SetTextureScale(const std::string& name, Vector2 scale) {
  Vector4 st = Lookup(m_textureST, name).value_or(Vector4(1, 1, 0, 0));
  st.x = scale.x;
  st.y = scale.y;
  m_textureST[name] = st;
}
Vector2 Material::GetTextureScale(const std::string& name) const {
  Vector4 st = Lookup(m_textureST, name).value_or(Vector4(1, 1, 0, 0));
  return {st.x, st.y};
}

bool Material::HasProperty(const std::string& name) const {
  // Scale and offset don't count: a name given only those is not a property here, nor in
  // PropertyNames.
  return m_colors.count(name) || m_floats.count(name) || m_vectors.count(name) || m_textures.count(name);
}

std::optional<Color> Material::FindColor(const std::string& name) const { return Lookup(m_colors, name); }
std::optional<float> Material::FindFloat(const std::string& name) const { return Lookup(m_floats, name); }
std::optional<Vector4> Material::FindVector(const std::string& name) const { return Lookup(m_vectors, name); }

std::vector<std::string> Material::PropertyNames() const {
  // The set merges a name used in several maps into one entry and gives the result in sorted
  // order.
  std::set<std::string> names;
  for (auto& [k, v] : m_colors) names.insert(k);
  for (auto& [k, v] : m_floats) names.insert(k);
  for (auto& [k, v] : m_vectors) names.insert(k);
  for (auto& [k, v] : m_textures) names.insert(k);
  return {names.begin(), names.end()};
}

// Replaces the properties rather than merging them, so names missing in `other` disappear here.
// The material's name and shader stay as they are.
void Material::CopyPropertiesFrom(const Material& other) {
  m_colors = other.m_colors;
  m_floats = other.m_floats;
  m_vectors = other.m_vectors;
  m_textures = other.m_textures;
  m_textureST = other.m_textureST;
  m_keywords = other.m_keywords;
}

}  // namespace engine
