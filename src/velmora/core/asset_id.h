#pragma once

#include <cstdint>
#include <string>

#include "platform/objects/object.h"

namespace Velmora {

/// Names an asset by its bundle and its name in it.
class AssetID {
 public:
  static const AssetID Empty;

  AssetID() = default;
  AssetID(std::string bundleName, std::string assetName)
      : bundleName_(std::move(bundleName)), assetName_(std::move(assetName)) {}

  const std::string& BundleName() const { return bundleName_; }
  const std::string& AssetName() const { return assetName_; }
  /// Either name is missing.
  bool IsEmpty() const { return bundleName_.empty() || assetName_.empty(); }
  std::string ToString() const { return bundleName_ + ": " + assetName_; }

  /// Only the two names count.
  bool operator==(const AssetID& other) const {
    return bundleName_ == other.bundleName_ && assetName_ == other.assetName_;
  }
  uint32_t GetHashCode() const;

  void Describe(Fields& f);

 private:
  std::string bundleName_;
  std::string assetName_;
  /// Stored for the authoring tools; the client never reads it.
  std::string assetGUID_;
};

}  // namespace Velmora

template <>
struct std::hash<Velmora::AssetID> {
  size_t operator()(const Velmora::AssetID& id) const { return id.GetHashCode(); }
};
