/*
 * Combines the effects set on one object into a single material and shares it between objects with
 * equal settings. Each setting component reads the key held by the UIMaterialEffect beside it,
 * changes its own fields, writes the key back and marks the effect dirty. The effect lets go of
 * its old material when the key changes and gets a new one when its modified material is next
 * asked for. Materials are counted in a common list, so each Get that returns one needs a matching
 * Free. Overlay and bevel also write vertex data that goes with their material settings.
 */
#include "widgets/graphics/effect_materials.h"

#include "platform/assets/fields/fields.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/log.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "widgets/mesh/mesh_effects.h"

namespace Engine {
namespace {

// The count starts at 1 for the Get that creates the entry.
struct Entry {
  UIEffectMaterialKey key;
  Ref<Material> material;
  int refcount = 1;
};

// Few keys are ever in use at once, and the tolerant comparison has no hash that agrees with it, so they are searched.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

// Gives null for a neutral key or a missing shader, and the effect then falls back to the base
// material.
Material* CreateMaterial(const UIEffectMaterialKey& key) {
  if (key.IsNeutral()) return nullptr;
  Shader* shader = Shader::Find(UIEffectMaterials::kShader);
  if (!shader) {
    Log::Error("Can not found shader: '{}'", UIEffectMaterials::kShader);
    return nullptr;
  }
  auto* material = New<Material>(shader);
  if (key.BlurDistance > 0) {
    material->EnableKeyword("UIEFFECT_BLUR");
    material->SetFloat("_BlurDistance", key.BlurDistance);
  }
  if (key.OverlayTexture) {
    // A speed of zero or less picks the still overlay, and the speed is then not passed on.
    if (key.OverlaySpeed > 0) {
      material->EnableKeyword("UIEFFECT_OVERLAY_ANIMATION");
      material->SetFloat("_OverlaySpeed", key.OverlaySpeed);
    } else {
      material->EnableKeyword("UIEFFECT_OVERLAY");
    }
    material->SetTexture("_OverlayTex", key.OverlayTexture);
    material->SetInt("_OverlayColorMode", static_cast<int>(key.OverlayColorMode));
  }
  if (key.EnableInnerBevel) {
    material->EnableKeyword("UIEFFECT_INNER_BEVEL");
    material->SetColor("_HighlightColor", key.HighlightColor);
    material->SetInt("_HighlightColorMode", static_cast<int>(key.HighlightColorMode));
    material->SetColor("_ShadowColor", key.ShadowColor);
    material->SetInt("_ShadowColorMode", static_cast<int>(key.ShadowColorMode));
    material->SetVector("_HighlightOffset", {key.HighlightOffset.x, key.HighlightOffset.y, 0, 0});
  }
  // Full grey has a keyword of its own and needs no blend value. Between the ends the value is
  // inverted: 51 gives 1 - 51 / 255 = 0.8.
  if (key.GrayScale == 255) {
    material->EnableKeyword("UIEFFECT_GRAYSCALE");
  } else if (key.GrayScale > 0) {
    material->EnableKeyword("UIEFFECT_GRAYSCALE_LERP");
    material->SetFloat("_GrayLerp", 1 - static_cast<float>(key.GrayScale) / 255);
  }
  return material;
}

UIMaterialEffect& EffectOf(Component& setting, Ref<UIMaterialEffect>& found) {
  // The reference is kept in the caller's member, so the component is looked up, or added, just
  // while that member is null.
  if (!found) found = setting.GetObject().GetOrAddComponent<UIMaterialEffect>();
  return *found;
}

}  // namespace

// Whatever CreateMaterial reads from the key must be compared here, or objects with different
// settings would share one material. Colours and the offset may differ slightly, in which case the
// first key's values are the ones drawn.
bool UIEffectMaterialKey::operator==(const UIEffectMaterialKey& other) const {
  return BlurDistance == other.BlurDistance && OverlayTexture == other.OverlayTexture &&
         OverlayColorMode == other.OverlayColorMode && OverlaySpeed == other.OverlaySpeed &&
         EnableInnerBevel == other.EnableInnerBevel && Near(HighlightColor, other.HighlightColor) &&
         HighlightColorMode == other.HighlightColorMode && Near(ShadowColor, other.ShadowColor) &&
         ShadowColorMode == other.ShadowColorMode && Near(HighlightOffset, other.HighlightOffset) &&
         GrayScale == other.GrayScale;
}

// Values that do nothing by themselves are not looked at: an overlay speed without a texture still
// counts as neutral and costs no material.
bool UIEffectMaterialKey::IsNeutral() const {
  return BlurDistance == 0 && !OverlayTexture && !EnableInnerBevel && GrayScale == 0;
}

Material* UIEffectMaterials::Get(const UIEffectMaterialKey& key) {
  std::vector<Entry>& entries = Entries();
  const auto found = std::ranges::find(entries, key, &Entry::key);
  if (found != entries.end()) {
    ++found->refcount;
    return found->material.Get();
  }
  Material* material = CreateMaterial(key);
  // A null result is not recorded, so there is nothing to free for it and the next Get tries
  // again.
  if (material) entries.push_back({key, material});
  return material;
}

void UIEffectMaterials::Free(Material* material) {
  std::vector<Entry>& entries = Entries();
  const auto found = std::ranges::find(entries, Ref(material), &Entry::material);
  if (!material || found == entries.end()) return Log::Error("Can not find the material key.");
  // After two Gets of one key the count is 2: the first Free leaves 1 and returns here, the second
  // goes on to destroy the material.
  if (--found->refcount >= 1) return;
  Destroy(found->material.Get());
  entries.erase(found);
}

int UIEffectMaterials::RefCount(const Material* material) {
  const std::vector<Entry>& entries = Entries();
  // The null test comes first, so that a null argument cannot match an entry whose own reference
  // has become null.
  const auto found =
      std::ranges::find_if(entries, [&](const Entry& entry) { return material && entry.material.Get() == material; });
  return found == entries.end() ? 0 : found->refcount;
}

// An equal key keeps the material and its count. A different one frees it at once, and
// GetModifiedMaterial gets the successor, so several changes in a row create no materials in
// between.
void UIMaterialEffect::SetMaterialKey(const UIEffectMaterialKey& key) {
  if (key_ == key) return;
  key_ = key;
  if (material_) UIEffectMaterials::Free(std::exchange(material_, nullptr).Get());
}

Material* UIMaterialEffect::GetModifiedMaterial(Material* base) {
  // A disabled effect hands the base through but keeps its material and its count for when it is
  // enabled again.
  if (!IsActiveAndEnabled()) return base;
  if (!material_) material_ = UIEffectMaterials::Get(key_);
  if (!material_) return base;
  // The base came masked from the graphic; the shared material must be masked the same way, or it draws outside.
  Graphic* graphic = GetGraphic();
  return graphic ? graphic->GetMaskedMaterial(material_.Get()) : material_.Get();
}

void UIGrayscale::SetGrayScale(int32_t value) {
  // The exchange returns the old value, so setting the same one again does no work.
  if (std::exchange(grayscale_, value) != value) Refresh();
}

void UIGrayscale::Refresh() {
  UIMaterialEffect& effect = EffectOf(*this, materialEffect_);
  // Starts from the present key, because blur, overlay and bevel settings of the same object live
  // in it too.
  UIEffectMaterialKey key = effect.MaterialKey();
  // Keeps the low eight bits and does not clamp: 255 stays 255, 256 becomes 0.
  key.GrayScale = static_cast<uint8_t>(grayscale_ & 0xFF);
  effect.SetMaterialKey(key);
  effect.MarkDirty();
}

void UIGrayscale::OnDestroy() {
  // Tests the reference directly, since EffectOf would add a component to an object that is losing
  // one. Just the grey part of the key is taken back; other effects stay.
  if (!materialEffect_) return;
  UIEffectMaterialKey key = materialEffect_->MaterialKey();
  key.GrayScale = 0;
  materialEffect_->SetMaterialKey(key);
  materialEffect_->MarkDirty();
}

void UIGrayscale::Describe(Fields& f) { f.Field("grayscale", grayscale_); }

void UIBlur::SetBlur(float value) {
  if (std::exchange(blur_, value) != value) Refresh();
}

void UIBlur::Refresh() {
  UIMaterialEffect& effect = EffectOf(*this, materialEffect_);
  UIEffectMaterialKey key = effect.MaterialKey();
  // Reduced to a whole number from 0 to 255, so that nearby blur values end in the same key and
  // share a material.
  key.BlurDistance = static_cast<float>(Math::ToInt(blur_) & 0xFF);
  effect.SetMaterialKey(key);
  effect.MarkDirty();
}

void UIBlur::Describe(Fields& f) { f.Field("blur", blur_); }

Texture* UIOverlayTexture::OverlayTexture() const { return overlayTexture_.Get(); }

void UIOverlayTexture::SetOverlayTexture(Texture* value) {
  if (overlayTexture_.Get() == value) return;
  overlayTexture_ = value;
  Refresh();
}

void UIOverlayTexture::SetColorMode(ColorModeEnum value) {
  if (std::exchange(colorMode_, value) != value) Refresh();
}

void UIOverlayTexture::SetTextureMode(TextureModeEnum value) {
  // The texture mode changes nothing but the coordinates written in ModifyMesh and is not part of
  // the key, so the material can stay.
  if (std::exchange(textureMode_, value) != value) SetGraphicDirty();
}

void UIOverlayTexture::SetSpeed(float value) {
  if (std::exchange(speed_, value) != value) Refresh();
}

void UIOverlayTexture::OnEnable() {
  Refresh();
  Super::OnEnable();
}

void UIOverlayTexture::OnDisable() {
  Refresh();
  Super::OnDisable();
}

// The key has the texture only while the component is enabled.
void UIOverlayTexture::Refresh() {
  UIMaterialEffect& effect = EffectOf(*this, materialEffect_);
  UIEffectMaterialKey key = effect.MaterialKey();
  key.OverlayTexture = IsActiveAndEnabled() ? overlayTexture_ : nullptr;
  key.OverlayColorMode = colorMode_;
  key.OverlaySpeed = speed_;
  effect.SetMaterialKey(key);
  effect.MarkDirty();
}

void UIOverlayTexture::ModifyMesh(VertexWriter& stream) {
  if (!IsActiveAndEnabled() || stream.positions.empty()) return;
  // The second coordinate set must match the positions one to one before it is filled by index.
  stream.uv1s.resize(stream.positions.size());
  if (textureMode_ == TextureModeEnum::Local) {
    // By corner, as the six corners of a quad's two triangles have them.
    constexpr std::array<Vector4, 4> kCorners{{{0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}};
    for (size_t i = 0; i < stream.uv1s.size(); ++i) stream.uv1s[i] = kCorners[i % kCorners.size()];
    return;
  }
  Rect box;
  // The text area is the bounds of the vertices themselves; the full rectangle is that of the
  // object, whatever part of it the mesh covers.
  if (textureMode_ == TextureModeEnum::GlobalTextArea) {
    box = VertexBounds(stream);
  } else if (const RectTransform* rect = GetObject().GetRectTransform()) {
    box = rect->GetRect();
  }
  for (size_t i = 0; i < stream.uv1s.size(); ++i) {
    const Vector3 p = stream.positions[i];
    // Places the vertex within the box, from 0 at the left and bottom to 1 at the right and top.
    // With a box 100 wide from x = -50 and 40 high up to y = 20, the point (0, 10) gives (0.5,
    // 0.75).
    stream.uv1s[i] = {(p.x - box.XMin()) / box.width, 1 - (box.YMax() - p.y) / box.height, 0, 0};
  }
}

void UIOverlayTexture::Describe(Fields& f) {
  f.Field("overlayTexture", overlayTexture_);
  f.Enum("colorMode", colorMode_, {"Blend", "Additive", "Screen"});
  f.Enum("textureMode", textureMode_, {"Local", "GlobalTextArea", "GlobalFullRect"});
  f.Field("speed", speed_);
}

void UIInnerBevel::SetHighlightColor(Color value) {
  // Uses the same tolerant comparison as the key, which would not see so small a change either.
  if (Near(highlightColor_, value)) return;
  highlightColor_ = value;
  Refresh();
}

void UIInnerBevel::SetHighlightColorMode(ColorModeEnum value) {
  if (std::exchange(highlightColorMode_, value) != value) Refresh();
}

void UIInnerBevel::SetShadowColor(Color value) {
  if (Near(shadowColor_, value)) return;
  shadowColor_ = value;
  Refresh();
}

void UIInnerBevel::SetShadowColorMode(ColorModeEnum value) {
  if (std::exchange(shadowColorMode_, value) != value) Refresh();
}

void UIInnerBevel::SetBevelDirectionAndDepth(Vector2 value) {
  if (Near(bevelDirectionAndDepth_, value)) return;
  bevelDirectionAndDepth_ = value;
  Refresh();
}

void UIInnerBevel::OnEnable() {
  Refresh();
  Super::OnEnable();
}

void UIInnerBevel::OnDisable() {
  Refresh();
  Super::OnDisable();
}

void UIInnerBevel::Refresh() {
  UIMaterialEffect& effect = EffectOf(*this, materialEffect_);
  UIEffectMaterialKey key = effect.MaterialKey();
  // Disabling clears this flag while the colours are still written. They remain part of the key's
  // comparison but do not keep it from being neutral.
  key.EnableInnerBevel = IsActiveAndEnabled();
  key.HighlightColor = highlightColor_;
  key.HighlightColorMode = highlightColorMode_;
  key.ShadowColor = shadowColor_;
  key.ShadowColorMode = shadowColorMode_;
  // Scales the setting down to the shader's offset: (5, -5) becomes (0.01, -0.01).
  key.HighlightOffset = bevelDirectionAndDepth_ / 500;
  effect.SetMaterialKey(key);
  effect.MarkDirty();
}

void UIInnerBevel::ModifyMesh(VertexWriter& stream) {
  // Goes with the flag in the key: the directions are written under the same condition that turns
  // the bevel keyword on.
  if (IsActiveAndEnabled()) WriteInnerBevelDirections(stream);
}

void UIInnerBevel::Describe(Fields& f) {
  f.Field("highlightColor", highlightColor_);
  f.Enum("highlightColorMode", highlightColorMode_, {"Blend", "Additive", "Screen"});
  f.Field("shadowColor", shadowColor_);
  f.Enum("shadowColorMode", shadowColorMode_, {"Blend", "Additive", "Screen"});
  f.Field("bevelDirectionAndDepth", bevelDirectionAndDepth_);
}

}  // namespace Engine
