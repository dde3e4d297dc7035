#pragma once

#include <span>
#include <vector>

#include "platform/graphics/resources/shader.h"

namespace Engine {

/// A shader with values for its properties. The getters fall back on the shader's defaults. One without a usable
/// shader draws magenta.
class Material : public Asset {
  ENGINE_OBJECT(Material, Asset);

 public:
  /// The render queue that means "the shader's".
  static constexpr int kShaderQueue = -1;

  Material() = default;
  explicit Material(Shader* shader);
  /// A new material with the same name, shader, queue, keywords and values.
  Material* Clone() const;
  /// Takes the other's queue, keywords and values, but keeps its own shader.
  void CopyPropertiesFrom(const Material& other);

  Shader* GetShader() const { return shader_.Get(); }
  /// The values stay, for the properties that the new shader also has.
  void SetShader(Shader* shader) { shader_ = shader; }
  /// What draws use: its shader, or the magenta one.
  Shader& UsableShader() const;

  int GetRenderQueue() const;
  void SetRenderQueue(int queue) { queue_ = queue; }

  void EnableKeyword(PropertyId keyword) { SetKeyword(keyword, true); }
  void DisableKeyword(PropertyId keyword) { SetKeyword(keyword, false); }
  void SetKeyword(PropertyId keyword, bool enabled);
  bool IsKeywordEnabled(PropertyId keyword) const;
  std::span<const PropertyId> Keywords() const { return keywords_; }
  /// Replaces them all.
  void SetKeywords(std::span<const PropertyId> keywords);

  /// Whether the shader declares it.
  bool HasProperty(PropertyId id) const;
  /// The shader's texture properties.
  std::vector<PropertyId> TexturePropertyIds() const;

  void SetFloat(PropertyId id, float value) { values_.SetFloat(id, value); }
  void SetInt(PropertyId id, int value) { values_.SetInt(id, value); }
  void SetVector(PropertyId id, Vector4 value) { values_.SetVector(id, value); }
  void SetColor(PropertyId id, Color value) { values_.SetColor(id, value); }
  void SetMatrix(PropertyId id, const Matrix4x4& value) { values_.SetMatrix(id, value); }
  void SetVectorArray(PropertyId id, std::span<const Vector4> values) { values_.SetVectorArray(id, values); }
  void SetTexture(PropertyId id, Ref<Texture> texture) { values_.SetTexture(id, texture); }
  void SetTextureScale(PropertyId id, Vector2 scale);
  void SetTextureOffset(PropertyId id, Vector2 offset);

  float GetFloat(PropertyId id) const { return GetVector(id).x; }
  int GetInt(PropertyId id) const { return Math::ToInt(GetFloat(id)); }
  Vector4 GetVector(PropertyId id) const;
  Color GetColor(PropertyId id) const { return ToColor(GetVector(id)); }
  Texture* GetTexture(PropertyId id) const { return values_.GetTexture(id); }
  Vector2 GetTextureScale(PropertyId id) const { return ScaleOffset(id).XY(); }
  Vector2 GetTextureOffset(PropertyId id) const;

  /// "_MainTex" and "_Color".
  Texture* MainTexture() const { return GetTexture(ShaderIds::MainTex); }
  void SetMainTexture(Ref<Texture> texture) { SetTexture(ShaderIds::MainTex, texture); }
  Color MainColor() const { return GetColor(ShaderIds::Color); }
  void SetMainColor(Color color) { SetColor(ShaderIds::Color, color); }

  /// Only what has been set on the material itself.
  const MaterialPropertyBlock& Values() const { return values_; }

  void Describe(Fields& f) override;

 private:
  Vector4 ScaleOffset(PropertyId texture) const;

  Ref<Shader> shader_;
  int32_t queue_ = kShaderQueue;
  std::vector<PropertyId> keywords_;
  MaterialPropertyBlock values_;
};

}  // namespace Engine
