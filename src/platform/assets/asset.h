#pragma once

#include <string>

#include "platform/objects/object.h"

namespace Engine {

/// Where a stored asset is found. With an empty archive name, `name` is a path of Resources.
struct AssetLocation {
  std::string archive;
  std::string name;

  bool IsSet() const { return !name.empty(); }
  friend auto operator<=>(const AssetLocation&, const AssetLocation&) = default;
};

/// Content that objects share: textures, meshes, fonts, templates, settings. Made with New or loaded from an Archive,
/// and unloaded by Destroy. A setting asset installs itself in OnLoaded and withdraws in OnDestroy.
class Asset : public Object {
  ENGINE_OBJECT(Asset, Object);

 public:
  /// For a loaded asset, its file name without folders or extension. Archives store it apart from the fields.
  const std::string& Name() const override { return name_; }
  void SetName(std::string_view name) override { name_ = name; }

  /// Not set for an asset that was made at run time.
  const AssetLocation& Location() const { return location_; }
  void SetLocation(AssetLocation location) { location_ = std::move(location); }

  /// The memory that its content takes, on the graphics device too.
  virtual int64_t ByteSize() const { return 0; }

 private:
  std::string name_;
  AssetLocation location_;
};

/// A file as it stands.
class TextAsset : public Asset {
  ENGINE_OBJECT(TextAsset, Asset);

 public:
  int64_t ByteSize() const override { return static_cast<int64_t>(text.size()); }
  void Describe(Fields& f) override;

  std::string text;
};

}  // namespace Engine
