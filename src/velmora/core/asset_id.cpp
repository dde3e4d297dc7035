/*
 * Hashes an AssetID and describes its three strings as fields.
 */
#include "velmora/core/asset_id.h"

#include "platform/assets/fields/fields.h"

namespace Velmora {

const AssetID AssetID::Empty;

// Leaves out the GUID, as operator== does, so equal ids hash alike.
uint32_t AssetID::GetHashCode() const {
  constexpr size_t kMix = 397;
  const std::hash<std::string> hash;
  return static_cast<uint32_t>((hash(bundleName_) * kMix) ^ hash(assetName_));
}

void AssetID::Describe(Fields& f) {
  f.Field("bundleName", bundleName_);
  f.Field("assetName", assetName_);
  f.Field("assetGUID", assetGUID_);
}

}  // namespace Velmora
