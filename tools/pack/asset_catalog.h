#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"
#include "tools/pack/source/json_node.h"

namespace Quorvel::Pack {

/// One name in one bundle, or in the package.
struct SourceAsset {
  /// Makes one of the objects that are stored under the name, such as a texture and then its sprite. Do so before
  /// reading its fields: the assets that those name may refer back to it.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    return static_cast<T&>(Adopt(*New<T>(std::forward<Args>(args)...)));
  }
  Asset& Adopt(Asset& asset) { return *objects.emplace_back(&asset); }

  bool IsInPackage() const { return bundle.empty(); }

  /// What it is made from; for a generated asset, whom to blame.
  std::string file;
  std::string bundle;
  /// Lower case, with its extension. In the package, with its folders too.
  std::string name;
  /// Runs once, when the objects are first needed.
  std::function<void(SourceAsset&)> import;
  /// A name that ends up with none is left out of its bundle, but can still be found and given an id.
  std::vector<Ref<Asset>> objects;
};

/// Every asset of the game. All are declared first and imported on demand, so any may name any other.
class AssetCatalog {
 public:
  AssetCatalog() = default;
  AssetCatalog(const AssetCatalog&) = delete;
  AssetCatalog& operator=(const AssetCatalog&) = delete;
  ~AssetCatalog();

  /// The bundle that a source file belongs to: its folder below "content". Empty for any other file.
  static std::string BundleOf(std::string_view file);

  /// An empty `bundle` is the package. Two assets of one name are a mistake.
  SourceAsset& Declare(std::string_view file, std::string_view bundle, std::string_view name,
                       std::function<void(SourceAsset&)> import = nullptr);
  /// Null if there is none.
  SourceAsset* Find(std::string_view bundle, std::string_view name);
  /// By bundle and then name; the package comes first.
  std::vector<SourceAsset*> All();

  /// The asset that a JSON text names: by its file name, with as many folders as it takes to tell it from others. The
  /// JSON file's own bundle goes first. Does not import it.
  SourceAsset& Named(const JsonNode& name);
  /// That asset's object of the type, imported now; or else a built-in one, such as "Shaders/Unlit". "name#part" takes
  /// the object of that name, for a file that gives several of a type.
  Asset& Resolve(const JsonNode& name, const Type& type);
  void Import(SourceAsset& asset);

  /// Makes an asset without a name, which is stored with whatever refers to it.
  template <class T, class... Args>
  T& MakeUnlisted(Args&&... args) {
    return unlisted_.Add<T>(std::forward<Args>(args)...);
  }

 private:
  SourceAsset* TryNamed(const JsonNode& name);

  std::map<std::pair<std::string, std::string>, SourceAsset> assets_;
  std::multimap<std::string, SourceAsset*, std::less<>> byFileName_;
  SourceAsset unlisted_;
};

}  // namespace Quorvel::Pack
