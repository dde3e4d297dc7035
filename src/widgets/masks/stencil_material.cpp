/*
 * Builds the stencil states of nested masks and shares the material clones that carry them. Push,
 * Pop and Masked turn a nesting depth into settings. Add looks in `entries` for a clone with the
 * same base and settings, or makes one, and counts its users. Each reference has to come back
 * through Remove, which destroys the clone with its last user.
 */
#include "widgets/masks/stencil_material.h"

#include <algorithm>
#include <array>

#include "platform/graphics/resources/material.h"
#include "platform/objects/log.h"

namespace Engine {
namespace {

// MakeVariant pairs these with its values by index, so the order must be the same in both places.
constexpr std::array<std::string_view, 6> kStencilProperties{"_Stencil",         "_StencilOp",        "_StencilComp",
                                                             "_StencilReadMask", "_StencilWriteMask", "_ColorMask"};

struct MatEntry {
  Ref<Material> baseMat;
  Ref<Material> customMat;
  StencilSettings settings;
  int count = 1;
};

std::vector<MatEntry> entries;

/// The bits of the outermost `depth` masks.
int BitsOf(int depth) {
  // Depth 0 gives 0 and depth 3 gives 7. The capped shift keeps the result within an int.
  constexpr int kWidestShift = 30;
  return (1 << std::min(depth, kWidestShift)) - 1;
}

bool CheckStencilProperties(const Material& material) {
  for (const std::string_view name : kStencilProperties) {
    if (material.HasProperty(PropertyId(name))) continue;
    Log::Warning("Material {} doesn't have {} property", material.Name(), name);
    return false;
  }
  return true;
}

Material* MakeVariant(const Material& baseMat, const StencilSettings& s) {
  Material* variant = baseMat.Clone();
  const std::array<int, kStencilProperties.size()> values{
      s.stencilId, static_cast<int>(s.operation), static_cast<int>(s.compareFunction), s.readMask, s.writeMask,
      s.colorMask};
  for (size_t i = 0; i < values.size(); ++i) variant->SetInt(PropertyId(kStencilProperties[i]), values[i]);

  // Transparent pixels must not write the stencil.
  const bool useAlphaClip = s.writeMask > 0 && s.operation != StencilOp::Keep;
  variant->SetInt(PropertyId("_UseUIAlphaClip"), useAlphaClip);
  variant->SetKeyword(PropertyId("UI_ALPHA_CLIP"), useAlphaClip);
  return variant;
}

}  // namespace

StencilSettings StencilSettings::Push(int depth, bool showMaskGraphic) {
  const uint8_t colors = showMaskGraphic ? ColorWriteMask::All : 0;
  if (depth == 0) return {1, StencilOp::Replace, CompareFunction::Always, colors};
  // At depth 2 the reference is 7, the read mask 3 and the write mask 7: only the two outer bits
  // are compared, and where both are set the third is written too.
  return {BitsOf(depth + 1), StencilOp::Replace, CompareFunction::Equal, colors, BitsOf(depth), BitsOf(depth + 1)};
}

StencilSettings StencilSettings::Pop(int depth) {
  if (depth == 0) return {1, StencilOp::Zero, CompareFunction::Always, 0};
  // At depth 2 the reference is 3 but the write mask 7, so a stencil value of 7 goes back to 3.
  return {BitsOf(depth), StencilOp::Replace, CompareFunction::Equal, 0, BitsOf(depth), BitsOf(depth + 1)};
}

StencilSettings StencilSettings::Masked(int depth) {
  return {BitsOf(depth), StencilOp::Keep, CompareFunction::Equal, ColorWriteMask::All, BitsOf(depth), 0};
}

Material* RGUIStencilMaterial::Add(Material* baseMat, const StencilSettings& settings) {
  // Masked(0) ends here, with reference 0 and all colours, so a graphic under no mask keeps its
  // own material.
  if (!baseMat || (settings.stencilId < 1 && settings.colorMask == ColorWriteMask::All)) return baseMat;
  for (MatEntry& entry : entries) {
    if (entry.settings != settings || entry.baseMat != baseMat || !entry.customMat) continue;
    ++entry.count;
    return entry.customMat.Get();
  }
  if (!CheckStencilProperties(*baseMat)) return baseMat;
  // An entry whose clone is gone can't match again, so such entries are dropped before a new one
  // is added.
  std::erase_if(entries, [](const MatEntry& entry) { return !entry.customMat; });
  entries.push_back({baseMat, MakeVariant(*baseMat, settings), settings});
  return entries.back().customMat.Get();
}

void RGUIStencilMaterial::Remove(Material* customMat) {
  if (!customMat) return;
  const auto entry = std::ranges::find(entries, Ref(customMat), &MatEntry::customMat);
  if (entry == entries.end() || --entry->count > 0) return;
  entries.erase(entry);
  DestroyImmediate(customMat);
}

void RGUIStencilMaterial::ClearAll() {
  for (const MatEntry& entry : std::exchange(entries, {})) DestroyImmediate(entry.customMat);
}

}  // namespace Engine
