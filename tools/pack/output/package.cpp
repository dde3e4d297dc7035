#include "tools/pack/output/package.h"

#include "platform/assets/archive/archive_writer.h"
#include "tools/pack/context.h"

namespace Quorvel::Pack {
namespace {

constexpr std::string_view kPlainFiles = "package/files";
constexpr char kArchiveFile[] = "resources";
constexpr char kListFile[] = "file_list.txt";

}  // namespace

void CopyPackageFiles(Context& context) {
  for (const std::string& file : context.tree.UnclaimedFiles(kPlainFiles)) {
    const std::string path = file.substr(kPlainFiles.size() + 1);
    if (path == kArchiveFile || path == kListFile) throw SourceError(file, "the packer writes a file of this name");
    context.package[path] = context.tree.Read(file);
  }
}

void WritePackageArchive(Context& context) {
  // References into an archive without a name are looked up in Resources, where the client mounts this one.
  ArchiveWriter writer({});
  for (const SourceAsset* asset : context.assets.All()) {
    if (!asset->IsInPackage()) break;
    for (const Ref<Asset> object : asset->objects) writer.Add(asset->name, *object);
  }
  Result<Bytes> file = writer.Finish();
  if (!file) throw SourceError(SourceTree::kPackageFolder, file.Error());
  context.package[kArchiveFile] = *std::move(file);
}

void WritePackageList(Context& context) {
  std::string list;
  for (const auto& [path, file] : context.package) {
    if (path != kArchiveFile) list += path + '\n';
  }
  context.package[kListFile] = ToBytes(list);
}

}  // namespace Quorvel::Pack
