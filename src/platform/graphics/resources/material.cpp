/*
 * Combines a shader with a material's own values, keywords and queue. Drawing goes through
 * UsableShader, which gives a shader with passes or the error shader, so callers need no check.
 * Values set here come before the shader's defaults. Describe both loads and saves, passing the
 * values through StoredValues, which sorts them by kind under their names.
 */
#include "platform/graphics/resources/material.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"

namespace Engine {
namespace {

/// The stored form of one property value.
template <class T>
struct Named {
  std::string name;
  T value{};

  void Describe(Fields& f) {
    f.Field("name", name);
    f.Field("value", value);
  }
};

/// A material's values by kind. A texture's scale and offset are the vector of its name and "_ST".
struct StoredValues {
  // Arrays are left out, so they do not survive saving and loading.
  void Take(const MaterialPropertyBlock& block) {
    for (const PropertyId id : block.Ids()) {
      const MaterialPropertyBlock::Value& value = *block.Find(id);
      if (value.isTexture) {
        textures.push_back({id.Name(), value.texture});
      } else if (value.arraySize == 0) {
        vectors.push_back({id.Name(), value.vector});
      }
    }
  }

  void Describe(Fields& f) {
    f.Field("floats", floats);
    f.Field("vectors", vectors);
    f.Field("colors", colors);
    f.Field("textures", textures);
  }

  // Adds to what the block already has. For a name in several number lists the later list wins, so
  // a colour replaces a vector.
  void PutInto(MaterialPropertyBlock& block) const {
    for (const auto& [name, value] : floats) block.SetFloat(name, value);
    for (const auto& [name, value] : vectors) block.SetVector(name, value);
    for (const auto& [name, value] : colors) block.SetColor(name, value);
    for (const auto& [name, value] : textures) block.SetTexture(name, value);
  }

  // Floats and colours are a convenience for source files; what is written holds them as vectors.
  std::vector<Named<float>> floats;
  std::vector<Named<Vector4>> vectors;
  std::vector<Named<Color>> colors;
  std::vector<Named<Ref<Texture>>> textures;
};

}  // namespace

Material::Material(Shader* shader) : shader_(shader) {
  if (shader) SetName(shader->Name());
}

Material* Material::Clone() const {
  Material* copy = New<Material>(GetShader());
  // The constructor has named the copy after the shader, so the real name must be set afterwards.
  copy->SetName(Name());
  copy->CopyPropertiesFrom(*this);
  return copy;
}

void Material::CopyPropertiesFrom(const Material& other) {
  queue_ = other.queue_;
  keywords_ = other.keywords_;
  values_ = other.values_;
}

Shader& Material::UsableShader() const {
  Shader* shader = GetShader();
  return shader && shader->PassCount() > 0 ? *shader : Shader::Error();
}

// The shader is asked at each call, so a material left at kShaderQueue follows a change of shader.
int Material::GetRenderQueue() const { return queue_ == kShaderQueue ? UsableShader().Queue() : queue_; }

void Material::SetKeyword(PropertyId keyword, bool enabled) {
  if (!enabled) {
    // Keywords switched on here are never listed twice, as the other branch adds only what is
    // absent.
    std::erase(keywords_, keyword);
  } else if (!IsKeywordEnabled(keyword)) {
    keywords_.push_back(keyword);
  }
}

bool Material::IsKeywordEnabled(PropertyId keyword) const {
  return std::ranges::find(keywords_, keyword) != keywords_.end();
}

void Material::SetKeywords(std::span<const PropertyId> keywords) {
  // Assigning a vector from its own elements is not allowed, and Keywords() hands out just such a
  // span.
  if (keywords.data() != keywords_.data()) keywords_.assign(keywords.begin(), keywords.end());
}

bool Material::HasProperty(PropertyId id) const { return shader_ && shader_->FindProperty(id); }

std::vector<PropertyId> Material::TexturePropertyIds() const {
  std::vector<PropertyId> ids;
  for (const ShaderProperty& property : UsableShader().Properties()) {
    if (property.IsTexture()) ids.push_back(property.id);
  }
  return ids;
}

Vector4 Material::GetVector(PropertyId id) const {
  // A value set to zero still hides the default. Without a shader, an id that was never set gives
  // zeros.
  return values_.Has(id) || !shader_ ? values_.GetVector(id) : shader_->Defaults().GetVector(id);
}

Vector4 Material::ScaleOffset(PropertyId texture) const {
  const auto* value = values_.Find(texture.ScaleOffset());
  // Scale 1 and offset 0 leave texture coordinates as they are. The shader's defaults are not
  // consulted here.
  return value ? value->vector : Vector4{1, 1, 0, 0};
}

Vector2 Material::GetTextureOffset(PropertyId id) const {
  const Vector4 both = ScaleOffset(id);
  return {both.z, both.w};
}

void Material::SetTextureScale(PropertyId id, Vector2 scale) {
  // Scale and offset share one vector, so the half that stays must be read first. Setting scale
  // (2, 2) over offset (0.5, 0) stores (2, 2, 0.5, 0).
  const Vector2 offset = GetTextureOffset(id);
  SetVector(id.ScaleOffset(), {scale.x, scale.y, offset.x, offset.y});
}

void Material::SetTextureOffset(PropertyId id, Vector2 offset) {
  const Vector2 scale = GetTextureScale(id);
  SetVector(id.ScaleOffset(), {scale.x, scale.y, offset.x, offset.y});
}

void Material::Describe(Fields& f) {
  std::vector<std::string> keywords;
  for (const PropertyId keyword : keywords_) keywords.push_back(keyword.Name());
  StoredValues stored;
  // `stored` starts empty when reading, so PutInto later applies just what was read.
  if (!f.IsReading()) stored.Take(values_);

  f.Field("shader", shader_);
  f.Field("renderQueue", queue_);
  f.Field("keywords", keywords);
  stored.Describe(f);

  // Keywords and values were described through local copies, so after reading they still have to
  // be put into the members.
  if (!f.IsReading()) return;
  keywords_.assign(keywords.begin(), keywords.end());
  stored.PutInto(values_);
}

}  // namespace Engine
