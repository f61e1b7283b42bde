#pragma once
// Materials: a shader name and named properties (colours, floats, vectors, textures) with keywords.
// Materials are shared assets (std::shared_ptr); a renderer's own instance is a copy made on first use,
// and a property block overrides properties for one renderer without touching the material.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Texture;

class MaterialPropertyBlock {
 public:
  void SetColor(const std::string& name, const Color& value) { m_colors[name] = value; }
  void SetFloat(const std::string& name, float value) { m_floats[name] = value; }
  void SetVector(const std::string& name, const Vector4& value) { m_vectors[name] = value; }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> value) { m_textures[name] = std::move(value); }
  std::optional<Color> GetColor(const std::string& name) const;
  std::optional<float> GetFloat(const std::string& name) const;
  std::optional<Vector4> GetVector(const std::string& name) const;
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  bool IsEmpty() const { return m_colors.empty() && m_floats.empty() && m_vectors.empty() && m_textures.empty(); }
  void Clear();

 private:
  std::map<std::string, Color> m_colors;
  std::map<std::string, float> m_floats;
  std::map<std::string, Vector4> m_vectors;
  std::map<std::string, std::shared_ptr<Texture>> m_textures;
};

class Material {
 public:
  // "Default" blends and writes no depth: right for pictures and see-through things, wrong for solids.
  explicit Material(std::string shaderName = "Default");
  // A copy with the same shader, properties and keywords (name gets " (Instance)").
  static std::shared_ptr<Material> Instantiate(const Material& source);

  // An opaque material in one colour for a solid mesh: it writes depth, so the mesh hides what stands
  // behind it and is hidden by what stands in front, whatever order they are drawn in. Lit is shaded by
  // the light ("Standard"), so a model's faces read as a solid; Flat keeps its colour ("Unlit/Texture"),
  // for floors, walls and pictures painted on a board.
  enum class Shading { Lit, Flat };
  static std::shared_ptr<Material> Solid(const Color& color, Shading shading = Shading::Lit);

  std::string name;
  const std::string& Shader() const { return m_shader; }
  void SetShader(std::string shader) { m_shader = std::move(shader); }
  int renderQueue = 2000;

  // Properties by name. Reading a property that was never set gives the type's default (black, 0,
  // zero, null) and logs nothing: materials are sparse here.
  void SetColor(const std::string& name, const Color& value);
  Color GetColor(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
  int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
  void SetVector(const std::string& name, const Vector4& value);
  Vector4 GetVector(const std::string& name) const;
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  void SetTextureOffset(const std::string& name, Vector2 offset);
  Vector2 GetTextureOffset(const std::string& name) const;
  void SetTextureScale(const std::string& name, Vector2 scale);
  Vector2 GetTextureScale(const std::string& name) const;
  bool HasProperty(const std::string& name) const;
  // A property only when it was set as that kind (the renderer binds shader uniforms by name and kind).
  std::optional<Color> FindColor(const std::string& name) const;
  std::optional<float> FindFloat(const std::string& name) const;
  std::optional<Vector4> FindVector(const std::string& name) const;
  std::vector<std::string> PropertyNames() const;

  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetMainColor(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  void EnableKeyword(const std::string& keyword) { m_keywords.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { m_keywords.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return m_keywords.count(keyword) > 0; }
  std::vector<std::string> Keywords() const { return {m_keywords.begin(), m_keywords.end()}; }

  // Copies the properties and keywords of another material (the shader stays).
  void CopyPropertiesFrom(const Material& other);

 private:
  std::string m_shader;
  std::map<std::string, Color> m_colors;
  std::map<std::string, float> m_floats;
  std::map<std::string, Vector4> m_vectors;
  std::map<std::string, std::shared_ptr<Texture>> m_textures;
  std::map<std::string, Vector4> m_textureST;  // scale (x, y) and offset (z, w)
  std::set<std::string> m_keywords;
};

}  // namespace engine
