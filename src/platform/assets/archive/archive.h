#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/io/bytes.h"
#include "platform/io/result.h"

namespace Engine {

class Archive;

/// A load that is done a frame after it was asked for.
class AssetRequest {
 public:
  AssetRequest() = default;
  AssetRequest(Archive& archive, std::string_view name, const Type& type);

  bool IsDone() const;
  /// The asset, or null. Asked for early, it finishes the load at once.
  Asset* Get() const;

 private:
  Ref<Archive> archive_;
  std::string name_;
  const Type* type_ = nullptr;
  int32_t frame_ = -1;
};

/// A checksummed file of assets, each made when it is first loaded. Names are not case-sensitive, and one name may
/// stand for assets of several types, such as a texture and its sprite.
///
/// A reference into another archive resolves if that one is open at the time of the load, and is null otherwise.
class Archive : public Object {
  ENGINE_OBJECT(Archive, Object);

 public:
  /// Copies the bytes. A damaged archive fails here, not at a later load.
  static Result<Archive*> Open(ByteSpan bytes);
  static Result<Archive*> OpenFile(const std::filesystem::path& path);

  /// The open archive of that name; the newest, if there are several.
  static Archive* Find(std::string_view name);
  /// Oldest first.
  static std::vector<Archive*> AllOpen();
  static void UnloadAll(bool withAssets);

  const std::string& Name() const override { return name_; }
  int64_t ByteSize() const { return static_cast<int64_t>(bytes_.size()); }
  /// Lower-case, with extensions, sorted, each once.
  std::vector<std::string> AssetNames() const;

  /// The same object each time, until that is destroyed. Null if there is no such asset of that type, or, with a logged
  /// reason, if it cannot be read. A bare file name, with or without extension, also finds an asset inside a folder.
  Asset* Load(std::string_view name, const Type& type = Asset::kType);
  template <class T>
  T* Load(std::string_view name) {
    return static_cast<T*>(Load(name, T::kType));
  }
  AssetRequest LoadAsync(std::string_view name, const Type& type = Asset::kType) { return {*this, name, type}; }
  std::vector<Asset*> LoadAll(const Type& type = Asset::kType);

  /// Closes the archive. Loaded assets are destroyed with it, or else live on until someone destroys them.
  void Unload(bool withAssets);

 private:
  struct Entry {
    std::string name;
    std::string typeName;
    bool listed = true;  ///< False for an asset that is here only because another refers to it.
    ByteSpan data;
    Ref<Asset> loaded;
  };

  Archive() = default;
  template <class T, class... Args>
  friend T* New(Args&&...);

  Result<> ReadIndex();
  const Entry* FindEntry(std::string_view name, const Type& type) const;
  Asset* LoadEntry(Entry& entry);
  void OnDestroy() override;

  std::string name_;
  Bytes bytes_;
  std::vector<Entry> entries_;  ///< Sorted by name.
};

}  // namespace Engine
