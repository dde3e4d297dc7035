/*
 * Switches optional shader effects on materials by setting bits in one integer property, with one
 * keyword that follows whether bits are set. Calls by name look up the mask in the loaded table
 * and pass it to the overloads that take a mask, which work without a table. The table is a
 * file-level reference that OnLoaded replaces and ClearInstance empties.
 */
#include "render/modules/keyword_table.h"

#include <algorithm>

#include "foundation/tables/bridge.h"
#include "platform/assets/fields/fields.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

const PropertyId kEffectBits = "_PostEffectType";
const PropertyId kEffectKeyword = "ENABLE_POST_EFFECT";

Ref<OptimizeShaderKeywordAsset> instance;

bool HasEffects(const Material* material) { return material && material->HasProperty(kEffectBits); }

}  // namespace

OptimizeShaderKeywordAsset* OptimizeShaderKeywordAsset::Instance() { return instance.Get(); }

// The reference is emptied before the asset is destroyed, so Instance() already gives null during
// its destruction.
void OptimizeShaderKeywordAsset::ClearInstance() { DestroyImmediate(std::exchange(instance, nullptr)); }

void OptimizeShaderKeywordAsset::FillBridge() {
  using Bridge = WebGLBridge::OptimizeShaderKeywordAsset;
  // The lambdas turn the bridge's material references into pointers and select the overloads that
  // take a name.
  Bridge::EnableKeyword = [](Material& material, std::string_view key, bool isSingle) {
    EnableKeyword(&material, key, isSingle);
  };
  Bridge::DisableKeyword = [](Material& material, std::string_view key) { DisableKeyword(&material, key); };
  Bridge::DisablePostEffect = [](Material& material) { DisablePostEffect(&material); };
  Bridge::TryGetMask = TryGetMask;
}

void OptimizeShaderKeywordAsset::OnLoaded() { instance = this; }

const OptimizeShaderKeywordAsset::Keyword* OptimizeShaderKeywordAsset::Find(std::string_view key) const {
  const auto found = std::ranges::find(keywords, key, &Keyword::key);
  // Points into the vector, so it must not be kept across a change to keywords.
  return found == keywords.end() ? nullptr : &*found;
}

std::string_view OptimizeShaderKeywordAsset::GetKeyword(int32_t mask) const {
  const auto found = std::ranges::find(keywords, mask, &Keyword::mask);
  // The view refers to the entry's own string and is valid only as long as that string is
  // unchanged.
  return found == keywords.end() ? std::string_view() : found->key;
}

int32_t OptimizeShaderKeywordAsset::GetKeywordMask(std::string_view key) const {
  const Keyword* keyword = Find(key);
  return keyword ? keyword->mask : 0;
}

std::optional<int32_t> OptimizeShaderKeywordAsset::TryGetMask(std::string_view key) {
  // Having no table is a quiet case; only a name absent from a loaded table is logged.
  if (!instance) return {};
  if (const Keyword* keyword = instance->Find(key)) return keyword->mask;
  Log::Error("EnableKeyword Fail! Not Exist Key:{}", key);
  return {};
}

void OptimizeShaderKeywordAsset::EnableKeyword(Material* material, std::string_view key, bool isSingle) {
  if (const auto mask = TryGetMask(key)) EnableKeyword(material, *mask, isSingle);
}

void OptimizeShaderKeywordAsset::DisableKeyword(Material* material, std::string_view key) {
  if (!instance) return;
  // Looks the name up itself instead of through TryGetMask, whose message speaks of enabling.
  if (const Keyword* keyword = instance->Find(key)) return DisableKeyword(material, keyword->mask);
  Log::Error("DisableKeyword Fail! Not Exist Key:{}", key);
}

void OptimizeShaderKeywordAsset::EnableKeyword(Material* material, int32_t mask, bool isSingle) {
  if (!HasEffects(material)) return;
  // With bits 5 stored and mask 2, the result is 7, or just 2 when isSingle is set.
  const int bits = isSingle ? mask : material->GetInt(kEffectBits) | mask;
  material->SetInt(kEffectBits, bits);
  // The bits are compared as a signed number, here and when disabling, so masks must leave the
  // sign bit clear.
  if (bits > 0) material->EnableKeyword(kEffectKeyword);
}

void OptimizeShaderKeywordAsset::DisableKeyword(Material* material, int32_t mask) {
  if (!HasEffects(material)) return;
  // Taking mask 2 from 7 leaves 5 and the keyword stays on; taking 5 from that leaves 0 and turns
  // it off.
  const int bits = material->GetInt(kEffectBits) & ~mask;
  material->SetInt(kEffectBits, bits);
  if (bits < 1) material->DisableKeyword(kEffectKeyword);
}

void OptimizeShaderKeywordAsset::DisablePostEffect(Material* material) {
  if (!HasEffects(material)) return;
  // The old bits must be read before they are zeroed, or the keyword would stay on.
  if (material->GetInt(kEffectBits) > 0) material->DisableKeyword(kEffectKeyword);
  material->SetInt(kEffectBits, 0);
}

void OptimizeShaderKeywordAsset::Keyword::Describe(Fields& f) {
  f.Field("mask", mask);
  f.Field("key", key);
}

void OptimizeShaderKeywordAsset::Describe(Fields& f) {
  f.Field("keywords", keywords);
  for (const Keyword& keyword : keywords) {
    // Both lookups give the first match, so a later duplicate exposes itself. With (1, "a") and
    // (2, "a"), the second is not the entry found for "a"; with (1, "a") and (1, "b"), mask 1
    // gives "a" and "b" fails.
    if (Find(keyword.key) != &keyword || GetKeyword(keyword.mask) != keyword.key) {
      f.Fail(fmt::format("the name or the mask of \"{}\" is used twice", keyword.key));
    }
  }
}

}  // namespace Quorvel
